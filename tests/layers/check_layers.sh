#!/usr/bin/env bash
# Checks the layer rule on the linked libraries: every symbol that a layer's library takes from
# another library of the project is defined in one of the layers below it.
# Arguments: NAME=ARCHIVE:ALLOWED,ALLOWED... for every layer (ALLOWED names other layers).
set -euo pipefail

declare -A archive allowed
names=()
for arg in "$@"; do
    name=${arg%%=*}
    rest=${arg#*=}
    archive[$name]=${rest%%:*}
    allowed[$name]=${rest#*:}
    names+=("$name")
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Mangled names, one per line: what each library defines and what it needs.
for n in "${names[@]}"; do
    nm --defined-only "${archive[$n]}" 2>/dev/null | awk 'NF == 3 && $2 !~ /^[Uw]$/ {print $3}' | sort -u >"$tmp/$n.def"
    nm --undefined-only "${archive[$n]}" 2>/dev/null | awk '{print $NF}' | sort -u | comm -23 - "$tmp/$n.def" >"$tmp/$n.need"
done

status=0
for n in "${names[@]}"; do
    ok=" ${allowed[$n]//,/ } "
    for other in "${names[@]}"; do
        [[ "$other" == "$n" || "$ok" == *" $other "* ]] && continue
        # Needed from a layer it may not use, and defined by none that it may.
        bad=$(comm -12 "$tmp/$n.need" "$tmp/$other.def")
        for a in ${allowed[$n]//,/ }; do
            [[ -n "$bad" ]] || break
            bad=$(comm -23 <(printf '%s\n' "$bad") "$tmp/$a.def")
        done
        if [[ -n "$bad" ]]; then
            echo "layer $n uses $other:"
            printf '%s\n' "$bad" | c++filt | head -n 20 | sed 's/^/    /'
            status=1
        fi
    done
done
((status == 0)) && echo "layers: ${#names[@]} libraries use only the layers below them"
exit "$status"

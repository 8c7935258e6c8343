# Sourced by the whole-client measurements (bench/measure-*): a private home and session bus with
# an unlocked keyring, the local update and game servers on one loopback address, and the Release
# client offscreen against them with the login in Settings.ini.

# client_session_run NAME BUILD SCRIPT ARGS...: runs `SCRIPT --in-session BUILD WORK ARGS...` in a
# private home and session bus, in a PID namespace of its own where the system gives one (no other
# copy of the game that the user runs counts); WORK is kept when it fails or KORVALEND_KEEP_LOGS=1.
client_session_run() {
    local name=$1 build=$2 script=$3 work rc=0
    shift 3
    for exe in Korvalend tools/{gameserver/gameserver,updateserver/updateserver,contentgen/contentgen}; do
        [[ -x "$build/$exe" ]] || { echo "$name: build $build/$exe first" >&2; return 1; }
    done
    work=$(mktemp -d "${TMPDIR:-/tmp}/korvalend-$name.XXXXXX")
    mkdir -m 700 "$work/runtime"
    local space=()
    unshare -p -f --mount-proc true 2>/dev/null && space=(unshare -p -f --mount-proc)
    unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XAUTHORITY SESSION_MANAGER
    HOME=$work XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
        XDG_CACHE_HOME=$work/cache \
        "${space[@]}" dbus-run-session -- bash "$script" --in-session "$build" "$work" "$@" || rc=$?
    if ((rc == 0)) && [[ -z "${KORVALEND_KEEP_LOGS:-}" ]]; then
        rm -rf "$work"
    else
        echo "$name: logs kept in $work" >&2
    fi
    return "$rc"
}

# Inside the session: the keyring, whose login collection is made on first use with this password
# and stays unlocked, registered on the bus before the client asks it.
client_session_keyring() {
    local kv keyring_env
    mapfile -t keyring_env < <(echo -n bench | timeout 30 gnome-keyring-daemon --unlock --components=secrets)
    for kv in "${keyring_env[@]}"; do
        if [[ "$kv" == *=* ]]; then export "${kv?}"; fi
    done
    for _ in {1..100}; do
        [[ "$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets)" == *true* ]] && break
        sleep 0.1
    done
}

# client_session_start ROOT BUILD WORK ADDRESS HTTPS_PORT HTTP_PORT SCENARIO: the servers, then the
# client with a login and a clear-text password in Settings.ini (which the store then takes); sets
# `client` to its process id. Everything started stops when the calling shell exits.
client_session_start() {
    local root=$1 build=$2 work=$3 address=$4 https=$5 http=$6 scenario=$7
    client_session_pids=()
    trap '((${#client_session_pids[@]} == 0)) || kill "${client_session_pids[@]}" 2>/dev/null || true' EXIT
    "$build/tools/contentgen/contentgen" "$work/content" --forms "$root/form" >/dev/null
    "$build/tools/updateserver/updateserver" --write-hash "$work/content"
    "$build/tools/updateserver/updateserver" --listen "$address" --https-port "$https" --http-port "$http" \
        --content "$work/content" --ca-out "$work/ca.pem" --log "$work/updateserver.log" &
    client_session_pids+=($!)
    "$build/tools/gameserver/gameserver" --listen "$address" --scenario "$scenario" \
        --log "$work/gameserver.log" &
    client_session_pids+=($!)
    for _ in {1..100}; do
        grep -q listening "$work/gameserver.log" 2>/dev/null && grep -q listening "$work/updateserver.log" &&
            break
        sleep 0.1
    done
    mkdir -p "$XDG_DATA_HOME/Korvalend"
    printf '[Login]\nLogin=bench\nPassword=secret\n' >"$XDG_DATA_HOME/Korvalend/Settings.ini"
    QT_QPA_PLATFORM=offscreen KORVALEND_GAME_SERVER_HOST=$address \
        KORVALEND_GAME_SERVER_ADDRESS_V4=$address KORVALEND_GAME_SERVER_ADDRESS_V6=::1 \
        KORVALEND_UPDATE_HOST=$address KORVALEND_UPDATE_HTTPS_PORT=$https KORVALEND_UPDATE_HTTP_PORT=$http \
        KORVALEND_EXTRA_CA_CERTS=$work/ca.pem KORVALEND_WEB_SITE_ADDRESS=https://$address \
        "$build/Korvalend" >"$work/client.log" 2>&1 &
    client=$!
    client_session_pids+=("$client")
}

# client_status FIELD: a field of the client's /proc status in MB (VmRSS, VmHWM).
client_status() {
    echo $(($(awk -v k="$1:" '$1 == k { print $2 }' "/proc/$client/status") / 1024))
}

#include "platform/convert.h"

#include "platform/exceptions.h"

#include <limits>
#include <optional>

namespace {

// The value of text, or nothing when it is no number within [lo, hi].
std::optional<int64_t> Parse(const QString& text, int64_t lo, int64_t hi) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n) return std::nullopt;
    // Accumulate the magnitude as unsigned so that the lowest 64-bit value fits.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t v = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return std::nullopt;
        if (v > (limit - uint64_t(d)) / uint64_t(base)) return std::nullopt;
        v = v * uint64_t(base) + uint64_t(d);
    }
    const int64_t r = negative ? (v == uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                      ? std::numeric_limits<int64_t>::min()
                                      : -int64_t(v))
                               : int64_t(v);
    if (r < lo || r > hi) return std::nullopt;
    return r;
}

// The text as the error quotes it: a field of megabytes would make a report of megabytes.
QString Quoted(const QString& text) {
    constexpr qsizetype kShown = 64;
    if (text.size() <= kShown) return u'\'' + text + u'\'';
    // A surrogate pair is not cut in two.
    const qsizetype cut = text[kShown - 1].isHighSurrogate() ? kShown - 1 : kShown;
    return u'\'' + text.left(cut) + QStringLiteral("…' (%1 characters)").arg(text.size());
}

[[noreturn]] void NotA(const char* what, const QString& text) {
    throw EConvertError(QStringLiteral("%1 is not a valid %2 value").arg(Quoted(text), QLatin1String(what)));
}

[[noreturn]] void NotInteger(const QString& text) {
    NotA("integer", text);
}

constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

}  // namespace

int32_t StrToInt(const QString& text) {
    if (auto v = Parse(text, kMin32, kMax32)) return int32_t(*v);
    NotInteger(text);
}

int64_t StrToInt64(const QString& text) {
    if (auto v = Parse(text, kMin64, kMax64)) return *v;
    NotInteger(text);
}

int32_t StrToIntDef(const QString& text, int32_t def) {
    return int32_t(Parse(text, kMin32, kMax32).value_or(def));
}

int64_t StrToInt64Def(const QString& text, int64_t def) {
    return Parse(text, kMin64, kMax64).value_or(def);
}

bool StrToBool(const QString& text) {
    if (text.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    if (auto v = Parse(text, kMin64, kMax64)) return *v != 0;
    NotA("boolean", text);
}

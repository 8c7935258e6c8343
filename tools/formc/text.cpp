/*
 * Holds low-level text helpers shared by the readers: reading a file as raw bytes, strict UTF-8
 * decoding into code points, encoding code points as UTF-16, ASCII identifier tests, and splitting
 * paths on '/'.
 */
#include "text.h"

#include <fstream>
#include <sstream>

namespace formc {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // Binary mode passes every byte, including '\r', to the caller unchanged; this is why
    // SplitLine skips '\r'.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

std::optional<size_t> DecodeUtf8(std::string_view text, std::u32string& out) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            return i;
        }
        // The whole sequence must fit before the end. When i + extra equals the size, a
        // continuation byte would be missing.
        if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) return i;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past Unicode are not UTF-8.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return std::nullopt;
}

void AppendUtf16(char32_t cp, std::u16string& out) {
    // Above U+FFFF the value becomes a surrogate pair. Example: U+1F600 minus 0x10000 is 0xF600,
    // giving 0xD83D and then 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

bool IsIdentifier(std::string_view s) {
    if (s.empty() || !IsIdentStart(s[0])) return false;
    for (char c : s)
        if (!IsIdentChar(c)) return false;
    return true;
}

std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileStem(const std::string& path) {
    std::string name = FileName(path);
    const auto dot = name.find_last_of('.');
    // A dot at position 0 counts as part of the name, so '.hidden' keeps its whole name, while
    // 'a.b.c' gives 'a.b'.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace formc

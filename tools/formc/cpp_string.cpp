/*
 * Writes UTF-16 text as an ASCII-only u"..."_s literal, escaping each unit outside printable ASCII
 * as four hex digits.
 */
#include "cpp_string.h"

#include <cstdio>

namespace formc {

std::string CppStringLiteral(const std::u16string& text) {
    std::string out = "u\"";
    bool afterEscape = false;
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            const char c = static_cast<char>(unit);
            const bool hexDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            // After \x00e9, a following 'a' would become part of the escape, so the literal is
            // closed and reopened to end it.
            if (afterEscape && hexDigit) out += "\" u\"";
            if (c == '"' || c == '\\') out += '\\';
            out += c;
            afterEscape = false;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%04x", static_cast<unsigned>(unit));
            out += buf;
            afterEscape = true;
        }
    }
    return out + "\"_s";
}

}  // namespace formc

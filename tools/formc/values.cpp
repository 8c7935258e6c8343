/*
 * Turns the value tokens of one property into the C++ expression that the generated code passes to
 * its setter. ConvertValue builds a Converter, which picks a parser by the property's TypeKind and
 * reads the tokens with a cursor. A value succeeds only when every token is used. The first
 * failure stores its message and line, which Run copies into the result. Strings are gathered as
 * UTF-16 from quoted parts and #codes, with {i} placeholders filled from the range index. Numbers,
 * colors, geometry, enums and refs become literals or constructor expressions.
 */
#include "values.h"

#include "cpp_string.h"
#include "text.h"

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>

namespace formc {

namespace {

struct ColorName {
    const char* name;
    unsigned value;
};
constexpr ColorName kColors[] = {
    {"Null", 0x00000000}, {"Black", 0xFF000000},  {"White", 0xFFFFFFFF},  {"Yellow", 0xFFFFFF00},
    {"Gray", 0xFF808080}, {"Red", 0xFFFF0000},    {"Green", 0xFF008000},  {"Blue", 0xFF0000FF},
    {"Gold", 0xFFFFD700}, {"Silver", 0xFFC0C0C0}, {"Orange", 0xFFFFA500},
};

// ASCII-only case folding. The strings are equal only when both end together, so 'True' matches
// 'true' but 'truex' does not.
bool SameNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return i == a.size() && !b[i];
}

// An empty string is not hex text.
bool IsHexText(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// Says, inside error messages, what a value of the type should look like.
std::string TypeDescription(const PropType& t) {
    switch (t.kind) {
        case TypeKind::Bool:
            return "bool (true or false)";
        case TypeKind::Int:
            return "int (a whole number)";
        case TypeKind::Float:
            return "float (a number)";
        case TypeKind::String:
            return "string ('text' or #code parts)";
        case TypeKind::Color:
            return "color ($AARRGGBB, #AARRGGBB or a color name)";
        case TypeKind::Point:
            return "point (x, y)";
        case TypeKind::Size:
            return "size (width, height)";
        case TypeKind::Rect:
            return "rect (x, y, width, height)";
        case TypeKind::Bounds:
            return "bounds (left, top, right, bottom, or one value)";
        case TypeKind::Strings:
            return "strings (( 'a' 'b' ... ))";
        case TypeKind::Enum:
            return "enum " + t.target;
        case TypeKind::Ref:
            return "ref " + t.target + " (a component name)";
    }
    return "?";
}

class Converter {
public:
    Converter(const PropType& type, const std::vector<Token>& v, const RangeIndex& range,
              const Schema& schema, const std::string& what)
        : type_(type), v_(v), range_(range), schema_(schema), what_(what) {}

    ValueResult Run() {
        ValueResult r;
        if (v_.empty()) {
            r.error = "missing value for " + what_;
            return r;
        }
        r.ok = Value(r.code) && ExpectEnd();
        if (!r.ok) {
            r.error = error_;
            r.line = errorLine_;
        }
        return r;
    }

private:
    // These members are all references, so a Converter must not outlive the arguments it was built
    // from.
    const PropType& type_;
    const std::vector<Token>& v_;
    const RangeIndex& range_;
    const Schema& schema_;
    const std::string& what_;
    // p_ is the cursor into v_, and each parser moves it past the tokens it has used.
    size_t p_ = 0;
    std::string error_;
    int errorLine_ = 0;

    bool AtEnd() const { return p_ >= v_.size(); }
    // Past the end it returns the last token, so messages still get a line number. v_ is not empty
    // here, because Run returns before parsing an empty value.
    const Token& Peek() const { return AtEnd() ? v_.back() : v_[p_]; }
    int Line() const { return Peek().line; }
    std::string Got() const { return AtEnd() ? "nothing more" : Describe(Peek()); }

    bool Fail(int line, std::string msg) {
        error_ = std::move(msg);
        errorLine_ = line;
        return false;
    }
    // The usual fault: the value does not fit the type. An identifier there is a define that is
    // not known (yet): say so, since that is the likelier mistake.
    bool Bad() {
        if (!AtEnd() && Peek().kind == Tok::Ident)
            return Fail(Line(), "unknown define '" + Peek().text + "' in the value of " + what_ +
                                    " (expected " + TypeDescription(type_) + ")");
        return Fail(Line(),
                    "bad value for " + what_ + ": expected " + TypeDescription(type_) + ", got " + Got());
    }
    bool ExpectEnd() {
        if (AtEnd()) return true;
        return Fail(Line(), "bad value for " + what_ + ": expected " + TypeDescription(type_) + ", got " +
                                Got() + " after the value");
    }
    bool IsPunct(const char* p) const { return !AtEnd() && Peek().kind == Tok::Punct && Peek().text == p; }

    bool Value(std::string& code) {
        switch (type_.kind) {
            case TypeKind::Bool:
                return Bool(code);
            case TypeKind::Int:
                return Number(false, code);
            case TypeKind::Float:
                return Number(true, code);
            case TypeKind::String: {
                std::u16string text;
                if (!StringExpr(text, false)) return false;
                code = CppStringLiteral(text);
                return true;
            }
            case TypeKind::Color:
                return Color(code);
            case TypeKind::Point:
                // Point and size take exactly 2 numbers and rect exactly 4, while bounds takes 1
                // or 4; the limits passed to Floats enforce this.
                return Floats(2, 2, "QPointF(", ")", code);
            case TypeKind::Size:
                return Floats(2, 2, "QSizeF(", ")", code);
            case TypeKind::Rect:
                return Floats(4, 4, "QRectF(", ")", code);
            case TypeKind::Bounds:
                return Floats(1, 4, "TBounds{", "}", code);
            case TypeKind::Strings:
                return Strings(code);
            case TypeKind::Enum:
                return Enum(code);
            case TypeKind::Ref: {
                if (AtEnd() || Peek().kind != Tok::Ident || !IsIdentifier(Peek().text)) return Bad();
                // A ref becomes the bare component name; whether that component exists is not
                // checked here.
                code = v_[p_++].text;
                return true;
            }
        }
        return Bad();
    }

    bool Bool(std::string& code) {
        if (AtEnd() || Peek().kind != Tok::Ident) return Bad();
        // Matching ignores case, so TRUE and False are accepted, but the output is always
        // lowercase.
        if (SameNoCase(Peek().text, "true"))
            code = "true";
        else if (SameNoCase(Peek().text, "false"))
            code = "false";
        else
            return Fail(Line(), "bad value for " + what_ + ": expected bool (true or false), got " + Got());
        ++p_;
        return true;
    }

    // [-]digits[.digits]: an int, or a float written as a C++ float literal.
    bool Number(bool isFloat, std::string& code) {
        // A minus sign comes as its own punct token before the number token.
        const bool negative = IsPunct("-");
        if (negative) ++p_;
        // After a '-' a missing number gets the number message, since the minus shows that a
        // number was meant.
        if (AtEnd() || Peek().kind != Tok::Number) return negative ? Fail(Line(), BadNumber()) : Bad();
        const std::string& text = v_[p_].text;
        const int line = Line();
        if (!isFloat) {
            if (text.find('.') != std::string::npos) return Fail(line, BadNumber());
            // Leading zeros are dropped, but one digit is kept, so '000' gives '0' and '007' gives
            // '7'. More than 10 digits is forced out of range, which keeps stoll within long long.
            // Example: '-2147483648' has 10 digits, gives n = -2147483648 and is in range.
            const std::string digits = text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
            const long long n = digits.size() > 10 ? 1LL << 40 : std::stoll(digits) * (negative ? -1 : 1);
            if (n < -2147483648LL || n > 2147483647LL)
                return Fail(line, "bad value for " + what_ + ": " + (negative ? "-" : "") + text +
                                      " is out of range for int");
            code = std::to_string(n);
        } else {
            errno = 0;
            // ERANGE also covers underflow, and d > FLT_MAX catches values that fit a double but
            // not a float. The output keeps the token text and adds 'f', or '.0f' when there is no
            // dot: '3' gives 3.0f and '-2.5' gives -2.5f.
            const double d = std::strtod(text.c_str(), nullptr);
            if (errno == ERANGE || d > FLT_MAX)
                return Fail(line, "bad value for " + what_ + ": " + text + " is out of range for float");
            code = (negative ? "-" : "") + text + (text.find('.') == std::string::npos ? ".0f" : "f");
        }
        ++p_;
        return true;
    }
    std::string BadNumber() const {
        return "bad value for " + what_ + ": expected " +
               (type_.kind == TypeKind::Int ? "int (a whole number)" : "a number") + ", got " + Got();
    }

    // Comma-separated floats, min..max of them (one value for bounds means all four).
    bool Floats(int min, int max, const char* open, const char* close, std::string& code) {
        std::vector<std::string> parts;
        for (;;) {
            std::string f;
            if (!FloatItem(f)) return false;
            parts.push_back(f);
            if (!IsPunct(",")) break;
            ++p_;
        }
        const int n = static_cast<int>(parts.size());
        // The count must equal min or max. For bounds a single value is copied into all four: '5'
        // gives TBounds{5.0f, 5.0f, 5.0f, 5.0f}.
        if (n != min && n != max) {
            return Fail(v_.front().line, "bad value for " + what_ + ": expected " + TypeDescription(type_) +
                                             ", got " + std::to_string(n) + " numbers");
        }
        while (static_cast<int>(parts.size()) < max) parts.push_back(parts[0]);
        code = open;
        for (size_t i = 0; i < parts.size(); ++i) code += (i ? ", " : "") + parts[i];
        code += close;
        return true;
    }
    bool FloatItem(std::string& code) {
        // Accepts a leading '-' or a number token; anything else is reported by Bad.
        if (AtEnd() || (!IsPunct("-") && Peek().kind != Tok::Number)) return Bad();
        return Number(true, code);
    }

    bool Color(std::string& code) {
        if (AtEnd()) return Bad();
        const Token& t = Peek();
        unsigned value = 0;
        // Both the $ and # forms need exactly eight hex digits, so the token text here holds only
        // the digits, without the marker.
        if ((t.kind == Tok::Dollar || t.kind == Tok::Hash) && t.text.size() == 8 && IsHexText(t.text)) {
            value = static_cast<unsigned>(std::stoul(t.text, nullptr, 16));
        } else if (t.kind == Tok::Ident) {
            std::string name = t.text;
            // The 'TAlphaColors.' prefix is 13 characters long. Dropping it lets a qualified name
            // match the same table.
            if (name.rfind("TAlphaColors.", 0) == 0) name = name.substr(13);
            const ColorName* found = nullptr;
            for (const auto& c : kColors)
                if (SameNoCase(name, c.name)) found = &c;
            if (!found)
                return Fail(t.line, "unknown color or define '" + t.text + "' in the value of " + what_ +
                                        " (expected " + TypeDescription(type_) + ")");
            value = found->value;
        } else {
            return Bad();
        }
        ++p_;
        char buf[32];
        // Always eight uppercase hex digits with a u suffix: a value of 0x12345678 gives
        // TAlphaColor(0x12345678u).
        std::snprintf(buf, sizeof buf, "TAlphaColor(0x%08Xu)", value);
        code = buf;
        return true;
    }

    bool Enum(std::string& code) {
        const EnumInfo* e = schema_.FindEnum(type_.target);
        if (AtEnd() || Peek().kind != Tok::Ident || !e) return Bad();
        const Token& t = Peek();
        std::string name = t.text;
        // A dotted value must be qualified with this enum's own name, split at the last dot. 'E.V'
        // for enum E gives V, while any other prefix clears the name so that the lookup below
        // fails.
        if (const auto dot = name.rfind('.'); dot != std::string::npos) {
            if (name.substr(0, dot) != e->name)
                name.clear();  // qualified with another enum
            else
                name = name.substr(dot + 1);
        }
        for (const auto& v : e->values) {
            if (v == name) {
                // The output is the scoped name, such as E::V.
                code = e->name + "::" + v;
                ++p_;
                return true;
            }
        }
        std::string all;
        for (const auto& v : e->values) all += (all.empty() ? "" : " ") + v;
        return Fail(t.line, "unknown value '" + t.text + "' of enum " + e->name + " for " + what_ +
                                " (expected one of: " + all + ")");
    }

    // Each item up to ')' becomes a C++ literal inside QStringList{...}, and '()' gives
    // QStringList{}.
    bool Strings(std::string& code) {
        if (!IsPunct("(")) return Bad();
        ++p_;
        code = "QStringList{";
        bool first = true;
        while (!IsPunct(")")) {
            if (AtEnd()) return Fail(v_.back().line, "bad value for " + what_ + ": missing ')'");
            std::u16string item;
            if (!StringExpr(item, true)) return false;
            code += (first ? "" : ", ") + CppStringLiteral(item);
            first = false;
        }
        ++p_;
        code += "}";
        return true;
    }

    bool IsStringPart() const { return !AtEnd() && (Peek().kind == Tok::String || Peek().kind == Tok::Hash); }

    // Parts joined by '+' or by standing side by side. In a list, side by side means without
    // blank space between: blank space separates the items.
    bool StringExpr(std::u16string& out, bool listItem) {
        if (!IsStringPart()) return Bad();
        for (;;) {
            if (!StringPart(out)) return false;
            if (IsPunct("+")) {
                ++p_;
                if (!IsStringPart()) return Bad();
            } else if (!IsStringPart() || (listItem && Peek().spaceBefore)) {
                return true;
            }
        }
    }

    bool StringPart(std::u16string& out) {
        const Token& t = v_[p_++];
        if (t.kind == Tok::Hash) {
            // A code is #decimal or #$hex with at most 8 digits, so stoul cannot overflow. The
            // value must not exceed 0x10FFFF.
            const bool hex = !t.text.empty() && t.text[0] == '$';
            const std::string digits = hex ? t.text.substr(1) : t.text;
            bool ok = !digits.empty() && digits.size() <= 8;
            for (char c : digits) ok = ok && (hex ? IsHexText(std::string(1, c)) : (c >= '0' && c <= '9'));
            const unsigned long cp = ok ? std::stoul(digits, nullptr, hex ? 16 : 10) : 0;
            if (!ok || cp > 0x10FFFF)
                return Fail(t.line, "bad value for " + what_ + ": bad character code '#" + t.text +
                                        "' (expected #decimal or #$hex up to 1114111)");
            AppendUtf16(static_cast<char32_t>(cp), out);
            return true;
        }
        std::u32string cps;
        DecodeUtf8(t.text, cps);  // the lexer checked the whole file
        return Placeholders(cps, t.line, out);
    }

    // {i}, {i+N} and {i-N} become the member number of the range.
    bool Placeholders(const std::u32string& s, int line, std::u16string& out) {
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == U'{' && i + 2 < s.size() && s[i + 1] == U'i') {
                size_t k = i + 2;
                long long offset = 0;
                bool ok = s[k] == U'}';
                if (!ok && (s[k] == U'+' || s[k] == U'-')) {
                    const bool minus = s[k] == U'-';
                    size_t d = k + 1;
                    while (d < s.size() && d - k <= 9 && s[d] >= U'0' && s[d] <= U'9')
                        offset = offset * 10 + (s[d++] - U'0');
                    // d < s.size() guards the read of s[d]. With no digit, or with a tenth digit,
                    // the placeholder is not valid and stays text.
                    ok = d > k + 1 && d < s.size() && s[d] == U'}';
                    if (minus) offset = -offset;
                    k = d;
                }
                if (ok) {
                    // Only a valid placeholder outside a range is an error; braces that do not
                    // form one stay text.
                    if (!range_.inRange)
                        return Fail(line, "'{i}' used outside a range in the value of " + what_);
                    for (char c : std::to_string(range_.index + offset))
                        out.push_back(static_cast<char16_t>(c));
                    // i = k moves to the closing '}', and the loop's ++i then steps past it.
                    i = k;
                    continue;
                }
            }
            AppendUtf16(s[i], out);
        }
        return true;
    }
};

}  // namespace

// Each call builds a new Converter, so no cursor or error state carries over from one value to the
// next.
ValueResult ConvertValue(const PropType& type, const std::vector<Token>& value, const RangeIndex& range,
                         const Schema& schema, const std::string& what) {
    return Converter(type, value, range, schema, what).Run();
}

}  // namespace formc

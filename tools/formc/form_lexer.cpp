/*
 * Turns a form file's text into a flat token list for the parser. LexForm first rejects text that
 * DecodeUtf8 flags, then a single-use Lexer walks the bytes: Step picks the token kind from the
 * current character and advances i_. Each token records its line and whether blank space came
 * before it, and Run closes every list with Newline and End, so the last statement ends even
 * without a final line break.
 */
#include "form_lexer.h"

#include "text.h"

namespace formc {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

class Lexer {
public:
    Lexer(const std::string& path, const std::string& s, Diagnostics& diag)
        : path_(path), s_(s), diag_(diag) {}

    std::vector<Token> Run() {
        // A leading three-byte sequence equal to this literal is skipped, so it never reaches
        // Step.
        if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) i_ = 3;
        while (i_ < s_.size()) Step();
        Push(Tok::Newline, {});
        Push(Tok::End, {});
        return std::move(out_);
    }

private:
    const std::string& path_;
    const std::string& s_;
    Diagnostics& diag_;
    std::vector<Token> out_;
    size_t i_ = 0;
    int line_ = 1;
    bool space_ = true;

    char At(size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

    // Every token clears space_. Only whitespace, a newline or an unexpected character set it
    // again, so spaceBefore is true for the first token of the file and of each line.
    void Push(Tok kind, std::string text) {
        out_.push_back({kind, std::move(text), line_, space_});
        space_ = false;
    }

    // Consumes the longest run starting at from that satisfies pred and moves i_ past it. The run
    // may be empty: a lone '$' gives a Dollar token with empty text.
    std::string Run(size_t from, bool (*pred)(char)) {
        size_t e = from;
        while (e < s_.size() && pred(s_[e])) ++e;
        std::string r = s_.substr(from, e - from);
        i_ = e;
        return r;
    }

    void Step() {
        const char c = s_[i_];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i_;
            space_ = true;
        } else if (c == '\n') {
            Push(Tok::Newline, {});
            ++i_;
            ++line_;
            space_ = true;
        } else if (c == '#') {
            HashOrComment();
        } else if (c == '$') {
            Push(Tok::Dollar, Run(i_ + 1, IsIdentChar));
        } else if (c == '\'') {
            String();
        } else if (IsDigit(c)) {
            std::string num = Run(i_, IsDigit);
            // A dot joins the fraction only when a digit follows, so '1..5' lexes as Number 1,
            // Punct '..', Number 5.
            if (At(i_) == '.' && IsDigit(At(i_ + 1))) {
                ++i_;
                num += "." + Run(i_, IsDigit);
            }
            Push(Tok::Number, std::move(num));
        } else if (IsIdentStart(c)) {
            std::string id = Run(i_, IsIdentChar);
            // A dotted path stays one Ident: 'Fill.Color' is a single token, while 'a..b' stops at
            // the first dot because another dot follows it.
            while (At(i_) == '.' && IsIdentStart(At(i_ + 1))) {
                ++i_;
                id += "." + Run(i_, IsIdentChar);
            }
            Push(Tok::Ident, std::move(id));
        } else if (c == '.' && At(i_ + 1) == '.') {
            i_ += 2;
            Push(Tok::Punct, "..");
        } else if (std::string(":={};(),+-[]").find(c) != std::string::npos) {
            ++i_;
            Push(Tok::Punct, std::string(1, c));
        } else {
            size_t len = 1;  // a whole UTF-8 sequence, so that the message shows the character
            while (i_ + len < s_.size() && (static_cast<unsigned char>(s_[i_ + len]) & 0xC0) == 0x80) ++len;
            diag_.Error(path_, line_, "unexpected character '" + s_.substr(i_, len) + "'");
            i_ += len;
            space_ = true;
        }
    }

    // '#$' always yields a Hash whose text keeps the '$'. Otherwise the identifier run after '#'
    // must be non-empty and all hex, so '#12' and '#FF00FF00' are values while '# note' or '#abz'
    // start a comment. The comment is skipped up to the newline but not over it, so the Newline
    // token is still emitted.
    void HashOrComment() {
        if (At(i_ + 1) == '$') {
            Push(Tok::Hash, "$" + Run(i_ + 2, IsIdentChar));
            return;
        }
        size_t e = i_ + 1;
        while (e < s_.size() && IsIdentChar(s_[e])) ++e;
        bool hex = e > i_ + 1;
        for (size_t k = i_ + 1; k < e; ++k) hex = hex && IsHex(s_[k]);
        if (hex) {
            Push(Tok::Hash, Run(i_ + 1, IsIdentChar));
            return;
        }
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
    }

    void String() {
        const int startLine = line_;
        std::string text;
        ++i_;
        for (;;) {
            if (i_ >= s_.size() || s_[i_] == '\n') {
                diag_.Error(path_, startLine, "unterminated string");
                break;
            }
            // A doubled quote stands for one literal quote and the loop goes on, while a single
            // quote ends the string.
            if (s_[i_] == '\'') {
                if (At(i_ + 1) != '\'') {
                    ++i_;
                    break;
                }
                ++i_;
            }
            text += s_[i_++];
        }
        Push(Tok::String, std::move(text));
    }
};

}  // namespace

std::vector<Token> LexForm(const std::string& path, const std::string& content, Diagnostics& diag) {
    std::u32string ignored;
    if (const auto bad = DecodeUtf8(content, ignored)) {
        int line = 1;
        for (size_t k = 0; k < *bad; ++k) line += content[k] == '\n';
        diag.Error(path, line, "the file is not valid UTF-8");
        // A lone End token makes the parser see an empty file, so the undecodable text causes no
        // further errors.
        return {{Tok::End, {}, line, true}};
    }
    return Lexer(path, content, diag).Run();
}

std::string Describe(const Token& t) {
    switch (t.kind) {
        case Tok::Newline:
            return "the end of the line";
        case Tok::End:
            return "the end of the file";
        case Tok::String:
            return "'" + t.text + "' (a string)";
        case Tok::Hash:
            return "'#" + t.text + "'";
        case Tok::Dollar:
            return "'$" + t.text + "'";
        default:
            return "'" + t.text + "'";
    }
}

}  // namespace formc

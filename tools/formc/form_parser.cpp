/*
 * Builds a FormFile from one file's tokens: ParseFormFile reads and lexes the text, then Parser
 * dispatches each line on its first word. Blocks opened by form, in or a braceless object stay on
 * open_ until their end, and properties and nested objects go into the innermost one. A bad line
 * is reported and the rest of it skipped, so the following lines still parse, and parsing stops
 * once diag_.Full() is true. Defines go into the shared table and are substituted wherever a later
 * value names them.
 */
#include "form_parser.h"

#include "text.h"

namespace formc {

namespace {

bool IsPunct(const Token& t, const char* p) {
    return t.kind == Tok::Punct && t.text == p;
}
bool IsWord(const Token& t, const char* w) {
    return t.kind == Tok::Ident && t.text == w;
}
bool IsLineEnd(const Token& t) {
    return t.kind == Tok::Newline || t.kind == Tok::End;
}

// Limit on last - first: [0..99999], which has 100000 members, passes, while [0..100000] is
// rejected.
constexpr long long kMaxRange = 100000;
constexpr size_t kMaxDepth = 200;  // deeper nesting is a broken file, and would exhaust the stack later

class Parser {
public:
    Parser(std::string path, std::vector<Token> toks, Defines& defines, Diagnostics& diag)
        : path_(std::move(path)), t_(std::move(toks)), defines_(defines), diag_(diag) {}

    FormFile Run() {
        FormFile file{path_, {}};
        while (Peek().kind != Tok::End && !diag_.Full()) {
            if (Peek().kind == Tok::Newline) {
                Next();
                continue;
            }
            Statement(file);
        }
        // Unclosed blocks are reported innermost first, each at the line that opened it.
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            Error((*it)->line, "missing 'end' for " + What(**it) + " opened here");
        return file;
    }

private:
    std::string path_;
    std::vector<Token> t_;
    size_t p_ = 0;
    Defines& defines_;
    Diagnostics& diag_;
    std::vector<Node*> open_;  // the blocks waiting for their `end`, innermost last

    const Token& Peek() const { return t_[p_]; }
    // Never moves past the last token, which is End in every list LexForm returns, so Peek stays
    // in bounds after any number of Next calls.
    const Token& Next() { return p_ + 1 < t_.size() ? t_[p_++] : t_[p_]; }
    void Error(int line, const std::string& msg) { diag_.Error(path_, line, msg); }
    void SkipLine() {
        while (!IsLineEnd(Peek())) Next();
    }
    // Reports what stands where the line should have ended.
    void ExpectLineEnd(const std::string& after) {
        if (IsLineEnd(Peek())) return;
        Error(Peek().line, "unexpected " + Describe(Peek()) + " after " + after);
        SkipLine();
    }

    // Names a block as it was written, for messages about its end or its nesting.
    static std::string What(const Node& n) {
        switch (n.type) {
            case Node::Type::Form:
                return "'form " + n.name + "'";
            case Node::Type::In:
                return "'in " + n.name + "'";
            case Node::Type::Object:
                break;
        }
        return "'object " + n.name + ": " + n.className + "'";
    }

    void Statement(FormFile& file) {
        const Token& t = Peek();
        if (IsWord(t, "end")) {
            Next();
            if (open_.empty())
                Error(t.line, "unexpected 'end' (no open block)");
            else
                open_.pop_back();
            ExpectLineEnd("'end'");
        } else if (IsWord(t, "define")) {
            DefineStatement();
        } else if (IsWord(t, "form") || IsWord(t, "in")) {
            BlockStatement(file);
        } else if (IsWord(t, "object")) {
            ObjectStatement(file);
        } else if (t.kind == Tok::Ident) {
            // A property line belongs to the innermost open block. Its value is parsed even when
            // there is no valid target, so the rest of the line is consumed as a value and not
            // read as new statements.
            Node* target = open_.empty() ? nullptr : open_.back();
            PropAssign prop;
            if (!Property(prop, false)) return SkipLine();
            if (!target || target->type == Node::Type::In) {
                Error(prop.line, "property '" + prop.name + "' outside an object");
            } else {
                target->body.push_back({std::move(prop), nullptr});
            }
            ExpectLineEnd("the value");
        } else {
            Error(t.line, "unexpected " + Describe(t));
            SkipLine();
        }
    }

    void DefineStatement() {
        const int line = Next().line;
        // Defines are accepted only outside every block; one inside a block is skipped whole.
        if (!open_.empty()) {
            Error(line, "'define' inside a block: defines belong at the top of a file");
            return SkipLine();
        }
        const Token name = Next();
        if (name.kind != Tok::Ident || !IsIdentifier(name.text)) {
            Error(name.line, "expected a name after 'define', got " + Describe(name));
            return SkipLine();
        }
        if (!IsPunct(Peek(), "=")) {
            Error(Peek().line, "expected '=' after 'define " + name.text + "'");
            return SkipLine();
        }
        Next();
        std::vector<Token> value;
        // The value is read with Value, so names of earlier defines inside it are expanded now and
        // the table stores finished tokens.
        if (!Value(value, false, name.line)) return SkipLine();
        // On a duplicate the first definition wins. The message points to its file and line, which
        // may be another form file because the table is shared.
        if (const auto it = defines_.find(name.text); it != defines_.end()) {
            Error(name.line, "duplicate define '" + name.text + "' (first defined at " + it->second.file +
                                 ":" + std::to_string(it->second.line) + ")");
        } else {
            defines_[name.text] = {std::move(value), path_, name.line};
        }
        ExpectLineEnd("the value");
    }

    // `form NAME: CLASS` or `in NAME`, at the top of a file.
    void BlockStatement(FormFile& file) {
        const Token& kw = Next();
        const bool isForm = kw.text == "form";
        auto node = std::make_unique<Node>();
        node->type = isForm ? Node::Type::Form : Node::Type::In;
        node->line = kw.line;
        const Token& name = Next();
        // A bad name is reported, but the node is still built with an empty name so the block's
        // end pairs with it.
        if (name.kind != Tok::Ident || !IsIdentifier(name.text)) {
            Error(name.line, "expected a name after '" + kw.text + "', got " + Describe(name));
        } else {
            node->name = name.text;
        }
        if (isForm && !ClassPart(*node)) {
            SkipLine();
        } else {
            ExpectLineEnd("'" + kw.text + " " + node->name + "'");
        }
        Node* raw = node.get();
        if (!open_.empty()) {
            Error(kw.line,
                  "'" + kw.text + "' must be at the top of a file, not inside " + What(*open_.back()));
            open_.back()->body.push_back({{}, std::move(node)});  // keeps `end` matching; checked no further
        } else {
            file.nodes.push_back(std::move(node));
        }
        // Opened even when misplaced, so every form or in line consumes exactly one end.
        open_.push_back(raw);
    }

    // `: CLASS` after a name; false (reported) when it is missing.
    bool ClassPart(Node& node) {
        if (!IsPunct(Peek(), ":")) {
            Error(Peek().line, "expected ':' and a class name, got " + Describe(Peek()));
            return false;
        }
        Next();
        const Token& cls = Next();
        if (cls.kind != Tok::Ident || !IsIdentifier(cls.text)) {
            Error(cls.line, "expected a class name, got " + Describe(cls));
            return false;
        }
        node.className = cls.text;
        return true;
    }

    // object [NAME][ '[' first '..' last ']' ] : CLASS [ '{' prop; prop '}' ]
    void ObjectStatement(FormFile& file) {
        auto node = std::make_unique<Node>();
        node->line = Next().line;
        // Past kMaxDepth open blocks the object is dropped with its line, and no block is opened
        // for it.
        if (open_.size() >= kMaxDepth) {
            Error(node->line, "objects nested too deep (more than " + std::to_string(kMaxDepth) + " levels)");
            SkipLine();
            return;
        }
        bool ok = ObjectHeader(*node);
        bool oneLine = false;
        if (ok && IsPunct(Peek(), "{")) {
            oneLine = true;
            ok = OneLineBody(*node);
        }
        if (!ok) {
            // Still open a block unless the line had braces, so that its `end` does not mismatch.
            while (!IsLineEnd(Peek()))
                if (IsPunct(Next(), "{")) oneLine = true;
        } else {
            ExpectLineEnd(oneLine ? "'}'" : "the class name");
        }
        Node* raw = node.get();
        if (open_.empty())
            file.nodes.push_back(std::move(node));
        else
            open_.back()->body.push_back({{}, std::move(node)});
        // A braced object is complete on its line, and only a braceless header waits for an end:
        // 'object B: TButton { Width = 80 }' opens nothing.
        if (!oneLine) open_.push_back(raw);
    }

    // Reads an optional name, then an optional range, then the class. 'object Btn[1..3]: TButton'
    // arrives as Ident, '[', Number 1, '..', Number 3, ']', ':', Ident.
    bool ObjectHeader(Node& node) {
        if (Peek().kind == Tok::Ident) {
            const Token& name = Next();
            if (!IsIdentifier(name.text)) {
                Error(name.line, "bad object name '" + name.text + "'");
                return false;
            }
            node.name = name.text;
        }
        if (IsPunct(Peek(), "[")) {
            Next();
            const int line = Peek().line;
            long long bounds[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                const Token& n = Next();
                // Only digit-only numbers of at most nine digits pass, so std::stoll cannot
                // overflow. A minus sign is a separate Punct token and is rejected here.
                if (n.kind != Tok::Number || n.text.find('.') != std::string::npos || n.text.size() > 9) {
                    Error(n.line, "expected a whole number in the range, got " + Describe(n));
                    return false;
                }
                bounds[k] = std::stoll(n.text);
                if (k == 0 && !IsPunct(Next(), "..")) {
                    Error(line, "expected '..' in the range");
                    return false;
                }
            }
            if (!IsPunct(Next(), "]")) {
                Error(line, "expected ']' after the range");
                return false;
            }
            if (bounds[0] > bounds[1]) {
                Error(line, "range " + std::to_string(bounds[0]) + ".." + std::to_string(bounds[1]) +
                                " has first > last");
                return false;
            }
            if (bounds[1] - bounds[0] >= kMaxRange) {
                Error(line, "range too large (at most " + std::to_string(kMaxRange) + " members)");
                return false;
            }
            node.isRange = true;
            node.first = bounds[0];
            node.last = bounds[1];
        }
        return ClassPart(node);
    }

    // Reads 'NAME = value' pairs separated by ';' until a '}' on the same line. An empty '{}' and
    // a ';' just before '}' are both accepted.
    bool OneLineBody(Node& node) {
        Next();  // {
        for (;;) {
            if (IsPunct(Peek(), "}")) {
                Next();
                return true;
            }
            if (IsLineEnd(Peek())) {
                Error(Peek().line, "missing '}' before the end of the line");
                return false;
            }
            PropAssign prop;
            if (!Property(prop, true)) return false;
            node.body.push_back({std::move(prop), nullptr});
            if (IsPunct(Peek(), ";")) {
                Next();
            } else if (IsLineEnd(Peek())) {
                Error(Peek().line, "missing '}' before the end of the line");
                return false;
            } else if (!IsPunct(Peek(), "}")) {
                Error(Peek().line, "expected ';' or '}', got " + Describe(Peek()));
                return false;
            }
        }
    }

    // NAME = value
    bool Property(PropAssign& prop, bool inBraces) {
        // Dotted names such as Fill.Color arrive here as one Ident.
        const Token& name = Next();
        if (name.kind != Tok::Ident) {
            Error(name.line, "expected a property name, got " + Describe(name));
            return false;
        }
        prop.name = name.text;
        prop.line = name.line;
        if (!IsPunct(Peek(), "=")) {
            Error(Peek().line, "expected '=' after '" + name.text + "', got " + Describe(Peek()));
            return false;
        }
        Next();
        return Value(prop.value, inBraces, name.line);
    }

    // The value's tokens up to the end of the statement. Parentheses and a trailing '+' carry it
    // over line ends. Defines are replaced by their tokens, shown at the line of use.
    bool Value(std::vector<Token>& out, bool inBraces, int line) {
        // Counts open parentheses; while depth is above zero, line ends are skipped instead of
        // ending the value.
        int depth = 0;
        int openLine = 0;
        for (;;) {
            const Token& t = Peek();
            if (t.kind == Tok::End) break;
            if (t.kind == Tok::Newline) {
                // A line end also continues the value when the last collected token is '+': a line
                // ending in 'a' + followed by a line holding 'b' yields the three tokens 'a', '+',
                // 'b'.
                if (depth == 0 && (out.empty() || !IsPunct(out.back(), "+"))) break;
                Next();
                continue;
            }
            // Inside braces, ';' and '}' at depth zero end the value and are left for OneLineBody.
            if (depth == 0 && inBraces && (IsPunct(t, ";") || IsPunct(t, "}"))) break;
            // Remembers where the outermost '(' opened, for the missing ')' message.
            if (IsPunct(t, "(") && depth++ == 0) openLine = t.line;
            if (IsPunct(t, ")")) --depth;
            Token tok = Next();
            if (tok.kind == Tok::Ident) {
                // Only a whole Ident token matches, so a define named Fill does not alter the
                // dotted name Fill.Color.
                if (const auto it = defines_.find(tok.text); it != defines_.end()) {
                    for (Token d : it->second.value) {
                        d.line = tok.line;
                        out.push_back(std::move(d));
                    }
                    continue;
                }
            }
            out.push_back(std::move(tok));
        }
        if (depth > 0) {
            Error(openLine, "missing ')'");
            return false;
        }
        // An '=' followed directly by the line end is reported at the property name's line.
        if (out.empty()) {
            Error(line, "missing value after '='");
            return false;
        }
        return true;
    }
};

}  // namespace

FormFile ParseFormFile(const std::string& path, Defines& defines, Diagnostics& diag) {
    const auto content = ReadWholeFile(path);
    // An unreadable file yields an empty FormFile carrying its path, and nothing is lexed.
    if (!content) {
        diag.Error(path, "cannot read form file");
        return {path, {}};
    }
    return Parser(path, LexForm(path, *content, diag), defines, diag).Run();
}

}  // namespace formc

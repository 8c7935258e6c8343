/*
 * Reads schema files line by line into enums and classes, then links and checks them as a whole.
 * Load cuts a file into lines and hands each to ParseLine, which dispatches on the first word. A
 * 'class' line sets the current class that the following 'prop' lines add to, and an 'enum' line
 * clears it. Each fault becomes a diagnostic tagged with its file and line, and loading goes on.
 * Once every file is loaded, Resolve binds each class to its base, cuts inheritance cycles and
 * checks enum and ref targets; the Find lookups then walk the base chain.
 */
#include "schema.h"

#include "text.h"

#include <set>

namespace formc {

// The final return covers a value outside the three enumerators, which the switch does not handle.
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Control:
            return "control";
        case Kind::Object:
            return "object";
        case Kind::Component:
            return "component";
    }
    return "?";
}

// Gives "file:line", as used in the 'already declared at' messages.
std::string ToString(const Location& l) {
    return l.file + ":" + std::to_string(l.line);
}

namespace {

// Built once, on first use. It maps each simple type word of the schema to its TypeKind, and
// TypeName also reads it in reverse, from kind to word.
const std::map<std::string, TypeKind>& SimpleTypes() {
    static const std::map<std::string, TypeKind> types = {
        {"bool", TypeKind::Bool},      {"int", TypeKind::Int},     {"float", TypeKind::Float},
        {"string", TypeKind::String},  {"color", TypeKind::Color}, {"point", TypeKind::Point},
        {"size", TypeKind::Size},      {"rect", TypeKind::Rect},   {"bounds", TypeKind::Bounds},
        {"strings", TypeKind::Strings}};
    return types;
}

}  // namespace

// quoted tells a "..." string from a bare word. ParseClass needs this to require a quoted header
// file, and ParseProp treats a quoted setter as a template.
struct Schema::Word {
    std::string text;
    bool quoted = false;
};

namespace {

// Splits a schema line into words and "quoted" strings; ':' is a word of its own and '#' outside
// quotes ends the line. Returns false on an unterminated quote.
bool SplitLine(const std::string& text, std::vector<Schema::Word>& words) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == ':') {
            words.push_back({":", false});
            ++i;
        } else if (c == '"') {
            Schema::Word w{"", true};
            ++i;
            for (;;) {
                if (i >= text.size()) return false;
                if (text[i] == '"') break;
                // A backslash takes the next character literally, so \" stays inside the string. A
                // backslash that is the last character is kept as it is, and the next pass of the
                // loop then reports the missing closing quote.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                w.text += text[i++];
            }
            ++i;
            words.push_back(std::move(w));
        } else {
            Schema::Word w;
            // A bare word stops at any separator, so 'A:B' gives three words: A, ':' and B.
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' &&
                   text[i] != ':' && text[i] != '"' && text[i] != '#')
                w.text += text[i++];
            words.push_back(std::move(w));
        }
    }
    return true;
}

// A property name: identifiers joined by dots.
bool IsPropertyName(const std::string& s) {
    size_t start = 0;
    for (;;) {
        const auto dot = s.find('.', start);
        // Each dot-separated piece must be an identifier, so an empty piece fails: 'a..b', '.a'
        // and 'a.' are all rejected. When no dot is left, npos as the length takes the rest of the
        // string.
        if (!IsIdentifier(std::string_view(s).substr(start, dot == std::string::npos ? dot : dot - start)))
            return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

}  // namespace

// Simple kinds are named by searching SimpleTypes from kind back to word. Enum and ref also print
// their target.
std::string TypeName(const PropType& t) {
    if (t.kind == TypeKind::Enum) return "enum " + t.target;
    if (t.kind == TypeKind::Ref) return "ref " + t.target;
    for (const auto& [name, kind] : SimpleTypes())
        if (kind == t.kind) return name;
    return "?";
}

void Schema::Load(const std::string& path, Diagnostics& diag) {
    const auto content = ReadWholeFile(path);
    if (!content) {
        diag.Error(path, "cannot read schema file");
        return;
    }
    // current persists across lines; it is the class that the 'prop' lines attach to.
    ClassInfo* current = nullptr;
    int line = 0;
    size_t pos = 0;
    // After a trailing newline pos equals size, which yields one last empty line that is ignored.
    // Reading stops early once diag.Full() is true.
    while (pos <= content->size() && !diag.Full()) {
        const auto nl = content->find('\n', pos);
        const auto end = nl == std::string::npos ? content->size() : nl;
        ParseLine(path, ++line, content->substr(pos, end - pos), current, diag);
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
}

void Schema::ParseLine(const std::string& file, int line, const std::string& text, ClassInfo*& current,
                       Diagnostics& diag) {
    std::vector<Word> w;
    const Location here{file, line};
    std::string fault;
    if (!SplitLine(text, w)) {
        fault = "unterminated quoted string";
    } else if (w.empty()) {
        return;
    } else if (w[0].quoted) {
        fault = "expected 'enum', 'class' or 'prop'";
    } else if (w[0].text == "enum") {
        // An enum line ends the current class, so a prop line after it is reported as outside a
        // class.
        current = nullptr;
        fault = ParseEnum(w, here);
    } else if (w[0].text == "class") {
        current = &discard_;  // the properties of a broken class line are read and dropped
        // On success ParseClass moves current to the stored entry. Otherwise current stays on
        // discard_, so the later prop lines are still checked for errors of their own.
        fault = ParseClass(w, here, current);
    } else if (w[0].text == "prop") {
        fault = current ? ParseProp(w, here, *current) : "'prop' outside a class";
    } else {
        fault = "expected 'enum', 'class' or 'prop', got '" + w[0].text + "'";
    }
    if (!fault.empty()) diag.Error(file, line, "bad schema line: " + fault);
}

// Needs at least one value, so 'enum E' alone fails the size check. On any fault nothing is
// stored, and a later line may declare the same name again.
std::string Schema::ParseEnum(const std::vector<Word>& w, const Location& here) {
    if (w.size() < 3 || !IsIdentifier(w[1].text)) return "expected 'enum NAME VALUE...'";
    if (const auto* old = FindEnum(w[1].text))
        return "enum '" + w[1].text + "' is already declared at " + ToString(old->where);
    EnumInfo e{w[1].text, {}, here};
    std::set<std::string> seen;
    for (size_t i = 2; i < w.size(); ++i) {
        if (w[i].quoted || !IsIdentifier(w[i].text)) return "bad enum value '" + w[i].text + "'";
        if (!seen.insert(w[i].text).second) return "enum value '" + w[i].text + "' given twice";
        e.values.push_back(w[i].text);
    }
    const std::string key = e.name;
    enums_[key] = std::move(e);
    return {};
}

// After 'NAME : BASE' come key words in any order, and a repeated key overwrites the earlier one.
// Example: words class, Button, ':', Base, kind, control, header, "button.h" give a control-kind
// class whose header is button.h.
std::string Schema::ParseClass(const std::vector<Word>& w, const Location& here, ClassInfo*& current) {
    if (w.size() < 4 || !IsIdentifier(w[1].text) || w[2].text != ":" || !IsIdentifier(w[3].text))
        return "expected 'class NAME : BASE kind KIND header \"FILE\"'";
    if (const auto* old = FindClass(w[1].text))
        return "class '" + w[1].text + "' is already declared at " + ToString(old->where);
    // TObject is the root that the base chains end at, so it may be named as a base but never
    // declared.
    if (w[1].text == "TObject") return "TObject is the root and cannot be declared";
    ClassInfo c;
    c.name = w[1].text;
    c.baseName = w[3].text;
    c.where = here;
    bool haveKind = false;
    for (size_t i = 4; i < w.size(); ++i) {
        const std::string& key = w[i].text;
        const bool hasArg = i + 1 < w.size();
        if (key == "kind" && hasArg) {
            const std::string& k = w[++i].text;
            // The kind word must be one of these three; any other word is an error, not a default.
            const std::map<std::string, Kind> kinds = {
                {"control", Kind::Control}, {"object", Kind::Object}, {"component", Kind::Component}};
            const auto it = kinds.find(k);
            if (it == kinds.end()) return "unknown kind '" + k + "' (expected control, object or component)";
            c.kind = it->second;
            haveKind = true;
        } else if (key == "header" && hasArg && w[i + 1].quoted) {
            c.header = w[++i].text;
        } else if (key == "abstract" && !w[i].quoted) {
            c.isAbstract = true;
        } else if (key == "nest" && hasArg && IsIdentifier(w[i + 1].text)) {
            c.nest = w[++i].text;
        } else {
            return "unexpected '" + key + "' in a class line";
        }
    }
    if (!haveKind) return "class '" + c.name + "' has no 'kind'";
    if (c.header.empty()) return "class '" + c.name + "' has no 'header \"FILE\"'";
    // nest is rejected on control and object classes; NestSetter later inherits it through the
    // base chain.
    if (!c.nest.empty() && c.kind != Kind::Component) return "'nest' is only for component-kind classes";
    const std::string key = c.name;
    // current points into a std::map node, which stays valid as more classes are inserted.
    current = &(classes_[key] = std::move(c));
    return {};
}

// The words are 'prop NAME TYPE SETTER', or 'prop NAME enum|ref TARGET SETTER'. next is the index
// where the setter must be, and it must be the last word. Example: 'prop Align enum Alignment
// SetAlign' has five words and next = 4.
std::string Schema::ParseProp(const std::vector<Word>& w, const Location& here, ClassInfo& cls) {
    if (w.size() < 4 || w[1].quoted || !IsPropertyName(w[1].text)) return "expected 'prop NAME TYPE SETTER'";
    Property p;
    p.name = w[1].text;
    p.where = here;
    size_t next = 3;
    if (w[2].text == "enum" || w[2].text == "ref") {
        if (w.size() < 5 || !IsIdentifier(w[3].text)) return "expected '" + w[2].text + " NAME'";
        p.type = {w[2].text == "enum" ? TypeKind::Enum : TypeKind::Ref, w[3].text};
        next = 4;
    } else {
        const auto it = SimpleTypes().find(w[2].text);
        if (it == SimpleTypes().end()) return "unknown type '" + w[2].text + "'";
        p.type = {it->second, {}};
    }
    if (w.size() != next + 1) return "expected one setter after the type";
    p.setter = w[next].text;
    // A quoted setter is a template. It must contain both '@' and '$', and is not checked further.
    p.isTemplate = w[next].quoted;
    if (p.isTemplate) {
        if (p.setter.find('@') == std::string::npos || p.setter.find('$') == std::string::npos)
            return "a setter template needs '@' (the object) and '$' (the value)";
    } else if (!IsIdentifier(p.setter)) {
        return "bad setter '" + p.setter + "'";
    }
    // Duplicates are checked only within this class. A property of the same name in a base class
    // is allowed, and FindProperty finds the derived one first.
    for (const auto& old : cls.props)
        if (old.name == p.name)
            return "property '" + p.name + "' is already declared at " + ToString(old.where);
    cls.props.push_back(std::move(p));
    return {};
}

void Schema::Resolve(Diagnostics& diag) {
    for (auto& [name, cls] : classes_) {
        // A class whose base is TObject keeps base null, which ends every chain.
        if (cls.baseName == "TObject") continue;
        const auto it = classes_.find(cls.baseName);
        if (it == classes_.end()) {
            diag.Error(cls.where.file, cls.where.line,
                       "bad schema line: unknown base class '" + cls.baseName + "' of '" + name + "'");
            continue;
        }
        // The pointer targets a map node, which stays put while the map is not erased from.
        cls.base = &it->second;
    }
    // A cycle would make every lookup loop; cut it and report it once per class in it.
    for (auto& [name, cls] : classes_) {
        // Each class walks its own chain. The walk that finds a repeat reports it and cuts that
        // class's own base, which can also end the chain for classes checked later. With A : B and
        // B : A, the walk from A cuts A's base, and the walk from B then ends at A.
        std::set<const ClassInfo*> seen;
        for (const ClassInfo* c = &cls; c; c = c->base) {
            if (!seen.insert(c).second) {
                diag.Error(cls.where.file, cls.where.line,
                           "bad schema line: class '" + name + "' derives from itself");
                cls.base = nullptr;
                break;
            }
        }
    }
    // Runs even after base errors. It checks the enum and ref targets of every class's own
    // properties.
    for (const auto& [name, cls] : classes_) {
        for (const auto& p : cls.props) {
            if (p.type.kind == TypeKind::Enum && !FindEnum(p.type.target))
                diag.Error(p.where.file, p.where.line,
                           "bad schema line: unknown enum '" + p.type.target + "'");
            if (p.type.kind == TypeKind::Ref && !FindClass(p.type.target))
                diag.Error(p.where.file, p.where.line,
                           "bad schema line: unknown class '" + p.type.target + "'");
        }
    }
}

const ClassInfo* Schema::FindClass(const std::string& name) const {
    const auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

const EnumInfo* Schema::FindEnum(const std::string& name) const {
    const auto it = enums_.find(name);
    return it == enums_.end() ? nullptr : &it->second;
}

// Starts at the nearest class, so a derived declaration hides a base one. A null cls gives null.
const Property* Schema::FindProperty(const ClassInfo* cls, const std::string& name) const {
    for (const ClassInfo* c = cls; c; c = c->base)
        for (const auto& p : c->props)
            if (p.name == name) return &p;
    return nullptr;
}

// Counts the class itself. TObject never appears in a chain because it has no ClassInfo, so asking
// for "TObject" gives false.
bool Schema::DerivesFrom(const ClassInfo* cls, const std::string& ancestor) const {
    for (const ClassInfo* c = cls; c; c = c->base)
        if (c->name == ancestor) return true;
    return false;
}

// Empty when no class in the chain has a nest setter.
std::string Schema::NestSetter(const ClassInfo* cls) const {
    for (const ClassInfo* c = cls; c; c = c->base)
        if (!c->nest.empty()) return c->nest;
    return {};
}

}  // namespace formc

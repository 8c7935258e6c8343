/*
 * Turns parsed form files into generated C++ held as data. A first pass over all files records
 * every component name with its class, file and line, so in blocks and references can look ahead.
 * A second pass emits one Create_ function body per file, checking each nesting and property
 * against the schema. Reference properties are collected along the way and written last into
 * ResolveReferences, once every name is known.
 */
#include "generator.h"

#include "cpp_string.h"
#include "text.h"
#include "values.h"

#include <map>

namespace formc {

namespace {

// Names that would not compile as fields or would collide with the generated members.
bool IsReserved(const std::string& name, const std::string& className) {
    // Built once, on first use, by splitting the space-separated list. The form parameter and the
    // generated member names are listed alongside the keywords.
    static const std::set<std::string> words = [] {
        const std::string all =
            "alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t "
            "char16_t char32_t class compl concept const consteval constexpr constinit const_cast "
            "continue co_await co_return co_yield decltype default delete do double dynamic_cast "
            "else enum explicit export extern false float for friend goto if inline int long mutable "
            "namespace new noexcept not not_eq nullptr operator or or_eq private protected public "
            "register reinterpret_cast requires return short signed sizeof static static_assert "
            "static_cast struct switch template this thread_local throw true try typedef typeid "
            "typename union unsigned using virtual void volatile wchar_t while xor xor_eq form "
            "CreateComponents ResolveReferences";
        std::set<std::string> set;
        for (size_t at = 0; at < all.size();) {
            const size_t end = std::min(all.find(' ', at), all.size());
            set.insert(all.substr(at, end - at));
            at = end + 1;
        }
        return set;
    }();
    // Also rejects names that start with '_', which could clash with the '_u' names of unnamed
    // objects, names that start with 'Create_', used for the per-file functions, and the generated
    // class's own name. name must be non-empty; AddName returns before this point for an empty
    // one.
    return words.count(name) > 0 || name[0] == '_' || name.rfind("Create_", 0) == 0 || name == className;
}

// A plain setter becomes a call such as Label1->SetText(v);. A template setter is copied with each
// '@' replaced by the object and each '$' by the value, so '@->Font()->SetSize($)' with Label1 and
// 12 gives Label1->Font()->SetSize(12);.
std::string Apply(const Property& p, const std::string& object, const std::string& value) {
    if (!p.isTemplate) return object + "->" + p.setter + "(" + value + ");";
    std::string out;
    for (char c : p.setter) {
        if (c == '@')
            out += object;
        else if (c == '$')
            out += value;
        else
            out += c;
    }
    return out + ";";
}

// Caps both the declared names and the created objects, and every member of every range counts
// toward it.
constexpr size_t kMaxComponents = 200000;

// The form parameter is used as is for TForm itself and cast to the form's class otherwise.
std::string FormExpr(const ClassInfo* cls) {
    return cls->name == "TForm" ? "form" : "static_cast<" + cls->name + "*>(form)";
}

class Generator {
public:
    Generator(const Schema& schema, const std::vector<FormFile>& files, const std::string& className,
              Diagnostics& diag)
        : schema_(schema), files_(files), className_(className), diag_(diag) {}

    // Declare runs for every file before any code is emitted, so decls_ is complete when in blocks
    // and references are checked. fn_ points at the local Function of the file being emitted.
    Generated Run() {
        for (size_t i = 0; i < files_.size(); ++i) Declare(i);
        std::set<std::string> functionNames;
        for (size_t i = 0; i < files_.size() && !diag_.Full(); ++i) {
            file_ = i;
            Function fn{FunctionName(files_[i].path, functionNames), false, {}};
            fn_ = &fn;
            for (const auto& node : files_[i].nodes) {
                if (node->type == Node::Type::Form)
                    EmitForm(*node);
                else if (node->type == Node::Type::In)
                    EmitIn(*node);
                else
                    EmitObject(*node, nullptr, {});
            }
            out_.files.push_back(std::move(fn));
            out_.sources.push_back(FileName(files_[i].path));
        }
        ResolveReferences();
        return std::move(out_);
    }

private:
    struct Decl {
        const ClassInfo* cls = nullptr;  // null when the class is unknown (reported)
        size_t file = 0;
        int line = 0;
        bool isForm = false;
    };
    // Where a nested object goes: the form, a control, or (for checks) something that cannot hold it.
    struct Parent {
        std::string expr;
        const ClassInfo* cls = nullptr;
        std::string name;
        bool isForm = false;
        // Set when the generated code reads this parent's expression, which decides whether a
        // created object needs a local variable.
        bool* used = nullptr;
    };
    // A reference assignment postponed to ResolveReferences, with what is needed to check its
    // target and to report at the right file and line.
    struct Reference {
        const Property* prop;
        std::string object;  // the expression of the object that gets the reference
        bool objectIsForm;
        std::string target;
        std::string what;
        size_t file;
        int line;
    };

    const Schema& schema_;
    const std::vector<FormFile>& files_;
    const std::string& className_;
    Diagnostics& diag_;
    Generated out_;
    std::map<std::string, Decl> decls_;
    const Node* form_ = nullptr;
    std::string formAt_;
    std::vector<Reference> refs_;
    size_t file_ = 0;
    Function* fn_ = nullptr;
    int unnamed_ = 0;
    size_t created_ = 0;

    const std::string& Path(size_t file) const { return files_[file].path; }
    void Error(int line, const std::string& msg) { diag_.Error(Path(file_), line, msg); }
    std::string At(const Decl& d) const { return Path(d.file) + ":" + std::to_string(d.line); }

    // Characters that are not identifier characters become '_', and a clash gets a numeric suffix:
    // stems 'a-b' and 'a_b' give Create_a_b and Create_a_b_2.
    static std::string FunctionName(const std::string& path, std::set<std::string>& taken) {
        std::string stem = FileStem(path);
        for (char& c : stem)
            if (!IsIdentChar(c)) c = '_';
        std::string name = "Create_" + stem;
        for (int n = 2; !taken.insert(name).second; ++n) name = "Create_" + stem + "_" + std::to_string(n);
        return name;
    }

    // --- first pass: every name with its place, so that `in X` and refs can look ahead ---

    void Declare(size_t file) {
        file_ = file;
        for (const auto& node : files_[file].nodes) {
            if (node->type == Node::Type::Form) {
                // Only the first form across all files is kept; a later one is reported and its
                // body is not declared.
                if (form_) {
                    Error(node->line,
                          "a second form '" + node->name + "' (the form is declared at " + formAt_ + ")");
                    continue;
                }
                form_ = node.get();
                formAt_ = Path(file) + ":" + std::to_string(node->line);
                AddName(node->name, *node, true);
            }
            if (node->type == Node::Type::Object)
                DeclareObject(*node, false);
            else
                DeclareBody(*node, false);
        }
    }

    void DeclareBody(const Node& node, bool inRange) {
        for (const auto& item : node.body)
            if (item.node && item.node->type == Node::Type::Object) DeclareObject(*item.node, inRange);
    }

    void DeclareObject(const Node& node, bool inRange) {
        if (!node.name.empty()) {
            if (inRange) {
                Error(node.line,
                      "named object '" + node.name +
                          "' inside a range: every member would repeat the name (leave it unnamed)");
            } else if (node.isRange) {
                // Each range member gets its own name: 'Btn' over [1..3] declares Btn1, Btn2 and
                // Btn3.
                for (long long i = node.first; i <= node.last; ++i)
                    AddName(node.name + std::to_string(i), node, false);
            } else {
                AddName(node.name, node, false);
            }
        }
        // Objects anywhere below a range are declared with inRange set, so named ones among them
        // are reported.
        DeclareBody(node, inRange || node.isRange);
    }

    // The first declaration of a name wins. Hitting the limit, a reserved name, a schema class
    // name or a duplicate is reported and the name is left out. The recorded class is null when
    // the schema lacks it.
    void AddName(const std::string& name, const Node& node, bool isForm) {
        if (name.empty()) return;
        if (decls_.size() >= kMaxComponents) {
            Error(node.line, "too many components (more than " + std::to_string(kMaxComponents) + ")");
            return;
        }
        if (IsReserved(name, className_) || schema_.HasClass(name)) {
            Error(node.line,
                  "the name '" + name + "' is reserved (a keyword, a class or a generated member)");
            return;
        }
        const auto it = decls_.find(name);
        if (it != decls_.end()) {
            Error(node.line, "duplicate name '" + name + "' (first declared at " + At(it->second) + ")");
            return;
        }
        decls_[name] = {schema_.FindClass(node.className), file_, node.line, isForm};
    }

    // --- second pass: the code ---

    void Use(const ClassInfo* cls) {
        out_.classes.insert(cls->name);
        out_.headers.insert(cls->header);
    }

    const ClassInfo* ClassOf(const Node& node) {
        const ClassInfo* cls = schema_.FindClass(node.className);
        if (!cls) Error(node.line, "unknown class '" + node.className + "'");
        return cls;
    }

    void EmitForm(const Node& node) {
        // EmitForm is called for every form node, but only the one kept by Declare emits code.
        if (&node != form_) return;  // a second form, reported
        const ClassInfo* cls = ClassOf(node);
        if (cls && !schema_.DerivesFrom(cls, "TForm")) {
            Error(node.line, "the form's class '" + cls->name + "' is not TForm or derived from it");
            cls = nullptr;
        }
        bool used = true;
        Parent self{"form", cls, node.name, true, &used};
        if (cls) {
            Use(cls);
            fn_->usesForm = true;
            fn_->lines.push_back(FormExpr(cls) + "->SetName(" + CppStringLiteral(Utf16(node.name)) + ");");
        }
        // With an unknown or non-form class, EmitBody skips the properties but still emits the
        // nested objects, so their errors are reported too.
        EmitBody(node, cls ? FormExpr(cls) : "", self, {});
    }

    void EmitIn(const Node& node) {
        const auto it = decls_.find(node.name);
        if (node.name.empty()) return;  // reported by the parser
        if (it == decls_.end()) {
            Error(node.line, "unknown parent '" + node.name + "' in 'in " + node.name + "'");
            return;
        }
        const Decl& d = it->second;
        if (d.file > file_ || (d.file == file_ && d.line > node.line)) {
            Error(node.line, "parent '" + node.name + "' is declared later (at " + At(d) +
                                 "); 'in' needs a parent declared before it");
            return;
        }
        // What may go inside is checked per object, as for any nesting (actions into a list).
        bool used = true;
        // Children attach to the form parameter or to the parent's field name. Only objects are
        // emitted, since the parser reported any properties here.
        Parent parent{d.isForm ? "form" : node.name, d.cls, node.name, d.isForm, &used};
        for (const auto& item : node.body)
            if (item.node && item.node->type == Node::Type::Object) EmitObject(*item.node, &parent, {});
    }

    // How the new object attaches to its parent: "SetParent", a nest setter, or "" for none.
    // Returns false (reported) when the nesting is not allowed.
    bool Link(const Node& node, const ClassInfo* cls, const Parent* parent, std::string& how) {
        const std::string who =
            "'" + (node.name.empty() ? std::string("object") : node.name) + "' (" + cls->name + ")";
        // At the top of a file only components are created, with no link; controls and the other
        // kinds need a parent.
        if (!parent) {
            if (cls->kind == Kind::Component) return true;
            Error(node.line,
                  who + " is a " + KindName(cls->kind) +
                      " at the top of a file: declare it in the form, in an 'in' block or in a control");
            return false;
        }
        if (!parent->cls) return true;  // the parent's class is unknown (reported)
        const std::string where = "'" + parent->name + "' (" + parent->cls->name + ")";
        // A component under the form needs no link. Under anything else it must have a nest
        // setter, whose call passes the parent.
        if (cls->kind == Kind::Component) {
            if (parent->isForm) return true;
            how = schema_.NestSetter(cls);
            if (how.empty())
                Error(node.line, "nesting not allowed: component " + who + " cannot be nested in " + where +
                                     ": " + cls->name + " has no 'nest' setter");
            return !how.empty();
        }
        if (parent->cls->kind != Kind::Control) {
            Error(node.line, "nesting not allowed: " + who + " cannot be a child of '" + parent->name +
                                 "' (" + parent->cls->name + ", kind " + KindName(parent->cls->kind) +
                                 "): only a control can have children");
            return false;
        }
        how = "SetParent";
        return true;
    }

    static std::u16string Utf16(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

    bool HasReferences(const Node& node, const ClassInfo* cls) const {
        for (const auto& item : node.body) {
            if (item.node) continue;
            const Property* p = schema_.FindProperty(cls, item.prop.name);
            if (p && p->type.kind == TypeKind::Ref) return true;
        }
        return false;
    }

    void EmitObject(const Node& node, const Parent* parent, const RangeIndex& range) {
        const ClassInfo* cls = ClassOf(node);
        if (cls && cls->isAbstract) {
            Error(node.line, "class '" + cls->name + "' is abstract and cannot be created");
            cls = nullptr;
        }
        std::string link;
        if (cls && !Link(node, cls, parent, link)) cls = nullptr;
        const long long first = node.isRange ? node.first : 0;
        const long long last = node.isRange ? node.last : 0;
        // A non-range object runs this loop once with i = 0; a range runs it once per member.
        for (long long i = first; i <= last && !diag_.Full(); ++i) {
            // Counted per instance, so nested ranges multiply: [1..1000] inside [1..1000] is
            // 1000000 objects and stops at the cap.
            if (++created_ > kMaxComponents) {
                Error(node.line, "too many components (more than " + std::to_string(kMaxComponents) +
                                     "): ranges inside ranges multiply");
                return;
            }
            const std::string name = node.name.empty() ? ""
                                     : node.isRange    ? node.name + std::to_string(i)
                                                       : node.name;
            // An unnamed object with reference properties still needs a field, because its
            // references are assigned later in ResolveReferences, outside this function.
            const bool hidden = name.empty() && cls && HasReferences(node, cls);
            const std::string expr = name.empty() ? "_u" + std::to_string(++unnamed_) : name;
            const size_t createLine = fn_->lines.size();
            fn_->lines.emplace_back();  // filled in below, once it is known whether a local is read
            if (!name.empty() && cls) out_.fields.push_back({cls->name, name});
            if (hidden) out_.hiddenFields.push_back({cls->name, expr});
            bool used = false;
            // The nest call comes after creation and reads the new object, so the object then
            // needs a name.
            if (!link.empty() && link != "SetParent") {
                fn_->lines.push_back(expr + "->" + link + "(" + parent->expr + ");");
                used = true;
            }
            // Any link reads the parent's expression, so the parent then needs a name too.
            if (!link.empty()) *parent->used = true;
            Parent self{expr, cls, name.empty() ? "object" : name, false, &used};
            // Nested objects receive this member's index. Outside a range, the enclosing range's
            // index passes through, so values deep inside a range still see it.
            EmitBody(node, expr, self, node.isRange ? RangeIndex{true, i} : range);
            if (cls) {
                Use(cls);
                fn_->usesForm = true;
                // One helper call creates, names and places the component (see RenderSource).
                const std::string create = "Create<" + cls->name + ">(form, " +
                                           (name.empty() ? "nullptr" : "u\"" + name + "\"") +
                                           (link == "SetParent" ? ", " + parent->expr : "") + ");";
                // A named or hidden object is assigned to its field, an unnamed one that is read
                // later gets a local, and otherwise the bare call is enough, e.g.
                // Create<TButton>(form, nullptr, Panel1);.
                fn_->lines[createLine] = !name.empty() || hidden ? expr + " = " + create
                                         : used                  ? "auto* " + expr + " = " + create
                                                                 : create;
            }
        }
    }

    // Properties in the order written, and the nested objects where they stand.
    void EmitBody(const Node& node, const std::string& expr, Parent& self, const RangeIndex& range) {
        for (const auto& item : node.body) {
            if (diag_.Full()) return;
            if (item.node) {
                if (item.node->type == Node::Type::Object) EmitObject(*item.node, &self, range);
                continue;
            }
            if (!self.cls) continue;  // unknown class: its properties cannot be checked
            const PropAssign& a = item.prop;
            const Property* p = schema_.FindProperty(self.cls, a.name);
            if (!p) {
                Error(a.line, "unknown property '" + a.name + "' for class " + self.cls->name);
                continue;
            }
            const std::string what = "property '" + a.name + "' of " + self.cls->name;
            const ValueResult v = ConvertValue(p->type, a.value, range, schema_, what);
            if (!v.ok) {
                // Uses the line ConvertValue gives when it is nonzero, and the property's line
                // otherwise.
                Error(v.line ? v.line : a.line, v.error);
                continue;
            }
            // References are not emitted here, because the target may be declared later or in
            // another file; they wait for ResolveReferences.
            if (p->type.kind == TypeKind::Ref) {
                refs_.push_back({p, expr, self.isForm, v.code, what, file_, a.line});
                continue;
            }
            fn_->lines.push_back(Apply(*p, expr, v.code));
            if (self.used) *self.used = true;
        }
    }

    void ResolveReferences() {
        for (const auto& r : refs_) {
            // file_ is set back to the reference's file, so errors name the file that wrote it.
            file_ = r.file;
            const auto it = decls_.find(r.target);
            if (it == decls_.end()) {
                Error(r.line, "reference to unknown component '" + r.target + "' in " + r.what);
                continue;
            }
            const Decl& d = it->second;
            // The target must be the property's target class or derived from it. A target whose
            // class is unknown is skipped, since that was already reported.
            if (d.cls && !schema_.DerivesFrom(d.cls, r.prop->type.target)) {
                Error(r.line, "reference to '" + r.target + "' of the wrong class in " + r.what +
                                  ": it is a " + d.cls->name + ", not a " + r.prop->type.target +
                                  " or derived");
                continue;
            }
            if (!d.cls) continue;
            const std::string value = d.isForm ? FormExpr(d.cls) : r.target;
            // ResolveReferences reads its form parameter when the target is the form or the object
            // is the form's expression.
            out_.references.usesForm = out_.references.usesForm || d.isForm || r.objectIsForm;
            out_.references.lines.push_back(Apply(*r.prop, r.object, value));
        }
    }
};

}  // namespace

Generated Generate(const Schema& schema, const std::vector<FormFile>& files, const std::string& className,
                   Diagnostics& diag) {
    return Generator(schema, files, className, diag).Run();
}

}  // namespace formc

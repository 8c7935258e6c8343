#pragma once
// The schema: which classes the form files may create, their kind, header and properties, and
// the enums their properties take. Read from any number of files, then resolved as a whole.
#include "diagnostics.h"

#include <map>
#include <string>
#include <vector>

namespace formc {

enum class Kind { Control, Object, Component };
const char* KindName(Kind k);

enum class TypeKind { Bool, Int, Float, String, Color, Point, Size, Rect, Bounds, Strings, Enum, Ref };

struct PropType {
    TypeKind kind = TypeKind::Int;
    std::string target;  // the enum of an enum type, the class of a ref type
};
std::string TypeName(const PropType& t);

struct Location {
    std::string file;
    int line = 0;
};
std::string ToString(const Location& l);

struct Property {
    std::string name;
    PropType type;
    std::string setter;  // a method name, or a template with @ (object) and $ (value)
    bool isTemplate = false;
    Location where;
};

struct EnumInfo {
    std::string name;
    std::vector<std::string> values;
    Location where;
};

struct ClassInfo {
    std::string name;
    std::string baseName;
    const ClassInfo* base = nullptr;  // null for a class directly under TObject
    Kind kind = Kind::Component;
    std::string header;
    bool isAbstract = false;
    std::string nest;  // own nest setter, empty when none
    std::vector<Property> props;
    Location where;
};

class Schema {
public:
    void Load(const std::string& path, Diagnostics& diag);
    // Links every class to its base and checks the types once all files are read.
    void Resolve(Diagnostics& diag);

    const ClassInfo* FindClass(const std::string& name) const;
    const EnumInfo* FindEnum(const std::string& name) const;
    // Looks the property up in the class and then its bases.
    const Property* FindProperty(const ClassInfo* cls, const std::string& name) const;
    bool DerivesFrom(const ClassInfo* cls, const std::string& ancestor) const;
    // The nest setter of the class or of its nearest base that has one.
    std::string NestSetter(const ClassInfo* cls) const;
    bool HasClass(const std::string& name) const { return classes_.count(name) > 0; }

    struct Word;  // a word or a quoted string of a schema line

private:
    void ParseLine(const std::string& file, int line, const std::string& text, ClassInfo*& current,
                   Diagnostics& diag);
    // Each returns what is wrong with the line, or "" when it is good.
    std::string ParseEnum(const std::vector<Word>& w, const Location& here);
    std::string ParseClass(const std::vector<Word>& w, const Location& here, ClassInfo*& current);
    std::string ParseProp(const std::vector<Word>& w, const Location& here, ClassInfo& cls);
    ClassInfo discard_;
    std::map<std::string, ClassInfo> classes_;
    std::map<std::string, EnumInfo> enums_;
};

}  // namespace formc

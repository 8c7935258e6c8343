#pragma once
// The generated code as data: the fields, one function body per form file, the references.
#include <set>
#include <string>
#include <vector>

namespace formc {

struct Field {
    std::string cls;
    std::string name;
};

struct Function {
    std::string name;
    bool usesForm = false;  // whether the `form` parameter is read (else it is left unnamed)
    std::vector<std::string> lines;
};

struct Generated {
    std::vector<Field> fields;        // one per named component, in creation order
    std::vector<Field> hiddenFields;  // unnamed components that a reference assignment needs later
    std::vector<Function> files;      // one per form file, in processing order
    Function references{"ResolveReferences", false, {}};
    std::set<std::string> classes;  // forward declarations
    std::set<std::string> headers;
    std::vector<std::string> sources;  // form file names, for the header comment
};

}  // namespace formc

#pragma once
// What a form file says, before it is checked against the schema.
#include "form_lexer.h"

#include <memory>
#include <string>
#include <vector>

namespace formc {

struct PropAssign {
    std::string name;
    int line = 0;
    std::vector<Token> value;  // defines already substituted
};

struct Node;

// One entry of a block: a property assignment or a nested node.
struct Item {
    PropAssign prop;
    std::unique_ptr<Node> node;  // set for a nested object
};

struct Node {
    enum class Type { Object, Form, In };
    Type type = Type::Object;
    std::string name;  // empty for an unnamed object; for `in`, the parent's name
    std::string className;
    int line = 0;
    bool isRange = false;
    long long first = 0, last = 0;
    std::vector<Item> body;
};

struct FormFile {
    std::string path;
    std::vector<std::unique_ptr<Node>> nodes;  // the file's top-level blocks in order
};

}  // namespace formc

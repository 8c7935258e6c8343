#pragma once
// Turns the tokens of a property value into the C++ expression for the property's type.
#include "form_lexer.h"
#include "schema.h"

#include <string>
#include <vector>

namespace formc {

// The member number of the innermost range the value sits in, for {i} in strings.
struct RangeIndex {
    bool inRange = false;
    long long index = 0;
};

struct ValueResult {
    bool ok = false;
    std::string code;   // the C++ expression; for a ref type, the component's name
    std::string error;  // the whole message when !ok
    int line = 0;       // where the fault is
};

// `what` names the property in messages ("property 'Visible' of TLayout").
ValueResult ConvertValue(const PropType& type, const std::vector<Token>& value, const RangeIndex& range,
                         const Schema& schema, const std::string& what);

}  // namespace formc

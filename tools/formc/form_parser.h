#pragma once
// Reads one form file into nodes. Defines are global across files and apply from their line on,
// so the caller keeps one table for all files, parsed in order.
#include "diagnostics.h"
#include "form_ast.h"

#include <map>

namespace formc {

struct Define {
    std::vector<Token> value;
    std::string file;
    int line = 0;
};
using Defines = std::map<std::string, Define>;

FormFile ParseFormFile(const std::string& path, Defines& defines, Diagnostics& diag);

}  // namespace formc

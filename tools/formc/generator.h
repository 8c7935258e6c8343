#pragma once
// Checks the parsed form files against the schema and produces the generated code: creation in
// file order, parent links, properties in the order written, references after all creation.
#include "diagnostics.h"
#include "form_ast.h"
#include "generated.h"
#include "schema.h"

namespace formc {

Generated Generate(const Schema& schema, const std::vector<FormFile>& files, const std::string& className,
                   Diagnostics& diag);

}  // namespace formc

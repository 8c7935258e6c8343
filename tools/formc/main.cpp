// formc: compiles the schema and form files into the typed fields of the main form and the code
// that creates its components (like Qt's uic).
//   formc --class NAME --out PREFIX --schema A.schema [...] --forms F.form [...]
#include "diagnostics.h"
#include "form_parser.h"
#include "generator.h"
#include "output.h"
#include "schema.h"
#include "text.h"

#include <iostream>

namespace {

// Filled by ParseArgs. The schemas and forms keep their command-line order, which is the order
// they are later loaded and parsed in.
struct Options {
    std::string className;
    std::string out;
    std::vector<std::string> schemas;
    std::vector<std::string> forms;
};

constexpr const char* kUsage =
    "usage: formc --class NAME --out PREFIX --schema FILE... --forms FILE...\n"
    "writes PREFIX.h and PREFIX.cpp (only when their content changes)\n";

// Walks argv once. '--schema' and '--forms' choose the list that the following bare words go into,
// while '--class' and '--out' take exactly the next word and end any list. A bare word before any
// list, or an unknown word starting with "--", fails. Example: "--schema a b --out x" gives
// schemas {a, b} and out "x".
bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
    std::vector<std::string>* list = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--class" || a == "--out") {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            (a == "--class" ? o.className : o.out) = argv[++i];
            list = nullptr;
        } else if (a == "--schema") {
            list = &o.schemas;
        } else if (a == "--forms") {
            list = &o.forms;
        } else if (list && a.rfind("--", 0) != 0) {
            list->push_back(a);
        } else {
            error = "unexpected argument '" + a + "'";
            return false;
        }
    }
    // A repeated '--class' or '--out' just overwrites the earlier value. The checks run only after
    // the whole line is read, and the result is whether an error was set.
    if (!formc::IsIdentifier(o.className))
        error = "--class needs a C++ class name";
    else if (o.out.empty())
        error = "--out needs a path prefix";
    return error.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!ParseArgs(argc, argv, opt, error)) {
        std::cerr << "formc: error: " << error << "\n" << kUsage;
        return 1;
    }
    formc::Diagnostics diag;
    formc::Schema schema;
    // Every schema file is loaded before Resolve runs, so a class may name a base or an enum that
    // is declared in a later file.
    for (const auto& s : opt.schemas) schema.Load(s, diag);
    if (!diag.HasErrors()) schema.Resolve(diag);
    if (diag.HasErrors()) {  // the forms cannot be checked against a broken schema
        std::cerr << diag.Report();
        return 1;
    }
    // The same Defines object is passed to every ParseFormFile call, in '--forms' order.
    formc::Defines defines;
    std::vector<formc::FormFile> files;
    for (const auto& f : opt.forms) files.push_back(formc::ParseFormFile(f, defines, diag));
    // Generate runs even when parsing reported errors, so its own diagnostics join the same report
    // before anything is written.
    const formc::Generated generated = formc::Generate(schema, files, opt.className, diag);
    if (diag.HasErrors()) {
        std::cerr << diag.Report();
        return 1;
    }
    // Both outputs share the prefix, so the source is given the header by its name without
    // folders.
    const std::string headerName = formc::FileName(opt.out) + ".h";
    if (!formc::WriteIfChanged(opt.out + ".h", formc::RenderHeader(generated, opt.className), error) ||
        !formc::WriteIfChanged(opt.out + ".cpp", formc::RenderSource(generated, opt.className, headerName),
                               error)) {
        std::cerr << "formc: error: " << error << "\n";
        return 1;
    }
    return 0;
}

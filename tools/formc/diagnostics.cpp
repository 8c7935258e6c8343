/*
 * Formats error lines and keeps each distinct one until the bound is reached; the report then ends
 * with a note that collection stopped.
 */
#include "diagnostics.h"

namespace formc {

void Diagnostics::Error(const std::string& file, int line, const std::string& message) {
    Add(file + ":" + std::to_string(line) + ": error: " + message);
}

void Diagnostics::Error(const std::string& where, const std::string& message) {
    Add(where + ": error: " + message);
}

void Diagnostics::Add(std::string line) {
    // A repeated line returns here before the bound check, so repeats never count toward the
    // limit.
    if (!seen_.insert(line).second) return;
    if (Full()) return;
    lines_.push_back(std::move(line));
}

std::string Diagnostics::Report() const {
    std::string out;
    for (const auto& l : lines_) out += l + "\n";
    if (Full()) out += "formc: error: too many errors: stopped after " + std::to_string(kMaxErrors) + "\n";
    return out;
}

}  // namespace formc

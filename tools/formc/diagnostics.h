#pragma once
// Collects `file:line: error: message` lines. Stops collecting after a bound so that a broken
// input gives a readable report; the same line reported twice (a range member) counts once.
#include <set>
#include <string>
#include <vector>

namespace formc {

class Diagnostics {
public:
    static constexpr int kMaxErrors = 20;

    void Error(const std::string& file, int line, const std::string& message);
    // For problems without a line (a file that cannot be read, a bad command line).
    void Error(const std::string& where, const std::string& message);

    bool HasErrors() const { return !lines_.empty(); }
    bool Full() const { return static_cast<int>(lines_.size()) >= kMaxErrors; }
    // The report, with a closing note when the bound stopped the search.
    std::string Report() const;

private:
    void Add(std::string line);
    std::vector<std::string> lines_;
    std::set<std::string> seen_;
};

}  // namespace formc

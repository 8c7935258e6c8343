#pragma once
// Renders the generated header and source, and writes a file only when its content changed so
// that an unchanged form does not rebuild what includes it.
#include "generated.h"

#include <string>

namespace formc {

std::string RenderHeader(const Generated& g, const std::string& className);
std::string RenderSource(const Generated& g, const std::string& className, const std::string& headerName);

// Returns false (with a message) when the file could not be written.
bool WriteIfChanged(const std::string& path, const std::string& content, std::string& error);

}  // namespace formc

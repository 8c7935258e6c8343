#pragma once
// Writes text as a C++ QString literal that is pure ASCII and exact for every UTF-16 unit.
#include <string>

namespace formc {

// u"..."_s (Qt::StringLiterals) with \xHHHH escapes for everything but printable ASCII; the
// literal is split after an escape that a hex digit follows, so the escape ends where it should.
std::string CppStringLiteral(const std::u16string& text);

}  // namespace formc

#pragma once
// Text-to-number conversions as the server's fields need them. Accepted: leading blanks, an
// optional sign, then decimal digits or a hexadecimal number written "$1F" or "0x1F"; nothing
// may follow. The strict forms raise EConvertError for any other text or a value out of range;
// its message quotes at most the text's first 64 characters, and then names its length.
#include <QString>

#include <cstdint>

int32_t StrToInt(const QString& text);
int64_t StrToInt64(const QString& text);
int32_t StrToIntDef(const QString& text, int32_t def);
int64_t StrToInt64Def(const QString& text, int64_t def);
// "True"/"False" in any letter case, or a number (0 false, any other true).
bool StrToBool(const QString& text);

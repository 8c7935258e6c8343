/*
 * Reads "|"-ended fields by moving one position through the payload; the constructor starts past
 * the keyword, OfFields at 0, and each conversion reads through Text.
 */
#include "game/fields.h"

#include "platform/convert.h"

TFieldReader::TFieldReader(const QString& payload) : FText(payload) {
    const qsizetype bar = FText.indexOf(QLatin1Char('|'));
    // "HP|5|" gives 3, so the first field is "5"; without a bar every read is empty.
    FPos = bar < 0 ? FText.size() : bar + 1;
}

TFieldReader TFieldReader::OfFields(const QString& text) {
    TFieldReader fields(text);
    fields.FPos = 0;
    return fields;
}

QString TFieldReader::Text() {
    const qsizetype bar = FText.indexOf(QLatin1Char('|'), FPos);
    // The position stays, so later reads stay empty too.
    if (bar < 0) return QString();
    QString field = FText.mid(FPos, bar - FPos);
    FPos = bar + 1;
    return field;
}

int32_t TFieldReader::Int() {
    return StrToInt(Text());
}
int64_t TFieldReader::Int64() {
    return StrToInt64(Text());
}
bool TFieldReader::Bool() {
    return StrToBool(Text());
}
int32_t TFieldReader::IntDef(int32_t def) {
    return StrToIntDef(Text(), def);
}
int64_t TFieldReader::Int64Def(int64_t def) {
    return StrToInt64Def(Text(), def);
}

#pragma once
// Reads a server message field by field: a field is the text before the next "|"; a missing
// field (no bar left) reads as empty and takes nothing. Text is used as it stands.
#include <QString>

#include <cstdint>

class TFieldReader {
public:
    // Skips the keyword and its bar of payload.
    explicit TFieldReader(const QString& payload);
    // Reads text that holds fields only, without a keyword.
    static TFieldReader OfFields(const QString& text);

    QString Text();
    // Strict conversions: a field that is no number raises EConvertError.
    int32_t Int();
    int64_t Int64();
    bool Bool();
    // A field that is no number gives def.
    int32_t IntDef(int32_t def);
    int64_t Int64Def(int64_t def);

    // True while a field ended by a bar is left.
    bool HasField() const { return FText.indexOf(u'|', FPos) >= 0; }
    // Everything not read yet, bars included.
    QString Rest() const { return FText.mid(FPos); }

private:
    // A position instead of cutting the text: the game start message has nearly 1,900 fields.
    QString FText;
    qsizetype FPos = 0;
};

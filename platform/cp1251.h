#pragma once
// Windows-1251, the game protocol's text encoding. Table-based and exact both ways for all 256
// bytes (0x98, unassigned in the code page, maps to U+0098 so that every byte survives a round
// trip). Each UTF-16 code unit becomes exactly one byte, so the byte length of a text equals its
// UTF-16 length; a unit the code page cannot represent (a surrogate half included) goes out as "?".
#include <QByteArray>
#include <QString>

namespace Cp1251 {

QByteArray Encode(const QString& text);
QString Decode(const QByteArray& bytes);
// The number of bytes Encode(text) yields.
qsizetype ByteLength(const QString& text);

}  // namespace Cp1251

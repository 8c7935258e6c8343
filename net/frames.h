#pragma once
// The frame around every command ("length|token|command") and the unframed greeting.
#include <QString>

namespace Frames {

// The greeting, unframed: 15 is the number of characters after its first bar.
inline const QString Greeting = QStringLiteral("15|Platform|MacOS|");
inline const QString ClientVersion = QStringLiteral("1.0.2");

// "L|T|C": L counts the characters after the first bar (each one Windows-1251 byte on the wire).
QString Frame(qint32 token, const QString& command);

}  // namespace Frames

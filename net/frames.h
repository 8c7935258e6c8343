#pragma once
// The lines the client writes: outgoing frames ("length|token|command") and the fixed lines sent
// when a connection is made.
#include <QString>

namespace Frames {

// The greeting, unframed: 15 is the number of characters after its first bar.
inline const QString Greeting = QStringLiteral("15|Platform|MacOS|");
inline const QString ClientVersion = QStringLiteral("1.0.2");

// "L|T|C": L counts the characters after the first bar (each one Windows-1251 byte on the wire).
QString Frame(qint32 token, const QString& command);

QString LoginLine(const QString& login, const QString& password);
QString RegistrationLine(const QString& login, int classNumber, const QString& password, const QString& email,
                         const QString& inviter);

}  // namespace Frames

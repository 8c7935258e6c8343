#include "net/frames.h"

namespace Frames {

QString Frame(qint32 token, const QString& command) {
    QString rest = QString::number(token) + QLatin1Char('|') + command;
    return QString::number(rest.size()) + QLatin1Char('|') + rest;
}

QString LoginLine(const QString& login, const QString& password) {
    return QStringLiteral("Login||") + ClientVersion + QLatin1Char('|') + login + QLatin1Char('|') + password +
           QLatin1Char('|');
}

QString RegistrationLine(const QString& login, int classNumber, const QString& password, const QString& email,
                         const QString& inviter) {
    return QStringLiteral("CREATEACCOUNTFROMSITE|") + login + QLatin1Char('|') + QString::number(classNumber) +
           QLatin1Char('|') + password + QLatin1Char('|') + email + QLatin1Char('|') + inviter + QLatin1Char('|');
}

}  // namespace Frames

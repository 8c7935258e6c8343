#include "platform/documents.h"

#include <QDir>
#include <QStandardPaths>

namespace Documents {

QString Folder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.local/share/Korvalend");
    QDir().mkpath(dir);
    return dir;
}

bool IsSafeName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QStringLiteral("..")) &&
           !name.contains(QChar(0));
}

QString PathOf(const QString& name) {
    if (!IsSafeName(name)) return QString();
    return Folder() + QLatin1Char('/') + name;
}

}  // namespace Documents

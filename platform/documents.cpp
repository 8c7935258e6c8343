#include "platform/documents.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace Documents {

namespace {
QString Location() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.local/share/Korvalend");
    return dir;
}

// The folder created last; the download tasks look paths up from the pool's threads.
QMutex gLock;
QString gCreated;

bool Create(const QString& dir) {
    const bool made = QDir().mkpath(dir);
    QMutexLocker l(&gLock);
    gCreated = dir;
    return made;
}
}  // namespace

QString Folder() {
    const QString dir = Location();
    {
        QMutexLocker l(&gLock);
        if (dir == gCreated) return dir;
    }
    Create(dir);
    return dir;
}

bool CreateFolder() {
    return Create(Location());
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

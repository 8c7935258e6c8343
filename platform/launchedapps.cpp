#include "platform/launchedapps.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <unistd.h>
#include <algorithm>
#include <climits>

namespace {

QMutex gLock;
LaunchedApps::Collector gCollector;

QByteArray ReadSmallFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(64 * 1024);
}

// The real user id from the "Uid:" line of a status file; -1 when unreadable.
qint64 RealUid(const QString& statusPath) {
    const QList<QByteArray> lines = ReadSmallFile(statusPath).split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("Uid:")) continue;
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool ok = false;
        const qint64 uid = fields.value(0).toLongLong(&ok);
        return ok ? uid : -1;
    }
    return -1;
}

QString ExecutableName(const QString& pidDir) {
    char target[PATH_MAX];
    const QByteArray link = QFile::encodeName(pidDir + QStringLiteral("/exe"));
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n > 0) {
        QString path = QFile::decodeName(QByteArray(target, int(n)));
        if (path.endsWith(QStringLiteral(" (deleted)"))) path.chop(10);  // replaced while running
        const QString name = path.section(u'/', -1);
        if (!name.isEmpty()) return name;
    }
    return QString::fromUtf8(ReadSmallFile(pidDir + QStringLiteral("/comm"))).trimmed();
}

}  // namespace

namespace LaunchedApps {

void FromProc(QStringList& list, const QString& procRoot, uint uid) {
    QList<qint64> pids;
    for (const QString& entry : QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && pid > 0) pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());
    for (qint64 pid : pids) {
        const QString dir = procRoot + u'/' + QString::number(pid);
        if (RealUid(dir + QStringLiteral("/status")) != qint64(uid)) continue;
        const QString name = ExecutableName(dir);
        if (!name.isEmpty()) list.append(name);
    }
}

void Collect(QStringList& list) {
    Collector collector;
    {
        QMutexLocker l(&gLock);
        collector = gCollector;
    }
    if (collector)
        collector(list);
    else
        FromProc(list, QStringLiteral("/proc"), ::getuid());
}

void SetCollector(Collector collector) {
    QMutexLocker l(&gLock);
    gCollector = std::move(collector);
}

}  // namespace LaunchedApps

#include "tools/gameserver/lines.h"

#include <QFile>
#include <QStringList>

bool ReadLines(const QString& path, const std::function<QString(int number, const QString& line)>& parse,
               QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot open: %2").arg(path, file.errorString());
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) continue;
        const QString why = parse(n + 1, line);
        if (!why.isEmpty()) {
            error = AtLine(path, n + 1, why);
            return false;
        }
    }
    return true;
}

QString AtLine(const QString& path, int line, const QString& why) {
    return QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(why);
}

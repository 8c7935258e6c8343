#include "tools/updateserver/hashlist.h"

#include "tools/updateserver/content.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

bool FileMd5(const QString& path, QByteArray& digest, QString& error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&f)) {
        error = path + QStringLiteral(": cannot read");
        return false;
    }
    digest = hash.result().toHex().toUpper();
    return true;
}

}  // namespace

QString MegabytesText(qint64 bytes) {
    const quint64 thousandths = (quint64(bytes) * 1000u + 524288u) / 1048576u;
    QString decimals = QStringLiteral("%1").arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
    while (decimals.size() > 1 && decimals.endsWith(u'0')) decimals.chop(1);
    return QString::number(thousandths / 1000) + u',' + decimals;
}

bool WriteHashList(const QString& dir, QStringList& warnings, QString& error) {
    const QDir folder(dir);
    QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    QByteArray text;
    for (const QString& name : names) {
        if (name == kListName) continue;
        if (!IsPlainName(name) || name.contains(u':') || name.contains(u'\r') || name.contains(u'\n')) {
            warnings << QStringLiteral("skipped %1: the client cannot take this name").arg(name);
            continue;
        }
        const QString path = folder.filePath(name);
        QByteArray digest;
        if (!FileMd5(path, digest, error)) return false;
        text +=
            name.toUtf8() + ':' + digest + ':' + MegabytesText(QFileInfo(path).size()).toLatin1() + "\r\n";
    }
    QSaveFile out(folder.filePath(kListName));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        error = folder.filePath(kListName) + QStringLiteral(": ") + out.errorString();
        return false;
    }
    return true;
}

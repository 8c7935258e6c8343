#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// Writes bytes as the whole file; false when it cannot be written whole.
inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

#include "platform/md5.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace Md5Detail {

QString FileMD5(const QString& path, qint64 blockSize) {
    QFile file(path);
    // Unbuffered: each read goes straight into our block, without a copy through Qt's buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    auto block = std::make_unique<char[]>(static_cast<size_t>(blockSize));
    for (;;) {
        const qint64 n = file.read(block.get(), blockSize);
        if (n < 0) {
            throw EReadError(QStringLiteral("Cannot read file \"%1\". %2")
                                 .arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
        }
        if (n == 0) break;
        hash.addData(QByteArrayView(block.get(), n));
    }
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

}  // namespace Md5Detail

QString FileMD5(const QString& path) {
    return Md5Detail::FileMD5(path, Md5Detail::kDefaultBlockSize);
}

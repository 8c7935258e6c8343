#include "ui/bitmap.h"

#include "platform/exceptions.h"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>

#include <optional>

namespace {

// Decoded pictures by path, kept with the bytes they came from: the game start shows the same few
// files hundreds of times (the empty slot, the cooldown overlay). A file whose bytes differ from the
// kept ones is decoded again, so a changed file is never served stale.
class TDecodedCache {
public:
    std::optional<QImage> Find(const QString& path, const QByteArray& bytes) {
        QMutexLocker lock(&FLock);
        const Entry* e = FEntries.object(path);
        if (!e || e->Bytes != bytes) return std::nullopt;
        return e->Image;
    }
    void Keep(const QString& path, const QByteArray& bytes, const QImage& image) {
        QMutexLocker lock(&FLock);
        const qsizetype cost = image.sizeInBytes() + bytes.size();
        FEntries.insert(path, new Entry{bytes, image}, cost);
    }

private:
    struct Entry {
        QByteArray Bytes;
        QImage Image;
    };
    QMutex FLock;
    QCache<QString, Entry> FEntries{64 * 1024 * 1024};  // bytes of pixels and files kept at most
};

TDecodedCache& DecodedCache() {
    static TDecodedCache cache;
    return cache;
}

}  // namespace

void TBitmap::LoadFromFile(const QString& path) {
    FDesignFile.clear();
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        throw EFileNotFoundException(QStringLiteral("Cannot open file \"%1\". No such file").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
    if (std::optional<QImage> kept = DecodedCache().Find(path, bytes)) return SetImage(*kept);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (img.isNull())
        throw EInvalidGraphic(
            QStringLiteral("Unsupported or damaged picture \"%1\": %2").arg(path, reader.errorString()));
    DecodedCache().Keep(path, bytes, img);
    SetImage(img);
}

bool TBitmap::LoadDesignFile(const QString& path) {
    bool loaded = true;
    try {
        LoadFromFile(path);
    } catch (const Exception&) {
        loaded = false;
    }
    FDesignFile = path;  // after the load, which forgets the file before
    return loaded;
}

bool TBitmap::ReloadDesignFile() {
    if (FDesignFile.isEmpty()) return false;
    const QString path = FDesignFile;
    return LoadDesignFile(path);
}

void TBitmap::Assign(const TBitmap& other) {
    if (&other == this) return;
    // QImage shares until one side writes; both sides then hold their own pixels.
    SetImage(other.FImage);
}

void TBitmap::Clear() {
    FDesignFile.clear();
    if (FImage.isNull()) return;
    FImage = QImage();
    Changed();
}

void TBitmap::Clear(TAlphaColor color) {
    FDesignFile.clear();
    if (FImage.isNull()) return;
    FImage.fill(ToQColor(color));
    Changed();
}

void TBitmap::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return Clear();
    FImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    FImage.fill(Qt::transparent);
    Changed();
}

void TBitmap::SetImage(const QImage& image) {
    FImage = image;
    Changed();
}

const QPixmap& TBitmap::Pixmap() const {
    if (!FPixmapValid) {
        FPixmap = FImage.isNull() ? QPixmap() : QPixmap::fromImage(FImage);
        FPixmapValid = true;
    }
    return FPixmap;
}

void TBitmap::Changed() {
    FDesignFile.clear();
    FPixmapValid = false;
    FPixmap = QPixmap();
    if (OnChange) OnChange();
}

#include "ui/bitmap.h"

#include "platform/exceptions.h"

#include <QFileInfo>
#include <QImageReader>

void TBitmap::LoadFromFile(const QString& path) {
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        throw EFileNotFoundException(QStringLiteral("Cannot open file \"%1\". No such file").arg(path));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (img.isNull()) {
        if (reader.error() == QImageReader::DeviceError)
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, reader.errorString()));
        throw EInvalidGraphic(
            QStringLiteral("Unsupported or damaged picture \"%1\": %2").arg(path, reader.errorString()));
    }
    SetImage(img);
}

void TBitmap::Assign(const TBitmap& other) {
    if (&other == this) return;
    // QImage shares until one side writes; both sides then hold their own pixels.
    SetImage(other.FImage);
}

void TBitmap::Clear() {
    if (FImage.isNull()) return;
    FImage = QImage();
    Changed();
}

void TBitmap::Clear(TAlphaColor color) {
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
    FPixmapValid = false;
    FPixmap = QPixmap();
    if (OnChange) OnChange();
}

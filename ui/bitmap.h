#pragma once
// TBitmap: a picture held by images and fills. Loading raises on a missing or undecodable file
// and keeps the old picture; a change tells the holder (OnChange) so that it repaints. A form's
// design-time picture remembers its file, so that it can be loaded again once the content check
// has brought the file.
#include "ui/types.h"

#include <QImage>
#include <QPixmap>
#include <functional>

class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height) { SetSize(width, height); }
    // Not copyable: a holder's callback must not travel with the picture. Use Assign.
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Raises EFileNotFoundException when there is no such file, EFOpenError when it cannot be
    // read, EInvalidGraphic when it does not decode; the current picture is then left as it was.
    // A file read before with the same bytes is not decoded again.
    void LoadFromFile(const QString& path);
    // A form's design-time picture: as LoadFromFile, but a file that cannot be loaded (not yet
    // downloaded) leaves the picture as it was and raises nothing; returns whether it was loaded.
    // The file is kept until the picture is set in any other way.
    bool LoadDesignFile(const QString& path);
    // Loads the kept design-time file again (a file that cannot be loaded keeps the picture);
    // false when there is none or it could not be loaded.
    bool ReloadDesignFile();
    const QString& DesignFile() const { return FDesignFile; }
    // A copy of the other picture (never shared: changing one leaves the other).
    void Assign(const TBitmap& other);
    void Assign(const TBitmap* other) { other ? Assign(*other) : Clear(); }
    // No picture at all.
    void Clear();
    // Keeps the size and fills every pixel (Clear(0) leaves a transparent picture).
    void Clear(TAlphaColor color);
    void SetSize(int width, int height);  // a transparent picture of that size

    bool IsEmpty() const { return FImage.isNull(); }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    const QImage& Image() const { return FImage; }
    void SetImage(const QImage& image);
    // The picture ready for drawing (converted once per change).
    const QPixmap& Pixmap() const;

    std::function<void()> OnChange;

private:
    QImage FImage;
    QString FDesignFile;  // empty: the picture is not (or no longer) a design-time one
    mutable QPixmap FPixmap;
    mutable bool FPixmapValid = false;
    void Changed();
};

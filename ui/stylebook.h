#pragma once
// TStyleBook: the form's named list-item styles. A style shows a picture at the item's left and
// draws the item's text in its text colour. Pictures load on first use; a missing or broken
// file shows no picture (and is tried again by Reload, e.g. after the content update).
#include "ui/component.h"

#include <QImage>
#include <deque>

struct TListItemStyle {
    QString Name;
    QString PictureFile;  // a bare name lies in the Documents folder; a path is used as it is
    TAlphaColor TextColor = TAlphaColors::White;
    // The picture, loaded on first use; null when the file is missing or not a picture.
    const QImage& Picture() const;
    void Reload() const { FTried = false; }

private:
    mutable QImage FPicture;
    mutable bool FTried = false;
};

class TStyleBook : public TComponent {
public:
    explicit TStyleBook(TComponent* AOwner) : TComponent(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TStyleBook"); }

    // Adds or replaces the style of that name.
    void AddStyle(const QString& name, const QString& pictureFile,
                  TAlphaColor textColor = TAlphaColors::White);
    // Style names compare without regard to case; nullptr when there is none.
    const TListItemStyle* Find(const QString& name) const;
    int Count() const { return int(FStyles.size()); }
    // Form files: one entry per style, "Name|picture file" or "Name|picture file|$AARRGGBB".
    // A malformed entry raises EConvertError.
    void SetStyles(const QStringList& entries);
    // Pictures that failed to load are tried again on next use.
    void Reload();

private:
    std::deque<TListItemStyle> FStyles;  // stable addresses: Find's results stay valid
};

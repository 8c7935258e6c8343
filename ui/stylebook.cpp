/*
 * Keeps the list-item styles and loads each picture lazily. SetStyles parses form-file entries
 * into AddStyle calls. AddStyle replaces a same-named style in place, so pointers from Find stay
 * valid. Reload only clears each tried flag, so the next Picture call reads the file again.
 */
#include "ui/stylebook.h"

#include "platform/documents.h"
#include "platform/exceptions.h"

const QImage& TListItemStyle::Picture() const {
    // The result, a null image included, is cached until Reload, so a missing file is not read
    // again on every paint.
    if (!FTried) {
        FTried = true;
        QString path = PictureFile;
        // Only a name that Documents::IsSafeName accepts is resolved in the Documents folder;
        // anything else is used as given.
        if (!path.isEmpty() && Documents::IsSafeName(path)) path = Documents::PathOf(path);
        FPicture = path.isEmpty() ? QImage() : QImage(path);
    }
    return FPicture;
}

void TStyleBook::AddStyle(const QString& name, const QString& pictureFile, TAlphaColor textColor) {
    for (TListItemStyle& s : FStyles) {
        if (s.Name.compare(name, Qt::CaseInsensitive) == 0) {
            s.PictureFile = pictureFile;
            s.TextColor = textColor;
            s.Reload();
            return;
        }
    }
    TListItemStyle s;
    s.Name = name;
    s.PictureFile = pictureFile;
    s.TextColor = textColor;
    FStyles.push_back(std::move(s));
}

const TListItemStyle* TStyleBook::Find(const QString& name) const {
    for (const TListItemStyle& s : FStyles)
        if (s.Name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

void TStyleBook::SetStyles(const QStringList& entries) {
    for (const QString& e : entries) {
        QStringList f = e.split(QLatin1Char('|'));
        if (f.size() < 2 || f.size() > 3 || f[0].trimmed().isEmpty())
            throw EConvertError(
                QStringLiteral("Bad style entry '%1': expected Name|picture[|$AARRGGBB]").arg(e));
        TAlphaColor color = TAlphaColors::White;
        if (f.size() == 3) {
            QString c = f[2].trimmed();
            // Accepts '$' or '#' followed by exactly eight hex digits, such as "$FF336699"; "#FFF"
            // raises EConvertError.
            bool ok = (c.startsWith(QLatin1Char('$')) || c.startsWith(QLatin1Char('#'))) && c.size() == 9;
            uint v = ok ? c.mid(1).toUInt(&ok, 16) : 0;
            if (!ok) throw EConvertError(QStringLiteral("Bad colour '%1' in style entry '%2'").arg(c, e));
            color = TAlphaColor(v);
        }
        AddStyle(f[0].trimmed(), f[1].trimmed(), color);
    }
}

void TStyleBook::Reload() {
    for (const TListItemStyle& s : FStyles) s.Reload();
}

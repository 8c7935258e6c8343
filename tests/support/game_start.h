#pragma once
// A game start message to change field by field, and the pictures the game start loads, written
// into the data folder.
#include "platform/documents.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <initializer_list>

// "STATS|" and 1,890 fields: a level 7 character with 300 of 900 health, every switch off and
// every slot empty. Field numbers count from 1 as the server numbers them.
class StatsMessage {
public:
    static constexpr int kFields = 1890;
    StatsMessage() : FFields(kFields, QStringLiteral("0")) {
        Set(2, "7");
        Set(4, "300");
        Set(5, "40");
        Set(6, "1234567");
        Set(18, "False");
        Set(20, "False");
        Set(21, "False");
        for (int k = 1; k <= 373; ++k) SetSlot(k, "", 0, 0, 0, "");
        Set(kFields, "900");
    }
    StatsMessage& Set(int field, const QString& text) {
        FFields[field - 1] = text;
        return *this;
    }
    StatsMessage& Set(int field, const char* text) { return Set(field, QString::fromUtf8(text)); }
    // The five fields of slot k.
    StatsMessage& SetSlot(int k, const char* name, int item, int count, int enchant, const char* hint) {
        const int first = 25 + (k - 1) * 5;
        Set(first, name);
        Set(first + 1, QString::number(item));
        Set(first + 2, QString::number(count));
        Set(first + 3, QString::number(enchant));
        return Set(first + 4, hint);
    }
    QString Payload() const { return QStringLiteral("STATS|") + FFields.join(u'|') + u'|'; }

private:
    QStringList FFields;
};

// Width of the picture written for an item: each item's own, so a wrong file shows.
inline int ItemPictureWidth(int item) {
    return 8 + item;
}

inline bool WriteItemPicture(int item) {
    QImage picture(ItemPictureWidth(item), 4, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture.save(Documents::PathOf(QString::number(item) + QStringLiteral(".jpg")));
}

// A file under that name that is no picture.
inline bool WriteDamagedPicture(const QString& file) {
    QFile bad(Documents::PathOf(file));
    return bad.open(QIODevice::WriteOnly) && bad.write("no picture") > 0;
}

// Plain pictures under every name the game start loads, and the item pictures of items.
inline bool WriteGameStartPictures(std::initializer_list<int> items = {}) {
    const QStringList files = {QStringLiteral("Fon-point-bar.jpg"),
                               QStringLiteral("Experience-bar.jpg"),
                               QStringLiteral("Health-point-bar.jpg"),
                               QStringLiteral("Mana-point-bar.jpg"),
                               QStringLiteral("Target.jpg"),
                               QStringLiteral("Shop22.jpg"),
                               QStringLiteral("CDEffect.jpg"),
                               QStringLiteral("hit.png"),
                               QStringLiteral("miss.png"),
                               QStringLiteral("crit.png"),
                               QStringLiteral("biff.png"),
                               QStringLiteral("0.jpg")};
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    for (const QString& file : files)
        if (!image.save(Documents::PathOf(file))) return false;
    for (int item : items)
        if (!WriteItemPicture(item)) return false;
    return true;
}

// The same with a picture for every item id from 1 to last (a character of the demo server).
inline bool WriteGameStartPicturesUpTo(int last) {
    if (!WriteGameStartPictures()) return false;
    for (int item = 1; item <= last; ++item)
        if (!WriteItemPicture(item)) return false;
    return true;
}

#pragma once
// Placeholder pictures in the client's dark style: plain, legible, each telling what it stands for.
#include "tools/contentgen/catalog.h"
#include "tools/contentgen/formrefs.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace pictures {

QImage ItemTile(int id);  // "<id>.jpg": a tile with the item id
QImage EmptySlot();       // "0.jpg"
// Twice the design space; a creature stands in each monster zone (design space).
QImage Location(const catalog::Location& location, const QList<QRectF>& monsters);
// Over the whole location, the figure in its tap zone (design space; empty: the middle).
QImage Boss(const catalog::Boss& boss, const QRectF& zone);
QImage BarBackground();                          // "Fon-point-bar.jpg"
QImage Bar(QRgb colour);                         // the experience, health and mana bars
QImage TargetPlate();                            // "Target.jpg"
QImage Cooldown();                               // "CDEffect.jpg"
QImage Mark(bool yes);                           // "Yes.png", "No.png"
QImage Popup(const QString& word, QRgb colour);  // "hit.png" and the other hit pop-ups
// "Shop22.jpg": a cell with a buy button at each zone, taken row by row from the top, left to
// right, 3 a row.
QImage ShopSheet(const QList<TaggedZone>& zones);
QImage FormPicture(const QString& name);  // a picture stored in the form, by its file name

}  // namespace pictures

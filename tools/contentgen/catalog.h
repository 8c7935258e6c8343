#pragma once
// The content files the game names by file name: what each one is, so that a placeholder can be
// drawn for it. Tables, not code: one row per file.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace catalog {

// A location background: its file, the caption drawn on it, the hue of its region and the form's
// layout of the location, whose tap zones get a figure (empty: the file's base name).
struct Location {
    QString File;
    QString Title;
    int Hue;
    QString Layout = {};
};

// A boss picture (.png) and the boss's name as the server sends it (its tap zone's name).
struct Boss {
    QString File;
    QString Name;
};

// One buy zone of the premium-shop sheet: the item it sells and the button's rectangle on the
// 351 x 1850 sheet.
struct ShopZone {
    int Id;
    QRectF Button;
};

std::vector<Location> Locations();
std::vector<Boss> Bosses();
// Every item id the game names (shop goods, recipes, enchant materials, premium offers), and the
// effect ids, whose icons are item-style pictures too; sorted, without 0.
QList<int> ItemIds();
// Sound names without ".wav".
QStringList Sounds();
// Music files with ".mp3".
QStringList Music();
// The 90 zones, row by row from the top, left to right.
std::vector<ShopZone> ShopZones();

constexpr int ShopWidth = 351, ShopHeight = 1850, ShopRows = 30;

}  // namespace catalog

#pragma once
// The content files the game names by file name: what each one is, so that a placeholder can be
// drawn for it. Tables, not code: one row per file.
#include <QList>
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

std::vector<Location> Locations();
std::vector<Boss> Bosses();
// The item ids no form file names (the shop goods, recipes and premium offers are the forms' tags):
// enchant materials, and the effect ids, whose icons are item-style pictures too; sorted.
QList<int> ItemIds();
// Every id with an item picture: these and the forms' tags; sorted, without 0.
QList<int> ItemPictures(const QList<int>& formIds);
// Sound names without ".wav".
QStringList Sounds();
// Music files with ".mp3".
QStringList Music();
constexpr int ShopWidth = 351, ShopHeight = 1850;

}  // namespace catalog

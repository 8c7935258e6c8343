#pragma once
// What the form files tell about content: the picture files they store in the form
// (`Bitmap.File`, `Fill.Bitmap.File`, the style book's item pictures), where each tap zone
// stands in its location, and the item ids their objects carry in `Tag`.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reads every *.form file of folder and returns the bare file names they assign, without repeats,
// in the order first seen. A name with `{i}` inside a numbered object gives one name per number.
// Throws std::runtime_error when the folder or a file cannot be read.
QStringList PictureFilesInForms(const QString& folder);

// The same for one file's text (tests and the folder reader).
QStringList PictureFilesInFormText(const QString& text);

// A tap zone: the one-line object that gives both `Bounds` and `TagString`, in the location
// layout declared last before it (an object of class TLayout opened on a line of its own).
struct TapZone {
    QString Layout;
    QString Name;   // the monster or boss it targets
    QRectF Bounds;  // in the location's design space
};

// The zones in file order.
QList<TapZone> TapZonesInFormText(const QString& text);
QList<TapZone> TapZonesInForms(const QString& folder);

// A zone that asks for an item: the one-line object that gives both `Bounds` and `Tag`.
struct TaggedZone {
    int Id;
    QRectF Bounds;  // in the design space of the picture it lies over
};

// The items the form names by id: the shop rows' buy buttons, the forge's recipe buttons, the
// premium shop's buy zones.
struct FormTags {
    QList<int> Ids;           // every object's `Tag` above 0, without repeats, in the order first seen
    QList<TaggedZone> Zones;  // in file order, an item that two zones sell in both
};

FormTags TagsInFormText(const QString& text);
FormTags TagsInForms(const QString& folder);

#pragma once
// The item slots on screen: which picture shows which slot, the count labels and cooldown overlay
// on each picture, and keeping them in step with the slot's values. Main thread only.
#include <QSet>
#include <QString>

#include <cstdint>

class TForm1;
class TImage;
class TObject;

// Binds every slot's picture and every effect icon's picture and time text to f's.
void BindSlotPictures(TForm1& f);
// Makes the absent controls of slot k, sets their properties and wiring, then refreshes it.
void PrepareSlotControls(TForm1& f, int k);
// Count labels from the slot's values; the picture and the cooldown stay as they are.
void RefreshSlot(int k);
// Empties the slot's values (the name stays) and shows the empty picture.
void ClearSlot(int k);
// Shows the picture of that name from the Documents folder. A file that is missing or does not
// decode leaves the control without a picture and reaches the error report; the caller goes on,
// so one bad file never leaves a flow half done.
void LoadDocumentPicture(TImage* image, const QString& file);
// While one lives, a file that fails is reported once however many controls show it: the game
// start puts the cooldown picture and the empty slot's picture on hundreds of slots.
class TPictureReportOnce {
public:
    TPictureReportOnce();
    ~TPictureReportOnce();
    TPictureReportOnce(const TPictureReportOnce&) = delete;
    TPictureReportOnce& operator=(const TPictureReportOnce&) = delete;
    // False when path was reported before within this scope.
    bool First(const QString& path);

private:
    QSet<QString> FReported;
    TPictureReportOnce* FOuter;
};
// The picture file of an item: "0.jpg" for none (0 or -1).
QString ItemPictureFile(int32_t item);
// Shows the picture of the slot's item when the slot has a picture, as LoadDocumentPicture does.
void LoadSlotPicture(int k);
// The slot whose picture or one of its controls is sender; 0 when none.
int SlotOfControl(const TObject* sender);

#pragma once
// The item slots on screen: which picture shows which slot, the count labels and cooldown overlay
// on each picture, and keeping them in step with the slot's values. Main thread only.
#include <QString>

#include <cstdint>

class TImage;
class TObject;

// Binds every slot's picture and every effect icon's picture and time text.
void BindSlotPictures();
// Makes the absent controls of slot k, sets their properties and wiring, then refreshes it.
void PrepareSlotControls(int k);
// Count labels from the slot's values; the picture and the cooldown stay as they are.
void RefreshSlot(int k);
// Empties the slot's values (the name stays) and shows the empty picture.
void ClearSlot(int k);
// Loads the picture of that name from the Documents folder; raises when the file does not load.
void LoadDocumentPicture(TImage* image, const QString& file);
// The picture file of an item: "0.jpg" for none (0 or -1).
QString ItemPictureFile(int32_t item);
// Shows the picture of the slot's item when the slot has a picture; raises when the file does not
// load.
void LoadSlotPicture(int k);
// The slot whose picture or one of its controls is sender; 0 when none.
int SlotOfControl(const TObject* sender);

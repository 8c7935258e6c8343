#pragma once
// The player's taps on the item slots and the slot dialog, shared by their two files.

#include <QString>

class TForm1;
class TObject;

// The action of a tap that is not a selection: take off, trade, enchant, move, storage, use.
void SlotAction(TForm1& f, int slot);
// The dialog of the slot whose control sender is; none for an empty or a worn slot.
void ShowSlotDialog(TForm1& f, TObject* sender);
// The dialog with a description and no buttons, belonging to no slot; nothing for an empty one.
void ShowItemDescription(TForm1& f, const QString& description);

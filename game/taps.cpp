// What a slot tap does comes with the slot actions; the handlers already find their slot.
#include "game/taps.h"

#include "game/slots.h"

void TTapClass::SlotOnClick(TObject* Sender) {
    const int slot = SlotOfControl(Sender);
    if (slot == 0) return;
}

void TTapClass::SlotOnGesture(TObject*, const TGestureEventInfo&, bool&) {}

void TTapClass::SlotOnMouseDown(TObject*, TMouseButton, TShiftState, float, float) {}

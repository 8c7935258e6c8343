#pragma once
// The tap handlers of the slot pictures and their controls. Static: no object is made.
#include "ui/types.h"

class TTapClass {
public:
    static void SlotOnClick(TObject* Sender);
    static void SlotOnGesture(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled);
    static void SlotOnMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
};

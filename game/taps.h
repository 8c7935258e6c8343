#pragma once
// The tap handlers of the slot pictures and their controls. Static: no object is made. What a tap
// and a long tap do is the player's action, bound from above with SetSlotTapHandlers.
#include "ui/types.h"

class TTapClass {
public:
    // A click, tap or double click.
    static void SlotOnClick(TObject* Sender);
    // Only the long tap counts.
    static void SlotOnGesture(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled);
    // Only the right button counts.
    static void SlotOnMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
};

struct TSlotTapHandlers {
    TNotifyEvent Tap;
    // Runs on the main thread after the input event of the long tap or the right button has been
    // handled, while the control still exists.
    TNotifyEvent LongTap;
};
void SetSlotTapHandlers(TSlotTapHandlers handlers);

// Each slot event goes to the handlers bound from above; a long tap or the right button reaches
// them only after its input event has ended.
#include "game/taps.h"

#include "platform/tasks.h"
#include "ui/control.h"

#include <QPointer>

#include <utility>

namespace {

TSlotTapHandlers Handlers;

// The long tap's work opens a dialog: it waits until the input event that asked for it has ended.
void AfterInputEvent(TObject* sender) {
    auto* control = dynamic_cast<TControl*>(sender);
    if (!control) return;
    QPointer<TControl> target = control;
    RunAfterCurrentEvent([target] {
        if (target && Handlers.LongTap) Handlers.LongTap(target.data());
    });
}

}  // namespace

void SetSlotTapHandlers(TSlotTapHandlers handlers) {
    Handlers = std::move(handlers);
}

void TTapClass::SlotOnClick(TObject* Sender) {
    if (Handlers.Tap) Handlers.Tap(Sender);
}

void TTapClass::SlotOnGesture(TObject* Sender, const TGestureEventInfo& EventInfo, bool&) {
    if (EventInfo.GestureID == gesture::LongTap) AfterInputEvent(Sender);
}

void TTapClass::SlotOnMouseDown(TObject* Sender, TMouseButton Button, TShiftState, float, float) {
    if (Button == TMouseButton::Right) AfterInputEvent(Sender);
}

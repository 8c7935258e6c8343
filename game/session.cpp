#include "game/session.h"

#include "form/form1.h"
#include "game/combat.h"
#include "game/effects.h"
#include "game/state.h"
#include "game/trade.h"
#include "ui/listbox.h"
#include "ui/shapes.h"

void ResetSession(TForm1& f) {
    Game.Session = {};
    CloseTradeWindow(f);
    // The status refresh unlocks it too, but only while the main screen shows.
    f.Panel39->SetEnabled(true);
    ClearTarget(f);
    f.Players->Clear();
    ClearEffects();
    ClearCooldowns();
}

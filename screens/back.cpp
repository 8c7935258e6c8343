// The Back key and the swipes. Back closes the topmost dialog or goes one screen up: from a
// shop's list to the shop, from a shop, the auction, the forge or an area to the village. The
// chat's "Назад" is the same key. A swipe over the main screen opens a side menu.
#include "form/form1.h"
#include "game/state.h"
#include "net/commands.h"
#include "net/connection.h"
#include "screens/screens.h"
#include "ui/actions.h"
#include "ui/button.h"
#include "ui/messages.h"
#include "ui/multiview.h"
#include "ui/shapes.h"

#include <initializer_list>
#include <iterator>

namespace {

using F = TForm1Components;

// What the player sees: the control's own flag and every ancestor's. An inner screen keeps its
// flag while its parent is hidden (the last list shown in the auction, the trader's first page),
// so the own flag alone would send Back from a location to the auction.
bool OnScreen(const TControl* c) {
    return c->ParentedVisible();
}

// Hides the first of the controls that is on screen; false when none is.
bool HideFirstShown(std::initializer_list<TControl*> controls) {
    for (TControl* c : controls)
        if (OnScreen(c)) {
            c->Hide();
            return true;
        }
    return false;
}

// The screens that Back leaves by an action, tried in this order: the inner lists before the
// screens that hold them.
struct TBackRow {
    TLayout* F::*Screen;
    TAction* F::*Action;
};
constexpr TBackRow kBackRows[] = {
    {&F::ItemsBuy, &F::GoToAuctionBuyMenu},
    {&F::Items, &F::GoToAuctionMenu},
    {&F::AuctionChoose, &F::GoToVillage},
    {&F::AuctionBuyMenu, &F::GoToAuc},
    {&F::AuctionMenu, &F::GoToAuc},
    {&F::Auction, &F::GoToVillage},
    {&F::EquipmentMenu, &F::GoToTradeShop},
    {&F::HealsMenu, &F::GoToTradeShop},
    {&F::TradeShopMenu, &F::GoToVillage},
    {&F::DonateShop, &F::GoToVillage},
    {&F::Hran, &F::GoToVillage},
    // the forge's recipe lists
    {&F::Kolca, &F::GoToKuznica},
    {&F::Remni, &F::GoToKuznica},
    {&F::Ozherelia, &F::GoToKuznica},
    {&F::Runi, &F::GoToKuznica},
    {&F::Spheri, &F::GoToKuznica},
    {&F::KuznicaMenu, &F::GoToVillage},
    {&F::Kuznica, &F::GoToVillage},
    // the areas
    {&F::Furie, &F::GoToVillage},
    {&F::CHZ, &F::GoToVillage},
    {&F::Bairon, &F::GoToVillage},
    {&F::Roden, &F::GoToVillage},
    {&F::LT, &F::GoToVillage},
    {&F::OA, &F::GoToVillage},
    {&F::RDB, &F::GoToVillage},
    {&F::LN, &F::GoToVillage},
    {&F::SP, &F::GoToVillage},
    {&F::BK, &F::GoToVillage},
    {&F::VA, &F::GoToVillage},
};
static_assert(std::size(kBackRows) == 11 + 5 + 2 + 11);

// The quest screen closes from its list or with a quest taken; from an offered quest's
// description it goes back to the list. Otherwise Back is not the quest screen's.
bool BackInQuests(TForm1& f) {
    if (!OnScreen(f.Quests)) return false;
    if (HasCurrentQuest() || OnScreen(f.AvailableQuests)) {
        f.Quests->Hide();
        return true;
    }
    if (!OnScreen(f.CurrentQuest)) return false;
    f.CurrentQuest->Hide();
    f.AvailableQuests->Show();
    return true;
}

// The first step that holds runs, and only it.
void Back(TForm1& f) {
    TVirtualKeyboardService& keyboard = VirtualKeyboardService();
    if (keyboard.IsShown()) {
        keyboard.HideVirtualKeyboard();
        return;
    }
    if (OnScreen(f.Login)) return;
    if (HideFirstShown({f.AddToAuc, f.AucBuyFilter, f.AucFilter, f.Areyousure})) return;
    if (OnScreen(f.SlotDialog)) {
        ClearSelectionAndEnchant();
        f.SlotDialog->Hide();
        return;
    }
    if (HideFirstShown({f.Settings, f.Inventory})) return;
    if (BackInQuests(f)) return;
    if (PvPActive) {
        Net::SendCommand(Commands::StopPVP());
        return;
    }
    for (const TBackRow& r : kBackRows)
        if (OnScreen(f.*r.Screen)) {
            (f.*r.Action)->Execute();
            return;
        }
}

// The key is consumed whatever ran, also when nothing did.
void FormKeyUp(TForm1& f, quint16& Key) {
    if (Key != vk::HardwareBack) return;
    Back(f);
    Key = 0;
}

void Button128Click(TForm1& f) {
    quint16 key = vk::HardwareBack;
    FormKeyUp(f, key);
}

// A swipe right opens the left menu, a swipe left the right one: only on the main screen and
// while the other menu is closed.
void FormGesture(TForm1& f, const TGestureEventInfo& EventInfo, bool& Handled) {
    if (!OnScreen(f.MainMenu)) return;
    if (EventInfo.GestureID == gesture::Right && !f.RightMenu->IsShowed()) {
        f.LeftMenu->ShowMaster();
        Handled = true;
    } else if (EventInfo.GestureID == gesture::Left && !f.LeftMenu->IsShowed()) {
        f.RightMenu->ShowMaster();
        Handled = true;
    }
}

}  // namespace

void BindBackKey(TForm1& f) {
    f.OnKeyUp = [&f](TObject*, quint16& key, QChar&, TShiftState) { FormKeyUp(f, key); };
    f.OnGesture = [&f](TObject*, const TGestureEventInfo& info, bool& handled) {
        FormGesture(f, info, handled);
    };
    f.Button128->OnClick = [&f](TObject*) { Button128Click(f); };
}

// Taps on the item slots: the first tap on a bag item selects it, the next one uses it or moves it
// onto the slot tapped; worn items come off, quick slots act at once, the storage screen moves
// items in and out, a pending enchant or trade pick takes the tapped slot. The client changes no
// slot itself: the server's item messages answer every command. Also the wiggle of a tapped slot
// and the inventory's switch between equipment and character values.
#include "game/slots.h"
#include "form/form1.h"
#include "game/slotkinds.h"
#include "game/state.h"
#include "game/taps.h"
#include "game/trade.h"
#include "net/commands.h"
#include "net/connection.h"
#include "screens/screens.h"
#include "screens/slots.h"
#include "ui/animation.h"
#include "ui/image.h"
#include "ui/scrollbox.h"
#include "ui/shapes.h"
#include "ui/switch.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Using one of these arms it as the enchant source: the next tap names the item to enchant.
constexpr int32_t kEnchantMaterials[] = {21,  27,  30,  31,  75,  76,  182, 200,
                                         421, 422, 423, 424, 425, 426, 427, 553};
static_assert(std::size(kEnchantMaterials) == 16);

bool IsEnchantMaterial(int32_t item) {
    return std::find(std::begin(kEnchantMaterials), std::end(kEnchantMaterials), item) !=
           std::end(kEnchantMaterials);
}

bool StorageOpen(const TForm1& f) {
    return f.Village->Visible() && f.Hran->Visible();
}

void Wiggle(TForm1& f, int slot) {
    if (f.Switch4->IsChecked()) return;
    TImage* picture = Hero.Slot[slot].Image;
    if (!picture) return;
    TFloatAnimation* wiggle = f.FloatAnimation3;
    // Ended first, so that its finish puts the slot it leaves upright.
    wiggle->StopAtCurrent();
    wiggle->SetParent(picture);
    wiggle->Start();
}

void SlotTapped(TForm1& f, TObject* sender) {
    if (f.SlotDialog->Visible()) {
        f.SlotDialog->Hide();
        SelectedId = 0;
        EnchantSource = -1;
        MoveMode = false;
        return;
    }
    const int slot = SlotOfControl(sender);
    if (slot == 0 || InGlidingList(Hero.Slot[slot].Image)) return;
    if (TradePickSlot > 0 || EnchantSource > 0 || MoveMode || SelectedId == slot || SlotKinds::IsQuick(slot))
        return SlotAction(f, slot);
    // Select: an empty slot is not selected.
    if (Hero.Slot[slot].Item <= 0) return;
    Wiggle(f, slot);
    SelectedId = slot;
    EnchantSource = -1;
    MoveMode = true;
}

void FloatAnimation3Finish(TForm1& f) {
    if (TControl* picture = f.FloatAnimation3->Target()) picture->SetRotationAngle(0);
}

// The bag is laid out anew under the block now shown.
void Switch1Switch(TForm1& f) {
    f.Layout13->SetAlign(TAlignLayout::None);
    const bool values = f.Switch1->IsChecked();
    f.Layout165->SetVisible(values);
    f.Layout12->SetVisible(!values);
    f.Layout13->SetAlign(TAlignLayout::Top);
}

}  // namespace

bool InGlidingList(TFmxObject* control) {
    for (TFmxObject* p = control; p; p = p->Parent())
        if (auto* box = dynamic_cast<TCustomScrollBox*>(p)) return !box->AniCalculations().LowVelocity();
    return false;
}

void BindSlotInput(TForm1& f) {
    SetSlotTapHandlers({[&f](TObject* s) { SlotTapped(f, s); }, [&f](TObject* s) { ShowSlotDialog(f, s); }});
    f.FloatAnimation3->OnFinish = [&f](TObject*) { FloatAnimation3Finish(f); };
    f.Switch1->OnSwitch = [&f](TObject*) { Switch1Switch(f); };
}

// The rules test the state before the tap; the first that applies ends the action.
void SlotAction(TForm1& f, int slot) {
    Wiggle(f, slot);
    const TSlot& s = Hero.Slot[slot];
    if (SlotKinds::IsEquipment(slot) && s.Item > 0) {
        Net::SendCommand(Commands::UnDres(slot));
        EnchantSource = -1;
        MoveMode = false;
        return;
    }
    if (TradePickSlot >= 0) {
        FillPickedTradeCell(f, slot);
        return;
    }
    if (EnchantSource > 0) {
        if (s.Item <= 0) {
            // An empty target cancels the enchant.
            EnchantSource = -1;
            return;
        }
        Net::SendCommand(Commands::Enchant(EnchantSource, slot));
        ClearSelectionAndEnchant();
        return;
    }
    if (MoveMode && SelectedId != slot) {
        Net::SendCommand(Commands::ExchangeItems(SelectedId, slot));
        ClearSelectionAndEnchant();
        return;
    }
    if (StorageOpen(f) && (SlotKinds::IsStorage(slot) || SlotKinds::IsBag(slot))) {
        Net::SendCommand(SlotKinds::IsStorage(slot) ? Commands::UnHran(slot) : Commands::InHran(slot));
        ClearSelectionAndEnchant();
        return;
    }
    const bool arms = IsEnchantMaterial(s.Item);
    if (!arms) Net::SendCommand(Commands::UseSlot(slot));
    ClearSelectionAndEnchant();
    if (arms) EnchantSource = slot;
}

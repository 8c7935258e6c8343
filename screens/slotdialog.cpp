// The slot dialog: a long tap or the right button on a slot describes its item and offers to
// move, sell, delete it or put it on the auction. Selling, deleting and the auction ask first,
// then for a stack its count (and for the auction a price), and send the command; the server's
// item messages change the slot.
#include "form/form1.h"
#include "game/notice.h"
#include "game/prompts.h"
#include "game/slotkinds.h"
#include "game/slots.h"
#include "game/state.h"
#include "net/commands.h"
#include "net/connection.h"
#include "screens/screens.h"
#include "screens/slots.h"
#include "ui/button.h"
#include "ui/memo.h"
#include "ui/shapes.h"
#include "ui/switch.h"

#include <optional>
#include <utility>

namespace {

const QString kCountCaption = QStringLiteral("Введите количество предметов:");

// The dialog's width when centred, as the form gives it: filling its parent widens it.
float CentredWidth = 256;

bool SelectionHoldsItem() {
    return decltype(Hero.Slot)::InRange(SelectedId) && Hero.Slot[SelectedId].Item > 0;
}

// After a command of the dialog: closed, nothing selected.
void CloseDialog(TForm1& f) {
    f.SlotDialog->Hide();
    ClearSelection();
}

using TCountCommand = QString (*)(int slot, std::optional<int64_t> count);

// A single item goes at once; a stack asks for its count. Yes acts on the selection as it stands;
// it is checked again, since the question does not hold it.
void SendWithCount(TForm1& f, TCountCommand command) {
    if (!SelectionHoldsItem()) return;
    const int slot = SelectedId;
    if (Hero.Slot[slot].Count < 2) {
        Net::SendCommand(command(slot, std::nullopt));
        return CloseDialog(f);
    }
    AskQuantity(kCountCaption, [&f, slot, command](int64_t count) {
        Net::SendCommand(command(slot, count));
        CloseDialog(f);
    });
}

void SellItem(TForm1& f) {
    SendWithCount(f, Commands::SellNpc);
}

void DeleteItem(TForm1& f) {
    SendWithCount(f, Commands::DeleteItem);
}

void AskPrice(TForm1& f, int slot, int64_t count) {
    AskQuantity(QStringLiteral("Введите сумму продажи предмета"), [&f, slot, count](int64_t price) {
        Net::SendCommand(Commands::AddToAuction(slot, price, count));
        CloseDialog(f);
    });
}

void SendtoAuc(TForm1& f) {
    if (!SelectionHoldsItem()) return;
    const int slot = SelectedId;
    if (Hero.Slot[slot].Count < 2) return AskPrice(f, slot, 1);
    AskQuantity(
        kCountCaption, [&f, slot](int64_t count) { AskPrice(f, slot, count); }, nullptr, ReadCountOrOne);
}

// "Вы уверены, что хотите продать +3 Меч?"; without an enchant no "+" and no level.
void AskSure(TForm1& f, const QString& action, void (*yes)(TForm1&)) {
    if (!SelectionHoldsItem()) return;
    const TSlot& s = Hero.Slot[SelectedId];
    const QString name = ShownName(s.Name);
    const QString item = s.Enchant >= 1 ? QStringLiteral("+%1 %2").arg(s.Enchant).arg(name) : name;
    ShowConfirm(
        f, QStringLiteral("Вы уверены, что хотите %1 %2?").arg(action, item), [&f, yes] { yes(f); },
        HidingBackground(f), QStringLiteral("Да"), QStringLiteral("Нет"));
}

// The description in the dialog, measured at the width the dialog has when centred: its height with
// the memo's margins and a gap of 5.
float DescriptionHeight(TForm1& f) {
    f.SlotDialog->SetAlign(TAlignLayout::Center);
    f.SlotDialog->SetWidth(CentredWidth);
    return float(f.Memo1->ContentBounds().height()) + f.Memo1->Margins().Top + f.Memo1->Margins().Bottom + 5;
}

// The window is the program's display: a dialog taller than it fills it within its margins.
void PlaceAndShow(TForm1& f, float height) {
    if (f.ClientHeight() > height)
        f.SlotDialog->SetHeight(height);
    else
        f.SlotDialog->SetAlign(TAlignLayout::Client);
    f.SlotDialog->BringToFront();
    f.BuffPanel->BringToFront();
    f.Switch1->BringToFront();
    f.SlotDialog->Show();
}

}  // namespace

void ShowSlotDialog(TForm1& f, TObject* sender) {
    const int slot = SlotOfControl(sender);
    if (slot == 0) return;
    const TSlot& s = Hero.Slot[slot];
    if (s.Item <= 0 || SlotKinds::IsEquipment(slot)) return;
    SelectedId = slot;
    f.Memo1->SetText(s.Hint);
    float height = DescriptionHeight(f);
    // Bottom-aligned buttons stack by position: shown one by one from the bottom, each above the
    // last, they keep their order whatever hid them.
    TButton* const bottomUp[] = {f.Button7, f.Button4, f.Button3, f.Button105};
    for (TButton* b : bottomUp) b->Hide();
    float y = -1;
    for (TButton* b : bottomUp) {
        b->SetY(y--);
        b->Show();
        height += b->Height() + b->Margins().Top + b->Margins().Bottom;
    }
    PlaceAndShow(f, height);
}

void ShowItemDescription(TForm1& f, const QString& description) {
    f.Memo1->SetText(description);
    if (f.Memo1->Text().isEmpty()) return;
    SelectedId = 0;
    for (TButton* b : {f.Button3, f.Button4, f.Button7, f.Button105}) b->Hide();
    PlaceAndShow(f, DescriptionHeight(f));
}

namespace {

void Button3Click(TForm1& f) {
    if (!SelectionHoldsItem()) return;
    MoveMode = true;
    f.SlotDialog->Hide();
}

void Button4Click(TForm1& f) {
    AskSure(f, QStringLiteral("продать"), SellItem);
}

void Button7Click(TForm1& f) {
    AskSure(f, QStringLiteral("удалить"), DeleteItem);
}

void Button105Click(TForm1& f) {
    AskSure(f, QStringLiteral("выставить на аукцион"), SendtoAuc);
}

}  // namespace

void BindSlotDialog(TForm1& f) {
    CentredWidth = f.SlotDialog->Width();
    const std::pair<TButton*, void (*)(TForm1&)> buttons[] = {{f.Button3, Button3Click},
                                                              {f.Button4, Button4Click},
                                                              {f.Button7, Button7Click},
                                                              {f.Button105, Button105Click}};
    for (auto [button, handler] : buttons) button->OnClick = [&f, handler](TObject*) { handler(f); };
}

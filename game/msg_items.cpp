// Item messages: the server keeps the inventory and every slot change comes from here. Each
// handler reads all its fields first; a slot number the character does not have changes nothing.
#include "form/form1.h"
#include "game/chat.h"
#include "game/combat.h"
#include "game/fields.h"
#include "game/items.h"
#include "game/messages.h"
#include "game/slots.h"
#include "game/state.h"
#include "platform/convert.h"
#include "ui/image.h"
#include "ui/strings.h"
#include "ui/switch.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Potions whose count change is heard, and drops that sound like an enchant material.
constexpr int32_t kPotions[] = {15, 16, 175, 241};
constexpr int32_t kEnchantDrops[] = {21, 27, 30, 31, 75, 76};

template <class Set>
bool IsOneOf(int32_t item, const Set& set) {
    return std::find(std::begin(set), std::end(set), item) != std::end(set);
}

bool IsSlot(int64_t k) {
    return decltype(Hero.Slot)::InRange(k);
}

void ShowSlot(int k) {
    RefreshSlot(k);
    LoadSlotPicture(k);
}

// A received item; the hint stays. A drop names the item and adds to the stack; a gift carries no
// name and sets the stack, so the slot keeps its name while it holds the same item (the sell and
// auction questions show it). The pop-up copies the slot's new picture, so a slot without one
// shows none.
void ReceiveItem(TForm1& f, const TSlotValues& v, bool drop) {
    TSlot& s = Hero.Slot[v.Slot];
    if (drop || v.Item != s.Item) s.Name = v.Name;
    s.Item = v.Item;
    // Wraps like the server's 64-bit counter instead of overflowing.
    s.Count = drop ? int64_t(uint64_t(s.Count) + uint64_t(v.Count)) : v.Count;
    s.Enchant = v.Enchant;
    ShowSlot(v.Slot);
    if (!f.Switch4->IsChecked()) ShowPopup(f, s.Image);
}

// A drop or a gift: the slot (empty: none), the name when the message has one, id, count, enchant.
std::optional<TSlotValues> DecodeReceived(const QString& payload, bool named) {
    TFieldReader fields(payload);
    const QString slot = fields.Text();
    if (slot.isEmpty()) return std::nullopt;
    TSlotValues v;
    v.Slot = StrToInt(slot);
    if (named) v.Name = fields.Text();
    v.Item = fields.Int();
    v.Count = fields.Int();
    v.Enchant = fields.Int();
    return v;
}

}  // namespace

TItemValues ReadItemFields(TFieldReader& fields, bool named) {
    TItemValues v;
    v.Item = fields.Int();
    if (named) v.Name = fields.Text();
    v.Enchant = fields.Int();
    v.Count = fields.Int();
    v.Hint = fields.Text();
    return v;
}

TSlotValues DecodeUpdateSlot(const QString& payload) {
    TFieldReader fields(payload);
    TSlotValues v;
    v.Slot = fields.Int();
    static_cast<TItemValues&>(v) = ReadItemFields(fields, true);
    return v;
}

std::optional<TSlotValues> DecodeGiveDrop(const QString& payload) {
    return DecodeReceived(payload, true);
}

std::optional<TSlotValues> DecodeGiveItem(const QString& payload) {
    return DecodeReceived(payload, false);
}

void HandleExchangeItems(TForm1&, const QString& payload) {
    TFieldReader fields(payload);
    const int32_t a = fields.Int();
    const int32_t b = fields.Int();
    if (!IsSlot(a) || !IsSlot(b)) return;
    TSlot& sa = Hero.Slot[a];
    TSlot& sb = Hero.Slot[b];
    std::swap(static_cast<TItemValues&>(sa), static_cast<TItemValues&>(sb));
    RefreshSlot(b);
    RefreshSlot(a);
    LoadSlotPicture(b);
    LoadSlotPicture(a);
}

void HandleReadyToEnchant(TForm1&, const QString& payload) {
    EnchantSource = TFieldReader(payload).Int();
}

void HandleCount(TForm1&, const QString& payload) {
    TFieldReader fields(payload);
    // Neither field is strict: one that is no number counts as 1.
    const int32_t k = fields.IntDef(1);
    const int64_t n = fields.Int64Def(1);
    if (!IsSlot(k)) return;
    TSlot& s = Hero.Slot[k];
    if (IsOneOf(s.Item, kPotions)) PlayGameSound(QStringLiteral("hills"));
    s.Count = n;
    RefreshSlot(k);
}

void HandleDeleteItem(TForm1&, const QString& payload) {
    if (const int32_t k = TFieldReader(payload).Int(); IsSlot(k)) ClearSlot(k);
}

void HandleUpdateHint(TForm1&, const QString& payload) {
    TFieldReader fields(payload);
    const int32_t k = fields.Int();
    const QString hint = fields.Text();
    if (!IsSlot(k)) return;
    Hero.Slot[k].Hint = hint;
    RefreshSlot(k);
}

void HandleSellNpc(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    if (fields.Text() == QStringLiteral("Error")) {
        AddChatLine(f.SystemChatMemo, QStringLiteral("* Ошибка при продаже предмета. *"));
        return;
    }
    // The sold item's slot comes in its own message.
    Hero.Silver = fields.Int64();
}

void HandleUpdateSlot(TForm1&, const QString& payload) {
    const TSlotValues v = DecodeUpdateSlot(payload);
    if (!IsSlot(v.Slot)) return;
    if (v.Item == 0 || v.Item == -1) {
        ClearSlot(v.Slot);
        return;
    }
    PlayGameSound(QStringLiteral("wear_item"));
    static_cast<TItemValues&>(Hero.Slot[v.Slot]) = v;
    ShowSlot(v.Slot);
}

void HandleGiveDrop(TForm1& f, const QString& payload) {
    const std::optional<TSlotValues> v = DecodeGiveDrop(payload);
    if (!v || !IsSlot(v->Slot)) return;
    ReceiveItem(f, *v, true);
    PlayGameSound(IsOneOf(Hero.Slot[v->Slot].Item, kEnchantDrops) ? QStringLiteral("roll_enchant")
                                                                  : QStringLiteral("drop_item"));
    AddChatLine(f.SystemChatMemo, QStringLiteral("* Получен предмет ") + ChatField(v->Name) + u' ' +
                                      QString::number(v->Count) + QStringLiteral("шт. *"));
}

void HandleEnchant(TForm1&, const QString& payload) {
    // The server's own spelling.
    const QString result = TFieldReader(payload).Text();
    if (StringsText::SameTextAscii(result, QStringLiteral("SUCESS")))
        PlayGameSound(QStringLiteral("enchant"));
    else if (StringsText::SameTextAscii(result, QStringLiteral("FAIL")))
        PlayGameSound(QStringLiteral("fail_enchant"));
}

void HandleGiveItem(TForm1& f, const QString& payload) {
    const std::optional<TSlotValues> v = DecodeGiveItem(payload);
    if (v && IsSlot(v->Slot)) ReceiveItem(f, *v, false);
}

// The trade window's two sides as tables of cells, and the steps on the window that the
// messages, its own taps and the slot taps share.
#include "game/trade.h"

#include "form/form1.h"
#include "game/fields.h"
#include "game/items.h"
#include "game/prompts.h"
#include "game/state.h"
#include "net/commands.h"
#include "net/connection.h"
#include "platform/convert.h"
#include "ui/animation.h"
#include "ui/dialogs.h"
#include "ui/shapes.h"

#include <algorithm>
#include <utility>

namespace {
using F = TForm1Components;
}  // namespace

// Partner cell c: Image(191 + c) under Text(22 + c).
const std::array<TTradeCell, kTradeCells> PartnerTradeCells = {{
    {&F::Image192, &F::Text23},
    {&F::Image193, &F::Text24},
    {&F::Image194, &F::Text25},
    {&F::Image195, &F::Text26},
    {&F::Image196, &F::Text27},
    {&F::Image197, &F::Text28},
    {&F::Image198, &F::Text29},
    {&F::Image199, &F::Text30},
    {&F::Image200, &F::Text31},
    {&F::Image201, &F::Text32},
    {&F::Image202, &F::Text33},
    {&F::Image203, &F::Text34},
}};

// Own cell c: Image(203 + c) under Text(34 + c).
const std::array<TTradeCell, kTradeCells> OwnTradeCells = {{
    {&F::Image204, &F::Text35},
    {&F::Image205, &F::Text36},
    {&F::Image206, &F::Text37},
    {&F::Image207, &F::Text38},
    {&F::Image208, &F::Text39},
    {&F::Image209, &F::Text40},
    {&F::Image210, &F::Text41},
    {&F::Image211, &F::Text42},
    {&F::Image212, &F::Text43},
    {&F::Image213, &F::Text44},
    {&F::Image214, &F::Text45},
    {&F::Image215, &F::Text46},
}};

bool IsOwnNick(const QString& nick) {
    return nick.toUpper() == Hero.NickName.toUpper();
}

void FitTradeWindow(TForm1& f) {
    const TBounds& padding = f.Trade->Padding();
    const float rows = f.TradeRows->Height() + padding.Top + padding.Bottom;
    f.Trade->SetHeight(std::min(rows, f.MainLayout->Height()));
}

void DropTradePick(TForm1& f) {
    TradePickSlot = -1;
    // A move aside still running would carry the window off the middle again.
    if (f.FloatAnimation7->Running()) f.FloatAnimation7->StopAtCurrent();
    f.Trade->SetAlign(TAlignLayout::Center);
}

void CloseTradeWindow(TForm1& f) {
    f.Trade->SetVisible(false);
    DropTradePick(f);
}

void FillPickedTradeCell(TForm1& f, int32_t slot) {
    const int32_t cell = TradePickSlot;
    DropTradePick(f);
    if (Hero.Slot[slot].Count < 2)
        Net::SendCommand(Commands::AddToTrade(slot, cell, 1));
    else
        ShowTradeSlotDialog(slot, cell);
}

void ShowTradeSlotDialog(int32_t slotN, int32_t tradeSlot) {
    AskQuantity(QStringLiteral("Введите количество предметов:"), [slotN, tradeSlot](int64_t count) {
        Net::SendCommand(Commands::AddToTrade(slotN, tradeSlot, count));
    });
}

TTradeItem DecodeAddToTrade(const QString& payload) {
    TFieldReader fields(payload);
    TTradeItem item;
    item.Nick = fields.Text();
    static_cast<TItemValues&>(item) = ReadItemFields(fields, false);
    item.Cell = TradeCellOfText(fields.Text());
    return item;
}

int TradeCellOfText(const QString& text) {
    for (int c = 1; c <= kTradeCells; ++c)
        if (text == QString::number(c)) return c;
    return 0;
}

QString TradeCellLabel(int32_t count, int32_t enchant) {
    return count > enchant ? QString::number(count) : u'+' + QString::number(enchant);
}

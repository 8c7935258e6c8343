#pragma once
// The trade window's cells and the steps that the server's trade messages, the window's own
// taps and the slot taps share. Main thread only.
#include "game/state.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class TForm1;
class TForm1Components;
class TImage;
class TText;

// One trade cell: its picture and the label over it.
struct TTradeCell {
    TImage* TForm1Components::*Picture;
    TText* TForm1Components::*Label;
};
constexpr int kTradeCells = 12;
// Cell c of a side is at [c - 1]: the partner's side above, the own side below.
extern const std::array<TTradeCell, kTradeCells> PartnerTradeCells;
extern const std::array<TTradeCell, kTradeCells> OwnTradeCells;

// Whether nick is the player's own; letter case does not count, as the login does not keep it.
bool IsOwnNick(const QString& nick);

// The window is as high as its rows, or as the screen where the screen is lower; its rows then
// scroll, so both buttons stay within reach.
void FitTradeWindow(TForm1& f);

// No own cell waits for an item any more: the window goes back to the middle.
void DropTradePick(TForm1& f);
// The trade window hidden, no own cell waiting.
void CloseTradeWindow(TForm1& f);

// The slot tap while an own cell waits (TradePickSlot >= 0): slot's item goes into that cell, a
// single item (or none) at once, a stack after the quantity prompt. The pick is dropped first.
void FillPickedTradeCell(TForm1& f, int32_t slot);
// The quantity prompt for a stack: on OK with a quantity, AddToTrade with that number.
void ShowTradeSlotDialog(int32_t slotN, int32_t tradeSlot);

// An item that the server put into a trade cell ("ADDTOTRADE"); it carries no name.
struct TTradeItem : TItemValues {
    QString Nick;
    int Cell = 0;  // 0: the cell field names none of 1..12
    bool operator==(const TTradeItem&) const = default;
};
// Raises EConvertError when the id, enchant or count is no number.
TTradeItem DecodeAddToTrade(const QString& payload);
// The cell that text names exactly, "1" to "12"; 0 for any other text ("04", "13", "").
int TradeCellOfText(const QString& text);
// A filled cell's label: the count of a stack, else the enchant after "+".
QString TradeCellLabel(int32_t count, int32_t enchant);

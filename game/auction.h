#pragma once
// The two auction grids (offers and buy orders) as tables of rows, and the pure steps of their row
// and item-name messages. The screens' list requests and row actions clear the same grids. Main
// thread only.
#include "net/commands.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class TButton;
class TForm1;
class TForm1Components;
class TImage;
class TText;
struct TGameState;

using Commands::TAuctionEntry;
using Commands::TAuctionSide;

// One row of a grid, in its order on screen.
struct TAuctionRow {
    TImage* TForm1Components::*Picture;  // the item's picture, its description as hint
    TText* TForm1Components::*Name;
    TText* TForm1Components::*Player;
    TText* TForm1Components::*Count;
    TText* TForm1Components::*Price;
    TButton* TForm1Components::*Action;
};
constexpr int kAuctionRows = 5;
// A grid's entries as their row messages decoded them, row r at [r - 1]; none: the row holds nothing.
using TAuctionEntries = std::array<std::optional<TAuctionEntry>, kAuctionRows>;

struct TAuctionGrid {
    std::array<TAuctionRow, kAuctionRows> Rows;  // row r at [r - 1]
    int32_t TGameState::*PageCount;
    TAuctionEntries TGameState::*Entries;
};
const TAuctionGrid& AuctionGrid(TAuctionSide side);

// Every text, picture and button of the grid hidden, the pictures' hints and the entries emptied;
// the button captions stay.
void ClearAuctionGrid(TForm1& f, TAuctionSide side);

// A row message read up to the first strict field that is no number.
struct TAuctionRowMessage {
    int32_t Row = 0;                     // 0 as well when the row field is no number
    std::optional<TAuctionEntry> Entry;  // only for rows 1..5 whose fields all read
    std::optional<int32_t> Total;        // the entries of the whole list
    QString Error;                       // the conversion error that ended the message, if any
};
// Never raises: a row outside 1..5 has no entry and its next field is read as the total.
TAuctionRowMessage DecodeAuctionRow(const QString& payload);

// The name with "+enchant " before it when the enchant is above 0.
QString AuctionNameText(const QString& name, int32_t enchant);
// The amount in the locale's currency format with that symbol, then "с."; with no symbol, "с."
// takes the symbol's place: after the amount with the locale's gap, or straight after it.
QString AuctionPriceText(int64_t price, const QString& currencySymbol);
// Pages of five entries: total ÷ 5 rounded up, none for a total of 0 or below.
int32_t AuctionPageCountOf(int32_t total);

// The names of an item-name message in the order received, empty names left out; the first
// 5,000 of them.
QStringList DecodeItemNames(const QString& payload);

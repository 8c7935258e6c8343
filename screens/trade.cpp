// The trade window's player actions: each becomes a command, and the window changes only when
// the server answers. Only the own side takes taps; the partner's cells and silver are read-only.
#include "game/trade.h"
#include "form/form1.h"
#include "game/prompts.h"
#include "game/state.h"
#include "net/commands.h"
#include "net/connection.h"
#include "screens/screens.h"
#include "ui/actions.h"
#include "ui/animation.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/shapes.h"
#include "ui/text.h"

void BindTradeScreen(TForm1& f) {
    f.Button98->OnClick = [&f](TObject* s) { f.Button98Click(s); };
    f.Button99->OnClick = [&f](TObject* s) { f.Button99Click(s); };
    f.Edit4->OnTyping = [&f](TObject* s) { f.Edit4Typing(s); };
    // The label covers its picture: a tap on either is a tap on the cell.
    for (int c = 1; c <= kTradeCells; ++c) {
        const TTradeCell& cell = OwnTradeCells[static_cast<size_t>(c - 1)];
        const TNotifyEvent tap = [&f, c](TObject*) { f.OwnTradeCellClick(c); };
        (f.*cell.Picture)->OnClick = tap;
        (f.*cell.Label)->OnClick = tap;
    }
}

// "Отказаться": the window closes when the server says so.
void TForm1::Button98Click(TObject*) {
    Net::SendCommand(Commands::ExitTrade());
}

// "Подтвердить"
void TForm1::Button99Click(TObject*) {
    Net::SendCommand(Commands::AcceptTrade());
}

// Every change the player types is offered at once, as the number it reads.
void TForm1::Edit4Typing(TObject*) {
    if (const auto amount = ReadQuantity(Edit4->Text()))
        Net::SendCommand(Commands::AddSilverToTrade(*amount));
}

// With a cell waiting, a tap on any own cell takes that cell's item out and ends the wait.
// Otherwise the tapped cell waits for an item: the window moves down out of the way and the bag
// opens, and the next slot tap fills the cell.
void TForm1::OwnTradeCellClick(int cell) {
    if (TradePickSlot != -1) {
        Net::SendCommand(Commands::RemoveFromTrade(cell));
        DropTradePick();
        return;
    }
    Trade->SetAlign(TAlignLayout::None);
    FloatAnimation7->SetStartValue(Trade->Position().y());
    FloatAnimation7->SetStopValue(Stats->Height() + ActionView->Height());
    FloatAnimation7->Start();
    GoToInventory->Execute();
    TradePickSlot = cell;
}

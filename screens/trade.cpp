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

namespace {

// "Отказаться": the window closes when the server says so.
void Button98Click(TForm1&) {
    Net::SendCommand(Commands::ExitTrade());
}

// "Подтвердить"
void Button99Click(TForm1&) {
    Net::SendCommand(Commands::AcceptTrade());
}

// Every change the player types is offered at once, as the number it reads.
void Edit4Typing(TForm1& f) {
    if (const auto amount = ReadQuantity(f.Edit4->Text()))
        Net::SendCommand(Commands::AddSilverToTrade(*amount));
}

// With a cell waiting, a tap on any own cell takes that cell's item out and ends the wait.
// Otherwise the tapped cell waits for an item: the window moves down out of the way and the bag
// opens, and the next slot tap fills the cell.
void OwnTradeCellClick(TForm1& f, int cell) {
    if (TradePickSlot != -1) {
        Net::SendCommand(Commands::RemoveFromTrade(cell));
        DropTradePick(f);
        return;
    }
    f.Trade->SetAlign(TAlignLayout::None);
    f.FloatAnimation7->SetStartValue(f.Trade->Position().y());
    f.FloatAnimation7->SetStopValue(f.Stats->Height() + f.ActionView->Height());
    f.FloatAnimation7->Start();
    f.GoToInventory->Execute();
    TradePickSlot = cell;
}

}  // namespace

void BindTradeScreen(TForm1& f) {
    f.Button98->OnClick = [&f](TObject*) { Button98Click(f); };
    f.Button99->OnClick = [&f](TObject*) { Button99Click(f); };
    f.Edit4->OnTyping = [&f](TObject*) { Edit4Typing(f); };
    // The label covers its picture: a tap on either is a tap on the cell.
    for (int c = 1; c <= kTradeCells; ++c) {
        const TTradeCell& cell = OwnTradeCells[static_cast<size_t>(c - 1)];
        const TNotifyEvent tap = [&f, c](TObject*) { OwnTradeCellClick(f, c); };
        (f.*cell.Picture)->OnClick = tap;
        (f.*cell.Label)->OnClick = tap;
    }
}

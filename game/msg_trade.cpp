// A trade between two players: the offer, the window's opening and closing, the items and silver
// each side puts in, and the two accept marks. The server fills the window; the player's own
// nick tells the sides apart.
#include "form/form1.h"
#include "game/chat.h"
#include "game/fields.h"
#include "game/messages.h"
#include "game/notice.h"
#include "game/slots.h"
#include "game/state.h"
#include "game/trade.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/memo.h"
#include "ui/shapes.h"
#include "ui/switch.h"
#include "ui/text.h"

namespace {

const std::array<TTradeCell, kTradeCells>& Side(bool own) {
    return own ? OwnTradeCells : PartnerTradeCells;
}

// The empty cell's picture as last loaded: a cell that still shows it is not loaded again (24
// loads per opening backed a flood of openings up for minutes).
qint64& EmptyPictureKey() {
    static qint64 key = 0;
    return key;
}

// An empty own cell invites a tap; an empty partner cell shows nothing.
void EmptyCell(TForm1& f, const TTradeCell& cell, bool own) {
    TImage* picture = f.*cell.Picture;
    if (const QImage& shown = picture->Bitmap().Image();
        shown.isNull() || shown.cacheKey() != EmptyPictureKey()) {
        LoadDocumentPicture(picture, ItemPictureFile(0));
        // A failed load (reported) leaves the cell empty and must not make the others load again.
        if (const QImage& loaded = picture->Bitmap().Image(); !loaded.isNull())
            EmptyPictureKey() = loaded.cacheKey();
    }
    picture->SetHint(QString());
    (f.*cell.Label)->SetText(own ? QStringLiteral("+") : QString());
}

void ShowMarks(TForm1& f, const QString& partner, const QString& own) {
    LoadDocumentPicture(f.Image190, partner);
    LoadDocumentPicture(f.Image191, own);
}

const QString kYes = QStringLiteral("Yes.png");
const QString kNo = QStringLiteral("No.png");

}  // namespace

void HandleSendTrade(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    const QString nick = fields.Text();
    if (f.Switch3->IsChecked())
        AddChatLine(f.SystemChatMemo, QStringLiteral("* Вам предлагали обмен. *"));
    else
        AskTradeOffer(f, nick);
}

void HandleTradeStart(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    const QString nick1 = fields.Text();
    const QString nick2 = fields.Text();
    const QString partner = ShownName(IsOwnNick(nick1) ? nick2 : nick1);
    f.Text18->SetText(QStringLiteral("Вы получаете от ") + partner);
    f.Text22->SetText(QStringLiteral("Вы отдаете ") + partner);
    DropTradePick(f);
    f.Trade->SetVisible(true);
    for (bool own : {false, true})
        for (const TTradeCell& cell : Side(own)) EmptyCell(f, cell, own);
    ShowMarks(f, kNo, kNo);
    f.Edit3->SetText(QStringLiteral("0"));
    f.Edit4->SetText(QStringLiteral("0"));
}

void HandleAddToTrade(TForm1& f, const QString& payload) {
    const TTradeItem item = DecodeAddToTrade(payload);
    if (item.Cell == 0) return;
    const TTradeCell& cell = Side(IsOwnNick(item.Nick))[item.Cell - 1];
    TImage* picture = f.*cell.Picture;
    // An empty item (0 or -1) shows the empty picture, as in a slot.
    LoadDocumentPicture(picture, ItemPictureFile(item.Item));
    picture->SetHint(item.Hint);
    (f.*cell.Label)->SetText(TradeCellLabel(int32_t(item.Count), item.Enchant));
}

void HandleRemoveFromTrade(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    const bool own = IsOwnNick(fields.Text());
    if (const int c = TradeCellOfText(fields.Text())) EmptyCell(f, Side(own)[c - 1], own);
}

void HandleAcceptTrade(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    LoadDocumentPicture(IsOwnNick(fields.Text()) ? f.Image191 : f.Image190, kYes);
}

void HandleDeclineTrade(TForm1& f, const QString&) {
    ShowMarks(f, kNo, kNo);
}

void HandleAddSilverToTrade(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    f.Edit3->SetText(fields.Text());
}

// The cells keep their contents until the next opening; a cell still waiting for an item is
// given up, so that the next slot tap is an ordinary one.
void HandleExitTrade(TForm1& f, const QString&) {
    CloseTradeWindow(f);
}

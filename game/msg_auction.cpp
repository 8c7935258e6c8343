// The auction messages: one row of an offer or order page at a time, and the item names of the
// buy-order form.
#include "form/form1.h"
#include "game/auction.h"
#include "game/messages.h"
#include "game/slots.h"
#include "game/state.h"
#include "platform/exceptions.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/text.h"

namespace {

void FillRow(TForm1& f, const TAuctionGrid& grid, int32_t r, const TAuctionEntry& e) {
    const TAuctionRow& row = grid.Rows[static_cast<size_t>(r - 1)];
    const auto show = [](TText* text, const QString& value) {
        text->SetText(value);
        text->Show();
    };
    show(f.*row.Name, AuctionNameText(e.Name, e.Enchant));
    show(f.*row.Player, e.Seller);
    show(f.*row.Count, QString::number(e.Count) + QStringLiteral("шт."));
    show(f.*row.Price, AuctionPriceText(e.Price, CurrencyString));
    TImage* picture = f.*row.Picture;
    // A picture that does not load leaves the row's picture empty; the row still works.
    LoadDocumentPicture(picture, QString::number(e.Id) + QStringLiteral(".jpg"));
    picture->SetHint(e.Description);
    picture->Show();
    (f.*row.Action)->Show();
    (Game.*grid.Entries)[static_cast<size_t>(r - 1)] = e;
}

// Row 1 starts a page; what was done before a field that is no number stays.
void ApplyRow(TForm1& f, TAuctionSide side, const QString& payload) {
    const TAuctionRowMessage m = DecodeAuctionRow(payload);
    const TAuctionGrid& grid = AuctionGrid(side);
    if (m.Row == 1) ClearAuctionGrid(f, side);
    if (m.Entry) FillRow(f, grid, m.Row, *m.Entry);
    if (m.Total) Game.*grid.PageCount = AuctionPageCountOf(*m.Total);
    if (!m.Error.isEmpty()) throw EConvertError(m.Error);
}

}  // namespace

void HandleAuctionItem(TForm1& f, const QString& payload) {
    ApplyRow(f, TAuctionSide::Offers, payload);
}

void HandleAuctionBuyItem(TForm1& f, const QString& payload) {
    ApplyRow(f, TAuctionSide::Orders, payload);
}

void HandleAllItemNames(TForm1& f, const QString& payload) {
    ItemNames->Assign(DecodeItemNames(payload));  // in one update
    // The buy-order form's name filter, bound by the screens, shows the new names.
    TEdit* edit = f.Edit11;
    if (edit->OnChangeTracking) edit->OnChangeTracking(edit);
}

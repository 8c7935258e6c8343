// The auction grids as tables of rows, and the pure steps of their messages.
#include "game/auction.h"

#include "form/form1.h"
#include "game/fields.h"
#include "game/state.h"
#include "game/statustext.h"
#include "platform/exceptions.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/text.h"

#include <QLocale>

namespace {
using F = TForm1Components;

const TAuctionGrid kOffers = {
    {{
        {&F::Image247, &F::Text75, &F::Text76, &F::Text77, &F::Text78, &F::Button107},
        {&F::Image248, &F::Text79, &F::Text80, &F::Text81, &F::Text82, &F::Button108},
        {&F::Image249, &F::Text83, &F::Text84, &F::Text86, &F::Text87, &F::Button109},
        {&F::Image250, &F::Text88, &F::Text89, &F::Text90, &F::Text91, &F::Button110},
        {&F::Image251, &F::Text92, &F::Text93, &F::Text94, &F::Text95, &F::Button111},
    }},
    &TGameState::AuctionPageCount,
    &TGameState::AuctionEntries};

const TAuctionGrid kOrders = {
    {{
        {&F::Image405, &F::Text103, &F::Text104, &F::Text105, &F::Text106, &F::Button174},
        {&F::Image406, &F::Text107, &F::Text108, &F::Text109, &F::Text110, &F::Button175},
        {&F::Image407, &F::Text111, &F::Text112, &F::Text113, &F::Text114, &F::Button176},
        {&F::Image408, &F::Text115, &F::Text116, &F::Text117, &F::Text118, &F::Button177},
        {&F::Image409, &F::Text119, &F::Text120, &F::Text121, &F::Text122, &F::Button178},
    }},
    &TGameState::AuctionBuyPageCount,
    &TGameState::AuctionBuyEntries};

bool IsGridRow(int32_t row) {
    return row >= 1 && row <= kAuctionRows;
}
}  // namespace

const TAuctionGrid& AuctionGrid(TAuctionSide side) {
    return side == TAuctionSide::Offers ? kOffers : kOrders;
}

void ClearAuctionGrid(TForm1& f, TAuctionSide side) {
    const TAuctionGrid& grid = AuctionGrid(side);
    for (const TAuctionRow& row : grid.Rows) {
        for (TText* F::*text : {row.Name, row.Player, row.Count, row.Price}) (f.*text)->Hide();
        (f.*row.Picture)->Hide();
        (f.*row.Picture)->SetHint(QString());
        (f.*row.Action)->Hide();
    }
    Game.*grid.Entries = {};
}

TAuctionRowMessage DecodeAuctionRow(const QString& payload) {
    TAuctionRowMessage m;
    TFieldReader fields(payload);
    try {
        const int32_t row = fields.Int();
        m.Row = row;
        if (IsGridRow(row)) {
            TAuctionEntry e;
            e.Seller = fields.Text();
            e.Name = fields.Text();
            e.Id = fields.Int();
            e.Enchant = fields.Int();
            e.Count = fields.Int();
            e.Price = fields.Int64();
            e.Description = fields.Text();
            m.Entry = e;
        }
        m.Total = fields.Int();
    } catch (const EConvertError& e) {
        m.Error = e.Message();
    }
    return m;
}

QString AuctionNameText(const QString& name, int32_t enchant) {
    return enchant > 0 ? u'+' + QString::number(enchant) + u' ' + name : name;
}

QString AuctionPriceText(int64_t price, const QString& currencySymbol) {
    const QString suffix = QStringLiteral("с.");
    if (!currencySymbol.isEmpty()) return MoneyText(price, currencySymbol) + suffix;
    // The locale's layout of a sign, found with a character no locale uses.
    const QLocale locale;
    const QString marker(QChar(0xE000));
    const QString one = locale.toString(1);
    const QString layout = locale.toCurrencyString(qlonglong(1), marker);
    const qsizetype sign = layout.indexOf(marker);
    const qsizetype digitsEnd = layout.indexOf(one) + one.size();
    const QString gap = sign >= digitsEnd ? layout.mid(digitsEnd, sign - digitsEnd) : QString();
    return MoneyText(price, QString()) + gap + suffix;
}

int32_t AuctionPageCountOf(int32_t total) {
    if (total <= 0) return 0;
    return int32_t((int64_t(total) + kAuctionRows - 1) / kAuctionRows);
}

QStringList DecodeItemNames(const QString& payload) {
    QStringList names;
    TFieldReader fields(payload);
    // A few thousand at most: a line of a million names took hundreds of megabytes.
    constexpr qsizetype kMostNames = 5000;
    while (fields.HasField() && names.size() < kMostNames)
        if (QString name = fields.Text(); !name.isEmpty()) names << name;
    return names;
}

// The auction: the side choice, the two side menus, the lists of offers and of buy orders with their
// searches and paging, the row actions, the row descriptions, and the new buy order. Every action is
// a command; the server's row messages fill the grids again. The two sides are twins: one table of
// their parts, one routine per action.
#include "game/auction.h"
#include "form/form1.h"
#include "game/prompts.h"
#include "game/state.h"
#include "net/commands.h"
#include "net/connection.h"
#include "screens/screens.h"
#include "screens/slots.h"
#include "ui/actions.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/listbox.h"
#include "ui/popupbox.h"
#include "ui/shapes.h"
#include "ui/strings.h"
#include "ui/text.h"

#include <array>
#include <optional>

namespace {

using F = TForm1Components;
using Commands::TAuctionList;

struct TAuctionSideParts {
    TAuctionSide Side;  // also its grid of rows, as the row messages fill them
    TLayout* F::*Screen;
    TText* F::*Page;
    TButton* F::*Previous;
    TButton* F::*Next;
    TButton* F::*ListAll;
    TButton* F::*ListOwn;
    TButton* F::*OpenSearch;
    TRectangle* F::*SearchPanel;
    TButton* F::*ConfirmSearch;
    TEdit* F::*SearchEdit;
    std::array<TPopupBox * F::*, 5> Filters;  // class, kind, level, enchant, sort
    const char* ActCaption;                   // the row button in the lists of all entries and the searches
    const char* OwnCaption;                   // in the own list
    int32_t TGameState::*Mode;
    int32_t TGameState::*PageCount;
    QString TGameState::*SearchText;
};

const TAuctionSideParts kSides[] = {
    {.Side = TAuctionSide::Offers,
     .Screen = &F::Items,
     .Page = &F::Text85,
     .Previous = &F::Button114,
     .Next = &F::Button113,
     .ListAll = &F::Button115,
     .ListOwn = &F::Button116,
     .OpenSearch = &F::Button118,
     .SearchPanel = &F::AucFilter,
     .ConfirmSearch = &F::Button103,
     .SearchEdit = &F::Edit13,
     .Filters = {&F::PopupBox2, &F::PopupBox3, &F::PopupBox4, &F::PopupBox5, &F::PopupBox6},
     .ActCaption = "Купить",
     .OwnCaption = "Забрать",
     .Mode = &TGameState::AuctionMode,
     .PageCount = &TGameState::AuctionPageCount,
     .SearchText = &TGameState::AuctionSearchText},
    {.Side = TAuctionSide::Orders,
     .Screen = &F::ItemsBuy,
     .Page = &F::Text102,
     .Previous = &F::Button180,
     .Next = &F::Button179,
     .ListAll = &F::Button170,
     .ListOwn = &F::Button171,
     .OpenSearch = &F::Button173,
     .SearchPanel = &F::AucBuyFilter,
     .ConfirmSearch = &F::Button183,
     .SearchEdit = &F::Edit12,
     .Filters = {&F::PopupBox7, &F::PopupBox8, &F::PopupBox9, &F::PopupBox10, &F::PopupBox11},
     .ActCaption = "Продать",
     .OwnCaption = "Отменить",
     .Mode = &TGameState::AuctionBuyMode,
     .PageCount = &TGameState::AuctionBuyPageCount,
     .SearchText = &TGameState::AuctionBuySearchText},
};

// Until the server's rows come: the texts, pictures and buttons hidden, the rows' entries gone.
void HideRows(TForm1& f, const TAuctionSideParts& s) {
    ClearAuctionGrid(f, s.Side);
}

const auto& RowsOf(const TAuctionSideParts& s) {
    return AuctionGrid(s.Side).Rows;
}

TAuctionList ModeOf(const TAuctionSideParts& s) {
    return static_cast<TAuctionList>(Game.*s.Mode);
}

int PageOf(TForm1& f, const TAuctionSideParts& s) {
    return (f.*s.Page)->Text().toInt();
}

// The search text given and the five boxes' captions as they stand.
Commands::TAuctionFilter FilterOf(TForm1& f, const TAuctionSideParts& s, const QString& text) {
    auto caption = [&](int i) { return (f.*s.Filters[static_cast<size_t>(i)])->Text(); };
    return {text, caption(0), caption(1), caption(2), caption(3), caption(4)};
}

// The page shown, in the side's list mode; a search with its confirmed text.
QString PageRequest(TForm1& f, const TAuctionSideParts& s) {
    return Commands::AuctionList(s.Side, ModeOf(s), PageOf(f, s), FilterOf(f, s, Game.*s.SearchText));
}

void ShowList(TForm1& f, const TAuctionSideParts& s, TAuctionList mode) {
    HideRows(f, s);
    const QString caption = QString::fromUtf8(mode == TAuctionList::Own ? s.OwnCaption : s.ActCaption);
    for (const TAuctionRow& r : RowsOf(s)) (f.*r.Action)->SetText(caption);
    f.ShowScreen(f.ActionView, f.Village);
    f.ShowScreen(f.Village, f.Auction);
    f.ShowScreen(f.Auction, f.*s.Screen);
    (f.*s.Page)->SetText(QStringLiteral("1"));
    Game.*s.Mode = int32_t(mode);
    Game.*s.PageCount = 0;
    if (mode == TAuctionList::Search) Game.*s.SearchText = (f.*s.SearchEdit)->Text();
    Net::SendCommand(PageRequest(f, s));
    if (mode == TAuctionList::Search) (f.*s.SearchPanel)->Hide();
}

void PreviousPage(TForm1& f, const TAuctionSideParts& s) {
    if ((f.*s.Page)->Text() == u"1") return;
    (f.*s.Page)->SetText(QString::number(PageOf(f, s) - 1));
    Net::SendCommand(PageRequest(f, s));
}

// On the last page, and on a single one, the same page is asked again.
void NextPage(TForm1& f, const TAuctionSideParts& s) {
    const int32_t count = Game.*s.PageCount;
    if (count < 1) return;
    int page = PageOf(f, s);
    if (count >= 2) ++page;
    if (page >= count) page = count;
    (f.*s.Page)->SetText(QString::number(page));
    Net::SendCommand(PageRequest(f, s));
}

// The action and the list to ask again are taken at the tap: a later change of page or filters
// does not change what the prompt's answer sends. A stack bought or sold asks for its count;
// Cancel still asks for the list again.
// A row the server has not filled has its button hidden and sends nothing.
void RowAction(TForm1& f, const TAuctionSideParts& s, size_t row) {
    const std::optional<TAuctionEntry> entry = (Game.*AuctionGrid(s.Side).Entries)[row];
    if (!entry) return;
    const TAuctionList mode = ModeOf(s);
    const QString refresh = PageRequest(f, s);
    auto send = [&f, &s, e = *entry, mode, refresh](std::optional<int64_t> n) {
        HideRows(f, s);
        Net::SendCommand(Commands::AuctionRowAction(s.Side, mode, e, n));
        Net::SendCommand(refresh);
    };
    if (mode == TAuctionList::Own || entry->Count == 1) return send(std::nullopt);
    AskQuantity(
        QStringLiteral("Введите количество предметов:"), [send](int64_t n) { send(n); },
        [&f, &s, refresh] {
            HideRows(f, s);
            Net::SendCommand(refresh);
        });
}

void BindSide(TForm1& f, const TAuctionSideParts& s) {
    (f.*s.ListAll)->OnClick = [&f, &s](TObject*) { ShowList(f, s, TAuctionList::All); };
    (f.*s.ListOwn)->OnClick = [&f, &s](TObject*) { ShowList(f, s, TAuctionList::Own); };
    (f.*s.ConfirmSearch)->OnClick = [&f, &s](TObject*) { ShowList(f, s, TAuctionList::Search); };
    // The panel keeps its text and choices between searches.
    (f.*s.OpenSearch)->OnClick = [&f, &s](TObject*) { (f.*s.SearchPanel)->Show(); };
    (f.*s.Previous)->OnClick = [&f, &s](TObject*) { PreviousPage(f, s); };
    (f.*s.Next)->OnClick = [&f, &s](TObject*) { NextPage(f, s); };
    // Return only closes the on-screen keyboard.
    (f.*s.SearchEdit)->OnKeyUp = [&f, &s](TObject*, quint16& key, QChar&, TShiftState) {
        if (key == vk::Return) (f.*s.SearchEdit)->ResetFocus();
    };
    for (size_t i = 0; i < RowsOf(s).size(); ++i) {
        const TAuctionRow& r = RowsOf(s)[i];
        (f.*r.Action)->OnClick = [&f, &s, i](TObject*) { RowAction(f, s, i); };
        // A tap on any cell of a row but its button describes the row's item.
        const TNotifyEvent describe = [&f, &r](TObject*) { ShowItemDescription(f, (f.*r.Picture)->Hint()); };
        (f.*r.Picture)->OnClick = describe;
        for (TText* F::*t : {r.Name, r.Player, r.Count, r.Price}) (f.*t)->OnClick = describe;
    }
}

void ShowAuctionScreen(TForm1& f, TLayout* screen) {
    f.ShowScreen(f.ActionView, f.Village);
    f.ShowScreen(f.Village, f.Auction);
    f.ShowScreen(f.Auction, screen);
}

void GoToAucExecute(TForm1& f) {
    ShowAuctionScreen(f, f.AuctionChoose);
}

// "Продажа"
void GoToAuctionMenuExecute(TForm1& f) {
    ShowAuctionScreen(f, f.AuctionMenu);
    Net::SendCommand(Commands::Location({0, 4}));
}

// "Покупка"
void GoToAuctionBuyMenuExecute(TForm1& f) {
    ShowAuctionScreen(f, f.AuctionBuyMenu);
    Net::SendCommand(Commands::Location({0, 4, 1}));
}

// "Добавить заявку" of the menu: the form opens at once, its name list fills when the names come.
void Button184Click(TForm1& f) {
    Net::SendCommand(Commands::AllItemNames());
    f.AddToAuc->Show();
    f.BackGround->Show();
}

// "Добавить заявку" of the form: sent as it stands, the server judges it; the values stay for the
// next order.
void Button185Click(TForm1& f) {
    Net::SendCommand(
        Commands::AddToAuctionBuy(f.Edit11->Text(), f.PopupBox12->Text(), f.Edit8->Text(), f.Edit10->Text()));
    f.AddToAuc->Hide();
}

// The names that contain the typed text, in either letter case, Cyrillic as Latin.
void Edit11ChangeTracking(TForm1& f) {
    const QString typed = f.Edit11->Text().toUpper();
    f.ListBox2->BeginUpdate();
    f.ListBox2->Clear();
    for (const QString& name : ItemNames->List())
        if (typed.isEmpty() || name.toUpper().contains(typed)) f.ListBox2->Items().Add(name);
    f.ListBox2->EndUpdate();
}

// The picked name fills the edit, whose change narrows the list to it.
void ListBox2ItemClick(TForm1& f, TListBoxItem* Item) {
    f.Edit11->SetText(Item->Text());
}

}  // namespace

void BindAuctionScreens(TForm1& f) {
    for (const TAuctionSideParts& s : kSides) BindSide(f, s);
    f.GoToAuc->OnExecute = [&f](TObject*) { GoToAucExecute(f); };
    f.GoToAuctionMenu->OnExecute = [&f](TObject*) { GoToAuctionMenuExecute(f); };
    f.GoToAuctionBuyMenu->OnExecute = [&f](TObject*) { GoToAuctionBuyMenuExecute(f); };
    f.Button181->OnClick = [&f](TObject*) { f.GoToAuctionMenu->Execute(); };
    f.Button182->OnClick = [&f](TObject*) { f.GoToAuctionBuyMenu->Execute(); };
    f.Button184->OnClick = [&f](TObject*) { Button184Click(f); };
    f.Button185->OnClick = [&f](TObject*) { Button185Click(f); };
    // Also run by the item-name message, so that the list shows the new names.
    f.Edit11->OnChangeTracking = [&f](TObject*) { Edit11ChangeTracking(f); };
    f.ListBox2->OnItemClick = [&f](TObject*, TListBoxItem* item) { ListBox2ItemClick(f, item); };
}

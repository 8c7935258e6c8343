// Every keyword the server may send, with fields that a broken or hostile server could put there:
// none, empty, not numbers, negative, beyond 32 and 64 bits, out of every range, one very long
// field, no closing bar. None of them may crash or hang the client; what a handler raises reaches
// the error report, and afterwards the game goes on: a normal message is still handled and a new
// game start still works.
#include "form/form1.h"
#include "game/auction.h"
#include "game/chat.h"
#include "game/dispatch.h"
#include "game/state.h"
#include "platform/documents.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "tests/support/game_start.h"
#include "tests/support/input_query.h"
#include "tests/support/memory_credential_store.h"
#include "tests/support/shown_screen.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/gestures.h"
#include "ui/image.h"
#include "ui/listbox.h"
#include "ui/memo.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

// Every keyword the dispatcher routes, the game start's last.
QStringList Keywords() {
    QStringList keywords, start;
    for (const TServerRoute& route : ServerRoutes())
        (QStringView(route.Keyword) == u"STATS" ? start : keywords) << QString::fromUtf16(route.Keyword);
    return keywords + start;
}

// The fields after the keyword, each shape of bad input once.
QStringList BadFields() {
    const QString repeatedBar = QStringLiteral("|").repeated(12);
    return {
        QString(),                                                                    // no field at all
        repeatedBar,                                                                  // every field empty
        QStringLiteral("x|y|z|w|v|u|t|s|r|q|"),                                       // no numbers
        QStringLiteral("-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|"),                             // negative
        QStringLiteral("0|0|0|0|0|0|0|0|0|0|"),                                       // zero everywhere
        QStringLiteral("2147483648|-2147483649|4294967296|2147483647|-2147483648|"),  // 32-bit edges
        QStringLiteral("99999999999999999999|-99999999999999999999|9223372036854775807|"
                       "-9223372036854775808|1e308|"),         // beyond 64 bits
        QStringLiteral("374|1|0|1|-5|1|100000|1|373|99999|"),  // slots and cells out of range
        QStringLiteral("a").repeated(100000) + u'|',           // one very long field
        QStringLiteral("12|34"),                               // no closing bar
        QStringLiteral("Чабон|Гоша|Маша|%1|%n|\\|*|\"|'|"),    // names, quotes, format marks
    };
}

// The picture of the trade window's marks, which every trade start shows.
bool WriteTradeMarks() {
    QImage mark(4, 4, QImage::Format_RGB32);
    mark.fill(Qt::green);
    return mark.save(Documents::PathOf(QStringLiteral("No.png")));
}

class HostileMessages : public GameTest {
protected:
    static void SetUpTestSuite() {
        CreateForm(BindScreens);
        ASSERT_TRUE(WriteGameStartPicturesUpTo(600));
    }
    void StartGame() {
        Receive(StatsMessage().Payload());
        ASSERT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        ASSERT_TRUE(form->MainMenu->Visible());
    }
    // Each bad shape of fields after the keyword; questions a message asked are put away, so that
    // the next one starts clean.
    void ReceiveBadFields(const QString& keyword) {
        for (const QString& rest : BadFields()) {
            const QString payload = keyword + u'|' + rest;
            SCOPED_TRACE(payload.left(80).toStdString());
            const qsizetype reports = Reported.size();
            Receive(payload);
            if (Reported.size() > reports) ReportedPayloads << payload;
            form->Areyousure->SetVisible(false);
            form->BackGround->SetVisible(false);
        }
    }
    InstalledCredentialStore FStore;
    QStringList ReportedPayloads;  // the bad messages whose handler raised
};

TEST_F(HostileMessages, BadFieldsOfEveryKeywordNeitherCrashNorStopThePlay) {
    // A server prompt among them is answered at once, as a player would.
    InputQueryAnswer answer(QStringLiteral("1"), true);
    StartGame();
    for (const QString& keyword : Keywords()) {
        ReceiveBadFields(keyword);
        // The play goes on after each keyword's bad messages: a plain one is still handled.
        Receive(QStringLiteral("SILVER|4321|"));
        EXPECT_EQ(Hero.Silver, 4321) << keyword.toStdString();
    }
    // A strict field that is no number raised, and its error reached the report.
    EXPECT_TRUE(ReportedPayloads.contains(QStringLiteral("SILVER|x|y|z|w|v|u|t|s|r|q|")))
        << ReportedPayloads.join(u'\n').left(2000).toStdString();
    // And a new game start puts everything right again.
    Reported.clear();
    StartGame();
    Receive(QStringLiteral("SYSTEMMESSAGE|* Всё в порядке *|"));
    EXPECT_TRUE(form->SystemChatMemo->Lines().Text().contains(QStringLiteral("Всё в порядке")));
}

// The same bad fields before any game start: nothing is bound yet, so nothing is shown, and
// nothing crashes.
TEST_F(HostileMessages, BadFieldsBeforeTheGameStartDoNotCrash) {
    InputQueryAnswer answer(QStringLiteral("1"), true);
    for (const QString& keyword : Keywords())
        if (keyword != u"STATS") ReceiveBadFields(keyword);  // STATS is the game start itself
    Reported.clear();
    StartGame();
}

// ---- Bounds: what one message may cost ------------------------------------------------------

// A strict number field of megabytes: the report quotes a short piece of it, not the whole.
TEST_F(HostileMessages, AHugeBadNumberGivesAShortReport) {
    StartGame();
    Receive(QStringLiteral("SILVER|") + QStringLiteral("x").repeated(10'000'000) + u'|');
    ASSERT_EQ(Reported.size(), 1);
    EXPECT_LE(Reported.front().size(), 1000);
    EXPECT_TRUE(Reported.front().contains(QStringLiteral("10000000"))) << "the field's length is named";
}

// Lines that a message writes into a memo stay within the memo's 51 lines however many it sends.
TEST_F(HostileMessages, SystemLinesStayWithinTheMemosLines) {
    struct Case {
        const char* what;
        QString message;
        int times;
    };
    const Case cases[] = {
        {"end lines of one message", QStringLiteral("TIMEOFF|") + QStringLiteral("Gnev|").repeated(300), 1},
        {"unban lines of many", QStringLiteral("USESKILL|BanChat|0|"), 60},
        {"chat lines of many", QStringLiteral("SYSTEMMESSAGE|* Строка *|"), 60},
    };
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->SystemChatMemo->Lines().Clear();
        for (int i = 0; i < c.times; ++i) Receive(c.message);
        EXPECT_EQ(form->SystemChatMemo->Lines().Count(), 51);
    }
}

// Lists of names that a broken server makes endless keep a few thousand.
TEST_F(HostileMessages, LongListsAreCut) {
    struct Case {
        const char* what;
        const char* keyword;
        int entries;
        std::function<int()> count;
        int most;
    };
    const Case cases[] = {
        {"quests", "QUESTSAVAILABLE|%1|", 100'000, [this] { return form->ListBox1->Count(); }, 5000},
        {"item names", "ALLITEMNAMES|%1|", 100'000, [] { return ItemNames->Count(); }, 5000},
    };
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString keyword = QString::fromLatin1(c.keyword).section(u'|', 0, 0);
        const QString entry = QString::fromLatin1(c.keyword).section(u'|', 1);
        QString payload = keyword + u'|';
        for (int i = 0; i < c.entries; ++i) payload += entry.arg(QStringLiteral("Имя%1").arg(i));
        Receive(payload);
        EXPECT_GT(c.count(), 0);
        EXPECT_LE(c.count(), c.most);
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
    }
}

// A field of megabytes of short words, in every message whose text reaches a control, goes through
// the line breaker wherever it is shown: each screen that shows it paints, what the control shows of
// it is cut with a mark at that control's length, and what the game keeps of it and sends back to the
// server stays whole.
TEST_F(HostileMessages, LongTextsOfWordsAreShownCut) {
    const QString words = QStringLiteral("слово ").repeated(2'000'000);  // 12 MB
    constexpr int kCaption = ShownLength::Caption, kPage = ShownLength::Description;
    const QString cut = QString(QChar(0x2026));
    CommandSink sink;
    // The server's count prompts are answered as a player would; each is painted while it is open.
    InputQueryAnswer query(QStringLiteral("1"), true);
    query.WhileOpen = [] {
        if (QWidget* open = QApplication::activeModalWidget()) open->grab();
    };
    const auto sentBy = [&sink](const std::function<void()>& act) {
        sink.Take();
        act();
        return sink.Take();
    };
    const auto lastLine = [](TMemo* memo) {
        return [memo] { return memo->Lines().Text().section(u'\n', -1); };
    };
    const auto text = [](auto* t) { return [t] { return t->Text(); }; };
    const auto item = [](TListBox* list) { return [list] { return list->ItemByIndex(0)->ShownText(); }; };
    const auto pick = [](TListBox* list) {
        return [list] { list->OnItemClick(list, list->ItemByIndex(0)); };
    };
    // A long tap on bag slot 9 opens its dialog once the input event has ended.
    const auto openSlot = [] {
        TImage* picture = Hero.Slot[9].Image;
        bool handled = false;
        picture->OnGesture(picture, {gesture::LongTap, {1, 1}}, handled);
        EXPECT_TRUE(WaitFor([] { return form->SlotDialog->Visible(); }));
    };
    const auto askToSell = [openSlot] {
        openSlot();
        form->Button4->Click();
    };
    const auto slotName = [](const QString& w) { EXPECT_TRUE(Hero.Slot[9].Name == w); };
    const auto slotHint = [](const QString& w) { EXPECT_TRUE(Hero.Slot[9].Hint == w); };
    const auto hitTarget = [] {
        Receive(QStringLiteral("HITANIMATE|"));
        EXPECT_TRUE(form->MonsterPanel->Visible());
    };
    const auto clearPlayers = [] {
        form->Players->Clear();
        form->PlayersinGroup->Clear();
    };
    const QString invited = cut + QStringLiteral(" приглашает Вас в группу. Вы согласны вступить?");
    const QString offered = cut + QStringLiteral(" предлагает вам обмен, вы согласны?");
    const QString asked = cut + u'?';
    struct Case {
        QString message;                                           // %1: the words
        TControl* shows;                                           // painted with its screen
        std::function<QString()> shown;                            // what the control shows
        int most;                                                  // characters
        QString end;                                               // how the shown text ends
        std::function<void()> before = nullptr;                    // what the message fills is opened first
        std::function<void()> after = nullptr;                     // what shows the field is opened after it
        std::function<void(const QString& words)> kept = nullptr;  // kept whole, sent back whole
    };
    std::vector<Case> cases = {
        {"QUESTDESCRIPTION|%1|", form->Text21, text(form->Text21), kPage, cut},
        {"TRADESTART|%1|Игрок|", form->Text18, text(form->Text18), kCaption, cut},
        {"TRADESTART|%1|Игрок|", form->Text22, text(form->Text22), kCaption, cut},
        {"ADDSILVERTOTRADE|%1|", form->Edit3, text(form->Edit3), kPage, cut},
        // The question keeps its own words after a nick of a line or two.
        {"INVITETOGROUP|%1|", form->Text55, text(form->Text55), 300, invited, nullptr, nullptr,
         [&](const QString& w) {
             EXPECT_TRUE(InviterNick == w);
             EXPECT_TRUE(sentBy([] { form->Button102->Click(); }) == QStringList{Commands::EnterToGroup(w)});
         }},
        {"SENDTRADE|%1|", form->Text55, text(form->Text55), 300, offered, nullptr, nullptr,
         [&](const QString& w) {
             EXPECT_TRUE(TradePartnerNick == w);
             EXPECT_TRUE(sentBy([] { form->Button102->Click(); }) == QStringList{Commands::TradeStart(w)});
         }},
        {"NEWS|%1|", form->SystemChatMemo, lastLine(form->SystemChatMemo), kPage, cut},
        {"SYSTEMMESSAGE|%1|", form->SystemChatMemo, lastLine(form->SystemChatMemo), kPage, cut},
        {"ERROR|%1|", form->SystemChatMemo, lastLine(form->SystemChatMemo), kPage, cut},
        {"#M%1", form->GlobalChatMemo, lastLine(form->GlobalChatMemo), kPage, cut},
        {"#W%1", form->GroupChatMemo, lastLine(form->GroupChatMemo), kPage, cut},
        {"#T%1", form->TradeChatMemo, lastLine(form->TradeChatMemo), kPage, cut},
        {"#G%1", form->SystemChatMemo, lastLine(form->SystemChatMemo), kPage, cut},
        {"#P%1", form->PersonalChatMemo, lastLine(form->PersonalChatMemo), kPage, cut},
        {"KILLMOB|%1|", form->SystemChatMemo, lastLine(form->SystemChatMemo), kPage, cut},
        {"CRITICAL|%1|", form->SystemChatMemo, lastLine(form->SystemChatMemo), kPage, cut},
        {"DONATE|%1|", form->SystemChatMemo, lastLine(form->SystemChatMemo), kPage, cut},
        {"GIVEDROP|1|%1|5|1|0|", form->SystemChatMemo, lastLine(form->SystemChatMemo), kPage, cut, nullptr,
         nullptr, [](const QString& w) { EXPECT_TRUE(Hero.Slot[1].Name == w); }},
        // The target panel shows the name at the next hit.
        {"MOBHPMAX|%1|100|50|", form->Text20, text(form->Text20), kCaption, cut, nullptr, hitTarget},
        {"MOBHP|%1|50|", form->Text20, text(form->Text20), kCaption, cut,
         [] { Receive(QStringLiteral("MOBHPMAX|Гремлин|100|100|")); }, hitTarget},
        // The slot dialog describes the item; selling it names the item in the question.
        {"UPDATESLOT|9|5|%1|0|1|Подсказка|", form->Text55, text(form->Text55), 300, asked, nullptr, askToSell,
         slotName},
        {"UPDATESLOT|9|5|Меч|0|1|%1|", form->Memo1, text(form->Memo1), kPage, cut, nullptr, openSlot,
         slotHint},
        {"UPDATEHINT|9|%1|", form->Memo1, text(form->Memo1), kPage, cut,
         [] { Receive(QStringLiteral("UPDATESLOT|9|5|Меч|0|1|Подсказка|")); }, openSlot, slotHint},
        {"GIVEDROP|9|%1|5|1|0|", form->Text55, text(form->Text55), 300, asked, nullptr, askToSell, slotName},
        {"QUESTSAVAILABLE|%1|", form->ListBox1, item(form->ListBox1), kCaption, cut, nullptr,
         [] { form->ListBox1->SetItemIndex(0); },
         [&](const QString& w) {
             EXPECT_TRUE(form->ListBox1->ItemByIndex(0)->Text() == w);
             EXPECT_TRUE(sentBy([] { form->Button95->Click(); }) == QStringList{Commands::AcceptQuest(w)});
         }},
        // A player picked in the list: the panel names him, the trade offer and the personal chat
        // address him.
        {"PLAYERONLOCATION|%1|255|1|", form->Players, item(form->Players), kCaption, cut, clearPlayers},
        {"PLAYERONLOCATION|%1|255|1|", form->Text63, text(form->Text63), kCaption, cut, clearPlayers,
         pick(form->Players),
         [&](const QString& w) {
             EXPECT_TRUE(PickedNick == w);
             EXPECT_TRUE(sentBy([] { form->Button101->Click(); }) == QStringList{Commands::SendTrade(w)});
         }},
        {"PLAYERONLOCATION|%1|255|1|", form->PersonalChatEdit, text(form->PersonalChatEdit), kPage, cut,
         clearPlayers,
         [pick] {
             pick(form->Players)();
             form->Button100->Click();
         }},
        {"PLAYERSINGROUP|%1||||||||", form->PlayersinGroup, item(form->PlayersinGroup), kCaption, cut,
         clearPlayers},
        {"PLAYERSINGROUP|%1||||||||", form->Text64, text(form->Text64), kCaption, cut, clearPlayers,
         pick(form->PlayersinGroup),
         [&](const QString& w) {
             EXPECT_TRUE(Hero.GroupLeader == w);
             EXPECT_TRUE(sentBy([] { form->Button129->Click(); }) ==
                         QStringList{Commands::LeaveFromGroup(w)});
         }},
        // The buy-order form's name list, and the name picked from it.
        {"ALLITEMNAMES|%1|", form->ListBox2, item(form->ListBox2), kCaption, cut,
         [] { form->Edit11->SetText(QString()); }, nullptr,
         [](const QString& w) { EXPECT_TRUE(ItemNames->List().value(0) == w); }},
        {"ALLITEMNAMES|%1|", form->Edit11, text(form->Edit11), kPage, cut,
         [] { form->Edit11->SetText(QString()); }, pick(form->ListBox2)},
        // The server's count prompt: its caption, its prompt and its default.
        {"ENTERCOUNT|%1|Кол-во:|1|0|5|Купить|", nullptr, [&query] { return query.Caption; }, kCaption, cut},
        {"ENTERCOUNT|Покупка|%1|1|0|5|Купить|", nullptr, [&query] { return query.Labels.value(1); }, kPage,
         cut},
        {"ENTERCOUNT|Покупка|Кол-во:|%1|0|5|Купить|", nullptr, [&query] { return query.Default; }, kPage,
         cut},
    };
    // Each auction list with its page open, one row field at a time: the seller, the name, and the
    // description that a tap on the row shows (the picture keeps it as its hint). The row's action
    // sends the entry back.
    struct AuctionPage {
        const char* keyword;
        TButton* opens;
        TAuctionSide side;
        Commands::TAuctionList mode;
    };
    const AuctionPage lists[] = {
        {"AUCTIONITEM", form->Button115, TAuctionSide::Offers, Commands::TAuctionList::All},
        {"MYAUCTIONITEM", form->Button116, TAuctionSide::Offers, Commands::TAuctionList::Own},
        {"AUCTIONBUYITEM", form->Button170, TAuctionSide::Orders, Commands::TAuctionList::All},
        {"MYAUCTIONBUYITEM", form->Button171, TAuctionSide::Orders, Commands::TAuctionList::Own},
    };
    for (const AuctionPage& l : lists) {
        const TAuctionRow& row = AuctionGrid(l.side).Rows[0];
        TText* name = form->*row.Name;
        TText* player = form->*row.Player;
        TImage* picture = form->*row.Picture;
        TButton* action = form->*row.Action;
        const auto open = [b = l.opens] { b->Click(); };
        const auto entry = [side = l.side] { return (Game.*AuctionGrid(side).Entries)[0]; };
        const auto sendsBack = [&sentBy, entry, action, l](QString Commands::TAuctionEntry::*field) {
            return [&sentBy, entry, action, l, field](const QString& w) {
                ASSERT_TRUE(entry().has_value());
                EXPECT_TRUE((*entry()).*field == w);
                EXPECT_TRUE(sentBy([action] { action->Click(); }).value(0) ==
                            Commands::AuctionRowAction(l.side, l.mode, *entry()));
            };
        };
        const auto message = [&l](const char* seller, const char* item, const char* description) {
            return QStringLiteral("%1|1|%2|%3|5|0|1|100|%4|1|")
                .arg(QString::fromLatin1(l.keyword), QString::fromUtf8(seller), QString::fromUtf8(item),
                     QString::fromUtf8(description));
        };
        cases.push_back({message("%1", "Меч", "Острый меч."), player, text(player), kCaption, cut, open,
                         nullptr, sendsBack(&Commands::TAuctionEntry::Seller)});
        cases.push_back({message("Игрок", "%1", "Острый меч."), name, text(name), kCaption, cut, open,
                         nullptr, sendsBack(&Commands::TAuctionEntry::Name)});
        cases.push_back({message("Игрок", "Меч", "%1"), form->Memo1, text(form->Memo1), kPage, cut, open,
                         [name] { name->Click(); },
                         [entry, picture](const QString& w) {
                             EXPECT_TRUE(entry().value().Description == w);
                             EXPECT_TRUE(picture->Hint() == w);
                         }});
    }
    // The game start's slot names and hints reach the same dialog.
    const int slot9 = 25 + 8 * 5;  // slot 9's first field
    cases.push_back(
        {StatsMessage().SetSlot(9, "", 5, 1, 0, "Подсказка").Set(slot9, QStringLiteral("%1")).Payload(),
         form->Text55, text(form->Text55), 300, asked, nullptr, askToSell, slotName});
    cases.push_back(
        {StatsMessage().SetSlot(9, "Меч", 5, 1, 0, "").Set(slot9 + 4, QStringLiteral("%1")).Payload(),
         form->Memo1, text(form->Memo1), kPage, cut, nullptr, openSlot, slotHint});

    ASSERT_TRUE(WriteTradeMarks());
    StartGame();
    form->Show();
    // Groups, trades and animation on: each message shows what it brings.
    form->Switch2->SetIsChecked(false);
    form->Switch3->SetIsChecked(false);
    form->Switch4->SetIsChecked(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.left(200).toStdString());
        Reported.clear();
        // The controls that several rows read start empty: no row passes on an earlier one's text.
        for (TMemo* m : {form->GlobalChatMemo, form->TradeChatMemo, form->GroupChatMemo,
                         form->PersonalChatMemo, form->SystemChatMemo, form->Memo1})
            m->Lines().Clear();
        for (TText* t : {form->Text55, form->Text20}) t->SetText(QString());
        if (c.before) c.before();
        Receive(c.message.arg(words));
        if (c.after) c.after();
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').left(500).toStdString();
        if (c.shows) {
            const std::vector<TControl*> opened = ShowWithAncestors(c.shows);
            form->grab();
            for (TControl* o : opened) o->SetVisible(false);
        }
        const QString shown = c.shown();
        EXPECT_LE(shown.size(), c.most);
        EXPECT_GT(shown.size(), c.most / 2) << "as much as the control takes";
        EXPECT_TRUE(shown.contains(QStringLiteral("слово слово"))) << shown.left(80).toStdString();
        EXPECT_TRUE(shown.endsWith(c.end)) << shown.right(80).toStdString();
        if (c.kept) c.kept(words);
        for (TControl* open : std::initializer_list<TControl*>{
                 form->Areyousure, form->BackGround, form->SlotDialog, form->Panel21, form->Panel22})
            open->SetVisible(false);
    }
    form->Hide();
}

// A count at the bottom of its range wraps when a death takes one more, as the server's does.
TEST_F(HostileMessages, ADeathBelowTheLowestCountWraps) {
    StartGame();
    Receive(QStringLiteral("COUNT|1|-9223372036854775808|"));
    ASSERT_EQ(Hero.Slot[1].Count, std::numeric_limits<int64_t>::min());
    Receive(QStringLiteral("DEAD|MARSCOUNT|1|"));
    EXPECT_EQ(Hero.Slot[1].Count, std::numeric_limits<int64_t>::max());
}

// A trade opened again does not read the empty cells' picture again: they show it already.
TEST_F(HostileMessages, TradeStartsLoadTheCellPicturesOnlyWhenACellChanged) {
    ASSERT_TRUE(WriteTradeMarks());
    StartGame();
    Receive(QStringLiteral("TRADESTART|Игрок|Вася|"));
    ASSERT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
    // Without the empty cell's picture every opening that read it would fail.
    const QString empty = Documents::PathOf(QStringLiteral("0.jpg"));
    ASSERT_TRUE(QFile::rename(empty, empty + QStringLiteral(".away")));
    for (int i = 0; i < 3; ++i) Receive(QStringLiteral("TRADESTART|Игрок|Вася|"));
    EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
    // A cell that showed an item is emptied again by the next opening, so it reads the picture.
    Receive(QStringLiteral("ADDTOTRADE|Вася|5|0|1|Подсказка|3|"));
    Reported.clear();
    Receive(QStringLiteral("TRADESTART|Игрок|Вася|"));
    EXPECT_EQ(Reported.size(), 1);
    ASSERT_TRUE(QFile::rename(empty + QStringLiteral(".away"), empty));
    Reported.clear();
    Receive(QStringLiteral("TRADESTART|Игрок|Вася|"));
    EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
}

}  // namespace

// A field near the receive limit is cut to what its chat line shows before the line is built and
// its markers go: the line shows the start of it, stripped, cut with a mark at the line's length,
// the channel still counts it, and the game state keeps the whole value.
TEST_F(HostileMessages, MessagesAtTheLargestFrameAreCutBeforeTheLineIsBuilt) {
    constexpr qsizetype kThirtyMi = 30 * 1024 * 1024;
    const QString cut = QString(QChar(0x2026));
    const auto lastLine = [](TMemo* memo) { return memo->Lines().Text().section(u'\n', -1); };
    struct Case {
        const char* message;  // %1: the field, `filler` up to `length` characters
        QString filler;
        qsizetype length;
        TMemo* memo;
        QString shownStart;  // what the line shows before the field
        QString filled;      // what the line shows of the filler
        int32_t* unread;     // the counter the line raises, if any
        std::function<void(const QString& field)> kept = nullptr;
    };
    const QString markedWords = QStringLiteral("*1слово*0 ");
    const QString words = QStringLiteral("слово ");
    const Case cases[] = {
        {"KILLMOB|* Вы победили [%1 (12 ур.)] *|", QStringLiteral("x"), kThirtyMi, form->SystemChatMemo,
         QStringLiteral("Вы победили ["), QStringLiteral("x"), &UnreadSystem},
        {"GIVEDROP|1|%1|5|1|0|", QStringLiteral("x"), 32 * 1024 * 1024 - 200, form->SystemChatMemo,
         QStringLiteral("Получен предмет "), QStringLiteral("x"), &UnreadSystem,
         [](const QString& field) {
             EXPECT_TRUE(Hero.Slot[1].Name == field) << "the slot keeps its name whole";
         }},
        {"DONATE|%1|", QStringLiteral("7"), kThirtyMi, form->SystemChatMemo,
         QStringLiteral("Ваш счет пополнен на "), QStringLiteral("7"), &UnreadSystem},
        {"CRITICAL|%1|", markedWords, kThirtyMi, form->SystemChatMemo, QStringLiteral("Нанесен сверх урон "),
         words, &UnreadSystem},
        {"NEWS|%1|", markedWords, kThirtyMi, form->SystemChatMemo, QString(), words, &UnreadSystem},
        {"SYSTEMMESSAGE|%1|", markedWords, kThirtyMi, form->SystemChatMemo, QString(), words, &UnreadSystem},
        {"ERROR|%1|", markedWords, kThirtyMi, form->SystemChatMemo, QString(), words, &UnreadSystem},
        {"#M%1", markedWords, kThirtyMi, form->GlobalChatMemo, QString(), words, &UnreadGlobal},
        {"#W%1", markedWords, kThirtyMi, form->GroupChatMemo, QString(), words, &UnreadGroup},
        {"#T%1", markedWords, kThirtyMi, form->TradeChatMemo, QString(), words, &UnreadTrade},
        {"#G%1", markedWords, kThirtyMi, form->SystemChatMemo, QString(), words, &UnreadSystem},
        {"#P* ПОЛУЧЕНО от Гоши: %1", markedWords, kThirtyMi, form->PersonalChatMemo,
         QStringLiteral("ПОЛУЧЕНО от Гоши: "), words, &UnreadPersonal},
    };
    StartGame();
    form->Switch4->SetIsChecked(false);  // animation on: the critical hit shows its line
    // Every page hidden: each channel counts its line.
    for (TControl* page :
         {form->GlobalChat, form->GroupChat, form->TradeChat, form->PersonalChat, form->SystemChat})
        page->SetVisible(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Reported.clear();
        const int32_t unread = *c.unread;
        {
            const QString field = c.filler.repeated(c.length / c.filler.size());
            Receive(QString::fromUtf8(c.message).arg(field));
            if (c.kept) c.kept(field);
        }
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').left(500).toStdString();
        const QString shown = lastLine(c.memo);
        EXPECT_EQ(shown.size(), kChatLineLength);
        EXPECT_EQ(shown, (c.shownStart + c.filled.repeated(kChatLineLength)).left(kChatLineLength - 1) + cut)
            << shown.left(80).toStdString();
        EXPECT_EQ(*c.unread, unread + 1);
    }

    // A text of many lines shows its last ones, each stripped and cut at the line's length.
    const QString longLine = QStringLiteral("*1") + QString(9000, u'y') + u'\n';
    QString lines = QStringLiteral("NEWS|");
    lines.reserve(kThirtyMi + 100);
    for (int i = 0; lines.size() < kThirtyMi; ++i)
        lines += QStringLiteral("* строка %1 *\n").arg(i) + longLine;
    lines += QStringLiteral("* конец *|");
    Receive(lines);
    lines.clear();
    const QStringList shown = form->SystemChatMemo->Lines().ToStringList();
    ASSERT_EQ(shown.size(), 51);
    EXPECT_EQ(shown.last(), QStringLiteral("конец"));
    EXPECT_EQ(shown[49], QString(kChatLineLength - 1, u'y') + cut);
    EXPECT_TRUE(shown[48].startsWith(QStringLiteral("строка "))) << shown[48].toStdString();
    EXPECT_FALSE(shown[48].contains(u'*')) << shown[48].toStdString();
}

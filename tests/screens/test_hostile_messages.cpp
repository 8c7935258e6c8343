// Every keyword the server may send, with fields that a broken or hostile server could put there:
// none, empty, not numbers, negative, beyond 32 and 64 bits, out of every range, one very long
// field, no closing bar. None of them may crash or hang the client; what a handler raises reaches
// the error report, and afterwards the game goes on: a normal message is still handled and a new
// game start still works.
#include "form/form1.h"
#include "game/chat.h"
#include "game/dispatch.h"
#include "game/state.h"
#include "platform/documents.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/game_start.h"
#include "tests/support/input_query.h"
#include "tests/support/memory_credential_store.h"
#include "ui/listbox.h"
#include "ui/memo.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QFile>
#include <QImage>
#include <QStringList>

#include <functional>
#include <limits>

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

// A field of megabytes of short words goes through the line breaker wherever it is shown: what a
// control shows of it is cut with a mark at that control's length, and what goes back to the
// server keeps it whole.
TEST_F(HostileMessages, LongTextsOfWordsAreShownCut) {
    const QString words = QStringLiteral("слово ").repeated(2'000'000);  // 12 MB
    const auto lastLine = [](TMemo* memo) {
        return [memo] { return memo->Lines().Text().section(u'\n', -1); };
    };
    const auto text = [](TText* t) { return [t] { return t->Text(); }; };
    struct Case {
        const char* message;             // %1: the words
        std::function<QString()> shown;  // what the control shows
        int most;                        // characters
        QString end;                     // how the shown text ends
        QString* kept = nullptr;         // what is sent back
    };
    const QString cut = QString(QChar(0x2026));
    const QString invited = cut + QStringLiteral(" приглашает Вас в группу. Вы согласны вступить?");
    const QString offered = cut + QStringLiteral(" предлагает вам обмен, вы согласны?");
    const Case cases[] = {
        {"QUESTDESCRIPTION|%1|", text(form->Text21), 4000, cut},
        {"TRADESTART|%1|Игрок|", text(form->Text18), 200, cut},
        {"TRADESTART|%1|Игрок|", text(form->Text22), 200, cut},
        // The question keeps its own words after a nick of a line or two.
        {"INVITETOGROUP|%1|", text(form->Text55), 300, invited, &InviterNick},
        {"SENDTRADE|%1|", text(form->Text55), 300, offered, &TradePartnerNick},
        {"NEWS|%1|", lastLine(form->SystemChatMemo), 4000, cut},
        {"SYSTEMMESSAGE|%1|", lastLine(form->SystemChatMemo), 4000, cut},
        {"ERROR|%1|", lastLine(form->SystemChatMemo), 4000, cut},
        {"#M%1", lastLine(form->GlobalChatMemo), 4000, cut},
        {"#G%1", lastLine(form->SystemChatMemo), 4000, cut},
        {"#P%1", lastLine(form->PersonalChatMemo), 4000, cut},
        {"KILLMOB|%1|", lastLine(form->SystemChatMemo), 4000, cut},
        {"CRITICAL|%1|", lastLine(form->SystemChatMemo), 4000, cut},
    };
    ASSERT_TRUE(WriteTradeMarks());
    StartGame();
    // Groups, trades and animation on: each message shows what it brings.
    form->Switch2->SetIsChecked(false);
    form->Switch3->SetIsChecked(false);
    form->Switch4->SetIsChecked(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Reported.clear();
        Receive(QString::fromUtf8(c.message).arg(words));
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').left(500).toStdString();
        const QString shown = c.shown();
        EXPECT_LE(shown.size(), c.most);
        EXPECT_GT(shown.size(), c.most / 2) << "as much as the control takes";
        EXPECT_TRUE(shown.contains(QStringLiteral("слово слово"))) << shown.left(80).toStdString();
        EXPECT_TRUE(shown.endsWith(c.end)) << shown.right(80).toStdString();
        if (c.kept) {
            EXPECT_EQ(*c.kept, words);
        }
        form->Areyousure->SetVisible(false);
        form->BackGround->SetVisible(false);
    }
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

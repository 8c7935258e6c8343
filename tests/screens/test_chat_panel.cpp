// The chat panel as the player uses it: lines sent with Return through the form's key routing, the
// personal edit keeping its addressee, the tabs, a reply offered for a tapped line (after the tap,
// from the caret's own line), the reply question's two answers, and the drag bar's clamp.
#include "form/form1.h"
#include "game/state.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "tests/support/game_start.h"
#include "tests/support/local_game_server.h"
#include "tests/support/memory_credential_store.h"
#include "tests/support/test_env.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/memo.h"
#include "ui/splitter.h"
#include "ui/text.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QThreadPool>

#include <algorithm>
#include <vector>

namespace {

constexpr TAlphaColor kWhite = 0xFFFFFFFF, kGrey = 0xFF808080;
const QString kChatNick = QStringLiteral("Игрок");

// A channel's controls, in the order of the tabs.
struct Channel {
    TText* Tab;
    TLayout* Page;
    TMemo* Memo;
    TEdit* Edit;  // none on the system channel
    int32_t* Unread;
};

class ChatPanel : public GameTest {
protected:
    static void SetUpTestSuite() {
        CreateForm(BindScreens);
        // The focus only moves inside the active window.
        form->show();
        form->activateWindow();
        windowActive = QTest::qWaitForWindowActive(form);
    }
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(windowActive);
        form->SetClientWidth(400);
        form->SetClientHeight(800);
        form->Login->SetVisible(false);
        form->MainMenu->SetVisible(true);
        form->Chat->SetHeight(271);
        Hero.NickName = kChatNick;
        for (const Channel& c : Channels()) {
            if (c.Edit) {
                c.Edit->SetText(QString());
                c.Edit->SetTagString(QString());
                c.Edit->ResetFocus();
            }
        }
        form->Text97->Click();
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override {
        form->Button128->SetEnabled(true);
        EXPECT_TRUE(EndConnection());
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }

    static std::vector<Channel> Channels() {
        return {{form->Text97, form->GlobalChat, form->GlobalChatMemo, form->GlobalChatEdit, &UnreadGlobal},
                {form->Text98, form->TradeChat, form->TradeChatMemo, form->TradeChatEdit, &UnreadTrade},
                {form->Text99, form->SystemChat, form->SystemChatMemo, nullptr, &UnreadSystem},
                {form->Text100, form->GroupChat, form->GroupChatMemo, form->GroupChatEdit, &UnreadGroup},
                {form->Text101, form->PersonalChat, form->PersonalChatMemo, form->PersonalChatEdit,
                 &UnreadPersonal}};
    }
    // The channel's edit with the focus, the text typed into it as keys, then Return.
    static void TypeAndReturn(TEdit* edit, const QString& preset, const QString& typed) {
        edit->SetText(preset);
        edit->SetFocus();
        ASSERT_TRUE(edit->IsFocused()) << edit->Name().toStdString();
        edit->GoToTextEnd();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // The tap handled, then the reply body that it deferred.
    static void TapLine(TMemo* memo, int line) {
        memo->SetCaretPosition({line, 0});
        memo->OnTap(memo, QPointF());
        EXPECT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        QCoreApplication::sendPostedEvents();
    }
    static bool InFront(TControl* c) { return c->Parent()->ChildList().back() == c; }
    static inline bool windowActive = false;
};

// Each channel's prefix before the text as typed, spaces kept; a bar never gets into the text.
// The edit is emptied and loses the focus, except the personal one, which keeps the quoted nick.
TEST_F(ChatPanel, ReturnSendsTheLineOnItsChannel) {
    CommandSink sent;
    const struct {
        TEdit* edit;
        QString preset, typed;
        QString command, left;
        bool focused;
    } cases[] = {
        {form->GlobalChatEdit, QStringLiteral("Всем"), QStringLiteral("  hi | all "),
         QStringLiteral("#MВсем  hi  all "), QString(), false},
        {form->TradeChatEdit, QStringLiteral("Продам меч"), QString(), QStringLiteral("#T!Продам меч"),
         QString(), false},
        {form->GroupChatEdit, QString(), QStringLiteral("   "), QStringLiteral("#W#   "), QString(), false},
        {form->PersonalChatEdit, QStringLiteral("\"Маша\" привет"), QStringLiteral(" x"),
         QStringLiteral("#P\"Маша\" привет x"), QStringLiteral("\"Маша\""), true},
        // No closing quote after the first character: one quote stays.
        {form->PersonalChatEdit, QStringLiteral("привет"), QString(), QStringLiteral("#Pпривет"),
         QStringLiteral("\""), true},
        {form->PersonalChatEdit, QStringLiteral("\"Маша"), QString(), QStringLiteral("#P\"Маша"),
         QStringLiteral("\""), true},
        {form->PersonalChatEdit, QStringLiteral("\"\" x"), QString(), QStringLiteral("#P\"\" x"),
         QStringLiteral("\"\""), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        TypeAndReturn(c.edit, c.preset, c.typed);
        EXPECT_EQ(sent.Take(), QStringList({c.command}));
        EXPECT_EQ(c.edit->Text(), c.left);
        EXPECT_EQ(c.edit->IsFocused(), c.focused);
        if (c.focused) {
            EXPECT_EQ(c.edit->CaretPosition(), c.left.size());
        }
    }
}

TEST_F(ChatPanel, ReturnInAnEmptyEditAndOtherKeysSendNothing) {
    CommandSink sent;
    for (const Channel& c : Channels()) {
        if (!c.Edit) continue;
        SCOPED_TRACE(c.Edit->Name().toStdString());
        TypeAndReturn(c.Edit, QString(), QString());
        EXPECT_TRUE(sent.Take().isEmpty());
        EXPECT_TRUE(c.Edit->IsFocused());
        c.Edit->SetText(QStringLiteral("text"));
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_A}) {
            SCOPED_TRACE(int(key));
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_TRUE(sent.Take().isEmpty());
            EXPECT_TRUE(c.Edit->IsFocused());
        }
    }
}

// A line on each channel goes to the server as its frame, and the demo writes it back with the
// login name as the sender; a personal line comes back as sent to the quoted nick, who answers.
TEST_F(ChatPanel, EachChannelsLineReachesTheDemoAndComesBackWithTheNick) {
    InstalledCredentialStore store;
    LocalGameServer server;
    ASSERT_TRUE(PlayDemoGameStart(server));

    const struct {
        TEdit* edit;
        QString text, command;
        TMemo* memo;
        QStringList echo;
    } cases[] = {
        {form->GlobalChatEdit,
         QStringLiteral("  Всем привет "),
         QStringLiteral("#M  Всем привет "),
         form->GlobalChatMemo,
         {QStringLiteral("[Игрок]:   Всем привет ")}},
        {form->TradeChatEdit,
         QStringLiteral("Продам a|b"),
         QStringLiteral("#T!Продам ab"),
         form->TradeChatMemo,
         {QStringLiteral("[Игрок]: Продам ab")}},
        {form->GroupChatEdit,
         QStringLiteral("Иду"),
         QStringLiteral("#W#Иду"),
         form->GroupChatMemo,
         {QStringLiteral("[Игрок]: Иду")}},
        {form->PersonalChatEdit,
         QStringLiteral("\"Маша\" Помогу!"),
         QStringLiteral("#P\"Маша\" Помогу!"),
         form->PersonalChatMemo,
         {QStringLiteral("[ОТПРАВЛЕНО][Маша]: Помогу!"),
          QStringLiteral("[ПОЛУЧЕНО][Маша]: Принято, скоро отвечу!")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        TypeAndReturn(c.edit, c.text, QString());
        EXPECT_TRUE(WaitFor([&] { return server.Received().contains(SentFrame(c.command)); }))
            << server.Received().join(u'\n').toStdString();
        // Other players' lines may come between.
        EXPECT_TRUE(WaitFor([&] {
            const QStringList lines = c.memo->Lines().ToStringList();
            return std::all_of(c.echo.begin(), c.echo.end(),
                               [&](const QString& l) { return lines.contains(l); });
        })) << c.memo->Text().toStdString();
    }
}

// The nick of a tapped line is taken from the caret's own line, from its second character up to
// "]:"; a line without "]:" names nobody. The general and trade channels ask how to reply to
// another player; the personal one prefills its edit with the other player's nick, whichever way
// the line went; the group and system channels offer nothing.
TEST_F(ChatPanel, ATappedLineOffersAReplyToItsSender) {
    enum Memo { Global, Trade, Group, System, Personal };
    const struct {
        const char* name;
        Memo memo;
        QStringList lines;
        int caret;
        QString nick;      // the tag strings afterwards ("?" untouched)
        QString question;  // empty: none asked
        QString personal;  // the personal edit's text afterwards
    } cases[] = {
        {"Normal",
         Global,
         {QStringLiteral("[Вася]: Привет"), QStringLiteral("[Гоша]: Ищу группу")},
         0,
         QStringLiteral("Вася"),
         QStringLiteral("Ответить Вася:"),
         QString()},
        {"CaretOnTheLastLine",
         Global,
         {QStringLiteral("[Вася]: Привет"), QStringLiteral("[Гоша]: Ищу группу")},
         1,
         QStringLiteral("Гоша"),
         QStringLiteral("Ответить Гоша:"),
         QString()},
        {"NoColonTakesNothingOfTheNextLine",
         Global,
         {QStringLiteral("Вася сказал привет"), QStringLiteral("[Гоша]: Ищу группу")},
         0,
         QString(),
         QString(),
         QString()},
        {"LastLineWithoutColon",
         Global,
         {QStringLiteral("[Вася]: Привет"), QStringLiteral("Гоша")},
         1,
         QString(),
         QString(),
         QString()},
        {"ColonRightAfterTheBracket",
         Global,
         {QStringLiteral("[]: Привет")},
         0,
         QString(),
         QString(),
         QString()},
        {"OwnLine", Global, {QStringLiteral("[Игрок]: Привет")}, 0, kChatNick, QString(), QString()},
        {"Trade",
         Trade,
         {QStringLiteral("[Торговец]: Продам меч +5")},
         0,
         QStringLiteral("Торговец"),
         QStringLiteral("Ответить Торговец:"),
         QString()},
        {"PersonalReceived",
         Personal,
         {QStringLiteral("[ПОЛУЧЕНО][Маша]: Привет")},
         0,
         QStringLiteral("Маша"),
         QString(),
         QStringLiteral("\"Маша\"")},
        {"PersonalSent",
         Personal,
         {QStringLiteral("[ОТПРАВЛЕНО][Маша]: Привет")},
         0,
         QStringLiteral("Маша"),
         QString(),
         QStringLiteral("\"Маша\"")},
        {"PersonalMarkInLowerCase",
         Personal,
         {QStringLiteral("[получено][Маша]: Привет")},
         0,
         QStringLiteral("Маша"),
         QString(),
         QStringLiteral("\"Маша\"")},
        {"PersonalOwn",
         Personal,
         {QStringLiteral("[ОТПРАВЛЕНО][Игрок]: Привет")},
         0,
         kChatNick,
         QString(),
         QString()},
        {"PersonalNoColon",
         Personal,
         {QStringLiteral("[ПОЛУЧЕНО][Маша] Привет")},
         0,
         QString(),
         QString(),
         QString()},
        {"Group", Group, {QStringLiteral("[Лидер]: Сбор")}, 0, QStringLiteral("?"), QString(), QString()},
        {"System", System, {QStringLiteral("[Вася]: победил")}, 0, QStringLiteral("?"), QString(), QString()},
    };
    const std::vector<Channel> channels = Channels();
    const Channel* byMemo[] = {&channels[0], &channels[1], &channels[3], &channels[2], &channels[4]};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Channel& ch = *byMemo[c.memo];
        ch.Tab->Click();
        form->Areyousure->SetVisible(false);
        for (TEdit* e : {form->GlobalChatEdit, form->TradeChatEdit, form->PersonalChatEdit})
            e->SetTagString("?");
        form->PersonalChatEdit->SetText(QString());
        form->PersonalChatEdit->ResetFocus();
        if (ch.Edit) ch.Edit->SetFocus();
        ch.Memo->Lines().SetText(c.lines.join(u'\n'));
        TapLine(ch.Memo, c.caret);

        if (ch.Edit && ch.Edit != form->PersonalChatEdit) {
            EXPECT_FALSE(ch.Edit->IsFocused());
        }
        EXPECT_EQ(form->Areyousure->Visible(), !c.question.isEmpty());
        if (!c.question.isEmpty()) {
            EXPECT_EQ(form->Text55->Text(), c.question);
            EXPECT_EQ(form->Button102->Text(), QStringLiteral("В чате"));
            EXPECT_EQ(form->Button104->Text(), QStringLiteral("В ЛС"));
        }
        const bool asks = c.memo == Global || c.memo == Trade;
        if (asks) {
            EXPECT_EQ(ch.Edit->TagString(), c.nick);
        }
        EXPECT_EQ(form->PersonalChatEdit->TagString(),
                  c.memo == Personal || asks ? c.nick : QStringLiteral("?"));
        EXPECT_EQ(form->PersonalChatEdit->Text(), c.personal);
        EXPECT_EQ(form->PersonalChatEdit->IsFocused(), !c.personal.isEmpty());
        EXPECT_TRUE(ch.Page->Visible() && InFront(ch.Page)) << "no tap changes the tab";
    }
}

// The body runs after the tap, on the line the pointer hit.
TEST_F(ChatPanel, APointerTapRepliesToTheLineUnderIt) {
    form->GlobalChatMemo->Lines().SetText(
        QStringLiteral("[Вася]: Привет\n[Гоша]: Ищу группу\n[Лиза]: Я с вами"));
    QCoreApplication::sendPostedEvents();
    QPlainTextEdit* editor = form->GlobalChatMemo->Editor();
    const QRect line = editor->cursorRect(QTextCursor(editor->document()->findBlockByNumber(1)));
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, line.center());
    ASSERT_TRUE(WaitFor([] { return form->Areyousure->Visible(); }));
    EXPECT_EQ(form->Text55->Text(), QStringLiteral("Ответить Гоша:"));
}

// "В чате" starts a reply in the tapped line's channel; "В ЛС" opens the personal channel as its
// tab does (the channel shown before hides and counts its new lines), clears its count and
// addresses the nick.
TEST_F(ChatPanel, TheQuestionRepliesInTheChannelOrPrivately) {
    const struct {
        const char* name;
        TLayout* page;
        TText* tab;
        TMemo* memo;
        TEdit* edit;
        TButton* answer;
    } cases[] = {
        {"GlobalInChat", form->GlobalChat, form->Text97, form->GlobalChatMemo, form->GlobalChatEdit,
         form->Button102},
        {"TradeInChat", form->TradeChat, form->Text98, form->TradeChatMemo, form->TradeChatEdit,
         form->Button102},
        {"GlobalPrivately", form->GlobalChat, form->Text97, form->GlobalChatMemo, form->GlobalChatEdit,
         form->Button104},
        {"TradePrivately", form->TradeChat, form->Text98, form->TradeChatMemo, form->TradeChatEdit,
         form->Button104},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.tab->Click();
        UnreadPersonal = 4;
        form->PersonalChatEdit->SetText(QStringLiteral("\"Кто-то\" старое"));
        c.memo->Lines().SetText(QStringLiteral("[Торговец]: Продам меч"));
        TapLine(c.memo, 0);
        ASSERT_TRUE(form->Areyousure->Visible());
        c.answer->Click();
        EXPECT_FALSE(form->Areyousure->Visible());
        if (c.answer == form->Button102) {
            EXPECT_EQ(c.edit->Text(), QStringLiteral("Торговец, "));
            EXPECT_TRUE(c.edit->IsFocused());
            EXPECT_EQ(c.edit->CaretPosition(), c.edit->Text().size());
            EXPECT_TRUE(InFront(c.page));
            EXPECT_EQ(UnreadPersonal, 4);
            continue;
        }
        EXPECT_EQ(form->PersonalChatEdit->Text(), QStringLiteral("\"Торговец\""));
        EXPECT_TRUE(form->PersonalChatEdit->IsFocused());
        EXPECT_EQ(UnreadPersonal, 0);
        EXPECT_TRUE(form->PersonalChat->Visible());
        EXPECT_TRUE(InFront(form->PersonalChat));
        for (const Channel& ch : Channels())
            EXPECT_EQ(ch.Page->Visible(), ch.Page == form->PersonalChat) << ch.Page->Name().toStdString();
        const int32_t* unread = c.page == form->GlobalChat ? &UnreadGlobal : &UnreadTrade;
        const int32_t counted = *unread;
        Receive(c.page == form->GlobalChat ? QStringLiteral("#M[Вася]: ещё строка")
                                           : QStringLiteral("#T[Вася]: ещё строка"));
        EXPECT_EQ(*unread, counted + 1);
        for (const Channel& ch : Channels())
            EXPECT_EQ(ch.Tab->TextSettings().FontColor(), ch.Tab == form->Text101 ? kWhite : kGrey);
    }
}

TEST_F(ChatPanel, ATabShowsItsChannelAndClearsItsCount) {
    const std::vector<Channel> channels = Channels();
    for (const Channel& chosen : channels) {
        SCOPED_TRACE(chosen.Tab->Name().toStdString());
        for (const Channel& c : channels) *c.Unread = 7;
        chosen.Tab->Click();
        for (const Channel& c : channels) {
            const bool it = &c == &chosen;
            EXPECT_EQ(*c.Unread, it ? 0 : 7) << c.Tab->Name().toStdString();
            EXPECT_EQ(c.Tab->TextSettings().FontColor(), it ? kWhite : kGrey) << c.Tab->Name().toStdString();
            EXPECT_EQ(c.Page->Visible(), it) << c.Page->Name().toStdString();
        }
        EXPECT_TRUE(InFront(chosen.Page));
    }
}

// The panel's top edge follows the pointer's vertical movement from where the press was, within
// 300 to 600 from the form's top; the chat is the rest of the form's height. On a form lower than
// 600 the bar itself stays to be dragged back.
TEST_F(ChatPanel, DraggingTheBarResizesTheChatWithinItsBounds) {
    const struct {
        int formHeight;
        float dx, dy;
        float height;
    } cases[] = {
        {800, 0, -100, 371},   // top 429
        {800, 60, -100, 371},  // the horizontal movement does not count
        {800, 0, 50, 221},     // top 579
        {800, 0, -229, 500},   // top 300 exactly
        {800, 0, -400, 500},   // above 300: 300
        {800, 0, 71, 200},     // top 600 exactly
        {800, 0, 300, 200},    // below 600: 600
        {620, 0, -30, 301},    // top 319
        {620, 0, 200, 71},     // top 549
        {620, 0, 300, 25},     // top 600 leaves only the bar's height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.formHeight << " " << c.dx << " " << c.dy);
        form->SetClientHeight(c.formHeight);
        form->Chat->SetHeight(271);
        QCoreApplication::sendPostedEvents();
        TSplitter* bar = form->Splitter2;
        const QPointF press = bar->LocalToAbsolute({20, 12});
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(20, 12));
        // Half way, then the end, each in the bar's coordinates as the bar stands then.
        for (float share : {0.5f, 1.0f}) {
            const QPointF at = bar->AbsoluteToLocal(press + QPointF(c.dx * share, c.dy * share));
            QTest::mouseMove(bar, at.toPoint());
        }
        EXPECT_FLOAT_EQ(form->Chat->Height(), c.height);
        QTest::mouseRelease(bar, Qt::LeftButton, {},
                            bar->AbsoluteToLocal(press + QPointF(c.dx, c.dy)).toPoint());
        // After the release a move changes nothing.
        bar->OnMouseMove(bar, {}, 20, -40);
        EXPECT_FLOAT_EQ(form->Chat->Height(), c.height);
    }
}

// The Back button on the bar is pressed, not dragged: a press on it, also one that reaches the
// bar (a disabled button), starts no drag.
TEST_F(ChatPanel, APressOnTheBackButtonStartsNoDrag) {
    TSplitter* bar = form->Splitter2;
    TButton* back = form->Button128;
    const QPointF onBack = back->BoundsRect().center();
    // Released away from the button: no click of it.
    QTest::mousePress(back, Qt::LeftButton, {}, back->LocalRect().center().toPoint());
    QTest::mouseMove(bar, QPoint(20, -100));
    QTest::mouseRelease(back, Qt::LeftButton, {}, QPoint(-500, -500));
    EXPECT_FLOAT_EQ(form->Chat->Height(), 271);
    back->SetEnabled(false);
    bar->OnMouseDown(bar, TMouseButton::Left, {}, float(onBack.x()), float(onBack.y()));
    bar->OnMouseMove(bar, {}, float(onBack.x()), float(onBack.y() - 100));
    EXPECT_FLOAT_EQ(form->Chat->Height(), 271);
    bar->OnMouseUp(bar, TMouseButton::Left, {}, float(onBack.x()), float(onBack.y() - 100));
}

}  // namespace

// Server messages as the player meets them: the form against the local game server over a real
// socket (each test on a free loopback address), the scenarios shipped for local runs: refused
// logins, the registration answers and the demo's game start, chat, group, quests and group
// invitation.
#include "form/form1.h"
#include "game/state.h"
#include "net/connection.h"
#include "platform/settings.h"
#include "platform/urlopener.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/connection_end.h"
#include "tests/support/game_start.h"
#include "tests/support/local_game_server.h"
#include "tests/support/memory_credential_store.h"
#include "tests/support/test_env.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/listbox.h"
#include "ui/memo.h"
#include "ui/multiview.h"
#include "ui/popupbox.h"
#include "ui/shapes.h"
#include "ui/switch.h"
#include "ui/text.h"
#include "ui/timer.h"

#include <gtest/gtest.h>

namespace {

// Joins the lines with '\n' so that a whole memo can be compared with one string; an empty list
// gives an empty string.
QString Lines(TStrings& strings) {
    return strings.ToStringList().join(u'\n');
}

// The suite builds its form once in SetUpTestSuite, so every test runs on the same form, and SetUp
// has to undo the network state and the shown panels that the test before it left.
class Messages : public GameTest {
protected:
    static void SetUpTestSuite() { CreateForm(BindScreens); }
    void SetUp() override {
        GameTest::SetUp();
        // The pump, the last error and the registration flag are globals that live across tests;
        // Register turns the flag on, and resetting it here keeps the next test's connection a
        // plain login.
        Net::Pump = TPumpState();
        Net::LastNetError.clear();
        Net::RegistrationMode = false;
        // These are the credentials the demo expects: its received login frame carries
        // "login|pass|", and the credential store ends up holding "pass".
        form->Edit1->SetText(QStringLiteral("login"));
        form->Edit2->SetText(QStringLiteral("pass"));
        form->Switch2->SetIsChecked(false);  // group invitations are asked, not refused
        // With the notice, login, registration and group panels hidden, any of them the test later
        // finds visible was shown by this test's server messages.
        for (TControl* c : {static_cast<TControl*>(form->Areyousure), static_cast<TControl*>(form->Login),
                            static_cast<TControl*>(form->RegisterMenu), static_cast<TControl*>(form->Group)})
            c->SetVisible(false);
    }
    void TearDown() override {
        // The connection has to end before the next test starts its own server; a failure here
        // means a client thread was still running.
        EXPECT_TRUE(EndConnection());
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }
    // Starts the server with the scenario and connects the form to it.
    void Connect(LocalGameServer& server, const char* scenario) {
        // This fatal assertion returns only from Connect, not from the calling test. The client is
        // pointed at the server's address before StartConnection, so the form never dials the
        // address a previous server used.
        ASSERT_TRUE(server.Start(LocalGameServer::Scenario(scenario)));
        PointClientAt(server.Address());
        form->StartConnection();
    }
    static bool NoticeShows(const QString& text) {
        // Polls for both conditions together: Text55 can still hold an earlier notice's text while
        // Areyousure is hidden, so a visible panel with the expected text is needed.
        return WaitFor([&] { return form->Areyousure->Visible() && form->Text55->Text() == text; });
    }
    // The login fields are emptied so that the success test can see them filled from the
    // registration. Edit5 and Edit6 are the nick and password that end up in Edit1 and Edit2.
    void Register(LocalGameServer& server, const char* scenario) {
        Net::RegistrationMode = true;
        form->Edit1->SetText(QString());
        form->Edit2->SetText(QString());
        form->Edit5->SetText(QStringLiteral("Новичок"));
        form->PopupBox1->SetItemIndex(0);
        form->Edit6->SetText(QStringLiteral("секрет"));
        form->Edit7->SetText(QStringLiteral("new@example.org"));
        form->Edit9->SetText(QString());
        Connect(server, scenario);
    }
};

TEST_F(Messages, RefusedLoginShowsItsNoticeOverTheLoginScreenAndKeepsTheConnection) {
    struct Case {
        const char* scenario;
        QString text;
        QString caption;
        QStringList opened;  // what the button opens
    };
    // The first refusal's button only closes the notice and opens nothing. The outdated-client
    // refusal's button opens the site's download address.
    const Case cases[] = {
        {"login_refused_errorip.txt",
         QStringLiteral("Неверный логин\\пароль."),
         QStringLiteral("Я понял"),
         {}},
        {"login_refused_erroriv.txt",
         QStringLiteral("Вы используете устаревшую версию клиента.\r\nПожалуйста, обновите клиент."),
         QStringLiteral("Обновить"),
         {AppSettings::WebSiteAddress() + QStringLiteral("/download/")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // Each case starts with no recorded openings, a hidden notice and its own server, so
        // nothing is carried over from the previous case.
        Opened.clear();
        form->Areyousure->SetVisible(false);
        LocalGameServer server;
        Connect(server, c.scenario);
        ASSERT_TRUE(NoticeShows(c.text)) << form->Text55->Text().toStdString();
        EXPECT_EQ(form->Button102->Text(), c.caption);
        EXPECT_TRUE(form->Button102->Visible());
        EXPECT_FALSE(form->Button104->Visible());
        EXPECT_TRUE(form->Login->Visible());
        EXPECT_FALSE(form->LoadScreen->Visible());
        // A refused login keeps the client thread alive, which is why each case closes the
        // connection itself at the end.
        EXPECT_NE(Net::ClientThread, nullptr);  // the server may still take another login

        form->Button102->Click();
        EXPECT_FALSE(form->Areyousure->Visible());
        EXPECT_EQ(Opened, c.opened);
        ASSERT_TRUE(CloseConnectionAndWait());
    }
}

TEST_F(Messages, DemoStartsTheGameFillsTheChatTheGroupAndTheQuestsThenAsksToJoinTheGroup) {
    // The item pictures are written before the game starts, because the slot-image width check
    // below compares against them.
    ASSERT_TRUE(WriteGameStartPicturesUpTo(600));
    // The installed in-memory store lets the test read back the password that a successful login
    // saves.
    InstalledCredentialStore store;
    LocalGameServer server;
    Connect(server, "demo.txt");
    // The invitation is the last message sent at once: once it is asked, every earlier one was
    // handled.
    const QString question = QStringLiteral("Игрок Гоша приглашает Вас в группу. Вы согласны вступить?");
    // The streamed text is printed on failure so that a different notice can be diagnosed.
    ASSERT_TRUE(NoticeShows(question)) << form->Text55->Text().toStdString();

    // The game start: the demo's knight in the village, the side menu open, the bag filled.
    EXPECT_TRUE(form->MainMenu->Visible());
    EXPECT_FALSE(form->LoadScreen->Visible());
    EXPECT_TRUE(form->Village->Visible());
    EXPECT_TRUE(form->LeftMenu->Enabled());  // opened, then closed by the invitation's question
    // Level 12 with 21600 experience needed and 540 maximum health are the demo knight's values
    // after the game start.
    EXPECT_EQ(Hero.Lvl, 12);
    EXPECT_EQ(Hero.ExpNeed, 21600);
    EXPECT_EQ(Hero.HPMax, 540);
    EXPECT_TRUE(form->Button106->Visible()) << "the village menu's premium shop, \"Магазин\"";
    EXPECT_EQ(Hero.Slot[9].Enchant, 3);
    EXPECT_EQ(Hero.Slot[1].Image->Bitmap().Width(), ItemPictureWidth(Hero.Slot[1].Item));
    EXPECT_EQ(store.Entry(QStringLiteral("saved-password")), std::optional<QString>(QStringLiteral("pass")));
    EXPECT_EQ(form->Button102->Text(), QStringLiteral("Да"));
    EXPECT_EQ(form->Button104->Text(), QStringLiteral("Нет"));
    EXPECT_TRUE(form->Button104->Visible());

    // Each line in its channel, without the tag or the server's markers.
    EXPECT_EQ(Lines(form->GlobalChatMemo->Lines()),
              QStringLiteral("[Вася]: Всем привет! Кто идёт на босса?"));
    EXPECT_EQ(Lines(form->TradeChatMemo->Lines()), QStringLiteral("[Торговец]: Продам меч +5, недорого"));
    EXPECT_EQ(Lines(form->GroupChatMemo->Lines()),
              QStringLiteral("[Лидер]: Собираемся у входа в подземелье"));
    EXPECT_EQ(Lines(form->PersonalChatMemo->Lines()),
              QStringLiteral("[ПОЛУЧЕНО][Маша]: Привет, поможешь с квестом?"));
    // The system page is compared line by line, because it holds five separate messages in arrival
    // order.
    EXPECT_EQ(form->SystemChatMemo->Lines().ToStringList(),
              QStringList({QStringLiteral("Ваш чат заблокирован на 10 мин."),
                           QStringLiteral("Добро пожаловать на локальный сервер Korvalend"),
                           QStringLiteral("Новость: двойной опыт до конца недели!"),
                           QStringLiteral("Сервер будет перезагружен в 03:00 по Москве"),
                           QStringLiteral("Игрок Вася победил Кровавого Рыцаря!")}));
    // The general page is the one open at start; the others count their unread lines.
    EXPECT_EQ(UnreadGlobal, 0);
    EXPECT_EQ(UnreadTrade, 1);
    EXPECT_EQ(UnreadGroup, 1);
    EXPECT_EQ(UnreadPersonal, 1);
    EXPECT_EQ(UnreadSystem, 5);  // the chat ban's line among them

    EXPECT_EQ(form->PlayersinGroup->Items().ToStringList(),
              QStringList({QStringLiteral("Лидер"), QStringLiteral("Вася"), QStringLiteral("Маша")}));
    EXPECT_EQ(Hero.GroupLeader, QStringLiteral("Лидер"));
    EXPECT_TRUE(form->Group->Visible());
    // The group panel is as tall as its title and its button plus 30 for each member; the three
    // players give 3 * 30 = 90.
    EXPECT_FLOAT_EQ(form->Group->Height(), form->Text62->Height() + form->Button129->Height() + 3 * 30);

    EXPECT_EQ(form->ListBox1->Items().ToStringList(),
              QStringList({QStringLiteral("Крысы в подвале"), QStringLiteral("Потерянный амулет"),
                           QStringLiteral("Гнездо гарпий")}));
    // With no current quest, the available list is the page shown.
    EXPECT_TRUE(Hero.CurrentQuest.isEmpty());
    EXPECT_TRUE(form->AvailableQuests->Visible());
    EXPECT_FALSE(form->CurrentQuest->Visible());

    // "Да" joins the inviter's group; no quest description was asked for before it.
    form->Button102->Click();
    EXPECT_FALSE(form->Areyousure->Visible());
    // The client sends four frames by itself: platform, login, settings and location. The fifth,
    // EnterToGroup with the inviter's name, is sent only after "Да", and it is the only reply to
    // the invitation.
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 5; }));
    EXPECT_EQ(
        server.Received(),
        QStringList({QStringLiteral("15|Platform|MacOS|"), QStringLiteral("26|0|Login||1.0.2|login|pass|"),
                     QStringLiteral("30|0|Settings|10|10|||0||0|-1||||"), QStringLiteral("13|0|Location|0|"),
                     QStringLiteral("20|0|EnterToGroup|Гоша|")}));
}

TEST_F(Messages, SuccessfulRegistrationFillsTheLoginAndLeadsToTheLoginScreen) {
    LocalGameServer server;
    // The server's answer comes on a registration connection, so the login fields start empty and
    // are filled only by that answer.
    Register(server, "registration_ok.txt");
    ASSERT_TRUE(NoticeShows(QStringLiteral("Аккаунт зарегистрирован"))) << form->Text55->Text().toStdString();
    // The answer closes the connection; its end keeps the notice and the registration screen.
    ASSERT_TRUE(ConnectionThreadGone());
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(form->Text55->Text(), QStringLiteral("Аккаунт зарегистрирован"));
    EXPECT_EQ(form->Button102->Text(), QStringLiteral("Я понял"));
    EXPECT_FALSE(form->Button104->Visible());
    EXPECT_TRUE(form->RegisterMenu->Visible());
    // The registered nick and password are copied into the login fields, so the next login uses
    // them.
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("Новичок"));
    EXPECT_EQ(form->Edit2->Text(), QStringLiteral("секрет"));

    // "Я понял" after a successful registration leaves the registration screen for the login
    // screen.
    form->Button102->Click();
    EXPECT_TRUE(form->Login->Visible());
    EXPECT_FALSE(form->RegisterMenu->Visible());
    EXPECT_FALSE(form->Areyousure->Visible());
}

TEST_F(Messages, FailedRegistrationListsEveryReasonAndLeadsBackToRegistration) {
    LocalGameServer server;
    Register(server, "registration_failed.txt");
    // Each refusal reason is on its own line after the heading, and every line ends with "\r\n",
    // the last one included.
    const QString text = QStringLiteral(
        "Произошла ошибка при регистрации:\r\nВведен недопустимый ник\r\nДанный ник или e-mail уже "
        "используется\r\n");
    ASSERT_TRUE(NoticeShows(text)) << form->Text55->Text().toStdString();
    ASSERT_TRUE(ConnectionThreadGone());
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(form->Text55->Text(), text);
    EXPECT_EQ(form->Button102->Text(), QStringLiteral("Я понял"));
    EXPECT_TRUE(form->RegisterMenu->Visible());
    EXPECT_TRUE(form->Edit1->Text().isEmpty());  // nothing to log in with

    // After a failure the same button returns to the registration form, so the player can correct
    // the fields.
    form->Button102->Click();
    EXPECT_TRUE(form->RegisterMenu->Visible());
    EXPECT_FALSE(form->Login->Visible());
    EXPECT_FALSE(form->Areyousure->Visible());
}

}  // namespace

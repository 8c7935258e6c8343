// The connection as the player meets it: the form against the local game server over a real
// socket (each test on a free loopback address), the saved settings and password, the
// single-instance rule and the dimmer tap.
#include "form/form1.h"
#include "game/state.h"
#include "net/connection.h"
#include "platform/credentials.h"
#include "platform/documents.h"
#include "platform/launchedapps.h"
#include "platform/tcpclient.h"
#include "screens/screens.h"
#include "tests/support/connection_end.h"
#include "tests/support/local_game_server.h"
#include "tests/support/memory_credential_store.h"
#include "tests/support/test_env.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/popupbox.h"
#include "ui/shapes.h"
#include "ui/switch.h"
#include "ui/text.h"
#include "ui/timer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace {

const QString kNoticePrefix = QStringLiteral("Соединение с сервером прервано: \r\n");

class Connection : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Application->OnException = [](const QString& text) { Reported() << text; };
        Credentials::SetStore(&Store());
        form = new TForm1(Application, BindScreens);
        for (TComponent* c : form->ComponentList())
            if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
    }
    static void TearDownTestSuite() {
        delete form;
        form = nullptr;
        Credentials::SetStore(nullptr);
        Application->OnException = nullptr;
    }
    void SetUp() override {
        Net::Pump = TPumpState();
        Net::LastNetError.clear();
        Net::RegistrationMode = false;
        Reported().clear();
        form->Edit1->SetText(QStringLiteral("login"));
        form->Edit2->SetText(QStringLiteral("pass"));
        form->Areyousure->SetVisible(false);
        form->Login->SetVisible(false);
        form->Trade->SetVisible(false);
        Credentials::SetStore(&Store());
        Store().Refuse(false);
        Store().Remove(QStringLiteral("saved-password"));
        QFile::remove(Documents::PathOf(QStringLiteral("Settings.ini")));
    }
    void TearDown() override {
        // Work that a test deferred past its input event (the side-menu switch's write of the
        // settings file, when a start read the switch) ends inside that test, not in the next one.
        EXPECT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(CloseConnectionAndWait());
        form->Timer1->SetEnabled(false);
        form->Timer2->SetEnabled(false);
        EXPECT_TRUE(Reported().isEmpty()) << Reported().join(u'\n').toStdString();
    }
    static bool Disconnected() { return ConnectionThreadGone(); }
    static void WriteSettings(const QByteArray& text) {
        QFile f(Documents::PathOf(QStringLiteral("Settings.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Readies a start of play: the local server for a login, `settings` as Settings.ini (none
    // when empty), both edits empty and a saved password in the store.
    static void ReadyStart(LocalGameServer& server, MemoryCredentialStore& store,
                           const QByteArray& settings) {
        ASSERT_TRUE(server.Start(LocalGameServer::Scenario("login_open.txt")));
        PointClientAt(server.Address());
        QFile::remove(Documents::PathOf(QStringLiteral("Settings.ini")));
        if (!settings.isEmpty()) WriteSettings(settings);
        ASSERT_TRUE(store.Put(QStringLiteral("saved-password"), QStringLiteral("stored")));
        form->Edit1->SetText(QString());
        form->Edit2->SetText(QString());
        form->LoadScreen->SetVisible(false);
    }
    static QString ReadSettings() {
        QFile f(Documents::PathOf(QStringLiteral("Settings.ini")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static MemoryCredentialStore& Store() {
        static MemoryCredentialStore s;
        return s;
    }
    static QStringList& Reported() {
        static QStringList r;
        return r;
    }
    static TForm1* form;
};

TForm1* Connection::form = nullptr;

TEST_F(Connection, LoginSendsGreetingThenLoginLineAndDropsCommandsWithoutThread) {
    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("login_open.txt")));
    PointClientAt(server.Address());
    ASSERT_EQ(Net::ClientThread, nullptr);
    Net::SendCommand(QStringLiteral("Dropped|"));  // no thread: goes nowhere, not even later

    form->StartConnection();
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 2; }));
    EXPECT_EQ(server.Received(), QStringList({QStringLiteral("15|Platform|MacOS|"),
                                              QStringLiteral("26|0|Login||1.0.2|login|pass|")}));
    EXPECT_FALSE(form->Login->Visible());
    EXPECT_TRUE(form->LoadScreen->Visible());
    EXPECT_EQ(form->Text60->Text(), QStringLiteral("Вход в игру..."));
    // The server's key line comes back through the socket, the buffer and the pump.
    EXPECT_TRUE(WaitFor([] { return Net::Pump.ServerKey == 4; }));
}

// The login screen's action while the first target is still refused: the attempt goes on to the
// fall-back address instead of being given up.
TEST_F(Connection, LoginScreenDuringTheAttemptKeepsTheFallBacks) {
    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("login_open.txt")));
    const RefusingPort refusing(26502);
    ASSERT_TRUE(refusing.Taken());
    PointClientAt(server.Address());
    qputenv("KORVALEND_GAME_SERVER_HOST", refusing.Address().toUtf8());

    form->StartConnection();
    form->GoToLogin->Execute();
    EXPECT_TRUE(WaitFor([&] { return server.Received().size() >= 2; }));
    EXPECT_TRUE(Net::ConnectionOpen());

    // Once open, the same action closes it.
    form->GoToLogin->Execute();
    EXPECT_TRUE(Disconnected());
}

TEST_F(Connection, RegistrationSendsTheRegistrationLine) {
    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("registration.txt")));
    PointClientAt(server.Address());
    Net::RegistrationMode = true;
    form->Edit5->SetText(QStringLiteral("Вася"));
    form->PopupBox1->SetItemIndex(3);  // "Призыватель", class 4
    form->Edit6->SetText(QStringLiteral("pw"));
    form->Edit7->SetText(QStringLiteral("a@b.c"));
    form->Edit9->SetText(QString());

    form->StartConnection();
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 2; }));
    EXPECT_EQ(server.Received(),
              QStringList({QStringLiteral("15|Platform|MacOS|"),
                           QStringLiteral("41|0|CREATEACCOUNTFROMSITE|Вася|4|pw|a@b.c||")}));
    // A registration connection that ends returns to the registration screen.
    Net::CloseConnection();
    ASSERT_TRUE(Disconnected());
    EXPECT_FALSE(Net::RegistrationMode);
    EXPECT_TRUE(form->RegisterMenu->Visible());
    EXPECT_FALSE(form->Areyousure->Visible());
}

TEST_F(Connection, CleanCloseByTheServerShowsLoginAndNoNotice) {
    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("login_close.txt")));
    PointClientAt(server.Address());
    form->StartConnection();
    ASSERT_TRUE(Disconnected());
    EXPECT_TRUE(server.Log().contains(QStringLiteral("\nclose")));
    EXPECT_TRUE(form->Login->Visible());
    EXPECT_FALSE(form->LoadScreen->Visible());
    EXPECT_FALSE(form->Areyousure->Visible());
    EXPECT_TRUE(Net::LastNetError.isEmpty());
    EXPECT_FALSE(form->Timer1->Enabled());
}

TEST_F(Connection, RefusedConnectionShowsThePlatformsMessage) {
    // Nobody listens on this address; the last attempt's message is what the player reads.
    const RefusingPort refusing(26502);
    ASSERT_TRUE(refusing.Taken());
    const QString v6 = QStringLiteral("::ffff:") + refusing.Address();
    PointClientAt(refusing.Address(), v6);
    QString platformMessage;
    try {
        QtTcpClient().Connect(v6, 26502, TIpVersion::V6);
    } catch (const Exception& e) {
        platformMessage = e.Message();
    }
    ASSERT_EQ(platformMessage, QStringLiteral("Connection refused"));

    form->StartConnection();
    ASSERT_TRUE(Disconnected());
    EXPECT_TRUE(form->Login->Visible());
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(form->Text55->Text(), kNoticePrefix + platformMessage);
    EXPECT_EQ(form->Button102->Text(), QStringLiteral("Хорошо"));
    EXPECT_FALSE(form->Button104->Visible());
}

TEST_F(Connection, ClearTextPasswordMovesIntoTheStoreAndLoginStillWorks) {
    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("login_open.txt")));
    PointClientAt(server.Address());
    WriteSettings("[Login]\r\nLogin=Игрок=1;\r\nPassword=secret\r\n[Main]\r\nMenuButtons=1\r\n");
    form->Edit1->SetText(QString());
    form->Edit2->SetText(QString());

    form->EnterToGame();
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("Игрок=1;"));
    EXPECT_TRUE(WaitFor([&] {
        return ReadSettings() == QStringLiteral("[Login]\r\nLogin=Игрок=1;\r\n[Main]\r\nMenuButtons=1\r\n");
    })) << ReadSettings().toStdString();
    EXPECT_EQ(Store().Entry(QStringLiteral("saved-password")),
              std::optional<QString>(QStringLiteral("secret")));
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 2; }));
    EXPECT_EQ(server.Received().value(1), QStringLiteral("31|0|Login||1.0.2|Игрок=1;|secret|"));
}

// A store that refuses the password (no Secret Service, a locked keyring) or does not answer
// (a keyring that cannot be unlocked and cannot ask) leaves the clear-text one in the file, the
// player's only copy, and the start logs in with it at once. A save answered late still takes the
// password out of the file.
TEST_F(Connection, ClearTextPasswordLogsInAndStaysUntilTheStoreTakesIt) {
    const QByteArray settings = "[Login]\r\nLogin=player\r\nPassword=secret\r\n";
    enum class Answer { Refused, None };
    for (Answer answer : {Answer::Refused, Answer::None}) {
        SCOPED_TRACE(answer == Answer::Refused ? "refused" : "no answer");
        LocalGameServer server;
        ASSERT_TRUE(server.Start(LocalGameServer::Scenario("login_open.txt")));
        PointClientAt(server.Address());
        WriteSettings(settings);
        InstalledSilentStore silent;
        MemoryCredentialStore& used = answer == Answer::Refused ? Store() : silent;
        Credentials::SetStore(&used);
        used.Refuse(answer == Answer::Refused);
        form->Edit1->SetText(QString());
        form->Edit2->SetText(QString());

        form->EnterToGame();
        ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 2; }));
        EXPECT_EQ(server.Received().value(1), QStringLiteral("29|0|Login||1.0.2|player|secret|"));
        EXPECT_EQ(ReadSettings(), QString::fromUtf8(settings));
        used.Refuse(false);
        EXPECT_EQ(used.Entry(QStringLiteral("saved-password")), std::nullopt);
        EXPECT_TRUE(CloseConnectionAndWait());
        if (answer == Answer::Refused) continue;

        // The keyring's prompt is answered at last, after the game has long gone on.
        ASSERT_EQ(silent.Held(), 1);
        silent.AnswerHeld();
        EXPECT_TRUE(WaitFor([&] { return ReadSettings() == QStringLiteral("[Login]\r\nLogin=player\r\n"); }))
            << ReadSettings().toStdString();
        EXPECT_EQ(silent.Entry(QStringLiteral("saved-password")),
                  std::optional<QString>(QStringLiteral("secret")));
    }
}

// With a login and no password in the file the start asks the store behind the loading screen.
// While the store does not answer, the login screen asks after a while; an answer that comes later
// still logs in while the player has typed nothing.
TEST_F(Connection, StartWaitsForTheStoreBehindTheLoadingScreenThenAsks) {
    LocalGameServer server;
    InstalledSilentStore silent;
    ASSERT_NO_FATAL_FAILURE(ReadyStart(server, silent, "[Login]\r\nLogin=player\r\n"));

    form->EnterToGame();
    EXPECT_TRUE(form->LoadScreen->Visible());
    EXPECT_FALSE(form->Login->Visible());
    EXPECT_EQ(Net::ClientThread, nullptr);
    ASSERT_TRUE(WaitFor([&] { return form->Login->Visible(); }, 20000));
    EXPECT_FALSE(form->LoadScreen->Visible());
    EXPECT_TRUE(form->Edit2->Text().isEmpty());

    silent.AnswerHeld();
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 2; }));
    EXPECT_EQ(server.Received().value(1), QStringLiteral("29|0|Login||1.0.2|player|stored|"));
}

// A store answer that comes once the login screen is up logs in (as above) only with the file's
// login in the login edit and nothing typed: what the player typed stays as it is. Without a login
// in the file nothing could log in, so the start asks the store nothing and shows the login screen
// at once.
TEST_F(Connection, LateStoreAnswerDoesNothingWithoutTheFilesLoginOrAfterTyping) {
    struct Case {
        const char* name;
        QByteArray settings;                // empty: no Settings.ini, a first start
        QString typedLogin, typedPassword;  // what the player types before the answer; null: nothing
    };
    const Case cases[] = {
        {"a password typed", "[Login]\r\nLogin=player\r\n", {}, QStringLiteral("typed")},
        {"another login typed", "[Login]\r\nLogin=player\r\n", QStringLiteral("other"), {}},
        {"first start", {}, {}, {}},
        {"no login in the file", "[Main]\r\nMenuButtons=1\r\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalGameServer server;
        InstalledSilentStore silent;
        ASSERT_NO_FATAL_FAILURE(ReadyStart(server, silent, c.settings));
        const bool fileHasLogin = c.settings.contains("Login=");

        form->EnterToGame();
        // Without a login the login screen is up before the store heard of the start.
        EXPECT_EQ(form->Login->Visible(), !fileHasLogin);
        EXPECT_EQ(silent.Held(), fileHasLogin ? 1 : 0);
        ASSERT_TRUE(WaitFor([&] { return form->Login->Visible(); }, 20000));
        EXPECT_FALSE(form->LoadScreen->Visible());
        if (!c.typedLogin.isNull()) form->Edit1->SetText(c.typedLogin);
        if (!c.typedPassword.isNull()) form->Edit2->SetText(c.typedPassword);
        const QString login = form->Edit1->Text();

        // Answers run in the order of the calls: once this one has run, the start's has too.
        bool answered = false;
        Credentials::Read(QStringLiteral("probe"), [&](const std::optional<QString>&) { answered = true; });
        silent.AnswerHeld();
        ASSERT_TRUE(WaitFor([&] { return answered; }));
        EXPECT_EQ(Net::ClientThread, nullptr);
        EXPECT_TRUE(form->Login->Visible());
        EXPECT_FALSE(form->LoadScreen->Visible());
        EXPECT_EQ(form->Edit1->Text(), login);
        EXPECT_EQ(form->Edit2->Text(), c.typedPassword);
        EXPECT_EQ(server.Received(), QStringList());
    }
}

TEST_F(Connection, SettingsWithoutMainSectionKeepTheSwitchAndAskForLogin) {
    WriteSettings("[Login]\nLogin=player\n");
    // The switch's own handler writes the file once the event has passed, which the wait for the
    // store's answer lets happen: here only the start reads it.
    const auto rebind = qScopeGuard(
        [handler = std::exchange(form->Switch5->OnSwitch, nullptr)] { form->Switch5->OnSwitch = handler; });
    for (bool state : {true, false}) {
        form->Switch5->SetIsChecked(state);
        form->Edit1->SetText(QString());
        form->Edit2->SetText(QString());
        form->Login->SetVisible(false);
        form->EnterToGame();
        EXPECT_EQ(form->Switch5->IsChecked(), state);
        EXPECT_EQ(form->Edit1->Text(), QStringLiteral("player"));
        // No saved password: no connection, the login screen asks once the store has answered.
        EXPECT_TRUE(WaitFor([&] { return form->Login->Visible(); }));
        EXPECT_EQ(Net::ClientThread, nullptr);
    }
    EXPECT_EQ(ReadSettings(), QStringLiteral("[Login]\nLogin=player\n"));
}

TEST_F(Connection, SecondCopyEndsItself) {
    // Terminated() cannot be undone: the cases that must not end the program come first, and a
    // program already ended (a repeated run) cannot show them.
    if (Application->Terminated()) GTEST_SKIP() << "the application was terminated before";
    struct Case {
        QStringList apps;
        bool terminates;
    };
    const Case cases[] = {
        {{QStringLiteral("bash"), QStringLiteral("Korvalend")}, false},
        {{QStringLiteral("korvalend"), QStringLiteral("Korvalend")}, false},
        {{QStringLiteral("bash"), QStringLiteral("kwin")}, false},
        {{QStringLiteral("Korvalend"), QStringLiteral("app_tests"), QStringLiteral("Korvalend")}, true},
    };
    for (const Case& c : cases) {
        LaunchedApps::SetCollector([&c](QStringList& list) { list << c.apps; });
        form->FormCreate(form);
        EXPECT_EQ(Application->Terminated(), c.terminates) << c.apps.join(u' ').toStdString();
    }
    SeeNoOtherCopies();
}

TEST_F(Connection, DimmerTapClosesDialogsAndLeavesTradeOnlyThroughTheServer) {
    SelectedId = 7;
    MoveMode = true;
    form->BackGround->SetVisible(true);
    form->SlotDialog->SetVisible(true);
    form->BackGroundClick(form->BackGround);  // no thread: nothing to send, nothing breaks
    EXPECT_EQ(SelectedId, -1);
    EXPECT_FALSE(MoveMode);
    EXPECT_FALSE(form->BackGround->Visible());
    EXPECT_FALSE(form->SlotDialog->Visible());

    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("login_open.txt")));
    PointClientAt(server.Address());
    form->StartConnection();
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 2; }));
    form->BackGroundClick(form->BackGround);  // trade window closed: nothing sent
    form->Trade->SetVisible(true);
    Net::Pump.ServerToken = -7;  // as the last frame set it: echoed in the command
    form->BackGroundClick(form->BackGround);
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 3; }));
    EXPECT_EQ(server.Received().mid(2), QStringList({QStringLiteral("13|-7|ExitTrade|")}));
    EXPECT_TRUE(form->Trade->Visible());  // the server's answer closes it
}

}  // namespace

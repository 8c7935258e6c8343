// The login and registration screens as the player uses them: keys through the form's routing,
// the buttons, the lines the local game server receives (each test on a free loopback
// address), and the log-out with the saved login and password.
#include "form/form1.h"
#include "game/savedlogin.h"
#include "game/state.h"
#include "net/connection.h"
#include "platform/inifile.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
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
#include "ui/text.h"
#include "ui/timer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The first line the server receives on each new connection, ahead of the command that opened it;
// every expectation below lists it first.
const QString kGreeting = QStringLiteral("15|Platform|MacOS|");
const QString kPasswordEntry = QStringLiteral("saved-password");

// The form is created once for the whole suite and shared by every test, so each test's SetUp has
// to bring the fields, screens and network state back to a known start.
class LoginScreens : public GameTest {
protected:
    static void SetUpTestSuite() {
        CreateForm(BindScreens);
        // The focus only moves inside the active window.
        form->show();
        form->activateWindow();
        windowActive = QTest::qWaitForWindowActive(form);
    }
    // Resets what earlier tests may have left: the pump state, the last error, the registration
    // flag, the settings file, the text of all six edits, the class choice, and which screens are
    // visible. Only the login screen is left showing.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(windowActive);
        Net::Pump = TPumpState();
        Net::LastNetError.clear();
        Net::RegistrationMode = false;
        // Removing the settings file means no test starts with a saved login.
        QFile::remove(SettingsPath());
        for (TEdit* e : {form->Edit1, form->Edit2, form->Edit5, form->Edit6, form->Edit7, form->Edit9})
            e->SetText(QString());
        form->PopupBox1->SetItemIndex(0);
        for (TControl* c : {static_cast<TControl*>(form->RegisterMenu),
                            static_cast<TControl*>(form->LoadScreen), static_cast<TControl*>(form->MainMenu)})
            c->SetVisible(false);
        form->Login->SetVisible(true);
    }
    // Each test must end with its connection closed, and with nothing left in Reported. If
    // Reported is not empty, its lines are joined into the failure message.
    void TearDown() override {
        EXPECT_TRUE(EndConnection());
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }

    // Gives the control the focus, then presses and releases the key as a keyboard would: the
    // application routes it through the form to the focused control's handler.
    static void PressOn(TControl* control, Qt::Key key) {
        control->SetFocus();
        ASSERT_TRUE(control->IsFocused()) << control->Name().toStdString();
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    // What the server received from the client since `from` items.
    static QStringList ReceivedSince(const LocalGameServer& server, qsizetype from) {
        return server.Received().mid(from);
    }
    // `count` is a total over everything this server has received, so callers pass the size they
    // saw before acting plus the lines they expect.
    static bool Receives(const LocalGameServer& server, qsizetype count) {
        return WaitFor([&] { return server.Received().size() >= count; });
    }
    static bool NoEditFocused() { return !form->Edit1->IsFocused() && !form->Edit2->IsFocused(); }
    // A fresh credential store per test, so a password put into it in one test is never seen by
    // another.
    InstalledCredentialStore Store;
    static inline bool windowActive = false;
};

TEST_F(LoginScreens, ReturnInTheLoginEditMovesToThePasswordAndOtherKeysStay) {
    // Return in the login edit only moves on, even with both fields filled.
    for (const QString& login : {QString(), QStringLiteral("Игрок")}) {
        SCOPED_TRACE(login.toStdString());
        form->Edit1->SetText(login);
        form->Edit2->SetText(QStringLiteral("секрет"));
        PressOn(form->Edit1, Qt::Key_Return);
        EXPECT_TRUE(form->Edit2->IsFocused());
        EXPECT_FALSE(form->Edit1->IsFocused());
        EXPECT_EQ(Net::ClientThread, nullptr);
        EXPECT_FALSE(form->LoadScreen->Visible());
    }
    // PressOn gives the focus back to Edit1 first, because the loop above ends with it on Edit2.
    // The printable, editing and arrow keys must all leave it there without connecting.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Left, Qt::Key_Backspace}) {
        SCOPED_TRACE(int(key));
        PressOn(form->Edit1, key);
        EXPECT_TRUE(form->Edit1->IsFocused());
        EXPECT_FALSE(form->Edit2->IsFocused());
        EXPECT_EQ(Net::ClientThread, nullptr);
    }
}

enum class LoginBy { ReturnInPassword, ButtonFromLoginEdit, ButtonFromPasswordEdit };

// Three ways to submit the login form. Return only works from the password edit; the button is
// clicked with the focus in either edit to show that its place does not matter.
void LogIn(TForm1* form, LoginBy by) {
    switch (by) {
        case LoginBy::ReturnInPassword:
            form->Edit2->SetFocus();
            ASSERT_TRUE(form->Edit2->IsFocused());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case LoginBy::ButtonFromLoginEdit:
        case LoginBy::ButtonFromPasswordEdit: {
            TEdit* focused = by == LoginBy::ButtonFromLoginEdit ? form->Edit1 : form->Edit2;
            focused->SetFocus();
            ASSERT_TRUE(focused->IsFocused());
            form->Button1->Click();
            break;
        }
    }
}

TEST_F(LoginScreens, LoginConnectsOnlyWithBothFieldsFilled) {
    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("login_open.txt")));
    PointClientAt(server.Address());
    struct Fields {
        QString login, password;
    };
    // Each pair leaves at least one field empty: both empty, password empty, and login empty.
    const Fields missing[] = {
        {QString(), QString()}, {QStringLiteral("Игрок"), QString()}, {QString(), QStringLiteral("секрет")}};
    for (LoginBy by :
         {LoginBy::ReturnInPassword, LoginBy::ButtonFromLoginEdit, LoginBy::ButtonFromPasswordEdit}) {
        SCOPED_TRACE(int(by));
        const bool byReturn = by == LoginBy::ReturnInPassword;
        for (const Fields& f : missing) {
            SCOPED_TRACE(f.login.toStdString() + "/" + f.password.toStdString());
            form->Edit1->SetText(f.login);
            form->Edit2->SetText(f.password);
            LogIn(form, by);
            EXPECT_EQ(Net::ClientThread, nullptr);
            EXPECT_FALSE(form->LoadScreen->Visible());
            // The button drops the focus anyway; Return then does nothing at all.
            EXPECT_EQ(form->Edit2->IsFocused(), byReturn);
            EXPECT_FALSE(form->Edit1->IsFocused());
        }

        // With both fields filled, each way of logging in opens its own connection to the same
        // server.
        form->Edit1->SetText(QStringLiteral("Игрок"));
        form->Edit2->SetText(QStringLiteral("секрет"));
        Net::RegistrationMode = true;  // the login sets the mode itself
        const qsizetype before = server.Received().size();
        LogIn(form, by);
        EXPECT_NE(Net::ClientThread, nullptr);
        EXPECT_FALSE(Net::RegistrationMode);
        EXPECT_TRUE(NoEditFocused());
        // The login line counts 28 characters after its first bar: "0|" is 2, "Login|" brings it
        // to 8, the empty field's "|" to 9, "1.0.2|" to 15, "Игрок|" to 21 and "секрет|" to 28.
        // The Cyrillic letters count as one each, not as UTF-8 bytes.
        ASSERT_TRUE(Receives(server, before + 2));
        EXPECT_EQ(ReceivedSince(server, before),
                  QStringList({kGreeting, QStringLiteral("28|0|Login||1.0.2|Игрок|секрет|")}));
        // Closing before the next way of logging in puts the login screen back. Without it, the
        // next LogIn would start from whatever screen the connection left.
        ASSERT_TRUE(CloseConnectionAndWait());
        EXPECT_TRUE(form->Login->Visible());
    }
}

TEST_F(LoginScreens, ReturnWalksTheRegistrationFieldsInOrder) {
    form->Login->SetVisible(false);
    form->RegisterMenu->SetVisible(true);
    // The Return order of the registration form, popup included. Return on the last field, Edit9,
    // submits, so the loop below stops one field short of it.
    const std::vector<TControl*> order = {form->Edit5, form->Edit6, form->Edit7, form->PopupBox1,
                                          form->Edit9};
    form->Edit5->SetFocus();
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(order[i]->Name().toStdString());
        ASSERT_TRUE(order[i]->IsFocused());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(order[i + 1]->IsFocused());
        EXPECT_EQ(Net::ClientThread, nullptr);
    }
    // Other keys leave the focus where it is.
    for (TControl* c : order) {
        SCOPED_TRACE(c->Name().toStdString());
        PressOn(c, Qt::Key_A);
        EXPECT_TRUE(c->IsFocused());
    }
    EXPECT_EQ(Net::ClientThread, nullptr);
}

TEST_F(LoginScreens, RegistrationSendsTheTypedFieldsAndTheChosenClass) {
    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("registration.txt")));
    PointClientAt(server.Address());
    // The last field is Return's only way to submit, so ReturnInInviter stands for Return and
    // Button for Button132.
    enum class By { ReturnInInviter, Button };
    struct Case {
        By by;
        int item;  // PopupBox1's index
        QString inviter;
        QString line;  // as the server received it, length and token included
    };
    // The password goes untrimmed; nothing is checked, an empty inviter included.
    const Case cases[] = {
        {By::ReturnInInviter, 0, QString(),
         QStringLiteral("59|0|CREATEACCOUNTFROMSITE|Новичок|1| тайна |new@example.org||")},
        {By::Button, 1, QStringLiteral("Гоша"),
         QStringLiteral("63|0|CREATEACCOUNTFROMSITE|Новичок|2| тайна |new@example.org|Гоша|")},
        {By::ReturnInInviter, 2, QStringLiteral("x"),
         QStringLiteral("60|0|CREATEACCOUNTFROMSITE|Новичок|3| тайна |new@example.org|x|")},
        {By::Button, 3, QString(),
         QStringLiteral("59|0|CREATEACCOUNTFROMSITE|Новичок|4| тайна |new@example.org||")},
        {By::ReturnInInviter, 4, QString(),
         QStringLiteral("59|0|CREATEACCOUNTFROMSITE|Новичок|5| тайна |new@example.org||")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The screens are set again on each pass, because the close at the end of the last case
        // leaves the registration screen showing and the flag cleared.
        form->Login->SetVisible(false);
        form->RegisterMenu->SetVisible(true);
        form->Edit5->SetText(QStringLiteral("Новичок"));
        form->Edit6->SetText(QStringLiteral(" тайна "));
        form->Edit7->SetText(QStringLiteral("new@example.org"));
        form->Edit9->SetText(c.inviter);
        form->PopupBox1->SetItemIndex(c.item);
        const qsizetype before = server.Received().size();
        if (c.by == By::ReturnInInviter) {
            PressOn(form->Edit9, Qt::Key_Return);
            EXPECT_FALSE(form->Edit9->IsFocused());
        } else {
            form->Button132->Click();
        }
        // Unlike the login, a registration shows the load screen at once and keeps the
        // registration flag set while it is connected.
        EXPECT_TRUE(Net::RegistrationMode);
        EXPECT_NE(Net::ClientThread, nullptr);
        EXPECT_TRUE(form->LoadScreen->Visible());
        ASSERT_TRUE(Receives(server, before + 2));
        EXPECT_EQ(ReceivedSince(server, before), QStringList({kGreeting, c.line}));
        // The end of a registration connection leads back to the registration screen.
        ASSERT_TRUE(CloseConnectionAndWait());
        EXPECT_FALSE(Net::RegistrationMode);
        EXPECT_TRUE(form->RegisterMenu->Visible());
        EXPECT_FALSE(form->Login->Visible());
    }
}

TEST_F(LoginScreens, UntouchedClassPopupRegistersTheFirstClass) {
    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("registration.txt")));
    PointClientAt(server.Address());
    // A form as the program starts with it; its timers never run here. Its connection ends
    // before the form does, whatever the checks find.
    struct Fresh {
        // Built with the same screen binding as the shared form, but it never sees SetUp, so its
        // popup index and edits are as a new form makes them.
        std::unique_ptr<TForm1> form = std::make_unique<TForm1>(Application, BindScreens);
        ~Fresh() { CloseConnectionAndWait(); }
    } owner;
    TForm1* fresh = owner.form.get();
    // Only timers are switched off; dynamic_cast skips every other component in the list.
    for (TComponent* c : fresh->ComponentList())
        if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
    EXPECT_EQ(fresh->PopupBox1->Items(),
              QStringList({QStringLiteral("Рыцарь"), QStringLiteral("Асассин"), QStringLiteral("Рейнджер"),
                           QStringLiteral("Призыватель"), QStringLiteral("Маг")}));
    fresh->Edit5->SetText(QStringLiteral("a"));
    fresh->Edit6->SetText(QStringLiteral("b"));
    fresh->Edit7->SetText(QStringLiteral("c"));
    fresh->Button132->Click();
    // The server is new in this test, so its first two lines are this form's greeting and command.
    // Index 0, never changed, goes out as class 1, and the empty inviter ends the line in "||",
    // giving a length of 33.
    ASSERT_TRUE(Receives(server, 2));
    EXPECT_EQ(server.Received(),
              QStringList({kGreeting, QStringLiteral("33|0|CREATEACCOUNTFROMSITE|a|1|b|c||")}));
}

TEST_F(LoginScreens, ScreenButtonsSwitchBetweenLoginAndRegistration) {
    // Button120 leads from login to registration and Button131 back. Switching screens must never
    // open a connection.
    form->Button120->Click();
    EXPECT_TRUE(form->RegisterMenu->Visible());
    EXPECT_FALSE(form->Login->Visible());
    form->Button131->Click();
    EXPECT_TRUE(form->Login->Visible());
    EXPECT_FALSE(form->RegisterMenu->Visible());
    EXPECT_EQ(Net::ClientThread, nullptr);
}

TEST_F(LoginScreens, LogoutForgetsOnlyThePasswordAndTheNextStartAsks) {
    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("login_open.txt")));
    PointClientAt(server.Address());
    // The file holds only the login. The test checks that it is byte for byte the same after the
    // log-out, so the log-out touches only the store.
    const QString settings = QStringLiteral("[Login]\nLogin=Игрок\n");
    {
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings.toUtf8());
    }
    ASSERT_TRUE(Store.Put(kPasswordEntry, QStringLiteral("секрет")));
    form->Edit1->SetText(QStringLiteral("Игрок"));
    form->Edit2->SetText(QStringLiteral("секрет"));
    form->Button1->Click();
    ASSERT_TRUE(Receives(server, 2));
    // The test itself hides the load screen and shows the main menu, standing in for the screens a
    // finished login would show.
    form->LoadScreen->SetVisible(false);
    form->MainMenu->SetVisible(true);  // in play

    form->Button125->Click();
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(form->Text55->Text(), QStringLiteral("Вы уверены, что хотите выйти?"));
    EXPECT_EQ(form->Button102->Text(), QStringLiteral("Да"));
    EXPECT_EQ(form->Button104->Text(), QStringLiteral("Нет"));
    EXPECT_TRUE(form->Button104->Visible());

    // "Нет" only closes the question: the connection still carries commands.
    form->Button104->Click();
    EXPECT_FALSE(form->Areyousure->Visible());
    EXPECT_TRUE(form->MainMenu->Visible());
    EXPECT_EQ(form->Edit2->Text(), QStringLiteral("секрет"));
    // "StillThere|" arrives as 13 characters after the length: "0|" is 2 and "StillThere|" is 11.
    Net::SendCommand(QStringLiteral("StillThere|"));
    ASSERT_TRUE(Receives(server, 3));
    EXPECT_EQ(server.Received().value(2), QStringLiteral("13|0|StillThere|"));
    EXPECT_EQ(Store.Entry(kPasswordEntry), std::optional<QString>(QStringLiteral("секрет")));

    // The status refresh dims the screen under the question; "Да" takes the dimmer away with it,
    // or the login screen's first click would only remove it.
    form->Button125->Click();
    // The timer handler is called directly instead of waiting for Timer2, so the dimmer is surely
    // up before "Да" is pressed.
    form->Timer2Timer(form->Timer2);
    ASSERT_TRUE(form->BackGround->Visible());
    form->Button102->Click();
    EXPECT_FALSE(form->BackGround->Visible());
    EXPECT_EQ(Store.Entry(kPasswordEntry), std::nullopt);
    EXPECT_TRUE(form->Edit2->Text().isEmpty());
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("Игрок"));
    EXPECT_TRUE(form->Login->Visible());
    EXPECT_FALSE(form->MainMenu->Visible());
    // The login screen is already showing before the connection thread ends. The checks after the
    // server logs the disconnect show that the close changes neither the screen nor the dialog.
    ASSERT_TRUE(ConnectionThreadGone());
    EXPECT_TRUE(WaitFor([&] { return server.Log().contains(QStringLiteral("\ndisconnected")); }));
    EXPECT_TRUE(form->Login->Visible());
    EXPECT_FALSE(form->Areyousure->Visible());  // our own close is no error
    EXPECT_EQ(server.Received().size(), 3);     // nothing is sent for a log-out
    QFile f(SettingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), settings);

    // The next start fills the login in and asks for the password instead of connecting.
    form->Edit1->SetText(QString());
    form->Login->SetVisible(false);
    form->EnterToGame();
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("Игрок"));
    EXPECT_TRUE(WaitFor([] { return form->Login->Visible(); }));
    EXPECT_TRUE(form->Edit2->Text().isEmpty());
    EXPECT_EQ(Net::ClientThread, nullptr);
}

// While the store does not answer, the password an earlier version left in the file is the one
// the start logs in with: the log-out forgets it there too, so that the next start asks.
TEST_F(LoginScreens, LogoutForgetsTheFilesPasswordWhileTheStoreDoesNotAnswer) {
    // While the silent store is installed, its requests wait until AnswerHeld releases them, so
    // everything before that call runs without any answer from it.
    InstalledSilentStore silent;
    {
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Login]\nLogin=Игрок\nPassword=секрет\n");
    }
    form->Edit1->SetText(QStringLiteral("Игрок"));
    form->Edit2->SetText(QStringLiteral("секрет"));
    form->Login->SetVisible(false);
    form->MainMenu->SetVisible(true);  // in play
    form->Button125->Click();
    form->Button102->Click();
    EXPECT_TRUE(form->Login->Visible());
    EXPECT_TRUE(form->Edit2->Text().isEmpty());
    {
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("[Login]\nLogin=Игрок\n"));
    }

    form->Edit1->SetText(QString());
    form->Login->SetVisible(false);
    form->EnterToGame();
    // EnterToGame has already filled nothing from the store; the held delete and read are answered
    // only now. The login screen is therefore awaited after this call, not before it.
    silent.AnswerHeld();  // the delete, then the start's read
    EXPECT_TRUE(WaitFor([] { return form->Login->Visible(); }));
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("Игрок"));
    EXPECT_TRUE(form->Edit2->Text().isEmpty());
    EXPECT_EQ(Net::ClientThread, nullptr);
}

TEST_F(LoginScreens, LoginScreenDuringRegistrationEndsItAndReturnsToRegistration) {
    LocalGameServer server;
    ASSERT_TRUE(server.Start(LocalGameServer::Scenario("registration.txt")));
    PointClientAt(server.Address());
    form->Login->SetVisible(false);
    form->RegisterMenu->SetVisible(true);
    form->Button132->Click();
    // No fields are filled, yet the registration still connects and sends. This matches the
    // earlier case where an empty inviter went unchecked.
    ASSERT_TRUE(Receives(server, 2));
    ASSERT_TRUE(Net::RegistrationMode);

    // GoToLogin shows the login screen at once. When the connection ends afterwards, it switches
    // back to registration, which the checks after the disconnect confirm.
    form->GoToLogin->Execute();
    EXPECT_TRUE(form->Login->Visible());
    ASSERT_TRUE(ConnectionThreadGone());
    EXPECT_TRUE(WaitFor([&] { return server.Log().contains(QStringLiteral("\ndisconnected")); }));
    EXPECT_FALSE(Net::RegistrationMode);
    EXPECT_TRUE(form->RegisterMenu->Visible());
    EXPECT_FALSE(form->Login->Visible());
    // The return to registration also takes the load screen away.
    EXPECT_FALSE(form->LoadScreen->Visible());
}

}  // namespace

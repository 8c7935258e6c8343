#pragma once
// One main form for a test suite, the game state put back before each test, errors that reach
// the default report collected, and the URL opener recorded instead of a browser.
#include "form/form1.h"
#include "game/lifecycle.h"
#include "game/state.h"
#include "net/connection.h"
#include "net/pump.h"
#include "platform/urlopener.h"
#include "tests/support/connection_end.h"
#include "tests/support/game_start.h"
#include "tests/support/local_game_server.h"
#include "tests/support/test_env.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/memo.h"
#include "ui/shapes.h"
#include "ui/timer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QStringList>
#include <QThreadPool>

class GameTest : public testing::Test {
protected:
    // The screens' actions that the game logic runs are bound by the layer above: here they only
    // record that they ran.
    static void SetUpTestSuite() {
        CreateForm(BindGameForm);
        for (TAction* a : {form->GoToLogin, form->GoToRegister, form->GoToVillage})
            a->OnExecute = [a](TObject*) { ActionsRun << a->Name(); };
    }
    // The form with the handlers of these layers bound; its timers stopped.
    static void CreateForm(TFormBinder bind) {
        form = new TForm1(Application, bind);
        for (TComponent* c : form->ComponentList())
            if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
    }
    // Closes a connection the test opened and stops the timers that its events started; true once
    // the connection thread is gone.
    static bool EndConnection() {
        const bool gone = CloseConnectionAndWait();
        form->Timer1->SetEnabled(false);
        form->Timer2->SetEnabled(false);
        return gone;
    }
    // Starts the local game server on address with the shipped scenario and logs in to it as a
    // player; true once the server has the greeting and the login line.
    static bool LogInTo(LocalGameServer& server, const char* scenario) {
        if (!server.Start(LocalGameServer::Scenario(scenario))) return false;
        PointClientAt(server.Address());
        form->Edit1->SetText(QStringLiteral("Игрок"));
        form->Edit2->SetText(QStringLiteral("секрет"));
        form->StartConnection();
        return WaitFor([&] { return server.Received().size() >= 2; });
    }
    // Logs in to the demo with the game start's pictures written; true once its last message at
    // the game start, the group invitation, has been asked and refused.
    static bool PlayDemoGameStart(LocalGameServer& server) {
        if (!WriteGameStartPicturesUpTo(600) || !LogInTo(server, "demo.txt")) return false;
        if (!WaitFor([] { return form->Areyousure->Visible() && form->Button104->Visible(); })) return false;
        form->Button104->Click();
        return true;
    }
    // The component of exactly that name, as a T; none when there is no such component.
    template <class T = TControl>
    static T* Named(const QString& name) {
        TComponent* c = form->FindComponent(name);
        return c && c->Name() == name ? dynamic_cast<T*>(c) : nullptr;
    }
    // A command as it leaves the client for the local server: the length, the server's token (0
    // there), the command.
    static QString SentFrame(const QString& command) {
        const QString body = QStringLiteral("0|") + command;
        return QString::number(body.size()) + u'|' + body;
    }
    // The message through the receive pump, whose tick reports what the handler raises.
    static void Receive(const QString& payload) {
        Net::Pump = TPumpState();
        Net::Pump.ServerKey = 5;
        const QString body = QStringLiteral("5|") + payload;
        Net::Pump.ReceiveBuffer = QString::number(body.size()) + u'|' + body;
        form->Timer1->Tick();
        EXPECT_TRUE(Net::Pump.ReceiveBuffer.isEmpty());
        Net::Pump = TPumpState();
    }
    static void TearDownTestSuite() {
        delete form;
        form = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(Form1, form);
        ResetGameState();
        Net::Pump = TPumpState();  // no token or key of an earlier test's connection
        Reported.clear();
        ActionsRun.clear();
        Opened.clear();
        Application->OnException = [this](const QString& text) { Reported << text; };
        UrlOpener::SetHook([this](const QString& address) {
            Opened << address;
            return true;
        });
        for (TMemo* m : {form->GlobalChatMemo, form->TradeChatMemo, form->GroupChatMemo,
                         form->PersonalChatMemo, form->SystemChatMemo})
            m->Lines().Clear();
        form->Areyousure->SetVisible(false);
        form->BackGround->SetVisible(false);
    }
    void TearDown() override {
        // Work that a test deferred past its input event (switch bodies) ends inside the test that
        // started it, not in the next one.
        EXPECT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        QCoreApplication::sendPostedEvents();
        UrlOpener::SetHook(nullptr);
        Application->OnException = nullptr;
    }

    static inline TForm1* form = nullptr;
    static inline QStringList ActionsRun;  // names of the recording actions, in the order run
    QStringList Reported;                  // texts that reached the default error report
    QStringList Opened;                    // addresses handed to the URL opener
};

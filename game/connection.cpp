// The connection as the main form sees it: starting it, its four events, the receive pump and
// the start of play.
#include "form/form1.h"

#include "game/messages.h"
#include "game/notice.h"
#include "game/savedlogin.h"
#include "game/session.h"
#include "game/state.h"
#include "net/commands.h"
#include "net/connection.h"
#include "net/frames.h"
#include "platform/inifile.h"
#include "ui/actions.h"
#include "ui/edit.h"
#include "ui/multiview.h"
#include "ui/popupbox.h"
#include "ui/shapes.h"
#include "ui/switch.h"
#include "ui/text.h"
#include "ui/timer.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace {
bool HandlingFrame = false;

// How long the start shows the loading screen while the store has not answered; then the login
// screen asks.
constexpr int kSavedPasswordWaitMs = 5000;

// The start's question to the store: a later start asks anew and drops this one's answer.
struct TPasswordAsk {
    quint64 Number = 0;
    bool Waiting = false;  // the loading screen still waits for the answer
};
TPasswordAsk PasswordAsk;

// A connection started meanwhile has its own login: the answer is no longer the start's.
void DropPasswordAsk() {
    PasswordAsk = {.Number = PasswordAsk.Number + 1, .Waiting = false};
}

void ConnectOrShowLogin(TForm1& f) {
    if (!f.Edit1->Text().isEmpty() && !f.Edit2->Text().isEmpty())
        f.StartConnection();
    else
        f.GoToLogin->Execute();
}

// An answer that comes after the login screen was shown still logs in, while the login edit holds
// the login it was asked for and the player has touched nothing there (a keyring whose unlock
// prompt took longer than the wait). Without a login the connection would only end at the login
// screen.
void TakeLateSavedPassword(TForm1& f, const QString& login, const QString& password) {
    if (password.isEmpty() || login.isEmpty() || !f.Login->Visible() || Net::ClientThread != nullptr ||
        !f.Edit2->Text().isEmpty() || f.Edit1->Text() != login)
        return;
    f.Edit2->SetText(password);
    f.StartConnection();
}

void AskSavedPassword(TForm1& f) {
    // Also a start that asks nothing drops an earlier start's answer.
    DropPasswordAsk();
    // Without a login nothing can log in: the login screen asks at once, not after the wait.
    if (f.Edit1->Text().isEmpty()) {
        f.GoToLogin->Execute();
        return;
    }
    const quint64 number = PasswordAsk.Number;
    PasswordAsk.Waiting = true;
    f.LoadScreen->SetVisible(true);
    f.LoadScreen->BringToFront();
    ReadSavedPassword(
        [form = QPointer<TForm1>(&f), number, login = f.Edit1->Text()](const QString& password) {
            if (!form || number != PasswordAsk.Number) return;
            if (!PasswordAsk.Waiting) return TakeLateSavedPassword(*form, login, password);
            PasswordAsk.Waiting = false;
            form->Edit2->SetText(password);
            ConnectOrShowLogin(*form);
        });
    QTimer::singleShot(kSavedPasswordWaitMs, &f, [&f, number] {
        if (number != PasswordAsk.Number || !PasswordAsk.Waiting) return;
        PasswordAsk.Waiting = false;
        f.GoToLogin->Execute();
    });
}
}  // namespace

void TForm1::StartConnection() {
    DropPasswordAsk();
    Text60->SetText(QStringLiteral("Подключение к серверу..."));
    LoadScreen->SetVisible(true);
    LoadScreen->BringToFront();
    Net::StartConnection({
        .OnConnected = [this](TClientThread* s) { OnConnected(s); },
        .OnData = [this](TClientThread* s, const QString& d) { OnData(s, d); },
        .OnError = [this](TClientThread* s, const Exception& e) { OnError(s, e); },
        .OnDisconnected = [this](TClientThread* s) { OnDisconnected(s); },
    });
}

void TForm1::OnConnected(TClientThread* Sender) {
    Timer1->SetEnabled(true);
    Timer2->SetEnabled(true);
    Sender->SendData(Frames::Greeting);
    if (Net::RegistrationMode) {
        Net::SendCommand(Commands::Registration(Edit5->Text(), PopupBox1->ItemIndex() + 1, Edit6->Text(),
                                                Edit7->Text(), Edit9->Text()));
    } else if (!Edit1->Text().isEmpty() && !Edit2->Text().isEmpty()) {
        Login->SetVisible(false);
        Text60->SetText(QStringLiteral("Вход в игру..."));
        LoadScreen->SetVisible(true);
        Net::SendCommand(Commands::Login(Edit1->Text(), Edit2->Text()));
    } else {
        ShowLoginScreen();  // the connection stays open
    }
}

void TForm1::OnData(TClientThread*, const QString& AData) {
    if (!Net::Pump.Append(AData)) {
        Net::LastNetError = ReceiveOverrunMessage;
        Net::CloseConnection();
        return;
    }
    // A handler still running wakes the pump itself when it returns.
    if (!HandlingFrame) Timer1->SetIdle(false);
}

void TForm1::OnError(TClientThread*, const Exception& AException) {
    if (AException.ClassName().toUpper() != u"EIDCONNCLOSEDGRACEFULLY")
        Net::LastNetError = AException.Message();
}

void TForm1::OnDisconnected(TClientThread*) {
    ResetSession(*this);
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    if (Net::RegistrationMode) {
        Net::RegistrationMode = false;
        GoToRegister->Execute();
    } else {
        GoToLogin->Execute();
    }
    if (!Net::LastNetError.isEmpty())
        ShowNotice(*this, QStringLiteral("Соединение с сервером прервано: \r\n") + Net::LastNetError,
                   HidingBackground(*this), QStringLiteral("Хорошо"));
}

void TForm1::Timer1Timer(TObject*) {
    // A handler runs to its end before the next frame is taken, also while it waits in a modal
    // prompt whose event loop runs this timer again: the pump rests meanwhile.
    if (HandlingFrame) {
        Timer1->SetIdle(true);
        return;
    }
    QString payload;
    const TPumpEvent event = PumpStep(Net::Pump, payload);
    // Nothing to cut until more text arrives: the pump rests until the next received text wakes it.
    // After a handler it goes on with what is left in the buffer, also what arrived meanwhile, and
    // also when the handler failed: the error report ends that one message, not the pump.
    const auto settle = qScopeGuard(
        [this, event] { Timer1->SetIdle(event == TPumpEvent::None || Net::Pump.ReceiveBuffer.isEmpty()); });
    switch (event) {
        case TPumpEvent::SuspiciousActivity:
            ShowLoginRefusal(*this, QStringLiteral("errorsaad"));
            break;
        case TPumpEvent::Frame: {
            // Held frames need no tick: an armed 1 ms timer would wake a prompt's event loop a
            // thousand times a second.
            HandlingFrame = true;
            Timer1->SetIdle(true);
            const auto done = qScopeGuard([] { HandlingFrame = false; });
            HandleServerMessage(payload);
            break;
        }
        default:
            break;
    }
}

void TForm1::EnterToGame() {
    CurrencyString.clear();
    CloseSideMenus();
    Login->SetVisible(false);
    RegisterMenu->SetVisible(false);
    MainMenu->SetVisible(false);
    LeftMenu->SetEnabled(false);
    RightMenu->SetEnabled(false);
    if (Edit1->Text().isEmpty() || Edit2->Text().isEmpty()) {
        QString filePassword;
        try {
            TIniFile ini(SettingsPath());
            Edit1->SetText(ini.ReadString(QStringLiteral("Login"), QStringLiteral("Login"), QString()));
            filePassword = ini.ReadString(QStringLiteral("Login"), QStringLiteral("Password"), QString());
            if (filePassword.isEmpty() &&
                ini.ValueExists(QStringLiteral("Login"), QStringLiteral("Password"))) {
                ini.DeleteKey(QStringLiteral("Login"), QStringLiteral("Password"));
                ini.UpdateFile();
            }
            Switch5->SetIsChecked(
                ini.ReadBool(QStringLiteral("Main"), QStringLiteral("MenuButtons"), Switch5->IsChecked()));
        } catch (const Exception&) {
            // An unreadable settings file is a missing one: the login screen asks.
        }
        if (filePassword.isEmpty()) return AskSavedPassword(*this);
        // A password that an earlier version kept in clear is the one to use until the store has
        // taken it: the login goes on with it while it moves into the store.
        Edit2->SetText(filePassword);
        SavePassword(Edit1->Text(), filePassword);
    }
    ConnectOrShowLogin(*this);
}

void TForm1::ShowLoginScreen() {
    ClearSelection();
    for (TControl* c : {static_cast<TControl*>(LoadScreen), static_cast<TControl*>(Areyousure),
                        static_cast<TControl*>(SlotDialog), static_cast<TControl*>(AucFilter)})
        c->SetVisible(false);
    LeftMenu->SetEnabled(false);
    RightMenu->SetEnabled(false);
    MainMenu->SetVisible(false);
    RegisterMenu->SetVisible(false);
    CloseSideMenus();
    Login->SetVisible(true);
}

// The login and registration screens, the actions that show them and the log-out.
#include "screens/screens.h"

#include "form/form1.h"
#include "game/notice.h"
#include "game/savedlogin.h"
#include "game/state.h"
#include "net/connection.h"
#include "ui/actions.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/mediaplayer.h"
#include "ui/multiview.h"
#include "ui/popupbox.h"
#include "ui/shapes.h"

#include <utility>

namespace {

// Resets focus only on a control that holds it; an unfocused control is left as it is.
void DropFocus(TControl* c) {
    if (c->IsFocused()) c->ResetFocus();
}

// Log-in by button: the focus leaves both edits first, then nothing happens unless the login name
// and the password both have text. RegistrationMode is set false here; the registration paths set
// it true before their own StartConnection.
void Button1Click(TForm1& f) {
    DropFocus(f.Edit1);
    DropFocus(f.Edit2);
    if (f.Edit1->Text().isEmpty() || f.Edit2->Text().isEmpty()) return;
    Net::RegistrationMode = false;
    f.StartConnection();
}

// Return in the login-name edit moves the caret to the password edit.
void Edit1KeyUp(TForm1& f, quint16 Key) {
    if (Key == vk::Return) f.Edit2->SetFocus();
}

// Return in the password edit logs in as Button1 does, with the same rule: both edits must hold
// text.
void Edit2KeyUp(TForm1& f, quint16 Key) {
    if (Key != vk::Return || f.Edit2->Text().isEmpty() || f.Edit1->Text().isEmpty()) return;
    DropFocus(f.Edit2);
    Net::RegistrationMode = false;
    f.StartConnection();
}

void Button120Click(TForm1& f) {
    f.GoToRegister->Execute();
}

// The registration edits chain on Return: Edit5, Edit6, Edit7, PopupBox1, then Edit9.
void Edit5KeyUp(TForm1& f, quint16 Key) {
    if (Key == vk::Return) f.Edit6->SetFocus();
}

void Edit6KeyUp(TForm1& f, quint16 Key) {
    if (Key == vk::Return) f.Edit7->SetFocus();
}

void Edit7KeyUp(TForm1& f, quint16 Key) {
    if (Key == vk::Return) f.PopupBox1->SetFocus();
}

void PopupBox1KeyUp(TForm1& f, quint16 Key) {
    if (Key == vk::Return) f.Edit9->SetFocus();
}

// Return in Edit9, the last registration field, starts the connection in registration mode.
void Edit9KeyUp(TForm1& f, quint16 Key) {
    if (Key != vk::Return) return;
    DropFocus(f.Edit9);
    Net::RegistrationMode = true;
    f.StartConnection();
}

void Button131Click(TForm1& f) {
    f.GoToLogin->Execute();
}

// The registration button does the same as Return in Edit9.
void Button132Click(TForm1& f) {
    Net::RegistrationMode = true;
    f.StartConnection();
}

// The question's dimmer goes with it: the status refresh that would take it away stops with the
// connection, and a dimmer over the login screen swallows the first click.
void LogoutConfirmed(TForm1& f) {
    // The login name stays in Settings.ini: the next start fills it in and asks for the password.
    DeleteSavedPassword();
    f.Edit2->SetText(QString());
    BackToLogin(f);
}

// Log-out only after "Да"; "Нет" runs HidingBackground's step, which takes the dimmer away with
// the question.
void Button125Click(TForm1& f) {
    ShowConfirm(
        f, QStringLiteral("Вы уверены, что хотите выйти?"), [&f] { LogoutConfirmed(f); }, HidingBackground(f),
        QStringLiteral("Да"), QStringLiteral("Нет"));
}

// The music is stopped and cleared only while it plays; the connection closes before the login
// screen shows.
void GoToLoginExecute(TForm1& f) {
    if (f.MediaPlayer1->State() == TMediaState::Playing) {
        f.MediaPlayer1->Stop();
        f.MediaPlayer1->Clear();
    }
    Net::CloseOpenConnection();
    f.ShowLoginScreen();
}

// The connection closes, the selection clears, the dialogs, drawers and screens go away, and the
// registration menu alone is left shown.
void GoToRegisterExecute(TForm1& f) {
    Net::CloseOpenConnection();
    ClearSelection();
    for (TControl* c : {static_cast<TControl*>(f.LoadScreen), static_cast<TControl*>(f.SlotDialog),
                        static_cast<TControl*>(f.AucFilter)})
        c->SetVisible(false);
    f.LeftMenu->SetEnabled(false);
    f.RightMenu->SetEnabled(false);
    for (TControl* c : {static_cast<TControl*>(f.MainMenu), static_cast<TControl*>(f.Login),
                        static_cast<TControl*>(f.BackGround)})
        c->SetVisible(false);
    f.RegisterMenu->SetVisible(true);
}

}  // namespace

void BindLoginScreens(TForm1& f) {
    f.GoToLogin->OnExecute = [&f](TObject*) { GoToLoginExecute(f); };
    f.GoToRegister->OnExecute = [&f](TObject*) { GoToRegisterExecute(f); };
    f.Button1->OnClick = [&f](TObject*) { Button1Click(f); };
    f.Button120->OnClick = [&f](TObject*) { Button120Click(f); };
    f.Button131->OnClick = [&f](TObject*) { Button131Click(f); };
    f.Button132->OnClick = [&f](TObject*) { Button132Click(f); };
    f.Button125->OnClick = [&f](TObject*) { Button125Click(f); };
    using TKeyHandler = void (*)(TForm1&, quint16);
    // One key handler per control; each gets the key code by value, so the handlers never change
    // the key the event carries.
    const std::pair<TControl*, TKeyHandler> keys[] = {
        {f.Edit1, Edit1KeyUp}, {f.Edit2, Edit2KeyUp}, {f.Edit5, Edit5KeyUp},        {f.Edit6, Edit6KeyUp},
        {f.Edit7, Edit7KeyUp}, {f.Edit9, Edit9KeyUp}, {f.PopupBox1, PopupBox1KeyUp}};
    for (auto [control, handler] : keys)
        control->OnKeyUp = [&f, handler](TObject*, quint16& k, QChar&, TShiftState) { handler(f, k); };
}

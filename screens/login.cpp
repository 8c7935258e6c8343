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
void DropFocus(TControl* c) {
    if (c->IsFocused()) c->ResetFocus();
}
}  // namespace

void BindLoginScreens(TForm1& f) {
    f.GoToLogin->OnExecute = [&f](TObject* s) { f.GoToLoginExecute(s); };
    f.GoToRegister->OnExecute = [&f](TObject* s) { f.GoToRegisterExecute(s); };
    f.Button1->OnClick = [&f](TObject* s) { f.Button1Click(s); };
    f.Button120->OnClick = [&f](TObject* s) { f.Button120Click(s); };
    f.Button131->OnClick = [&f](TObject* s) { f.Button131Click(s); };
    f.Button132->OnClick = [&f](TObject* s) { f.Button132Click(s); };
    f.Button125->OnClick = [&f](TObject* s) { f.Button125Click(s); };
    using TKeyHandler = void (TForm1::*)(TObject*, quint16&, QChar&, TShiftState);
    const std::pair<TControl*, TKeyHandler> keys[] = {
        {f.Edit1, &TForm1::Edit1KeyUp},        {f.Edit2, &TForm1::Edit2KeyUp}, {f.Edit5, &TForm1::Edit5KeyUp},
        {f.Edit6, &TForm1::Edit6KeyUp},        {f.Edit7, &TForm1::Edit7KeyUp}, {f.Edit9, &TForm1::Edit9KeyUp},
        {f.PopupBox1, &TForm1::PopupBox1KeyUp}};
    for (auto [control, handler] : keys)
        control->OnKeyUp = [&f, handler](TObject* s, quint16& k, QChar& c, TShiftState sh) {
            (f.*handler)(s, k, c, sh);
        };
}

void TForm1::Button1Click(TObject*) {
    DropFocus(Edit1);
    DropFocus(Edit2);
    if (Edit1->Text().isEmpty() || Edit2->Text().isEmpty()) return;
    Net::RegistrationMode = false;
    StartConnection();
}

void TForm1::Edit1KeyUp(TObject*, quint16& Key, QChar&, TShiftState) {
    if (Key == vk::Return) Edit2->SetFocus();
}

void TForm1::Edit2KeyUp(TObject*, quint16& Key, QChar&, TShiftState) {
    if (Key != vk::Return || Edit2->Text().isEmpty() || Edit1->Text().isEmpty()) return;
    DropFocus(Edit2);
    Net::RegistrationMode = false;
    StartConnection();
}

void TForm1::Button120Click(TObject*) {
    GoToRegister->Execute();
}

void TForm1::Edit5KeyUp(TObject*, quint16& Key, QChar&, TShiftState) {
    if (Key == vk::Return) Edit6->SetFocus();
}

void TForm1::Edit6KeyUp(TObject*, quint16& Key, QChar&, TShiftState) {
    if (Key == vk::Return) Edit7->SetFocus();
}

void TForm1::Edit7KeyUp(TObject*, quint16& Key, QChar&, TShiftState) {
    if (Key == vk::Return) PopupBox1->SetFocus();
}

void TForm1::PopupBox1KeyUp(TObject*, quint16& Key, QChar&, TShiftState) {
    if (Key == vk::Return) Edit9->SetFocus();
}

void TForm1::Edit9KeyUp(TObject*, quint16& Key, QChar&, TShiftState) {
    if (Key != vk::Return) return;
    DropFocus(Edit9);
    Net::RegistrationMode = true;
    StartConnection();
}

void TForm1::Button131Click(TObject*) {
    GoToLogin->Execute();
}

void TForm1::Button132Click(TObject*) {
    Net::RegistrationMode = true;
    StartConnection();
}

void TForm1::Button125Click(TObject*) {
    ShowConfirm(
        QStringLiteral("Вы уверены, что хотите выйти?"), [this] { LogoutConfirmed(); }, HideBackground,
        QStringLiteral("Да"), QStringLiteral("Нет"));
}

// The question's dimmer goes with it: the status refresh that would take it away stops with the
// connection, and a dimmer over the login screen swallows the first click.
void TForm1::LogoutConfirmed() {
    // The login name stays in Settings.ini: the next start fills it in and asks for the password.
    DeleteSavedPassword();
    Edit2->SetText(QString());
    BackToLogin();
}

void TForm1::GoToLoginExecute(TObject*) {
    if (MediaPlayer1->State() == TMediaState::Playing) {
        MediaPlayer1->Stop();
        MediaPlayer1->Clear();
    }
    Net::CloseOpenConnection();
    ShowLoginScreen();
}

void TForm1::GoToRegisterExecute(TObject*) {
    Net::CloseOpenConnection();
    ClearSelection();
    for (TControl* c : {static_cast<TControl*>(LoadScreen), static_cast<TControl*>(SlotDialog),
                        static_cast<TControl*>(AucFilter)})
        c->SetVisible(false);
    LeftMenu->SetEnabled(false);
    RightMenu->SetEnabled(false);
    for (TControl* c : {static_cast<TControl*>(MainMenu), static_cast<TControl*>(Login),
                        static_cast<TControl*>(BackGround)})
        c->SetVisible(false);
    RegisterMenu->SetVisible(true);
}

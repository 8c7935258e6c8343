// The login and registration screens, the actions that show them and the log-out.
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

namespace {
void DropFocus(TControl* c) {
    if (c->IsFocused()) c->ResetFocus();
}
}  // namespace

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

void TForm1::Button120Click(TObject*) { GoToRegister->Execute(); }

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

void TForm1::Button131Click(TObject*) { GoToLogin->Execute(); }

void TForm1::Button132Click(TObject*) {
    Net::RegistrationMode = true;
    StartConnection();
}

void TForm1::Button125Click(TObject*) {
    ShowConfirm(QStringLiteral("Вы уверены, что хотите выйти?"), [this] { LogoutConfirmed(); }, HideBackground,
                QStringLiteral("Да"), QStringLiteral("Нет"));
}

void TForm1::LogoutConfirmed() {
    // The login name stays in Settings.ini: the next start fills it in and asks for the password.
    DeleteSavedPassword();
    Edit2->SetText(QString());
    GoToLogin->Execute();
}

void TForm1::GoToLoginExecute(TObject*) {
    if (MediaPlayer1->State() == TMediaState::Playing) {
        MediaPlayer1->Stop();
        MediaPlayer1->Clear();
    }
    Net::CloseConnection();
    ShowLoginScreen();
}

void TForm1::ShowLoginScreen() {
    SelectedId = -1;
    MoveMode = false;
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

void TForm1::GoToRegisterExecute(TObject*) {
    Net::CloseConnection();
    SelectedId = -1;
    MoveMode = false;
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

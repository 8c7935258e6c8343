// The login and registration screens as the connection needs them.
#include "form/form1.h"

#include "game/state.h"
#include "net/connection.h"
#include "ui/mediaplayer.h"
#include "ui/multiview.h"
#include "ui/shapes.h"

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

// The main form's start-up and shut-down, the start-up tick, the dimmer tap, and the binding of
// the handlers that the game logic owns.
#include "game/lifecycle.h"

#include "form/form1.h"
#include "game/state.h"
#include "game/updatescreen.h"
#include "media/audiomanager.h"
#include "net/commands.h"
#include "net/connection.h"
#include "platform/launchedapps.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/messages.h"
#include "ui/shapes.h"
#include "ui/splitter.h"
#include "ui/strings.h"
#include "ui/timer.h"

#include <QRandomGenerator>

void BindGameForm(TForm1& f) {
    f.OnCreate = [&f](TObject* s) { f.FormCreate(s); };
    f.OnDestroy = [&f](TObject* s) { f.FormDestroy(s); };
    f.Timer1->OnTimer = [&f](TObject* s) { f.Timer1Timer(s); };
    f.Timer2->OnTimer = [&f](TObject* s) { f.Timer2Timer(s); };
    f.Timer4->OnTimer = [&f](TObject* s) { f.Timer4Timer(s); };
    for (TControl* dimmer :
         {static_cast<TControl*>(f.BackGround), static_cast<TControl*>(f.BackGroundInventory),
          static_cast<TControl*>(f.Rectangle3)})
        dimmer->OnClick = [&f](TObject* s) { f.BackGroundClick(s); };
    f.Button102->OnClick = [&f](TObject* s) { f.Button102Click(s); };
    f.Button104->OnClick = [&f](TObject* s) { f.Button104Click(s); };
}

void TForm1::FormCreate(TObject*) {
    // Only one copy runs: this one counts itself.
    QStringList apps;
    LaunchedApps::Collect(apps);
    int count = 0;
    for (const QString& id : apps)
        if (id.contains(QStringLiteral("Korvalend"), Qt::CaseSensitive)) ++count;
    if (count >= 2) Application->Terminate();

    SetVisible(true);
    VKAutoShowMode = TVKAutoShowMode::Always;  // read by nothing on the desktop
    LoadScreen->SetVisible(false);
    MainMenu->SetVisible(false);
    Login->SetVisible(false);
    if (!ItemNames) ItemNames = std::make_unique<TStringList>();
    Splitter1->SetAutoCapture(true);
    SendLock();  // the send lock exists before any connection thread
}

void TForm1::FormDestroy(TObject*) {
    SoundPlayer.reset();
}

void TForm1::Timer4Timer(TObject*) {
    Timer4->SetEnabled(false);
    // Seeded once: hit and miss sounds and pop-up offsets draw from it.
    std::srand(QRandomGenerator::system()->generate());
    StartUpdateCheck(*this);
}

void TForm1::BackGroundClick(TObject*) {
    ClearSelection();
    for (TControl* c : {static_cast<TControl*>(SlotDialog), static_cast<TControl*>(Areyousure),
                        static_cast<TControl*>(AucFilter), static_cast<TControl*>(AucBuyFilter),
                        static_cast<TControl*>(AddToAuc), static_cast<TControl*>(BackGround),
                        static_cast<TControl*>(Panel21), static_cast<TControl*>(Panel22)})
        c->SetVisible(false);
    // The trade window stays until the server's answer closes it.
    if (Trade->Visible()) Net::SendCommand(Commands::ExitTrade());
}

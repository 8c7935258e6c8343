#include "form/form1.h"

#include "app/form1_update.h"
#include "game/state.h"
#include "media/audiomanager.h"
#include "net/connection.h"
#include "platform/launchedapps.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/popupbox.h"
#include "ui/messages.h"
#include "ui/multiview.h"
#include "ui/shapes.h"
#include "ui/splitter.h"
#include "ui/switch.h"
#include "ui/strings.h"
#include "ui/timer.h"

#include <QRandomGenerator>

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    // The first main form is the one that the game logic reaches through Form1.
    if (!Form1) Form1 = this;
    CreateComponents(this);
    BindHandlers();
}

TForm1::~TForm1() {
    BeforeDestruction();
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::BindHandlers() {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
    Timer4->OnTimer = [this](TObject* s) { Timer4Timer(s); };
    for (TControl* dimmer : {static_cast<TControl*>(BackGround), static_cast<TControl*>(BackGroundInventory),
                             static_cast<TControl*>(Rectangle3)})
        dimmer->OnClick = [this](TObject* s) { BackGroundClick(s); };
    Button102->OnClick = [this](TObject* s) { Button102Click(s); };
    Button104->OnClick = [this](TObject* s) { Button104Click(s); };
    GoToLogin->OnExecute = [this](TObject* s) { GoToLoginExecute(s); };
    GoToRegister->OnExecute = [this](TObject* s) { GoToRegisterExecute(s); };
    GoToSettings->OnExecute = [this](TObject* s) { GoToSettingsExecute(s); };

    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button120->OnClick = [this](TObject* s) { Button120Click(s); };
    Button131->OnClick = [this](TObject* s) { Button131Click(s); };
    Button132->OnClick = [this](TObject* s) { Button132Click(s); };
    Button125->OnClick = [this](TObject* s) { Button125Click(s); };
    using TKeyHandler = void (TForm1::*)(TObject*, quint16&, QChar&, TShiftState);
    const std::pair<TControl*, TKeyHandler> keys[] = {
        {Edit1, &TForm1::Edit1KeyUp}, {Edit2, &TForm1::Edit2KeyUp}, {Edit5, &TForm1::Edit5KeyUp},
        {Edit6, &TForm1::Edit6KeyUp}, {Edit7, &TForm1::Edit7KeyUp}, {PopupBox1, &TForm1::PopupBox1KeyUp},
        {Edit9, &TForm1::Edit9KeyUp}};
    for (auto [control, handler] : keys)
        control->OnKeyUp = [this, handler](TObject* s, quint16& k, QChar& c, TShiftState sh) {
            (this->*handler)(s, k, c, sh);
        };
    using TNotifyHandler = void (TForm1::*)(TObject*);
    const std::pair<TSwitch*, TNotifyHandler> switches[] = {
        {Switch2, &TForm1::Switch2Switch}, {Switch3, &TForm1::Switch3Switch}, {Switch4, &TForm1::Switch4Switch},
        {Switch5, &TForm1::Switch5Switch}, {Switch6, &TForm1::Switch6Switch}, {Switch7, &TForm1::Switch7Switch}};
    for (auto [sw, handler] : switches) sw->OnSwitch = [this, handler](TObject* s) { (this->*handler)(s); };
}

void CollectLaunchedApps(QStringList& list) {
    LaunchedApps::Collect(list);
}

void TForm1::FormCreate(TObject*) {
    // Only one copy runs: this one counts itself.
    QStringList apps;
    CollectLaunchedApps(apps);
    int count = 0;
    for (const QString& id : apps)
        if (id.contains(QStringLiteral("Korvalend"), Qt::CaseSensitive)) ++count;
    if (count >= 2) Application->Terminate();

    SetVisible(true);
    VKAutoShowMode = TVKAutoShowMode::Always;  // read by nothing on the desktop
    LoadScreen->SetVisible(false);
    MainMenu->SetVisible(false);
    Login->SetVisible(false);
    if (!ItemNames) ItemNames = new TStringList;
    Splitter1->SetAutoCapture(true);
    SendLock();  // the send lock exists before any connection thread
}

void TForm1::FormDestroy(TObject*) {
    delete SoundPlayer;
    SoundPlayer = nullptr;
}

void TForm1::Timer4Timer(TObject*) {
    Timer4->SetEnabled(false);
    // Seeded once: hit and miss sounds and pop-up offsets draw from it.
    std::srand(QRandomGenerator::system()->generate());
    StartUpdateCheck();
}

void TForm1::BackGroundClick(TObject*) {
    SelectedId = -1;
    MoveMode = false;
    for (TControl* c : {static_cast<TControl*>(SlotDialog), static_cast<TControl*>(Areyousure),
                        static_cast<TControl*>(AucFilter), static_cast<TControl*>(AucBuyFilter),
                        static_cast<TControl*>(AddToAuc), static_cast<TControl*>(BackGround),
                        static_cast<TControl*>(Panel21), static_cast<TControl*>(Panel22)})
        c->SetVisible(false);
    // The trade window stays until the server's answer closes it.
    if (Trade->Visible()) Net::SendCommand(QStringLiteral("ExitTrade|"));
}

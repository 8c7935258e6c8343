#pragma once
// The main form. Its components are declared in form/*.form and created by the generated
// TForm1Components. Its handlers are defined and bound by the layers above: the game logic's in
// game/, the player's actions in screens/, each family binding its own.
#include "form1_components.h"
#include "ui/form.h"
#include "ui/types.h"

class TClientThread;
class Exception;

class TForm1;
// Binds handlers to a newly created form; runs once, after every component exists.
using TFormBinder = void (*)(TForm1& form);

class TForm1 : public TForm, public TForm1Components {
public:
    explicit TForm1(TComponent* AOwner, TFormBinder bind = nullptr);
    ~TForm1() override;
    QString ClassName() const override { return QStringLiteral("TForm1"); }

    // Start-up and shut-down.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void Timer4Timer(TObject* Sender);
    void BackGroundClick(TObject* Sender);

    // The connection: start, events, receive pump, start of play.
    void StartConnection();
    void OnConnected(TClientThread* Sender);
    void OnDisconnected(TClientThread* Sender);
    void OnData(TClientThread* Sender, const QString& AData);
    void OnError(TClientThread* Sender, const Exception& AException);
    void Timer1Timer(TObject* Sender);
    void EnterToGame();
    void HandleServerMessage(const QString& payload);

    // The notice and question panel's buttons.
    void Button102Click(TObject* Sender);
    void Button104Click(TObject* Sender);

    // The login screen over everything else: selection dropped, dialogs and drawers closed.
    void ShowLoginScreen();

    // The settings line from the five switches as they stand, after their local effect.
    void SendSettings();
    // The music volume and the sounds' mute from their switches.
    void ApplySoundSwitches();

    // Closes the right side menu, then the left one, where open.
    void CloseSideMenus();

    // Of the layouts directly inside parent, shows screen and hides every other; the overlays of
    // the main view never change. The target panel is hidden afterwards.
    void ShowScreen(TLayout* parent, TLayout* screen);

    // The side menus: a sub-panel of the travel tree slid in, the region music.
    void OpenMenuPanel(TPanel* panel);
    // Stops the music and plays the file of the data folder, silent while the music switch is off.
    void StartMusic(const QString& file);

    // The status refresh: music restart, chat tab counters, dimmer and, on the main screen, the
    // main view's size, the status texts and bars, then ArrangeMainView.
    void Timer2Timer(TObject* Sender);
    // The character panel's texts and the floating panels and buttons of the main view.
    void ArrangeMainView();
    // End of a hit pop-up's fade: the pop-up is hidden and free again.
    void AnimationOnFinish(TObject* Sender);
};

extern TForm1* Form1;

#pragma once
// The main form. Its components are declared in form/*.form and created by the generated
// TForm1Components. Its handlers are defined and bound by the layers above: the game logic's in
// game/, the player's actions in screens/, each family binding its own.
#include "form1_components.h"
#include "ui/form.h"
#include "ui/types.h"

class TClientThread;
class TListBoxItem;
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

    // The login and registration screens and the log-out.
    void Button1Click(TObject* Sender);
    void Edit1KeyUp(TObject* Sender, quint16& Key, QChar& KeyChar, TShiftState Shift);
    void Edit2KeyUp(TObject* Sender, quint16& Key, QChar& KeyChar, TShiftState Shift);
    void Button120Click(TObject* Sender);
    void Edit5KeyUp(TObject* Sender, quint16& Key, QChar& KeyChar, TShiftState Shift);
    void Edit6KeyUp(TObject* Sender, quint16& Key, QChar& KeyChar, TShiftState Shift);
    void Edit7KeyUp(TObject* Sender, quint16& Key, QChar& KeyChar, TShiftState Shift);
    void PopupBox1KeyUp(TObject* Sender, quint16& Key, QChar& KeyChar, TShiftState Shift);
    void Edit9KeyUp(TObject* Sender, quint16& Key, QChar& KeyChar, TShiftState Shift);
    void Button131Click(TObject* Sender);
    void Button132Click(TObject* Sender);
    void Button125Click(TObject* Sender);
    void GoToLoginExecute(TObject* Sender);
    void GoToRegisterExecute(TObject* Sender);
    void LogoutConfirmed();
    // The login screen over everything else: selection dropped, dialogs and drawers closed.
    void ShowLoginScreen();

    // The settings screen.
    void GoToSettingsExecute(TObject* Sender);
    void Switch2Switch(TObject* Sender);
    void Switch3Switch(TObject* Sender);
    void Switch4Switch(TObject* Sender);
    void Switch5Switch(TObject* Sender);
    void Switch6Switch(TObject* Sender);
    void Switch7Switch(TObject* Sender);
    // The settings line from the five switches as they stand, after their local effect.
    void SendSettings();
    // The music volume and the sounds' mute from their switches.
    void ApplySoundSwitches();
    void ApplyMenuButtonsSetting();

    // Closes the right side menu, then the left one, where open.
    void CloseSideMenus();

    // Of the layouts directly inside parent, shows screen and hides every other; the overlays of
    // the main view never change. The target panel is hidden afterwards.
    void ShowScreen(TLayout* parent, TLayout* screen);

    // The side menus: a sub-panel of the travel tree slid in, the region music, "Назад".
    void OpenMenuPanel(TPanel* panel);
    // Stops the music and plays the file of the data folder, silent while the music switch is off.
    void StartMusic(const QString& file);
    void Button186Click(TObject* Sender);

    // The bag over the current area.
    void GoToInventoryExecute(TObject* Sender);
    // The inventory shows the worn equipment or, switched on, the character values.
    void Switch1Switch(TObject* Sender);

    // The slot dialog's buttons: move, sell, delete, put on the auction; the end of a slot wiggle.
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void Button105Click(TObject* Sender);
    void FloatAnimation3Finish(TObject* Sender);

    // The trade window: leave, accept, the own silver offer, a tap on own cell 1..12 (its
    // picture or its label).
    void Button98Click(TObject* Sender);
    void Button99Click(TObject* Sender);
    void Edit4Typing(TObject* Sender);
    void OwnTradeCellClick(int cell);

    // The auction: the side choice and the side menus; the new buy order's form and its name list.
    void GoToAucExecute(TObject* Sender);
    void GoToAuctionMenuExecute(TObject* Sender);
    void GoToAuctionBuyMenuExecute(TObject* Sender);
    void Button184Click(TObject* Sender);
    void Button185Click(TObject* Sender);
    void Edit11ChangeTracking(TObject* Sender);
    void ListBox2ItemClick(TObject* Sender, TListBoxItem* Item);

    // The Back key (Escape, the mouse's back button and the chat's "Назад" on the desktop) and the
    // swipes that open the side menus.
    void FormKeyUp(TObject* Sender, quint16& Key, QChar& KeyChar, TShiftState Shift);
    void Button128Click(TObject* Sender);
    void FormGesture(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled);
    // The quest screen, on the page that the current quest decides.
    void GoToQuestsExecute(TObject* Sender);

    // The status refresh: music restart, chat tab counters, dimmer and, on the main screen, the
    // main view's size, the status texts and bars, then ArrangeMainView.
    void Timer2Timer(TObject* Sender);
    // The character panel's texts and the floating panels and buttons of the main view.
    void ArrangeMainView();
    // End of a hit pop-up's fade: the pop-up is hidden and free again.
    void AnimationOnFinish(TObject* Sender);

    // The chat panel's drag bar: the panel's top edge follows the pointer, 300 to 600 from the
    // form's top.
    void Splitter2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void Splitter2MouseMove(TObject* Sender, TShiftState Shift, float X, float Y);
    void Splitter2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);

private:
    // A drag of the chat's bar: in progress, where it started (form coordinates), the panel's top
    // edge then.
    bool FPressed = false;
    QPointF FStartPos;
    float FStartTop = 0;
};

extern TForm1* Form1;

// Appends the identifiers of the running programs of this user (the single-instance rule).
void CollectLaunchedApps(QStringList& list);

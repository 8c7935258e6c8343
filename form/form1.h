#pragma once
// The main form. Its components are declared in form/*.form and created by the generated
// TForm1Components; its handlers are grouped by topic: start-up and the connection in app/, the game's
// own in game/.
#include "form1_components.h"
#include "ui/form.h"

class TClientThread;
class Exception;

class TForm1 : public TForm, public TForm1Components {
public:
    explicit TForm1(TComponent* AOwner);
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

    // The login and registration screens.
    void GoToLoginExecute(TObject* Sender);
    void GoToRegisterExecute(TObject* Sender);

private:
    void BindHandlers();
    void CloseSideMenus();
    // The login screen over everything else: selection dropped, dialogs and drawers closed.
    void ShowLoginScreen();
};

extern TForm1* Form1;

// Appends the identifiers of the running programs of this user (the single-instance rule).
void CollectLaunchedApps(QStringList& list);

#pragma once
// The main form. Its components are declared in app/form/*.form and created by the generated
// TForm1Components; its handlers are grouped by topic in the form1_*.cpp files.
#include "form1_components.h"
#include "ui/form.h"

#include <functional>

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

    // The notice and confirmation panel.
    using TProc = std::function<void()>;
    void ShowNotice(const QString& text, TProc okProc, const QString& caption);
    void ShowConfirm(const QString& text, TProc yesProc, TProc noProc, const QString& yesCaption,
                     const QString& noCaption);
    void HideBackground();
    void Button102Click(TObject* Sender);
    void Button104Click(TObject* Sender);

    // The login and registration screens.
    void GoToLoginExecute(TObject* Sender);
    void GoToRegisterExecute(TObject* Sender);

private:
    TProc ConfirmYesProc, ConfirmNoProc;
    void BindHandlers();
    void CloseSideMenus();
    // The login screen over everything else: selection dropped, dialogs and drawers closed.
    void ShowLoginScreen();
};

extern TForm1* Form1;

// Appends the identifiers of the running programs of this user (the single-instance rule).
void CollectLaunchedApps(QStringList& list);

// The content check before play, as the main form shows it: the loading screen with its progress
// bar, the error notice with its retry, and the start of play when everything is in place.
#include "game/updatescreen.h"

#include "form/form1.h"
#include "game/notice.h"
#include "net/connection.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/multiview.h"
#include "ui/progress.h"
#include "ui/shapes.h"
#include "ui/text.h"
#include "update/checkupdate.h"

namespace {
// Files arrived since the form took its pictures from the Documents folder (also those of a check
// that failed afterwards: its retry may bring nothing more).
bool ContentArrived = false;
}  // namespace

void StartUpdateCheck() {
    TForm1& f = *Form1;
    f.Text60->SetText(QStringLiteral("Проверка обновлений..."));
    f.RightMenu->SetEnabled(false);
    f.LeftMenu->SetEnabled(false);
    for (TControl* c : {static_cast<TControl*>(f.Login), static_cast<TControl*>(f.MainMenu),
                        static_cast<TControl*>(f.RegisterMenu)})
        c->SetVisible(false);
    f.LoadScreen->SetVisible(true);
    f.ProgressBar2->SetVisible(true);
    f.AniIndicator1->SetEnabled(true);
    f.Image189->SetVisible(true);
    f.Button128->SetVisible(true);
    auto* check = new TCheckUpdate({ShowDownloadBar, ShowUpdateProgress, ShowUpdateError, UpdateFinished});
    check->FreeOnTerminate = true;
    check->Start();
}

void ShowDownloadBar() {
    ContentArrived = true;
    Form1->ProgressBar2->SetVisible(true);
}

void ShowUpdateProgress(float maxValue, float posValue, const QString& text) {
    Form1->ProgressBar2->SetMax(maxValue);
    Form1->ProgressBar2->SetValue(posValue);
    Form1->Text60->SetText(text);
}

void ShowUpdateError(const QString& lastError) {
    TForm1& f = *Form1;
    f.MainMenu->SetVisible(false);
    f.LeftMenu->SetEnabled(false);
    f.RightMenu->SetEnabled(false);
    f.Login->SetVisible(false);
    f.RegisterMenu->SetVisible(false);
    f.LoadScreen->SetVisible(true);
    ShowNotice(QStringLiteral("Не удалось проверить обновления. Ошибки:\r\n") + lastError, StartUpdateCheck,
               QStringLiteral("Повторить"));
}

void HideUpdateProgress() {
    Form1->ProgressBar2->SetVisible(false);
}

void UpdateFinished() {
    Net::Pump.ServerKey = -1;
    HideUpdateProgress();
    // The first start looks as every later one: the login art, the dialogs' backgrounds and the
    // drawer buttons were looked for before the check had fetched them.
    if (ContentArrived) {
        ContentArrived = false;
        Form1->ReloadDesignPictures();
    }
    Form1->EnterToGame();
}

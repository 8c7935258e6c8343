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

void StartUpdateCheck(TForm1& f) {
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
    auto* check = new TCheckUpdate({
        [&f] { ShowDownloadBar(f); },
        [&f](float maxValue, float posValue, const QString& text) {
            ShowUpdateProgress(f, maxValue, posValue, text);
        },
        [&f](const QString& lastError) { ShowUpdateError(f, lastError); },
        [&f] { UpdateFinished(f); },
    });
    check->FreeOnTerminate = true;
    check->Start();
}

void ShowDownloadBar(TForm1& f) {
    ContentArrived = true;
    f.ProgressBar2->SetVisible(true);
}

void ShowUpdateProgress(TForm1& f, float maxValue, float posValue, const QString& text) {
    f.ProgressBar2->SetMax(maxValue);
    f.ProgressBar2->SetValue(posValue);
    f.Text60->SetText(text);
}

void ShowUpdateError(TForm1& f, const QString& lastError) {
    f.MainMenu->SetVisible(false);
    f.LeftMenu->SetEnabled(false);
    f.RightMenu->SetEnabled(false);
    f.Login->SetVisible(false);
    f.RegisterMenu->SetVisible(false);
    f.LoadScreen->SetVisible(true);
    ShowNotice(
        f, QStringLiteral("Не удалось проверить обновления. Ошибки:\r\n") + lastError,
        [&f] { StartUpdateCheck(f); }, QStringLiteral("Повторить"));
}

void HideUpdateProgress(TForm1& f) {
    f.ProgressBar2->SetVisible(false);
}

void UpdateFinished(TForm1& f) {
    Net::Pump.ServerKey = -1;
    HideUpdateProgress(f);
    // The first start looks as every later one: the login art, the dialogs' backgrounds and the
    // drawer buttons were looked for before the check had fetched them.
    if (ContentArrived) {
        ContentArrived = false;
        f.ReloadDesignPictures();
    }
    f.EnterToGame();
}

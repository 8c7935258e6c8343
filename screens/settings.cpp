// The settings screen: five switches the server keeps, sent together in one line, and the
// side-menu buttons switch kept in Settings.ini.
#include "form/form1.h"
#include "game/savedlogin.h"
#include "game/state.h"
#include "media/audiomanager.h"
#include "net/connection.h"
#include "platform/inifile.h"
#include "platform/tasks.h"
#include "platform/thread.h"
#include "ui/image.h"
#include "ui/mediaplayer.h"
#include "ui/switch.h"

#include <QPointer>

namespace {
// The switch event is handled first; the body then runs on the main thread and reads the switch's
// new state.
void AfterSwitchEvent(void (TForm1::*body)()) {
    QPointer<TForm1> form = Form1;
    TTask::Run([form, body] {
        TThread::Synchronize([form, body] {
            if (form) (form.data()->*body)();
        });
    });
}
}  // namespace

void TForm1::GoToSettingsExecute(TObject*) {
    Settings->SetVisible(true);
    Settings->BringToFront();
}

void TForm1::Switch2Switch(TObject*) { AfterSwitchEvent(&TForm1::SendSettings); }
void TForm1::Switch3Switch(TObject*) { AfterSwitchEvent(&TForm1::SendSettings); }
void TForm1::Switch4Switch(TObject*) { AfterSwitchEvent(&TForm1::SendSettings); }
void TForm1::Switch6Switch(TObject*) { AfterSwitchEvent(&TForm1::SendSettings); }
void TForm1::Switch7Switch(TObject*) { AfterSwitchEvent(&TForm1::SendSettings); }
void TForm1::Switch5Switch(TObject*) { AfterSwitchEvent(&TForm1::ApplyMenuButtonsSetting); }

QString TForm1::BoolToVolume(bool on) { return on ? QStringLiteral("10") : QStringLiteral("0"); }
QString TForm1::BoolToFlag(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

void TForm1::SendSettings() {
    // The track runs on silently: switching the music on again needs no restart.
    MediaPlayer1->SetVolume(Switch6->IsChecked() ? 1.0f : 0.0f);
    if (SoundPlayer) {
        if (Switch7->IsChecked()) SoundPlayer->UnMute();
        else SoundPlayer->Mute();
    }
    Net::SendCommand(QStringLiteral("Settings|") + BoolToVolume(Switch6->IsChecked()) + u'|' +
                     BoolToVolume(Switch7->IsChecked()) + QStringLiteral("|||") + BoolToFlag(Switch2->IsChecked()) +
                     QStringLiteral("||") + BoolToFlag(Switch4->IsChecked()) + u'|' +
                     BoolToFlag(Switch3->IsChecked()) + QStringLiteral("||||"));
}

void TForm1::ApplyMenuButtonsSetting() {
    const bool hidden = Switch5->IsChecked();
    Image403->SetVisible(!hidden);
    Image404->SetVisible(!hidden);
    TIniFile ini(SettingsPath());
    ini.WriteBool(QStringLiteral("Main"), QStringLiteral("MenuButtons"), hidden);
    ini.UpdateFile();
}

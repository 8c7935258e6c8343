// The settings screen: five switches the server keeps, sent together in one line, and the
// side-menu buttons switch kept in Settings.ini.
#include "screens/screens.h"

#include "form/form1.h"
#include "game/savedlogin.h"
#include "game/state.h"
#include "platform/inifile.h"
#include "platform/tasks.h"
#include "ui/actions.h"
#include "ui/image.h"
#include "ui/switch.h"

#include <QPointer>

#include <utility>

namespace {

// The switch event is handled first; the body then runs on the main thread and reads the switch's
// new state.
void AfterSwitchEvent(TForm1& f, void (*body)(TForm1&)) {
    // The game start sets the switches from the server's values and sends one line itself.
    if (ServerSetsSwitches) return;
    QPointer<TForm1> form = &f;
    RunAfterCurrentEvent([form, body] {
        if (form) body(*form);
    });
}

void SendSettings(TForm1& f) {
    f.SendSettings();
}

void ApplyMenuButtonsSetting(TForm1& f) {
    const bool hidden = f.Switch5->IsChecked();
    f.Image403->SetVisible(!hidden);
    f.Image404->SetVisible(!hidden);
    TIniFile ini(SettingsPath());
    ini.WriteBool(QStringLiteral("Main"), QStringLiteral("MenuButtons"), hidden);
    ini.UpdateFile();
}

void GoToSettingsExecute(TForm1& f) {
    f.Settings->SetVisible(true);
    f.Settings->BringToFront();
}

}  // namespace

void BindSettingsScreen(TForm1& f) {
    f.GoToSettings->OnExecute = [&f](TObject*) { GoToSettingsExecute(f); };
    // Switch5 is the side-menu buttons, kept here; the others are the server's.
    const std::pair<TSwitch*, void (*)(TForm1&)> switches[] = {
        {f.Switch2, SendSettings}, {f.Switch3, SendSettings},
        {f.Switch4, SendSettings}, {f.Switch5, ApplyMenuButtonsSetting},
        {f.Switch6, SendSettings}, {f.Switch7, SendSettings}};
    for (auto [sw, body] : switches) sw->OnSwitch = [&f, body](TObject*) { AfterSwitchEvent(f, body); };
}

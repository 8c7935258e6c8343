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
void AfterSwitchEvent(void (TForm1::*body)()) {
    // The game start sets the switches from the server's values and sends one line itself.
    if (ServerSetsSwitches) return;
    QPointer<TForm1> form = Form1;
    RunAfterCurrentEvent([form, body] {
        if (form) (form.data()->*body)();
    });
}
}  // namespace

void BindSettingsScreen(TForm1& f) {
    f.GoToSettings->OnExecute = [&f](TObject* s) { f.GoToSettingsExecute(s); };
    using TNotifyHandler = void (TForm1::*)(TObject*);
    const std::pair<TSwitch*, TNotifyHandler> switches[] = {
        {f.Switch2, &TForm1::Switch2Switch}, {f.Switch3, &TForm1::Switch3Switch},
        {f.Switch4, &TForm1::Switch4Switch}, {f.Switch5, &TForm1::Switch5Switch},
        {f.Switch6, &TForm1::Switch6Switch}, {f.Switch7, &TForm1::Switch7Switch}};
    for (auto [sw, handler] : switches) sw->OnSwitch = [&f, handler](TObject* s) { (f.*handler)(s); };
}

void TForm1::GoToSettingsExecute(TObject*) {
    Settings->SetVisible(true);
    Settings->BringToFront();
}

void TForm1::Switch2Switch(TObject*) {
    AfterSwitchEvent(&TForm1::SendSettings);
}
void TForm1::Switch3Switch(TObject*) {
    AfterSwitchEvent(&TForm1::SendSettings);
}
void TForm1::Switch4Switch(TObject*) {
    AfterSwitchEvent(&TForm1::SendSettings);
}
void TForm1::Switch6Switch(TObject*) {
    AfterSwitchEvent(&TForm1::SendSettings);
}
void TForm1::Switch7Switch(TObject*) {
    AfterSwitchEvent(&TForm1::SendSettings);
}
void TForm1::Switch5Switch(TObject*) {
    AfterSwitchEvent(&TForm1::ApplyMenuButtonsSetting);
}

void TForm1::ApplyMenuButtonsSetting() {
    const bool hidden = Switch5->IsChecked();
    Image403->SetVisible(!hidden);
    Image404->SetVisible(!hidden);
    TIniFile ini(SettingsPath());
    ini.WriteBool(QStringLiteral("Main"), QStringLiteral("MenuButtons"), hidden);
    ini.UpdateFile();
}

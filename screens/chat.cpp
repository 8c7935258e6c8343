#include "screens/chat.h"

#include "form/form1.h"
#include "game/state.h"
#include "ui/control.h"
#include "ui/edit.h"
#include "ui/text.h"

namespace {
constexpr TAlphaColor kChosenTab = 0xFFFFFFFF, kOtherTab = 0xFF808080;
}

void OpenPersonalChat(TForm1& f, const QString& nick) {
    for (TText* tab : {f.Text97, f.Text98, f.Text99, f.Text100}) tab->SetColor(kOtherTab);
    f.Text101->SetColor(kChosenTab);
    // The other channels keep their visibility and lie under it.
    f.PersonalChat->SetVisible(true);
    f.PersonalChat->BringToFront();
    f.PersonalChatEdit->SetFocus();
    UnreadPersonal = 0;
    f.PersonalChatEdit->SetText(QLatin1Char('"') + nick + QLatin1Char('"'));
    f.PersonalChatEdit->GoToTextEnd();
    f.PersonalChatEdit->SetFocus();
}

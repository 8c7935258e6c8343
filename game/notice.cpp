// The in-form notice and question panel, its button procedures, web pages, and the questions and
// prompts that server messages ask for.
#include "game/notice.h"

#include "form/form1.h"
#include "net/commands.h"
#include "net/connection.h"
#include "platform/convert.h"
#include "platform/settings.h"
#include "platform/urlopener.h"
#include "ui/actions.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/gridpanel.h"
#include "ui/multiview.h"
#include "ui/shapes.h"
#include "ui/strings.h"
#include "ui/text.h"

namespace {

// The protocol has no escape for "|": a typed bar would split the command's fields.
const TInputQueryOptions kCommandFieldInput{QStringLiteral("|"), false};

void SizeAndShow(TForm1& f) {
    f.Areyousure->SetHeight(f.Text55->Height() + f.GridPanelLayout10->Height());
    f.Areyousure->SetVisible(true);
    f.Areyousure->BringToFront();
}

void SetColumns(TForm1& f, float left, float right) {
    TGridCollection& cols = f.GridPanelLayout10->ColumnCollection();
    if (cols.Count() < 2) return;
    cols[0].SetValue(left);
    cols[1].SetValue(right);
}

float LeftShare(TForm1& f) {
    TGridCollection& cols = f.GridPanelLayout10->ColumnCollection();
    return cols.Count() ? float(cols[0].Value()) : 100.f;
}

// The nick and class prompts: only for a slot 1..373 that holds the item granting the change.
bool SlotHolds(const QString& slotText, int32_t item) {
    const int64_t slot = StrToInt64Def(slotText, -1);
    return decltype(Hero.Slot)::InRange(slot) && Hero.Slot[slot].Item == item;
}

using TSlotCommand = QString (*)(const QString& slot, const QString& value);

void AskAndSend(const QString& caption, const QString& prompt, TSlotCommand command,
                const QString& slotText) {
    TDialogService::InputQuery(
        caption, {prompt}, {QString()},
        [command, slotText](TModalResult result, const QStringList& values) {
            if (result != mrOk) return;
            Net::SendCommand(command(slotText, values.value(0)));
        },
        kCommandFieldInput);
}

}  // namespace

const QString kUnderstood = QStringLiteral("Я понял");

void ShowNotice(TForm1& f, const QString& text, TProc okProc, const QString& caption) {
    f.Text55->SetText(text);
    ConfirmYesProc = std::move(okProc);
    f.Button102->SetText(caption);
    f.Button102->SetVisible(true);
    f.Button104->SetVisible(false);
    if (LeftShare(f) < 99) SetColumns(f, 100, 0);
    SizeAndShow(f);
}

void ShowConfirm(TForm1& f, const QString& text, TProc yesProc, TProc noProc, const QString& yesCaption,
                 const QString& noCaption) {
    f.CloseSideMenus();
    f.Text55->SetText(text);
    ConfirmYesProc = std::move(yesProc);
    ConfirmNoProc = std::move(noProc);
    f.Button102->SetText(yesCaption);
    f.Button102->SetVisible(true);
    f.Button104->SetText(noCaption);
    f.Button104->SetVisible(true);
    if (LeftShare(f) > 51) SetColumns(f, 50, 50);
    SizeAndShow(f);
}

void TForm1::CloseSideMenus() {
    if (RightMenu->IsShowed()) RightMenu->HideMaster();
    if (LeftMenu->IsShowed()) LeftMenu->HideMaster();
}

// A copy runs: the procedure may show the next notice and so replace itself.
void TForm1::Button102Click(TObject*) {
    Areyousure->SetVisible(false);
    if (TProc p = ConfirmYesProc) p();
}

void TForm1::Button104Click(TObject*) {
    Areyousure->SetVisible(false);
    if (TProc p = ConfirmNoProc) p();
}

void HideBackground(TForm1& f) {
    f.BackGround->SetVisible(false);
}

TProc HidingBackground(TForm1& f) {
    return [&f] { HideBackground(f); };
}

void BackToLogin(TForm1& f) {
    HideBackground(f);
    f.GoToLogin->Execute();
}

void BackToRegister(TForm1& f) {
    HideBackground(f);
    f.GoToRegister->Execute();
}

void OpenURL(const QString& address) {
    UrlOpener::Open(address);
}

void OpenDownloadPage() {
    OpenURL(AppSettings::WebSiteAddress() + QStringLiteral("/download/"));
}

QString ShownName(const QString& name) {
    return StringsText::Bounded(name, ShownLength::Caption);
}

void AskTradeOffer(TForm1& f, const QString& nick) {
    TradePartnerNick = nick;
    ShowConfirm(f, ShownName(nick) + QStringLiteral(" предлагает вам обмен, вы согласны?"), AcceptTradeOffer,
                HidingBackground(f), QStringLiteral("Да"), QStringLiteral("Нет"));
}

void AcceptTradeOffer() {
    Net::SendCommand(Commands::TradeStart(TradePartnerNick));
}

void AcceptGroupInvite() {
    Net::SendCommand(Commands::EnterToGroup(InviterNick));
}

void ShowEnterCountDialog(TForm1& f, int64_t min, int64_t max, const QString& caption, const QString& prompt,
                          const QString& defaultValue, const QString& prefix) {
    TDialogService::InputQuery(
        caption, {prompt}, {defaultValue},
        [&f, min, max, prefix](TModalResult result, const QStringList& values) {
            if (result != mrOk) return;
            const int64_t n = StrToInt64Def(values.value(0), -1);
            if (n == -1 || n < min || n > max) return;
            // Each unit is one command: a count the server allows can still be far more than any
            // real purchase, and would flood the connection.
            if (n > kMaxEnterCount) {
                ShowNotice(f,
                           QStringLiteral("Слишком большое количество: не больше %1 за один раз.")
                               .arg(kMaxEnterCount),
                           HidingBackground(f), QStringLiteral("Хорошо"));
                return;
            }
            const QString command = Commands::EnterCount(prefix);
            for (int64_t i = 0; i < n; ++i) Net::SendCommand(command);
        },
        kCommandFieldInput);
}

void ShowChangeNicknameDialog(const QString& slotText) {
    if (!SlotHolds(slotText, kNickChangeItem)) return;
    AskAndSend(QStringLiteral("Смена ника"),
               QStringLiteral("Для смены ника введите новый ник. Меняя ник, вы так же меняете и логин."),
               Commands::ChangeNick, slotText);
}

void ShowChangeClassDialog(const QString& slotText) {
    if (!SlotHolds(slotText, kClassChangeItem)) return;
    AskAndSend(QStringLiteral("Смена класса"),
               QStringLiteral("Для смены класса введите соответствующую этому классу цифру: 1 - рыцарь, "
                              "2 - ассасин, 3 - рейнджер, 4 - призыватель, 5 - маг."),
               Commands::ChangeClass, slotText);
}

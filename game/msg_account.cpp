// Account messages: refused logins, registration answers, system texts, the group, quests and the
// prompts the server asks for.
#include "form/form1.h"
#include "game/chat.h"
#include "game/fields.h"
#include "game/messages.h"
#include "game/notice.h"
#include "game/state.h"
#include "net/commands.h"
#include "net/connection.h"
#include "platform/convert.h"
#include "ui/actions.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/listbox.h"
#include "ui/memo.h"
#include "ui/shapes.h"
#include "ui/switch.h"
#include "ui/text.h"

namespace {

struct TLoginRefusal {
    const char16_t* Code;
    const char16_t* Text;
    bool Update;  // the outdated-client notice offers the download page
};

const TLoginRefusal kLoginRefusals[] = {
    {u"erroriv", u"Вы используете устаревшую версию клиента.\r\nПожалуйста, обновите клиент.", true},
    {u"errormac", u"Доступ в игру с Вашего устройства заблокирован!", false},
    {u"errorai", u"Данный аккаунт уже в игре.", false},
    {u"errorba", u"Ваш аккаунт заблокирован.", false},
    {u"errorip", u"Неверный логин\\пароль.", false},
    {u"errormwad", u"Временное ограничение на вход: с вашего IP уже кто-то в игре!", false},
    {u"errorsaad",
     u"Обнаружена подозрительная активность (например: много раз введен неверно пароль, слишком много "
     u"подключений и т.д.).\r\nПопробуйте зайти в игру чуть позже (минут через 15).",
     false},
};

struct TRegisterError {
    const char16_t* Token;
    const char16_t* Text;
};

const TRegisterError kRegisterErrors[] = {
    {u"NickInvalid", u"Введен недопустимый ник"},
    {u"PasswordInvalid", u"Введен недопустимый пароль"},
    {u"ClassInvalid", u"Неверно указан класс"},
    {u"AccountExist", u"Данный ник уже используется"},
    {u"MailInvalid", u"Неверно указан e-mail"},
    {u"MailExist", u"Данный ник или e-mail уже используется"},
    {u"RefererError", u"Неверно указан ник пригласившего"},
};

constexpr int kGroupSize = 8;
constexpr float kGroupRowHeight = 30;  // the group list's item height

}  // namespace

void HandleLogin(TForm1& f, const QString& payload) {
    ShowLoginRefusal(f, TFieldReader(payload).Text());
}

void ShowLoginRefusal(TForm1& f, const QString& code) {
    for (const TLoginRefusal& r : kLoginRefusals) {
        if (code != QStringView(r.Code)) continue;
        f.Login->SetVisible(true);
        f.LoadScreen->SetVisible(false);
        if (r.Update)
            ShowNotice(f, QString::fromUtf16(r.Text), OpenDownloadPage, QStringLiteral("Обновить"));
        else
            ShowNotice(f, QString::fromUtf16(r.Text), HidingBackground(f), kUnderstood);
        return;
    }
}

void HandleRegister(TForm1& f, const QString& payload) {
    f.GoToRegister->Execute();
    QString message;
    for (const TRegisterError& e : kRegisterErrors)
        if (payload.contains(QStringView(e.Token)))
            message += QString::fromUtf16(e.Text) + QStringLiteral("\r\n");
    if (!message.isEmpty()) {
        ShowNotice(
            f, QStringLiteral("Произошла ошибка при регистрации:\r\n") + message, [&f] { BackToRegister(f); },
            kUnderstood);
        return;
    }
    f.Edit1->SetText(f.Edit5->Text());
    f.Edit2->SetText(f.Edit6->Text());
    ShowNotice(
        f, QStringLiteral("Аккаунт зарегистрирован"), [&f] { BackToLogin(f); }, kUnderstood);
}

void HandleSystemText(TForm1& f, const QString& payload) {
    AddChatLine(f.SystemChatMemo, TFieldReader(payload).Text());
}

void HandlePlayersInGroup(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    TListBox* list = f.PlayersinGroup;
    list->Clear();
    const QString leader = fields.Text();
    if (!leader.isEmpty()) list->Items().Add(leader);
    Hero.GroupLeader = leader;
    for (int i = 2; i <= kGroupSize; ++i) {
        const QString nick = fields.Text();
        if (!nick.isEmpty()) list->Items().Add(nick);
    }
    if (list->Count() > 0) {
        f.Group->SetVisible(true);
        f.Group->SetHeight(f.Text62->Height() + f.Button129->Height() +
                           kGroupRowHeight * float(list->Count()));
    } else {
        f.Group->SetVisible(false);
    }
}

void HandleInviteToGroup(TForm1& f, const QString& payload) {
    InviterNick = TFieldReader(payload).Text();
    if (f.Switch2->IsChecked()) {
        AddChatLine(f.SystemChatMemo, QStringLiteral("* Вас приглашали в группу. *"));
        return;
    }
    ShowConfirm(f,
                QStringLiteral("Игрок ") + ShownName(InviterNick) +
                    QStringLiteral(" приглашает Вас в группу. Вы согласны вступить?"),
                AcceptGroupInvite, HidingBackground(f), QStringLiteral("Да"), QStringLiteral("Нет"));
}

void HandleQuestsAvailable(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    TListBox* list = f.ListBox1;
    list->Clear();
    // Every field, empty ones included: the rest ends at its last bar. A few thousand at most: a
    // line of a million names took hundreds of megabytes.
    constexpr int kMostQuests = 5000;
    list->BeginUpdate();
    while (fields.HasField() && list->Count() < kMostQuests) list->Items().Add(fields.Text());
    list->EndUpdate();
}

void HandleQuestDescription(TForm1& f, const QString& payload) {
    f.AvailableQuests->SetVisible(false);
    f.CurrentQuest->SetVisible(true);
    f.Text21->SetText(TFieldReader(payload).Text());
}

void HandleCurrentQuest(TForm1& f, const QString& payload) {
    Hero.CurrentQuest = TFieldReader(payload).Text();
    if (HasCurrentQuest()) {
        Net::SendCommand(Commands::GetQuestDescription(Hero.CurrentQuest));
        f.AvailableQuests->SetVisible(false);
        f.CurrentQuest->SetVisible(true);
    } else {
        f.Text21->SetText(QString());
        Hero.CurrentQuest.clear();
        f.CurrentQuest->SetVisible(false);
        f.AvailableQuests->SetVisible(true);
    }
}

void HandleEnterCount(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    const QString caption = fields.Text();
    const QString prompt = fields.Text();
    const QString defaultValue = fields.Text();
    const int64_t min = fields.Int64Def(-1);
    const int64_t max = fields.Int64Def(-1);
    ShowEnterCountDialog(f, min, max, caption, prompt, defaultValue, fields.Rest());
}

void HandleChangeNick(TForm1&, const QString& payload) {
    ShowChangeNicknameDialog(TFieldReader(payload).Text());
}

void HandleChangeClass(TForm1&, const QString& payload) {
    ShowChangeClassDialog(TFieldReader(payload).Text());
}

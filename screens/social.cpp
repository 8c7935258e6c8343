// The quest screen (the list on offer, the description with its buttons), the seven dungeon
// entrances, and the right drawer's players and group with the pop-up panel of actions on one of
// them: Panel22 for a player at the location, Panel21 for a group member. Every action is a
// command; lists, descriptions and the group change only with the server's answers.
#include "form/form1.h"
#include "game/notice.h"
#include "game/players.h"
#include "game/state.h"
#include "game/trade.h"
#include "net/commands.h"
#include "net/connection.h"
#include "platform/tasks.h"
#include "screens/chat.h"
#include "screens/screens.h"
#include "ui/actions.h"
#include "ui/button.h"
#include "ui/listbox.h"
#include "ui/multiview.h"
#include "ui/scrollbox.h"
#include "ui/shapes.h"
#include "ui/text.h"

#include <QPointer>

#include <iterator>

namespace {

using F = TForm1Components;

struct TDungeonEntrance {
    TButton* F::*Button;  // "Войти" on the dungeon's entrance page
    const char* Key;      // the dungeon as the server knows it
};
constexpr TDungeonEntrance kDungeonEntrances[] = {
    {&F::Button134, "LabirintTimati"},
    {&F::Button146, "OgnennayaAlleya"},
    {&F::Button150, "RuiniDrevnih"},
    {&F::Button154, "Necropol"},
    {&F::Button158, "Portal"},
    {&F::Button162, "CrumaTower"},
    {&F::Button166, "VA"},
};
static_assert(std::size(kDungeonEntrances) == 7);

// The quest picked in the list; none when nothing is selected.
const TListBoxItem* PickedQuest(TForm1& f) {
    return f.ListBox1->Selected();
}

void RequestQuestDescription(TForm1& f) {
    if (const TListBoxItem* quest = PickedQuest(f))
        Net::SendCommand(Commands::GetQuestDescription(quest->Text()));
}

// The list selects on the press, and the click or tap is handled before the selection is read:
// the request waits until the input event has ended.
void AfterInputEvent(TForm1& f) {
    QPointer<TForm1> form = &f;
    RunAfterCurrentEvent([form] {
        if (form) RequestQuestDescription(*form);
    });
}

void QuestDeclined(TForm1& f) {
    Net::SendCommand(Commands::DeclineQuest());
    f.CurrentQuest->Hide();
    f.AvailableQuests->Show();
}

void Button95Click(TForm1& f) {
    if (const TListBoxItem* quest = PickedQuest(f)) Net::SendCommand(Commands::AcceptQuest(quest->Text()));
}

void Button96Click(TForm1& f) {
    ShowConfirm(
        f, QStringLiteral("Вы уверены, что хотите отказаться от квеста?"), [&f] { QuestDeclined(f); },
        HidingBackground(f), QStringLiteral("Да"), QStringLiteral("Нет"));
}

void CloseRightMenu(TForm1& f) {
    if (f.RightMenu->IsShowed()) f.RightMenu->HideMaster();
}

// Only a member of a group led by someone else may not invite; letter case does not count.
bool MayInvite() {
    return Hero.GroupLeader.isEmpty() || IsOwnNick(Hero.GroupLeader);
}

// The leader, and only him, may dismiss another member; letter case does not count.
bool MayDismiss() {
    return IsOwnNick(Hero.GroupLeader) && !IsOwnNick(PickedNick);
}

// The panel of actions on a nick picked in a list, and its last button, which a rule shows.
struct TPickPanel {
    TPanel* F::*Panel;
    TPanel* F::*Other;  // the other list's panel: one panel at a time
    TText* F::*Nick;
    TButton* F::*LastButton;
    bool (*ShowsLastButton)();
    float Height, HeightWithoutLastButton;
};
// Rows of 30 with 5 above and below. The player panel's last row reaches 38 below its edge, which
// its face follows (form file); the member panel's rows fit.
constexpr TPickPanel kPlayerPanel{&F::Panel22, &F::Panel21, &F::Text63, &F::Button130, MayInvite, 162, 122};
constexpr TPickPanel kMemberPanel{&F::Panel21, &F::Panel22, &F::Text64, &F::Button127, MayDismiss, 123, 83};

// A second pick while the panel is open only closes it.
void PickNick(TForm1& f, const TPickPanel& p, const QString& nick) {
    CloseRightMenu(f);
    (f.*p.Other)->Hide();
    TPanel* panel = f.*p.Panel;
    panel->SetVisible(!panel->Visible());
    if (!panel->Visible()) return;
    f.BackGround->Show();
    PickedNick = nick;
    (f.*p.Nick)->SetText(nick);
    const bool last = p.ShowsLastButton();
    (f.*p.LastButton)->SetVisible(last);
    panel->SetHeight(last ? p.Height : p.HeightWithoutLastButton);
    panel->Show();
    panel->BringToFront();
}

// A tap that picks no one closes the panels.
void ListTap(TForm1& f) {
    f.Panel21->Hide();
    f.Panel22->Hide();
}

void Button273Click(TForm1& f) {
    CloseRightMenu(f);
    f.BackGround->Hide();
    f.Panel22->Hide();
    Net::SendCommand(Commands::TargetPvp(PickedNick));
}

void Button100Click(TForm1& f) {
    CloseRightMenu(f);
    f.BackGround->Hide();
    f.Panel22->Hide();
    OpenPersonalChat(f, PickedNick);
}

void Button126Click(TForm1& f) {
    f.BackGround->Hide();
    CloseRightMenu(f);
    f.Panel22->Hide();
    f.Panel21->Hide();
    OpenPersonalChat(f, PickedNick);
}

// The trade and the invitation leave the drawer as it is.
void SendForPicked(TForm1& f, QString (*command)(const QString&)) {
    f.BackGround->Hide();
    f.Panel22->Hide();
    Net::SendCommand(command(PickedNick));
}

// The button shows for a leader whose stored nick differs from the own in letter case only; the
// server takes the dismissal only from the leader's own nick.
void Button127Click(TForm1& f) {
    f.BackGround->Hide();
    f.Panel22->Hide();
    f.Panel21->Hide();
    if (Hero.GroupLeader == Hero.NickName)
        Net::SendCommand(Commands::DismissFromGroup(PickedNick));
    else
        ShowNotice(f, QStringLiteral("Только лидер группы может исключать!"), HidingBackground(f),
                   kUnderstood);
}

// The leader's nick names the group; the drawer and the panels stay as they are.
void Button129Click(TForm1& f) {
    if (!Hero.GroupLeader.isEmpty())
        Net::SendCommand(Commands::LeaveFromGroup(Hero.GroupLeader));
    else
        ShowNotice(f, QStringLiteral("Вы не состоите в группе!"), HidingBackground(f), kUnderstood);
}

// The page follows the current quest; the lists show what the server sent last. The bag and the
// settings screen lie above the quests, so both close.
void GoToQuestsExecute(TForm1& f) {
    f.CurrentQuest->SetVisible(HasCurrentQuest());
    f.AvailableQuests->SetVisible(!HasCurrentQuest());
    ClearSelection();
    f.SlotDialog->Hide();
    f.Inventory->Hide();
    f.Settings->Hide();
    f.Quests->Show();
}

}  // namespace

void BindSocialScreens(TForm1& f) {
    f.GoToQuests->OnExecute = [&f](TObject*) { GoToQuestsExecute(f); };
    // Every press on the list clicks it, on an item or below them; a press below the items also
    // taps it, which must not ask a second time.
    f.ListBox1->OnClick = [&f](TObject*) { AfterInputEvent(f); };
    f.Button94->OnClick = [](TObject*) { Net::SendCommand(Commands::TryToCompleteQuest()); };
    f.Button95->OnClick = [&f](TObject*) { Button95Click(f); };
    f.Button96->OnClick = [&f](TObject*) { Button96Click(f); };
    for (const TDungeonEntrance& d : kDungeonEntrances)
        (f.*d.Button)->OnClick = [&d](TObject*) {
            Net::SendCommand(Commands::EnterToQuest(QString::fromLatin1(d.Key)));
        };

    // The count of the players not listed takes a tap as the room below the items does.
    f.Players->OnItemClick = [&f](TObject*, TListBoxItem* item) {
        if (IsPlayerItem(*item))
            PickNick(f, kPlayerPanel, item->Text());
        else
            ListTap(f);
    };
    f.PlayersinGroup->OnItemClick = [&f](TObject*, TListBoxItem* item) {
        PickNick(f, kMemberPanel, item->Text());
    };
    for (TListBox* list : {f.Players, f.PlayersinGroup})
        list->OnTap = [&f](TObject*, const QPointF&) { ListTap(f); };
    f.RightMenu->OnStartHiding = [&f](TObject*) { f.Panel22->Hide(); };

    f.Button273->OnClick = [&f](TObject*) { Button273Click(f); };
    f.Button100->OnClick = [&f](TObject*) { Button100Click(f); };
    f.Button101->OnClick = [&f](TObject*) { SendForPicked(f, Commands::SendTrade); };
    f.Button130->OnClick = [&f](TObject*) { SendForPicked(f, Commands::InviteToGroup); };
    f.Button126->OnClick = [&f](TObject*) { Button126Click(f); };
    f.Button127->OnClick = [&f](TObject*) { Button127Click(f); };
    f.Button129->OnClick = [&f](TObject*) { Button129Click(f); };
}

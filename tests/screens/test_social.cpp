// The quests, the dungeon entrances, the players and the group: every action's command byte for
// byte, the invite and dismiss rules with the panels' heights, the panels' toggle and their
// closing, the quest buttons with the decline question, the description request deferred past
// the list's click, and the personal chat opened for the picked nick.
#include "form/form1.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/listbox.h"
#include "ui/multiview.h"
#include "ui/scrollbox.h"
#include "ui/text.h"

#include <QTest>

#include <memory>

namespace {

const QString kOwnNick = QStringLiteral("Ратибор");

class Social : public GameTest {
protected:
    static void SetUpTestSuite() { CreateForm(BindScreens); }
    void SetUp() override {
        GameTest::SetUp();
        form->SetClientWidth(400);
        form->SetClientHeight(700);
        for (TMultiView* m : {form->LeftMenu, form->RightMenu}) {
            m->SetDuration(0);
            m->HideMaster();
        }
        for (TControl* c : std::initializer_list<TControl*>{form->Panel21, form->Panel22, form->PersonalChat,
                                                            form->Inventory, form->Settings, form->Quests})
            c->Hide();
        // The game start enables the drawer.
        form->RightMenu->SetEnabled(true);
        form->Players->Items().Assign({QStringLiteral("Вася"), QStringLiteral("Маша"), kOwnNick});
        Receive(QStringLiteral("PLAYERSINGROUP|Лидер|Вася|") + kOwnNick + u'|');
        Hero.GroupLeader.clear();
        Hero.NickName = kOwnNick;
        Sent = std::make_unique<CommandSink>();
    }
    void TearDown() override {
        form->RightMenu->SetEnabled(false);
        Sent.reset();
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }

    // A press and release on the list's item of that text (none: below the items), as the mouse
    // gives them; the list selects on the press.
    static void ClickIn(TListBox* list, const QString& text = {}) {
        const int index = text.isEmpty() ? list->Count() : list->Items().IndexOf(text);
        ASSERT_GE(index, 0) << text.toStdString();
        const QPoint at = list->ItemRect(index).center().toPoint();
        ASSERT_TRUE(QRectF(0, 0, list->Width(), list->Height()).contains(at)) << list->Height();
        QTest::mouseClick(list, Qt::LeftButton, {}, at);
    }
    // What the deferred work of the clicks sent, once every task has ended.
    QStringList SentAfterTasks() {
        EXPECT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        QCoreApplication::sendPostedEvents();
        return Sent->Take();
    }
    static bool NoticeShows(const QString& text) {
        return form->Areyousure->Visible() && form->Text55->Text() == text;
    }

    std::unique_ptr<CommandSink> Sent;
};

enum class ListKind { Players, Group };
TListBox* ListOf(ListKind kind) {
    return kind == ListKind::Players ? Form1->Players : Form1->PlayersinGroup;
}

struct ActionCase {
    const char* what;
    const char* leader;  // THero.GroupLeader
    ListKind list;       // where the nick is picked; none picked for "Покинуть группу"
    const char* picked;
    const char* button;
    const char* sent;    // empty: nothing
    const char* notice;  // the notice shown instead, or none
};
const ActionCase kActions[] = {
    {"attack", "", ListKind::Players, "Вася", "Button273", "TARGETPVP|Вася|", nullptr},
    {"trade", "", ListKind::Players, "Маша", "Button101", "SendTrade|Маша|", nullptr},
    {"invite without a group", "", ListKind::Players, "Вася", "Button130", "InviteToGroup|Вася|", nullptr},
    {"invite as the leader", "Ратибор", ListKind::Players, "Маша", "Button130", "InviteToGroup|Маша|",
     nullptr},
    {"dismiss as the leader", "Ратибор", ListKind::Group, "Вася", "Button127", "DismissFromGroup|Вася|",
     nullptr},
    // The leader's nick as stored differs in letter case: the button shows, the dismissal is refused.
    {"dismiss with the leader's nick in capitals", "РАТИБОР", ListKind::Group, "Вася", "Button127", "",
     "Только лидер группы может исключать!"},
    {"leave as a member", "Лидер", ListKind::Group, nullptr, "Button129", "LeaveFromGroup|Лидер|", nullptr},
    {"leave as the leader", "Ратибор", ListKind::Group, nullptr, "Button129", "LeaveFromGroup|Ратибор|",
     nullptr},
    {"leave without a group", "", ListKind::Group, nullptr, "Button129", "", "Вы не состоите в группе!"},
};

TEST_F(Social, EachPlayerAndGroupActionSendsItsCommandOrExplainsWhyNot) {
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.what);
        form->Areyousure->Hide();
        Hero.GroupLeader = QString::fromUtf8(c.leader);
        if (c.picked) {
            ClickIn(ListOf(c.list), QString::fromUtf8(c.picked));
            TControl* panel = c.list == ListKind::Players ? form->Panel22 : form->Panel21;
            ASSERT_TRUE(panel->Visible());
        }
        auto* button = Named<TButton>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Visible());
        button->Click();
        EXPECT_EQ(Sent->Take(), *c.sent ? QStringList{QString::fromUtf8(c.sent)} : QStringList());
        if (c.notice) {
            EXPECT_TRUE(NoticeShows(QString::fromUtf8(c.notice))) << form->Text55->Text().toStdString();
            EXPECT_EQ(form->Button102->Text(), QStringLiteral("Я понял"));
        } else {
            EXPECT_FALSE(form->Areyousure->Visible());
        }
        // Every panel button closes the panels; leaving the group leaves them as they are.
        if (c.picked) {
            EXPECT_FALSE(form->Panel22->Visible());
            EXPECT_FALSE(form->Panel21->Visible());
        }
    }
}

// The count of the players not listed opens no player's actions: it closes the panel a player
// opened and sends nothing.
TEST_F(Social, TheCountOfThePlayersNotListedIsNoPlayer) {
    QString line = QStringLiteral("PLAYERONLOCATION|");
    for (int i = 0; i < 1000; ++i) line += QStringLiteral("P%1|255|1|").arg(i);
    Receive(line);
    TListBox* list = form->Players;
    ASSERT_EQ(list->Count(), 301);
    list->SetScrollOffset(list->Count() * list->ItemHeight() - list->Height());
    const QString count = QStringLiteral("… и ещё 700");
    ClickIn(list, count);
    EXPECT_FALSE(form->Panel22->Visible());
    ClickIn(list, QStringLiteral("P299"));
    ASSERT_TRUE(form->Panel22->Visible());
    ClickIn(list, count);
    EXPECT_FALSE(form->Panel22->Visible());
    EXPECT_FALSE(form->Panel21->Visible());
    EXPECT_EQ(form->Text63->Text(), QStringLiteral("P299"));
    EXPECT_TRUE(SentAfterTasks().isEmpty());
}

struct RuleCase {
    const char* what;
    const char* own;
    const char* leader;
    ListKind list;
    const char* picked;
    bool lastButton;  // "Пригласить в группу" or "Исключить"
    float height;
};
const RuleCase kRules[] = {
    {"no group", "Ратибор", "", ListKind::Players, "Вася", true, 162},
    {"the leader", "Ратибор", "Ратибор", ListKind::Players, "Вася", true, 162},
    {"the leader's nick in other letter case", "Ратибор", "рАТИБОР", ListKind::Players, "Вася", true, 162},
    {"a member of another's group", "Ратибор", "Лидер", ListKind::Players, "Вася", false, 122},
    {"oneself, without a group", "Ратибор", "", ListKind::Players, "Ратибор", true, 162},
    {"the leader picks a member", "Ратибор", "Ратибор", ListKind::Group, "Вася", true, 123},
    {"the leader in other letter case picks a member", "ратибор", "РАТИБОР", ListKind::Group, "Вася", true,
     123},
    {"the leader picks himself", "Ратибор", "Ратибор", ListKind::Group, "Ратибор", false, 83},
    {"the leader picks himself, own nick in capitals", "РАТИБОР", "Ратибор", ListKind::Group, "Ратибор",
     false, 83},
    {"a member picks another", "Ратибор", "Лидер", ListKind::Group, "Вася", false, 83},
    {"a member picks the leader", "Ратибор", "Лидер", ListKind::Group, "Лидер", false, 83},
};

TEST_F(Social, InviteAndDismissRulesDecideTheLastButtonAndThePanelHeight) {
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.what);
        form->Panel21->Hide();
        form->Panel22->Hide();
        form->BackGround->Hide();
        Hero.NickName = QString::fromUtf8(c.own);
        Hero.GroupLeader = QString::fromUtf8(c.leader);
        const bool players = c.list == ListKind::Players;
        ClickIn(ListOf(c.list), QString::fromUtf8(c.picked));
        TPanel* panel = players ? form->Panel22 : form->Panel21;
        EXPECT_TRUE(panel->Visible());
        EXPECT_FALSE((players ? form->Panel21 : form->Panel22)->Visible());
        EXPECT_TRUE(form->BackGround->Visible());
        EXPECT_EQ(PickedNick, QString::fromUtf8(c.picked));
        EXPECT_EQ((players ? form->Text63 : form->Text64)->Text(), QString::fromUtf8(c.picked));
        EXPECT_EQ((players ? form->Button130 : form->Button127)->Visible(), c.lastButton);
        EXPECT_FLOAT_EQ(panel->Height(), c.height);
    }
    EXPECT_EQ(Sent->Take(), QStringList());
}

// A pick while the panel is open closes it and keeps the nick; the next pick opens it for the
// player picked. Opening one panel closes the other; a tap below the list's items, or the drawer
// starting to hide, closes them.
TEST_F(Social, APanelClosesOnTheNextPickAndWithoutAChoice) {
    ClickIn(form->Players, QStringLiteral("Вася"));
    ASSERT_TRUE(form->Panel22->Visible());
    ClickIn(form->Players, QStringLiteral("Маша"));
    EXPECT_FALSE(form->Panel22->Visible());
    EXPECT_EQ(PickedNick, QStringLiteral("Вася"));
    EXPECT_EQ(form->Text63->Text(), QStringLiteral("Вася"));
    ClickIn(form->Players, QStringLiteral("Маша"));
    EXPECT_TRUE(form->Panel22->Visible());
    EXPECT_EQ(PickedNick, QStringLiteral("Маша"));
    EXPECT_EQ(form->Text63->Text(), QStringLiteral("Маша"));

    ClickIn(form->PlayersinGroup, QStringLiteral("Лидер"));
    EXPECT_TRUE(form->Panel21->Visible());
    EXPECT_FALSE(form->Panel22->Visible());

    for (TListBox* list : {form->Players, form->PlayersinGroup}) {
        SCOPED_TRACE(list->Name().toStdString());
        form->Panel21->Show();
        form->Panel22->Show();
        list->Click();  // the group list fits its members: no room below them
        EXPECT_FALSE(form->Panel21->Visible());
        EXPECT_FALSE(form->Panel22->Visible());
    }

    // A pick closes the drawer it was made in.
    form->RightMenu->ShowMaster();
    ClickIn(form->Players, QStringLiteral("Вася"));
    EXPECT_FALSE(form->RightMenu->IsShowed());
    EXPECT_TRUE(form->Panel22->Visible());
    form->RightMenu->ShowMaster();
    form->RightMenu->HideMaster();
    EXPECT_FALSE(form->Panel22->Visible());
    EXPECT_EQ(Sent->Take(), QStringList());
}

// Text typed earlier is replaced by the quoted nick, the caret at its end, the tab's count cleared;
// the general page shown before hides, as on a tab press, and counts its new lines.
TEST_F(Social, WriteAMessageLeavesThePersonalEditHoldingTheQuotedNick) {
    const struct {
        ListKind list;
        const char* button;
    } cases[] = {{ListKind::Players, "Button100"}, {ListKind::Group, "Button126"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        form->Text97->Click();  // the general tab
        form->PersonalChatEdit->SetText(QStringLiteral("недописанное"));
        UnreadPersonal = 4;
        ClickIn(ListOf(c.list), QStringLiteral("Вася"));
        Named<TButton>(QString::fromLatin1(c.button))->Click();
        EXPECT_EQ(form->PersonalChatEdit->Text(), QStringLiteral("\"Вася\""));
        EXPECT_EQ(form->PersonalChatEdit->CaretPosition(), 6);
        EXPECT_EQ(UnreadPersonal, 0);
        EXPECT_TRUE(form->PersonalChat->Visible());
        EXPECT_FALSE(form->GlobalChat->Visible());
        Receive(QStringLiteral("#M[Маша]: Привет всем"));
        EXPECT_EQ(UnreadGlobal, 1);
        UnreadGlobal = 0;
        EXPECT_FALSE(form->Panel22->Visible());
        EXPECT_FALSE(form->Panel21->Visible());
        EXPECT_FALSE(form->BackGround->Visible());
    }
    EXPECT_EQ(Sent->Take(), QStringList());
}

TEST_F(Social, EveryDungeonEntranceSendsItsKey) {
    const std::pair<TButton*, const char*> entrances[] = {
        {form->Button134, "EnterToQuest|LabirintTimati|"},
        {form->Button146, "EnterToQuest|OgnennayaAlleya|"},
        {form->Button150, "EnterToQuest|RuiniDrevnih|"},
        {form->Button154, "EnterToQuest|Necropol|"},
        {form->Button158, "EnterToQuest|Portal|"},
        {form->Button162, "EnterToQuest|CrumaTower|"},
        {form->Button166, "EnterToQuest|VA|"},
    };
    for (auto [button, sent] : entrances) {
        SCOPED_TRACE(sent);
        button->Click();
        EXPECT_EQ(Sent->Take(), QStringList{QString::fromLatin1(sent)});
    }
}

// The screen opens on the page the current quest decides, over the bag and the settings, with the
// slot selection dropped; it asks the server nothing.
TEST_F(Social, TheQuestScreenOpensOnThePageOfTheCurrentQuest) {
    const struct {
        const char* quest;
        bool description;
    } cases[] = {{"", false}, {"Текущий квест", false}, {"Крысы в подвале", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quest);
        Hero.CurrentQuest = QString::fromUtf8(c.quest);
        SelectedId = 7;
        MoveMode = true;
        form->Inventory->Show();
        form->Settings->Show();
        form->SlotDialog->Show();
        form->GoToQuests->Execute();
        EXPECT_TRUE(form->Quests->Visible());
        EXPECT_EQ(form->CurrentQuest->Visible(), c.description);
        EXPECT_EQ(form->AvailableQuests->Visible(), !c.description);
        EXPECT_FALSE(form->Inventory->Visible());
        EXPECT_FALSE(form->Settings->Visible());
        EXPECT_FALSE(form->SlotDialog->Visible());
        EXPECT_EQ(SelectedId, -1);
        EXPECT_FALSE(MoveMode);
    }
    EXPECT_EQ(Sent->Take(), QStringList());
}

// The click is handled before the list's selection is read: the request follows the event. A
// click below the items with nothing selected, and "Принять" then, send nothing.
TEST_F(Social, AQuestPickedAsksForItsDescriptionAndIsAcceptedByName) {
    Receive(QStringLiteral("QUESTSAVAILABLE|Крысы в подвале|Потерянный амулет|"));
    form->GoToQuests->Execute();
    ClickIn(form->ListBox1);
    EXPECT_EQ(SentAfterTasks(), QStringList());
    form->Button95->Click();
    EXPECT_EQ(Sent->Take(), QStringList());

    ClickIn(form->ListBox1, QStringLiteral("Потерянный амулет"));
    EXPECT_EQ(SentAfterTasks(), QStringList{QStringLiteral("GetQuestDescription|Потерянный амулет|")});
    // A press below the items keeps the selection and asks once.
    ClickIn(form->ListBox1);
    EXPECT_EQ(SentAfterTasks(), QStringList{QStringLiteral("GetQuestDescription|Потерянный амулет|")});
    Receive(QStringLiteral("QUESTDESCRIPTION|Найдите амулет старосты.|"));
    EXPECT_TRUE(form->CurrentQuest->Visible());
    form->Button95->Click();
    EXPECT_EQ(Sent->Take(), QStringList{QStringLiteral("AcceptQuest|Потерянный амулет|")});
}

TEST_F(Social, ACurrentQuestIsHandedInOrDeclinedOnlyAfterYes) {
    Receive(QStringLiteral("CURRENTQUEST|Крысы в подвале|"));
    EXPECT_EQ(Sent->Take(), QStringList{QStringLiteral("GetQuestDescription|Крысы в подвале|")});
    form->GoToQuests->Execute();
    ASSERT_TRUE(form->CurrentQuest->Visible());

    form->Button94->Click();
    EXPECT_EQ(Sent->Take(), QStringList{QStringLiteral("TryToCompleteQuest|")});

    const QString question = QStringLiteral("Вы уверены, что хотите отказаться от квеста?");
    form->Button96->Click();
    ASSERT_TRUE(NoticeShows(question));
    EXPECT_EQ(form->Button102->Text(), QStringLiteral("Да"));
    EXPECT_EQ(form->Button104->Text(), QStringLiteral("Нет"));
    form->Button104->Click();
    EXPECT_EQ(Sent->Take(), QStringList());
    EXPECT_TRUE(form->CurrentQuest->Visible());
    EXPECT_FALSE(form->AvailableQuests->Visible());

    form->Button96->Click();
    ASSERT_TRUE(NoticeShows(question));
    form->Button102->Click();
    EXPECT_EQ(Sent->Take(), QStringList{QStringLiteral("DeclineQuest|")});
    EXPECT_FALSE(form->CurrentQuest->Visible());
    EXPECT_TRUE(form->AvailableQuests->Visible());
    // The quest itself ends only when the server says so.
    EXPECT_EQ(Hero.CurrentQuest, QStringLiteral("Крысы в подвале"));
}

// A quest taken after a long description was read: the buttons that come back stand under the
// text in their own order, "Сдать" above "Отказаться".
TEST_F(Social, TheQuestButtonsKeepTheirOrderUnderAGrownDescription) {
    Hero.CurrentQuest.clear();
    form->LoadScreen->Hide();  // the refresh runs on the main screen only
    form->MainMenu->Show();
    form->GoToQuests->Execute();
    form->AvailableQuests->Hide();
    form->CurrentQuest->Show();
    form->Timer2Timer(form->Timer2);
    Receive(QStringLiteral("QUESTDESCRIPTION|") +
            QStringLiteral("Убейте десять крыс в подвале таверны. ").repeated(8) + u'|');
    form->Timer2Timer(form->Timer2);
    Receive(QStringLiteral("CURRENTQUEST|Крысы в подвале|"));
    form->Timer2Timer(form->Timer2);
    ASSERT_TRUE(form->Button94->Visible());
    ASSERT_TRUE(form->Button96->Visible());
    EXPECT_FALSE(form->Button95->Visible());
    const float textBottom = form->Text21->Position().y() + form->Text21->Height();
    EXPECT_GT(form->Button94->Position().y(), textBottom);
    EXPECT_LT(form->Button94->Position().y(), form->Button96->Position().y());
    Sent->Take();
}

}  // namespace

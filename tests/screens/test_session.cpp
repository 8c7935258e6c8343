// One session's leftovers against the next: whatever the player or the server left pending, a
// lost connection and a new login with its game start begin from nothing, while the chat keeps
// its pages and counts. And the premium purchase question, however it goes, never leaves its
// offer id in the slot selection.
#include "tests/screens/slots_fixture.h"

#include "ui/listbox.h"
#include "ui/progress.h"

#include <functional>

namespace {

class SessionReset : public SlotScreenTest {
protected:
    // The connection ends as a lost one does, then the player logs in again and the game starts.
    void Disconnect() {
        Sync();
        ASSERT_TRUE(EndConnection());
    }
    // beforeGameStart: what the server sends between the login and the game start.
    void LogInAgain(const std::function<void()>& beforeGameStart = {}) {
        const qsizetype before = Server.Received().size();
        form->StartConnection();
        ASSERT_TRUE(WaitFor([&] { return Server.Received().size() >= before + 2; }));
        ASSERT_TRUE(WaitFor([] { return Net::Pump.ServerKey > 0; }));
        if (beforeGameStart) beforeGameStart();
        StartGame();
        form->CloseSideMenus();
        form->Timer2->SetEnabled(false);
        Sync();  // the new login's lines and the game start's
    }
    static QList<TMemo*> ChatMemos() {
        return {form->GlobalChatMemo, form->TradeChatMemo, form->GroupChatMemo, form->PersonalChatMemo,
                form->SystemChatMemo};
    }
    static QList<QStringList> ChatPages() {
        QList<QStringList> pages;
        for (TMemo* memo : ChatMemos()) pages << memo->Lines().ToStringList();
        return pages;
    }
    // In the order of the memos.
    static QList<int> UnreadCounts() {
        return {UnreadGlobal, UnreadTrade, UnreadGroup, UnreadPersonal, UnreadSystem};
    }
};

// A named step of a test's table.
struct Step {
    const char* name;
    std::function<void()> run;
};

TEST_F(SessionReset, NothingOfTheLastSessionOutlivesADisconnectionAndTheNextGameStart) {
    const Step kLeftovers[] = {
        {"an armed enchant",
         [] {
             Picture(6)->Click();
             Picture(6)->Click();
             ASSERT_EQ(EnchantSource, 6);
         }},
        {"a picked bag item", [] { Picture(5)->Click(); }},
        {"a trade cell waiting for an item",
         [] {
             form->Trade->SetVisible(true);  // a trade with another player
             form->Image206->Click();
             ASSERT_EQ(TradePickSlot, 3);
             ASSERT_TRUE(form->Trade->Visible());
         }},
        {"a fight with a player", [] { Receive(QStringLiteral("LOCK|")); }},
        {"a target", [] { Receive(QStringLiteral("MOBHPMAX|Волк|300|120|")); }},
        {"players at the location", [] { Receive(QStringLiteral("PLAYERONLOCATION|Вася|255|1|")); }},
        {"a cooling quick slot", [] { Receive(QStringLiteral("COOLDOWN|121|30|")); }},
    };
    for (const Step& l : kLeftovers) {
        SCOPED_TRACE(l.name);
        Show(TScreenShown::Bag);
        l.run();
        Disconnect();
        // Over the login screen nothing of the session shows, and nothing of it waits.
        EXPECT_FALSE(form->Trade->Visible());
        EXPECT_EQ(EnchantSource, -1);
        EXPECT_EQ(TradePickSlot, -1);
        LogInAgain();
        Show(TScreenShown::Bag);

        EXPECT_FALSE(form->Trade->Visible());
        EXPECT_FALSE(PvPActive) << "Back would ask the server to end the fight";
        EXPECT_TRUE(form->Panel39->Enabled()) << "the travel tree";
        EXPECT_TRUE(form->Text20->Text().isEmpty());
        EXPECT_EQ(form->ProgressBar1->Value(), 0.f);
        EXPECT_FALSE(form->MonsterPanel->Visible());
        EXPECT_EQ(form->Players->Count(), 0);
        Receive(QStringLiteral("TIME|"));
        EXPECT_EQ(Hero.Slot[121].CD, 0);
        EXPECT_FALSE(Hero.Slot[121].CDLayout->Visible());
        // The first tap on the sword only selects it.
        EXPECT_EQ(SentBy([] { Picture(7)->Click(); }), QStringList());
        EXPECT_EQ(SelectedId, 7);
        EXPECT_TRUE(MoveMode);
        EXPECT_EQ(EnchantSource, -1);
        EXPECT_EQ(TradePickSlot, -1);
        ClearSelection();
    }
}

// The chat is the player's history: a lost connection and the next game start keep every page
// and its unread count, and the lines that come between the new login and its game start join them.
TEST_F(SessionReset, ChatPagesAndTheirCountsStayOverADisconnectionAndTheNextGameStart) {
    form->Text98->Click();  // the trade page shown: the others count
    Receive(QStringLiteral("#M[Вася]: Всем привет"));
    Receive(QStringLiteral("SYSTEMMESSAGE|* Добро пожаловать *|"));
    Receive(QStringLiteral("#P[ПОЛУЧЕНО][Маша]: Привет"));
    const QList<QStringList> pages = ChatPages();
    ASSERT_EQ(pages, (QList<QStringList>{{QStringLiteral("[Вася]: Всем привет")},
                                         {},
                                         {},
                                         {QStringLiteral("[ПОЛУЧЕНО][Маша]: Привет")},
                                         {QStringLiteral("Добро пожаловать")}}));
    ASSERT_EQ(UnreadCounts(), (QList<int>{1, 0, 0, 1, 1}));

    Disconnect();
    EXPECT_EQ(ChatPages(), pages);
    EXPECT_EQ(UnreadCounts(), (QList<int>{1, 0, 0, 1, 1}));

    LogInAgain([] { Receive(QStringLiteral("#M[Гоша]: Я вернулся")); });
    QList<QStringList> joined = pages;
    joined[0] << QStringLiteral("[Гоша]: Я вернулся");
    EXPECT_EQ(ChatPages(), joined);
    EXPECT_EQ(UnreadCounts(), (QList<int>{2, 0, 0, 1, 1}));
}

// A bag item picked, then a premium offer whose number is also a storage slot's: each way out of
// the question leaves the pick as it was, and the next slot tap moves the picked item.
TEST_F(SessionReset, APremiumQuestionLeftWithoutYesLeavesTheSlotSelectionAlone) {
    const Step kEnds[] = {
        {"Нет", [] { form->Button104->Click(); }},
        {"the Back key",
         [] {
             quint16 key = vk::HardwareBack;
             QChar keyChar;
             form->OnKeyUp(form, key, keyChar, TShiftState());
         }},
        {"a trade offer in its place, refused",
         [] {
             Receive(QStringLiteral("SENDTRADE|Маша|"));
             ASSERT_EQ(form->Text55->Text(), QStringLiteral("Маша предлагает вам обмен, вы согласны?"));
             form->Button104->Click();
         }},
    };
    for (const Step& e : kEnds) {
        SCOPED_TRACE(e.name);
        Show(TScreenShown::Bag);
        Picture(5)->Click();
        Named("Layout166")->Click();  // the first premium offer, 98
        ASSERT_TRUE(form->Areyousure->Visible());
        EXPECT_EQ(SelectedId, 5);
        e.run();
        EXPECT_FALSE(form->Areyousure->Visible());
        EXPECT_EQ(SelectedId, 5);
        EXPECT_EQ(SentBy([] { Picture(9)->Click(); }), Frames({"ExchangeItems|5|9|"}));
    }
    // Yes buys the offer and drops the pick.
    Picture(5)->Click();
    Named("Layout166")->Click();
    EXPECT_EQ(SentBy([] { form->Button102->Click(); }), Frames({"BuyNPC|98|1|"}));
    EXPECT_EQ(SelectedId, -1);
    EXPECT_FALSE(MoveMode);
}

}  // namespace

// One session's leftovers against the next: whatever the player or the server left pending, a
// lost connection and a new login with its game start begin from nothing. And the premium
// purchase question, however it goes, never leaves its offer id in the slot selection.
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
    void LogInAgain() {
        const qsizetype before = Server.Received().size();
        form->StartConnection();
        ASSERT_TRUE(WaitFor([&] { return Server.Received().size() >= before + 2; }));
        ASSERT_TRUE(WaitFor([] { return Net::Pump.ServerKey > 0; }));
        StartGame();
        form->CloseSideMenus();
        form->Timer2->SetEnabled(false);
        Sync();  // the new login's lines and the game start's
    }
    static QList<TMemo*> ChatMemos() {
        return {form->GlobalChatMemo, form->TradeChatMemo, form->GroupChatMemo, form->PersonalChatMemo,
                form->SystemChatMemo};
    }
    static int UnreadTotal() {
        return UnreadGlobal + UnreadTrade + UnreadSystem + UnreadGroup + UnreadPersonal;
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
        {"chat lines and their counts",
         [] {
             form->Text98->Click();  // the trade page shown: the others count
             Receive(QStringLiteral("#M[Вася]: Всем привет"));
             Receive(QStringLiteral("SYSTEMMESSAGE|* Добро пожаловать *|"));
             Receive(QStringLiteral("#P[ПОЛУЧЕНО][Маша]: Привет"));
             ASSERT_EQ(UnreadTotal(), 3);
         }},
        {"a cooling quick slot", [] { Receive(QStringLiteral("COOLDOWN|121|30|")); }},
    };
    for (const Step& l : kLeftovers) {
        SCOPED_TRACE(l.name);
        Show(TScreenShown::Bag);
        l.run();
        Disconnect();
        // Over the login screen nothing of the session shows.
        EXPECT_FALSE(form->Trade->Visible());
        for (TMemo* memo : ChatMemos()) EXPECT_EQ(memo->Lines().Count(), 0) << memo->Name().toStdString();
        LogInAgain();
        Show(TScreenShown::Bag);

        EXPECT_FALSE(form->Trade->Visible());
        EXPECT_FALSE(PvPActive) << "Back would ask the server to end the fight";
        EXPECT_TRUE(form->Panel39->Enabled()) << "the travel tree";
        EXPECT_TRUE(form->Text20->Text().isEmpty());
        EXPECT_EQ(form->ProgressBar1->Value(), 0.f);
        EXPECT_FALSE(form->MonsterPanel->Visible());
        EXPECT_EQ(form->Players->Count(), 0);
        for (TMemo* memo : ChatMemos()) EXPECT_EQ(memo->Lines().Count(), 0) << memo->Name().toStdString();
        EXPECT_EQ(UnreadTotal(), 0);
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

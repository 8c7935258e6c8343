// Screen switching: of the layouts directly inside a parent exactly the screen is shown, other
// children and the main view's overlays keep their flags, the target panel is hidden, and an
// inner screen keeps its own flag while its parent is hidden.
#include "form/form1.h"
#include "tests/game/game_fixture.h"

#include <map>

namespace {

using ShowScreen = GameTest;

TLayout* Layout(const char* name) {
    return dynamic_cast<TLayout*>(Form1->FindComponent(QString::fromLatin1(name)));
}

TEST_F(ShowScreen, ShowsOneChildOfEachKindOfParentAndLeavesTheRest) {
    struct Case {
        const char* parent;
        const char* screen;  // not a child of the parent: every layout child is hidden
    } cases[] = {
        {"ActionView", "Furie"}, {"Village", "Hran"},         {"TradeShop", "HealsMenu"},
        {"Auction", "Items"},    {"Kuznica", "Runi"},         {"Furie", "LesGremlinov"},
        {"LT", "LTE"},           {"Village", "LesGremlinov"},
    };
    // Drawn over the screens; given mixed flags, which they must keep.
    const std::map<QString, bool> overlays = {
        {QStringLiteral("BuffPanel"), true},
        {QStringLiteral("Q"), false},
        {QStringLiteral("F8"), true},
        {QStringLiteral("LeftMenuButton"), false},
        {QStringLiteral("RightMenuButton"), true},
        {QStringLiteral("UsePanel"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parent) + " " + c.screen);
        TLayout* parent = Layout(c.parent);
        TLayout* screen = Layout(c.screen);
        ASSERT_TRUE(parent && screen);
        // Everything inside the parent shown, the bag, quests and settings among them.
        for (TFmxObject* child : parent->ChildList())
            if (auto* ctl = dynamic_cast<TControl*>(child)) ctl->SetVisible(true);
        for (const auto& [name, on] : overlays) Layout(name.toLatin1().constData())->SetVisible(on);
        form->MonsterPanel->SetVisible(true);

        form->ShowScreen(parent, screen);

        int shown = 0;
        for (TFmxObject* child : parent->ChildList()) {
            auto* ctl = dynamic_cast<TControl*>(child);
            if (!ctl) continue;
            SCOPED_TRACE(ctl->Name().toStdString());
            const auto overlay = overlays.find(ctl->Name());
            if (ctl == form->MonsterPanel)
                EXPECT_FALSE(ctl->Visible()) << "the target panel goes with every switch";
            else if (overlay != overlays.end())
                EXPECT_EQ(ctl->Visible(), overlay->second);
            else if (!dynamic_cast<TLayout*>(ctl))
                EXPECT_TRUE(ctl->Visible()) << "only layouts are screens";
            else
                shown += ctl->Visible();
        }
        EXPECT_EQ(shown, screen->Parent() == parent ? 1 : 0);
        EXPECT_TRUE(screen->Visible() || screen->Parent() != parent);
        EXPECT_FALSE(form->MonsterPanel->Visible());
        for (const auto& [name, on] : overlays)
            EXPECT_EQ(Layout(name.toLatin1().constData())->Visible(), on) << name.toStdString();
    }
}

// After the auction's offer list, the area switch hides the village and nothing inside it: the
// auction and its page stay flagged until their own parents are switched again.
TEST_F(ShowScreen, AnInnerScreenKeepsItsFlagWhileItsParentIsHidden) {
    form->ShowScreen(form->ActionView, form->Village);
    form->ShowScreen(form->Village, form->Auction);
    form->ShowScreen(form->Auction, form->Items);
    form->ShowScreen(form->ActionView, form->Furie);
    EXPECT_FALSE(form->Village->Visible());
    EXPECT_TRUE(form->Auction->Visible());
    EXPECT_TRUE(form->Items->Visible());

    form->ShowScreen(form->ActionView, form->Village);
    form->ShowScreen(form->Village, form->VillageMenu);
    EXPECT_FALSE(form->Auction->Visible());
    EXPECT_TRUE(form->Items->Visible());
    form->ShowScreen(form->Auction, form->AuctionChoose);
    EXPECT_FALSE(form->Items->Visible());
    EXPECT_TRUE(form->AuctionChoose->Visible());
}

}  // namespace

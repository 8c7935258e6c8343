// A reset after play gives the state of a fresh start, members that other code owns included (the
// sound manager, the currency symbol, the item-name list).
#include "game/state.h"
#include "media/audiomanager.h"
#include "tests/game/game_fixture.h"

#include <QLocale>

namespace {

using GameState = GameTest;

TEST_F(GameState, ResetAfterPlayEqualsAFreshStart) {
    Hero.Lvl = 7;
    Hero.NickName = QStringLiteral("Воин");
    Hero.Slot[373].Item = 12;
    Hero.Buff[50].Secs = 9;
    SelectedId = 12;
    MoveMode = true;
    EnchantSource = 3;
    AuctionMode = 2;
    AuctionPageCount = 9;
    ConfirmYesProc = [] {};
    UnreadSystem = 4;
    CurrencyString.clear();  // the start of play empties it
    SoundPlayer = std::make_unique<TAudioManager>();
    ItemNames->Add(QStringLiteral("Меч"));

    ResetGameState();

    const TGameState fresh;
    EXPECT_EQ(Hero.Lvl, 0);
    EXPECT_TRUE(Hero.NickName.isEmpty());
    EXPECT_EQ(Hero.Slot[373].Item, 0);
    EXPECT_EQ(Hero.Buff[50].Secs, 0);
    EXPECT_EQ(SelectedId, -1);
    EXPECT_FALSE(MoveMode);
    EXPECT_EQ(EnchantSource, -1);
    EXPECT_EQ(AuctionMode, 1);
    EXPECT_EQ(AuctionPageCount, 1);
    EXPECT_FALSE(ConfirmYesProc);
    EXPECT_EQ(UnreadSystem, 0);
    EXPECT_EQ(CurrencyString, QLocale().currencySymbol());
    EXPECT_EQ(CurrencyString, fresh.CurrencyString);
    EXPECT_EQ(SoundPlayer, nullptr);
    ASSERT_NE(ItemNames, nullptr);
    EXPECT_EQ(ItemNames->Count(), 0);
}

}  // namespace

// The world messages: the players list kept in line with the server's line by whole nicks, the
// bosses named in a line, the returns to the village by teleport or death, and the lock.
#include "game/players.h"
#include "game/state.h"
#include "tests/game/world_fixture.h"
#include "ui/actions.h"
#include "ui/image.h"

#include <vector>

namespace {

// ---- The players list ---------------------------------------------------------------------------

// One item: its text, style and own colour (0: none, the style's colour shows).
struct PlayerItem {
    const char16_t* nick;
    const char* style;
    TAlphaColor colour;
};

// One case: the list before, the line received, the list expected after it, and whether the line
// reports an error.
struct PlayersCase {
    const char* what;
    std::vector<PlayerItem> before;
    const char16_t* line;
    std::vector<PlayerItem> after;
    // True when exactly one entry lands in Reported; false requires none.
    bool raises;
};

class PlayersList : public WorldTest {
protected:
    // Clears the list first, so a case sees only its own items and nothing left by the case
    // before.
    static void Fill(const std::vector<PlayerItem>& items) {
        form->Players->Clear();
        for (const PlayerItem& p : items) {
            TListBoxItem* item =
                form->Players->ItemByIndex(form->Players->Items().Add(QString::fromUtf16(p.nick)));
            item->SetStyleLookup(QString::fromLatin1(p.style));
            if (p.colour) {
                item->TextSettings().SetFontColor(p.colour);
                // Taking FontColor out of the styled settings is what lets the item's own colour
                // show over the style's; Expect reads it back by the same test.
                item->SetStyledSettings(item->StyledSettings() - TStyledSetting::FontColor);
            }
        }
    }
    static void Expect(const std::vector<PlayerItem>& want) {
        TListBox* list = form->Players;
        // This is an assert so the loop below never indexes past the list; on failure it prints
        // every item's text.
        ASSERT_EQ(size_t(list->Count()), want.size()) << list->Items().Text().toStdString();
        for (size_t i = 0; i < want.size(); ++i) {
            const TListBoxItem* item = list->ItemByIndex(int(i));
            EXPECT_EQ(item->Text(), QString::fromUtf16(want[i].nick)) << i;
            EXPECT_EQ(item->StyleLookup(), QString::fromLatin1(want[i].style)) << i;
            // An item whose font colour is still styled compares as 0, which matches PlayerItem's
            // "no own colour".
            const bool own = !item->StyledSettings().Contains(TStyledSetting::FontColor);
            EXPECT_EQ(own ? item->TextSettings().FontColor() : 0, want[i].colour) << i;
        }
    }
};

// These are ARGB with a full alpha byte, the form PlayerColour gives. For example, 255 from a line
// becomes 0xFFFF0000.
constexpr TAlphaColor kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Each case fills the list, receives one line and checks the list item by item. The line is
// "PLAYERONLOCATION|" followed by nick|colour|class triples. As the cases expect, classes 0 to 5
// give ListBoxAdmin, Knight, Assasin, Ranger, Summoner and Mage. Colours 255, 65280 and 16711680
// give kRed, kGreen and kBlue. Nicks match whole and by letter case, so a listed "25" or "Вас"
// goes although it stands inside "255" or "Вася". After a bad colour, that player keeps its class
// but gets no colour, and no later triple is applied; later nicks still count as present, so they
// are not removed.
TEST_F(PlayersList, FollowsTheLineByWholeNicks) {
    const PlayersCase cases[] = {
        {"a line without players empties the list",
         {{u"Вася", "ListBoxKnight", kRed}, {u"", "", 0}},
         u"PLAYERONLOCATION|",
         {},
         false},
        {"the same players reordered keep their places and take the new classes and colours",
         {{u"Вася", "ListBoxKnight", kRed}, {u"Петя", "ListBoxMage", kGreen}},
         u"PLAYERONLOCATION|Петя|255|0|Вася|16711680|3|",
         {{u"Вася", "ListBoxRanger", kBlue}, {u"Петя", "ListBoxAdmin", kRed}},
         false},
        {"colour bytes are red, green, blue; the fourth byte is ignored",
         {},
         u"PLAYERONLOCATION|R|255|1|G|65280|2|B|16711680|4|W|-1|5|",
         {{u"R", "ListBoxKnight", kRed},
          {u"G", "ListBoxAssasin", kGreen},
          {u"B", "ListBoxSummoner", kBlue},
          {u"W", "ListBoxMage", 0xFFFFFFFF}},
         false},
        {"4294967295 is no 32-bit number: that player keeps no colour and the line ends there",
         {},
         u"PLAYERONLOCATION|A|255|1|B|4294967295|2|C|65280|3|",
         {{u"A", "ListBoxKnight", kRed}, {u"B", "ListBoxAssasin", 0}},
         true},
        {"a listed player named after the bad colour stays; the players before it are applied",
         {{u"C", "ListBoxMage", kGreen}},
         u"PLAYERONLOCATION|B|x|2|C|255|3|",
         {{u"C", "ListBoxMage", kGreen}, {u"B", "ListBoxAssasin", 0}},
         true},
        {"a new nick that is the start of a listed one is a player of its own",
         {{u"Вася", "ListBoxKnight", kRed}},
         u"PLAYERONLOCATION|Вася|255|1|Вас|65280|2|",
         {{u"Вася", "ListBoxKnight", kRed}, {u"Вас", "ListBoxAssasin", kGreen}},
         false},
        {"a departed player whose nick stands inside a colour number or a nick goes",
         {{u"25", "", 0}, {u"Вас", "", 0}, {u"A", "", 0}},
         u"PLAYERONLOCATION|A|255|1|Вася|65280|1|",
         {{u"A", "ListBoxKnight", kRed}, {u"Вася", "ListBoxKnight", kGreen}},
         false},
        {"new players are appended in the line's order, the present ones keep their place",
         {{u"A", "ListBoxKnight", kRed}, {u"B", "ListBoxKnight", kRed}},
         u"PLAYERONLOCATION|C|65280|2|B|255|1|D|16711680|3|",
         {{u"B", "ListBoxKnight", kRed}, {u"C", "ListBoxAssasin", kGreen}, {u"D", "ListBoxRanger", kBlue}},
         false},
        {"nicks differ by letter case; a class outside 0 to 5 keeps the style; empty nicks are none",
         {{u"bob", "ListBoxKnight", kRed}, {u"A", "ListBoxMage", kRed}},
         u"PLAYERONLOCATION||x||Bob|65280|6|A|16711680||",
         {{u"A", "ListBoxMage", kBlue}, {u"Bob", "", kGreen}},
         false},
        {"one player named twice is one item with the last values",
         {},
         u"PLAYERONLOCATION|A|255|1|A|65280|2|",
         {{u"A", "ListBoxAssasin", kGreen}},
         false},
    };
    // Reported is cleared per case, so the count checked at the end belongs to this line alone.
    for (const PlayersCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reported.clear();
        Fill(c.before);
        Receive(QString::fromUtf16(c.line));
        Expect(c.after);
        EXPECT_EQ(Reported.size(), c.raises ? 1 : 0);
    }
}

// A line of thousands: the players shown already keep their place, new ones are appended up to
// a few hundred, and the others are present but not listed.
TEST_F(PlayersList, ALineOfThousandsShowsAFewHundred) {
    // P1999 is the last player in the line and Ушёл is not in it. The first must keep index 0
    // while the second goes.
    Fill({{u"P1999", "", 0}, {u"Ушёл", "", 0}});
    QString line = QStringLiteral("PLAYERONLOCATION|");
    for (int i = 0; i < 2000; ++i) line += QStringLiteral("P%1|255|1|").arg(i);
    Receive(line);
    TListBox* list = form->Players;
    // The bound itself is not fixed here, only that it lies between 100 and 500.
    ASSERT_GE(list->Count(), 100);
    ASSERT_LE(list->Count(), 500);
    EXPECT_EQ(list->ItemByIndex(0)->Text(), QStringLiteral("P1999"));
    // The last item counts the others.
    for (int i = 1; i < list->Count() - 1; ++i)
        EXPECT_EQ(list->ItemByIndex(i)->Text(), QStringLiteral("P%1").arg(i - 1));
    // Worked example: with 301 items, 300 players are listed (P1999 plus P0 to P298), so the last
    // item reads "… и ещё 1700".
    EXPECT_EQ(list->ItemByIndex(list->Count() - 1)->Text(),
              QStringLiteral("… и ещё %1").arg(2000 - (list->Count() - 1)));
    EXPECT_TRUE(Reported.isEmpty());
}

// The players beyond the bound are counted in a last item that is no player; each line counts
// anew, and a line within the bound has no count, also when a nick reads like one.
TEST_F(PlayersList, ThePlayersNotListedAreCountedInALastItem) {
    // Builds a line of P0 to P<players-1>, each with colour 255 and class 1; "more" is appended as
    // it stands.
    auto lineOf = [](int players, const QString& more = {}) {
        QString line = QStringLiteral("PLAYERONLOCATION|");
        for (int i = 0; i < players; ++i) line += QStringLiteral("P%1|255|1|").arg(i);
        return line + more;
    };
    // This is the count for 1000 players when 300 are listed: 1000 − 300 = 700.
    const QString count700 = QStringLiteral("… и ещё 700");
    const struct {
        const char* what;
        QString line;
        int players;      // the items P0, P1, ... first
        int items;        // every item
        QString counted;  // the last item's text, or none
    } cases[] = {
        {"a thousand", lineOf(1000), 300, 301, count700},
        {"the same again", lineOf(1000), 300, 301, count700},
        {"more", lineOf(1500), 300, 301, QStringLiteral("… и ещё 1200")},
        {"fewer", lineOf(10), 10, 10, {}},
        {"again beyond the bound", lineOf(1000), 300, 301, count700},
        {"a nick that reads as the count", lineOf(2, QStringLiteral("%1|255|1|").arg(count700)), 2, 3, {}},
    };
    TListBox* list = form->Players;
    // The list is filled only once, so the cases run as a chain, each starting from the list the
    // one before left. That is how "the same again" shows that the count item is neither kept as a
    // player nor doubled, and how "fewer" shows that it goes.
    Fill({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Receive(c.line);
        const bool counted = !c.counted.isEmpty();
        ASSERT_EQ(list->Count(), c.items);
        for (int i = 0; i < c.players; ++i) {
            EXPECT_EQ(list->ItemByIndex(i)->Text(), QStringLiteral("P%1").arg(i)) << i;
            EXPECT_TRUE(IsPlayerItem(*list->ItemByIndex(i))) << i;
        }
        const TListBoxItem* last = list->ItemByIndex(list->Count() - 1);
        // The last item is a player exactly when no count is expected. This includes the last
        // case, whose nick merely reads like a count.
        EXPECT_EQ(IsPlayerItem(*last), !counted);
        if (counted) {
            EXPECT_EQ(last->Text(), c.counted);
        }
    }
    // After the last case, item 2 is the player whose nick equals the count text. It stays as a
    // player since that line was within the bound.
    EXPECT_EQ(list->ItemByIndex(2)->Text(), count700);
    EXPECT_TRUE(Reported.isEmpty());
}

TEST(PlayersLine, ReadsEveryNickAndThePlayersUpToABadColour) {
    // The triples are (A,255,1), then ("",7,2), skipped for its empty nick, then (B,1.5,2), whose
    // bad colour ends the entries, then (C,0,3), read into Nicks only.
    const TPlayersLine line = ReadPlayersLine(QStringLiteral("PLAYERONLOCATION|A|255|1||7|2|B|1.5|2|C|0|3|"));
    EXPECT_EQ(line.Nicks, QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // The class stays as the line's text. B's colour is nullopt because "1.5" is no integer.
    const QList<TPlayerEntry> players = {{QStringLiteral("A"), QStringLiteral("1"), 0xFFFF0000u},
                                         {QStringLiteral("B"), QStringLiteral("2"), std::nullopt}};
    EXPECT_EQ(line.Players, players);
    EXPECT_EQ(line.Error, QStringLiteral("'1.5' is not a valid integer value"));
    // A last triple cut short still names its player; the missing colour is no number.
    const TPlayersLine cut = ReadPlayersLine(QStringLiteral("PLAYERONLOCATION|A|"));
    // The nick alone is enough to count as present, which is why a cut-off line does not remove
    // that player.
    EXPECT_EQ(cut.Nicks, QStringList{QStringLiteral("A")});
    EXPECT_FALSE(cut.Error.isEmpty());
    // The low byte is red, the next green, the next blue, and the high byte gives way to alpha FF:
    // 0x12345678 becomes 0xFF785634.
    EXPECT_EQ(PlayerColour(0x12345678), 0xFF785634u);
}

// ---- Bosses -------------------------------------------------------------------------------------

class Bosses : public WorldTest {
protected:
    // Every boss picture at a value no message sets, so that each change shows.
    static void Mark() {
        // Each TBoss holds a pointer to the form member with its picture.
        for (const TBoss& boss : BossList) (form->*boss.Picture)->SetOpacity(0.5f);
    }
    // The table rows (1-based) whose picture has opacity.
    static std::vector<int> RowsAt(float opacity) {
        // The comparison is exact; 0, 0.5 and 1 are exact as floats, so no tolerance is needed.
        std::vector<int> rows;
        for (int i = 0; i < kBossCount; ++i)
            if ((form->*BossList[i].Picture)->Opacity() == opacity) rows.push_back(i + 1);
        return rows;
    }
};

struct BossCase {
    const char16_t* text;
    std::vector<int> rows;
};

// BOSSKILL sets each named boss picture's opacity to 0 and BOSSRESPAWN sets it to 1. Matching is
// case-sensitive, so "шрам" names nothing and "Черная виверна" names row 13 but not row 7. Row
// 34's name begins with a Latin O, so the Cyrillic "Огр" does not name it.
TEST_F(Bosses, ALineActsOnEveryBossItNames) {
    const BossCase cases[] = {
        {u"Кабалло и Шрам повержены", {2, 4}},
        {u"Огр повержен", {}},  // the Cyrillic О: not boss 34
        {u"Oгр повержен", {34}},
        {u"Огр-воин и Огр-маг", {30, 33}},
        {u"Черная виверна", {13}},
        {u"Виверна, Наездница на виверне", {7, 17}},
        {u"шрам", {}},
        {u"", {}},
    };
    for (const BossCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        // Marked again before each message, so the respawn check cannot see the kill's zeros.
        Mark();
        Receive(QStringLiteral("BOSSKILL|") + text + u'|');
        EXPECT_EQ(RowsAt(0), c.rows);
        // All pictures not named must keep the mark, so a message changes nothing beyond the
        // bosses it names.
        EXPECT_EQ(RowsAt(0.5f).size(), kBossCount - c.rows.size());
        Mark();
        Receive(QStringLiteral("BOSSRESPAWN|") + text + u'|');
        EXPECT_EQ(RowsAt(1), c.rows);
        EXPECT_EQ(RowsAt(0.5f).size(), kBossCount - c.rows.size());
    }
    // Neither message plays a sound.
    EXPECT_EQ(Sounds.Take(), QStringList());
}

TEST_F(Bosses, TheKillSoundPlaysForEachBossNamed) {
    // Three bosses named give three plays, two of them the same file. Шрам, last in the text,
    // sounds first, so the plays do not follow the text's order.
    Receive(QStringLiteral("BOSSKILLSOUND|Валакас и Бельжевит пали, Шрам жив|"));
    EXPECT_EQ(Sounds.Take(), QStringList({QStringLiteral("dead_shram"), QStringLiteral("dead_bel"),
                                          QStringLiteral("dead_bel")}));
    // With no sound manager, the message plays nothing and reports no error.
    SoundPlayer.reset();  // before the game start: silent, and no error
    Receive(QStringLiteral("BOSSKILLSOUND|Шрам|"));
    EXPECT_EQ(Sounds.Take(), QStringList());
    EXPECT_EQ(Reported, QStringList());
}

// Each row's name names that row alone: no name lies inside another.
TEST(BossTable, EachNameNamesItsOwnRowOnly) {
    // Each name read as a line must name its own row alone; boss.File identifies a failing row.
    for (const TBoss& boss : BossList)
        EXPECT_EQ(BossesNamedIn(QString::fromUtf8(boss.Name)), QList<const TBoss*>{&boss}) << boss.File;
    // Row 34 (index 33) starts with a Latin O, which the "Огр" cases above rely on.
    EXPECT_EQ(QString::fromUtf8(BossList[33].Name).at(0), QLatin1Char('O'));
}

// ---- Teleport, death and the lock ---------------------------------------------------------------

TEST_F(WorldTest, TeleportReturnsToTheVillageAndLiftsTheLock) {
    // The panel is made visible first so that hiding it on the teleport can be seen.
    form->MonsterPanel->SetVisible(true);
    Receive(QStringLiteral("LOCK|"));
    EXPECT_TRUE(PvPActive);
    Receive(QStringLiteral("UNLOCK|"));
    EXPECT_FALSE(PvPActive);
    Receive(QStringLiteral("LOCK|"));
    // The teleport comes after a LOCK, to show it clears PvPActive by itself without an UNLOCK.
    Receive(QStringLiteral("TELEPORT|"));
    EXPECT_FALSE(form->MonsterPanel->Visible());
    EXPECT_EQ(Sounds.Take(), QStringList{QStringLiteral("Teleport")});
    EXPECT_EQ(ActionsRun, QStringList{QStringLiteral("GoToVillage")});
    EXPECT_FALSE(PvPActive);
    EXPECT_EQ(SystemLines(), QStringList{QStringLiteral("Вы возвратились в деревню.")});
}

// One DEAD line and what it leaves. A village return means GoToVillage runs, Teleport sounds, the
// death line is written and PvPActive is cleared.
struct DeadCase {
    const char16_t* payload;
    int64_t exp;    // Hero.Exp after, from 7
    int64_t count;  // slot 5's count after, from 3
    bool village;   // the death's return to the village
    bool raises;
};

TEST_F(WorldTest, DeathHidesTheTargetAndActsOnItsSubKeyword) {
    const DeadCase cases[] = {
        {u"DEAD|EXP|1234|", 1234, 3, true, false},
        {u"DEAD|exp|1234|", 1234, 3, true, false},
        {u"DEAD|Exp|-1|", -1, 3, true, false},
        {u"DEAD|EXP|abc|", 7, 3, false, true},
        {u"DEAD|EXP|", 7, 3, false, true},
        {u"DEAD|MARSCOUNT|5|", 7, 2, false, false},
        {u"DEAD|marscount|5|", 7, 2, false, false},
        {u"DEAD|MARSCOUNT|0|", 7, 3, false, false},
        {u"DEAD|MARSCOUNT|374|", 7, 3, false, false},
        {u"DEAD|MARSCOUNT|99999999999|", 7, 3, false, false},
        {u"DEAD|MARSCOUNT|x|", 7, 3, false, true},
        {u"DEAD|", 7, 3, false, false},
        {u"DEAD|EXP", 7, 3, false, false},  // no bar after it: no sub-keyword
        {u"DEAD|OTHER|5|", 7, 3, false, false},
        {u"DEAD|ЕХР|5|", 7, 3, false, false},  // Cyrillic letters
    };
    // Every value checked is reset before each case, so no case sees what the one before changed.
    for (const DeadCase& c : cases) {
        const QString payload = QString::fromUtf16(c.payload);
        SCOPED_TRACE(payload.toStdString());
        Reported.clear();
        ActionsRun.clear();
        form->SystemChatMemo->Lines().Clear();
        form->MonsterPanel->SetVisible(true);
        Hero.Exp = 7;
        Hero.Slot[5].Count = 3;
        PvPActive = true;
        Receive(payload);
        EXPECT_FALSE(form->MonsterPanel->Visible());
        EXPECT_EQ(Hero.Exp, c.exp);
        EXPECT_EQ(Hero.Slot[5].Count, c.count);
        EXPECT_EQ(ActionsRun, c.village ? QStringList{QStringLiteral("GoToVillage")} : QStringList());
        EXPECT_EQ(Sounds.Take(), c.village ? QStringList{QStringLiteral("Teleport")} : QStringList());
        EXPECT_EQ(SystemLines(),
                  c.village ? QStringList{QStringLiteral("Ваш персонаж погиб.")} : QStringList());
        // PvPActive starts true and is cleared only by a return to the village.
        EXPECT_EQ(PvPActive, !c.village);
        EXPECT_EQ(Reported.size(), c.raises ? 1 : 0);
    }
}

}  // namespace

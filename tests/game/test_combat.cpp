// The fight: the target's name and health bar, hits with their sounds and reused pop-ups, the
// animation switch, kills with their death sounds, and the experience and silver gained.
#include "game/combat.h"
#include "tests/game/world_fixture.h"
#include "ui/image.h"
#include "ui/progress.h"

#include <QRegularExpression>

#include <set>
#include <vector>

namespace {

int VisiblePopups() {
    int n = 0;
    for (const TAnimation& popup : HitPopups)
        if (popup.Image && popup.Image->Visible()) ++n;
    return n;
}

bool AllMatch(const QStringList& names, const char* pattern) {
    const QRegularExpression re(QString::fromLatin1(pattern));
    for (const QString& name : names)
        if (!re.match(name).hasMatch()) return false;
    return !names.isEmpty();
}

// ---- The target ---------------------------------------------------------------------------------

class Target : public WorldTest {
protected:
    static TProgressBar& Bar() { return *form->ProgressBar1; }
};

TEST_F(Target, MaxMessageSetsNameAndBarAndABadNumberEndsIt) {
    Receive(QStringLiteral("MOBHPMAX|Волк|500|320|"));
    EXPECT_EQ(form->Text20->Text(), QStringLiteral("Волк"));
    EXPECT_EQ(Bar().Max(), 500.f);
    EXPECT_EQ(Bar().Value(), 320.f);
    EXPECT_FALSE(form->MonsterPanel->Visible());

    // A bad max: the new name shows, the bar stays.
    Receive(QStringLiteral("MOBHPMAX|Медведь|x|5|"));
    EXPECT_EQ(form->Text20->Text(), QStringLiteral("Медведь"));
    EXPECT_EQ(Bar().Max(), 500.f);
    EXPECT_EQ(Bar().Value(), 320.f);
    Receive(QStringLiteral("MOBHPMAX|Лис|400|3000000000|"));
    EXPECT_EQ(Bar().Max(), 400.f);
    EXPECT_EQ(Bar().Value(), 320.f);
    EXPECT_EQ(Reported.size(), 2);
}

TEST_F(Target, HealthSlidesUnlessTheAnimationSwitchIsOn) {
    Receive(QStringLiteral("MOBHPMAX|Волк|500|500|"));
    Receive(QStringLiteral("MOBHP|Волк|100|"));
    EXPECT_TRUE(form->FloatAnimation2->Running());
    EXPECT_EQ(form->FloatAnimation2->StartValue(), 500.f);
    EXPECT_EQ(form->FloatAnimation2->StopValue(), 100.f);
    ASSERT_TRUE(WaitFor([] { return !form->FloatAnimation2->Running(); }));
    EXPECT_EQ(Bar().Value(), 100.f);

    form->Switch4->SetIsChecked(true);
    Receive(QStringLiteral("MOBHP|Заяц|40|"));
    EXPECT_FALSE(form->FloatAnimation2->Running());
    EXPECT_EQ(Bar().Value(), 40.f);
    EXPECT_EQ(form->Text20->Text(), QStringLiteral("Заяц"));

    // A bad value: the name is taken, the bar stays.
    Receive(QStringLiteral("MOBHP|Ёж|z|"));
    EXPECT_EQ(form->Text20->Text(), QStringLiteral("Ёж"));
    EXPECT_EQ(Bar().Value(), 40.f);
    EXPECT_EQ(Reported.size(), 1);
}

// A slide still running when the bar is set at once would carry it back to the old target.
TEST_F(Target, ABarSetAtOnceEndsARunningSlide) {
    Receive(QStringLiteral("MOBHPMAX|Волк|500|500|"));
    Receive(QStringLiteral("MOBHP|Волк|10|"));
    ASSERT_TRUE(form->FloatAnimation2->Running());
    Receive(QStringLiteral("MOBHPMAX|Медведь|300|300|"));
    EXPECT_FALSE(form->FloatAnimation2->Running());
    EXPECT_EQ(Bar().Value(), 300.f);

    Receive(QStringLiteral("MOBHP|Медведь|10|"));
    ASSERT_TRUE(form->FloatAnimation2->Running());
    form->Switch4->SetIsChecked(true);
    Receive(QStringLiteral("MOBHP|Медведь|250|"));
    EXPECT_FALSE(form->FloatAnimation2->Running());
    EXPECT_EQ(Bar().Value(), 250.f);
}

// ---- Hits ---------------------------------------------------------------------------------------

class Hits : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        StartGame();
        form->Text20->SetText(QStringLiteral("Волк"));
        form->MonsterPanel->SetVisible(false);
    }
};

TEST_F(Hits, ElevenHitsWithinTheirFadeShowTenReusedPopupsAndPlayElevenSounds) {
    const int children = form->ActionView->ChildrenCount();
    for (int i = 0; i < 11; ++i) Receive(QStringLiteral("HITANIMATE|"));
    const QStringList played = Sounds.Take();
    EXPECT_EQ(played.size(), 11);
    EXPECT_TRUE(AllMatch(played, "^hit[0-5]$")) << played.join(u' ').toStdString();
    EXPECT_EQ(VisiblePopups(), 10);
    EXPECT_EQ(form->ActionView->ChildrenCount(), children);
    EXPECT_TRUE(form->MonsterPanel->Visible());

    // Each rises from above the panel, its left edge 1 to 50 points left of the panel's middle.
    const QPointF panel = form->MonsterPanel->Position();
    const float middle = float(panel.x()) + form->MonsterPanel->Width() / 2;
    for (const TAnimation& popup : HitPopups) {
        const QPointF at = popup.Image->Position();
        EXPECT_GE(at.x(), middle - 50);
        EXPECT_LE(at.x(), middle - 1);
        EXPECT_GE(at.y(), panel.y() - 49);
        EXPECT_LE(at.y(), panel.y() - 30);
        EXPECT_EQ(popup.PosistionAnimation->StopValue(), float(panel.y()) - 100);
        EXPECT_EQ(popup.Image->Opacity(), 1.f);
        EXPECT_EQ(popup.OpacityAnimation->Duration(), 0.4f);
    }

    // Faded out, they are free again.
    ASSERT_TRUE(WaitFor([] { return VisiblePopups() == 0; }));
    Receive(QStringLiteral("HITANIMATE|"));
    EXPECT_EQ(VisiblePopups(), 1);
    EXPECT_EQ(form->ActionView->ChildrenCount(), children);
}

struct HitKindCase {
    const char16_t* payload;
    TAnimation TGameState::*picture;
    const char* sound;
};

TEST_F(Hits, EachKindCopiesItsPictureAndPlaysItsSound) {
    const HitKindCase cases[] = {
        {u"HITANIMATE|", &TGameState::HitTemplate, "^hit[0-5]$"},
        {u"missanimate|", &TGameState::MissTemplate, "^miss[0-8]$"},
        {u"CRITANIMATE|", &TGameState::CritTemplate, "^krit$"},
        {u"BIFFANIMATE|", &TGameState::BiffTemplate, "^biff$"},
    };
    // Pictures of four sizes, so that each pop-up shows whose copy it holds.
    int width = 11;
    for (const HitKindCase& c : cases) (Game.*c.picture).Image->Bitmap().SetSize(width++, 4);
    int popup = 1;
    for (const HitKindCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.payload).toStdString());
        Receive(QString::fromUtf16(c.payload));
        EXPECT_TRUE(AllMatch(Sounds.Take(), c.sound));
        TImage& image = *HitPopups[popup++].Image;
        EXPECT_TRUE(image.Visible());
        EXPECT_EQ(image.Bitmap().Width(), (Game.*c.picture).Image->Bitmap().Width());
        EXPECT_FALSE(image.Bitmap().Width() == 0);
    }
    EXPECT_EQ(VisiblePopups(), 4);
    EXPECT_EQ(Reported, QStringList());
}

// The switch turns off the pop-ups, the bar's slide and the extra-damage line; sounds stay.
TEST_F(Hits, TheAnimationSwitchTurnsOffPopupsSlideAndExtraDamageLine) {
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "animation off" : "animation on");
        StartGame();
        form->SystemChatMemo->Lines().Clear();
        form->Switch4->SetIsChecked(off);
        Receive(QStringLiteral("MOBHPMAX|Волк|500|500|"));
        for (const char* payload : {"HITANIMATE|", "MISSANIMATE|", "CRITANIMATE|", "BIFFANIMATE|"})
            Receive(QString::fromLatin1(payload));
        Receive(QStringLiteral("CRITICAL|1234|"));
        Receive(QStringLiteral("MOBHP|Волк|100|"));
        EXPECT_EQ(Sounds.Take().size(), 4);
        EXPECT_EQ(VisiblePopups(), off ? 0 : 4);
        EXPECT_EQ(SystemLines(),
                  off ? QStringList() : QStringList{QStringLiteral("Нанесен сверх урон 1234 HP.")});
        EXPECT_EQ(form->FloatAnimation2->Running(), !off);
        EXPECT_EQ(form->ProgressBar1->Value(), off ? 100.f : 500.f);
        EXPECT_TRUE(form->MonsterPanel->Visible());
    }
}

TEST_F(WorldTest, HitsBeforeTheGameStartShowThePanelOnly) {
    SoundPlayer.reset();
    Receive(QStringLiteral("HITANIMATE|"));
    EXPECT_FALSE(form->MonsterPanel->Visible());  // no target
    form->Text20->SetText(QStringLiteral("Волк"));
    for (const char* payload : {"HITANIMATE|", "MISSANIMATE|", "CRITANIMATE|", "BIFFANIMATE|", "HITSOUND|"})
        Receive(QString::fromLatin1(payload));
    EXPECT_TRUE(form->MonsterPanel->Visible());
    EXPECT_EQ(Sounds.Take(), QStringList());
    EXPECT_EQ(Reported, QStringList());
}

struct SoundCase {
    const char16_t* payload;
    const char* pattern;
    int variants;  // the digits a random sound takes
};

TEST_F(WorldTest, SoundMessagesPlayOnlyTheirSoundWithEveryDigit) {
    const SoundCase cases[] = {
        {u"HITSOUND|", "^hit[0-5]$", 6},
        {u"MISSSOUND|", "^miss[0-8]$", 9},
        {u"CRITSOUND|", "^krit$", 1},
        {u"BIFFSOUND|", "^biff$", 1},
    };
    form->Text20->SetText(QStringLiteral("Волк"));
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.payload).toStdString());
        // Enough plays that a digit never drawn is a fault, not chance (below 1e-14).
        for (int i = 0; i < 40 * c.variants; ++i) Receive(QString::fromUtf16(c.payload));
        const QStringList played = Sounds.Take();
        EXPECT_TRUE(AllMatch(played, c.pattern));
        EXPECT_EQ(std::set<QString>(played.begin(), played.end()).size(), size_t(c.variants));
    }
    EXPECT_FALSE(form->MonsterPanel->Visible());
    EXPECT_EQ(VisiblePopups(), 0);
}

// ---- Kills --------------------------------------------------------------------------------------

struct KillCase {
    const char16_t* text;
    const char16_t* mob;
    QStringList sounds;
};

TEST(KillLine, TheMobNameEndsTwoBeforeTheBracketAndNamesItsGroups) {
    const QString gremlin = QStringLiteral("Gremlin");
    const KillCase cases[] = {
        {u"Вы убили [Гремлин (ур. 3)]", u"Гремлин", {gremlin}},
        {u"Вы убили [Гремлин(ур. 3)]", u"Гремли", {}},  // no blank: the last letter goes
        {u"Гремлин (ур. 3)", u"Гремлин", {gremlin}},    // no "[": from the start
        {u"Вы убили [Гремлин]", u"", {}},               // no "(": no name
        {u"[(3)", u"", {}},
        {u"[x(3)", u"", {}},
        {u"(1) [Орк (2)]", u"Орк", {QStringLiteral("dead_ork")}},
        {u"[Хобгремлин (2)]", u"Хобгремлин", {gremlin}},  // one group plays once
        {u"[Тритон Тиропс (2)]", u"Тритон Тиропс", {QStringLiteral("Zhuki"), QStringLiteral("dead_male")}},
        {u"[Шут (1)]", u"Шут", {QStringLiteral("dead_kuk"), QStringLiteral("dead_onik")}},
        {u"[Туранка-командир (9)]",
         u"Туранка-командир",
         {QStringLiteral("dead_male"), QStringLiteral("dead_male_2")}},
        {u"[Могучий орк-лучник (9)]",
         u"Могучий орк-лучник",
         {QStringLiteral("dead_male"), QStringLiteral("dead_liz")}},
        {u"[Жук-н"
         u"o"
         u"сорог (4)]",
         u"Жук-н"
         u"o"
         u"сорог",
         {QStringLiteral("Zhuki")}},
        {u"[Скелет-ох"
         u"o"
         u"тник (4)]",
         u"Скелет-ох"
         u"o"
         u"тник",
         {QStringLiteral("dead_skelet")}},
        {u"[гремлин (3)]", u"гремлин", {}},  // names compare with their letter case
        {u"[Волк (3)]", u"Волк", {}},
    };
    for (const KillCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(MobNameOf(text), QString::fromUtf16(c.mob));
        EXPECT_EQ(MobDeathSoundsOf(MobNameOf(text)), c.sounds);
    }
}

// Each name of the table plays its own group's sound.
TEST(MobDeathSoundTable, EveryNamePlaysItsGroup) {
    int names = 0;
    for (const TMobDeathSound& group : MobDeathSounds) {
        for (const char* name : group.Names) {
            if (!name) break;
            ++names;
            EXPECT_TRUE(MobDeathSoundsOf(QString::fromUtf8(name)).contains(QString::fromLatin1(group.Sound)))
                << name;
        }
    }
    EXPECT_EQ(names, 134);
}

TEST_F(WorldTest, AKillLineShowsAsSentAndPlaysItsDeathSounds) {
    Receive(QStringLiteral("KILLMOB|* Вы убили [Шут (ур. 5)] *|"));
    EXPECT_EQ(SystemLines(), QStringList{QStringLiteral("Вы убили [Шут (ур. 5)]")});
    EXPECT_EQ(Sounds.Take(), QStringList({QStringLiteral("dead_kuk"), QStringLiteral("dead_onik")}));
}

// ---- Experience and silver ----------------------------------------------------------------------

struct GainCase {
    const char16_t* payload;
    int64_t lvl, exp, silver, expNeed;  // after, from 1, 2, 100 and 3
    const char16_t* line;               // empty: none
    bool sound, raises;
};

TEST_F(WorldTest, GainsSetTheValuesAndTellOnlyAGainOfSilver) {
    const GainCase cases[] = {
        {u"GIVEEXPGOLD|8|500|150|1000|", 8, 500, 150, 1000, u"Получен предмет Серебро 50шт.", true, false},
        {u"GIVEEXPGOLD|8|500|100|1000|", 8, 500, 100, 1000, u"", true, false},
        {u"GIVEEXPGOLD|8|500|90|1000|", 8, 500, 90, 1000, u"", true, false},
        {u"GIVEEXPGOLD|8|500|9000000100|1000|", 8, 500, 9000000100, 1000,
         u"Получен предмет Серебро 9000000000шт.", true, false},
        {u"GIVEEXPGOLD|8|500|150|x|", 8, 500, 150, 3, u"Получен предмет Серебро 50шт.", false, true},
        {u"GIVEEXPGOLD|3000000000|500|150|1000|", 1, 2, 100, 3, u"", false, true},
        {u"GIVEEXPGOLD|8|1.5|150|1000|", 8, 2, 100, 3, u"", false, true},
    };
    for (const GainCase& c : cases) {
        const QString payload = QString::fromUtf16(c.payload);
        SCOPED_TRACE(payload.toStdString());
        Reported.clear();
        form->SystemChatMemo->Lines().Clear();
        Hero.Lvl = 1;
        Hero.Exp = 2;
        Hero.Silver = 100;
        Hero.ExpNeed = 3;
        Receive(payload);
        EXPECT_EQ((std::vector<int64_t>{Hero.Lvl, Hero.Exp, Hero.Silver, Hero.ExpNeed}),
                  (std::vector<int64_t>{c.lvl, c.exp, c.silver, c.expNeed}));
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(SystemLines(), line.isEmpty() ? QStringList() : QStringList{line});
        EXPECT_EQ(Sounds.Take(), c.sound ? QStringList{QStringLiteral("Drop_Silver")} : QStringList());
        EXPECT_EQ(Reported.size(), c.raises ? 1 : 0);
    }
}

}  // namespace

#pragma once
// For the world and combat messages: a sound manager that knows every sound these messages play,
// its plays recorded by name; the target panel empty and hidden, the animation switch off, the
// players list empty. StartGame runs a whole game start first, for the hit pop-ups.
#include "game/bosses.h"
#include "media/audiomanager.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "tests/support/game_start.h"
#include "tests/support/memory_credential_store.h"
#include "tests/support/sound_recorder.h"
#include "ui/animation.h"
#include "ui/listbox.h"
#include "ui/memo.h"
#include "ui/switch.h"
#include "ui/text.h"

class WorldTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        form->Switch4->SetIsChecked(false);
        form->FloatAnimation2->StopAtCurrent();
        form->MonsterPanel->SetVisible(false);
        form->Text20->SetText(QString());
        form->Players->Clear();
        LoadSounds();
    }
    void TearDown() override {
        form->Switch4->SetIsChecked(false);
        GameTest::TearDown();
    }
    static QStringList SystemLines() { return form->SystemChatMemo->Lines().ToStringList(); }
    // The game start's own sound manager gives way to the recording one.
    void StartGame() {
        ASSERT_TRUE(WriteGameStartPictures());
        {
            InstalledCredentialStore store;
            Receive(StatsMessage().Payload());
        }
        ASSERT_EQ(Reported, QStringList());
        ActionsRun.clear();
        Sent.Take();
        LoadSounds();
    }
    // Every sound of the hits, the returns to the village, the gains and both death tables; the
    // files are never opened.
    void LoadSounds() {
        SoundPlayer = std::make_unique<TAudioManager>();
        QStringList names = {QStringLiteral("krit"), QStringLiteral("biff"), QStringLiteral("Teleport"),
                             QStringLiteral("Drop_Silver")};
        for (int i = 0; i <= 5; ++i) names << QStringLiteral("hit%1").arg(i);
        for (int i = 0; i <= 8; ++i) names << QStringLiteral("miss%1").arg(i);
        for (const TBoss& boss : BossList) names << QString::fromLatin1(boss.DeathSound);
        for (const TMobDeathSound& group : MobDeathSounds) names << QString::fromLatin1(group.Sound);
        for (const QString& name : names)
            SoundPlayer->AddSound(QStringLiteral("/sounds/") + name + QStringLiteral(".wav"));
        Sounds.Take();
    }

    SoundRecorder Sounds;
    CommandSink Sent;
};

// The settings screen: the five switches the server keeps, sent together in one line after each
// change, their local effects on music and sounds, and the side-menu buttons switch that stays
// in Settings.ini.
#include "form/form1.h"
#include "game/savedlogin.h"
#include "game/state.h"
#include "media/audiomanager.h"
#include "net/connection.h"
#include "platform/inifile.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "tests/support/connection_end.h"
#include "tests/support/local_game_server.h"
#include "tests/support/memory_credential_store.h"
#include "tests/support/test_env.h"
#include "tests/support/wav.h"
#include "ui/actions.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/mediaplayer.h"
#include "ui/shapes.h"
#include "ui/switch.h"
#include "ui/timer.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

class SettingsScreen : public GameTest {
protected:
    static void SetUpTestSuite() { CreateForm(BindScreens); }
    void SetUp() override {
        GameTest::SetUp();
        Net::Pump = TPumpState();
        QFile::remove(SettingsPath());
        for (TSwitch* s : Switches()) SetQuietly(s, false);
        SetQuietly(form->Switch5, false);
        form->MediaPlayer1->Clear();
        form->MediaPlayer1->SetVolume(0);
        form->Image403->SetVisible(true);
        form->Image404->SetVisible(true);
        form->Trade->SetVisible(false);
    }
    void TearDown() override {
        EXPECT_TRUE(EndConnection());
        form->MediaPlayer1->Clear();
        SoundPlayer.reset();
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }

    // The five switches whose state the server keeps.
    static std::vector<TSwitch*> Switches() {
        return {form->Switch2, form->Switch3, form->Switch4, form->Switch6, form->Switch7};
    }
    // Sets the state as the form file or a game start would, without the switch's handler.
    static void SetQuietly(TSwitch* s, bool on) {
        const TNotifyEvent handler = s->OnSwitch;
        s->OnSwitch = nullptr;
        s->SetIsChecked(on);
        s->OnSwitch = handler;
    }
    // Call right after the switch event: the deferred body has not run yet. Waits until it has
    // written something, then returns everything sent since the last Take.
    static QStringList SentAfterSwitch(CommandSink& sent) {
        if (!WaitFor([&] { return sent.Pending() > 0; })) return {};
        return sent.Take();
    }
    InstalledCredentialStore Store;
};

TEST_F(SettingsScreen, EveryChangeSendsAllFiveStates) {
    CommandSink sent;
    struct Step {
        TSwitch* flipped;
        QString line;
    };
    // Each switch owns a different field, so a field fed by the wrong switch shows.
    const Step steps[] = {
        {form->Switch6, QStringLiteral("Settings|10|0|||0||0|0||||")},
        {form->Switch2, QStringLiteral("Settings|10|0|||-1||0|0||||")},
        {form->Switch3, QStringLiteral("Settings|10|0|||-1||0|-1||||")},
        {form->Switch7, QStringLiteral("Settings|10|10|||-1||0|-1||||")},
        {form->Switch4, QStringLiteral("Settings|10|10|||-1||-1|-1||||")},
        {form->Switch6, QStringLiteral("Settings|0|10|||-1||-1|-1||||")},
        {form->Switch4, QStringLiteral("Settings|0|10|||-1||0|-1||||")},
        {form->Switch3, QStringLiteral("Settings|0|10|||-1||0|0||||")},
        {form->Switch7, QStringLiteral("Settings|0|0|||-1||0|0||||")},
        {form->Switch2, QStringLiteral("Settings|0|0|||0||0|0||||")},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.flipped->Name().toStdString() + " -> " + s.line.toStdString());
        s.flipped->Click();
        EXPECT_EQ(SentAfterSwitch(sent), QStringList({s.line}));
    }
}

TEST_F(SettingsScreen, SettingsLineReachesTheServerAfterLogin) {
    LocalGameServer server;
    ASSERT_TRUE(LogInTo(server, "settings.txt"));
    SetQuietly(form->Switch6, true);
    SetQuietly(form->Switch4, true);
    form->Switch3->Click();
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 3; }));
    EXPECT_EQ(server.Received().value(2), QStringLiteral("30|0|Settings|10|0|||0||-1|-1||||"));
    ASSERT_TRUE(CloseConnectionAndWait());
    // The scenario's last expectation was met before the client left.
    EXPECT_TRUE(WaitFor([&] { return server.Log().contains(QStringLiteral("\nend\n")); }))
        << server.Log().toStdString();
}

TEST_F(SettingsScreen, SoundsFollowTheSoundsSwitchAndNeedNoSoundManager) {
    CommandSink sent;
    SoundPlayer = std::make_unique<TAudioManager>();
    SoundPlayer->Mute();
    form->Switch7->Click();
    EXPECT_TRUE(SoundPlayer->Muted()) << "the body runs after the switch event";
    EXPECT_EQ(SentAfterSwitch(sent), QStringList({QStringLiteral("Settings|0|10|||0||0|0||||")}));
    EXPECT_FALSE(SoundPlayer->Muted());
    form->Switch7->Click();
    EXPECT_EQ(SentAfterSwitch(sent), QStringList({QStringLiteral("Settings|0|0|||0||0|0||||")}));
    EXPECT_TRUE(SoundPlayer->Muted());

    // Before the first game start there is no sound manager: the line still goes out.
    SoundPlayer.reset();
    form->Switch7->Click();
    EXPECT_EQ(SentAfterSwitch(sent), QStringList({QStringLiteral("Settings|0|10|||0||0|0||||")}));
}

TEST_F(SettingsScreen, MusicSwitchSetsTheVolumeAndLeavesTheTrackRunning) {
    QTemporaryDir dir;
    const QString track = WriteSilentWav(dir.filePath(QStringLiteral("Village.wav")), 30);
    ASSERT_FALSE(track.isEmpty());
    CommandSink sent;
    TMediaPlayer* player = form->MediaPlayer1;
    player->SetFileName(track);
    player->Play();
    // Without an audio device the track cannot play; then only its file and state must stay.
    WaitFor([&] { return player->State() == TMediaState::Playing; });
    const TMediaState state = player->State();
    ASSERT_NE(state, TMediaState::Unavailable);

    struct Step {
        float volume;
        QString line;
    };
    for (const Step& s : {Step{1.f, QStringLiteral("Settings|10|0|||0||0|0||||")},
                          Step{0.f, QStringLiteral("Settings|0|0|||0||0|0||||")},
                          Step{1.f, QStringLiteral("Settings|10|0|||0||0|0||||")}}) {
        SCOPED_TRACE(s.volume);
        const float before = player->Volume();
        form->Switch6->Click();
        EXPECT_EQ(player->Volume(), before) << "the body runs after the switch event";
        EXPECT_EQ(SentAfterSwitch(sent), QStringList({s.line}));
        EXPECT_EQ(player->Volume(), s.volume);
        EXPECT_EQ(player->FileName(), track);
        EXPECT_EQ(player->State(), state);
    }
}

TEST_F(SettingsScreen, MenuButtonsSwitchStaysOnThisComputer) {
    {
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Login]\nLogin=Игрок\n");
    }
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden);
        {
            CommandSink sent;
            form->Switch5->Click();
            ASSERT_EQ(form->Switch5->IsChecked(), hidden);
            ASSERT_TRUE(WaitFor([&] { return form->Image403->Visible() != hidden; }));
            EXPECT_NE(form->Image404->Visible(), hidden);
            EXPECT_EQ(sent.Take(), QStringList());  // nothing for the server
            TIniFile ini(SettingsPath());
            EXPECT_EQ(ini.ReadString(QStringLiteral("Main"), QStringLiteral("MenuButtons")),
                      hidden ? QStringLiteral("1") : QStringLiteral("0"));
            EXPECT_EQ(ini.ReadString(QStringLiteral("Login"), QStringLiteral("Login")),
                      QStringLiteral("Игрок"));
        }

        // A restart: the switch and the buttons as the form file makes them, both edits empty.
        SetQuietly(form->Switch5, !hidden);
        form->Image403->SetVisible(hidden);
        form->Image404->SetVisible(hidden);
        form->Edit1->SetText(QString());
        form->Edit2->SetText(QString());
        form->EnterToGame();
        EXPECT_EQ(form->Switch5->IsChecked(), hidden);
        // The switch's own body puts the buttons right once more.
        EXPECT_TRUE(WaitFor([&] { return form->Image403->Visible() != hidden; }));
        EXPECT_NE(form->Image404->Visible(), hidden);
        EXPECT_EQ(Net::ClientThread, nullptr);  // no saved password: the login screen asks
    }
}

TEST_F(SettingsScreen, SettingsScreenComesToTheFrontAndItsBackgroundKeepsItOpen) {
    form->Settings->SetVisible(false);
    form->Inventory->BringToFront();
    form->GoToSettings->Execute();
    EXPECT_TRUE(form->Settings->Visible());
    EXPECT_EQ(form->Settings->Index(), form->Settings->Parent()->ChildrenCount() - 1);
    form->Rectangle3->Click();
    EXPECT_TRUE(form->Settings->Visible());
}

}  // namespace

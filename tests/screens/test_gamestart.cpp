// The game start against the local game server: the one settings line with the server's switches
// leaves before the village's travel command, byte for byte on the wire.
#include "form/form1.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/game_start.h"
#include "tests/support/local_game_server.h"
#include "tests/support/memory_credential_store.h"
#include "ui/multiview.h"
#include "ui/switch.h"

namespace {

class GameStartOnline : public GameTest {
protected:
    static void SetUpTestSuite() {
        CreateForm(BindScreens);
        ASSERT_TRUE(WriteGameStartPictures());
    }
    void TearDown() override {
        EXPECT_TRUE(EndConnection());
        GameTest::TearDown();
    }
    InstalledCredentialStore store;
};

struct SwitchLine {
    const char* music;  // field 14
    const char* sounds;
    const char* groups;  // fields 18, 20, 21
    const char* animation;
    const char* trades;
    const char* line;
};

TEST_F(GameStartOnline, OneSettingsLineWithTheServersSwitchesThenTheVillage) {
    const SwitchLine cases[] = {
        {"10", "0", "True", "False", "1", "Settings|10|0|||-1||0|-1||||"},
        {"0", "10", "False", "True", "0", "Settings|0|10|||0||-1|0||||"},
    };
    LocalGameServer server;
    ASSERT_TRUE(LogInTo(server, "travel.txt"));
    for (const SwitchLine& c : cases) {
        SCOPED_TRACE(c.line);
        // The client's own switches the other way round, so that a line built from them would show;
        // each change sends its own line first.
        const qsizetype before = server.Received().size();
        qsizetype changes = 0;
        for (auto [sw, on] : {std::pair{form->Switch6, QByteArray(c.music) != "10"},
                              std::pair{form->Switch2, QByteArray(c.groups) != "True"}})
            if (sw->IsChecked() != on) {
                sw->SetIsChecked(on);
                ++changes;
            }
        ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= before + changes; }));
        const qsizetype seen = server.Received().size();

        form->HandleServerMessage(StatsMessage()
                                      .Set(14, c.music)
                                      .Set(15, c.sounds)
                                      .Set(18, c.groups)
                                      .Set(20, c.animation)
                                      .Set(21, c.trades)
                                      .Payload());
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u' ').toStdString();
        EXPECT_TRUE(form->LeftMenu->IsShowed());
        const QStringList expected = {SentFrame(QString::fromLatin1(c.line)),
                                      SentFrame(QStringLiteral("Location|0|"))};
        ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= seen + 2; }));
        ASSERT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        QCoreApplication::sendPostedEvents();
        // Nothing more follows: the switches set by the message sent no line of their own.
        EXPECT_FALSE(WaitFor([&] { return server.Received().size() > seen + 2; }, 300));
        EXPECT_EQ(server.Received().mid(seen), expected);
    }
}

}  // namespace

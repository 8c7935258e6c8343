// The demo's fight as the player meets it: logged in to the demo server over a real socket, in the
// Gremlin Forest, a tap on a monster's zone names that monster in the target panel with its
// health; the fight ends with the kill, the silver gained and the target let go.
#include "form/form1.h"
#include "game/state.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/game_start.h"
#include "tests/support/local_game_server.h"
#include "tests/support/memory_credential_store.h"
#include "ui/button.h"
#include "ui/memo.h"
#include "ui/progress.h"
#include "ui/text.h"

#include <QImage>
#include <QTest>

#include <algorithm>

namespace {

class DemoFight : public GameTest {
protected:
    static void SetUpTestSuite() { CreateForm(BindScreens); }
    void SetUp() override {
        GameTest::SetUp();
        form->Text20->SetText(QString());
        form->SetClientWidth(800);
        form->SetClientHeight(500);
        form->SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override {
        EXPECT_TRUE(EndConnection());
        form->SetVisible(false);
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }
    // The Gremlin Forest and its boss, as the travel there loads them.
    static bool WriteForestPictures() {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        return image.save(Documents::PathOf(QStringLiteral("LesGremlinov.jpg"))) &&
               image.save(Documents::PathOf(QStringLiteral("ChabonLoc.png")));
    }
    static bool SystemLine(const QString& line) {
        return form->SystemChatMemo->Lines().ToStringList().contains(line);
    }
};

TEST_F(DemoFight, ATapOnAMonsterFightsThatMonsterToItsDeath) {
    ASSERT_TRUE(WriteForestPictures());
    InstalledCredentialStore store;
    LocalGameServer server;
    // The group invitation, refused, leaves the screen.
    ASSERT_TRUE(PlayDemoGameStart(server));

    form->GoToLesGremlinov->Execute();
    QCoreApplication::sendPostedEvents();
    const QPoint zone = form->Layout7->AbsoluteRect().center().toPoint();
    // The side menu that the game start opened slides away after the invitation's question.
    ASSERT_TRUE(WaitFor([&] { return form->childAt(zone) == form->Layout7; }));
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, zone);
    const QString monster = QStringLiteral("Хобгремлин");
    ASSERT_TRUE(WaitFor([&] {
        return server.Received().contains(
            SentFrame(QStringLiteral("Target|") + monster + QStringLiteral("|MOB|")));
    })) << server.Received().join(u'\n').toStdString();

    ASSERT_TRUE(WaitFor([&] { return form->Text20->Text() == monster; }));
    EXPECT_FLOAT_EQ(form->ProgressBar1->Max(), 300);
    // The first hit shows the panel; the monster's health goes down to nothing.
    EXPECT_TRUE(WaitFor([] { return form->MonsterPanel->Visible(); }));
    ASSERT_TRUE(
        WaitFor([&] { return SystemLine(QStringLiteral("Вы победили [%1 (12 ур.)]").arg(monster)); }, 10000));
    EXPECT_TRUE(WaitFor([] { return form->ProgressBar1->Value() == 0; }));
    // Experience and silver follow the kill (the silver gained depends on the demo's own silver
    // changes of its first seconds).
    const auto silverLine = [](const QString& line) {
        return line.startsWith(QStringLiteral("Получен предмет Серебро "));
    };
    ASSERT_TRUE(WaitFor([&] {
        const QStringList lines = form->SystemChatMemo->Lines().ToStringList();
        return std::any_of(lines.begin(), lines.end(), silverLine);
    }));
    EXPECT_EQ(Hero.Exp, 16240);
    EXPECT_TRUE(SystemLine(QStringLiteral("Нанесен сверх урон 96 HP.")));
    ASSERT_TRUE(WaitFor([] { return form->Text20->Text().isEmpty(); }));
    EXPECT_TRUE(WaitFor([] { return !form->MonsterPanel->Visible(); }));
}

}  // namespace

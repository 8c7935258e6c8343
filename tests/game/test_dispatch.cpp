// The dispatcher: chat tags, keywords, and the account, group and quest messages.
#include "game/notice.h"
#include "tests/game/game_fixture.h"
#include "tests/support/sent_commands.h"
#include "ui/shapes.h"
#include "ui/text.h"

namespace {

class Dispatch : public GameTest {};

TEST_F(Dispatch, CurrentQuestAsksForItsDescription) {
    SentCommands sent;
    ASSERT_TRUE(sent.Ok);
    form->HandleServerMessage(QStringLiteral("currentquest|Волки|"));
    EXPECT_EQ(Hero.CurrentQuest, u"Волки");
    EXPECT_EQ(sent.Take(), QStringList{QStringLiteral("GetQuestDescription|Волки|")});
    EXPECT_TRUE(form->CurrentQuest->Visible());
    EXPECT_FALSE(form->AvailableQuests->Visible());
}

}  // namespace

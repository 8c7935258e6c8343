// Every keyword the server may send, with fields that a broken or hostile server could put there:
// none, empty, not numbers, negative, beyond 32 and 64 bits, out of every range, one very long
// field, no closing bar. None of them may crash or hang the client; what a handler raises reaches
// the error report, and afterwards the game goes on: a normal message is still handled and a new
// game start still works.
#include "form/form1.h"
#include "platform/credentials.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/game_start.h"
#include "tests/support/input_query.h"
#include "tests/support/memory_credential_store.h"
#include "ui/text.h"

#include <QStringList>

namespace {

// Every keyword of the server's messages, the game start's last.
const char* const kKeywords[] = {
    "EXCHANGEITEMS",
    "ALLITEMNAMES",
    "PLAYERONLOCATION",
    "PLAYERSINGROUP",
    "INVITETOGROUP",
    "ENTERCOUNT",
    "CHANGENICK",
    "CHANGECLASS",
    "BOSSKILL",
    "BOSSRESPAWN",
    "BOSSKILLSOUND",
    "REGISTER",
    "QUESTSAVAILABLE",
    "QUESTDESCRIPTION",
    "CURRENTQUEST",
    "USESKILL",
    "TIMES",
    "TIMEOFF",
    "NEWS",
    "SYSTEMMESSAGE",
    "ERROR",
    "HITANIMATE",
    "MISSANIMATE",
    "CRITANIMATE",
    "BIFFANIMATE",
    "CRITICAL",
    "HITSOUND",
    "CRITSOUND",
    "BIFFSOUND",
    "MISSSOUND",
    "LOCK",
    "UNLOCK",
    "MOBHPMAX",
    "MOBHP",
    "DEAD",
    "TIME",
    "TELEPORT",
    "DONATE",
    "SHOP",
    "LOGIN",
    "HP",
    "MP",
    "ALLSTATS",
    "KILLMOB",
    "READYTOENCHANT",
    "SILVER",
    "GIVEEXPGOLD",
    "COUNT",
    "COUNTITEM",
    "DELETEITEM",
    "UPDATEHINT",
    "SELLNPC",
    "UPDATESLOT",
    "AUCTIONBUYITEM",
    "MYAUCTIONBUYITEM",
    "AUCTIONITEM",
    "MYAUCTIONITEM",
    "GIVEDROP",
    "TRADESTART",
    "REMOVEFROMTRADE",
    "ADDTOTRADE",
    "ACCEPTTRADE",
    "DECLINETRADE",
    "ADDSILVERTOTRADE",
    "SENDTRADE",
    "EXITTRADE",
    "ENCHANT",
    "GIVEITEM",
    "COOLDOWN",
    "ENABLESHOP",
    "STATS",
};
static_assert(std::size(kKeywords) == 71);

// The fields after the keyword, each shape of bad input once.
QStringList BadFields() {
    const QString repeatedBar = QStringLiteral("|").repeated(12);
    return {
        QString(),                                                                    // no field at all
        repeatedBar,                                                                  // every field empty
        QStringLiteral("x|y|z|w|v|u|t|s|r|q|"),                                       // no numbers
        QStringLiteral("-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|"),                             // negative
        QStringLiteral("0|0|0|0|0|0|0|0|0|0|"),                                       // zero everywhere
        QStringLiteral("2147483648|-2147483649|4294967296|2147483647|-2147483648|"),  // 32-bit edges
        QStringLiteral("99999999999999999999|-99999999999999999999|9223372036854775807|"
                       "-9223372036854775808|1e308|"),         // beyond 64 bits
        QStringLiteral("374|1|0|1|-5|1|100000|1|373|99999|"),  // slots and cells out of range
        QStringLiteral("a").repeated(100000) + u'|',           // one very long field
        QStringLiteral("12|34"),                               // no closing bar
        QStringLiteral("Чабон|Гоша|Маша|%1|%n|\\|*|\"|'|"),    // names, quotes, format marks
    };
}

class HostileMessages : public GameTest {
protected:
    static void SetUpTestSuite() {
        CreateForm(BindScreens);
        ASSERT_TRUE(WriteGameStartPicturesUpTo(600));
    }
    void SetUp() override {
        GameTest::SetUp();
        Credentials::SetStore(&FStore);
    }
    void TearDown() override {
        Credentials::SetStore(nullptr);
        GameTest::TearDown();
    }
    void StartGame() {
        Receive(StatsMessage().Payload());
        ASSERT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        ASSERT_TRUE(form->MainMenu->Visible());
    }
    // Each bad shape of fields after the keyword; questions a message asked are put away, so that
    // the next one starts clean.
    void ReceiveBadFields(const char* keyword) {
        for (const QString& rest : BadFields()) {
            const QString payload = QString::fromLatin1(keyword) + u'|' + rest;
            SCOPED_TRACE(payload.left(80).toStdString());
            Receive(payload);
            form->Areyousure->SetVisible(false);
            form->BackGround->SetVisible(false);
        }
    }
    MemoryCredentialStore FStore;
};

TEST_F(HostileMessages, BadFieldsOfEveryKeywordNeitherCrashNorStopThePlay) {
    // A server prompt among them is answered at once, as a player would.
    InputQueryAnswer answer(QStringLiteral("1"), true);
    StartGame();
    for (const char* keyword : kKeywords) {
        ReceiveBadFields(keyword);
        // The play goes on after each keyword's bad messages: a plain one is still handled.
        Receive(QStringLiteral("SILVER|4321|"));
        EXPECT_EQ(Hero.Silver, 4321) << keyword;
    }
    // And a new game start puts everything right again.
    Reported.clear();
    StartGame();
    Receive(QStringLiteral("SYSTEMMESSAGE|* Всё в порядке *|"));
    EXPECT_TRUE(form->SystemChatMemo->Lines().Text().contains(QStringLiteral("Всё в порядке")));
}

// The same bad fields before any game start: nothing is bound yet, so nothing is shown, and
// nothing crashes.
TEST_F(HostileMessages, BadFieldsBeforeTheGameStartDoNotCrash) {
    InputQueryAnswer answer(QStringLiteral("1"), true);
    for (const char* keyword : kKeywords)
        if (QByteArray(keyword) != "STATS") ReceiveBadFields(keyword);  // STATS is the game start itself
    Reported.clear();
    StartGame();
}

}  // namespace

// The local game server, driven by a plain socket: the protocol both ways, the scenario steps,
// the game start built from a character file, the demo, the log of what the client sent, one
// client after another, and a clean stop on SIGTERM.
#include "platform/cp1251.h"
#include "tests/support/local_game_server.h"
#include "tests/support/test_env.h"
#include "tools/contentgen/catalog.h"
#include "tools/contentgen/formrefs.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>

#include <signal.h>

namespace {

constexpr quint16 kPort = 26502;

constexpr int kStatsFields = 1890;

QByteArray Frame(const QString& tokenAndCommand) {
    const QByteArray body = Cp1251::Encode(tokenAndCommand);
    return QByteArray::number(body.size()) + '|' + body;
}

// Fields of the game start message, five for each of the 373 slots from field 25.
int SlotField(int slot, int i) {
    return 24 + (slot - 1) * 5 + i;  // from 0
}
// The game start's fields as an idle character has them: zero, every slot empty.
QStringList EmptyStats() {
    QStringList fields(kStatsFields, QStringLiteral("0"));
    for (int slot = 1; slot <= 373; ++slot)
        fields[SlotField(slot, 0)] = fields[SlotField(slot, 4)] = QString();
    return fields;
}
void SetSlot(QStringList& fields, int slot, const QStringList& record) {
    for (int i = 0; i < 5; ++i) fields[SlotField(slot, i)] = record.value(i);
}

class GameServerTest : public testing::Test {
protected:
    // Starts the server on a free loopback address with the scenario text; waits until it
    // listens.
    testing::AssertionResult Start(const QByteArray& scenario) {
        const QString path = Write("scenario.txt", scenario);
        if (path.isEmpty()) return testing::AssertionFailure() << "cannot write the scenario";
        return FServer.Start(path);
    }
    // Writes a file into the test's folder; its path, or empty when it cannot be written.
    QString Write(const char* name, const QByteArray& text) const {
        const QString path = FDir.filePath(QLatin1String(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
            return QString();
        return path;
    }
    // Runs the server to its exit; its exit code and what it printed.
    static std::pair<int, QString> RunToExit(const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(LocalGameServer::Program(), args);
        if (!p.waitForFinished(10000)) return {-1, QStringLiteral("did not exit")};
        return {p.exitCode(), QString::fromUtf8(p.readAll())};
    }
    static std::pair<int, QString> RunScenario(const QString& path) {
        return RunToExit(
            {QStringLiteral("--listen"), QStringLiteral("127.0.0.38"), QStringLiteral("--scenario"), path});
    }
    QString Address() const { return FServer.Address(); }
    // Connects to the server; true once connected.
    bool Connect(QTcpSocket& client) const {
        client.connectToHost(Address(), kPort);
        return WaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; });
    }
    QString Log() const { return FServer.Log(); }
    QStringList Received() const { return FServer.Received(); }
    // Reads from the socket until it holds at least n bytes or is closed.
    static QByteArray ReadAtLeast(QTcpSocket& s, qsizetype n, QByteArray& got) {
        WaitFor([&] {
            got += s.readAll();
            return got.size() >= n || s.state() == QAbstractSocket::UnconnectedState;
        });
        got += s.readAll();
        return got;
    }
    // Connects a client, writes the bytes and gives what came back once there are at least n bytes
    // (or the connection closed).
    QByteArray Answer(const QByteArray& sent, qsizetype n) const {
        QTcpSocket client;
        if (!Connect(client)) return "not connected";
        client.write(sent);
        QByteArray got;
        return ReadAtLeast(client, n, got);
    }
    // Waits for a whole frame "L|token|payload" at the head of got (filled from the socket), takes
    // it and gives its text after the length.
    static QString NextFrame(QTcpSocket& s, QByteArray& got) {
        qsizetype bar = -1;
        int length = 0;
        const bool whole = WaitFor([&] {
            got += s.readAll();
            bar = got.indexOf('|');
            length = bar < 0 ? 0 : got.left(bar).toInt();
            return bar >= 0 && got.size() >= bar + 1 + length;
        });
        if (!whole) return QStringLiteral("no whole frame in: ") + Cp1251::Decode(got.left(200));
        const QString text = Cp1251::Decode(got.mid(bar + 1, length));
        got.remove(0, bar + 1 + length);
        return text;
    }
    // A command and the raw answer the scenario gives it (empty: none).
    struct Exchange {
        const char* command;
        const char* answer;
    };
    // Writes the commands as frames in one write; gives the answers expected, joined, and what came
    // back once that much did (or the connection closed).
    template <size_t N>
    std::pair<std::string, std::string> Answers(const Exchange (&cases)[N]) const {
        QByteArray frames, answers;
        for (const Exchange& c : cases) {
            frames += Frame(QStringLiteral("0|") + QString::fromUtf8(c.command));
            answers += Cp1251::Encode(QString::fromUtf8(c.answer));
        }
        QTcpSocket client;
        if (!Connect(client)) return {Cp1251::Decode(answers).toStdString(), "not connected"};
        client.write(frames);
        QByteArray got;
        ReadAtLeast(client, answers.size(), got);
        return {Cp1251::Decode(answers).toStdString(), Cp1251::Decode(got).toStdString()};
    }
    // One frame a line: a failed comparison shows readable text.
    static std::string Joined(const QStringList& frames) { return frames.join(u'\n').toStdString(); }
    // Frames' texts (token included) up to and with the first that equals last, those that keep
    // takes; stops after the bound with what it has.
    static QStringList FramesUntil(QTcpSocket& s, QByteArray& got, const QString& last,
                                   const std::function<bool(const QString&)>& keep) {
        QStringList frames;
        for (int i = 0; i < 200; ++i) {
            const QString frame = NextFrame(s, got);
            if (keep(frame)) frames << frame;
            if (frame == last || frame.startsWith(QStringLiteral("no whole frame"))) break;
        }
        return frames;
    }
    // The fields of a game start frame's text, each without its bar; empty unless every one has one.
    static QStringList StatsFields(const QString& frame) {
        const QString head = QStringLiteral("0|STATS|");
        if (!frame.startsWith(head) || !frame.endsWith(u'|')) return {};
        QStringList fields = frame.mid(head.size()).split(u'|');
        fields.removeLast();
        return fields;
    }
    // A command to the demo and the frames it answers with, each without its token.
    struct DemoCase {
        const char* command;
        QStringList answer;
    };
    // Logs in to the demo and sends the commands in the same write; gives the answers expected, in
    // order, and the frames up to the last of them that keep takes (the game start comes first).
    std::pair<QStringList, QStringList> DemoAnswers(std::initializer_list<DemoCase> cases,
                                                    const std::function<bool(const QString&)>& keep) const {
        QByteArray commands;
        QStringList expected;
        for (const DemoCase& c : cases) {
            commands += Frame(QStringLiteral("0|") + QString::fromUtf8(c.command));
            for (const QString& frame : c.answer) expected << QStringLiteral("0|") + frame;
        }
        QTcpSocket client;
        if (!Connect(client)) return {expected, {QStringLiteral("not connected")}};
        client.write("15|Platform|MacOS|" + Frame(QStringLiteral("0|Login||1.0.2|Игрок|секрет|")) + commands);
        QByteArray got;
        if (!ReadAtLeast(client, 6, got).startsWith("KEY|8|"))
            return {expected, {QStringLiteral("no key line")}};
        got.remove(0, 6);
        return {expected, FramesUntil(client, got, expected.last(), keep)};
    }
    // The same for answers that come at once, whole and in order: the answers expected, joined, and
    // the frames from the first of them on (all frames when it never came), joined.
    std::pair<std::string, std::string> DemoAnswersTogether(std::initializer_list<DemoCase> cases) const {
        const auto [expected, frames] = DemoAnswers(cases, [](const QString&) { return true; });
        const qsizetype first = frames.indexOf(expected.first());
        return {Joined(expected), Joined(first < 0 ? frames : frames.mid(first))};
    }
    QTemporaryDir FDir;
    LocalGameServer FServer;
};

}  // namespace

// The demo: a registration is accepted on its own connection (sent with the greeting in one
// write), then a login on the next is answered with the game start of the demo's character (every
// slot its file lists at its place, each item one with a placeholder picture, the others empty),
// the maxima, the premium shop opened and the welcome; the log shows the client's bytes.
TEST_F(GameServerTest, DemoAcceptsARegistrationThenStartsTheGameOnTheLogin) {
    ASSERT_TRUE(FServer.Start(LocalGameServer::Scenario("demo.txt")));
    const QByteArray greeting = "15|Platform|MacOS|";
    const QString registration = QStringLiteral("0|CREATEACCOUNTFROMSITE|Новичок|1|секрет|a@b.ru||");
    {
        QTcpSocket client;
        ASSERT_TRUE(Connect(client));
        client.write(greeting + Frame(registration));
        QByteArray got;
        ASSERT_TRUE(ReadAtLeast(client, 6, got).startsWith("KEY|8|"));
        got.remove(0, 6);
        EXPECT_EQ(NextFrame(client, got), QStringLiteral("0|REGISTER|OK|"));
        client.disconnectFromHost();
    }

    QTcpSocket client;
    ASSERT_TRUE(Connect(client));
    const QString login = QStringLiteral("0|Login||1.0.2|Новичок|секрет|");
    client.write(greeting + Frame(login));
    QByteArray got;
    ASSERT_TRUE(ReadAtLeast(client, 6, got).startsWith("KEY|8|"));
    got.remove(0, 6);
    const QStringList stats = StatsFields(NextFrame(client, got));
    ASSERT_EQ(stats.size(), kStatsFields);

    QFile character(LocalGameServer::Scenario("demo-character.txt"));
    ASSERT_TRUE(character.open(QIODevice::ReadOnly));
    QStringList expected = EmptyStats();
    const QRegularExpression slotLine(QStringLiteral("^slot (\\d+) = (.*)$"),
                                      QRegularExpression::MultilineOption);
    int listed = 0;
    for (auto m = slotLine.globalMatch(QString::fromUtf8(character.readAll())); m.hasNext(); ++listed) {
        const QRegularExpressionMatch slot = m.next();
        QStringList record = slot.captured(2).split(u'|');
        for (QString& f : record) f = f.trimmed();
        SetSlot(expected, slot.captured(1).toInt(), record);
    }
    EXPECT_GT(listed, 30);
    // The ids the generator draws: its own list and the forms' tags.
    const QList<int> pictures =
        catalog::ItemPictures(TagsInForms(LocalGameServer::SourceDir() + QStringLiteral("/form")).Ids);
    for (int slot = 1; slot <= 373; ++slot) {
        const QStringList record = stats.mid(SlotField(slot, 0), 5);
        EXPECT_EQ(record, expected.mid(SlotField(slot, 0), 5)) << "slot " << slot;
        const int item = record[1].toInt();
        EXPECT_TRUE(item == 0 || pictures.contains(item)) << "slot " << slot << ": item " << item;
    }

    EXPECT_TRUE(NextFrame(client, got).startsWith(QStringLiteral("0|ALLSTATS|")));
    EXPECT_EQ(NextFrame(client, got), QStringLiteral("0|ENABLESHOP|"));
    EXPECT_EQ(NextFrame(client, got),
              QStringLiteral("0|SYSTEMMESSAGE|* Добро пожаловать на локальный сервер Korvalend *|"));
    ASSERT_TRUE(WaitFor([&] { return Received().size() == 4; }));
    EXPECT_EQ(Received(),
              QStringList({QString::fromLatin1(greeting),
                           QString::number(registration.size()) + u'|' + registration,
                           QString::fromLatin1(greeting), QString::number(login.size()) + u'|' + login}));
}

// The demo writes a chat line back as the server would, with the login name as the sender; a
// personal line shows as sent to its quoted nick, who answers; one without a quoted nick gets no
// answer.
TEST_F(GameServerTest, DemoWritesChatLinesBackWithTheSendersNick) {
    ASSERT_TRUE(FServer.Start(LocalGameServer::Scenario("demo.txt")));
    const auto [expected, frames] = DemoAnswers(
        {{"#M Всем привет ", {QStringLiteral("#M[Игрок]:  Всем привет ")}},
         {"#T!Продам меч", {QStringLiteral("#T[Игрок]: Продам меч")}},
         {"#W#Иду", {QStringLiteral("#W[Игрок]: Иду")}},
         {"#Pбез ника", {}},
         {"#P\"Маша\" Привет",
          {QStringLiteral("#P[ОТПРАВЛЕНО][Маша]: Привет"),
           QStringLiteral("#P[ПОЛУЧЕНО][Маша]: Принято, скоро отвечу!")}}},
        [](const QString& frame) {
            // Not the lines of other players that the game start brings.
            return frame.startsWith(QStringLiteral("0|#")) && (frame.contains(QStringLiteral("[Игрок]")) ||
                                                               frame.contains(QStringLiteral("ОТПРАВЛЕНО")) ||
                                                               frame.contains(QStringLiteral("Принято")));
        });
    EXPECT_EQ(Joined(frames), Joined(expected));
}

// The demo fights what the player taps, a monster or a boss, naming it with its health at once.
TEST_F(GameServerTest, DemoAnswersATapWithAFightWithTheTarget) {
    ASSERT_TRUE(FServer.Start(LocalGameServer::Scenario("demo.txt")));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client));
    client.write("15|Platform|MacOS|" + Frame(QStringLiteral("0|Login||1.0.2|Игрок|секрет|")) +
                 Frame(QStringLiteral("0|Target|Гремлин|MOB|")) +
                 Frame(QStringLiteral("0|Target|Чабон|BOSS|")));
    QByteArray got;
    ASSERT_TRUE(ReadAtLeast(client, 6, got).startsWith("KEY|8|"));
    got.remove(0, 6);
    QStringList targets;
    for (int i = 0; i < 40 && targets.size() < 2; ++i)
        if (const QString frame = NextFrame(client, got); frame.startsWith(QStringLiteral("0|MOBHPMAX|")))
            targets << frame;
    EXPECT_EQ(targets, QStringList({QStringLiteral("0|MOBHPMAX|Гремлин|300|300|"),
                                    QStringLiteral("0|MOBHPMAX|Чабон|5000|5000|")}));
}

// The demo answers the item commands as a server would, for the character's slots as they start:
// each command's answer comes at once, whole and in order.
TEST_F(GameServerTest, DemoAnswersTheItemCommands) {
    ASSERT_TRUE(FServer.Start(LocalGameServer::Scenario("demo.txt")));
    const auto [expected, got] = DemoAnswersTogether({
        {"ExchangeItems|5|20|", {"EXCHANGEITEMS|5|20|"}},
        {"UseSlot|9|", {"EXCHANGEITEMS|9|45|"}},
        {"UnDres|44|", {"EXCHANGEITEMS|44|39|"}},
        {"UseSlot|54|", {"COUNT|54|4|", "HP|540|"}},
        {"SellNPC|7|5|", {"SELLNPC|OK|1240467|", "DELETEITEM|7|"}},
        {"DeleteItem|11|", {"DELETEITEM|11|"}},
        {"Enchant|6|9|",
         {"ENCHANT|SUCESS|", "SYSTEMMESSAGE|* Заточка удалась: Стальной меч +4 *|",
          "UPDATESLOT|9|202|Стальной меч|4|1|Урон 45–60. Требуется 10 уровень.|"}},
        {"InHran|3|", {"EXCHANGEITEMS|3|57|"}},
        {"UnHran|70|", {"EXCHANGEITEMS|70|16|"}},
    });
    // The answers follow the game start together.
    EXPECT_EQ(got, expected);
}

// The demo's shops and forge: a potion comes into a free bag slot in the count bought and costs
// silver, a premium pack costs coins, a piece the character may not buy yet is refused; a recipe
// check asks for the count with the prompt whose answer the demo takes as the crafting command.
TEST_F(GameServerTest, DemoAnswersThePurchasesAndTheRecipeChecks) {
    ASSERT_TRUE(FServer.Start(LocalGameServer::Scenario("demo.txt")));
    const auto [expected, got] = DemoAnswersTogether({
        {"BuyNPC|241|25|",
         {"GIVEITEM|32|241|25|0|0|0|", "SILVER|1229567|", "SYSTEMMESSAGE|* Куплено в лавке: 25 шт. *|"}},
        {"BuyNPC|182|5|",
         {"GIVEITEM|34|182|5|0|0|0|", "SHOP|100|", "SYSTEMMESSAGE|* Куплено в магазине: 5 шт. *|"}},
        {"BuyNPC|14|1|", {"ERROR|* Орб души Гайи продаётся с 20 уровня *|"}},
        {"CheckCraft|212|",
         {"ENTERCOUNT|Кузница|Сфера разрушения Ур.2: 3 железной руды и 1 камень заточки за штуку. "
          "Сколько "
          "создать?|1|1|5|Craft|212|"}},
        {"Craft|212|ENTERCOUNT|", {"GIVEDROP|35|Сфера разрушения Ур.2|212|1|0|0|"}},
        {"CheckCraft|238|", {"ERROR|* Сфера разрушения Ур.6 доступна с 30 уровня *|"}},
    });
    EXPECT_EQ(got, expected);
}

// The demo's trade: a settings line that allows trades brings Маша's offer; "TradeStart" opens
// the trade with the login name as the player's nick, and she fills her side and accepts; the
// player's own item goes into the cell the command names, which takes back the acceptances; the
// player's acceptance makes the deal: the window closes, the offered slot is emptied and hers
// arrive.
TEST_F(GameServerTest, DemoPlaysATradeWithTheLoginNameAsTheNick) {
    ASSERT_TRUE(FServer.Start(LocalGameServer::Scenario("demo.txt")));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client));
    const auto send = [&](const char* command) {
        client.write(Frame(QStringLiteral("0|") + QString::fromUtf8(command)));
    };
    const auto trade = [](const QString& frame) {
        static const QRegularExpression keyword(
            QStringLiteral("^0\\|(SENDTRADE|TRADESTART|ADDTOTRADE|ADDSILVERTOTRADE|ACCEPTTRADE|DECLINETRADE|"
                           "EXITTRADE|DELETEITEM|UPDATESLOT)\\|"));
        return keyword.match(frame).hasMatch();
    };
    client.write("15|Platform|MacOS|");
    send("Login||1.0.2|Игрок|секрет|");
    send("Settings|10|10|||0||0|-1||||");  // trades refused: no offer
    send("Settings|10|10|||0||0|0||||");
    QByteArray got;
    ASSERT_TRUE(ReadAtLeast(client, 6, got).startsWith("KEY|8|"));
    got.remove(0, 6);
    EXPECT_EQ(Joined(FramesUntil(client, got, QStringLiteral("0|SENDTRADE|Маша|"), trade)),
              Joined({QStringLiteral("0|SENDTRADE|Маша|")}));

    send("TradeStart|Маша|");
    EXPECT_EQ(Joined(FramesUntil(client, got, QStringLiteral("0|ACCEPTTRADE|Маша|"), trade)),
              Joined({QStringLiteral("0|TRADESTART|Маша|Игрок|"),
                      QStringLiteral("0|ADDTOTRADE|Маша|241|0|10|Густое зелье здоровья|1|"),
                      QStringLiteral("0|ADDTOTRADE|Маша|212|3|1|Клинок ветра|2|"),
                      QStringLiteral("0|ADDSILVERTOTRADE|25000|"), QStringLiteral("0|ACCEPTTRADE|Маша|")}));

    send("AddToTrade|9|4|1|");
    EXPECT_EQ(Joined(FramesUntil(client, got, QStringLiteral("0|ACCEPTTRADE|Маша|"), trade)),
              Joined({QStringLiteral("0|ADDTOTRADE|Игрок|202|3|1|Стальной меч|4|"),
                      QStringLiteral("0|DECLINETRADE|"), QStringLiteral("0|ACCEPTTRADE|Маша|")}));

    send("AcceptTrade|");
    EXPECT_EQ(
        Joined(FramesUntil(client, got, QStringLiteral("0|SYSTEMMESSAGE|* Обмен с игроком Маша завершён *|"),
                           trade)),
        Joined({QStringLiteral("0|ACCEPTTRADE|Игрок|"), QStringLiteral("0|ACCEPTTRADE|Маша|"),
                QStringLiteral("0|EXITTRADE|"), QStringLiteral("0|DELETEITEM|9|"),
                QStringLiteral(
                    "0|UPDATESLOT|13|241|Густое зелье здоровья|0|10|Восстанавливает 900 единиц здоровья.|"),
                QStringLiteral("0|UPDATESLOT|14|212|Клинок ветра|3|1|Урон 40–55. Подарок Маши.|")}));
}

// The demo's quests, dungeon entrances, players, a fight stopped and the group: each answer at once, whole
// and in order; the quest handed in or declined is the one accepted, and the own group is led by the login
// name.
TEST_F(GameServerTest, DemoAnswersTheQuestsTheDungeonsAndTheGroupCommands) {
    ASSERT_TRUE(FServer.Start(LocalGameServer::Scenario("demo.txt")));
    const auto [expected, got] = DemoAnswersTogether({
        {"GetQuestDescription|Потерянный амулет|",
         {"QUESTDESCRIPTION|Староста обронил фамильный амулет у Оплота Гноллов. Гноллы растащили всё, что "
          "блестит: найдите амулет у их вожака и принесите его в деревню. Награда: Кольцо ловкости.|"}},
        {"AcceptQuest|Крысы в подвале|",
         {"CURRENTQUEST|Крысы в подвале|", "SYSTEMMESSAGE|* Квест принят: Крысы в подвале *|"}},
        {"TryToCompleteQuest|",
         {"SYSTEMMESSAGE|* Квест выполнен: Крысы в подвале. Награда: 5000 серебра *|", "SILVER|1239567|",
          "CURRENTQUEST|Текущий квест|", "QUESTSAVAILABLE|Крысы в подвале|Потерянный амулет|Гнездо гарпий|"}},
        {"AcceptQuest|Гнездо гарпий|",
         {"CURRENTQUEST|Гнездо гарпий|", "SYSTEMMESSAGE|* Квест принят: Гнездо гарпий *|"}},
        {"DeclineQuest|",
         {"SYSTEMMESSAGE|* Вы отказались от квеста: Гнездо гарпий *|", "CURRENTQUEST|Текущий квест|"}},
        {"EnterToQuest|LabirintTimati|", {"SYSTEMMESSAGE|* Вы вошли в Лабиринт тьмы *|"}},
        {"EnterToQuest|VA|", {"SYSTEMMESSAGE|* Вы вошли во Владения Аида *|"}},
        {"SendTrade|Вася|", {"SYSTEMMESSAGE|* Игрок Вася отказался от обмена *|"}},
        {"StopPVP|", {"UNLOCK|", "SYSTEMMESSAGE|* Вы вышли из боя *|"}},
        {"InviteToGroup|Маша|",
         {"PLAYERSINGROUP|Игрок|Маша|", "SYSTEMMESSAGE|* Игрок Маша вступил в вашу группу *|"}},
        {"DismissFromGroup|Маша|",
         {"PLAYERSINGROUP||", "SYSTEMMESSAGE|* Игрок Маша исключён из группы, группа распущена *|"}},
        {"LeaveFromGroup|Игрок|", {"PLAYERSINGROUP||", "SYSTEMMESSAGE|* Вы покинули группу *|"}},
    });
    EXPECT_EQ(got, expected);
}

// Accepting the invitation brings Гоша's group with the player in it; a member leaves it a few
// seconds later.
TEST_F(GameServerTest, DemoGroupOfTheInvitationLosesAMember) {
    ASSERT_TRUE(FServer.Start(LocalGameServer::Scenario("demo.txt")));
    const auto [expected, got] = DemoAnswers(
        {{"EnterToGroup|Гоша|", {"PLAYERSINGROUP|Гоша|Игрок|Вася|", "PLAYERSINGROUP|Гоша|Игрок|"}}},
        [](const QString& frame) { return frame.startsWith(QStringLiteral("0|PLAYERSINGROUP|Гоша|")); });
    EXPECT_EQ(Joined(got), Joined(expected));
}

// The demo's auction: a list request gets its page's rows, each with the whole list's total, and
// page 2 other rows; on both sides.
TEST_F(GameServerTest, DemoAnswersTheAuctionListsPageByPage) {
    ASSERT_TRUE(FServer.Start(LocalGameServer::Scenario("demo.txt")));
    const auto [expected, frames] = DemoAnswers(
        {
            {"GIVEMEAUCTION|1|",
             {"AUCTIONITEM|1|Вася|Стальной меч|202|5|1|48000|Урон 45–60. Требуется 10 уровень.|12|",
              "AUCTIONITEM|2|Маша|Большое зелье здоровья|16|0|20|350|Восстанавливает 400 единиц "
              "здоровья.|12|",
              "AUCTIONITEM|3|Лидер|Кольцо ловкости|137|2|1|12500|Ловкость +5.|12|",
              "AUCTIONITEM|4|Гоша|Камень заточки|21|0|50|900|Нужен для заточки оружия и доспехов.|12|",
              "AUCTIONITEM|5|Торговец|Рыцарский шлем|161|3|1|27000|Защита 18.|12|"}},
            {"GIVEMEAUCTION|2|",
             {"AUCTIONITEM|1|Вася|Боевой топор|204|0|1|31000|Урон 50–70.|12|",
              "AUCTIONITEM|2|Маша|Лук охотника|205|4|1|56000|Урон 30–48.|12|",
              "AUCTIONITEM|3|Торговец|Кристалл силы|75|0|6|4200|Усиливает заточку оружия.|12|",
              "AUCTIONITEM|4|Гоша|Кольчуга|163|1|1|19500|Защита 30.|12|",
              "AUCTIONITEM|5|Лидер|Густое зелье здоровья|241|0|10|1200|Восстанавливает 900 единиц "
              "здоровья.|12|"}},
            {"GIVEMEAUCTIONBUY|2|",
             {"AUCTIONBUYITEM|1|Гоша|Рыцарский доспех|162|0|1|22000|Защита 42.|8|",
              "AUCTIONBUYITEM|2|Маша|Волчья шкура|30|0|15|500|Из неё шьют лёгкие доспехи.|8|",
              "AUCTIONBUYITEM|3|Вася|Древняя руна|182|0|2|15000|Её знаки светятся в темноте.|8|"}},
        },
        [](const QString& frame) {
            return frame.startsWith(QStringLiteral("0|AUCTIONITEM|")) ||
                   frame.startsWith(QStringLiteral("0|AUCTIONBUYITEM|"));
        });
    EXPECT_EQ(Joined(frames), Joined(expected));
}

// "send stats FILE" (FILE beside the scenario): the character's values in their fields, the
// listed slots at their places, the first and the last included, every other field zero or empty.
// --print-stats FILE prints the same payload as UTF-8 on one line.
TEST_F(GameServerTest, SendStatsWritesEveryFieldOfTheGameStart) {
    ASSERT_FALSE(Write("hero.txt",
                       "# a mage\r\nclass = 5\r\n\nchat_ban_seconds = 600\n"
                       "refuse_trades = True\nnext_level_experience = 9000000000\n"
                       "slot 1 = Меч | 202 | 1 | 3 | Острый, как бритва = 5\n"
                       "slot 54 = Зелье | 2 | 5 | 0 |\nslot 373 = Руна|182|2|0|Последняя\n")
                     .isEmpty());
    ASSERT_TRUE(Start("expect greeting\nsend stats hero.txt\n"));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client));
    client.write("15|Platform|MacOS|");
    QByteArray got;
    const QString frame = NextFrame(client, got);
    const QStringList stats = StatsFields(frame);

    const auto [code, printed] =
        RunToExit({QStringLiteral("--print-stats"), FDir.filePath(QStringLiteral("hero.txt"))});
    EXPECT_EQ(code, 0) << printed.toStdString();
    EXPECT_EQ(printed, frame.mid(2) + u'\n');  // without the token "0|"

    QStringList expected = EmptyStats();
    expected[0] = QStringLiteral("5");
    expected[9] = QStringLiteral("600");
    expected[20] = QStringLiteral("True");
    expected[kStatsFields - 1] = QStringLiteral("9000000000");
    SetSlot(expected, 1,
            {QStringLiteral("Меч"), QStringLiteral("202"), QStringLiteral("1"), QStringLiteral("3"),
             QStringLiteral("Острый, как бритва = 5")});
    SetSlot(
        expected, 54,
        {QStringLiteral("Зелье"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("0"), QString()});
    SetSlot(expected, 373,
            {QStringLiteral("Руна"), QStringLiteral("182"), QStringLiteral("2"), QStringLiteral("0"),
             QStringLiteral("Последняя")});
    ASSERT_EQ(stats.size(), kStatsFields);
    for (int i = 0; i < kStatsFields; ++i) ASSERT_EQ(stats[i], expected[i]) << "field " << i + 1;
}

// A missing character file or a bad line in it refuses the scenario with both places, and
// --print-stats with the file's place.
TEST_F(GameServerTest, SendStatsRefusesAMissingFileOrABadLine) {
    const struct {
        const char* character;  // nullptr: no file
        const char* message;
    } cases[] = {
        {nullptr, ": cannot open"},
        {"slot 3 = Меч | 202 | 1 | 0 | Острый\nslot 03 = Меч | 202 | 1 | 0 | Острый\n",
         ":2: slot 3 given twice"},
        {"# far out\nslot 374 = Меч | 202 | 1 | 0 | Острый\n", ":2: slot needs a number from 1 to 373"},
        {"slot 3 = Меч | 202 | 1 | 0\n", ":1: a slot needs name | item | count | enchant | description"},
        {"slot 3 = Меч | 202 | 0 | 0 | Острый\n", ":1: a slot's count needs a number from 1"},
        {"music = on\n", ":1: music needs 10 (on) or 0 (off)"},
        {"experience = много\n", ":1: experience needs a whole number"},
        {"colour = red\n", ":1: unknown key \"colour\""},
    };
    const QString scenario = Write("scenario.txt", "expect greeting\nsend stats hero.txt\n");
    for (const auto& c : cases) {
        QFile::remove(FDir.filePath(QStringLiteral("hero.txt")));
        if (c.character) {
            ASSERT_FALSE(Write("hero.txt", c.character).isEmpty());
        }
        const QString hero = FDir.filePath(QStringLiteral("hero.txt"));
        const auto [code, out] = RunScenario(scenario);
        EXPECT_EQ(code, 2) << c.message;
        EXPECT_TRUE(out.contains(scenario + QStringLiteral(":2: ") + hero + QString::fromUtf8(c.message)))
            << out.toStdString();
        const auto [printCode, printed] = RunToExit({QStringLiteral("--print-stats"), hero});
        EXPECT_EQ(printCode, 2) << c.message;
        EXPECT_TRUE(printed.startsWith(QStringLiteral("gameserver: ") + hero + QString::fromUtf8(c.message)))
            << printed.toStdString();
    }
}

// Raw bytes go out as written, "close" ends the connection cleanly, and the next client is
// served from the first step again.
TEST_F(GameServerTest, RawBytesCloseAndTheNextClient) {
    ASSERT_TRUE(Start(
        "# broken input for the pump\nexpect greeting\nsend raw 12|ab\\x00\\\\\xD0\x96\nwait 10\nclose\n"));
    for (int round = 0; round < 2; ++round) {
        QTcpSocket client;
        client.connectToHost(Address(), kPort);
        ASSERT_TRUE(WaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
        client.write("15|Platform|MacOS|");
        QByteArray got;
        ReadAtLeast(client, 1000, got);  // until the server closes
        EXPECT_EQ(got, QByteArray("12|ab\0\\\xC6", 8)) << "round " << round;
        EXPECT_EQ(client.state(), QAbstractSocket::UnconnectedState);
        EXPECT_NE(client.error(), QAbstractSocket::SocketTimeoutError);
    }
    EXPECT_TRUE(Log().contains(QStringLiteral("sent 12|ab\\x00\\\\Ж")));
    EXPECT_EQ(Log().count(QStringLiteral("\nend\n")), 2);
}

// An expectation skips frames that do not match; one that is never met ends the session as
// failed, and the server goes on to the next client.
TEST_F(GameServerTest, ExpectationsMatchExactlyOrByPrefix) {
    ASSERT_TRUE(
        Start("timeout 300\nexpect frame Ping|\nsend key 2\nexpect prefix Chat|\nsend saad\nexpect "
              "frame Never|\n"));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client));
    client.write(Frame(QStringLiteral("0|Ping|x|")) + Frame(QStringLiteral("0|Ping|")) +
                 Frame(QStringLiteral("-7|Chat|hi|")));
    QByteArray got;
    ReadAtLeast(client, 1000, got);
    EXPECT_EQ(got, QByteArray("KEY|2|SAAD|"));
    EXPECT_EQ(client.state(), QAbstractSocket::UnconnectedState) << "the failed expectation closes";
    EXPECT_TRUE(Log().contains(QStringLiteral("fail line 6: timed out")));
    EXPECT_EQ(Received(), QStringList({QStringLiteral("9|0|Ping|x|"), QStringLiteral("7|0|Ping|"),
                                       QStringLiteral("11|-7|Chat|hi|")}));
}

// A reply rule answers each matching frame that arrives after the rule was reached, for as long as
// the client stays; the frame is still there for the expectations.
TEST_F(GameServerTest, ReplyRulesAnswerEveryLaterMatchingFrame) {
    ASSERT_TRUE(
        Start("expect frame Start|\non frame Ping| send saad\non prefix Loc send raw A|\n"
              "on prefix Location| send raw B|\nexpect frame Location|2|\nsend raw C|\n"));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client));
    // Before the rules: not answered.
    client.write(Frame(QStringLiteral("0|Ping|")) + Frame(QStringLiteral("0|Start|")));
    ASSERT_TRUE(WaitFor([&] { return Received().size() == 2; }));
    client.write(Frame(QStringLiteral("0|Ping|")) + Frame(QStringLiteral("0|Location|2|")) +
                 Frame(QStringLiteral("0|Ping|x|")));
    QByteArray got;
    ReadAtLeast(client, 9, got);
    EXPECT_EQ(got, QByteArray("SAAD|A|B|C|"));
    // After the last step the rules still answer.
    client.write(Frame(QStringLiteral("5|Location|0|")));
    got.clear();
    ReadAtLeast(client, 4, got);
    EXPECT_EQ(got, QByteArray("A|B|"));
    EXPECT_EQ(Received().size(), 6);
}

// A rule that plays a block: the block's sends go out at once up to its wait, which pauses only
// the block while the script and the other rules go on. What a rule sends names the fields of the
// frame it answers, a missing one empty, the frame's length counted with them in. Played again
// before its end, the block starts over with the new frame: the first play's end never comes.
TEST_F(GameServerTest, ARulePlaysABlockWithTheFramesFieldsBesideTheScript) {
    ASSERT_TRUE(
        Start("block fight\n"
              "    send frame 0 MOBHPMAX|{1}|{2}{9}|\n"
              "\twait 300\n"
              "    # after the pause\n"
              "    send raw B{1}|\n"
              "end\n"
              "expect frame Start|\n"
              "on prefix Target| play fight\n"
              "on frame Ping| send raw P{0}|\n"
              "expect frame Ping|\n"
              "send raw M|\n"));
    const QByteArray expected = Frame(QStringLiteral("0|MOBHPMAX|Гремлин|MOB|")) +
                                Frame(QStringLiteral("0|MOBHPMAX|Хобгремлин|MOB|")) + "PPing|M|" +
                                Cp1251::Encode(QStringLiteral("BХобгремлин|"));
    EXPECT_EQ(Answer(Frame(QStringLiteral("0|Start|")) + Frame(QStringLiteral("0|Target|Гремлин|MOB|")) +
                         Frame(QStringLiteral("0|Target|Хобгремлин|MOB|")) + Frame(QStringLiteral("0|Ping|")),
                     expected.size()),
              expected);
    EXPECT_EQ(Log().count(QStringLiteral("\nplay fight\n")), 2);
}

// "repeat N" plays its block N more times, waits included, and then the block stops: after the
// three plays the script's own line, sent only once the client has seen them, comes next.
TEST_F(GameServerTest, ARepeatPlaysItsBlockAgainAndStops) {
    ASSERT_TRUE(
        Start("block clock\n"
              "    send raw T{1}|\n"
              "    wait 20\n"
              "    repeat 2\n"
              "end\n"
              "on prefix Tick| play clock\n"
              "expect frame Tick|A|\n"
              "expect frame Done|\n"
              "send raw E|\n"));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client));
    client.write(Frame(QStringLiteral("0|Tick|A|")));
    QByteArray got;
    ASSERT_EQ(ReadAtLeast(client, 9, got), QByteArray("TA|TA|TA|"));
    client.write(Frame(QStringLiteral("0|Done|")));
    EXPECT_EQ(ReadAtLeast(client, 11, got), QByteArray("TA|TA|TA|E|"));
    EXPECT_EQ(Log().count(QStringLiteral("\nplay clock\n")), 1);
}

// "{N+K}" and "{N-K}" add K to a field that reads as a whole number, and leave any other as it
// is. A "keep" rule keeps its text, made from the frame it answers, under a name for every later
// send, the script's too; a name not kept yet reads empty, and a keep with no text empties it.
TEST_F(GameServerTest, KeptValuesAndFieldsWithAnOffset) {
    ASSERT_TRUE(
        Start("on prefix Login| keep nick {1}!\n"
              "on prefix Slot| send raw {1+54},{1-5},{2+1}|\n"
              "on frame Forget| keep nick\n"
              "on frame Ask| send raw [{nick}]|\n"
              "expect frame Go|\n"
              "send raw S{nick}|\n"));
    QByteArray frames;
    for (const char* command : {"Ask|", "Login|Аня|", "Ask|", "Slot|3|x|", "Go|", "Forget|", "Ask|"})
        frames += Frame(QStringLiteral("0|") + QString::fromUtf8(command));
    const QString expected = QStringLiteral("[]|[Аня!]|57,-2,x|SАня!|[]|");
    EXPECT_EQ(Cp1251::Decode(Answer(frames, Cp1251::Encode(expected).size())).toStdString(),
              expected.toStdString());
    EXPECT_TRUE(Log().contains(QStringLiteral("\nkeep nick Аня!\n")));
}

// A star of a match stands for any text within one field, the empty one too; the pattern holds the
// whole command; "\x2A" is a star itself. An expectation matches the same way.
TEST_F(GameServerTest, MatchPatternsTakeAnyTextWithinAFieldForEachStar) {
    ASSERT_TRUE(
        Start("on match Target|*|MOB| send raw T{1}|\n"
              "on match *|x*y| send raw X{0}|\n"
              "on match Star|\\x2A| send raw S|\n"
              "expect match Done|*|\n"
              "send raw E|\n"));
    const Exchange cases[] = {
        {"Target|Гоблин|MOB|", "TГоблин|"},
        {"Target||MOB|", "T|"},
        {"Target|Гоблин|BOSS|", ""},
        {"Target|Гоблин|MOB|x|", ""},
        {"Target|a|b|MOB|", ""},
        {"k|xzzy|", "Xk|"},
        {"k|xy|", "Xk|"},
        {"k|xyz|", ""},
        {"Star|*|", "S|"},
        {"Star|a|", ""},
        {"Done|7|", "E|"},
    };
    const auto [expected, got] = Answers(cases);
    EXPECT_EQ(got, expected);
}

// "{*N}" is the text that star N of the answering match took, the shortest that lets the rest
// match; in a played block too. A star the pattern does not have, or a rule that is no match, gives
// nothing.
TEST_F(GameServerTest, AnAnswerCarriesTheTextsOfItsMatchsStars) {
    ASSERT_TRUE(
        Start("block echo\n"
              "    send raw B{*2}/{*1}|\n"
              "end\n"
              "on match #M* send raw M[{*1}]{*2}|\n"
              "on match Say|\"*\"*| play echo\n"
              "on prefix Plain send raw P{*1}|\n"));
    const Exchange cases[] = {
        {"#M Всем привет ", "M[ Всем привет ]|"},
        {"#M", "M[]|"},
        {"Say|\"Маша\" привет \"там\"|", "B привет \"там\"/Маша|"},
        {"Say|\"\"|", "B/|"},
        {"Plain|x|", "P|"},
    };
    const auto [expected, got] = Answers(cases);
    EXPECT_EQ(got, expected);
}

// A rule names one command and one send step or a block defined before it; a block holds sends
// and waits and ends; a field reference needs a frame to answer.
TEST_F(GameServerTest, BadRulesAndBlocksAreRefusedWithTheirLine) {
    const struct {
        const char* scenario;  // after "expect greeting" on line 1
        int line;
        const char* message;
    } cases[] = {
        {"on greeting send saad\n", 2, "on takes frame, prefix or match"},
        {"on frame\n", 2, "on frame needs a command"},
        {"on match\n", 2, "on match needs a command"},
        {"expect match\n", 2, "expect match needs a command"},
        {"on prefix Location| wait 10\n", 2, "on prefix Location| needs a send step, play NAME or keep NAME"},
        {"on frame Ping| keep\n", 2, "keep needs a name"},
        {"on frame Ping| keep 1st {1}\n", 2, "keep needs a name"},
        {"send raw {nick}|\non frame Ping| keep nik {1}\nblock a\n  send raw {who}|\nend\n", 2,
         "no rule keeps \"nick\""},
        {"on frame Ping| send nothing\n", 2, "send takes"},
        {"on frame Ping| play\n", 2, "play needs a block name"},
        {"on frame Ping| play fight\nblock fight\nend\n", 2, "no block \"fight\""},
        {"send frame 0 MOBHP|{1}|0|\n", 2, "a field reference needs a frame to answer"},
        {"send raw {*1}|\n", 2, "a field reference needs a frame to answer"},
        {"block\n", 2, "block needs a name"},
        {"block a b\n", 2, "block needs a name"},
        {"block a\nend\nblock a\nend\n", 4, "block \"a\" defined twice"},
        {"block a\n  send saad\n  expect greeting\nend\n", 4, "a block holds only send and wait steps"},
        {"block a\non frame Ping| send saad\nend\n", 3, "a block holds only send and wait steps"},
        {"block a\nblock b\nend\n", 3, "a block holds only send and wait steps"},
        {"block a\n  send frame 0 \\q\nend\n", 3, "send frame needs a token and a payload"},
        {"block a\n  send saad\n\n", 2, "block \"a\" has no end"},
        {"end\n", 2, "end without a block"},
        {"repeat 3\n", 2, "repeat ends a block"},
        {"block a\n  wait 5\n  repeat 2\n  send saad\nend\n", 5, "repeat ends a block"},
        {"block a\n  repeat x\nend\n", 3, "repeat needs a count"},
        {"block a\n  send raw x|\n  wait 0\n  repeat 2\nend\n", 5, "a repeated block needs a wait"},
    };
    for (const auto& c : cases) {
        const QString path = Write("rule.txt", QByteArray("expect greeting\n") + c.scenario);
        ASSERT_FALSE(path.isEmpty());
        const auto [code, out] = RunScenario(path);
        EXPECT_EQ(code, 2) << c.scenario;
        EXPECT_TRUE(
            out.contains(QStringLiteral("%1:%2: %3").arg(path).arg(c.line).arg(QString::fromUtf8(c.message))))
            << out.toStdString();
    }
}

TEST_F(GameServerTest, LengthThatIsNoNumberIsLoggedAndDropped) {
    ASSERT_TRUE(Start("expect greeting\n"));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client));
    client.write("abc|Platform|\r\n");
    ASSERT_TRUE(WaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(Log().contains(QStringLiteral("bad abc|Platform|\\r\\n")));
}

TEST_F(GameServerTest, BadScenarioIsRefusedWithItsLine) {
    const QString path = Write("bad.txt", "expect greeting\nsend nothing\n");
    struct Case {
        QStringList args;
        QString message;
    } cases[] = {
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.35"), QStringLiteral("--scenario"), path},
         path + QStringLiteral(":2: send takes")},
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.35"), QStringLiteral("--scenario"),
          path + QStringLiteral(".missing")},
         QStringLiteral("cannot open")},
        {{QStringLiteral("--listen"), QStringLiteral("nowhere"), QStringLiteral("--scenario"), path},
         QStringLiteral("--listen needs an IP address")},
    };
    for (const Case& c : cases) {
        const auto [code, out] = RunToExit(c.args);
        EXPECT_EQ(code, 2);
        EXPECT_TRUE(out.contains(c.message)) << c.message.toStdString();
    }
}

TEST_F(GameServerTest, SigtermStopsCleanly) {
    ASSERT_TRUE(Start("expect greeting\n"));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client));
    FServer.Process().terminate();
    ASSERT_TRUE(FServer.Process().waitForFinished(10000));
    EXPECT_EQ(FServer.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FServer.Process().exitCode(), 0);
    EXPECT_TRUE(Log().endsWith(QStringLiteral("stopped\n")));
}

// Another program may hold an address on a shared machine: the server takes the next free one,
// and when none is free the failure names the busy ones and why.
TEST_F(GameServerTest, TakenAddressIsSkippedAndBusyOnesAreNamed) {
    QTcpServer squatter;
    QString taken;
    ASSERT_TRUE(FreeLoopbackAddress(
        [&](const QString& address, QString& why) { return ListenQt(squatter, address, kPort, why); },
        taken));
    ASSERT_TRUE(Start("expect greeting\n"));
    EXPECT_NE(Address(), taken);
    QTcpSocket client;
    client.connectToHost(Address(), kPort);
    EXPECT_TRUE(WaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));

    QStringList tried;
    QString none;
    const testing::AssertionResult busy = FreeLoopbackAddress(
        [&](const QString& address, QString& why) {
            tried << address;
            why = QStringLiteral("port %1: in use").arg(kPort);
            return ListenTry::Busy;
        },
        none, 3);
    EXPECT_FALSE(busy);
    ASSERT_EQ(tried.size(), 3);
    EXPECT_EQ(
        QString::fromStdString(busy.message()),
        QStringLiteral("no free loopback address; busy: %1 (port 26502: in use), %2 (port 26502: in use), "
                       "%3 (port 26502: in use)")
            .arg(tried[0], tried[1], tried[2]));
    EXPECT_TRUE(none.isEmpty());
}

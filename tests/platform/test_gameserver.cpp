// The local game server, driven by a plain socket: the protocol both ways, the scenario steps,
// the log of what the client sent, one client after another, and a clean stop on SIGTERM.
#include "platform/cp1251.h"
#include "tests/support/local_game_server.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <signal.h>

namespace {

constexpr quint16 kPort = 26502;

QByteArray Frame(const QString& tokenAndCommand) {
    const QByteArray body = Cp1251::Encode(tokenAndCommand);
    return QByteArray::number(body.size()) + '|' + body;
}

class GameServerTest : public testing::Test {
protected:
    // Starts the server on a free loopback address with the scenario text; waits until it
    // listens.
    testing::AssertionResult Start(const QByteArray& scenario) {
        const QString path = FDir.filePath(QStringLiteral("scenario.txt"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(scenario) != scenario.size())
            return testing::AssertionFailure() << "cannot write " << path.toStdString();
        f.close();
        return FServer.Start(path);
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
    QTemporaryDir FDir;
    LocalGameServer FServer;
};

}  // namespace

// The demo: greeting, key line, login, system message; the log shows the client's bytes.
TEST_F(GameServerTest, DemoScenarioAnswersTheLogin) {
    QFile demo(LocalGameServer::Scenario("demo.txt"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    ASSERT_TRUE(Start(demo.readAll()));

    QTcpSocket client;
    ASSERT_TRUE(Connect(client));
    const QString login = QStringLiteral("0|Login||1.0.2|Вася|p=;|");
    client.write(QByteArray("15|Platform|MacOS|") + Frame(login));

    QByteArray got;
    const QByteArray message =
        Cp1251::Encode(QStringLiteral("0|SYSTEMMESSAGE|* Добро пожаловать на локальный сервер Korvalend *|"));
    const QByteArray expected = "KEY|8|" + QByteArray::number(message.size()) + '|' + message;
    EXPECT_TRUE(ReadAtLeast(client, expected.size(), got).startsWith(expected));
    ASSERT_TRUE(
        WaitFor([&] { return Log().contains(QStringLiteral("\nsent ") + Cp1251::Decode(expected.mid(6))); }));
    EXPECT_EQ(Received(), QStringList({QStringLiteral("15|Platform|MacOS|"),
                                       QString::number(login.size()) + u'|' + login}));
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

// A rule names one command and one send step.
TEST_F(GameServerTest, BadReplyRulesAreRefusedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"on greeting send saad\n", "on takes frame or prefix"},
        {"on frame\n", "on frame needs a command"},
        {"on prefix Location| wait 10\n", "on prefix Location| needs a send step"},
        {"on frame Ping| send nothing\n", "send takes"},
    };
    for (const auto& [scenario, message] : cases) {
        const QString path = FDir.filePath(QStringLiteral("rule.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("expect greeting\n") + scenario);
        f.close();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(LocalGameServer::Program(), {QStringLiteral("--listen"), QStringLiteral("127.0.0.38"),
                                             QStringLiteral("--scenario"), path});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 2) << scenario;
        const QString out = QString::fromUtf8(p.readAll());
        EXPECT_TRUE(out.contains(QStringLiteral(":2: ") + QLatin1String(message))) << out.toStdString();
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
    const QString path = FDir.filePath(QStringLiteral("bad.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("expect greeting\nsend nothing\n");
    f.close();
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
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(LocalGameServer::Program(), c.args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(p.readAll()).contains(c.message)) << c.message.toStdString();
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

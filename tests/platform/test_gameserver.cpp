// The local game server, driven by a plain socket: the protocol both ways, the scenario steps,
// the log of what the client sent, one client after another, and a clean stop on SIGTERM.
#include "platform/cp1251.h"
#include "tests/support/local_game_server.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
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
    // Starts the server on address with the scenario text; waits until it listens.
    bool Start(const QString& address, const QByteArray& scenario) {
        const QString path = FDir.filePath(QStringLiteral("scenario.txt"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(scenario) != scenario.size()) return false;
        f.close();
        return FServer.Start(address, path);
    }
    // Connects to the server on address; true once connected.
    static bool Connect(QTcpSocket& client, const QString& address) {
        client.connectToHost(address, kPort);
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
    ASSERT_TRUE(Start(QStringLiteral("127.0.0.31"), demo.readAll()));

    QTcpSocket client;
    ASSERT_TRUE(Connect(client, QStringLiteral("127.0.0.31")));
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
        QStringLiteral("127.0.0.32"),
        "# broken input for the pump\nexpect greeting\nsend raw 12|ab\\x00\\\\\xD0\x96\nwait 10\nclose\n"));
    for (int round = 0; round < 2; ++round) {
        QTcpSocket client;
        client.connectToHost(QStringLiteral("127.0.0.32"), kPort);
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
    ASSERT_TRUE(Start(QStringLiteral("127.0.0.33"),
                      "timeout 300\nexpect frame Ping|\nsend key 2\nexpect prefix Chat|\nsend saad\nexpect "
                      "frame Never|\n"));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client, QStringLiteral("127.0.0.33")));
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
    ASSERT_TRUE(Start(QStringLiteral("127.0.0.37"),
                      "expect frame Start|\non frame Ping| send saad\non prefix Loc send raw A|\n"
                      "on prefix Location| send raw B|\nexpect frame Location|2|\nsend raw C|\n"));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client, QStringLiteral("127.0.0.37")));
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
    ASSERT_TRUE(Start(QStringLiteral("127.0.0.34"), "expect greeting\n"));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client, QStringLiteral("127.0.0.34")));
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
    ASSERT_TRUE(Start(QStringLiteral("127.0.0.36"), "expect greeting\n"));
    QTcpSocket client;
    ASSERT_TRUE(Connect(client, QStringLiteral("127.0.0.36")));
    FServer.Process().terminate();
    ASSERT_TRUE(FServer.Process().waitForFinished(10000));
    EXPECT_EQ(FServer.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FServer.Process().exitCode(), 0);
    EXPECT_TRUE(Log().endsWith(QStringLiteral("stopped\n")));
}

// Windows-1251 text, the blocking TCP client against a local server, and the scripted fake.
#include "platform/cp1251.h"
#include "platform/tcpclient.h"
#include "tests/support/fake_tcp_client.h"
#include "tests/support/loopback.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <dlfcn.h>
#include <sys/socket.h>
#include <time.h>
#include <atomic>
#include <memory>

namespace {

constexpr quint16 kPort = 26502;

QByteArray AllBytes() {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    return all;
}

// The class name of the exception fn raises, or "" when it returns.
QString RaisedClass(const std::function<void()>& fn, QString* message = nullptr) {
    try {
        fn();
    } catch (const Exception& e) {
        if (message) *message = e.Message();
        return e.ClassName();
    }
    return QString();
}

// Runs a blocking body on its own QThread (as the connection thread does) while the test's main
// thread serves the local server's events.
class Worker {
public:
    explicit Worker(std::function<void()> body) : FThread(QThread::create(std::move(body))) {
        FThread->start();
    }
    ~Worker() { FThread->wait(); }
    bool WaitDone(int ms = 5000) {
        return WaitFor([this] { return FThread->isFinished(); }, ms);
    }

private:
    std::unique_ptr<QThread> FThread;
};

// Ends the client's blocking calls when a check fails early, so that its worker can be joined.
struct AbortOnExit {
    QtTcpClient& client;
    ~AbortOnExit() { client.Abort(); }
};

// A machine too busy for the connecting thread, made exact: while a SlowClock lives, every look of
// this thread at the monotonic clock finds stepMs more gone than really went. Every clock look of
// the process passes through here; other threads and other times see the real clock.
thread_local qint64 tSlowStepNs = 0;
thread_local qint64 tSlowSkewNs = 0;

class SlowClock {
public:
    explicit SlowClock(int stepMs) { tSlowStepNs = qint64(stepMs) * 1000000; }
    ~SlowClock() { tSlowStepNs = 0; }
    SlowClock(const SlowClock&) = delete;
    SlowClock& operator=(const SlowClock&) = delete;
};

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* ts) noexcept {
    using Real = int (*)(clockid_t, timespec*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int r = real(clock, ts);
    if (r == 0 && tSlowStepNs > 0 && clock != CLOCK_REALTIME) {
        tSlowSkewNs += tSlowStepNs;
        const qint64 ns = qint64(ts->tv_nsec) + tSlowSkewNs;
        ts->tv_sec += time_t(ns / 1000000000);
        ts->tv_nsec = long(ns % 1000000000);
    }
    return r;
}

namespace {

// A server on a free loopback address; accepted sockets are served by the test's event loop.
class TcpClientTest : public testing::Test {
protected:
    testing::AssertionResult Listen() {
        return FreeLoopbackAddress(
            [this](const QString& address, QString& why) { return ListenQt(FServer, address, kPort, why); },
            FAddress);
    }
    QTcpSocket* Accept() {
        if (!WaitFor([this] { return FServer.hasPendingConnections(); })) return nullptr;
        return FServer.nextPendingConnection();
    }
    QTcpServer FServer;
    QString FAddress;
};

}  // namespace

// --- Windows-1251 ------------------------------------------------------------------------------

TEST(Cp1251, AllBytesRoundTripToDistinctCharacters) {
    const QByteArray all = AllBytes();
    const QString text = Cp1251::Decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1251::Encode(text), all);
    QSet<QChar> distinct(text.begin(), text.end());
    EXPECT_EQ(distinct.size(), 256);
}

TEST(Cp1251, KnownCharactersAndUnmappable) {
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Аяё№€"), QByteArray("\xC0\xFF\xB8\xB9\x88")},
        {QStringLiteral("Login|Ёж|"), QByteArray("Login|\xA8\xE6|")},
        {QStringLiteral("a日b"), QByteArray("a?b")},
        {QStringLiteral("ü"), QByteArray("?")},
        {QString::fromUtf8("x\xF0\x9F\x98\x80y"), QByteArray("x??y")},  // one unit, one byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1251::Encode(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(Cp1251::ByteLength(c.text), c.bytes.size()) << c.text.toStdString();
    }
    EXPECT_EQ(Cp1251::Decode("\xC0\xE1\x98"), QStringLiteral("Аб") + QChar(0x98));
}

// --- QtTcpClient -------------------------------------------------------------------------------

TEST_F(TcpClientTest, RefusedPortGivesThePlatformMessage) {
    const RefusingPort refusing(kPort);
    ASSERT_TRUE(refusing.Taken());
    QtTcpClient client;
    QString message;
    EXPECT_EQ(RaisedClass([&] { client.Connect(refusing.Address(), kPort, TIpVersion::V4); }, &message),
              QStringLiteral("EIdSocketError"));
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(message, QStringLiteral("Connection refused"));
}

// On a machine so busy that each step of the connect takes milliseconds, the connect still ends in
// what the socket says, refused or made; it gives up only at its own bound.
TEST_F(TcpClientTest, BusyMachineStillGetsTheConnectsOwnOutcome) {
    ASSERT_TRUE(Listen());
    const RefusingPort refusing(kPort);
    ASSERT_TRUE(refusing.Taken());
    const struct {
        QString address;
        QString message;  // empty: connected
    } cases[] = {{refusing.Address(), QStringLiteral("Connection refused")}, {FAddress, QString()}};
    for (const auto& c : cases) {
        QtTcpClient client;
        QString message;
        {
            const SlowClock slow(3);
            RaisedClass([&] { client.Connect(c.address, kPort, TIpVersion::V4); }, &message);
        }
        EXPECT_EQ(message, c.message) << c.address.toStdString();
        EXPECT_EQ(client.Connected(), c.message.isEmpty()) << c.address.toStdString();
    }
}

TEST_F(TcpClientTest, NameOrAddressOfTheWrongFamilyIsAFailedAttempt) {
    struct Case {
        QString host;
        TIpVersion version;
    } cases[] = {
        {QStringLiteral("no-such-host.invalid"), TIpVersion::V4},
        {QStringLiteral("no-such-host.invalid"), TIpVersion::V6},
        {QStringLiteral("127.0.0.22"), TIpVersion::V6},
        {QStringLiteral("::1"), TIpVersion::V4},
    };
    for (const Case& c : cases) {
        QtTcpClient client;
        QString message;
        EXPECT_EQ(RaisedClass([&] { client.Connect(c.host, kPort, c.version); }, &message),
                  QStringLiteral("EIdResolveError"))
            << c.host.toStdString();
        EXPECT_TRUE(message.contains(c.host)) << message.toStdString();
    }
}

// Text both ways in Windows-1251; data the server sends just before closing still arrives, then
// the clean close is told apart.
TEST_F(TcpClientTest, TextBothWaysThenCleanClose) {
    ASSERT_TRUE(Listen());
    std::atomic<bool> written{false};
    QString received, endClass;
    Worker worker([&] {
        QtTcpClient client;
        client.Connect(FAddress, kPort, TIpVersion::V4);
        client.Write(QStringLiteral("15|Platform|MacOS|7|0|Вход日|"));
        written = true;
        endClass = RaisedClass([&] {
            for (int i = 0; i < 100; ++i)
                if (client.WaitForData(100)) received += client.ReadAllText();
        });
    });
    QTcpSocket* peer = Accept();
    ASSERT_NE(peer, nullptr);
    const QByteArray expected = "15|Platform|MacOS|7|0|\xC2\xF5\xEE\xE4?|";
    ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= expected.size() || !peer->isOpen(); }));
    EXPECT_EQ(peer->readAll(), expected);
    peer->write("KEY|8|5|0|\xCF\xF0|");
    peer->disconnectFromHost();
    ASSERT_TRUE(worker.WaitDone());
    EXPECT_EQ(received, QStringLiteral("KEY|8|5|0|Пр|"));
    EXPECT_EQ(endClass, QStringLiteral("EIdConnClosedGracefully"));
}

TEST_F(TcpClientTest, ResetByThePeerIsAnErrorNotACleanClose) {
    ASSERT_TRUE(Listen());
    std::atomic<bool> connected{false};
    QString endClass, message;
    Worker worker([&] {
        QtTcpClient client;
        client.Connect(FAddress, kPort, TIpVersion::V4);
        connected = true;
        endClass = RaisedClass(
            [&] {
                for (int i = 0; i < 100; ++i) client.WaitForData(100);
            },
            &message);
    });
    QTcpSocket* peer = Accept();
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(WaitFor([&] { return connected.load(); }));
    const linger hard{1, 0};  // close with a reset
    ::setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    peer->abort();
    ASSERT_TRUE(worker.WaitDone());
    EXPECT_EQ(endClass, QStringLiteral("EIdSocketError"));
    EXPECT_EQ(message, QStringLiteral("Connection reset by peer"));
}

// The main thread closes the connection while the thread waits: the wait ends at once with an
// error the thread can tell apart, and every later call fails the same way.
TEST_F(TcpClientTest, AbortWhileBlockedReturnsAtOnce) {
    ASSERT_TRUE(Listen());
    QtTcpClient client;
    std::atomic<bool> blocked{false};
    QString waitClass, writeClass, connectClass;
    Worker worker([&] {
        client.Connect(FAddress, kPort, TIpVersion::V4);
        blocked = true;
        waitClass = RaisedClass([&] { client.WaitForData(600000); });
        writeClass = RaisedClass([&] { client.Write(QStringLiteral("x")); });
        connectClass = RaisedClass([&] { client.Connect(FAddress, kPort, TIpVersion::V4); });
        client.Disconnect();
    });
    ASSERT_TRUE(WaitFor([&] { return blocked.load(); }));
    client.Abort();
    ASSERT_TRUE(worker.WaitDone(5000)) << "the blocked wait did not end";
    EXPECT_EQ(waitClass, QStringLiteral("EIdClosedByUs"));
    EXPECT_EQ(writeClass, QStringLiteral("EIdClosedByUs"));
    EXPECT_EQ(connectClass, QStringLiteral("EIdClosedByUs"));
    EXPECT_TRUE(client.Aborted());
}

TEST_F(TcpClientTest, WaitForDataTimesOutQuietlyAndClearInputDrops) {
    ASSERT_TRUE(Listen());
    std::atomic<int> phase{0};
    bool idle = true, sawData = false;
    QString afterClear;
    Worker worker([&] {
        QtTcpClient client;
        client.Connect(FAddress, kPort, TIpVersion::V4);
        idle = client.WaitForData(20);
        phase = 1;
        for (int i = 0; i < 100 && !sawData; ++i) sawData = client.WaitForData(100);
        client.ClearInput();
        afterClear = client.ReadAllText();
        client.Disconnect();
        phase = 2;
    });
    QTcpSocket* peer = Accept();
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(WaitFor([&] { return phase.load() == 1; }));
    peer->write("KEY|8|");
    ASSERT_TRUE(worker.WaitDone());
    EXPECT_FALSE(idle);
    EXPECT_TRUE(sawData);
    EXPECT_EQ(afterClear, QString());
}

// Another thread's wake-up ends a wait for data at once and quietly. Wake-ups given before a wait
// count as one: the wait after it waits for input again, and the connection carries on.
TEST_F(TcpClientTest, WakeEndsOneWaitForData) {
    ASSERT_TRUE(Listen());
    QtTcpClient client;
    std::atomic<int> phase{0};
    bool woken = true, early = true, late = false;
    QString received, endClass = QStringLiteral("unset");
    Worker worker([&] {
        endClass = RaisedClass([&] {
            client.Connect(FAddress, kPort, TIpVersion::V4);
            phase = 1;
            woken = client.WaitForData(600000);
            client.Wake();
            client.Wake();
            early = client.WaitForData(600000);
            phase = 2;
            late = client.WaitForData(600000);
            received = client.ReadAllText();
            client.Write(QStringLiteral("ok"));
        });
    });
    const AbortOnExit guard{client};
    QTcpSocket* peer = Accept();
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(WaitFor([&] { return phase.load() == 1; }));
    client.Wake();
    ASSERT_TRUE(WaitFor([&] { return phase.load() == 2; })) << "the wake-up did not end the wait";
    peer->write("KEY|8|");
    ASSERT_TRUE(worker.WaitDone());
    EXPECT_EQ(endClass, QString());
    EXPECT_FALSE(woken);
    EXPECT_FALSE(early);
    EXPECT_TRUE(late);
    EXPECT_EQ(received, QStringLiteral("KEY|8|"));
    ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 2; }));
    EXPECT_EQ(peer->readAll(), QByteArray("ok"));
}

TEST_F(TcpClientTest, ConnectsOverIpv6) {
    if (!FServer.listen(QHostAddress(QStringLiteral("::1")), kPort))
        GTEST_SKIP() << "cannot listen on [::1]:" << kPort << ": " << FServer.errorString().toStdString();
    QString received;
    Worker worker([&] {
        QtTcpClient client;
        client.Connect(QStringLiteral("::1"), kPort, TIpVersion::V6);
        for (int i = 0; i < 100 && received.isEmpty(); ++i)
            if (client.WaitForData(100)) received = client.ReadAllText();
    });
    QTcpSocket* peer = Accept();
    ASSERT_NE(peer, nullptr);
    peer->write("SAAD|");
    ASSERT_TRUE(worker.WaitDone());
    EXPECT_EQ(received, QStringLiteral("SAAD|"));
}

// --- FakeTcpClient -----------------------------------------------------------------------------

TEST(FakeTcpClient, ScriptedConnectsInputAndEnd) {
    FakeTcpClient fake;
    fake.FailNextConnect(QStringLiteral("Host not found"), true);
    fake.FailNextConnect(QStringLiteral("Connection refused"));
    EXPECT_EQ(RaisedClass([&] { fake.Connect(QStringLiteral("game"), kPort, TIpVersion::V4); }),
              QStringLiteral("EIdResolveError"));
    EXPECT_EQ(RaisedClass([&] { fake.Connect(QStringLiteral("game"), kPort, TIpVersion::V6); }),
              QStringLiteral("EIdSocketError"));
    fake.Connect(QStringLiteral("127.0.0.1"), kPort, TIpVersion::V4);
    ASSERT_EQ(fake.Attempts().size(), 3);
    EXPECT_EQ(fake.Attempts()[1].version, TIpVersion::V6);

    fake.Write(QStringLiteral("a日"));
    fake.Write(QStringLiteral("b"));
    EXPECT_EQ(fake.Writes(), QStringList({QStringLiteral("a?"), QStringLiteral("b")}));
    EXPECT_FALSE(fake.WaitForData(0));
    fake.PushInput(QStringLiteral("KEY|"));
    fake.PushInput(QStringLiteral("8|"));
    fake.PushGracefulClose();
    EXPECT_TRUE(fake.WaitForData(0));
    EXPECT_EQ(fake.ReadAllText(), QStringLiteral("KEY|8|"));
    EXPECT_EQ(RaisedClass([&] { fake.WaitForData(0); }), QStringLiteral("EIdConnClosedGracefully"));
    EXPECT_FALSE(fake.Connected());
}

// A blocked wait ends on Abort with the close of our own, on Wake quietly.
TEST(FakeTcpClient, AbortOrWakeEndsABlockedWait) {
    for (const bool abort : {true, false}) {
        FakeTcpClient fake;
        fake.Connect(QStringLiteral("127.0.0.1"), kPort, TIpVersion::V4);
        QString waitClass = QStringLiteral("unset");
        std::atomic<bool> started{false};
        Worker worker([&] {
            started = true;
            waitClass = RaisedClass([&] { fake.WaitForData(600000); });
        });
        ASSERT_TRUE(WaitFor([&] { return started.load(); }));
        if (abort)
            fake.Abort();
        else
            fake.Wake();
        ASSERT_TRUE(worker.WaitDone());
        EXPECT_EQ(waitClass, abort ? QStringLiteral("EIdClosedByUs") : QString()) << abort;
    }
}

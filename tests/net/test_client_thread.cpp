// The connection thread against a scripted TCP client: the connect attempts and their order, the
// events it hands to the main thread and their order, and what it writes.
#include "net/clientthread.h"
#include "tests/support/shared_fake.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QTimer>

#include <memory>

namespace {

class ClientThreadTest : public testing::Test {
protected:
    std::shared_ptr<FakeTcpClient> Fake = std::make_shared<FakeTcpClient>();
    TClientThread* Thread = nullptr;  // frees itself after its disconnection report
    QStringList Events;               // in the order the main thread saw them
    QString Received;

    void Start(std::function<void(TClientThread*)> onConnected = {},
               std::function<void(TClientThread*)> beforeStart = {}) {
        Thread = new TClientThread([f = Fake] { return std::make_unique<SharedFake>(f); });
        Thread->SetTargets({{QStringLiteral("game.invalid"), TIpVersion::V4},
                            {QStringLiteral("game.invalid"), TIpVersion::V6},
                            {QStringLiteral("127.0.0.9"), TIpVersion::V4},
                            {QStringLiteral("::1"), TIpVersion::V6}});
        Thread->OnConnected = [this, onConnected](TClientThread* s) {
            Events << QStringLiteral("connected");
            if (onConnected) onConnected(s);
        };
        Thread->OnData = [this](TClientThread*, const QString& d) { Received += d; };
        Thread->OnError = [this](TClientThread*, const Exception& e) {
            Events << QStringLiteral("error ") + e.ClassName() + QStringLiteral(": ") + e.Message();
        };
        Thread->OnDisconnected = [this](TClientThread*) {
            Events << QStringLiteral("disconnected");
            Thread = nullptr;
        };
        if (beforeStart) beforeStart(Thread);
        Thread->Start();
    }
    // After the disconnection report the body ends; any event it still sent has arrived then.
    bool WaitForEnd() {
        return WaitFor([this] { return Thread == nullptr; }) &&
               WaitFor([] { return TThread::LiveCount() == 0; });
    }
    void TearDown() override {
        if (Thread) Thread->CloseConnection();
        EXPECT_TRUE(WaitForEnd());
    }
};

TEST_F(ClientThreadTest, AllFourAttemptsFailInOrderThenOneErrorAndOneDisconnection) {
    Fake->FailNextConnect(QStringLiteral("Host not found"), true);
    Fake->FailNextConnect(QStringLiteral("Host not found"), true);
    Fake->FailNextConnect(QStringLiteral("Connection refused"));
    Fake->FailNextConnect(QStringLiteral("Network is unreachable"));
    Start();
    ASSERT_TRUE(WaitForEnd());
    QCoreApplication::processEvents();

    const QList<FakeTcpClient::Attempt> a = Fake->Attempts();
    ASSERT_EQ(a.size(), 4);
    const std::pair<QString, TIpVersion> want[] = {{QStringLiteral("game.invalid"), TIpVersion::V4},
                                                   {QStringLiteral("game.invalid"), TIpVersion::V6},
                                                   {QStringLiteral("127.0.0.9"), TIpVersion::V4},
                                                   {QStringLiteral("::1"), TIpVersion::V6}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i].host, want[i].first) << i;
        EXPECT_EQ(a[i].version, want[i].second) << i;
        EXPECT_EQ(a[i].port, 26502) << i;
    }
    // Only the last attempt's error is reported, before the disconnection.
    EXPECT_EQ(Events, QStringList({QStringLiteral("error EIdSocketError: Network is unreachable"),
                                   QStringLiteral("disconnected")}));
}

TEST_F(ClientThreadTest, LaterAttemptsAreSkippedOnceOneSucceeds) {
    Fake->FailNextConnect(QStringLiteral("Host not found"), true);
    Fake->SucceedNextConnect();
    Start();
    ASSERT_TRUE(WaitFor([this] { return Events.contains(QStringLiteral("connected")); }));
    EXPECT_EQ(Fake->Attempts().size(), 2);
    EXPECT_EQ(Fake->Attempts().last().version, TIpVersion::V6);
}

TEST_F(ClientThreadTest, TwoSendDataCallsLeaveInOneWriteInOrder) {
    Start([](TClientThread* t) {
        t->SendData(QStringLiteral("15|Platform|MacOS|"));
        t->SendData(QStringLiteral("10|0|Second|"));
    });
    ASSERT_TRUE(WaitFor([this] { return !Fake->Writes().isEmpty(); }));
    EXPECT_EQ(Fake->Writes(), QStringList({QStringLiteral("15|Platform|MacOS|10|0|Second|")}));
}

// An ordinary event on the main thread (a tap, a timer tick) that sends twice with work between
// the two: both leave in one write, after the event. The work lasts until the connection loop has
// written whatever it was woken for meanwhile.
TEST_F(ClientThreadTest, CommandsOfOneEventLeaveInOneWrite) {
    Fake->SetEndlessWaits();
    Start();
    ASSERT_TRUE(WaitFor([this] { return Events.contains(QStringLiteral("connected")); }));
    bool handled = false;
    QTimer::singleShot(0, [this, &handled] {
        const int wakes = Fake->Wakes();
        Thread->SendData(QStringLiteral("7|0|Ping|"));
        if (Fake->Wakes() != wakes) Fake->WaitForWrites(1, 5000);
        Thread->SendData(QStringLiteral("7|0|Pong|"));
        handled = true;
    });
    ASSERT_TRUE(WaitFor([&] { return handled; }));
    ASSERT_TRUE(WaitFor([this] { return !Fake->Writes().isEmpty(); }));
    EXPECT_EQ(Fake->Writes(), QStringList({QStringLiteral("7|0|Ping|7|0|Pong|")}));
}

// Whatever ends the body, also a throw that is no exception class of ours or the library's, from
// the client factory or from the connected loop: one error names it, one disconnection follows.
TEST_F(ClientThreadTest, AnyThrowEndsWithOneErrorAndOneDisconnection) {
    struct Throwing : SharedFake {
        using SharedFake::SharedFake;
        bool WaitForData(int) override { throw 42; }
    };
    const struct {
        const char* name;
        bool fromFactory;
    } cases[] = {{"factory", true}, {"loop", false}};
    for (const auto& c : cases) {
        Events.clear();
        Thread = new TClientThread([f = Fake, fromFactory = c.fromFactory]() -> std::unique_ptr<ITcpClient> {
            if (fromFactory) throw 42;
            return std::make_unique<Throwing>(f);
        });
        Thread->OnConnected = [this](TClientThread*) { Events << QStringLiteral("connected"); };
        Thread->OnError = [this](TClientThread*, const Exception& e) {
            Events << QStringLiteral("error ") + e.ClassName() + QStringLiteral(": ") + e.Message();
        };
        Thread->OnDisconnected = [this](TClientThread*) {
            Events << QStringLiteral("disconnected");
            Thread = nullptr;
        };
        Thread->Start();
        ASSERT_TRUE(WaitForEnd()) << c.name;
        QCoreApplication::processEvents();
        QStringList want = {QStringLiteral("error EIdSocketError: Unknown error"),
                            QStringLiteral("disconnected")};
        if (!c.fromFactory) want.prepend(QStringLiteral("connected"));
        EXPECT_EQ(Events, want) << c.name;
    }
}

TEST_F(ClientThreadTest, ReceivedTextReachesTheMainThreadInOrder) {
    Start();
    ASSERT_TRUE(WaitFor([this] { return Events.contains(QStringLiteral("connected")); }));
    Fake->PushInput(QStringLiteral("KEY|8|"));
    Fake->PushInput(QStringLiteral("4|1|a|"));
    ASSERT_TRUE(WaitFor([this] { return Received.size() == 12; }));
    EXPECT_EQ(Received, QStringLiteral("KEY|8|4|1|a|"));
}

TEST_F(ClientThreadTest, CloseConnectionEndsTheThreadWithOneDisconnectionAndNoError) {
    Start();
    ASSERT_TRUE(WaitFor([this] { return Events.contains(QStringLiteral("connected")); }));
    Thread->CloseConnection();
    ASSERT_TRUE(WaitForEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ(Events, QStringList({QStringLiteral("connected"), QStringLiteral("disconnected")}));
    EXPECT_TRUE(Fake->WasDisconnected());
}

// A failure while connected: the error first, then the disconnection; a clean close is reported
// with its own class so that the form can tell it apart.
TEST_F(ClientThreadTest, FailureWhileConnectedReportsErrorThenDisconnection) {
    const std::pair<bool, QString> cases[] = {
        {true, QStringLiteral("error EIdConnClosedGracefully: Connection Closed Gracefully.")},
        {false, QStringLiteral("error EIdSocketError: Connection reset by peer")}};
    for (const auto& [graceful, want] : cases) {
        Fake = std::make_shared<FakeTcpClient>();
        Events.clear();
        Start();
        ASSERT_TRUE(WaitFor([this] { return Events.contains(QStringLiteral("connected")); }));
        if (graceful)
            Fake->PushGracefulClose();
        else
            Fake->PushError(QStringLiteral("Connection reset by peer"));
        ASSERT_TRUE(WaitForEnd());
        QCoreApplication::processEvents();
        EXPECT_EQ(Events, QStringList({QStringLiteral("connected"), want, QStringLiteral("disconnected")}));
    }
}

// The loop sleeps on the socket: with waits that never time out, only SendData's wake-up can make
// it write, and input still reaches the main thread.
TEST_F(ClientThreadTest, SendDataWakesTheSleepingLoop) {
    Fake->SetEndlessWaits();
    Start();
    ASSERT_TRUE(WaitFor([this] { return Events.contains(QStringLiteral("connected")); }));
    for (const QString& frame : {QStringLiteral("7|0|Ping|"), QStringLiteral("7|0|Pong|")}) {
        Thread->SendData(frame);
        ASSERT_TRUE(WaitFor([&] { return Fake->Written().endsWith(frame); })) << frame.toStdString();
    }
    Fake->PushInput(QStringLiteral("KEY|8|"));
    ASSERT_TRUE(WaitFor([this] { return Received == QStringLiteral("KEY|8|"); }));
}

// Text queued before the connection is made, while an attempt's client came and went, is written
// once connected although no wake-up reached the connected client.
TEST_F(ClientThreadTest, TextQueuedBeforeConnectingIsWrittenOnceConnected) {
    Fake->SetEndlessWaits();
    Fake->FailNextConnect(QStringLiteral("Host not found"), true);
    Start({}, [](TClientThread* t) { t->SendData(QStringLiteral("7|0|Early|")); });
    ASSERT_TRUE(WaitFor([this] { return !Fake->Writes().isEmpty(); }));
    EXPECT_EQ(Fake->Writes(), QStringList({QStringLiteral("7|0|Early|")}));
}

// A send buffer that would pass its bound ends the connection: nothing of it is written, one error
// names the cause, then one disconnection; later text is dropped. Queued before the connection is
// made or while connected, with text already waiting or without.
TEST_F(ClientThreadTest, SendBufferPastItsBoundEndsTheConnection) {
    struct Case {
        const char* name;
        bool whileConnected;
        QStringList sends;
    } cases[] = {
        {"one text too long, before connecting", false, {QStringLiteral("12345678901")}},
        {"queued texts add up, before connecting",
         false,
         {QStringLiteral("123456"), QStringLiteral("78901")}},
        {"one text too long, connected", true, {QStringLiteral("12345678901")}},
    };
    for (const Case& c : cases) {
        Fake = std::make_shared<FakeTcpClient>();
        Fake->SetEndlessWaits();
        Events.clear();
        const auto send = [&c](TClientThread* t) {
            for (const QString& s : c.sends) t->SendData(s);
            t->SendData(QStringLiteral("x"));
        };
        Start(c.whileConnected ? std::function<void(TClientThread*)>(send) : nullptr, [&](TClientThread* t) {
            t->SetSendLimit(10);
            if (!c.whileConnected) send(t);
        });
        ASSERT_TRUE(WaitForEnd()) << c.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(Events, QStringList({QStringLiteral("connected"),
                                       QStringLiteral("error EIdSocketError: ") + SendOverrunMessage,
                                       QStringLiteral("disconnected")}))
            << c.name;
        EXPECT_EQ(Fake->Written(), QString()) << c.name;
    }
}

// Up to the bound the text is written whole.
TEST_F(ClientThreadTest, SendBufferUpToItsBoundIsWritten) {
    Start([](TClientThread* t) { t->SendData(QStringLiteral("1234567890")); },
          [](TClientThread* t) { t->SetSendLimit(10); });
    ASSERT_TRUE(WaitFor([this] { return !Fake->Writes().isEmpty(); }));
    EXPECT_EQ(Fake->Writes(), QStringList({QStringLiteral("1234567890")}));
    EXPECT_EQ(Events, QStringList({QStringLiteral("connected")}));
}

}  // namespace

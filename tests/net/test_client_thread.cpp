// The connection thread against a scripted TCP client: the connect attempts and their order, the
// events it hands to the main thread and their order, and what it writes.
#include "net/clientthread.h"
#include "tests/support/shared_fake.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ClientThreadTest : public testing::Test {
protected:
    std::shared_ptr<FakeTcpClient> Fake = std::make_shared<FakeTcpClient>();
    TClientThread* Thread = nullptr;  // frees itself after its disconnection report
    QStringList Events;               // in the order the main thread saw them
    QString Received;

    void Start(std::function<void(TClientThread*)> onConnected = {}) {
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

}  // namespace

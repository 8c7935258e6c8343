// Starting a connection from the main thread: the receive state of a replaced connection, and
// which close gives up an attempt.
#include "net/connection.h"
#include "platform/mainthread.h"
#include "tests/support/connection_end.h"
#include "tests/support/shared_fake.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ConnectionStart : public testing::Test {
protected:
    void SetUp() override { Net::Pump = TPumpState(); }
    void TearDown() override {
        EXPECT_TRUE(CloseConnectionAndWait());
        Net::Pump = TPumpState();
    }
    TcpClientFactory Factory() {
        return [f = Fake] { return std::make_unique<SharedFake>(f); };
    }
    std::shared_ptr<FakeTcpClient> Fake = std::make_shared<FakeTcpClient>();
};

// A partly received frame of the old connection would mis-frame the new one; token and key
// survive, as they do a disconnection.
TEST_F(ConnectionStart, ClearsTheReceiveStateOfTheConnectionItReplaces) {
    Net::Pump.ReceiveBuffer = QStringLiteral("0|#MHal");
    Net::Pump.PendingLength = 12;
    Net::Pump.ServerToken = 7;
    Net::Pump.ServerKey = 4;
    Net::LastNetError = QStringLiteral("old");
    Net::StartConnection({}, Factory());
    EXPECT_TRUE(Net::Pump.ReceiveBuffer.isEmpty());
    EXPECT_EQ(Net::Pump.PendingLength, -1);
    EXPECT_EQ(Net::Pump.ServerToken, 7);
    EXPECT_EQ(Net::Pump.ServerKey, 4);
    EXPECT_TRUE(Net::LastNetError.isEmpty());
}

// Before the main thread has seen the connection open, a close "only when open" leaves the attempt
// alone; afterwards it closes.
TEST_F(ConnectionStart, CloseOnlyWhenOpenSparesAnAttempt) {
    bool connected = false, disconnected = false;
    Net::StartConnection({.OnConnected = [&](TClientThread*) { connected = true; },
                          .OnDisconnected = [&](TClientThread*) { disconnected = true; }},
                         Factory());
    EXPECT_FALSE(Net::ConnectionOpen());
    Net::CloseOpenConnection();
    ASSERT_TRUE(WaitFor([&] { return connected; }));
    EXPECT_TRUE(Net::ConnectionOpen());
    EXPECT_FALSE(disconnected);
    Net::CloseOpenConnection();
    EXPECT_TRUE(WaitFor([&] { return disconnected; }));
    EXPECT_FALSE(Net::ConnectionOpen());
    EXPECT_EQ(Net::ClientThread, nullptr);
}

// A client factory that throws what is no exception class: one disconnection report, and the
// thread is forgotten before it frees itself, so that a later command or close touches nothing.
TEST_F(ConnectionStart, FactoryThatThrowsAnythingLeavesNoThreadBehind) {
    int disconnections = 0;
    Net::StartConnection({.OnDisconnected = [&](TClientThread*) { ++disconnections; }},
                         []() -> std::unique_ptr<ITcpClient> { throw 42; });
    ASSERT_TRUE(WaitFor([] { return Net::ClientThread == nullptr && TThread::LiveCount() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(disconnections, 1);
    Net::SendCommand(QStringLiteral("Dropped|"));
    Net::CloseConnection();
}

// At shut-down the disconnection report cannot run on the main thread: the thread forgets itself
// as it ends all the same.
TEST_F(ConnectionStart, ThreadEndedAtShutDownIsForgotten) {
    bool connected = false;
    Net::StartConnection({.OnConnected = [&](TClientThread*) { connected = true; }}, Factory());
    ASSERT_TRUE(WaitFor([&] { return connected; }));
    MainThread::BeginShutdown();
    EXPECT_EQ(TThread::TerminateAll(20000), 0);
    MainThread::Install();
    EXPECT_EQ(Net::ClientThread, nullptr);
    EXPECT_FALSE(Net::ConnectionOpen());
    Net::SendCommand(QStringLiteral("Dropped|"));
}

// Events of a connection that was replaced never reach the form.
TEST_F(ConnectionStart, ReplacedConnectionReportsNothing) {
    int oldEvents = 0;
    bool connected = false;
    Net::StartConnection({.OnConnected = [&](TClientThread*) { ++oldEvents; },
                          .OnDisconnected = [&](TClientThread*) { ++oldEvents; }},
                         Factory());
    // Its own script: closing the replaced connection aborts the client of the first one.
    Fake = std::make_shared<FakeTcpClient>();
    Net::StartConnection({.OnConnected = [&](TClientThread*) { connected = true; }}, Factory());
    ASSERT_TRUE(WaitFor([&] { return connected; }));
    EXPECT_EQ(oldEvents, 0);
}

}  // namespace

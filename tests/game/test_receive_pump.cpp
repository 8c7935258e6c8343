// The form's receive pump on a scripted connection: the pump timer rests while nothing can be cut
// or a handler waits in a prompt, and wakes with received text; a server that overruns the receive
// buffer is cut off with the usual disconnection notice.
#include "net/connection.h"
#include "net/frames.h"
#include "tests/game/game_fixture.h"
#include "tests/support/input_query.h"
#include "tests/support/shared_fake.h"
#include "tests/support/test_env.h"
#include "ui/text.h"

#include <memory>

namespace {

class ReceivePump : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Net::Pump = TPumpState();
        Net::LastNetError.clear();
    }
    void TearDown() override {
        EXPECT_TRUE(EndConnection());
        Net::Pump = TPumpState();
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }
    // A connection on the fake with the form's handlers, bound as StartConnection binds them.
    bool Connect() {
        Net::StartConnection({.OnConnected = [](TClientThread* s) { form->OnConnected(s); },
                              .OnData = [](TClientThread* s, const QString& d) { form->OnData(s, d); },
                              .OnError = [](TClientThread* s, const Exception& e) { form->OnError(s, e); },
                              .OnDisconnected = [](TClientThread* s) { form->OnDisconnected(s); }},
                             [f = Fake] { return std::make_unique<SharedFake>(f); });
        return WaitFor([this] { return Fake->Written().startsWith(QStringLiteral("15|Platform|MacOS|")); });
    }
    // Received text through the connection thread into the buffer.
    bool Receive(const QString& text) {
        const QString want = Net::Pump.ReceiveBuffer + text;
        Fake->PushInput(text);
        return WaitFor([&] { return Net::Pump.ReceiveBuffer == want; });
    }

    std::shared_ptr<FakeTcpClient> Fake = std::make_shared<FakeTcpClient>();
};

// A step that cuts nothing puts the pump to rest, a frame half there as much as an empty buffer;
// the next received text wakes it.
TEST_F(ReceivePump, TimerRestsUntilTextArrivesWhenAStepCutsNothing) {
    ASSERT_TRUE(Connect());
    form->Timer1->SetEnabled(false);  // ticks by hand only
    Net::Pump.ServerKey = 4;
    struct Step {
        const char* received;  // before the tick, or nothing
        bool idleAfter;
    } steps[] = {
        {"9|3|NEW", false},    // the length field is taken
        {nullptr, true},       // the rest of the frame is missing
        {"S|x|KEY|1", false},  // the frame
        {nullptr, true},       // the key line lacks its closing bar
        {"0|", true},          // the key line, and the buffer is empty
    };
    for (const Step& s : steps) {
        if (s.received) {
            ASSERT_TRUE(Receive(QString::fromUtf8(s.received))) << s.received;
            EXPECT_FALSE(form->Timer1->Idle()) << s.received;
        }
        form->Timer1->Tick();
        EXPECT_EQ(form->Timer1->Idle(), s.idleAfter) << (s.received ? s.received : "(no text)");
    }
    EXPECT_EQ(Net::Pump.ServerKey, 5);
    EXPECT_EQ(Net::Pump.ReceiveBuffer, QString());
}

// While a frame's handler waits in a server prompt, the pump holds the next frame and rests instead
// of ticking on; once the prompt is answered it goes on with what is left in the buffer.
TEST_F(ReceivePump, RestsWhileAHandlersPromptIsOpenThenTakesTheRest) {
    const QString frame = Frames::Frame(1, QStringLiteral("ENTERCOUNT|Покупка|Сколько?|1|1|5|BuyNPC|"));
    Net::Pump.ServerKey = 4;
    Net::Pump.ReceiveBuffer = frame + frame;
    InputQueryAnswer answer(QString(), false);
    QList<bool> restedWhileOpen;
    QStringList heldWhileOpen;
    answer.WhileOpen = [&] {
        restedWhileOpen << WaitFor([] { return form->Timer1->Idle(); }, 2000);
        heldWhileOpen << Net::Pump.ReceiveBuffer;
    };
    form->Timer1->SetEnabled(true);
    form->Timer1->SetIdle(false);
    ASSERT_TRUE(WaitFor([&] { return answer.Opened == 2; }));
    EXPECT_EQ(restedWhileOpen, QList<bool>({true, true}));
    EXPECT_EQ(heldWhileOpen, QStringList({frame, QString()}));
    EXPECT_TRUE(WaitFor([] { return form->Timer1->Idle(); }));
}

TEST_F(ReceivePump, ServerThatOverrunsTheBufferIsCutOffWithTheNotice) {
    ASSERT_TRUE(Connect());
    Net::Pump.Limit = 16;
    Fake->PushInput(QString(17, u'x'));
    ASSERT_TRUE(ConnectionThreadGone());
    EXPECT_TRUE(Fake->Aborted());
    EXPECT_EQ(Net::LastNetError, ReceiveOverrunMessage);
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(form->Text55->Text(),
              QStringLiteral("Соединение с сервером прервано: \r\n") + ReceiveOverrunMessage);
    EXPECT_EQ(Net::Pump.ReceiveBuffer, QString());
}

}  // namespace

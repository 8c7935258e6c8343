// Services of the component layer: media player, actions, message manager, gestures and the
// input query's field options.
#define QTEST_QPA_MOUSE_HANDLING  // mouse input goes through the window: real hit-testing
#include "platform/exceptions.h"
#include "tests/support/test_env.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/gestures.h"
#include "ui/mediaplayer.h"
#include "ui/messages.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Reads what reaches the default error report.
class ReportRecorder {
public:
    // Hooks the global Application's OnException so every report text is collected here instead of
    // being shown. The destructor sets the hook to null rather than putting back an earlier one,
    // so two recorders should not be alive at once.
    ReportRecorder() {
        Application->OnException = [this](const QString& text) { Reports << text; };
    }
    ~ReportRecorder() { Application->OnException = nullptr; }
    QStringList Reports;
};

// A PCM .wav of silence: 8 kHz, mono, 16 bit.
void WriteSilentWav(const QString& path, int ms) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The payload size is a whole number of 16-bit samples. For 200 ms: 8000 × 200 = 1,600,000,
    // divided by 1000 gives 1600 samples, times 2 gives 3200 bytes. The division comes before the
    // doubling, so a fraction of a sample is dropped. The product rate × ms wraps in 32 bits above
    // about 536,000 ms.
    const quint32 rate = 8000, bytes = rate * quint32(ms) / 1000 * 2;
    auto u32 = [&](quint32 v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF");
    // The RIFF size counts everything after this field: "WAVE" (4 bytes), the 24-byte fmt chunk
    // and the 8-byte data header make 36, plus the samples. For 200 ms that is 3236.
    u32(36 + bytes);
    f.write("WAVEfmt ");
    // A plain PCM fmt chunk has a 16-byte body.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Byte rate is the sample rate times the block size of 2 bytes (one channel of 16 bits), so
    // 16000 here.
    u32(rate * 2);
    // Block align: bytes per frame, 1 channel × 16 bits / 8.
    u16(2);
    u16(16);
    f.write("data");
    u32(bytes);
    // All-zero 16-bit signed samples are silence.
    f.write(QByteArray(int(bytes), '\0'));
}

}  // namespace

// --- media player ---------------------------------------------------------------------------

class MediaPlayerTest : public testing::Test {
protected:
    // QTemporaryDir deletes itself and its files when the fixture is destroyed, so each test
    // starts with an empty directory.
    QTemporaryDir FDir;
    // Only joins the name onto the directory; the file need not exist, which the missing-file test
    // relies on.
    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }
};

// A player that never got a file stays Unavailable through Play, Stop, seek and Clear, and its
// time and duration read 0.
TEST_F(MediaPlayerTest, WithoutATrackEverythingIsHarmless) {
    TMediaPlayer player(nullptr);
    EXPECT_EQ(player.State(), TMediaState::Unavailable);
    player.Play();
    player.Stop();
    player.SetCurrentTime(0);
    player.Clear();
    EXPECT_EQ(player.State(), TMediaState::Unavailable);
    EXPECT_EQ(player.CurrentTime(), 0);
    EXPECT_EQ(player.Duration(), 0);
}

// Each pair is (requested, stored). Values outside 0..1 snap to the nearer end and values inside
// are kept exactly, so the float comparison can be exact.
TEST_F(MediaPlayerTest, VolumeIsClampedToZeroToOne) {
    TMediaPlayer player(nullptr);
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-1, 0}, {2, 1}, {0, 0}, {1, 1}};
    for (auto [in, out] : cases) {
        player.SetVolume(in);
        EXPECT_EQ(player.Volume(), out) << in;
    }
}

// Text under an .mp3 name gives the backend a file that exists but cannot be decoded. The missing
// file covers the other failure path.
TEST_F(MediaPlayerTest, MissingOrBrokenFileRaisesNothingAndStaysStopped) {
    QFile broken(Path("broken.mp3"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no audio at all");
    broken.close();

    // A fresh player for each file, so an error left over from the first cannot satisfy the waits
    // for the second.
    for (QString file : {Path("missing.mp3"), Path("broken.mp3")}) {
        TMediaPlayer player(nullptr);
        // Load failures must show only through ErrorText and State, never as exceptions from the
        // setters or from Play.
        EXPECT_NO_THROW({
            player.SetFileName(file);
            player.SetVolume(1);
            player.SetCurrentTime(0);
            player.Play();
        });
        EXPECT_EQ(player.FileName(), file);
        // The error arrives asynchronously from the backend, hence a wait of up to 10 s rather
        // than a direct check.
        EXPECT_TRUE(WaitFor([&] { return !player.ErrorText().isEmpty(); }, 10000)) << file.toStdString();
        EXPECT_TRUE(WaitFor([&] { return player.State() == TMediaState::Stopped; }, 10000));
        // Play on a track that failed to load must leave the state at Stopped at once, not
        // Playing.
        player.Play();  // the restart tick does this every 100 s
        EXPECT_EQ(player.State(), TMediaState::Stopped);
    }
}

TEST_F(MediaPlayerTest, TrackPlaysToItsEndThenRewindsAndPlaysAgainSilently) {
    // With no audio device the backend still runs the track (into a null sink); what matters is
    // that the state follows it and nothing hangs.
    WriteSilentWav(Path("short.wav"), 200);
    TMediaPlayer player(nullptr);
    player.SetFileName(Path("short.wav"));
    // State is Stopped straight after SetFileName, before any loading has finished.
    EXPECT_EQ(player.State(), TMediaState::Stopped) << "opened, not playing";
    player.Play();
    // Waiting for either Playing or an error ends the wait early on a failing backend, and the
    // next assertion then prints the error text.
    ASSERT_TRUE(
        WaitFor([&] { return player.State() == TMediaState::Playing || !player.ErrorText().isEmpty(); }));
    ASSERT_TRUE(player.ErrorText().isEmpty()) << player.ErrorText().toStdString();
    // The track ends by itself and the player goes back to Stopped without Stop being called.
    ASSERT_TRUE(WaitFor([&] { return player.State() == TMediaState::Stopped; }, 10000)) << "ended";
    // Duration is in seconds: 200 ms reads as 0.2, give or take 50 ms for backend rounding.
    EXPECT_NEAR(player.Duration(), 0.2, 0.05);

    // Reaching the end does not reset the position; it stays near the track's length.
    EXPECT_GT(player.CurrentTime(), 0.1) << "at the end";

    player.SetCurrentTime(0);
    // Seeking is asynchronous too, so the rewind is waited for.
    EXPECT_TRUE(WaitFor([&] { return player.CurrentTime() < 0.05; })) << "rewound";
    // Volume 0 mutes but does not stop: the next Play still reports Playing at once.
    player.SetVolume(0);
    player.Play();
    EXPECT_EQ(player.State(), TMediaState::Playing) << "volume 0 keeps it running";
    EXPECT_TRUE(WaitFor([&] { return player.State() == TMediaState::Stopped; }, 10000)) << "ended again";
    player.Play();
    // This seek happens while playing; the wait also passes if the track has already run past 0.1
    // s.
    player.SetCurrentTime(0.1);
    EXPECT_TRUE(WaitFor([&] { return player.CurrentTime() >= 0.1; }));
    // Clear takes the player back to the state of a new one: no file name and Unavailable.
    player.Clear();
    EXPECT_TRUE(player.FileName().isEmpty());
    EXPECT_EQ(player.State(), TMediaState::Unavailable);
}

// A player who taps through the menus changes the track while the last one still loads: every
// change is carried out in order once loading ends, the last track plays, and nothing hangs (the
// backend could deadlock when told anything while loading).
TEST_F(MediaPlayerTest, ChangesWhileATrackLoadsEndWithTheLastTrackPlaying) {
    WriteSilentWav(Path("a.wav"), 300);
    WriteSilentWav(Path("b.wav"), 300);
    TMediaPlayer player(nullptr);
    // Round parity picks the file (odd → b.wav), so round 39 leaves b.wav. Every third round adds
    // a seek, and every fifth lets queued events run, so some calls land mid-load and some after
    // partial progress.
    for (int round = 0; round < 40; ++round) {
        const QString file = Path(round % 2 ? "b.wav" : "a.wav");
        player.Stop();
        player.SetFileName(file);
        player.SetVolume(0);
        player.Play();
        if (round % 3 == 0) player.SetCurrentTime(0);
        if (round % 5 == 0) QCoreApplication::processEvents();
        // Play must read as Playing immediately, even while earlier changes are still queued
        // behind the loading track.
        EXPECT_EQ(player.State(), TMediaState::Playing) << round;
    }
    EXPECT_EQ(player.FileName(), Path("b.wav"));
    // Progress or an error ends the wait, so a failure is reported by the next line instead of
    // timing out at the end.
    ASSERT_TRUE(WaitFor([&] { return player.CurrentTime() > 0 || !player.ErrorText().isEmpty(); }, 10000));
    EXPECT_TRUE(player.ErrorText().isEmpty()) << player.ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return player.State() == TMediaState::Stopped; }, 10000)) << "ended";
}

// --- actions --------------------------------------------------------------------------------

TEST(Actions, ListKeepsItsActionsInJoiningOrderAndForgetsThoseThatLeave) {
    // Every list and action is owned by the form, so whatever the test does not delete is freed
    // with it.
    TForm owner(nullptr);
    auto* list = new TActionList(&owner);
    auto* other = new TActionList(&owner);
    auto* a = new TAction(&owner);
    auto* b = new TAction(&owner);
    auto* c = new TAction(&owner);
    // Items follows the order of the SetActionList calls, not creation order: b, a, c. Index is
    // the position in that list, so a is 1.
    for (TAction* x : {b, a, c}) x->SetActionList(list);
    EXPECT_EQ(list->Items(), (std::vector<TAction*>{b, a, c}));
    EXPECT_EQ(a->Index(), 1);

    // Moving an action takes it out of the old list and appends it to the new one.
    a->SetActionList(other);
    EXPECT_EQ(list->Items(), (std::vector<TAction*>{b, c}));
    EXPECT_EQ(other->Items(), (std::vector<TAction*>{a}));
    // Deleting an action removes it from its list.
    delete c;
    EXPECT_EQ(list->Items(), (std::vector<TAction*>{b}));
    // Deleting the list detaches its remaining action: ActionList becomes null and Index -1, while
    // b lives on under the form.
    delete list;
    EXPECT_EQ(b->ActionList(), nullptr) << "an action owned by the form outlives its list";
    EXPECT_EQ(b->Index(), -1);
}

TEST(Actions, ExecuteRunsTheHandlerAndLetsItsExceptionPass) {
    ReportRecorder reports;
    TAction action(nullptr);
    // Execute reports whether a handler ran: false with none, true after calling it.
    EXPECT_FALSE(action.Execute()) << "no handler";

    TObject* sender = nullptr;
    action.OnExecute = [&](TObject* s) { sender = s; };
    EXPECT_TRUE(action.Execute());
    // The handler gets the action itself as sender.
    EXPECT_EQ(sender, &action);

    action.OnExecute = [](TObject*) { throw EInvalidOperation(QStringLiteral("inside the action")); };
    // The handler's exception leaves Execute unchanged, and the recorder shows Execute did not
    // report it as well.
    EXPECT_THROW(action.Execute(), EInvalidOperation);
    EXPECT_TRUE(reports.Reports.isEmpty()) << "the caller's boundary reports it, not the action";
}

// --- message manager ------------------------------------------------------------------------

namespace {
// A message type that tells when it is destroyed.
class ProbeMessage : public TMessageBase {
public:
    // Keeps a pointer to the caller's flag, so that bool must outlive the message.
    explicit ProbeMessage(bool* destroyed) : FDestroyed(destroyed) {}
    // Setting the flag on destruction lets the tests see when the manager deletes a message it was
    // handed.
    ~ProbeMessage() override { *FDestroyed = true; }
    bool* FDestroyed;
};
}  // namespace

TEST(Messages, DeliveredToSubscribersOfTheExactTypeInOrder) {
    // A local manager, separate from DefaultManager, so these subscriptions touch no other test.
    TMessageManager m;
    TObject sender;
    QStringList log;
    // Listeners are keyed by exact message type: the size listener never sees keyboard messages,
    // and the two keyboard listeners run in subscription order.
    m.SubscribeToMessage<TVKStateChangeMessage>([&](TObject* s, const TVKStateChangeMessage& msg) {
        EXPECT_EQ(s, &sender);
        log << QStringLiteral("vk1 %1 %2").arg(msg.KeyboardVisible).arg(msg.KeyboardBounds.top());
    });
    m.SubscribeToMessage<TSizeChangedMessage>([&](TObject*, const TSizeChangedMessage& msg) {
        log << QStringLiteral("size %1").arg(msg.Size.width());
    });
    m.SubscribeToMessage<TVKStateChangeMessage>(
        [&](TObject*, const TVKStateChangeMessage&) { log << "vk2"; });

    // Sent by value, so the manager only borrows the message; the pointer form below hands it
    // over.
    m.SendMessage(&sender, TVKStateChangeMessage(true, QRect(0, 400, 356, 199)));
    m.SendMessage(&sender, new TSizeChangedMessage(QSize(356, 599)));
    // QString::arg(bool) prints 1, hence "vk1 1 400".
    EXPECT_EQ(log, (QStringList{"vk1 1 400", "vk2", "size 356"}));
}

TEST(Messages, MessageSentByPointerIsDisposedAfterDeliveryEvenWhenAListenerThrows) {
    TMessageManager m;
    bool destroyed = false, seenAlive = false;
    // Records whether the message was still alive while the listener ran, which shows deletion
    // comes after delivery.
    m.SubscribeToMessage<ProbeMessage>([&](TObject*, const ProbeMessage&) { seenAlive = !destroyed; });
    // The pointer overload disposes by default, so the message is deleted once delivery ends.
    m.SendMessage(nullptr, new ProbeMessage(&destroyed));
    EXPECT_TRUE(seenAlive);
    EXPECT_TRUE(destroyed);

    destroyed = false;
    // The returned id is the handle that Unsubscribe takes.
    int thrower = m.SubscribeToMessage<ProbeMessage>(
        [](TObject*, const ProbeMessage&) { throw EInvalidOperation("listener"); });
    // Even though the exception escapes SendMessage, the message was deleted before it left.
    EXPECT_THROW(m.SendMessage(nullptr, new ProbeMessage(&destroyed)), EInvalidOperation);
    EXPECT_TRUE(destroyed);

    bool kept = false;
    ProbeMessage* own = new ProbeMessage(&kept);
    // Immediate removal of the throwing listener lets the next send complete; the first listener
    // stays subscribed.
    m.Unsubscribe(thrower, true);
    // With dispose false the manager never deletes the message, so the caller frees it below.
    m.SendMessage(nullptr, own, false);
    EXPECT_FALSE(kept) << "dispose = false leaves it to the caller";
    delete own;
}

TEST(Messages, UnsubscribeDuringADeliveryStopsTheListenerAndFreesItAfterwards) {
    TMessageManager m;
    QStringList log;
    // use_count counts the copies held by listener closures, so it shows exactly when a removed
    // record is destroyed.
    auto capture = std::make_shared<int>(7);  // stands for what a listener captured
    int self = 0, later = 0;
    m.SubscribeToMessage<TSizeChangedMessage>([&](TObject*, const TSizeChangedMessage&) {
        log << "first";
        m.Unsubscribe(later);  // deferred, later in the list: not called any more
    });
    // self is assigned after Subscribe returns but before any send, and the lambda reads it by
    // reference when called, so it sees the real id.
    self = m.SubscribeToMessage<TSizeChangedMessage>([&, capture](TObject*, const TSizeChangedMessage&) {
        m.Unsubscribe(self, true);  // itself, even immediately: its state lives until it returns
        log << QStringLiteral("self %1").arg(*capture);
    });
    later = m.SubscribeToMessage<TSizeChangedMessage>(
        [&](TObject*, const TSizeChangedMessage&) { log << "later"; });
    EXPECT_EQ(m.SubscriptionCount(), 3);
    // This count includes the copy held in the second listener's record.
    const long before = capture.use_count();

    // Trace: "first" defers removal of the third listener; the second removes itself at once but
    // finishes its body; the third is skipped. One subscription remains.
    m.SendMessage(nullptr, TSizeChangedMessage(QSize()));
    EXPECT_EQ(log, (QStringList{"first", "self 7"}));
    EXPECT_EQ(m.SubscriptionCount(), 1);
    // The drop of exactly one is the second listener's record, freed only after the delivery
    // ended.
    EXPECT_EQ(capture.use_count(), before - 1) << "the removed records are freed once the delivery ended";
    // An unknown id is ignored, with no exception.
    m.Unsubscribe(12345);  // unknown: nothing

    log.clear();
    m.SendMessage(nullptr, TSizeChangedMessage(QSize()));
    EXPECT_EQ(log, (QStringList{"first"}));
}

TEST(Messages, ImmediateUnsubscribeOfItselfLeavesTheRestOfTheDeliveryIntact) {
    TMessageManager m;
    QStringList log;
    int first = 0;
    // During the first send this listener removes itself immediately, yet "second" and "third"
    // still run. The second send reaches only those two, giving the five-entry log.
    first = m.SubscribeToMessage<TSizeChangedMessage>([&](TObject*, const TSizeChangedMessage&) {
        log << "first";
        m.Unsubscribe(first, true);
    });
    for (const char* name : {"second", "third"})
        m.SubscribeToMessage<TSizeChangedMessage>(
            [&, name](TObject*, const TSizeChangedMessage&) { log << name; });
    m.SendMessage(nullptr, TSizeChangedMessage(QSize()));
    m.SendMessage(nullptr, TSizeChangedMessage(QSize()));
    EXPECT_EQ(log, (QStringList{"first", "second", "third", "second", "third"}));
}

TEST(Messages, ListenerMaySendAndSubscribeWhileItRuns) {
    // The keyboard handler answers a size change by sending a keyboard message.
    TMessageManager m;
    QStringList log;
    // A new subscription and a nested send from inside a listener. The nested message is delivered
    // synchronously, so "vk" follows "size". "new" never appears because the current delivery does
    // not pick up listeners added during it.
    m.SubscribeToMessage<TSizeChangedMessage>([&](TObject* s, const TSizeChangedMessage&) {
        log << "size";
        m.SubscribeToMessage<TSizeChangedMessage>(
            [&](TObject*, const TSizeChangedMessage&) { log << "new"; });
        m.SendMessage(s, new TVKStateChangeMessage(true, QRect(0, 300, 100, 100)));
    });
    m.SubscribeToMessage<TVKStateChangeMessage>([&](TObject*, const TVKStateChangeMessage&) { log << "vk"; });
    m.SendMessage(nullptr, TSizeChangedMessage(QSize()));
    EXPECT_EQ(log, (QStringList{"size", "vk"}))
        << "a subscription made during a delivery waits for the next message";
}

TEST(Messages, DefaultManagerAndDesktopKeyboardService) {
    // DefaultManager returns one shared instance.
    EXPECT_EQ(&TMessageManager::DefaultManager(), &TMessageManager::DefaultManager());
    EXPECT_FALSE(VirtualKeyboardService().IsShown());
    // On the desktop no keyboard is shown, so hiding reports false.
    EXPECT_FALSE(VirtualKeyboardService().HideVirtualKeyboard());
    // VKAutoShowMode is process-wide and is left at Always for the tests that follow.
    VKAutoShowMode = TVKAutoShowMode::Always;
    EXPECT_EQ(VKAutoShowMode, TVKAutoShowMode::Always);
}

// The platform keyboard's reports, one after another, and what each announces ("-": nothing).
TEST(Messages, PlatformKeyboardReportsAnnounceShowMoveAndHideOnce) {
    struct Report {
        bool visible;
        QRect bounds;
        const char* announced;
    };
    const QRect low(0, 400, 360, 200), high(0, 300, 360, 300);
    // Trace: visible with an empty rectangle counts as hidden. Only a change of visibility or top
    // edge is announced; a repeat of the current state sends nothing.
    const Report reports[] = {
        {false, low, "-"},          // hidden from the start
        {true, QRect(), "-"},       // visible, size not known yet: covers nothing
        {true, low, "shown 400"},   //
        {true, low, "-"},           // the other signal of the same change
        {true, high, "shown 300"},  // moved
        {true, QRect(), "hidden"},  // size lost
        {true, high, "shown 300"},  //
        {false, high, "hidden"},    //
        {false, QRect(), "-"},      //
    };
    // The keyboard service announces through the default manager, so the listener goes there and
    // is removed at the end.
    TMessageManager& m = TMessageManager::DefaultManager();
    QString last;
    int id = m.SubscribeToMessage<TVKStateChangeMessage>([&](TObject*, const TVKStateChangeMessage& msg) {
        last = msg.KeyboardVisible ? QStringLiteral("shown %1").arg(msg.KeyboardBounds.top()) : "hidden";
    });
    for (const Report& r : reports) {
        // Resetting before each report makes "-" mean that this report announced nothing.
        last = "-";
        VirtualKeyboardService().PlatformKeyboardChanged(r.visible, r.bounds);
        EXPECT_EQ(last, r.announced) << r.visible << " " << r.bounds.top();
    }
    // Immediate removal, so no later test's keyboard message reaches this lambda and its dangling
    // captures.
    m.Unsubscribe(id, true);
}

TEST(Messages, PlatformKeyboardRectangleIsTakenFromWindowToScreenPixels) {
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(400);
    // Moving the form gives its window a non-zero screen origin, so the mapping below is visible.
    form.move(40, 70);
    form.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint origin = form.mapToGlobal(QPoint(0, 0));
    // The rectangle is shifted by the window's screen origin; y 250.4 lands on whole pixel 250.
    EXPECT_EQ(KeyboardRectOnScreen(QRectF(0, 250.4, 300, 150), form.windowHandle()),
              QRect(origin + QPoint(0, 250), QSize(300, 150)));
    // Without a window there is nothing to map through, so the rectangle only becomes integral.
    EXPECT_EQ(KeyboardRectOnScreen(QRectF(5, 250, 300, 150), nullptr), QRect(5, 250, 300, 150))
        << "without a window the rectangle is taken as it is";
    // An empty rectangle stays empty rather than being moved to the window origin.
    EXPECT_EQ(KeyboardRectOnScreen(QRectF(), form.windowHandle()), QRect());
}

// --- gestures -------------------------------------------------------------------------------

namespace {

class GestureTest : public testing::Test {
protected:
    // Builds a 356×400 form and an 80×80 slot at (100,100). Both send gestures to one handler that
    // logs the sender and marks the gesture handled, and slot clicks are logged separately.
    void SetUp() override {
        FManager = new TGestureManager(&FForm);
        FForm.SetClientWidth(356);
        FForm.SetClientHeight(400);
        FForm.Touch().GestureManager = FManager;
        FForm.OnGesture = [this](TObject* s, const TGestureEventInfo& info, bool& handled) {
            Seen.push_back({s, info});
            handled = true;
        };
        FSlot = new TLayout(&FForm);
        FSlot->SetParent(&FForm);
        FSlot->SetBounds(100, 100, 80, 80);
        FSlot->SetHitTest(true);
        FSlot->Touch().GestureManager = FManager;
        FSlot->Touch().LongTap = true;
        // Sharing the form's handler lets Seen tell by Sender which control got the gesture.
        FSlot->OnGesture = FForm.OnGesture;
        FSlot->OnClick = [this](TObject* s) { Clicks.push_back(s); };
        FForm.SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
        // The recogniser is one process-wide instance, which is why TearDown puts the interval
        // back to 500 ms for any test after this fixture.
        Recogniser()->SetHoldInterval(60000);  // held taps fire only when a test says so
    }
    void TearDown() override { Recogniser()->SetHoldInterval(500); }

    static TGestureRecogniser* Recogniser() { return TGestureRecogniser::Instance(); }
    // Two moves, to the midpoint and the end, give the recogniser motion between press and
    // release.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(&FForm, Qt::LeftButton, {}, from);
        QTest::mouseMove(&FForm, (from + to) / 2);
        QTest::mouseMove(&FForm, to);
        QTest::mouseRelease(&FForm, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();  // the swipe arrives after the release
    }

    struct Seen_ {
        TObject* Sender;
        TGestureEventInfo Info;
    };
    TForm FForm{nullptr};
    TGestureManager* FManager = nullptr;
    TLayout* FSlot = nullptr;
    std::vector<Seen_> Seen;
    std::vector<TObject*> Clicks;
};

}  // namespace

// The cases fit a distance of 220 − 2 × sensitivity, with sensitivity clamped to 0..100: 80 gives
// 60, and 150 acts as 100, giving 20.
TEST_F(GestureTest, SensitivityGivesTheSwipeDistance) {
    const std::pair<int, float> cases[] = {{80, 60}, {100, 20}, {0, 220}, {150, 20}, {-5, 220}};
    for (auto [s, px] : cases) {
        FManager->SetSensitivity(s);
        EXPECT_EQ(FManager->SwipeDistance(), px) << s;
    }
}

// Drags start at (178,300), mid-width. At sensitivity 80 the distance is 60, so 45 px is too
// short; at 100 it is 20, so 45 qualifies. A 70 px vertical part against 100 px horizontal is
// rejected.
TEST_F(GestureTest, SwipesReachTheFormWhenLongEnoughHorizontalAndAllowed) {
    struct Case {
        const char* name;
        int dx, dy, sensitivity;
        bool left, right;
        int expected;
    } cases[] = {
        {"left", -100, 5, 80, true, true, gesture::Left},
        {"right", 100, -5, 80, true, true, gesture::Right},
        {"right not allowed", 100, 0, 80, true, false, gesture::None},
        {"left not allowed", -100, 0, 80, false, true, gesture::None},
        {"too short for 80", -45, 0, 80, true, true, gesture::None},
        {"long enough for 100", -45, 0, 100, true, true, gesture::Left},
        {"mostly vertical", -100, 70, 80, true, true, gesture::None},
    };
    for (const Case& c : cases) {
        Seen.clear();
        FManager->SetSensitivity(c.sensitivity);
        // StandardLeft and StandardRight allow each direction separately; a disallowed swipe sends
        // nothing.
        FForm.Touch().StandardLeft = c.left;
        FForm.Touch().StandardRight = c.right;
        Drag({178, 300}, {178 + c.dx, 300 + c.dy});
        if (c.expected == gesture::None) {
            EXPECT_TRUE(Seen.empty()) << c.name;
        } else {
            // Exactly one gesture per drag, and its sender is the form.
            ASSERT_EQ(Seen.size(), 1u) << c.name;
            EXPECT_EQ(Seen[0].Sender, &FForm) << c.name;
            EXPECT_EQ(Seen[0].Info.GestureID, c.expected) << c.name;
        }
    }
}

TEST_F(GestureTest, SwipeNeedsTheFormsGestureManagerAndClicksNothing) {
    FForm.Touch().StandardLeft = FForm.Touch().StandardRight = true;
    // Starting on a control: the swipe goes to the form, and the control under it is not clicked.
    Drag({110, 140}, {175, 140});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Info.GestureID, gesture::Right);
    EXPECT_TRUE(Clicks.empty());

    Seen.clear();
    // With the form's manager gone no swipe is sent, even though the slot still has one.
    FForm.Touch().GestureManager = nullptr;
    Drag({178, 300}, {50, 300});
    EXPECT_TRUE(Seen.empty());

    // A manager that no longer exists counts as none.
    auto* gone = new TGestureManager(nullptr);
    FForm.Touch().GestureManager = gone;
    delete gone;
    Drag({178, 300}, {50, 300});
    EXPECT_TRUE(Seen.empty());
}

TEST_F(GestureTest, LongTapGoesToTheHeldControlAndSwallowsItsClick) {
    // At (40,40) inside the slot, the label covers form points 140..180, so (150,150) hits the
    // label rather than the slot.
    auto* label = new TLayout(&FForm);  // a count label over the slot: it takes the press
    label->SetParent(FSlot);
    label->SetBounds(40, 40, 40, 40);
    label->SetHitTest(true);
    label->OnClick = FSlot->OnClick;

    struct Case {
        const char* name;
        QPoint press;
    } cases[] = {{"on the slot", {110, 120}}, {"on the label inside it", {150, 150}}};
    for (const Case& c : cases) {
        Seen.clear();
        Clicks.clear();
        QTest::mousePress(&FForm, Qt::LeftButton, {}, c.press);
        QTest::mouseMove(&FForm, c.press + QPoint(3, 3));  // a tremble is still a hold
        // FireLongTapNow fires a pending hold at once and reports whether one was pending.
        ASSERT_TRUE(Recogniser()->FireLongTapNow()) << c.name;
        QTest::mouseRelease(&FForm, Qt::LeftButton, {}, c.press);
        ASSERT_EQ(Seen.size(), 1u) << c.name;
        // The label has no LongTap setting, so the long tap goes to the slot. Its location is
        // relative to the slot: (10,20) and (50,50).
        EXPECT_EQ(Seen[0].Sender, FSlot) << c.name;
        EXPECT_EQ(Seen[0].Info.GestureID, gesture::LongTap);
        EXPECT_EQ(Seen[0].Info.Location, QPointF(c.press - QPoint(100, 100))) << "in the slot's coordinates";
        EXPECT_TRUE(Clicks.empty()) << c.name;
    }

    // An ordinary tap still clicks.
    Seen.clear();
    // A press and release with no hold fired gives no gesture, and the click reaches the slot.
    QTest::mouseClick(&FForm, Qt::LeftButton, {}, {110, 120});
    EXPECT_TRUE(Seen.empty());
    EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(GestureTest, NoLongTapAfterMovingOrWithoutTheSettings) {
    // Moving away cancels the hold; the tap then clicks as usual.
    QTest::mousePress(&FForm, Qt::LeftButton, {}, {110, 120});
    // A 20 px move is past what counts as a tremble, so the hold is dropped.
    QTest::mouseMove(&FForm, {130, 120});
    EXPECT_FALSE(Recogniser()->FireLongTapNow());
    QTest::mouseRelease(&FForm, Qt::LeftButton, {}, {130, 120});
    EXPECT_EQ(Clicks.size(), 1u);

    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"no long tap set", [&] { FSlot->Touch().LongTap = false; }},
        {"no gesture manager", [&] { FSlot->Touch().GestureManager = nullptr; }},
        {"disabled", [&] { FSlot->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        // All three settings are restored before each case, so each case turns off exactly one of
        // them.
        FSlot->Touch().LongTap = true;
        FSlot->Touch().GestureManager = FManager;
        FSlot->SetEnabled(true);
        c.change();
        QTest::mousePress(&FForm, Qt::LeftButton, {}, {110, 120});
        // Checked right after the press: with any one setting off, no hold is even started.
        EXPECT_FALSE(Recogniser()->LongTapPending()) << c.name;
        QTest::mouseRelease(&FForm, Qt::LeftButton, {}, {110, 120});
    }
    EXPECT_TRUE(Seen.empty());
}

TEST_F(GestureTest, HeldPressFiresByItselfAfterTheHoldInterval) {
    // A 1 ms interval lets the hold timer fire by itself while WaitFor runs the event loop.
    Recogniser()->SetHoldInterval(1);
    QTest::mousePress(&FForm, Qt::LeftButton, {}, {110, 120});
    EXPECT_TRUE(WaitFor([&] { return !Seen.empty(); }));
    QTest::mouseRelease(&FForm, Qt::LeftButton, {}, {110, 120});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Info.GestureID, gesture::LongTap);
    // The release after a fired long tap gives no click.
    EXPECT_TRUE(Clicks.empty());
}

// --- input query fields ---------------------------------------------------------------------

namespace {

struct QueryResult {
    TModalResult Result = mrNone;
    QStringList Values;
};

// Opens a query, lets `act` work on the open dialog, and returns what the close procedure got.
std::optional<QueryResult> RunQuery(const QStringList& prompts, const QStringList& defaults,
                                    const TInputQueryOptions& options, std::function<void(QDialog&)> act) {
    // Stays empty unless the close procedure ran. The query runs modally and the procedure is
    // called before InputQuery returns, since got is read right after.
    std::optional<QueryResult> got;
    // The open hook is a global of the dialog service; clearing it afterwards keeps the next query
    // from inheriting this test's actions.
    TDialogService::SetOpenHook(std::move(act));
    TDialogService::InputQuery(
        QStringLiteral("Caption"), prompts, defaults,
        [&](TModalResult r, const QStringList& v) {
            got = QueryResult{r, v};
        },
        options);
    TDialogService::SetOpenHook(nullptr);
    return got;
}

QLineEdit* Field(QDialog& d, int i) {
    // Fields are found by the object names field0, field1 and so on; an absent index gives null.
    return d.findChild<QLineEdit*>(QStringLiteral("field%1").arg(i));
}
void Press(QDialog& d, const char* button) {
    // The button is looked up by object name ("ok", "cancel") and must exist.
    d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

}  // namespace

// Options are (excluded characters, numbers only). Filtering applies to the default, typed keys
// and pasted text alike. For example, default "4x" keeps "4" and paste "5 6" adds "56", giving
// "456".
TEST(InputQuery, FieldsRefuseExcludedAndNonNumericCharactersHoweverTheyArrive) {
    struct Case {
        const char* name;
        TInputQueryOptions options;
        QString initial, typed, pasted, expected;
    } cases[] = {
        {"exclude typed", {"|", false}, "", "ab|c", "", "abc"},
        {"exclude pasted", {"|", false}, "", "", "x|y||z", "xyz"},
        {"exclude default", {"|;", false}, "a|b;c", "", "", "abc"},
        {"numbers typed", {"", true}, "", "1a2-3", "", "123"},
        {"numbers pasted and default", {"", true}, "4x", "", "5 6", "456"},
        {"no options keep everything", {"", false}, "a|", "b|", "", "a|b|"},
    };
    for (const Case& c : cases) {
        auto got = RunQuery({QStringLiteral("Кол-во:")}, {c.initial}, c.options, [&](QDialog& d) {
            QLineEdit* f = Field(d, 0);
            f->setFocus();
            // Moves the cursor to the end without selecting, so typing appends to the default
            // instead of replacing it.
            f->end(false);
            QTest::keyClicks(f, c.typed);
            if (!c.pasted.isEmpty()) {
                // This replaces the system clipboard and leaves it replaced.
                QGuiApplication::clipboard()->setText(c.pasted);
                f->paste();
            }
            Press(d, "ok");
        });
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->Values, QStringList{c.expected}) << c.name;
    }
}

TEST(InputQuery, ResultFollowsHowTheDialogWasClosed) {
    struct Case {
        const char* name;
        std::function<void(QDialog&)> close;
        TModalResult expected;
    } cases[] = {
        {"OK", [](QDialog& d) { Press(d, "ok"); }, mrOk},
        {"Cancel", [](QDialog& d) { Press(d, "cancel"); }, mrCancel},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, mrCancel},
        {"window closed", [](QDialog& d) { d.close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        // A third default with only two prompts is ignored. The field texts come back however the
        // dialog was closed, Cancel included.
        auto got = RunQuery({"one", "two"}, {"a", "b", "ignored"}, {}, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Caption"));
            // The dialog is already the active modal widget while the hook runs.
            EXPECT_EQ(QApplication::activeModalWidget(), &d) << "modal to the player";
            Field(d, 1)->setText(QStringLiteral("typed"));
            c.close(d);
        });
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->Result, c.expected) << c.name;
        EXPECT_EQ(got->Values, (QStringList{"a", "typed"})) << c.name;
    }
    auto missing = RunQuery({"one", "two"}, {}, {}, [](QDialog& d) { Press(d, "ok"); });
    // With no defaults every field starts empty.
    EXPECT_EQ(missing->Values, (QStringList{"", ""})) << "missing defaults are empty";
}

TEST(InputQuery, BadCallsRaiseAndAFailingCloseProcedureIsReported) {
    // Empty prompts and no close procedure are refused with an exception before any dialog opens.
    EXPECT_THROW(TDialogService::InputQuery("c", {}, {}, nullptr), EArgumentOutOfRangeException);

    ReportRecorder reports;
    TDialogService::SetOpenHook([](QDialog& d) { Press(d, "ok"); });
    // An exception from the close procedure does not leave InputQuery. It reaches the
    // application's error report as "ClassName: message".
    EXPECT_NO_THROW(TDialogService::InputQuery("c", {"p"}, {}, [](TModalResult, const QStringList&) {
        throw EConvertError(QStringLiteral("'' is not a valid integer value"));
    }));
    TDialogService::SetOpenHook(nullptr);
    EXPECT_EQ(reports.Reports, QStringList{"EConvertError: '' is not a valid integer value"});
}

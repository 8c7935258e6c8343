// The application layer as a whole: the main thread's services while a modal query is open, the
// error boundaries, and the cross-cutting rules of the visual tree (owner and parent, z-order and
// hit-testing, the visibility flag, alignment).
#define QTEST_QPA_MOUSE_HANDLING  // clicks go through the window: real hit-testing
#include "platform/exceptions.h"
#include "platform/mainthread.h"
#include "platform/thread.h"
#include "tests/support/test_env.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/timer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>
#include <cstdio>

#include <atomic>
#include <memory>

namespace {

// Each test routes every reported exception into Reports instead of the default report, and
// TearDown clears that handler and the dialog hook, since both capture state that dies with the
// test and would dangle if a later test triggered them.
class RuntimeTest : public testing::Test {
protected:
    void SetUp() override {
        Application->OnException = [this](const QString& text) { Reports << text; };
    }
    void TearDown() override {
        Application->OnException = nullptr;
        TDialogService::SetOpenHook(nullptr);
    }
    QStringList Reports;
};

// Runs the given function as the thread's body, so each test can write its worker inline as a
// lambda.
class FnThread : public TThread {
public:
    explicit FnThread(std::function<void()> body) : FBody(std::move(body)) {}

protected:
    void Execute() override { FBody(); }

private:
    std::function<void()> FBody;
};

}  // namespace

// --- the main thread's services -------------------------------------------------------------

TEST_F(RuntimeTest, WorkerSynchronizesWhileAnInputQueryIsOpen) {
    std::atomic<bool> stepRanWhileModal{false};
    std::unique_ptr<FnThread> worker;
    // The hook receives the dialog InputQuery opens; it fills the first field with "42", so
    // accepting the dialog must hand back exactly that value.
    TDialogService::SetOpenHook([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("field0"))->setText(QStringLiteral("42"));
        // QPointer turns to null if the dialog is destroyed, so the queued acceptance does nothing
        // if the dialog has already closed.
        QPointer<QDialog> open(&dialog);
        // The worker's step needs the main thread, which sits in the dialog's loop; once the step has
        // run, the worker queues the acceptance.
        worker = std::make_unique<FnThread>([&stepRanWhileModal, open] {
            // Synchronize does not return until the main thread has run the step, so the worker
            // only gets past it if the dialog's modal loop still serves main-thread steps; the
            // step records whether a modal widget was active at that moment.
            TThread::Synchronize([&] { stepRanWhileModal = QApplication::activeModalWidget() != nullptr; });
            // Queue does not wait: the acceptance runs later on the main thread and ends the
            // dialog's loop.
            TThread::Queue([open] {
                if (open) open->accept();
            });
        });
        worker->Start();
    });
    TModalResult result = mrNone;
    QStringList values;
    // The checks after this call rely on InputQuery returning only after the dialog has closed and
    // the callback has run.
    TDialogService::InputQuery(QStringLiteral("Количество"), {QStringLiteral("Кол-во:")}, {QString()},
                               [&](TModalResult r, const QStringList& v) {
                                   EXPECT_TRUE(MainThread::IsMainThread());
                                   result = r;
                                   values = v;
                               });
    EXPECT_TRUE(stepRanWhileModal);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(values, QStringList{"42"});
    ASSERT_TRUE(worker);
    // The worker has queued its last step by now, but it must still finish within the limit to be
    // joined before the test ends.
    EXPECT_TRUE(worker->WaitFor(5000));
}

// The fifth tick rejects the dialog, so the query returns only if a timer with an interval of 1
// keeps firing inside the modal loop; a rejected query reports mrCancel.
TEST_F(RuntimeTest, OneMillisecondTimerKeepsTickingWhileAnInputQueryIsOpen) {
    TTimer timer(nullptr);
    timer.SetInterval(1);
    int ticks = 0;
    QDialog* open = nullptr;
    timer.OnTimer = [&](TObject*) {
        // A tick may come before the hook has recorded the dialog; the null check leaves such a
        // tick with nothing to close.
        if (++ticks == 5 && open) open->reject();
    };
    TDialogService::SetOpenHook([&](QDialog& d) { open = &d; });
    TModalResult result = mrNone;
    TDialogService::InputQuery("c", {"p"}, {}, [&](TModalResult r, const QStringList&) { result = r; });
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(result, mrCancel);
}

// Trace: a runs first and, being first, queues inner; b and c were queued earlier, so inner runs
// after them and the order is a, b, c, inner.
TEST_F(RuntimeTest, QueuedStepsRunInOrderAndOneQueuedInsideRunsAfterThem) {
    QStringList order;
    for (const char* name : {"a", "b"}) {
        MainThread::Queue([&order, name] {
            order << QString::fromLatin1(name);
            // order holds one entry only while a runs, so only a queues a step.
            if (order.size() == 1) MainThread::Queue([&order] { order << QStringLiteral("inner"); });
        });
    }
    MainThread::Queue([&] { order << QStringLiteral("c"); });
    EXPECT_TRUE(order.isEmpty()) << "Queue never runs at once";
    // The steps run only from the event loop, so WaitFor must let it run while it polls the
    // condition.
    ASSERT_TRUE(WaitFor([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (QStringList{"a", "b", "c", "inner"}));
}

// Each tick throws; the timer must catch it, report it once and keep firing, so ticks and reports
// grow together.
TEST_F(RuntimeTest, ExceptionFromATimerTickIsReportedAndTheTimerAndLoopGoOn) {
    TTimer timer(nullptr);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        throw EConvertError(QStringLiteral("'abc' is not a valid integer value"));
    };
    ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }));
    // The timer is stopped before the counts are compared, so no tick can land between reading
    // Reports and reading ticks.
    timer.SetEnabled(false);
    EXPECT_EQ(Reports.size(), ticks);
    // A report reads as the exception's class name, a colon and a space, then its message.
    EXPECT_EQ(Reports.front(), QStringLiteral("EConvertError: 'abc' is not a valid integer value"));
    bool queuedRan = false;
    MainThread::Queue([&] { queuedRan = true; });
    EXPECT_TRUE(WaitFor([&] { return queuedRan; })) << "the event loop goes on";
}

// A report of a million characters must arrive cut to at most 1000 while keeping its beginning.
TEST_F(RuntimeTest, AReportOfMegabytesIsCutToAScreenful) {
    Application->ShowException(QStringLiteral("EReadError: ") + QStringLiteral("y").repeated(1'000'000));
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_LE(Reports.front().size(), 1000);
    EXPECT_TRUE(Reports.front().startsWith(QStringLiteral("EReadError: yyy")));
}

// The default report under a flood of errors: one box, and a few lines on standard error rather
// than one per error.
TEST(DefaultReport, AFloodOfErrorsWritesAFewLinesAndShowsOneBox) {
    // A plain test with no fixture: clearing the handler sends errors to the default report, which
    // writes to standard error and shows a box.
    Application->OnException = nullptr;
    QTemporaryFile log;
    ASSERT_TRUE(log.open());
    // Flushing first keeps output already buffered out of the log; dup keeps the real standard
    // error so it can be restored.
    std::fflush(stderr);
    const int saved = dup(2);
    // From here on, anything written to descriptor 2 goes into the temporary file.
    ASSERT_GE(dup2(log.handle(), 2), 0);
    for (int i = 0; i < 1000; ++i)
        Application->ShowException(QStringLiteral("EConvertError: %1 ").arg(i) +
                                   QStringLiteral("z").repeated(5000));
    // Flush before restoring so every line the reports wrote reaches the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    QFile written(log.fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // A thousand errors of over 5000 characters each must leave at most 50 lines of at most about
    // 1100 bytes, so the default report both limits its lines and cuts each one.
    EXPECT_LE(text.count('\n'), 50);
    EXPECT_LE(text.size(), 50 * 1100);
    int boxes = 0;
    // Each visible message box among the top-level windows is counted and closed, so no box
    // outlives the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            ++boxes;
            box->close();
        }
    EXPECT_EQ(boxes, 1);
}

// Three boundaries are tried in turn: a click handler, a synchronized step and a queued step; each
// failure must give exactly one report, in that order.
TEST_F(RuntimeTest, ExceptionsAtEveryBoundaryAreReportedOnceAndTheProgramGoesOn) {
    TForm form(nullptr);
    form.SetClientWidth(100);
    form.SetClientHeight(100);
    auto* button = new TLayout(&form);
    button->SetParent(&form);
    button->SetBounds(0, 0, 100, 100);
    button->SetHitTest(true);
    int clicks = 0;
    button->OnClick = [&](TObject*) {
        // Only the first click throws, so the second click shows whether the control still takes
        // clicks.
        if (++clicks == 1) throw std::runtime_error("handler");
    };
    form.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Mouse handling goes through the window, so the click at 50,50 is routed by hit-testing to
    // the layout that covers the whole form.
    QTest::mouseClick(&form, Qt::LeftButton, {}, {50, 50});
    QTest::mouseClick(&form, Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(clicks, 2) << "the control still takes clicks after its handler failed";

    // -1 means Synchronize has not returned yet; 1 or 0 is its result.
    std::atomic<int> released{-1};
    FnThread worker([&] {
        released = TThread::Synchronize([] { throw EInvalidOperation(QStringLiteral("step")); }) ? 1 : 0;
    });
    worker.Start();
    ASSERT_TRUE(WaitFor([&] { return released.load() != -1; }));
    EXPECT_EQ(released, 1) << "the worker is released after its failing step";
    EXPECT_TRUE(worker.WaitFor(5000));

    MainThread::Queue([] { throw EInvalidOperation(QStringLiteral("queued")); });
    // The handler's std::runtime_error is reported under the class name "Exception", as the
    // expected list shows.
    ASSERT_TRUE(WaitFor([&] { return Reports.size() == 3; }));
    EXPECT_EQ(Reports,
              (QStringList{"Exception: handler", "EInvalidOperation: step", "EInvalidOperation: queued"}));
}

// --- owner and parent -----------------------------------------------------------------------

namespace {
// Counts the free notifications it gets.
class Watcher : public TComponent {
public:
    Watcher() : TComponent(nullptr) {}
    std::vector<TComponent*> Freed;

protected:
    // Only removal notifications are kept, so Freed lists each watched component as it is
    // destroyed.
    void Notification(TComponent* c, TOperation op) override {
        if (op == TOperation::Remove) Freed.push_back(c);
    }
};
}  // namespace

// The owner lists components in creation order whatever their parents, and a control may be owned
// without ever being placed.
TEST(OwnerAndParent, OwnerKeepsCreationOrderAndAControlMayHaveNoParent) {
    TForm form(nullptr);
    auto* panel = new TLayout(&form);
    panel->SetParent(&form);
    auto* templ = new TLayout(&form);  // owned, never placed
    auto* inPanel = new TLayout(&form);
    inPanel->SetParent(panel);
    EXPECT_EQ(form.ComponentList(), (std::vector<TComponent*>{panel, templ, inPanel}));
    EXPECT_EQ(templ->Parent(), nullptr);
    templ->SetVisible(true);
    EXPECT_FALSE(templ->isVisible()) << "a control with no parent opens no window";

    // Re-parenting moves inPanel into the form's children after panel, leaves panel with none and
    // keeps the owner.
    inPanel->SetParent(&form);  // re-parenting keeps the owner
    EXPECT_EQ(inPanel->Owner(), &form);
    EXPECT_EQ(form.ChildList(), (std::vector<TFmxObject*>{panel, inPanel}));
    EXPECT_EQ(panel->ChildrenCount(), 0);
}

// Deleting panel destroys its child and the grandchild under it; the form's list keeps only other,
// and the watcher hears of three destroyed components.
TEST(OwnerAndParent, DestroyingAParentTakesItsChildrenOutOfTheOwnersList) {
    Watcher watcher;
    auto form = std::make_unique<TForm>(nullptr);
    auto* panel = new TLayout(form.get());
    panel->SetParent(form.get());
    auto* child = new TLayout(form.get());
    child->SetParent(panel);
    // The grandchild is owned by the child, so it never appears in the form's list, yet it still
    // goes when its parent does.
    auto* grandchild = new TLayout(child);  // owned by the child this time
    grandchild->SetParent(child);
    auto* other = new TLayout(form.get());
    for (TComponent* c : {static_cast<TComponent*>(panel), static_cast<TComponent*>(child),
                          static_cast<TComponent*>(grandchild), static_cast<TComponent*>(other)})
        watcher.FreeNotification(c);

    delete panel;
    EXPECT_EQ(form->ComponentList(), (std::vector<TComponent*>{other}));
    EXPECT_EQ(form->ChildrenCount(), 0);
    ASSERT_EQ(watcher.Freed.size(), 3u) << "one notification per destroyed component";

    // Once removed, the watcher is not told when the form destroys other.
    watcher.RemoveFreeNotification(other);
    form.reset();
    EXPECT_EQ(watcher.Freed.size(), 3u) << "stopped being told";
}

// --- z-order, hit-testing and visibility ----------------------------------------------------

namespace {

// Zone makes a hit-testing layout owned by the form whose click appends its name; ClickAt returns
// the names clicked, joined by commas, or an empty string when nothing takes the click.
class TreeTest : public testing::Test {
protected:
    void SetUp() override {
        FForm.SetClientWidth(200);
        FForm.SetClientHeight(200);
        FForm.SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
    }
    TLayout* Zone(const char* name, QRectF r, TControl* parent = nullptr) {
        auto* z = new TLayout(&FForm);
        z->SetName(QString::fromLatin1(name));
        z->SetParent(parent ? parent : &FForm);
        z->SetBoundsRect(r);
        z->SetHitTest(true);
        z->OnClick = [this](TObject* s) { Clicked << static_cast<TComponent*>(s)->Name(); };
        return z;
    }
    std::string ClickAt(QPoint p) {
        Clicked.clear();
        QTest::mouseClick(&FForm, Qt::LeftButton, {}, p);
        return Clicked.join(QLatin1Char(',')).toStdString();
    }
    TForm FForm{nullptr};
    QStringList Clicked;
};

}  // namespace

TEST_F(TreeTest, TheTopmostControlThatTestsHitsTakesTheClick) {
    TLayout* below = Zone("below", {0, 0, 100, 100});
    TLayout* above = Zone("above", {50, 50, 100, 100});
    // above starts at 50,50 on the form, so inner covers 80,80 to 100,100 there.
    TLayout* inner = Zone("inner", {30, 30, 20, 20}, above);  // 80,80 to 100,100 on the form
    struct Case {
        const char* name;
        std::function<void()> change;
        QPoint at;
        const char* expected;
    } cases[] = {
        {"later sibling above", [] {}, {75, 75}, "above"},
        {"only the first there", [] {}, {25, 25}, "below"},
        {"child of the upper one", [] {}, {90, 90}, "inner"},
        {"child without hit test passes to its parent", [&] { inner->SetHitTest(false); }, {90, 90}, "above"},
        {"without hit test the one below gets it", [&] { above->SetHitTest(false); }, {75, 75}, "below"},
        {"hidden takes nothing", [&] { above->SetVisible(false); }, {75, 75}, "below"},
        {"brought to front", [&] { below->BringToFront(); }, {75, 75}, "below"},
        {"sent back", [&] { below->SendToBack(); }, {75, 75}, "above"},
        {"nothing there", [] {}, {190, 10}, ""},
    };
    // Each case starts from the same tree, all zones hit-testing and visible with below at the
    // back, so one case's change never carries into the next.
    for (const Case& c : cases) {
        for (TLayout* z : {below, above, inner}) {
            z->SetHitTest(true);
            z->SetVisible(true);
        }
        below->SendToBack();
        c.change();
        EXPECT_EQ(ClickAt(c.at), c.expected) << c.name;
    }
}

// BringToFront moves the control to the end of its parent's children, which is also the top for
// drawing and hit-testing; doing it again changes nothing.
TEST_F(TreeTest, BringToFrontMovesTheControlToTheEndOfItsParentsChildren) {
    TLayout* a = Zone("a", {0, 0, 10, 10});
    TLayout* b = Zone("b", {0, 0, 10, 10});
    TLayout* c = Zone("c", {0, 0, 10, 10});
    a->BringToFront();
    EXPECT_EQ(FForm.ChildList(), (std::vector<TFmxObject*>{b, c, a}));
    EXPECT_EQ(a->Index(), 2);
    EXPECT_EQ(FForm.childAt(5, 5), a) << "drawn above the others";
    a->BringToFront();
    EXPECT_EQ(a->Index(), 2) << "already in front";
}

// Visible is the control's own flag, while ParentedVisible also requires every ancestor to be
// visible; hiding an ancestor changes only the second.
TEST_F(TreeTest, VisibleIsTheControlsOwnFlagUnderAHiddenAncestor) {
    TLayout* screen = Zone("screen", {0, 0, 200, 200});
    TLayout* page = Zone("page", {0, 0, 100, 100}, screen);
    TLayout* hiddenPage = Zone("hidden", {0, 0, 100, 100}, screen);
    hiddenPage->SetVisible(false);

    screen->SetVisible(false);
    EXPECT_TRUE(page->Visible());
    EXPECT_FALSE(page->ParentedVisible());
    EXPECT_FALSE(page->isVisible()) << "not drawn";
    EXPECT_EQ(ClickAt({50, 50}), "") << "and not hit";
    // Setting the flag while an ancestor is hidden only keeps it set; the control still shows only
    // once the ancestor does.
    page->SetVisible(true);  // setting it again while hidden keeps it
    EXPECT_TRUE(page->Visible());

    screen->SetVisible(true);
    EXPECT_TRUE(page->ParentedVisible());
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(hiddenPage->Visible()) << "a hidden child stays hidden when its ancestor shows";
    EXPECT_FALSE(hiddenPage->ParentedVisible());
    EXPECT_EQ(ClickAt({50, 50}), "page");
}

// --- alignment ------------------------------------------------------------------------------

namespace {
std::string Rect(const TControl* c) {
    QRectF r = c->BoundsRect();
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}
}  // namespace

TEST(Align, ModesPlaceTheChildWithinPaddingAndMargins) {
    // Parent 200 x 100 with padding 5 all round; the child starts at 10,10 50 x 20.
    struct Case {
        TAlignLayout align;
        // Margins are given as left, top, right, bottom: for Top, x is padding 5 plus 1 = 6, y is
        // 5 plus 2 = 7, and the width is 200 less 10 of padding less 1 and 3 = 186; for Bottom, y
        // is 100 less 5 less 4 less 20 = 71.
        TBounds margins;
        const char* expected;
    } cases[] = {
        {TAlignLayout::Top, {1, 2, 3, 4}, "6,7 186x20"},
        {TAlignLayout::Bottom, {1, 2, 3, 4}, "6,71 186x20"},
        {TAlignLayout::Left, {1, 2, 3, 4}, "6,7 50x84"},
        {TAlignLayout::Right, {1, 2, 3, 4}, "142,7 50x84"},
        {TAlignLayout::Client, {1, 2, 3, 4}, "6,7 186x84"},
        {TAlignLayout::Client, {50, 50, 50, 50}, "55,55 90x0"},  // margins larger than the room
        {TAlignLayout::Contents, {1, 2, 3, 4}, "1,2 196x94"},    // ignores the padding
        {TAlignLayout::Center, {}, "75,40 50x20"},
        {TAlignLayout::None, {1, 2, 3, 4}, "10,10 50x20"},
    };
    for (const Case& c : cases) {
        // A fresh parent for each case keeps earlier aligned children from taking room.
        TLayout parent(nullptr);
        parent.SetBounds(0, 0, 200, 100);
        parent.SetPadding({5, 5, 5, 5});
        auto* child = new TLayout(&parent);
        child->SetParent(&parent);
        child->SetBounds(10, 10, 50, 20);
        child->SetMargins(c.margins);
        child->SetAlign(c.align);
        EXPECT_EQ(Rect(child), c.expected) << int(c.align);
    }
}

// The stack in a 100 x 300 parent: top1 at 0 for 20, top2 at 20 for 30, bottom at 260 for 40, and
// the client fills 50 to 260, a height of 210.
TEST(Align, StacksTakeTheirTurnsAndFollowChangesAtRunTime) {
    TLayout parent(nullptr);
    parent.SetBounds(0, 0, 100, 300);
    auto make = [&](TAlignLayout a, float h) {
        auto* c = new TLayout(&parent);
        c->SetParent(&parent);
        c->SetHeight(h);
        c->SetAlign(a);
        return c;
    };
    TLayout* top1 = make(TAlignLayout::Top, 20);
    TLayout* top2 = make(TAlignLayout::Top, 30);
    TLayout* bottom = make(TAlignLayout::Bottom, 40);
    TLayout* client = make(TAlignLayout::Client, 10);
    EXPECT_EQ(Rect(top2), "0,20 100x30");
    EXPECT_EQ(Rect(client), "0,50 100x210");

    top1->SetHeight(50);  // a Top child grew: the stack below it moves
    EXPECT_EQ(Rect(top2), "0,50 100x30");
    EXPECT_EQ(Rect(client), "0,80 100x180");

    top2->SetAlign(TAlignLayout::None);  // out of the stack, then back in
    EXPECT_EQ(Rect(client), "0,50 100x210");
    top1->SetHeight(60);
    // Back in the stack, top2 again comes after top1, so it starts at top1's new height of 60.
    top2->SetAlign(TAlignLayout::Top);
    EXPECT_EQ(Rect(top2), "0,60 100x30");

    bottom->SetVisible(false);  // a hidden child takes no room
    // With bottom hidden the client runs from 90 to 300; after the parent grows to 400 it runs
    // from 90 to 400.
    EXPECT_EQ(Rect(client), "0,90 100x210");
    parent.SetHeight(400);
    EXPECT_EQ(Rect(client), "0,90 100x310");
}

TEST(Align, CenterToNoneKeepsThePlaceAndNoneToCenterCentresAgain) {
    TLayout parent(nullptr);
    parent.SetBounds(0, 0, 356, 599);
    auto* dialog = new TLayout(&parent);
    dialog->SetParent(&parent);
    dialog->SetBounds(0, 0, 316, 408);
    dialog->SetAlign(TAlignLayout::Center);
    // Centred: x is (356 - 316) / 2 = 20 and y is (599 - 408) / 2 = 95.5.
    EXPECT_EQ(Rect(dialog), "20,95.5 316x408");

    dialog->SetAlign(TAlignLayout::None);
    EXPECT_EQ(Rect(dialog), "20,95.5 316x408");
    dialog->SetPosition({0, 10});
    parent.SetHeight(700);
    EXPECT_EQ(Rect(dialog), "0,10 316x408") << "no longer aligned";

    dialog->SetAlign(TAlignLayout::Center);
    // Centred again in the taller parent: y is (700 - 408) / 2 = 146.
    EXPECT_EQ(Rect(dialog), "20,146 316x408");
}

// Each zone is scaled by the parent's size over the design size: 712 / 356 = 2 and 464 / 232 = 2
// at first, then 1 and 0.5, so -10,200 100x50 becomes -20,400 200x100 and then -10,100 100x25.
TEST(Align, ScaleFollowsTheParentOnBothAxesAgainstItsDesignSize) {
    // Zones are given in a 356 x 232 design space; one lies partly outside it.
    TLayout view(nullptr);
    view.SetBounds(0, 0, 712, 464);
    struct Zone {
        QRectF design;
        const char* atDouble;
        const char* afterResize;  // 356 x 116: same width, half height
    } zones[] = {
        {{10, 20, 30, 40}, "20,40 60x80", "10,10 30x20"},
        {{-10, 200, 100, 50}, "-20,400 200x100", "-10,100 100x25"},
    };
    std::vector<TLayout*> made;
    for (const Zone& z : zones) {
        auto* c = new TLayout(&view);
        c->SetParent(&view);
        c->SetBoundsRect(z.design);
        c->SetAlign(TAlignLayout::Scale);
        c->SetScaleBase({356, 232});
        made.push_back(c);
    }
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(Rect(made[i]), zones[i].atDouble) << i;
    view.SetSize({356, 116});
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(Rect(made[i]), zones[i].afterResize) << i;
}

// With no design size, the base is the parent's 356 x 232 at the time Scale is set; resizing to
// 712 x 116 scales x by 2 and y by 0.5, so 178,116 35.6x23.2 becomes 356,58 71.2x11.6.
TEST(Align, ScaleWithoutADesignSizeTakesTheParentsFirstSize) {
    TLayout view(nullptr);
    view.SetBounds(0, 0, 356, 232);
    auto* zone = new TLayout(&view);
    zone->SetParent(&view);
    zone->SetBounds(178, 116, 35.6f, 23.2f);
    zone->SetAlign(TAlignLayout::Scale);
    view.SetSize({712, 116});
    EXPECT_EQ(Rect(zone), "356,58 71.2x11.6");
}

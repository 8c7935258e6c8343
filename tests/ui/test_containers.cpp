// Containers: grid cells and run-time percentages, scroll box content and clicks inside it,
// the drawer's openers and closers, the splitter's own resizing versus the game's handlers.
#define QTEST_QPA_MOUSE_HANDLING  // mouse input goes through the window: real hit-testing
#include "platform/exceptions.h"
#include "tests/support/test_env.h"
#include "ui/form.h"
#include "ui/gridpanel.h"
#include "ui/multiview.h"
#include "ui/scrollbox.h"
#include "ui/splitter.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QScroller>
#include <QTest>

namespace {

class ContainerTest : public testing::Test {
protected:
    void SetUp() override {
        FForm.SetClientWidth(300);
        FForm.SetClientHeight(400);
        FForm.SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
    }
    template <class T = TLayout>
    T* Make(TControl* parent, QRectF r, TAlignLayout align = TAlignLayout::None) {
        auto* c = new T(&FForm);
        c->SetParent(parent);
        c->SetBoundsRect(r);
        c->SetAlign(align);
        if constexpr (std::is_same_v<T, TLayout>) c->SetHitTest(true);
        return c;
    }
    // A drag in the form's coordinates with the left button held.
    void Drag(QPoint from, QPoint to, int steps = 4) {
        QTest::mousePress(&FForm, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) QTest::mouseMove(&FForm, from + (to - from) * i / steps);
        QTest::mouseRelease(&FForm, Qt::LeftButton, {}, to);
    }
    TForm FForm{nullptr};
};

// --- TGridPanelLayout --------------------------------------------------------------------

TEST_F(ContainerTest, GridColumnPercentagesChangedAtRunTimeMoveTheCells) {
    auto* grid = Make<TGridPanelLayout>(&FForm, {0, 0, 200, 35});
    grid->SetColumns({"50%", "50%"});
    auto* left = Make(grid, {0, 0, 10, 10}, TAlignLayout::Client);
    auto* right = Make(grid, {0, 0, 10, 10}, TAlignLayout::Client);
    EXPECT_EQ(left->BoundsRect(), QRectF(0, 0, 100, 35));
    EXPECT_EQ(right->BoundsRect(), QRectF(100, 0, 100, 35));
    ASSERT_LT(grid->ColumnCollection()[0].Value(), 99);
    grid->ColumnCollection()[0].SetValue(100);  // as a notice with one button does
    grid->ColumnCollection()[1].SetValue(0);
    EXPECT_EQ(left->BoundsRect(), QRectF(0, 0, 200, 35));
    EXPECT_EQ(right->Width(), 0);
    grid->ColumnCollection()[0].SetValue(50);
    grid->ColumnCollection()[1].SetValue(50);
    EXPECT_EQ(right->BoundsRect(), QRectF(100, 0, 100, 35));
    EXPECT_THROW(grid->ColumnCollection()[2], EArgumentOutOfRangeException);
}

TEST_F(ContainerTest, GridSizesChildOrderHiddenCellsAndSpans) {
    auto* grid = Make<TGridPanelLayout>(&FForm, {0, 0, 300, 100});
    grid->SetColumns({"50px", "auto", "100%"});
    grid->SetRows({"50%", "50%"});
    auto* a = Make(grid, {0, 0, 10, 10}, TAlignLayout::Client);
    auto* b = Make(grid, {0, 0, 30, 20});  // centred in its auto-sized cell
    auto* c = Make(grid, {0, 0, 10, 10}, TAlignLayout::Client);
    auto* d = Make(grid, {0, 0, 10, 10}, TAlignLayout::Client);
    EXPECT_EQ(a->BoundsRect(), QRectF(0, 0, 50, 50));
    EXPECT_EQ(b->BoundsRect(), QRectF(50, 15, 30, 20));
    EXPECT_EQ(c->BoundsRect(), QRectF(80, 0, 220, 50));
    EXPECT_EQ(d->BoundsRect(), QRectF(0, 50, 50, 50)) << "the next row";
    b->SetVisible(false);
    grid->Realign();
    EXPECT_EQ(c->BoundsRect(), QRectF(80, 0, 220, 50)) << "a hidden child keeps its cell";
    int col = -1, row = -1;
    ASSERT_TRUE(grid->CellOf(d, col, row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(0, 1));

    d->SetName("List");
    grid->SetControlCollection({"List 0 1 3"});  // the list spans the whole second row
    EXPECT_EQ(d->BoundsRect(), QRectF(0, 50, 300, 50));
    for (const char* bad : {"List", "List x 1", "List 0 1 0", "List 0 -1"})
        EXPECT_THROW(grid->SetControlCollection({bad}), EConvertError) << bad;
    EXPECT_THROW(grid->SetColumns({"50%", "wide"}), EConvertError);
    EXPECT_EQ(grid->ColumnCollection().Count(), 3) << "a bad list leaves the columns as they were";
}

TEST_F(ContainerTest, GridAddsRowsForChildrenPastItsCells) {
    auto* grid = Make<TGridPanelLayout>(&FForm, {0, 0, 100, 100});
    grid->SetColumnCount(2);
    grid->SetRows({"20px"});
    std::vector<TLayout*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Make(grid, {0, 0, 1, 1}, TAlignLayout::Client));
    EXPECT_EQ(cells[4]->BoundsRect(), QRectF(0, 40, 50, 20));
}

// --- TVertScrollBox ----------------------------------------------------------------------

TEST_F(ContainerTest, ScrollBoxContentFollowsItsChildrenOrTheHandler) {
    auto* box = Make<TVertScrollBox>(&FForm, {0, 0, 200, 200});
    std::vector<TLayout*> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(Make(box, {0, float(i) * 60, 10, 50}, TAlignLayout::Top));
    EXPECT_EQ(rows[4]->BoundsRect(), QRectF(0, 200, 200, 50)) << "Top children stack at the viewport width";
    EXPECT_EQ(box->ContentBounds().height(), 250);
    EXPECT_EQ(box->MaxScroll(), 50);

    box->SetViewportPosition({7, 500});
    EXPECT_EQ(box->ViewportPosition(), QPointF(7, 50)) << "y clamped, x kept";
    rows[4]->SetHeight(150);
    EXPECT_EQ(box->MaxScroll(), 150) << "a child that grows lengthens the content";

    box->OnCalcContentBounds = [&](TObject* sender, QRectF& r) {
        EXPECT_EQ(sender, box);
        r.setBottom(std::max(r.bottom(), 1000.0));
    };
    box->RealignContent();
    EXPECT_EQ(box->MaxScroll(), 800);
    box->OnCalcContentBounds = nullptr;
    box->RealignContent();
    EXPECT_EQ(box->MaxScroll(), 150);
    EXPECT_TRUE(box->AniCalculations().LowVelocity()) << "at rest";
}

TEST_F(ContainerTest, ScrollBoxChildrenTakeClicksAfterScrolling) {
    auto* box = Make<TVertScrollBox>(&FForm, {0, 0, 200, 200});
    std::vector<TLayout*> buttons;
    QStringList clicked;
    for (int i = 0; i < 8; ++i) {
        TLayout* b = Make(box, {0, float(i) * 50, 10, 50}, TAlignLayout::Top);
        b->SetName(QStringLiteral("B%1").arg(i));
        b->OnClick = [&, b](TObject*) { clicked << b->Name(); };
        buttons.push_back(b);
    }
    box->SetViewportPosition({0, 120});
    EXPECT_EQ(buttons[3]->AbsoluteRect(), QRectF(0, 30, 200, 50)) << "absolute places follow the scroll";
    QTest::mouseClick(&FForm, Qt::LeftButton, {}, {100, 40});
    EXPECT_TRUE(WaitFor([&] { return !clicked.isEmpty(); }));
    EXPECT_EQ(clicked, QStringList{"B3"}) << "a press without a drag clicks the child under it";

    QWheelEvent wheel(QPointF(100, 100), FForm.mapToGlobal(QPointF(100, 100)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);  // as from the window system: it bubbles up
    QApplication::instance()->notify(buttons[3], &wheel);
    EXPECT_GT(box->ViewportPosition().y(), 120) << "the wheel over a child scrolls the box";
}

// The kinetic scroller (which also serves mouse drags) moves the content within its range.
TEST_F(ContainerTest, ScrollBoxFollowsItsKineticScroller) {
    auto* box = Make<TVertScrollBox>(&FForm, {0, 0, 200, 200});
    for (int i = 0; i < 8; ++i) Make(box, {0, float(i) * 50, 10, 50}, TAlignLayout::Top);
    QScroller* scroller = QScroller::scroller(box);
    scroller->scrollTo({0, 150}, 50);
    EXPECT_TRUE(WaitFor([&] { return scroller->state() == QScroller::Inactive; }));
    EXPECT_EQ(box->ViewportPosition().y(), 150);
    EXPECT_TRUE(box->AniCalculations().LowVelocity());
    scroller->scrollTo({0, 5000}, 0);
    EXPECT_TRUE(WaitFor([&] { return scroller->state() == QScroller::Inactive; }));
    EXPECT_EQ(box->ViewportPosition().y(), 200) << "not past the content";
}

// --- TMultiView --------------------------------------------------------------------------

class DrawerTest : public ContainerTest {
protected:
    void SetUp() override {
        ContainerTest::SetUp();
        FMaster = Make(&FForm, {250, 350, 40, 40});
        FDrawer = Make<TMultiView>(&FForm, {0, 0, 120, 0});
        FDrawer->SetPlacement(TPanelPlacement::Left);
        FDrawer->SetTouchArea(5);
        FDrawer->SetMasterButton(FMaster);
        FDrawer->SetDuration(0);
        FDrawer->OnStartShowing = [this](TObject*) { Log << "start showing"; };
        FDrawer->OnShown = [this](TObject*) { Log << "shown"; };
        FDrawer->OnStartHiding = [this](TObject*) { Log << "start hiding"; };
        FDrawer->OnHidden = [this](TObject*) { Log << "hidden"; };
        FContent = Make(FDrawer, {0, 0, 10, 10}, TAlignLayout::Client);
    }
    void ClickMaster() { QTest::mouseClick(&FForm, Qt::LeftButton, {}, {270, 370}); }
    TLayout* FMaster = nullptr;
    TMultiView* FDrawer = nullptr;
    TLayout* FContent = nullptr;
    QStringList Log;
};

TEST_F(DrawerTest, MasterButtonTogglesAndADimmedTapCloses) {
    EXPECT_EQ(FContent->BoundsRect(), QRectF(0, 0, 120, 400)) << "content fills the panel, full height";
    ClickMaster();
    EXPECT_TRUE(FDrawer->IsShowed());
    EXPECT_EQ(FContent->AbsoluteRect(), QRectF(0, 0, 120, 400));
    QTest::mouseClick(&FForm, Qt::LeftButton, {}, {200, 100});  // the dimmed part
    EXPECT_FALSE(FDrawer->IsShowed());
    EXPECT_EQ(Log, (QStringList{"start showing", "shown", "start hiding", "hidden"}));
    int masterClicks = 0;
    FMaster->OnClick = [&](TObject*) { ++masterClicks; };
    ClickMaster();
    EXPECT_TRUE(FDrawer->IsShowed());
    EXPECT_EQ(masterClicks, 1) << "the button's own click still runs";
}

TEST_F(DrawerTest, ADisabledDrawerOpensNeitherFromTheMasterButtonNorTheEdge) {
    FDrawer->SetEnabled(false);
    ClickMaster();
    EXPECT_FALSE(FDrawer->IsShowed());
    Drag({2, 200}, {60, 200});
    EXPECT_FALSE(FDrawer->IsShowed());
    EXPECT_TRUE(Log.isEmpty());
    FDrawer->SetEnabled(true);
    Drag({2, 200}, {40, 200});
    EXPECT_TRUE(FDrawer->IsShowed()) << "an enabled drawer opens by a drag from its edge";
}

TEST_F(DrawerTest, RightDrawerSlidesAndFollowsItsParent) {
    FDrawer->SetPlacement(TPanelPlacement::Right);
    FDrawer->SetDuration(60);
    FDrawer->ShowMaster();
    EXPECT_TRUE(FDrawer->IsShowed()) << "the flag changes at once";
    EXPECT_TRUE(WaitFor([&] { return Log.contains("shown"); }));
    EXPECT_EQ(FContent->AbsoluteRect(), QRectF(180, 0, 120, 400));
    FForm.resize(350, 400);  // the player widens the window
    EXPECT_EQ(FDrawer->PanelRect(), QRectF(230, 0, 120, 400));
    EXPECT_EQ(FContent->AbsoluteRect(), QRectF(230, 0, 120, 400)) << "the open drawer follows its parent";
    FDrawer->HideMaster();
    FDrawer->ShowMaster();  // reopened during the slide out
    EXPECT_TRUE(WaitFor([&] { return Log.count("shown") == 2; }));
    EXPECT_FALSE(Log.contains("hidden")) << "an interrupted slide does not report its end";
}

// --- TSplitter ---------------------------------------------------------------------------

TEST_F(ContainerTest, SplitterResizesItsNeighbourUnlessTheGameHandlesTheDrag) {
    auto* area = Make(&FForm, {0, 0, 300, 400}, TAlignLayout::Client);
    auto* chat = Make(area, {0, 300, 300, 100}, TAlignLayout::Bottom);
    auto* splitter = Make<TSplitter>(area, {0, 290, 300, 10}, TAlignLayout::Bottom);
    auto* main = Make(area, {0, 0, 10, 10}, TAlignLayout::Client);
    splitter->SetMinSize(30);
    ASSERT_EQ(splitter->Neighbour(), chat);
    Drag({150, 295}, {150, 255});
    EXPECT_EQ(chat->Height(), 140) << "dragging a bottom splitter up enlarges the control below it";
    EXPECT_EQ(main->Height(), 250);
    Drag({150, 255}, {150, 395});
    EXPECT_EQ(chat->Height(), 30) << "never below MinSize";

    int moves = 0;
    splitter->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) {};
    splitter->OnMouseMove = [&](TObject*, TShiftState, float, float) { ++moves; };
    float before = chat->Height();
    Drag(splitter->AbsoluteRect().center().toPoint(), {150, 200});
    EXPECT_EQ(chat->Height(), before) << "with the game's handlers the splitter resizes nothing";
    EXPECT_GT(moves, 0);
}

}  // namespace

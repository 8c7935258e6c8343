// Where a click lands: controls without hit-testing hand the press on to what lies below them,
// an unclipping panel's children stay visible and tappable outside it, and the window keeps its
// place when it is resized.
#define QTEST_QPA_MOUSE_HANDLING  // clicks go through the window: real hit-testing
#include "tests/support/test_env.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/numberbox.h"
#include "ui/shapes.h"
#include "ui/text.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Cuts off a press that controls hand back and forth without end, so that such a fault fails the
// test instead of overflowing the stack.
class BounceGuard : public QObject {
public:
    static constexpr int kLimit = 40;  // deliveries of one click; a sound one needs a handful
    int Delivered = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
            t != QEvent::MouseButtonDblClick)
            return false;
        return ++Delivered > kLimit;
    }
};

// A shown form; every control made here counts its clicks under its name.
class HitForwarding : public testing::Test {
protected:
    void SetUp() override {
        qApp->installEventFilter(&FGuard);
        FForm.SetClientWidth(200);
        FForm.SetClientHeight(200);
        FForm.SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
    }
    template <class T>
    T* Make(const char* name, QRectF r, TControl* parent = nullptr) {
        auto* c = new T(&FForm);
        c->SetName(QString::fromLatin1(name));
        c->SetParent(parent ? parent : &FForm);
        c->SetBoundsRect(r);
        c->OnClick = [this, name](TObject*) { ++Clicks[name]; };
        return c;
    }
    TRectangle* Box(const char* name, QRectF r, TAlphaColor color, TControl* parent = nullptr) {
        auto* b = Make<TRectangle>(name, r, parent);
        b->Fill().SetColor(color);
        b->Stroke().SetKind(TBrushKind::None);
        return b;
    }
    void ClickAt(QPointF p) {
        Clicks.clear();
        FGuard.Delivered = 0;
        QTest::mouseClick(&FForm, Qt::LeftButton, {}, p.toPoint());
        EXPECT_LE(FGuard.Delivered, BounceGuard::kLimit) << "the press went back and forth between controls";
    }
    QColor PixelAt(QPoint p) { return FForm.grab().toImage().pixelColor(p); }

    BounceGuard FGuard;
    TForm FForm{nullptr};
    std::map<std::string, int> Clicks;
};

// --- controls without hit-testing --------------------------------------------------------------

class ButtonInLayouts : public HitForwarding, public testing::WithParamInterface<int> {};

TEST_P(ButtonInLayouts, TheButtonTakesTheClickThroughLayoutsThatDoNotHitTest) {
    TControl* parent = &FForm;
    for (int i = 0; i < GetParam(); ++i) {
        auto* layout = Make<TLayout>("layout", {15, 10, 150, 150}, parent);
        ASSERT_FALSE(layout->HitTest()) << "a layout does not hit-test by default";
        parent = layout;
    }
    auto* button = Make<TButton>("button", {10, 20, 80, 30}, parent);
    ClickAt(button->AbsoluteRect().center());
    EXPECT_EQ(Clicks, (std::map<std::string, int>{{"button", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Nesting, ButtonInLayouts, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::to_string(i.param) + "Layouts";
                         });

TEST_F(HitForwarding, AControlAboveAButtonTakesTheClickOnlyWhenItHitTests) {
    auto* button = Make<TButton>("button", {20, 20, 100, 40});
    auto* text = Make<TText>("text", {10, 10, 120, 60});       // later sibling: above the button
    auto* layout = Make<TLayout>("layout", {0, 0, 200, 200});  // above both, without hit-testing
    layout->SetVisible(false);
    struct Case {
        const char* name;
        bool textHits;
        bool layoutAbove;
        std::map<std::string, int> expected;
    } cases[] = {
        {"text without hit test passes it down", false, false, {{"button", 1}}},
        {"text with hit test takes it", true, false, {{"text", 1}}},
        // Two controls that hand the press on lie above each other: each must look past both.
        {"a layout and the text pass it down", false, true, {{"button", 1}}},
        {"a layout passes it to the text", true, true, {{"text", 1}}},
    };
    for (const Case& c : cases) {
        text->SetHitTest(c.textHits);
        layout->SetVisible(c.layoutAbove);
        ClickAt(button->AbsoluteRect().center());
        EXPECT_EQ(Clicks, c.expected) << c.name;
    }
}

// An edit under a control that does not hit-test takes the focus from the press handed on to it,
// as from a press on itself: the typing then goes into it (the shop's count under its row's label).
TEST_F(HitForwarding, AnEditUnderAControlWithoutHitTestTakesTheFocus) {
    for (const char* kind : {"number box", "edit"}) {
        SCOPED_TRACE(kind);
        TControl* edit = std::string(kind) == "edit"
                             ? static_cast<TControl*>(Make<TEdit>("edit", {20, 20, 100, 30}))
                             : Make<TNumberBox>("count", {20, 20, 100, 30});
        Make<TText>("label", {0, 0, 200, 200})->SetHitTest(false);  // later sibling: above the edit
        ASSERT_FALSE(edit->IsFocused());
        ClickAt(edit->AbsoluteRect().center());
        EXPECT_TRUE(WaitFor([&] { return edit->IsFocused(); }));
        edit->ResetFocus();
    }
}

// Off until ForwardMouse stops touching its control after the hand-over: the fault corrupts the
// heap and takes the whole run down with it (run with --gtest_also_run_disabled_tests).
TEST_F(HitForwarding, TheButtonMayFreeTheControlThatHandedItTheClick) {
    auto* button = Make<TButton>("button", {20, 20, 100, 40});
    QPointer<TText> text = Make<TText>("text", {10, 10, 120, 60});
    text->SetHitTest(false);
    button->OnClick = [&](TObject*) {
        ++Clicks["button"];
        delete text.data();  // an overlay that goes away with the tap
    };
    ClickAt(button->AbsoluteRect().center());
    EXPECT_EQ(Clicks, (std::map<std::string, int>{{"button", 1}}));
    EXPECT_TRUE(text.isNull());
}

TEST_F(HitForwarding, TwoLayoutsWithoutHitTestOverNothingLetTheFormHaveTheClick) {
    // Screens are stacked full-size layouts that do not hit-test; a click on an empty spot.
    Make<TLayout>("screen1", {0, 0, 200, 200});
    Make<TLayout>("screen2", {0, 0, 200, 200});
    int formClicks = 0;
    FForm.OnClick = [&](TObject*) { ++formClicks; };
    ClickAt({100, 100});
    EXPECT_EQ(formClicks, 1);
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(HitForwarding, PressAndReleaseOverNothingReachTheParentOnce) {
    struct Case {
        const char* name;
        int layoutsBetween;  // layouts without hit-testing between the zone and the text
    } cases[] = {{"text right in the zone", 0}, {"text in a layout in the zone", 1}};
    for (const Case& c : cases) {
        auto* zone = Make<TLayout>("zone", {20, 30, 160, 140});
        zone->SetHitTest(true);
        std::vector<QPointF> downs, ups;
        zone->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float x, float y) {
            downs.push_back({x, y});
        };
        zone->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, float x, float y) {
            ups.push_back({x, y});
        };
        TControl* parent = zone;
        for (int i = 0; i < c.layoutsBetween; ++i)
            parent = Make<TLayout>("between", {5, 5, 150, 130}, parent);
        auto* text = Make<TText>("text", {10, 10, 60, 30}, parent);
        text->SetHitTest(false);

        QPointF at = text->AbsoluteRect().center();
        ClickAt(at);
        EXPECT_EQ(Clicks, (std::map<std::string, int>{{"zone", 1}})) << c.name;
        const std::vector<QPointF> inZone{at - zone->AbsoluteRect().topLeft()};
        EXPECT_EQ(downs, inZone) << c.name << ": the press, in the zone's coordinates";
        EXPECT_EQ(ups, inZone) << c.name << ": the release";
        delete zone;
    }
}

// --- a panel that does not clip its children ---------------------------------------------------

TEST_F(HitForwarding, ChildrenStickingOutOfAnUnclippedPanelAreShownAndTappedThere) {
    const TAlphaColor green = 0xFF00C000, red = 0xFFE00000;
    Box("below", {0, 70, 200, 130}, green);  // under the panel's lower part
    auto* panel = Make<TPanel>("panel", {20, 20, 120, 60});
    panel->SetClipChildren(false);
    Box("inside", {10, 10, 30, 20}, TAlphaColors::White, panel);
    auto* out = Box("out", {10, 40, 40, 58}, red, panel);  // ends 38 px below the panel
    ASSERT_EQ(panel->Height(), 60) << "the panel's own size stays";

    const QPoint onOut(50, 105), grownEmpty(110, 105), onPanel(110, 40);
    EXPECT_EQ(PixelAt(onOut), ToQColor(red)) << "the child is drawn below the panel's edge";
    EXPECT_EQ(PixelAt(grownEmpty), ToQColor(green)) << "the panel draws only its own rectangle";
    struct Case {
        const char* name;
        QPoint at;
        std::map<std::string, int> expected;
    } cases[] = {
        {"on the child outside the panel", onOut, {{"out", 1}}},
        {"next to it, where the panel grew", grownEmpty, {{"below", 1}}},
        {"on the panel itself", onPanel, {{"panel", 1}}},
    };
    for (const Case& c : cases) {
        ClickAt(c.at);
        EXPECT_EQ(Clicks, c.expected) << c.name;
    }

    out->SetVisible(false);
    ClickAt(onOut);
    EXPECT_EQ(Clicks, (std::map<std::string, int>{{"below", 1}})) << "a hidden child takes nothing there";
}

// --- the window ----------------------------------------------------------------------------------

TEST_F(HitForwarding, ResizingTheFormKeepsTheWindowWhereItIs) {
    FForm.move(40, 30);
    ASSERT_TRUE(WaitFor([&] { return FForm.pos() == QPoint(40, 30); }));
    struct Case {
        const char* name;
        std::function<void()> resize;
        QSize expected;
    } cases[] = {
        {"client width", [&] { FForm.SetClientWidth(250); }, {250, 200}},
        {"client height", [&] { FForm.SetClientHeight(260); }, {250, 260}},
        {"float size", [&] { FForm.SetSize(QSizeF(180, 190)); }, {180, 190}},
        {"by the window manager", [&] { FForm.resize(220, 230); }, {220, 230}},
    };
    for (const Case& c : cases) {
        c.resize();
        // The window system may answer a resize later: wait for the floats to follow.
        EXPECT_TRUE(WaitFor([&] {
            return FForm.size() == c.expected && QSizeF(FForm.Width(), FForm.Height()) == QSizeF(c.expected);
        })) << c.name;
        EXPECT_EQ(FForm.pos(), QPoint(40, 30)) << c.name << ": now at " << FForm.x() << "," << FForm.y();
    }
}

}  // namespace

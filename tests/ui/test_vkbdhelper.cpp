// The on-screen keyboard handler, driven by the test keyboard: a focused edit in a scroll box is
// scrolled above the keyboard, one outside a suitable scroll box is lifted with the form's
// content in a helper layout, and both are undone when the keyboard hides.
#include "tests/support/test_env.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/messages.h"
#include "ui/scrollbox.h"
#include "ui/shapes.h"
#include "ui/vkbdhelper.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

constexpr int kWidth = 300, kHeight = 400;
// With the default keyboard top of 250, an edit whose bottom lies below 250 is covered, and one
// whose bottom lies above it is left in place.
constexpr int kKeyboardHeight = 150;  // its top at 250 on the full-height form

// A shown, active form with its background, and the handler under test.
class KeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        FForm.SetClientWidth(kWidth);
        FForm.SetClientHeight(kHeight);
        FBackground = Make<TRectangle>(&FForm, {0, 0, 10, 10});
        // Contents alignment keeps the background filling the form, and the lift tests expect it
        // to stay a direct child of the form rather than move into the helper layout.
        FBackground->SetAlign(TAlignLayout::Contents);
        FForm.SetVisible(true);
        FForm.activateWindow();
        // The focus checks in FocusedEdit depend on an active window, so the test stops here if
        // the form never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
    }
    void TearDown() override {
        // Calling VirtualKeyboardService() from every test suggests one shared service, so a
        // keyboard left shown would otherwise carry into the next test's state.
        if (VirtualKeyboardService().IsShown()) VirtualKeyboardService().HideTestKeyboard();
    }
    template <class T>
    T* Make(TFmxObject* parent, QRectF r) {
        // The form is each control's owner as well as the source of its parent, so the form frees
        // it and it appears in FForm.ComponentList().
        auto* c = new T(&FForm);
        c->SetParent(parent);
        c->SetBoundsRect(r);
        return c;
    }
    TEdit* FocusedEdit(TFmxObject* parent, float y) {
        auto* edit = Make<TEdit>(parent, {10, y, 200, 30});
        edit->SetFocus();
        EXPECT_TRUE(edit->IsFocused());
        return edit;
    }
    // The keyboard across the bottom of the client area, given in client coordinates.
    void ShowKeyboard(int top = kHeight - kKeyboardHeight) {
        // ShowTestKeyboard takes screen coordinates. With the default top of 250, the rectangle is
        // the client area's strip from 250 to 400, which is 150 high and 300 wide.
        QPoint origin = FForm.mapToGlobal(QPoint(0, top));
        VirtualKeyboardService().ShowTestKeyboard(QRect(origin, QSize(kWidth, kHeight - top)));
    }
    // The bottom edge in form coordinates, which is compared directly with the keyboard's top in
    // client coordinates.
    static float Bottom(TControl* c) { return float(c->AbsoluteRect().bottom()); }
    QStringList HelperLayouts() const {
        QStringList names;
        // Helper layouts are recognised only by this name prefix, and the tests expect them
        // numbered from 0 in the order they are made.
        for (TComponent* c : FForm.ComponentList())
            if (c->Name().startsWith("ltVKBHelperLayout")) names << c->Name();
        return names;
    }

    TForm FForm{nullptr};
    TRectangle* FBackground = nullptr;
    // Constructed with no owner and held in a unique_ptr so that one test can free it before the
    // fixture ends.
    std::unique_ptr<TVKStateHandler> FHandler = std::make_unique<TVKStateHandler>(nullptr);
};

// --- scroll box -------------------------------------------------------------------------------

struct ScrollCase {
    const char* name;
    float editY;     // in the box's content
    float scrolled;  // the viewport's y afterwards
};

class ScrollBoxCases : public KeyboardTest, public testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollBoxCases, OnlyTheBoxScrollsByTheOverlapAndItsOwnBoundsHandlerComesBack) {
    const ScrollCase& c = GetParam();
    auto* box = Make<TVertScrollBox>(&FForm, {0, 0, kWidth, kHeight});
    auto* label = Make<TRectangle>(&FForm, {0, 0, 50, 20});
    int ownCalls = 0;
    // Counts calls to the box's own handler, to show whether the keyboard handler has replaced it.
    box->OnCalcContentBounds = [&](TObject*, QRectF&) { ++ownCalls; };
    TEdit* edit = FocusedEdit(box, c.editY);

    ShowKeyboard();
    EXPECT_EQ(FHandler->LastControl(), box) << "a suitable box is hooked even when nothing scrolls";
    // For an edit at 300, the bottom is 330, so the overlap with the keyboard top at 250 is 80 and
    // the viewport scrolls by 80. For an edit at 100, the bottom is 130, and the viewport stays at
    // 0.
    EXPECT_EQ(box->ViewportPosition().y(), c.scrolled);
    EXPECT_EQ(Bottom(edit), c.editY + 30 - c.scrolled)
        << "under the keyboard: its bottom on the keyboard's top";
    // Resetting the count ensures only calls made by the next ContentBounds query are counted.
    ownCalls = 0;
    // Twice the box's height of 400 gives 800, enough room to scroll any edit inside it above the
    // keyboard.
    EXPECT_EQ(box->ContentBounds().bottom(), 2.0 * kHeight) << "room to scroll: twice the box";
    EXPECT_EQ(ownCalls, 0) << "the box's own handler waits while hooked";
    EXPECT_EQ(label->Parent(), &FForm);
    EXPECT_EQ(label->Position(), QPointF(0, 0));
    EXPECT_TRUE(HelperLayouts().isEmpty());

    VirtualKeyboardService().HideTestKeyboard();
    EXPECT_EQ(FHandler->LastControl(), nullptr);
    EXPECT_TRUE(FHandler->VKBounds().isEmpty());
    // Queries the bounds again only so that the restored handler gets a chance to run.
    box->ContentBounds();
    EXPECT_GT(ownCalls, 0) << "its own handler is back";
}

INSTANTIATE_TEST_SUITE_P(Keyboard, ScrollBoxCases,
                         testing::Values(ScrollCase{"EditUnderTheKeyboard", 300, 80},
                                         ScrollCase{"EditAboveTheKeyboard", 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, AScrollBoxTooLowToShowTheEditAboveTheKeyboardIsPassedOver) {
    // The box starts below the keyboard's top less the edit's height: the form's content is lifted.
    auto* box = Make<TVertScrollBox>(&FForm, {0, 230, kWidth, 170});
    TEdit* edit = FocusedEdit(box, 100);
    ShowKeyboard();
    // The box's top at 230 is below 250 − 30 = 220, so the box is not scrolled at all.
    EXPECT_EQ(box->ViewportPosition().y(), 0);
    ASSERT_EQ(HelperLayouts(), QStringList{"ltVKBHelperLayout0"});
    EXPECT_EQ(FHandler->LastControl()->Name(), "ltVKBHelperLayout0");
    // The edit's bottom starts at 230 + 100 + 30 = 360; the helper layout lifts it by 110 so that
    // the bottom lands on 250.
    EXPECT_EQ(Bottom(edit), float(kHeight - kKeyboardHeight));
}

// --- helper layout ----------------------------------------------------------------------------

struct LiftCase {
    const char* name;
    float editY;
    float lifted;  // the helper layout's y afterwards
};

class LiftCases : public KeyboardTest, public testing::WithParamInterface<LiftCase> {};

TEST_P(LiftCases, TheFormsContentMovesIntoAHelperLayoutThatLiftsAndFillsTheFormAgain) {
    const LiftCase& c = GetParam();
    auto* marked = Make<TRectangle>(&FForm, {0, 380, kWidth, 20});
    // This tag value is what the checks below treat as marked, so this rectangle stays on the
    // form.
    marked->SetTagFloat(-1.5f);
    auto* top = Make<TRectangle>(&FForm, {0, 0, kWidth, 40});
    top->SetAlign(TAlignLayout::Top);
    auto* panel = Make<TRectangle>(&FForm, {0, 100, kWidth, 200});
    auto* side = Make<TRectangle>(&FForm, {0, 300, 40, 40});
    TEdit* edit = FocusedEdit(&FForm, c.editY);

    ShowKeyboard();
    ASSERT_EQ(HelperLayouts(), QStringList{"ltVKBHelperLayout0"});
    auto* layout = static_cast<TLayout*>(FForm.FindComponent("ltVKBHelperLayout0"));
    EXPECT_EQ(FHandler->LastControl(), layout);
    EXPECT_EQ(layout->ChildList(), (std::vector<TFmxObject*>{top, panel, side, edit}))
        << "every other child, in order";
    // Only the background and the marked rectangle remain on the form, with the helper layout
    // added after them.
    EXPECT_EQ(FForm.ChildList(), (std::vector<TFmxObject*>{FBackground, marked, layout}));
    // For an edit at 340, the bottom is 370, so the layout is lifted by 370 − 250 = 120. For an
    // edit at 200, the bottom is 230, above the keyboard, and the layout stays at 0.
    EXPECT_EQ(layout->Y(), c.lifted);
    EXPECT_EQ(Bottom(edit), c.editY + 30 + c.lifted)
        << "under the keyboard: its bottom on the keyboard's top";
    EXPECT_EQ(FBackground->BoundsRect(), QRectF(0, 0, kWidth, kHeight)) << "the background stays";
    EXPECT_EQ(marked->BoundsRect(), QRectF(0, 380, kWidth, 20)) << "marked objects stay";
    EXPECT_EQ(top->BoundsRect(), QRectF(0, 0, kWidth, 40)) << "aligned children keep their place";
    EXPECT_TRUE(edit->IsFocused()) << "the edit keeps the focus while it moves";

    VirtualKeyboardService().HideTestKeyboard();
    EXPECT_EQ(FHandler->LastControl(), nullptr);
    // Hiding the keyboard does not remove the layout: it returns to Client alignment, filling the
    // whole 300 by 400 client area again.
    EXPECT_EQ(layout->Align(), TAlignLayout::Client);
    EXPECT_EQ(layout->BoundsRect(), QRectF(0, 0, kWidth, kHeight));
    EXPECT_EQ(Bottom(edit), c.editY + 30);
    EXPECT_EQ(layout->Parent(), &FForm) << "the helper layout stays as the content's holder";
}

INSTANTIATE_TEST_SUITE_P(Keyboard, LiftCases,
                         testing::Values(LiftCase{"EditUnderTheKeyboard", 340, -120},
                                         LiftCase{"EditAboveTheKeyboard", 200, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, TheHelperLayoutIsReusedUntilTheFormGainsAnotherChild) {
    TEdit* edit = FocusedEdit(&FForm, 340);
    ShowKeyboard();
    VirtualKeyboardService().HideTestKeyboard();
    ShowKeyboard();
    // A second show with the same children finds the existing layout and creates no new one.
    EXPECT_EQ(HelperLayouts(), QStringList{"ltVKBHelperLayout0"}) << "nothing else was added";
    auto* first = static_cast<TLayout*>(FForm.FindComponent("ltVKBHelperLayout0"));
    VirtualKeyboardService().HideTestKeyboard();

    auto* added = Make<TRectangle>(&FForm, {0, 0, 20, 20});
    ShowKeyboard();
    ASSERT_EQ(HelperLayouts(), (QStringList{"ltVKBHelperLayout0", "ltVKBHelperLayout1"}));
    auto* second = static_cast<TLayout*>(FForm.FindComponent("ltVKBHelperLayout1"));
    // The new layout wraps the first one together with the child added since, keeping their order.
    EXPECT_EQ(second->ChildList(), (std::vector<TFmxObject*>{first, added}));
    EXPECT_EQ(FHandler->LastControl(), second);
    // The edit at 340 still needs the same lift of 120 as before.
    EXPECT_EQ(second->Y(), -120);
    EXPECT_EQ(Bottom(edit), float(kHeight - kKeyboardHeight));
}

TEST_F(KeyboardTest, WithoutAFocusedControlNothingHappens) {
    auto* panel = Make<TRectangle>(&FForm, {0, 300, kWidth, 100});
    ShowKeyboard();
    // With no focused control, nothing is hooked and no helper layout is made.
    EXPECT_EQ(FHandler->LastControl(), nullptr);
    EXPECT_TRUE(HelperLayouts().isEmpty());
    EXPECT_EQ(panel->Parent(), &FForm);
}

// --- the hooked control goes away ---------------------------------------------------------------

TEST_F(KeyboardTest, AHookedControlThatIsDestroyedIsReleased) {
    auto* box = Make<TVertScrollBox>(&FForm, {0, 0, kWidth, kHeight});
    FocusedEdit(box, 300);
    ShowKeyboard();
    ASSERT_EQ(FHandler->LastControl(), box);
    delete box;
    // Destroying the hooked control must clear the handler's reference to it immediately.
    EXPECT_EQ(FHandler->LastControl(), nullptr);
    VirtualKeyboardService().HideTestKeyboard();  // must not reach the destroyed box

    FocusedEdit(&FForm, 340);
    ShowKeyboard();
    auto* layout = dynamic_cast<TLayout*>(FHandler->LastControl());
    ASSERT_NE(layout, nullptr);
    // A helper layout that is destroyed is released in the same way as the box.
    delete layout;
    EXPECT_EQ(FHandler->LastControl(), nullptr);
    VirtualKeyboardService().HideTestKeyboard();
}

TEST_F(KeyboardTest, AHandlerFreedWhileHookedGivesTheScrollBoxItsOwnHandlerBack) {
    auto* box = Make<TVertScrollBox>(&FForm, {0, 0, kWidth, kHeight});
    bool own = false;
    box->OnCalcContentBounds = [&](TObject*, QRectF&) { own = true; };
    FocusedEdit(box, 300);
    FHandler.reset();  // the one handler is the one freed
    {
        // This handler lives only within the block, so it is destroyed while the box is still
        // hooked.
        TVKStateHandler handler(nullptr);
        ShowKeyboard();
        ASSERT_EQ(handler.LastControl(), box);
    }
    own = false;
    // The box's own handler running again shows that the destroyed handler put it back.
    box->ContentBounds();
    EXPECT_TRUE(own);
}

// --- window size --------------------------------------------------------------------------------

TEST_F(KeyboardTest, AResizeWhileShownReAnchorsTheKeyboardAndLiftsAgain) {
    std::vector<std::pair<TObject*, QRect>> shown;
    TMessageManager& m = TMessageManager::DefaultManager();
    // Records only the messages announcing a visible keyboard, together with their sender and
    // bounds.
    int id =
        m.SubscribeToMessage<TVKStateChangeMessage>([&](TObject* sender, const TVKStateChangeMessage& msg) {
            if (msg.KeyboardVisible) shown.emplace_back(sender, msg.KeyboardBounds);
        });
    // Unsubscribing in a destructor also happens when an ASSERT ends the test early.
    struct Unsubscribe {
        int id;
        ~Unsubscribe() { TMessageManager::DefaultManager().Unsubscribe(id); }
    } unsubscribe{id};
    TEdit* edit = FocusedEdit(&FForm, 340);

    FForm.SetClientHeight(kHeight + 100);
    // Resizing the form while no keyboard is shown sends no keyboard message.
    EXPECT_TRUE(shown.empty()) << "no keyboard, nothing to re-anchor";

    FForm.SetClientHeight(kHeight);
    ShowKeyboard(300);  // 100 high
    // A keyboard top of 300 leaves the keyboard 100 high, and the edit's bottom of 370 is lifted
    // onto 300.
    EXPECT_EQ(Bottom(edit), 300);
    shown.clear();
    FForm.SetClientWidth(kWidth + 40);
    // The form becomes 340 by 360, so the keyboard is re-anchored at 360 − 100 = 260 and widened
    // to 340.
    FForm.SetClientHeight(360);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().first, &FForm);
    EXPECT_EQ(shown.back().second, QRect(FForm.mapToGlobal(QPoint(0, 260)), QSize(kWidth + 40, 100)))
        << "full client width, on the client area's bottom, same height";
    // The handler keeps the keyboard's bounds in client coordinates, while the message carries
    // screen coordinates.
    EXPECT_EQ(FHandler->VKBounds(), QRectF(0, 260, kWidth + 40, 100));
    // The edit is lifted again, now by 110, so that its bottom meets the new keyboard top at 260.
    EXPECT_EQ(Bottom(edit), 260) << "lifted anew";
}

}  // namespace

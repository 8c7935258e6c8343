// The window opens within the free area of its screen, whatever the design size.
#include "tests/support/test_env.h"
#include "ui/form.h"

#include <gtest/gtest.h>
#include <QScreen>
#include <QTest>

namespace {

struct FitCase {
    const char* name;
    int width, height;  // the design size; negative: that many pixels more than the screen has
};

class WindowFit : public testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, TheWindowOpensNoLargerThanTheScreensFreeArea) {
    TForm form(nullptr);
    const QSize free = form.screen()->availableGeometry().size();
    const FitCase c = GetParam();
    const int w = c.width < 0 ? free.width() - c.width : c.width;
    const int h = c.height < 0 ? free.height() - c.height : c.height;
    form.SetClientWidth(w);
    form.SetClientHeight(h);
    form.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect outer = form.frameGeometry();
    EXPECT_TRUE(form.screen()->availableGeometry().contains(outer))
        << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    // A side that fits keeps its design size; one that does not takes the room that the frame leaves.
    const QSize frame = outer.size() - form.size();
    EXPECT_EQ(form.ClientWidth(), c.width < 0 ? free.width() - frame.width() : w);
    EXPECT_EQ(form.ClientHeight(), c.height < 0 ? free.height() - frame.height() : h);
    EXPECT_EQ(form.size(), QSize(form.ClientWidth(), form.ClientHeight()))
        << "the controls follow the window";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFit,
                         testing::Values(FitCase{"DesignSizeFits", 356, 299}, FitCase{"TooHigh", 356, -200},
                                         FitCase{"TooWide", -300, 200},
                                         FitCase{"TooLargeBothWays", -10, -10}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

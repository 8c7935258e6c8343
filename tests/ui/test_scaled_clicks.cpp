// Clicks inside a scrolling box on a scaled screen (QT_SCALE_FACTOR, as a HiDPI desktop gives):
// each scale runs in a process of its own, since the factor is read when the application starts.
// The clicks go through the window system's input path, so the scroller's gesture sees them.
#define QTEST_QPA_MOUSE_HANDLING
#include "tests/support/test_env.h"
#include "ui/button.h"
#include "ui/form.h"
#include "ui/numberbox.h"
#include "ui/scrollbox.h"
#include "ui/switch.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QScroller>
#include <QTest>

namespace {

constexpr char kScaleVariable[] = "KORVALEND_CLICK_SCALE";

// Runs in the child process only: the parent below sets the scale and names this test.
TEST(ClicksAtOneScale, EveryControlInAScrollingBoxActs) {
    const QByteArray scale = qgetenv(kScaleVariable);
    if (scale.isEmpty()) GTEST_SKIP() << "run by ScaledClicks with a scale factor";

    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(400);
    form.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_DOUBLE_EQ(form.devicePixelRatioF(), scale.toDouble());

    auto* box = new TVertScrollBox(&form);
    box->SetParent(&form);
    box->SetBoundsRect({0, 0, 200, 200});
    auto row = [&](int i) {
        auto* r = new TLayout(&form);
        r->SetParent(box);
        r->SetBoundsRect({0, float(i) * 50, 200, 50});
        r->SetAlign(TAlignLayout::Top);
        return r;
    };
    for (int i = 0; i < 3; ++i) row(i);
    auto* button = new TButton(&form);
    button->SetParent(row(3));
    button->SetBoundsRect({20, 5, 120, 40});
    auto* toggle = new TSwitch(&form);
    toggle->SetParent(row(4));
    toggle->SetBoundsRect({20, 10, 60, 30});
    auto* count = new TNumberBox(&form);
    count->SetParent(row(5));
    count->SetBoundsRect({20, 10, 120, 30});
    for (int i = 6; i < 10; ++i) row(i);
    box->SetViewportPosition({0, 130});
    ASSERT_EQ(box->ViewportPosition().y(), 130) << "the box scrolls";

    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    auto centre = [&](TControl* c) { return form.mapFromGlobal(c->mapToGlobal(c->rect().center())); };

    QTest::mouseClick(&form, Qt::LeftButton, {}, centre(button));
    EXPECT_TRUE(WaitFor([&] { return clicks == 1; })) << "the button";
    QTest::mouseClick(&form, Qt::LeftButton, {}, centre(toggle));
    EXPECT_TRUE(WaitFor([&] { return toggle->IsChecked(); })) << "the switch";

    QTest::mouseClick(&form, Qt::LeftButton, {}, centre(count));
    EXPECT_TRUE(WaitFor([&] { return count->IsFocused(); })) << "the count's edit takes the typing";

    // A drag that starts on the button scrolls the box and is no click. It moves on at once (Qt
    // drops a gesture left undecided for long) and is held until the scroller has moved the content.
    const QPoint from = centre(button);
    QTest::mousePress(&form, Qt::LeftButton, {}, from);
    QTest::mouseMove(&form, from - QPoint(0, 30));
    QTest::mouseMove(&form, from - QPoint(0, 60));
    EXPECT_TRUE(WaitFor([&] { return box->ViewportPosition().y() > 130; })) << "the drag scrolls";
    QTest::mouseRelease(&form, Qt::LeftButton, {}, from - QPoint(0, 60));
    EXPECT_EQ(clicks, 1) << "the drag clicked the button";
    EXPECT_FALSE(button->IsDown()) << "the button looks pressed after the drag";
}

class ScaledClicks : public testing::TestWithParam<const char*> {};

TEST_P(ScaledClicks, EveryControlInAScrollingBoxActs) {
    QProcess child;
    QProcessEnvironment env = ChildTestEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(GetParam()));
    env.insert(QString::fromLatin1(kScaleVariable), QString::fromLatin1(GetParam()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ClicksAtOneScale.EveryControlInAScrollingBoxActs")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledClicks, testing::Values("1", "1.5", "2"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param).replace('.', '_').toStdString();
                         });

}  // namespace

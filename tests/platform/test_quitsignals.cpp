// The quit signals on a real process: a process serving its loop ends through its own action; one
// whose main thread never comes back to the loop still ends, by itself, shortly after the signal.
#include "platform/quitsignals.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

namespace {

// Far above the grace time, so that a busy machine cannot fail the test.
constexpr int kEndsMs = 30000;

struct QuitCase {
    const char* Mode;
    int Signal;
    int ExitCode;  // the action's own end is 0; the process's own end is 128 + the signal
};

TEST(QuitSignals, TheProcessEndsAfterAQuitSignalEvenWithItsMainThreadBlocked) {
    const QuitCase cases[] = {
        {"idle", SIGTERM, 0},
        {"idle", SIGINT, 0},
        {"blocked", SIGTERM, 128 + SIGTERM},
        {"blocked", SIGINT, 128 + SIGINT},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Mode << " signal " << c.Signal);
        QProcess helper;
        helper.start(QStringLiteral(QUIT_HELPER_PATH), {QString::fromLatin1(c.Mode)});
        ASSERT_TRUE(helper.waitForStarted(kEndsMs));
        while (!helper.readAllStandardOutput().contains("ready"))
            ASSERT_TRUE(helper.waitForReadyRead(kEndsMs));
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(pid_t(helper.processId()), c.Signal);
        const bool ended = helper.waitForFinished(kEndsMs);
        if (!ended) helper.kill();
        ASSERT_TRUE(ended) << "still running " << sinceSignal.elapsed() << " ms after the signal";
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.exitCode(), c.ExitCode);
        RecordProperty(std::string(c.Mode) + "_" + std::to_string(c.Signal) + "_ms",
                       int(sinceSignal.elapsed()));
    }
}

}  // namespace

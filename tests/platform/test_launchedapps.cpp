// The running programs of the current user, from a made-up /proc and from the real one.
#include "platform/launchedapps.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Builds a fake proc root: one folder per process with the files the reader looks at.
class FakeProc {
public:
    // Adds one process folder. A negative uid skips the status file, an empty exeTarget skips the
    // exe link, and an empty comm skips comm. The Uid line carries the uid followed by three more
    // fields.
    void Add(const QString& pid, qint64 uid, const QString& exeTarget, const QByteArray& comm = {}) {
        const QString dir = FRoot.filePath(pid);
        QDir().mkpath(dir);
        if (uid >= 0)
            Write(dir + QStringLiteral("/status"),
                  "Name:\tx\nUid:\t" + QByteArray::number(uid) + "\t0\t0\t0\n");
        // QFile::link makes a symbolic link whose target need not exist, like the exe link of a
        // process whose file is gone.
        if (!exeTarget.isEmpty()) QFile::link(exeTarget, dir + QStringLiteral("/exe"));
        if (!comm.isEmpty()) Write(dir + QStringLiteral("/comm"), comm);
    }
    QString Root() const { return FRoot.path(); }

private:
    // Write failures are ignored; the test's expected list would show any effect of them.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    QTemporaryDir FRoot;
};

}  // namespace

TEST(LaunchedApps, ReadsTheCurrentUsersProcessesInPidOrder) {
    const qint64 me = ::getuid();
    FakeProc proc;
    // With the pids sorted as numbers (20, 30, 40, 50, 60, 100), 20 yields its comm without the
    // newline, 30 has another uid, 40 drops " (deleted)", 50 has no status, 60 has neither name,
    // and 100 yields its exe file name. "self" is not a pid. Sorted as text, 100 would come before
    // 20.
    proc.Add(QStringLiteral("100"), me, QStringLiteral("/opt/game/Korvalend"));
    proc.Add(QStringLiteral("20"), me, QString(), "Korvalend\n");  // executable unreadable: comm
    proc.Add(QStringLiteral("30"), me + 1, QStringLiteral("/usr/bin/someone-else"));
    proc.Add(QStringLiteral("40"), me, QStringLiteral("/usr/bin/korvalend-tool (deleted)"));
    proc.Add(QStringLiteral("50"), -1, QStringLiteral("/usr/bin/no-status"));
    proc.Add(QStringLiteral("60"), me, QString());  // no identifier at all
    proc.Add(QStringLiteral("self"), me, QStringLiteral("/usr/bin/not-a-pid"));

    // The list starts non-empty to show that FromProc appends rather than replaces.
    QStringList list{QStringLiteral("already there")};
    LaunchedApps::FromProc(list, proc.Root(), uint(me));
    EXPECT_EQ(list, QStringList({QStringLiteral("already there"), QStringLiteral("Korvalend"),
                                 QStringLiteral("korvalend-tool"), QStringLiteral("Korvalend")}));
}

TEST(LaunchedApps, MissingProcRootGivesNothing) {
    QStringList list;
    // A missing root leaves the list empty without raising.
    LaunchedApps::FromProc(list, QStringLiteral("/nonexistent/proc"), ::getuid());
    EXPECT_TRUE(list.isEmpty());
}

TEST(LaunchedApps, RealProcShowsThisProgramAndAChild) {
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());
    QStringList list;
    LaunchedApps::Collect(list);
    // The child is killed only after Collect, and waitForFinished reaps it.
    child.kill();
    child.waitForFinished();
    EXPECT_TRUE(list.contains(QStringLiteral("sleep"))) << list.join(u' ').toStdString();
    EXPECT_TRUE(list.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

TEST(LaunchedApps, CollectorCanBeInjected) {
    // The injected collector's entries are kept as given, duplicates included.
    LaunchedApps::SetCollector(
        [](QStringList& l) { l << QStringLiteral("Korvalend") << QStringLiteral("Korvalend"); });
    QStringList list;
    LaunchedApps::Collect(list);
    // The empty function restores the /proc reader, before any check runs, so later tests see the
    // real collector.
    LaunchedApps::SetCollector({});
    EXPECT_EQ(list.count(QStringLiteral("Korvalend")), 2);
    QStringList real;
    LaunchedApps::Collect(real);
    EXPECT_FALSE(real.isEmpty()) << "the /proc reader is back";
}

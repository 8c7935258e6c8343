// The credential store: the real Secret Service of the test session, a call that serves none of
// its thread's events, and the bounded failure without a bus or with one that never answers
// (checked in a child process, since the bus connection is per process).
#include "platform/credentials.h"
#include "tests/support/memory_credential_store.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

const char kChildFlag[] = "KORVALEND_TEST_CREDENTIALS_NO_BUS";
const QString kSecret = QStringLiteral("пароль=;,\"секрет\" ");

QString Account() {
    return QStringLiteral("netplat-test-%1").arg(QCoreApplication::applicationPid());
}

}  // namespace

TEST(Credentials, SaveReadReplaceDeleteInTheSessionStore) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no session bus: the store exists inside scripts/test's session";
    KeychainCredentialStore store(QStringLiteral("Korvalend-test"));
    ASSERT_TRUE(store.Save(Account(), kSecret));
    EXPECT_EQ(store.Read(Account()), kSecret);
    ASSERT_TRUE(store.Save(Account(), QStringLiteral("second")));
    EXPECT_EQ(store.Read(Account()), QStringLiteral("second"));
    EXPECT_EQ(store.Read(Account() + QStringLiteral("-other")), std::nullopt);
    EXPECT_TRUE(store.Delete(Account()));
    EXPECT_EQ(store.Read(Account()), std::nullopt);
    EXPECT_TRUE(store.Delete(Account())) << "a missing entry counts as deleted";
}

// A call blocks like the system call it stands for: a timer that falls due and a call queued on
// the thread meanwhile run only once it has returned.
TEST(Credentials, ACallServesNoEventOfItsThread) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no session bus: the store exists inside scripts/test's session";
    KeychainCredentialStore store(QStringLiteral("Korvalend-test"));
    const struct {
        const char* What;
        std::function<void()> Call;
    } calls[] = {
        {"save", [&] { EXPECT_TRUE(store.Save(Account(), kSecret)); }},
        {"read", [&] { EXPECT_EQ(store.Read(Account()), kSecret); }},
        {"delete", [&] { EXPECT_TRUE(store.Delete(Account())); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.What);
        bool timerFired = false, queuedRan = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] { timerFired = true; });
        timer.start(0);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { queuedRan = true; }, Qt::QueuedConnection);
        c.Call();
        EXPECT_FALSE(timerFired) << "the timer fired inside the call";
        EXPECT_FALSE(queuedRan) << "the queued call ran inside the call";
        EXPECT_TRUE(WaitFor([&] { return timerFired && queuedRan; }));
    }
}

// Without a bus, or with a bus that takes the connection and never answers, every call fails
// within its bound, and the password shows up nowhere in the output. The test runs itself again
// in a child for each.
TEST(Credentials, NoAnswerFromTheBusMeansNotSavedAndNothingLeaks) {
    if (qEnvironmentVariableIsSet(kChildFlag)) {
        KeychainCredentialStore store(QStringLiteral("Korvalend-test"), 3000);
        EXPECT_FALSE(store.Save(Account(), kSecret));
        EXPECT_EQ(store.Read(Account()), std::nullopt);
        EXPECT_FALSE(store.Delete(Account()));
        return;
    }
    QTemporaryDir runtime;
    // Listens and never accepts: the kernel completes the connection, no one ever answers on it.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(runtime.filePath(QStringLiteral("silent-bus"))));
    const struct {
        const char* What;
        QString Address;  // empty: none
    } buses[] = {
        {"no bus", QString()},
        {"a bus that never answers", QStringLiteral("unix:path=") + silent.fullServerName()},
    };
    for (const auto& bus : buses) {
        SCOPED_TRACE(bus.What);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        if (!bus.Address.isEmpty()) env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());  // no $XDG_RUNTIME_DIR/bus either
        env.insert(QString::fromLatin1(kChildFlag), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=Credentials.NoAnswerFromTheBusMeansNotSavedAndNothingLeaks")});
        ASSERT_TRUE(child.waitForFinished(30000)) << "store calls did not end within their bounds";
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        EXPECT_FALSE(output.contains(kSecret.trimmed())) << "the password reached the output";
    }
}

TEST(Credentials, ProgramStoreCanBeReplacedByAFake) {
    MemoryCredentialStore fake;
    Credentials::SetStore(&fake);
    EXPECT_TRUE(Credentials::Save(QStringLiteral("bob"), QStringLiteral("pw")));
    EXPECT_EQ(Credentials::Read(QStringLiteral("bob")), QStringLiteral("pw"));
    fake.Refuse(true);
    EXPECT_FALSE(Credentials::Save(QStringLiteral("bob"), QStringLiteral("new")));
    EXPECT_EQ(Credentials::Read(QStringLiteral("bob")), std::nullopt);
    fake.Refuse(false);
    EXPECT_TRUE(Credentials::Delete(QStringLiteral("bob")));
    EXPECT_EQ(Credentials::Read(QStringLiteral("bob")), std::nullopt);
    Credentials::SetStore(nullptr);
    EXPECT_NE(&Credentials::Store(), static_cast<ICredentialStore*>(&fake));
}

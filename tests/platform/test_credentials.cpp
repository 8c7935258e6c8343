// The credential store: the real Secret Service of the test session, and the bounded failure
// without any session bus (checked in a child process, since the bus connection is per process).
#include "platform/credentials.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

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

// Without a bus every call fails within its bound, and the password shows up nowhere in the
// output. The test runs itself again in a child with no bus to reach.
TEST(Credentials, NoSessionBusMeansNotSavedAndNothingLeaks) {
    if (qEnvironmentVariableIsSet(kChildFlag)) {
        KeychainCredentialStore store(QStringLiteral("Korvalend-test"), 3000);
        EXPECT_FALSE(store.Save(Account(), kSecret));
        EXPECT_EQ(store.Read(Account()), std::nullopt);
        EXPECT_FALSE(store.Delete(Account()));
        return;
    }
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());  // no $XDG_RUNTIME_DIR/bus either
    env.insert(QString::fromLatin1(kChildFlag), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Credentials.NoSessionBusMeansNotSavedAndNothingLeaks")});
    ASSERT_TRUE(child.waitForFinished(30000)) << "a store call without a bus did not end within its bound";
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_FALSE(output.contains(kSecret.trimmed())) << "the password reached the output";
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

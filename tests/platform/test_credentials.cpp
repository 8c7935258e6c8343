// The credential store: the real Secret Service of the test session, answers that come after the
// call, and the failure without a bus or with one that never answers (checked in a child process,
// since the bus connection is per process).
#include "platform/credentials.h"
#include "tests/support/memory_credential_store.h"
#include "tests/support/silent_bus.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QProcess>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

namespace {

const char kChildFlag[] = "KORVALEND_TEST_CREDENTIALS_NO_BUS";
const QString kSecret = QStringLiteral("пароль=;,\"секрет\" ");

QString Account() {
    return QStringLiteral("netplat-test-%1").arg(QCoreApplication::applicationPid());
}

// A call's answer, waited for with a bound while the test's thread serves its events.
template <class TValue>
class Answer {
public:
    std::function<void(TValue)> Take() {
        return [state = FState](TValue value) {
            QMutexLocker l(&state->lock);
            state->value = std::move(value);
        };
    }
    // The answer, or none when it did not come within the bound.
    std::optional<TValue> Wait(int timeoutMs = 10000) {
        WaitFor(
            [&] {
                QMutexLocker l(&FState->lock);
                return FState->value.has_value();
            },
            timeoutMs);
        QMutexLocker l(&FState->lock);
        return FState->value;
    }

private:
    struct State {
        QMutex lock;
        std::optional<TValue> value;
    };
    std::shared_ptr<State> FState = std::make_shared<State>();
};

bool Saved(ICredentialStore& store, const QString& password) {
    Answer<bool> a;
    store.Save(Account(), password, a.Take());
    return a.Wait().value_or(false);
}
std::optional<QString> ReadBack(ICredentialStore& store, const QString& account = Account()) {
    Answer<std::optional<QString>> a;
    store.Read(account, a.Take());
    return a.Wait().value_or(QStringLiteral("(no answer)"));
}
bool Deleted(ICredentialStore& store) {
    Answer<bool> a;
    store.Delete(Account(), a.Take());
    return a.Wait().value_or(false);
}

}  // namespace

TEST(Credentials, SaveReadReplaceDeleteInTheSessionStore) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no session bus: the store exists inside scripts/test's session";
    KeychainCredentialStore store(QStringLiteral("Korvalend-test"));
    ASSERT_TRUE(Saved(store, kSecret));
    EXPECT_EQ(ReadBack(store), kSecret);
    ASSERT_TRUE(Saved(store, QStringLiteral("second")));
    EXPECT_EQ(ReadBack(store), QStringLiteral("second"));
    EXPECT_EQ(ReadBack(store, Account() + QStringLiteral("-other")), std::nullopt);
    EXPECT_TRUE(Deleted(store));
    EXPECT_EQ(ReadBack(store), std::nullopt);
    EXPECT_TRUE(Deleted(store)) << "a missing entry counts as deleted";
}

// The program's calls return before the store answers, whatever the store: the answer comes on
// the main thread later, never inside the call, so no call holds up the window or runs its
// events inside it.
TEST(Credentials, TheProgramsCallsAnswerOnTheMainThreadAfterTheyReturn) {
    const bool bus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    KeychainCredentialStore keychain(QStringLiteral("Korvalend-test"));
    MemoryCredentialStore memory;
    const struct {
        const char* What;
        ICredentialStore* Store;
    } stores[] = {{"the session store", bus ? &keychain : nullptr},
                  {"a store that answers inside the call", &memory}};
    for (const auto& s : stores) {
        if (!s.Store) continue;
        SCOPED_TRACE(s.What);
        Credentials::SetStore(s.Store);
        QStringList answers;
        bool onMainThread = true;
        const auto note = [&](const char* what) {
            answers << QString::fromLatin1(what);
            onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
        Credentials::Save(Account(), kSecret, [&](bool ok) {
            EXPECT_TRUE(ok);
            note("save");
        });
        Credentials::Read(Account(), [&](const std::optional<QString>& password) {
            EXPECT_EQ(password, kSecret);
            note("read");
        });
        Credentials::Delete(Account(), [&](bool ok) {
            EXPECT_TRUE(ok);
            note("delete");
        });
        EXPECT_TRUE(answers.isEmpty()) << "an answer ran inside its call";
        EXPECT_TRUE(WaitFor([&] { return answers.size() == 3; }, 10000));
        EXPECT_EQ(answers,
                  (QStringList{QStringLiteral("save"), QStringLiteral("read"), QStringLiteral("delete")}));
        EXPECT_TRUE(onMainThread);
    }
    Credentials::SetStore(nullptr);
}

// Without a bus the store refuses every call; with a bus that takes the connection and never
// answers, a call may never answer, and one that does is a refusal. The password shows up nowhere
// in the output. The test runs itself again in a child for each.
TEST(Credentials, NoAnswerFromTheBusMeansNotSavedAndNothingLeaks) {
    if (qEnvironmentVariableIsSet(kChildFlag)) {
        const bool mustAnswer = qEnvironmentVariable(kChildFlag) == u"answers";
        KeychainCredentialStore store(QStringLiteral("Korvalend-test"));
        Answer<bool> save, del;
        Answer<std::optional<QString>> read;
        store.Save(Account(), kSecret, save.Take());
        store.Read(Account(), read.Take());
        store.Delete(Account(), del.Take());
        const QDeadlineTimer wait(mustAnswer ? 10000 : 3000);
        const auto saved = save.Wait(int(wait.remainingTime()));
        const auto password = read.Wait(int(wait.remainingTime()));
        const auto deleted = del.Wait(int(wait.remainingTime()));
        EXPECT_TRUE(!mustAnswer || (saved && password && deleted)) << "a call did not answer";
        EXPECT_NE(saved, std::optional<bool>(true));
        EXPECT_TRUE(!password || !*password);
        EXPECT_NE(deleted, std::optional<bool>(true));
        return;
    }
    const SilentSessionBus silent;
    ASSERT_TRUE(silent.Listening());
    const struct {
        const char* What;
        bool Bus;
        const char* Child;
    } buses[] = {
        {"no bus", false, "answers"},
        {"a bus that never answers", true, "silent"},
    };
    for (const auto& bus : buses) {
        SCOPED_TRACE(bus.What);
        QProcessEnvironment env = silent.ChildEnvironment(bus.Bus);
        env.insert(QString::fromLatin1(kChildFlag), QString::fromLatin1(bus.Child));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=Credentials.NoAnswerFromTheBusMeansNotSavedAndNothingLeaks")});
        ASSERT_TRUE(child.waitForFinished(30000)) << "the child did not end";
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        EXPECT_FALSE(output.contains(kSecret.trimmed())) << "the password reached the output";
    }
}

TEST(Credentials, ProgramStoreCanBeReplacedByAFake) {
    MemoryCredentialStore fake;
    Credentials::SetStore(&fake);
    const auto saved = [](const QString& password) {
        std::optional<bool> ok;
        Credentials::Save(QStringLiteral("bob"), password, [&](bool v) { ok = v; });
        WaitFor([&] { return ok.has_value(); });
        return ok;
    };
    const auto read = [] {
        std::optional<std::optional<QString>> answer;
        Credentials::Read(QStringLiteral("bob"), [&](const std::optional<QString>& v) { answer = v; });
        WaitFor([&] { return answer.has_value(); });
        return answer.value_or(QStringLiteral("(no answer)"));
    };
    EXPECT_EQ(saved(QStringLiteral("pw")), true);
    EXPECT_EQ(read(), QStringLiteral("pw"));
    fake.Refuse(true);
    EXPECT_EQ(saved(QStringLiteral("new")), false);
    EXPECT_EQ(read(), std::nullopt);
    fake.Refuse(false);
    std::optional<bool> deleted;
    Credentials::Delete(QStringLiteral("bob"), [&](bool v) { deleted = v; });
    EXPECT_TRUE(WaitFor([&] { return deleted.has_value(); }));
    EXPECT_EQ(deleted, true);
    EXPECT_EQ(read(), std::nullopt);
    Credentials::SetStore(nullptr);
    EXPECT_NE(&Credentials::Store(), static_cast<ICredentialStore*>(&fake));
}

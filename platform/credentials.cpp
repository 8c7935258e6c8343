#include "platform/credentials.h"

#include <qt6keychain/keychain.h>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// Every keychain job runs on this one thread, in its event loop. QtKeychain queues its jobs in an
// executor that belongs to the thread of the first job and finishes a job only through that
// thread's events; a caller's thread that waits must not be that thread.
class KeychainThread {
public:
    static QObject* Context() {
        static KeychainThread instance;
        return instance.FContext;
    }
    ~KeychainThread() {
        FThread->quit();
        // A job stuck on the bus must not keep the program from ending: its thread is left then.
        if (!FThread->wait(QDeadlineTimer(2000))) return;
        delete FContext;
        delete FThread;
    }

private:
    KeychainThread() : FThread(new QThread), FContext(new QObject) {
        FThread->setObjectName(QStringLiteral("Keychain"));
        FContext->moveToThread(FThread);
        FThread->start();
    }
    QThread* FThread;
    QObject* FContext;
};

// What a job reports. Shared with the job, which may end after its caller has stopped waiting.
struct Outcome {
    QMutex lock;
    QWaitCondition ended;
    bool done = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Makes and starts the job on the keychain thread and blocks until it finishes or the bound runs
// out. Returns the job's error, or OtherError on a time-out; a read's password goes into text.
QKeychain::Error RunBounded(std::function<QKeychain::Job*()> make, int timeoutMs, QString* text = nullptr) {
    const QDeadlineTimer deadline(timeoutMs);
    auto outcome = std::make_shared<Outcome>();
    QMetaObject::invokeMethod(
        KeychainThread::Context(),
        [make = std::move(make), outcome] {
            QKeychain::Job* job = make();
            job->setAutoDelete(true);
            job->setInsecureFallback(false);  // never a clear-text file instead of the store
            QObject::connect(job, &QKeychain::Job::finished, job, [outcome](QKeychain::Job* j) {
                QMutexLocker l(&outcome->lock);
                outcome->error = j->error();
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(j); read && !j->error())
                    outcome->text = read->textData();
                outcome->done = true;
                outcome->ended.wakeAll();
            });
            job->start();
        },
        Qt::QueuedConnection);
    QMutexLocker l(&outcome->lock);
    while (!outcome->done && outcome->ended.wait(&outcome->lock, deadline)) {
    }
    if (!outcome->done) return QKeychain::OtherError;
    if (text) *text = outcome->text;
    return outcome->error;
}

ICredentialStore* DefaultStore() {
    static KeychainCredentialStore store;
    return &store;
}

std::atomic<ICredentialStore*> gStore{nullptr};

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, int timeoutMs)
    : FService(std::move(service)), FTimeoutMs(timeoutMs) {}

bool KeychainCredentialStore::Save(const QString& account, const QString& password) {
    auto make = [service = FService, account, password]() -> QKeychain::Job* {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(account);
        job->setTextData(password);
        return job;
    };
    return RunBounded(make, FTimeoutMs) == QKeychain::NoError;
}

std::optional<QString> KeychainCredentialStore::Read(const QString& account) {
    auto make = [service = FService, account]() -> QKeychain::Job* {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(account);
        return job;
    };
    QString password;
    if (RunBounded(make, FTimeoutMs, &password) != QKeychain::NoError) return std::nullopt;
    return password;
}

bool KeychainCredentialStore::Delete(const QString& account) {
    auto make = [service = FService, account]() -> QKeychain::Job* {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(account);
        return job;
    };
    const QKeychain::Error error = RunBounded(make, FTimeoutMs);
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

namespace Credentials {

ICredentialStore& Store() {
    ICredentialStore* s = gStore.load();
    return s ? *s : *DefaultStore();
}

void SetStore(ICredentialStore* store) {
    gStore = store;
}

}  // namespace Credentials

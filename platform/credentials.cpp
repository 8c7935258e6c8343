#include "platform/credentials.h"

#include "platform/mainthread.h"

#include <qt6keychain/keychain.h>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <utility>

namespace {

// Every keychain job runs on this one thread, in its event loop. QtKeychain queues its jobs in an
// executor that belongs to the thread of the first job and runs them one after another, finishing
// each only through that thread's events.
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

// Makes and starts the job on the keychain thread; answer runs there when the job finishes,
// however late. Nothing waits for it.
template <class TJob, class TAnswer>
void StartJob(const QString& service, const QString& account, std::function<void(TJob&)> fill,
              TAnswer answer) {
    QMetaObject::invokeMethod(
        KeychainThread::Context(),
        [service, account, fill = std::move(fill), answer = std::move(answer)] {
            auto* job = new TJob(service);
            job->setAutoDelete(true);
            job->setInsecureFallback(false);  // never a clear-text file instead of the store
            job->setKey(account);
            if (fill) fill(*job);
            QObject::connect(job, &QKeychain::Job::finished, job,
                             [answer](QKeychain::Job* j) { answer(*static_cast<TJob*>(j)); });
            job->start();
        },
        Qt::QueuedConnection);
}

ICredentialStore* DefaultStore() {
    static KeychainCredentialStore store;
    return &store;
}

std::atomic<ICredentialStore*> gStore{nullptr};

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : FService(std::move(service)) {}

void KeychainCredentialStore::Save(const QString& account, const QString& password, TDone done) {
    StartJob<QKeychain::WritePasswordJob>(
        FService, account, [password](QKeychain::WritePasswordJob& job) { job.setTextData(password); },
        [done = std::move(done)](QKeychain::WritePasswordJob& job) {
            done(job.error() == QKeychain::NoError);
        });
}

void KeychainCredentialStore::Read(const QString& account, TReadDone done) {
    StartJob<QKeychain::ReadPasswordJob>(FService, account, {},
                                         [done = std::move(done)](QKeychain::ReadPasswordJob& job) {
                                             if (job.error() != QKeychain::NoError) return done(std::nullopt);
                                             done(job.textData());
                                         });
}

void KeychainCredentialStore::Delete(const QString& account, TDone done) {
    StartJob<QKeychain::DeletePasswordJob>(
        FService, account, {}, [done = std::move(done)](QKeychain::DeletePasswordJob& job) {
            const QKeychain::Error error = job.error();
            done(error == QKeychain::NoError || error == QKeychain::EntryNotFound);
        });
}

namespace Credentials {

ICredentialStore& Store() {
    ICredentialStore* s = gStore.load();
    return s ? *s : *DefaultStore();
}

void SetStore(ICredentialStore* store) {
    gStore = store;
}

namespace {
// The answer, moved to the main thread; also an answer given inside the call waits for its end.
template <class TValue>
std::function<void(TValue)> OnMainThread(std::function<void(TValue)> done) {
    return [done = std::move(done)](TValue value) {
        if (done) MainThread::Queue([done, value = std::move(value)] { done(value); });
    };
}
}  // namespace

void Save(const QString& account, const QString& password, ICredentialStore::TDone done) {
    Store().Save(account, password, OnMainThread<bool>(std::move(done)));
}

void Read(const QString& account, ICredentialStore::TReadDone done) {
    Store().Read(account, OnMainThread<std::optional<QString>>(std::move(done)));
}

void Delete(const QString& account, ICredentialStore::TDone done) {
    Store().Delete(account, OnMainThread<bool>(std::move(done)));
}

}  // namespace Credentials

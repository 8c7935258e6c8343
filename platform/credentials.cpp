#include "platform/credentials.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <atomic>

namespace {

// Starts the job and serves events until it finishes or the bound runs out. Returns the job's
// error, or OtherError on a time-out. A job that times out deletes itself when it ends later.
QKeychain::Error RunBounded(QKeychain::Job* job, int timeoutMs, QString* text = nullptr) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);  // never a clear-text file instead of the store
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool done = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    job->start();
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        return QKeychain::OtherError;
    }
    const QKeychain::Error error = job->error();
    if (text && error == QKeychain::NoError)
        *text = static_cast<QKeychain::ReadPasswordJob*>(job)->textData();
    job->deleteLater();
    return error;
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
    auto* job = new QKeychain::WritePasswordJob(FService);
    job->setKey(account);
    job->setTextData(password);
    return RunBounded(job, FTimeoutMs) == QKeychain::NoError;
}

std::optional<QString> KeychainCredentialStore::Read(const QString& account) {
    auto* job = new QKeychain::ReadPasswordJob(FService);
    job->setKey(account);
    QString password;
    if (RunBounded(job, FTimeoutMs, &password) != QKeychain::NoError) return std::nullopt;
    return password;
}

bool KeychainCredentialStore::Delete(const QString& account) {
    auto* job = new QKeychain::DeletePasswordJob(FService);
    job->setKey(account);
    const QKeychain::Error error = RunBounded(job, FTimeoutMs);
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

bool MemoryCredentialStore::Save(const QString& account, const QString& password) {
    QMutexLocker l(&FLock);
    if (FRefuse) return false;
    FEntries.insert(account, password);
    return true;
}

std::optional<QString> MemoryCredentialStore::Read(const QString& account) {
    QMutexLocker l(&FLock);
    if (FRefuse || !FEntries.contains(account)) return std::nullopt;
    return FEntries.value(account);
}

bool MemoryCredentialStore::Delete(const QString& account) {
    QMutexLocker l(&FLock);
    if (FRefuse) return false;
    FEntries.remove(account);
    return true;
}

void MemoryCredentialStore::Refuse(bool refuse) {
    QMutexLocker l(&FLock);
    FRefuse = refuse;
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

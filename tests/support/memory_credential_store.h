#pragma once
// Credential stores for tests. MemoryCredentialStore answers every call inside it; Refuse(true)
// makes every call fail as a locked store would. SilentCredentialStore takes every call and
// answers none, as a Secret Service whose keyring cannot be unlocked and cannot ask, until
// AnswerHeld() gives the held answers late, as a keyring whose prompt was answered at last.
// InstalledStore<T> is the program's store for its life.
#include "platform/credentials.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <functional>
#include <vector>

class MemoryCredentialStore : public ICredentialStore {
public:
    void Save(const QString& account, const QString& password, TDone done) override {
        done(Put(account, password));
    }
    void Read(const QString& account, TReadDone done) override { done(Entry(account)); }
    void Delete(const QString& account, TDone done) override { done(Remove(account)); }

    // What the calls do, for a test to set up and look at the entries directly.
    bool Put(const QString& account, const QString& password) {
        QMutexLocker l(&FLock);
        if (FRefuse) return false;
        FEntries.insert(account, password);
        return true;
    }
    std::optional<QString> Entry(const QString& account) {
        QMutexLocker l(&FLock);
        if (FRefuse || !FEntries.contains(account)) return std::nullopt;
        return FEntries.value(account);
    }
    bool Remove(const QString& account) {
        QMutexLocker l(&FLock);
        if (FRefuse) return false;
        FEntries.remove(account);
        return true;
    }
    void Refuse(bool refuse) {
        QMutexLocker l(&FLock);
        FRefuse = refuse;
    }

private:
    QMutex FLock;
    QHash<QString, QString> FEntries;
    bool FRefuse = false;
};

class SilentCredentialStore : public MemoryCredentialStore {
public:
    void Save(const QString& account, const QString& password, TDone done) override {
        Hold([this, account, password, done] { MemoryCredentialStore::Save(account, password, done); });
    }
    void Read(const QString& account, TReadDone done) override {
        Hold([this, account, done] { MemoryCredentialStore::Read(account, done); });
    }
    void Delete(const QString& account, TDone done) override {
        Hold([this, account, done] { MemoryCredentialStore::Delete(account, done); });
    }
    // The calls taken so far and not answered.
    int Held() {
        QMutexLocker l(&FHeldLock);
        return int(FHeld.size());
    }
    // Answers the held calls in their order, as the memory store would have at once.
    void AnswerHeld() {
        std::vector<std::function<void()>> held;
        {
            QMutexLocker l(&FHeldLock);
            held.swap(FHeld);
        }
        for (const auto& answer : held) answer();
    }

private:
    void Hold(std::function<void()> answer) {
        QMutexLocker l(&FHeldLock);
        FHeld.push_back(std::move(answer));
    }
    QMutex FHeldLock;
    std::vector<std::function<void()>> FHeld;
};

// The program uses this store while it lives and the keychain again once it is gone: a fixture's
// member serves each test, a local one the block around it. A silent one's held calls go
// unanswered with it.
template <class TStore>
class InstalledStore : public TStore {
public:
    InstalledStore() { Credentials::SetStore(this); }
    ~InstalledStore() override { Credentials::SetStore(nullptr); }
    InstalledStore(const InstalledStore&) = delete;
    InstalledStore& operator=(const InstalledStore&) = delete;
};
using InstalledCredentialStore = InstalledStore<MemoryCredentialStore>;
using InstalledSilentStore = InstalledStore<SilentCredentialStore>;

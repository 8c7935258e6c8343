#pragma once
// A credential store in memory for tests; Refuse(true) makes every call fail as a locked store
// would. InstalledCredentialStore is the program's store for its life.
#include "platform/credentials.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

class MemoryCredentialStore : public ICredentialStore {
public:
    bool Save(const QString& account, const QString& password) override {
        QMutexLocker l(&FLock);
        if (FRefuse) return false;
        FEntries.insert(account, password);
        return true;
    }
    std::optional<QString> Read(const QString& account) override {
        QMutexLocker l(&FLock);
        if (FRefuse || !FEntries.contains(account)) return std::nullopt;
        return FEntries.value(account);
    }
    bool Delete(const QString& account) override {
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

// The program uses this store while it lives and the keychain again once it is gone: a fixture's
// member serves each test, a local one the block around it.
class InstalledCredentialStore : public MemoryCredentialStore {
public:
    InstalledCredentialStore() { Credentials::SetStore(this); }
    ~InstalledCredentialStore() override { Credentials::SetStore(nullptr); }
    InstalledCredentialStore(const InstalledCredentialStore&) = delete;
    InstalledCredentialStore& operator=(const InstalledCredentialStore&) = delete;
};

#pragma once
// The credential store: one password per account in the desktop's own store (Secret Service via
// QtKeychain, service name "Korvalend"), never in a file. Every call is bounded: a refusal, a
// missing or locked store or a time-out means "not saved" / "none", and no call blocks longer
// than its bound. Passwords never reach a log or standard error.
//
// A call blocks its thread as a system call would, serving none of its events (no timer, no
// queued call), until the store answers or the bound runs out. Any thread may call.
#include <QString>

#include <optional>

class ICredentialStore {
public:
    virtual ~ICredentialStore() = default;
    // True when the store took the password (creating or replacing the entry).
    virtual bool Save(const QString& account, const QString& password) = 0;
    // The password, or none when there is no entry or the store cannot answer.
    virtual std::optional<QString> Read(const QString& account) = 0;
    // True when no entry is left (a missing entry counts as deleted).
    virtual bool Delete(const QString& account) = 0;
};

class KeychainCredentialStore : public ICredentialStore {
public:
    static constexpr int kDefaultTimeoutMs = 5000;
    explicit KeychainCredentialStore(QString service = QStringLiteral("Korvalend"),
                                     int timeoutMs = kDefaultTimeoutMs);

    bool Save(const QString& account, const QString& password) override;
    std::optional<QString> Read(const QString& account) override;
    bool Delete(const QString& account) override;

private:
    QString FService;
    int FTimeoutMs;
};

namespace Credentials {

// The program's store: the keychain unless a test installed another (nullptr restores it).
ICredentialStore& Store();
void SetStore(ICredentialStore* store);

inline bool Save(const QString& account, const QString& password) {
    return Store().Save(account, password);
}
inline std::optional<QString> Read(const QString& account) {
    return Store().Read(account);
}
inline bool Delete(const QString& account) {
    return Store().Delete(account);
}

}  // namespace Credentials

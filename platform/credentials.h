#pragma once
// The credential store: one password per account in the desktop's own store (Secret Service via
// QtKeychain, service name "Korvalend"), never in a file. Passwords never reach a log or standard
// error.
//
// Every call returns at once and answers later: a store may take its time (a keyring that asks
// to be unlocked waits for the player) or never answer at all (a keyring that cannot be unlocked
// and cannot ask). A refusal, a missing or a locked store answer "not saved" / "none". No call
// waits on the bus, so no thread is held up by a store that does not answer.
#include <QString>

#include <functional>
#include <optional>

class ICredentialStore {
public:
    // True when the store took the password (creating or replacing the entry), or when no entry
    // is left after a delete (a missing entry counts as deleted).
    using TDone = std::function<void(bool ok)>;
    // The password, or none when there is no entry or the store cannot answer.
    using TReadDone = std::function<void(std::optional<QString> password)>;

    virtual ~ICredentialStore() = default;
    // Each answers at most once, on any thread, possibly inside the call.
    virtual void Save(const QString& account, const QString& password, TDone done) = 0;
    virtual void Read(const QString& account, TReadDone done) = 0;
    virtual void Delete(const QString& account, TDone done) = 0;
};

class KeychainCredentialStore : public ICredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Korvalend"));

    void Save(const QString& account, const QString& password, TDone done) override;
    void Read(const QString& account, TReadDone done) override;
    void Delete(const QString& account, TDone done) override;

private:
    QString FService;
};

namespace Credentials {

// The program's store: the keychain unless a test installed another (nullptr restores it).
ICredentialStore& Store();
void SetStore(ICredentialStore* store);

// The program's calls on its store, from the main thread: each answer runs on the main thread,
// after the call has returned, in the order of the calls the store answers.
void Save(const QString& account, const QString& password, ICredentialStore::TDone done = {});
void Read(const QString& account, ICredentialStore::TReadDone done);
void Delete(const QString& account, ICredentialStore::TDone done = {});

}  // namespace Credentials

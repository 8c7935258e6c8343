#include "game/savedlogin.h"

#include "platform/credentials.h"
#include "platform/documents.h"
#include "platform/exceptions.h"
#include "platform/inifile.h"

namespace {
// The one credential-store entry of the program.
const QString kPasswordAccount = QStringLiteral("saved-password");
const QString kLoginSection = QStringLiteral("Login");
const QString kPasswordKey = QStringLiteral("Password");

// The clear-text password of the file, or empty when it holds none or cannot be read.
QString FilePassword() {
    try {
        return TIniFile(SettingsPath()).ReadString(kLoginSection, kPasswordKey);
    } catch (const Exception&) {
        return QString();
    }
}

// Removes the file's clear-text password when it is still `held` (any one when `held` is none); a
// password written since stays. A file that cannot be read or written keeps it for the next start.
void RemoveFilePassword(const std::optional<QString>& held) {
    try {
        TIniFile ini(SettingsPath());
        if (!ini.ValueExists(kLoginSection, kPasswordKey)) return;
        if (held && ini.ReadString(kLoginSection, kPasswordKey) != *held) return;
        ini.DeleteKey(kLoginSection, kPasswordKey);
        ini.UpdateFile();
    } catch (const Exception&) {
    }
}
}  // namespace

QString SettingsPath() {
    return Documents::PathOf(QStringLiteral("Settings.ini"));
}

void SavePassword(const QString&, const QString& password) {
    const QString held = FilePassword();
    // A clear-text password other than the one that logged in is stale: the next start would try
    // it while the store does not answer.
    if (!held.isEmpty() && held != password) RemoveFilePassword(held);
    Credentials::Save(kPasswordAccount, password, [held](bool taken) {
        if (taken && !held.isEmpty()) RemoveFilePassword(held);
    });
}

void ReadSavedPassword(std::function<void(const QString& password)> answer) {
    Credentials::Read(kPasswordAccount, [answer = std::move(answer)](const std::optional<QString>& password) {
        answer(password.value_or(QString()));
    });
}

void DeleteSavedPassword() {
    RemoveFilePassword(std::nullopt);
    Credentials::Delete(kPasswordAccount);
}

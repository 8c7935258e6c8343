#include "game/savedlogin.h"

#include "platform/credentials.h"
#include "platform/documents.h"

namespace {
// The one credential-store entry of the program.
const QString kPasswordAccount = QStringLiteral("saved-password");
}  // namespace

QString SettingsPath() {
    return Documents::PathOf(QStringLiteral("Settings.ini"));
}

bool SavePassword(const QString&, const QString& password) {
    return Credentials::Save(kPasswordAccount, password);
}

QString ReadSavedPassword() {
    return Credentials::Read(kPasswordAccount).value_or(QString());
}

void DeleteSavedPassword() {
    Credentials::Delete(kPasswordAccount);
}

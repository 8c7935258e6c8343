#pragma once
// The saved login: the name lives in Settings.ini, the password in the system's credential store.
#include <QString>

// Settings.ini in the Documents folder.
QString SettingsPath();
// Creates or replaces the stored password; true when the store took it. The store keeps one
// entry for the program, whatever the login.
bool SavePassword(const QString& login, const QString& password);
// The stored password, or empty when there is none.
QString ReadSavedPassword();
void DeleteSavedPassword();

#pragma once
// The saved login: the name lives in Settings.ini, the password in the system's credential store.
// An earlier version kept the password in the file in clear; it stays there, as the player's only
// copy, until the store has taken a password.
//
// No call waits for the store: answers come later, on the main thread, however late.
#include <QString>

#include <functional>

// Settings.ini in the Documents folder.
QString SettingsPath();
// Hands the password that logged in to the store. Once the store has taken it, the clear-text
// password that the file held at the call goes from the file; a refusal, or no answer, leaves the
// file as it is, unless the file held another password, which goes at once. The store keeps one
// entry for the program, whatever the login.
void SavePassword(const QString& login, const QString& password);
// Asks the store; answer runs later with the stored password, or empty when there is none or the
// store refuses.
void ReadSavedPassword(std::function<void(const QString& password)> answer);
// Forgets the password: the file's clear-text one at once, the store's when it answers.
void DeleteSavedPassword();

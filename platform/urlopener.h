#pragma once
// Opens a web address in the user's default browser through the desktop's URL handler; the
// address never reaches a command interpreter.
#include <QString>

#include <functional>

namespace UrlOpener {

// False when the address is not a valid http(s) URL or the desktop could not open it.
bool Open(const QString& address);

// Replaces the desktop opener (tests record the addresses); an empty hook restores it.
using Hook = std::function<bool(const QString& address)>;
void SetHook(Hook hook);

}  // namespace UrlOpener

#pragma once
// The chat panel's shared steps.
#include <QString>

class TForm1;

// Shows the personal channel as the chosen tab, clears its unread count and prefills its edit with
// the nick in double quotes, the caret at the end, ready for the message.
void OpenPersonalChat(TForm1& f, const QString& nick);

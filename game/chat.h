#pragma once
// Chat and system lines into the five channel memos.
#include <QString>

class TMemo;

// Strips the server's markers, keeps the memo at 51 lines, counts unread system lines and shows
// the newest line. Main thread only.
void AddChatLine(TMemo* memo, const QString& line);

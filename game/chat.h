#pragma once
// Chat and system lines into the five channel memos.
#include <QString>

class TMemo;

// The lines a chat memo holds: the oldest goes when a new one comes to a full memo.
constexpr int kChatMemoLines = 51;
// The characters a chat line shows; the rest is cut with "…".
constexpr int kChatLineLength = 4000;

// Strips the server's markers, keeps the memo at kChatMemoLines lines, counts unread system lines and shows
// the newest line. Main thread only.
void AddChatLine(TMemo* memo, const QString& line);
// The text's lines as they stand (no markers removed, nothing counted, the view not moved), under
// the same limits: every line that reaches a chat memo goes through here.
void AddMemoLines(TMemo* memo, const QString& text);

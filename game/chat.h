#pragma once
// Chat and system lines into the five channel memos.
#include "ui/strings.h"

#include <QString>

class TMemo;

// The lines a chat memo holds: the oldest goes when a new one comes to a full memo.
constexpr int kChatMemoLines = 51;
// The characters a chat line shows, as a memo shows any line; the rest is cut with "…".
constexpr int kChatLineLength = ShownLength::Description;

// A line is cut to this before its markers go: stripping only shortens it, so a line up to this
// long shows as it would whole, and a longer one still fills its chat line.
constexpr int kUnstrippedLineLength = 2 * kChatLineLength;

// Strips the server's markers, keeps the memo at kChatMemoLines lines, counts unread system lines and shows
// the newest line; only the lines that can stay are stripped, each cut to kUnstrippedLineLength first.
// Main thread only.
void AddChatLine(TMemo* memo, const QString& line);
// A server's field as much as a chat line built around it can show, taken before the line is
// built (the field may be megabytes): its last lines, each cut to kUnstrippedLineLength with "…".
QString ChatField(QStringView field);
// The text's lines as they stand (no markers removed, nothing counted, the view not moved), under
// the same limits: every line that reaches a chat memo goes through here.
void AddMemoLines(TMemo* memo, const QString& text);

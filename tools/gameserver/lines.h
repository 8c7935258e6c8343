#pragma once
// The line reader of the server's text files (scenarios, character descriptions).
#include <QString>

#include <functional>

// Calls parse with each line of the UTF-8 file that is neither blank nor a "#" comment, and its
// number from 1; parse returns an empty text for a good line, else the reason. On the first bad
// line, or a file that cannot be opened, returns false with "file:line: reason" (or "file: cannot
// open: why") in error.
bool ReadLines(const QString& path, const std::function<QString(int number, const QString& line)>& parse,
               QString& error);

// "file:line: why", how every bad line is reported.
QString AtLine(const QString& path, int line, const QString& why);

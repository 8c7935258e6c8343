#pragma once
// The content folder: names that stand for a file directly inside it, and nothing else.
#include <QString>

// Non-empty, no "/" or "\", no "..": the same names the client accepts from the list.
bool IsPlainName(const QString& name);

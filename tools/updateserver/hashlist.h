#pragma once
// Hash.txt for a content folder: one line "name:MD5:megabytes" per file, CR LF ends.
#include <QString>
#include <QStringList>

// The list's own file name in a content folder.
inline const QString kListName = QStringLiteral("Hash.txt");

// bytes / 1048576 rounded to three decimals (halves up), trailing zeros dropped but one decimal
// kept, with a decimal comma: 0 -> "0,0", 51200 -> "0,049", 20971520 -> "20,0".
QString MegabytesText(qint64 bytes);

// Writes dir/Hash.txt (atomically) for every file in dir except Hash.txt, sorted by name in code
// point order. Names the client would refuse or could not cut (":") are skipped with a warning.
bool WriteHashList(const QString& dir, QStringList& warnings, QString& error);

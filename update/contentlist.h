#pragma once
// The content list ("Hash.txt"): one line per content file, "name:DIGEST:size" with the size in
// megabytes written with a decimal comma. Pure functions; no file or network.
#include <QString>

struct TContentLine {
    QString Name;
    QString Digest;
    QString Size;
};

// Cut at the first and the second ":"; a line without ":" is all size.
TContentLine CutContentLine(const QString& line);
// Empty, a path separator or "..": the name does not name a file in the Documents folder.
bool IsRefusedContentName(const QString& name);
// The size under the user's number settings; a decimal comma is accepted under a decimal point.
// Raises EConvertError for a text that is no number.
double ContentSize(const QString& text);
// "Загрузка обновлений:", CR LF, "40% (2,0Mb / 5,0Mb)": halves to even, one decimal, the local
// decimal separator. A total of 0 shows 0%.
QString ProgressText(double updated, double total);
// The list's lines: CR LF or LF, no empty last line for a final break.
QStringList ContentLines(const QByteArray& body);

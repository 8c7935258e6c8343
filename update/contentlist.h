#pragma once
// The content list ("Hash.txt"): one line per content file, "name:DIGEST:size" with the size in
// megabytes written with a decimal comma. Pure functions; no file or network.
#include <QString>

struct TContentLine {
    QString Name;
    QString Digest;
    QString Size;
};

// The longest name a file may have: bytes in the file system's encoding.
constexpr qsizetype kMaxContentNameBytes = 255;

// Cut at the first and the second ":"; a line without ":" is all size.
TContentLine CutContentLine(const QString& line);
// A name that is not one content file directly in the Documents folder: empty, ".", a path
// separator, "..", a control character, longer than a file name may be; or one of the client's
// own files there: Settings.ini (in any letter case) and the temporary files of its atomic writes
// ("NAME.XXXXXX": a dot and six letters or digits after the name being written).
bool IsRefusedContentName(const QString& name);
// The most bytes a download listed with this size may bring: twice its size and 64 MB more. Never below 64
// MB; no overflow for absurd sizes.
qint64 DownloadLimitBytes(double listedMegabytes);
// The size under the user's number settings; a decimal comma is accepted under a decimal point.
// Raises EConvertError for a text that is no number.
double ContentSize(const QString& text);
// "Загрузка обновлений:", CR LF, "40% (2,0Mb / 5,0Mb)": halves to even, one decimal, the local
// decimal separator. A total of 0 shows 0%.
QString ProgressText(double updated, double total);
// The list's lines: CR LF or LF, no empty last line for a final break.
QStringList ContentLines(const QByteArray& body);

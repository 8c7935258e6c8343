#pragma once
// The content list ("Hash.txt"): one line per content file, "name:DIGEST:size" with the size in
// megabytes written with a decimal comma. Pure functions; no file or network.
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
// separator, "..", a control character, longer than a file name may be; or Settings.ini (in any
// letter case), the client's own file there.
bool IsRefusedContentName(const QString& name);
// True when name is one the client may give the temporary file of an atomic write of file
// beside it: file with its last run of six or more "X" replaced by as many letters, or, with no
// such run, file followed by "." and six letters.
bool IsTemporaryNameOf(const QString& name, const QString& file, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// The temporary files the client writes while a check runs: those of Settings.ini (in any letter
// case) and of every listed name. A listed name that is one of them is refused, as a download
// into it could meet the other file's temporary one.
class TOwnTemporaryNames {
public:
    explicit TOwnTemporaryNames(const QStringList& listedNames);
    bool Contains(const QString& name) const;

private:
    QSet<QString> FListed;
    QStringList FWithRun;  // listed names whose temporary name replaces a run of "X"
};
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

// What a check downloads: the listed lines whose file is missing here or differs, in the list's
// order, and their listed megabytes in all.
struct TDownloadPlan {
    QStringList Lines;
    double Megabytes = 0;
    bool operator==(const TDownloadPlan&) const = default;
};
// The MD5 of the local file of a listed name, or nothing when there is no such file.
using TLocalDigest = std::function<std::optional<QString>(const QString& name)>;
// Compares the list with the local files: refused names and the client's own temporary names are
// skipped, a missing file is fetched without hashing anything. Raises EConvertError at the first
// line whose size is no number, and whatever localDigest raises.
TDownloadPlan PlanDownloads(const QStringList& remote, const TLocalDigest& localDigest);

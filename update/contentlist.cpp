/*
 * Turns the text of the content list into a download plan. ContentLines splits the body,
 * CutContentLine cuts each line into name, digest and size, and PlanDownloads drops names that
 * IsRefusedContentName or TOwnTemporaryNames reject before asking the caller for each local
 * digest. The temporary-name checks rebuild the template that an atomic write fills with random
 * letters and match a name against it. DownloadLimitBytes, ContentSize and ProgressText turn
 * listed megabytes into a byte cap, a parsed number and the progress text.
 */
#include "update/contentlist.h"

#include "platform/documents.h"
#include "platform/exceptions.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <limits>

#include <cfenv>
#include <cmath>

namespace {
const QString kSettingsName = QStringLiteral("Settings.ini");
}  // namespace

TContentLine CutContentLine(const QString& line) {
    TContentLine out;
    QString rest = line;
    // With "a.pak:ABC:1,5" the first colon is at 5, so Name is "a.pak", Digest "ABC" and Size
    // "1,5"; with no colon, left(0) and remove(0, 0) leave all of it in rest.
    qsizetype colon = rest.indexOf(u':');
    out.Name = rest.left(colon < 0 ? 0 : colon);
    rest.remove(0, colon + 1);
    colon = rest.indexOf(u':');
    out.Digest = rest.left(colon < 0 ? 0 : colon);
    rest.remove(0, colon + 1);
    out.Size = rest;
    return out;
}

bool IsRefusedContentName(const QString& name) {
    if (!Documents::IsSafeName(name) || QFile::encodeName(name).size() > kMaxContentNameBytes) return true;
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20; })) return true;
    return name.compare(kSettingsName, Qt::CaseInsensitive) == 0;
}

namespace {
// Where the temporary name of an atomic write (QSaveFile's) puts its random letters: over the last
// run of six or more "X" in the file's name, or else over ".XXXXXX" added at its end.
QString TemporaryTemplate(const QString& file, qsizetype& at, qsizetype& length) {
    length = 0;
    at = file.size();
    // Walks back from the end, counting consecutive "X" until six are found; any other letter
    // resets the count.
    while (at > 0 && length < 6) {
        --at;
        length = file[at] == u'X' ? length + 1 : 0;
    }
    while (length >= 6 && at > 0 && file[at - 1] == u'X') --at, ++length;
    if (length >= 6) return file;
    // The letters follow the added dot: for "a.pak" the pattern is "a.pak.XXXXXX" with at 6.
    at = file.size() + 1;
    length = 6;
    return file + QStringLiteral(".XXXXXX");
}

bool IsLatinLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
}  // namespace

bool IsTemporaryNameOf(const QString& name, const QString& file, Qt::CaseSensitivity cs) {
    qsizetype at = 0, length = 0;
    const QString pattern = TemporaryTemplate(file, at, length);
    // A name equal to the file itself is not its temporary name, even when the file's own "X" run
    // is all letters.
    if (name.size() != pattern.size() || name.compare(file, cs) == 0) return false;
    return QStringView(name).left(at).compare(QStringView(pattern).left(at), cs) == 0 &&
           QStringView(name).mid(at + length).compare(QStringView(pattern).mid(at + length), cs) == 0 &&
           std::all_of(name.cbegin() + at, name.cbegin() + at + length, IsLatinLetter);
}

TOwnTemporaryNames::TOwnTemporaryNames(const QStringList& listedNames) {
    for (const QString& n : listedNames) {
        FListed.insert(n);
        if (n.contains(QStringLiteral("XXXXXX"))) FWithRun << n;
    }
}

bool TOwnTemporaryNames::Contains(const QString& name) const {
    if (IsTemporaryNameOf(name, kSettingsName, Qt::CaseInsensitive)) return true;
    // The usual temporary name: the file's own name, a dot and six letters.
    if (name.size() > 7 && FListed.contains(name.left(name.size() - 7)) &&
        IsTemporaryNameOf(name, name.left(name.size() - 7)))
        return true;
    return std::any_of(FWithRun.cbegin(), FWithRun.cend(),
                       [&](const QString& file) { return IsTemporaryNameOf(name, file); });
}

qint64 DownloadLimitBytes(double listedMegabytes) {
    constexpr double kSlack = 64.0 * 1024 * 1024;
    // A negative size counts as 0, so the limit is then exactly 64 MB; 10 MB gives 2 × 10 + 64 =
    // 84 MB.
    const double listed = std::max(0.0, listedMegabytes) * 1024 * 1024;
    const double limit = 2 * listed + kSlack;
    // Beyond 2^62 the limit is no limit at all; converting a larger double would overflow.
    constexpr double kCap = double(qint64(1) << 62);
    return limit < kCap ? qint64(limit) : qint64(1) << 62;
}

double ContentSize(const QString& text) {
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    QString s = text;
    // Under a "." locale "1,5" becomes "1.5" and reads as 1.5; under a "," locale the comma is
    // read directly and a group separator is refused.
    if (locale.decimalPoint() == u".") s.replace(u',', u'.');
    bool ok = false;
    const double v = locale.toDouble(s, &ok);
    // Infinity and NaN parse, but are refused like any other text.
    if (!ok || !std::isfinite(v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

namespace {
// Fixed notation with one decimal and the local separator, no grouping.
QString OneDecimal(double v) {
    // QString::number always writes ".", which is then swapped for the local separator.
    QString s = QString::number(v, 'f', 1);
    return s.replace(u'.', QLocale().decimalPoint());
}
}  // namespace

QString ProgressText(double updated, double total) {
    double percent = 0;
    if (total > 0) {
        // The caller's rounding mode is restored afterwards, so a 12.5% share shows 12 without
        // changing rounding elsewhere.
        const int mode = std::fegetround();
        std::fesetround(FE_TONEAREST);  // halves go to the even neighbour
        percent = std::nearbyint(updated / total * 100);
        std::fesetround(mode);
    }
    return QStringLiteral("Загрузка обновлений:\r\n") + QString::number(qint64(percent)) +
           QStringLiteral("% (") + OneDecimal(updated) + QStringLiteral("Mb / ") + OneDecimal(total) +
           QStringLiteral("Mb)");
}

QStringList ContentLines(const QByteArray& body) {
    QStringList lines = QString::fromUtf8(body).split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    // Only one empty last line is dropped, so "a\r\nb\r\n" yields "a" and "b", while a blank line
    // in the middle stays.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

TDownloadPlan PlanDownloads(const QStringList& remote, const TLocalDigest& localDigest) {
    QStringList names;
    // Names of every line, refused ones too, feed the temporary-name set.
    for (const QString& line : remote) names << CutContentLine(line).Name;
    const TOwnTemporaryNames temporary(names);
    TDownloadPlan plan;
    for (const QString& line : remote) {
        const TContentLine c = CutContentLine(line);
        // The size is parsed before the name checks, so a bad size throws even on a line that
        // would be skipped.
        const double size = ContentSize(c.Size);
        if (IsRefusedContentName(c.Name) || temporary.Contains(c.Name)) continue;
        const std::optional<QString> local = localDigest(c.Name);
        if (!local || *local != c.Digest) {
            plan.Lines << line;
            plan.Megabytes += size;
        }
    }
    return plan;
}

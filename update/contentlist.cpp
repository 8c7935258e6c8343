#include "update/contentlist.h"

#include "platform/documents.h"
#include "platform/exceptions.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <limits>

#include <cfenv>
#include <cmath>

TContentLine CutContentLine(const QString& line) {
    TContentLine out;
    QString rest = line;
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
    if (name.compare(QStringLiteral("Settings.ini"), Qt::CaseInsensitive) == 0) return true;
    // QSaveFile's temporary name beside the file it writes.
    static const QRegularExpression temporary(QStringLiteral("^.+\\.[A-Za-z0-9]{6}$"));
    return temporary.match(name).hasMatch();
}

qint64 DownloadLimitBytes(double listedMegabytes) {
    constexpr double kSlack = 64.0 * 1024 * 1024;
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
    if (locale.decimalPoint() == u".") s.replace(u',', u'.');
    bool ok = false;
    const double v = locale.toDouble(s, &ok);
    if (!ok || !std::isfinite(v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

namespace {
// Fixed notation with one decimal and the local separator, no grouping.
QString OneDecimal(double v) {
    QString s = QString::number(v, 'f', 1);
    return s.replace(u'.', QLocale().decimalPoint());
}
}  // namespace

QString ProgressText(double updated, double total) {
    double percent = 0;
    if (total > 0) {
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
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

#include "tools/contentgen/formrefs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// `{i}`, `{i+N}`, `{i-N}` replaced for number n.
QString ExpandIndex(QString text, int n) {
    static const QRegularExpression index(QStringLiteral(R"(\{i(?:([+-])(\d+))?\})"));
    QRegularExpressionMatch m;
    while ((m = index.match(text)).hasMatch()) {
        int v = n;
        if (m.capturedLength(1)) v += (m.captured(1) == QLatin1String("+") ? 1 : -1) * m.captured(2).toInt();
        text.replace(m.capturedStart(), m.capturedLength(), QString::number(v));
    }
    return text;
}

}  // namespace

QStringList PictureFilesInFormText(const QString& text) {
    static const QRegularExpression assign(
        QStringLiteral(R"((?:^|[\s{;])(?:Fill\.)?Bitmap\.File\s*=\s*'((?:[^']|'')*)')"));
    static const QRegularExpression range(QStringLiteral(R"(\bobject\s+\w+\[(\d+)\.\.(\d+)\])"));
    QStringList out;
    // The numbered object most recently opened gives the numbers of `{i}` names below it.
    int first = 0, last = -1;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString code = line.trimmed();
        if (code.startsWith(QLatin1String("# "))) continue;
        const QRegularExpressionMatch r = range.match(code);
        if (r.hasMatch()) {
            first = r.captured(1).toInt();
            last = r.captured(2).toInt();
        }
        auto it = assign.globalMatch(code);
        while (it.hasNext()) {
            const QString name = it.next().captured(1).replace(QLatin1String("''"), QLatin1String("'"));
            QStringList names;
            if (name.contains(QLatin1String("{i")) && last >= first) {
                for (int n = first; n <= last; ++n) names << ExpandIndex(name, n);
            } else {
                names << name;
            }
            for (const QString& n : names)
                if (!n.isEmpty() && !out.contains(n)) out << n;
        }
    }
    return out;
}

QStringList PictureFilesInForms(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists()) throw std::runtime_error("no such form folder: " + folder.toStdString());
    QStringList out;
    for (const QString& entry : dir.entryList({QStringLiteral("*.form")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(entry));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + f.fileName().toStdString());
        for (const QString& n : PictureFilesInFormText(QString::fromUtf8(f.readAll())))
            if (!out.contains(n)) out << n;
    }
    return out;
}

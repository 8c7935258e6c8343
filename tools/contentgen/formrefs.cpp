#include "tools/contentgen/formrefs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <optional>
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

// A one-line object that gives `Bounds`: what stands between its braces, and the rectangle.
struct BoundedObject {
    QString Body;
    QRectF Bounds;
};

std::optional<BoundedObject> BoundedObjectOn(const QString& line) {
    static const QRegularExpression object(QStringLiteral(
        R"(\bobject\s+\w*\s*:\s*\w+\s*\{([^}]*\bBounds\s*=\s*([-0-9.]+)\s*,\s*([-0-9.]+)\s*,\s*([0-9.]+)\s*,\s*([0-9.]+)[^}]*)\})"));
    const QRegularExpressionMatch m = object.match(line);
    if (!m.hasMatch()) return std::nullopt;
    return BoundedObject{m.captured(1), QRectF(m.captured(2).toDouble(), m.captured(3).toDouble(),
                                               m.captured(4).toDouble(), m.captured(5).toDouble())};
}

}  // namespace

QStringList PictureFilesInFormText(const QString& text) {
    static const QRegularExpression assign(
        QStringLiteral(R"((?:^|[\s{;])(?:Fill\.)?Bitmap\.File\s*=\s*'((?:[^']|'')*)')"));
    // A style book entry inside `Styles = ( ... )`: 'Name|picture file' with an optional colour.
    static const QRegularExpression style(QStringLiteral(R"(^'[^'|]+\|([^'|]+)(?:\|[^']*)?'$)"));
    bool inStyles = false;
    static const QRegularExpression range(QStringLiteral(R"(\bobject\s+\w+\[(\d+)\.\.(\d+)\])"));
    QStringList out;
    // The numbered object most recently opened gives the numbers of `{i}` names below it.
    int first = 0, last = -1;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString code = line.trimmed();
        if (code.startsWith(QLatin1String("# "))) continue;
        if (code.startsWith(QLatin1String("Styles")) && code.endsWith(QLatin1Char('('))) inStyles = true;
        if (inStyles) {
            if (code == QLatin1String(")")) inStyles = false;
            const QRegularExpressionMatch m = style.match(code);
            if (m.hasMatch() && !out.contains(m.captured(1).trimmed())) out << m.captured(1).trimmed();
            continue;
        }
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

QList<TapZone> TapZonesInFormText(const QString& text) {
    static const QRegularExpression layout(QStringLiteral(R"(^\s*object\s+(\w+)\s*:\s*TLayout\s*$)"));
    static const QRegularExpression tag(QStringLiteral(R"(\bTagString\s*=\s*'((?:[^']|'')*)')"));
    QList<TapZone> out;
    QString current;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch l = layout.match(line); l.hasMatch()) current = l.captured(1);
        const std::optional<BoundedObject> z = BoundedObjectOn(line);
        if (!z) continue;
        const QRegularExpressionMatch t = tag.match(z->Body);
        if (!t.hasMatch() || t.captured(1).isEmpty()) continue;
        out << TapZone{current, t.captured(1).replace(QLatin1String("''"), QLatin1String("'")), z->Bounds};
    }
    return out;
}

FormTags TagsInFormText(const QString& text) {
    // `Tag = N` as a property of its own: on its line, or between `{` or `;` and `;` or `}`.
    static const QRegularExpression tag(QStringLiteral(R"((?:^|[{;])\s*Tag\s*=\s*(-?\d+)\s*(?=$|[;}]))"));
    FormTags out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString code = line.trimmed();
        if (code.startsWith(QLatin1String("# "))) continue;
        const QRegularExpressionMatch t = tag.match(code);
        const int id = t.hasMatch() ? t.captured(1).toInt() : 0;
        if (id <= 0) continue;
        if (!out.Ids.contains(id)) out.Ids << id;
        if (const std::optional<BoundedObject> z = BoundedObjectOn(code))
            out.Zones << TaggedZone{id, z->Bounds};
    }
    return out;
}

namespace {

// The text of every *.form file of folder, in name order.
QStringList FormTexts(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists()) throw std::runtime_error("no such form folder: " + folder.toStdString());
    QStringList texts;
    for (const QString& entry : dir.entryList({QStringLiteral("*.form")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(entry));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + f.fileName().toStdString());
        texts << QString::fromUtf8(f.readAll());
    }
    return texts;
}

}  // namespace

QStringList PictureFilesInForms(const QString& folder) {
    QStringList out;
    for (const QString& text : FormTexts(folder))
        for (const QString& n : PictureFilesInFormText(text))
            if (!out.contains(n)) out << n;
    return out;
}

QList<TapZone> TapZonesInForms(const QString& folder) {
    QList<TapZone> out;
    for (const QString& text : FormTexts(folder)) out << TapZonesInFormText(text);
    return out;
}

FormTags TagsInForms(const QString& folder) {
    FormTags out;
    for (const QString& text : FormTexts(folder)) {
        const FormTags tags = TagsInFormText(text);
        for (int id : tags.Ids)
            if (!out.Ids.contains(id)) out.Ids << id;
        out.Zones << tags.Zones;
    }
    return out;
}

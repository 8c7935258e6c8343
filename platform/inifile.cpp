#include "platform/inifile.h"

#include "platform/exceptions.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// The section a "[name]" line opens, or a null string for any other line.
QString SectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[')) return QString();
    const qsizetype close = t.indexOf(u']');
    if (close < 0) return QString();
    return t.mid(1, close - 1).trimmed();
}

bool IsComment(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

// The key of a "key=value" line, or a null string.
QString KeyOf(const QString& line) {
    if (IsComment(line)) return QString();
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0) return QString();
    const QString key = line.left(eq).trimmed();
    return key.isEmpty() ? QString() : key;
}

bool IsQuoted(const QString& v) {
    return v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"');
}

QString ValueOf(const QString& line) {
    const QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    return IsQuoted(v) ? v.mid(1, v.size() - 2) : v;
}

QString Stored(const QString& value) {
    const bool quote = value != value.trimmed() || IsQuoted(value);
    return quote ? u'"' + value + u'"' : value;
}

bool HasLineBreak(const QString& s) {
    return s.contains(u'\n') || s.contains(u'\r');
}

void CheckKey(const QString& section, const QString& key) {
    const QString k = key.trimmed();
    if (k.isEmpty() || k != key || k.contains(u'=') || HasLineBreak(k) || k.startsWith(u'[') ||
        k.startsWith(u';') || k.startsWith(u'#'))
        throw EArgumentOutOfRangeException(QStringLiteral("Unusable INI key \"%1\"").arg(key));
    if (section.trimmed().isEmpty() || section.contains(u']') || HasLineBreak(section))
        throw EArgumentOutOfRangeException(QStringLiteral("Unusable INI section \"%1\"").arg(section));
}

}  // namespace

TIniFile::TIniFile(QString path) : FPath(std::move(path)) {
    QFile file(FPath);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FPath, file.errorString()));
    QByteArray data = file.readAll();
    if (data.startsWith(kBom)) {
        FBom = true;
        data.remove(0, kBom.size());
    }
    const QString text = QString::fromUtf8(data);
    FCrLf = text.contains(QStringLiteral("\r\n"));
    FLines = text.split(u'\n');
    if (!FLines.isEmpty() && FLines.last().isEmpty()) FLines.removeLast();  // the final line end
    for (QString& line : FLines)
        if (line.endsWith(u'\r')) line.chop(1);
}

TIniFile::Range TIniFile::FindSection(const QString& section) const {
    Range r;
    for (int i = 0; i < FLines.size(); ++i) {
        const QString name = SectionOf(FLines[i]);
        if (name.isNull()) continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (name.compare(section, Qt::CaseInsensitive) == 0) r.header = i;
    }
    if (r.header >= 0) r.end = int(FLines.size());
    return r;
}

int TIniFile::FindKey(const Range& r, const QString& key) const {
    for (int i = r.header + 1; r.header >= 0 && i < r.end; ++i) {
        const QString k = KeyOf(FLines[i]);
        if (!k.isNull() && k.compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const int i = FindKey(FindSection(section), key);
    return i < 0 ? def : ValueOf(FLines[i]);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    CheckKey(section, key);
    if (HasLineBreak(value))
        throw EArgumentOutOfRangeException(
            QStringLiteral("An INI value cannot hold a line break (key \"%1\")").arg(key));
    const Range r = FindSection(section);
    const int i = FindKey(r, key);
    if (i >= 0) {
        if (ValueOf(FLines[i]) == value) return;  // keep the line exactly as it stands
        FLines[i] = KeyOf(FLines[i]) + u'=' + Stored(value);
    } else if (r.header < 0) {
        if (!FLines.isEmpty() && !FLines.last().trimmed().isEmpty()) FLines.append(QString());
        FLines.append(u'[' + section + u']');
        FLines.append(key + u'=' + Stored(value));
    } else {
        int at = r.end;
        while (at - 1 > r.header && FLines[at - 1].trimmed().isEmpty()) --at;
        FLines.insert(at, key + u'=' + Stored(value));
    }
    FModified = true;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    bool ok = false;
    const int v = ReadString(section, key).toInt(&ok);
    return ok ? v : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const {
    return FindSection(section).header >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return FindKey(FindSection(section), key) >= 0;
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
    for (int i; (i = FindKey(FindSection(section), key)) >= 0;) {
        FLines.removeAt(i);
        FModified = true;
    }
}

void TIniFile::UpdateFile() {
    if (!FModified && QFile::exists(FPath)) return;
    QByteArray data = FBom ? kBom : QByteArray();
    const QString eol = FCrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    for (const QString& line : FLines) data += (line + eol).toUtf8();
    QSaveFile file(FPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw EFOpenError(QStringLiteral("Cannot write file \"%1\". %2").arg(FPath, file.errorString()));
    FModified = false;
}

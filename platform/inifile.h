#pragma once
// A small INI file in the manner of TIniFile, our own reader and writer so that the file stays as
// another program wrote it: lines, comments and keys we do not write are kept as they are.
// Sections and keys compare case-insensitively; the first of duplicate keys wins.
//
// The file is UTF-8 (a byte-order mark and CRLF line ends are kept when present). Changes reach
// the disk only with UpdateFile(), atomically (QSaveFile); a missing file is created then.
//
// Values: a key line is "key=value"; what follows the first "=" is the value, with surrounding
// whitespace trimmed and one pair of enclosing double quotes removed. A value written with
// leading or trailing whitespace, or enclosed in quotes itself, is therefore stored inside an
// extra pair of quotes, so every value without a line break reads back exactly as written
// ("=", ";", ",", quotes and Cyrillic inside a value need nothing).
#include <QString>
#include <QStringList>

class TIniFile {
public:
    // Reads the file; a missing file is empty. Raises EFOpenError when it exists but cannot be read.
    explicit TIniFile(QString path);

    const QString& FileName() const { return FPath; }

    QString ReadString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Raises EArgumentOutOfRangeException for a value with a line break or an unusable key
    // (empty, with "=", a line break, or starting with "[", ";" or "#").
    void WriteString(const QString& section, const QString& key, const QString& value);
    // A decimal number (sign allowed); anything else, or a missing key, gives def.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // True for any non-zero number; missing or not a number gives def. Written as "1" or "0".
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    void WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // Removes every line of the key in that section; nothing when missing.
    void DeleteKey(const QString& section, const QString& key);

    bool Modified() const { return FModified; }
    // Writes the file when something changed. Raises EFOpenError when it cannot be written.
    void UpdateFile();

private:
    struct Range {
        int header = -1;  // line of "[section]", -1 when missing
        int end = -1;     // one past the section's last line
    };
    Range FindSection(const QString& section) const;
    int FindKey(const Range& r, const QString& key) const;  // -1 when missing

    QString FPath;
    QStringList FLines;
    bool FBom = false;
    bool FCrLf = false;
    bool FModified = false;
};

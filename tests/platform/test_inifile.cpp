// The INI file: values read back exactly, the rest of the file stays as another program wrote it.
#include "platform/exceptions.h"
#include "platform/inifile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Fixture that gives each test a fresh temporary folder. Every test works on the one path
// Settings.ini in it, so WriteRaw can lay down a file another program might have written and
// ReadRaw can check the exact bytes TIniFile left behind.
class IniFileTest : public testing::Test {
protected:
    QString Path() const { return FDir.filePath(QStringLiteral("Settings.ini")); }
    // Writes the bytes exactly as given, with no encoding or line-end change. A failing
    // ASSERT_TRUE here returns only from this helper, not from the calling test.
    void WriteRaw(const QByteArray& bytes) {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadRaw() const {
        QFile f(Path());
        // A missing or unreadable file yields an empty array, so it compares equal to an empty
        // file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir FDir;
};

}  // namespace

TEST_F(IniFileTest, AwkwardValuesReadBackUnchanged) {
    // Each value holds something a naive reader would mangle: separators (=, ;, comma), quotes,
    // leading or trailing blanks, a tab, the empty string or a bracketed line.
    const QStringList values = {
        QStringLiteral("Вася Пупкин"),   QStringLiteral("a=b=c"),      QStringLiteral("x;y"),
        QStringLiteral("1,2,3"),         QStringLiteral("\"quoted\""), QStringLiteral("\""),
        QStringLiteral("\"\""),          QStringLiteral("  lead"),     QStringLiteral("trail  "),
        QStringLiteral(" both "),        QStringLiteral("\tTab"),      QStringLiteral(""),
        QStringLiteral("'single'"),      QStringLiteral("=;,\""),      QStringLiteral("\" x \""),
        QStringLiteral("[notasection]"),
    };
    {
        // The inner scope ends this instance before the second one opens, so the reads below come
        // from the file on disk, not from memory.
        TIniFile ini(Path());
        for (int i = 0; i < values.size(); ++i)
            ini.WriteString(QStringLiteral("Login"), QStringLiteral("K%1").arg(i), values[i]);
        ini.UpdateFile();
    }
    TIniFile ini(Path());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(
            ini.ReadString(QStringLiteral("Login"), QStringLiteral("K%1").arg(i), QStringLiteral("<none>")),
            values[i])
            << i;
    // Checks the raw bytes: no spaces around =, no quoting, and LF line ends in a file the class
    // created itself.
    EXPECT_TRUE(ReadRaw().contains(QStringLiteral("K0=Вася Пупкин\n").toUtf8()))
        << "stored as UTF-8, as written";
}

// Only the written key's line changes; comments, odd spacing, unknown lines, keys before any
// section, the byte-order mark and CRLF line ends stay.
TEST_F(IniFileTest, KeepsEverythingItDoesNotWrite) {
    // Another program's file: byte-order mark, CRLF, a key before any section, blanks around = and
    // the value, and a line with no =.
    const QByteArray original =
        "\xEF\xBB\xBF; written by another program\r\n"
        "orphan=kept\r\n"
        "[Login]\r\n"
        "Login = old name \r\n"
        "Extra=  spaced  \r\n"
        "garbage line without equals\r\n"
        "\r\n"
        "[main]\r\n"
        "menubuttons=1\r\n";
    WriteRaw(original);
    TIniFile ini(Path());
    // Reads trim around key and value, so "Login = old name " gives "old name".
    EXPECT_EQ(ini.ReadString(QStringLiteral("Login"), QStringLiteral("Login")), QStringLiteral("old name"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Login"), QStringLiteral("Extra")), QStringLiteral("spaced"));
    // A key above the first section header belongs to no section, so it is not found under Login.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Login"), QStringLiteral("orphan")));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("MAIN"), QStringLiteral("MenuButtons"), false))
        << "case-insensitive";

    // Writing a value equal to the stored one leaves that line untouched; its extra spaces survive
    // in the expected bytes.
    ini.WriteString(QStringLiteral("Login"), QStringLiteral("Extra"),
                    QStringLiteral("spaced"));  // same value
    // Section and key match regardless of case. The line is rewritten with the file's own spelling
    // "Login", no spaces around =, and the file's CRLF end.
    ini.WriteString(QStringLiteral("login"), QStringLiteral("LOGIN"), QStringLiteral("Новое имя"));
    // A new key goes after the section's last line, including the garbage line, but before the
    // blank line that separates it from [main].
    ini.WriteString(QStringLiteral("Login"), QStringLiteral("Added"), QStringLiteral("v"));
    ini.UpdateFile();
    const QByteArray expected =
        "\xEF\xBB\xBF; written by another program\r\n"
        "orphan=kept\r\n"
        "[Login]\r\n" +
        QStringLiteral("Login=Новое имя\r\n").toUtf8() +
        "Extra=  spaced  \r\n"
        "garbage line without equals\r\n"
        "Added=v\r\n"
        "\r\n"
        "[main]\r\n"
        "menubuttons=1\r\n";
    EXPECT_EQ(ReadRaw(), expected);
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsCreatedOnUpdate) {
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Login"), QStringLiteral("Login"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Login"), QStringLiteral("Login")));
    // Reads alone never create the file.
    EXPECT_FALSE(QFile::exists(Path())) << "reading alone writes nothing";
    ini.WriteString(QStringLiteral("Login"), QStringLiteral("Login"), QStringLiteral("bob"));
    ini.UpdateFile();
    // A new file gets LF line ends and no byte-order mark.
    EXPECT_EQ(ReadRaw(), QByteArray("[Login]\nLogin=bob\n"));
}

TEST_F(IniFileTest, FileWithoutMainSectionKeepsTheDefaultAndGainsTheSection) {
    WriteRaw("[Login]\nLogin=bob\n");
    TIniFile ini(Path());
    // Both defaults come back unchanged, which proves the key is absent rather than read as some
    // value.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("MenuButtons"), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("MenuButtons"), false));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Main")));
    ini.WriteBool(QStringLiteral("Main"), QStringLiteral("MenuButtons"), false);
    ini.UpdateFile();
    // The new section is appended after a blank line, following the existing content.
    EXPECT_EQ(ReadRaw(), QByteArray("[Login]\nLogin=bob\n\n[Main]\nMenuButtons=0\n"));
}

// Any stored integer other than 0 reads as true, and blanks around it are allowed. A non-number
// such as "abc" or "true", or an empty value, gives the default.
TEST_F(IniFileTest, BooleansAreNumbers) {
    struct Case {
        const char* stored;
        bool def;
        bool expected;
    } cases[] = {
        {"1", false, true},     {"0", true, false},          {"2", false, true},    {"-1", false, true},
        {" 1 ", false, true},   {"abc", true, true},         {"abc", false, false}, {"", true, true},
        {"true", false, false}, {"99999999999", true, true},
    };
    for (const Case& c : cases) {
        // Each case rewrites the file and opens a new instance, so nothing carries over between
        // cases.
        WriteRaw(QByteArray("[Main]\nMenuButtons=") + c.stored + "\n");
        TIniFile ini(Path());
        EXPECT_EQ(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("MenuButtons"), c.def), c.expected)
            << '"' << c.stored << "\" default " << c.def;
    }
    TIniFile ini(Path());
    ini.WriteBool(QStringLiteral("Main"), QStringLiteral("MenuButtons"), true);
    // The write is visible to ReadString before any UpdateFile; true is stored as "1".
    EXPECT_EQ(ini.ReadString(QStringLiteral("Main"), QStringLiteral("MenuButtons")), QStringLiteral("1"));
}

// The migration of an earlier version's clear-text password: the key goes, the rest stays.
TEST_F(IniFileTest, DeleteKeyRemovesOnlyThatKey) {
    // Two Password keys differing only in case sit in Login, and a third is in Other.
    WriteRaw("[Login]\nLogin=bob\nPassword=secret\npassword=again\n[Other]\nPassword=keep\n");
    TIniFile ini(Path());
    // With duplicates, the read returns the first one, "secret", not "again".
    EXPECT_EQ(ini.ReadString(QStringLiteral("Login"), QStringLiteral("Password")), QStringLiteral("secret"));
    // Both case variants in Login go, while [Other]'s Password stays. Deleting a missing key on
    // the next line raises nothing.
    ini.DeleteKey(QStringLiteral("Login"), QStringLiteral("Password"));
    ini.DeleteKey(QStringLiteral("Login"), QStringLiteral("Missing"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Login"), QStringLiteral("Password")));
    ini.UpdateFile();
    // No blank line or other trace is left where the keys were.
    EXPECT_EQ(ReadRaw(), QByteArray("[Login]\nLogin=bob\n[Other]\nPassword=keep\n"));
}

TEST_F(IniFileTest, BadInputRaisesClearErrors) {
    TIniFile ini(Path());
    // A line break in a value, = in a key and ] in a section name each raise before anything is
    // stored.
    EXPECT_THROW(ini.WriteString(QStringLiteral("Login"), QStringLiteral("Login"), QStringLiteral("a\nb")),
                 EArgumentOutOfRangeException);
    EXPECT_THROW(ini.WriteString(QStringLiteral("Login"), QStringLiteral("a=b"), QStringLiteral("v")),
                 EArgumentOutOfRangeException);
    EXPECT_THROW(ini.WriteString(QStringLiteral("Log]in"), QStringLiteral("k"), QStringLiteral("v")),
                 EArgumentOutOfRangeException);
    // After the three failed writes there is no pending change.
    EXPECT_FALSE(ini.Modified());

    // Opening a folder fails in the constructor itself.
    EXPECT_THROW(TIniFile{FDir.path()}, EFOpenError) << "a folder is no file";
    // With a missing parent folder, construction and writing succeed; the error comes only from
    // UpdateFile.
    TIniFile nowhere(FDir.filePath(QStringLiteral("missing/Settings.ini")));
    nowhere.WriteString(QStringLiteral("Login"), QStringLiteral("Login"), QStringLiteral("bob"));
    EXPECT_THROW(nowhere.UpdateFile(), EFOpenError);
}

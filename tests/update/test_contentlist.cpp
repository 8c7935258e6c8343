// The content list as text: cutting a line, the names that stay out of the Documents folder,
// sizes under decimal-point and decimal-comma locales, the progress text and the list's lines.
#include "update/contentlist.h"

#include "platform/exceptions.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

// Sets the program's number locale for one test and puts the previous one back.
class LocaleScope {
public:
    explicit LocaleScope(QLocale::Language language, QLocale::Territory territory) {
        QLocale::setDefault(QLocale(language, territory));
    }
    ~LocaleScope() { QLocale::setDefault(FOld); }

private:
    QLocale FOld;
};

}  // namespace

TEST(ContentLine, CutsAtTheFirstTwoColons) {
    const struct {
        const char* Line;
        const char* Name;
        const char* Digest;
        const char* Size;
    } cases[] = {
        {"0.jpg:0CC175B9C0F1B6A831C399E269772661:0,1", "0.jpg", "0CC175B9C0F1B6A831C399E269772661", "0,1"},
        {"Сундук 1.jpg:ABC:2,4", "Сундук 1.jpg", "ABC", "2,4"},
        {"a.jpg:ABC:1:2", "a.jpg", "ABC", "1:2"},  // the size keeps every further ":"
        {"a.jpg:ABC", "a.jpg", "", "ABC"},         // one ":": no digest, the rest is the size
        {"2,4", "", "", "2,4"},                    // no ":": all size
        {"", "", "", ""},
        {":ABC:1", "", "ABC", "1"},
        {"a.jpg::1", "a.jpg", "", "1"},
        {"a.jpg:ABC:", "a.jpg", "ABC", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const TContentLine got = CutContentLine(QString::fromUtf8(c.Line));
        EXPECT_EQ(got.Name, QString::fromUtf8(c.Name));
        EXPECT_EQ(got.Digest, QString::fromUtf8(c.Digest));
        EXPECT_EQ(got.Size, QString::fromUtf8(c.Size));
    }
}

// Refused: names that leave the folder or name no file there, names longer than a file name may
// be, and the client's own settings.
TEST(ContentLine, RefusesNamesThatAreNoContentFile) {
    const QString longest(int(kMaxContentNameBytes), u'a');
    const QString cyrillic127(127, QChar(0x0416));  // two bytes each in UTF-8: 254
    const struct {
        QString Name;
        bool Refused;
    } cases[] = {
        {QString(), true},
        {QStringLiteral("/x"), true},
        {QStringLiteral("a/b"), true},
        {QStringLiteral("a\\b"), true},
        {QStringLiteral("\\x"), true},
        {QStringLiteral(".."), true},
        {QStringLiteral("../x"), true},
        {QStringLiteral("a..b"), true},
        {QStringLiteral("x.."), true},
        {QStringLiteral("."), true},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b.jpg"), true},
        {QStringLiteral("a\rb.jpg"), true},
        {QStringLiteral("a\nb.jpg"), true},
        {QStringLiteral("a\tb.jpg"), true},
        {QStringLiteral("\x01.jpg"), true},
        {QStringLiteral("a.jpg\x1f"), true},
        {longest + u'a', true},
        {QString(10 * 1024 * 1024, u'a'), true},
        {cyrillic127 + QChar(0x0416), true},  // 128 characters, 256 bytes
        {QStringLiteral("Settings.ini"), true},
        {QStringLiteral("settings.ini"), true},
        {QStringLiteral("SETTINGS.INI"), true},
        {QStringLiteral("a.jpg"), false},
        {QStringLiteral(".hidden"), false},
        {QStringLiteral("Сундук 1.jpg"), false},
        {QStringLiteral("a.b.c"), false},
        {QStringLiteral("furie.mp3"), false},
        {longest, false},
        {cyrillic127, false},
        {QStringLiteral("Settings.ini.bak"), false},
        {QStringLiteral("MySettings.ini"), false},
        {QStringLiteral("Hero.bitmap"), false},
        {QStringLiteral("Settings.ini.aBcDeF"), false},  // a temporary file only while one is written
        {QStringLiteral("0.jpg.Qw12E"), false},
        {QStringLiteral("0.jpg.Qw-2Er"), false},
        {QStringLiteral(".Qw12Er"), false},
        {QStringLiteral("a.jpg\x7f"), false},
    };
    for (const auto& c : cases) {
        const std::string shown =
            c.Name.left(40).toUtf8().toStdString() + " (" + std::to_string(c.Name.size()) + ")";
        EXPECT_EQ(IsRefusedContentName(c.Name), c.Refused) << shown;
    }
}

// The temporary files the client writes beside Settings.ini and the listed files, and nothing
// else: a real name that merely looks like one (a six-letter extension, digits) is fetched.
TEST(ContentLine, OwnTemporaryNamesAreThoseOfTheFilesItWrites) {
    const TOwnTemporaryNames temporary({QStringLiteral("0.jpg"), QStringLiteral("Hero"),
                                        QStringLiteral("aXXXXXXb.jpg"), QStringLiteral("XXXXXXX")});
    const struct {
        const char* Name;
        bool Temporary;
    } cases[] = {
        {"Settings.ini.aBcDeF", true},
        {"settings.INI.abcdef", true},
        {"0.jpg.QwErTy", true},
        {"Hero.bitmap", true},   // Hero's temporary name is Hero and six letters
        {"aQwErTyb.jpg", true},  // a run of six "X" takes the letters in place
        {"QwErTyU", true},
        {"Settings.ini.aB3xY9", false},  // letters only
        {"Settings.ini.aBcDe", false},
        {"Settings.ini.aBcDeFg", false},
        {"Settings.ini", false},
        {"0.jpg", false},
        {"0.jpg.Qw12Er", false},
        {"0.jpg.QwErT", false},
        {"0.jpg.Qw-rTy", false},
        {"1.jpg.QwErTy", false},  // 1.jpg is not written
        {"Hero.jpg", false},
        {"Villain.bitmap", false},
        {"aXXXXXXb.jpg.QwErTy", false},
        {"aQwErTyb.png", false},
        {"aQwE1Tyb.jpg", false},
        {"XXXXXXX", false},
        {"QwErTy", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(temporary.Contains(QString::fromUtf8(c.Name)), c.Temporary) << c.Name;
}

// The names the runtime really gives to a temporary file made from a file's name, the way an
// atomic write names its own beside the file it replaces.
TEST(ContentLine, TemporaryNamesOfTheRuntimeAreKnown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList files = {QStringLiteral("Settings.ini"), QStringLiteral("0.jpg"),
                               QStringLiteral("aXXXXXXb.jpg")};
    const TOwnTemporaryNames temporary(files);
    for (const QString& file : files) {
        QTemporaryFile made(dir.filePath(file));
        ASSERT_TRUE(made.open()) << file.toStdString();
        const QString name = QFileInfo(made.fileName()).fileName();
        EXPECT_TRUE(temporary.Contains(name)) << name.toStdString();
        EXPECT_TRUE(IsTemporaryNameOf(name, file)) << name.toStdString();
    }
}

// A download may bring its listed size, twice that again and 64 MB more; sizes that are no
// size give the 64 MB alone, absurd ones no overflow.
TEST(ContentLine, DownloadLimitIsTwiceTheSizePlus64Mb) {
    constexpr qint64 kMb = 1024 * 1024;
    const struct {
        double Listed;
        qint64 Limit;
    } cases[] = {
        {0, 64 * kMb},
        {-5, 64 * kMb},
        {1, 66 * kMb},
        {20, 104 * kMb},
        {0.5, 65 * kMb},
        {0.001, 64 * kMb + 2097},  // 2 x 1048.576 bytes, cut
        {1e300, qint64(1) << 62},
    };
    for (const auto& c : cases) EXPECT_EQ(DownloadLimitBytes(c.Listed), c.Limit) << c.Listed;
}

TEST(ContentSize, DecimalPointLocaleAcceptsCommaAndPoint) {
    LocaleScope english(QLocale::English, QLocale::UnitedStates);
    EXPECT_DOUBLE_EQ(ContentSize(QStringLiteral("2,4")), 2.4);
    EXPECT_DOUBLE_EQ(ContentSize(QStringLiteral("2.4")), 2.4);
    EXPECT_DOUBLE_EQ(ContentSize(QStringLiteral("0,049")), 0.049);
    EXPECT_DOUBLE_EQ(ContentSize(QStringLiteral("20")), 20.0);
}

TEST(ContentSize, DecimalCommaLocaleReadsTheCommaDirectly) {
    LocaleScope russian(QLocale::Russian, QLocale::Russia);
    EXPECT_DOUBLE_EQ(ContentSize(QStringLiteral("2,4")), 2.4);
    EXPECT_DOUBLE_EQ(ContentSize(QStringLiteral("0,0")), 0.0);
    EXPECT_DOUBLE_EQ(ContentSize(QStringLiteral("20,0")), 20.0);
}

TEST(ContentSize, NoNumberRaisesEConvertError) {
    for (auto [language, territory] :
         {std::pair{QLocale::English, QLocale::UnitedStates}, std::pair{QLocale::Russian, QLocale::Russia}}) {
        LocaleScope scope(language, territory);
        for (const char* text : {"", "abc", "1e999", "2,4Mb", ","}) {
            SCOPED_TRACE(QLocale::languageToString(language).toStdString() + " '" + text + "'");
            EXPECT_THROW(ContentSize(QString::fromUtf8(text)), EConvertError);
        }
    }
}

TEST(ProgressText, HalvesGoToTheEvenPercent) {
    LocaleScope russian(QLocale::Russian, QLocale::Russia);
    // Each ratio times 100 is an exact tie in binary (1/40 included; 7/200 is not one, and
    // gives 4% either way).
    const struct {
        double Updated, Total;
        const char* Percent;
    } cases[] = {
        {1, 40, "2%"},  {1, 8, "12%"}, {3, 8, "38%"},  {5, 8, "62%"}, {7, 8, "88%"},
        {7, 200, "4%"}, {0, 5, "0%"},  {5, 5, "100%"}, {2, 3, "67%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Updated) + " of " + std::to_string(c.Total));
        const QString text = ProgressText(c.Updated, c.Total);
        ASSERT_TRUE(text.startsWith(QStringLiteral("Загрузка обновлений:\r\n"))) << text.toStdString();
        EXPECT_EQ(text.mid(22).section(u' ', 0, 0), QString::fromUtf8(c.Percent));
    }
}

TEST(ProgressText, OneDecimalWithTheLocalSeparator) {
    {
        LocaleScope russian(QLocale::Russian, QLocale::Russia);
        EXPECT_EQ(ProgressText(2, 5), QStringLiteral("Загрузка обновлений:\r\n40% (2,0Mb / 5,0Mb)"));
        EXPECT_EQ(ProgressText(0.6, 2.4), QStringLiteral("Загрузка обновлений:\r\n25% (0,6Mb / 2,4Mb)"));
        EXPECT_EQ(ProgressText(1500, 3000),
                  QStringLiteral("Загрузка обновлений:\r\n50% (1500,0Mb / 3000,0Mb)"));
    }
    LocaleScope english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ProgressText(2, 5), QStringLiteral("Загрузка обновлений:\r\n40% (2.0Mb / 5.0Mb)"));
    EXPECT_EQ(ProgressText(1500, 3000), QStringLiteral("Загрузка обновлений:\r\n50% (1500.0Mb / 3000.0Mb)"));
}

TEST(ProgressText, ZeroTotalShowsZeroPercent) {
    LocaleScope russian(QLocale::Russian, QLocale::Russia);
    EXPECT_EQ(ProgressText(0, 0), QStringLiteral("Загрузка обновлений:\r\n0% (0,0Mb / 0,0Mb)"));
}

TEST(ContentLines, CrLfLfAndTheFinalBreak) {
    const struct {
        QByteArray Body;
        QStringList Lines;
    } cases[] = {
        {"a:X:1\r\nb:Y:2\r\n", {QStringLiteral("a:X:1"), QStringLiteral("b:Y:2")}},
        {"a:X:1\nb:Y:2", {QStringLiteral("a:X:1"), QStringLiteral("b:Y:2")}},
        {"a:X:1\r\nb:Y:2\n", {QStringLiteral("a:X:1"), QStringLiteral("b:Y:2")}},
        {"a\r\n\r\nb\r\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"\r\n", {QString()}},
        {"", {}},
        {"ё.jpg:X:1,0\r\n", {QStringLiteral("ё.jpg:X:1,0")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Body.toStdString());
        EXPECT_EQ(ContentLines(c.Body), c.Lines);
    }
}

// The list against the local files, as a table: which lines a check fetches and their megabytes.
TEST(DownloadPlan, FetchesTheMissingAndChangedFilesOfTheList) {
    LocaleScope scope(QLocale::English, QLocale::UnitedStates);
    // The local folder: a.jpg as listed, b.jpg changed, no c.jpg.
    const QMap<QString, QString> local = {{"a.jpg", "AAAA"}, {"b.jpg", "OLD"}, {"Settings.ini", "S"}};
    QStringList asked;
    const TLocalDigest digest = [&](const QString& name) -> std::optional<QString> {
        asked << name;
        if (!local.contains(name)) return std::nullopt;
        return local.value(name);
    };
    struct Case {
        const char* name;
        QStringList remote;
        TDownloadPlan plan;
        QStringList asked;  // the names whose local file was looked at
    };
    const Case cases[] = {
        {"an empty list fetches nothing", {}, {}, {}},
        {"a file as listed stays", {"a.jpg:AAAA:1,5"}, {}, {"a.jpg"}},
        {"a changed and a missing file are fetched in the list's order",
         {"c.jpg:CCCC:0,5", "a.jpg:AAAA:1,0", "b.jpg:BBBB:2,0"},
         {{"c.jpg:CCCC:0,5", "b.jpg:BBBB:2,0"}, 2.5},
         {"c.jpg", "a.jpg", "b.jpg"}},
        {"the client's own file and unsafe names are never looked at",
         {"Settings.ini:X:1", "../x.jpg:X:1", "a/b.jpg:X:1", "c.jpg:C:1"},
         {{"c.jpg:C:1"}, 1},
         {"c.jpg"}},
        {"the temporary name of a listed file is skipped",
         {"c.jpg:C:1", "c.jpg.aBcDeF:T:1"},
         {{"c.jpg:C:1"}, 1},
         {"c.jpg"}},
        {"a digest differing only in letter case is a change",
         {"a.jpg:aaaa:1"},
         {{"a.jpg:aaaa:1"}, 1},
         {"a.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        EXPECT_EQ(PlanDownloads(c.remote, digest), c.plan);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST(DownloadPlan, ABadSizeEndsThePlanAtItsLine) {
    LocaleScope scope(QLocale::English, QLocale::UnitedStates);
    QStringList asked;
    const TLocalDigest digest = [&](const QString& name) -> std::optional<QString> {
        asked << name;
        return std::nullopt;
    };
    EXPECT_THROW(PlanDownloads({"a.jpg:A:1", "b.jpg:B:many", "c.jpg:C:1"}, digest), EConvertError);
    EXPECT_EQ(asked, QStringList{"a.jpg"});
}

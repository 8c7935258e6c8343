// The content check before play against the local update server: the loading screen's steps,
// what is fetched and what is not, the error notice with its retry, and the files it leaves.
// Each test serves its own content folder on a free loopback address.
#include "form/form1.h"
#include "game/savedlogin.h"
#include "game/updatescreen.h"
#include "net/connection.h"
#include "platform/credentials.h"
#include "platform/documents.h"
#include "platform/http.h"
#include "platform/mainthread.h"
#include "platform/tasks.h"
#include "platform/thread.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/files.h"
#include "tests/support/local_update_server.h"
#include "tests/support/memory_credential_store.h"
#include "tests/support/test_env.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/progress.h"
#include "ui/shapes.h"
#include "ui/stylebook.h"
#include "ui/text.h"
#include "update/checkupdate.h"
#include "update/contentlist.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

constexpr quint16 kHttpsBase = 29443;
constexpr quint16 kHttpBase = 29080;
// Every file a test puts into the Documents folder starts with this, so that SetUp can clear them.
const QString kPrefix = QStringLiteral("upd-");
const QString kErrorHead = QStringLiteral("Не удалось проверить обновления. Ошибки:\r\n");

QByteArray Md5(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper();
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every entry under root except those inside skip: path -> size and modification time.
QMap<QString, QString> Tree(const QString& root, const QString& skip) {
    QMap<QString, QString> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == skip || path.startsWith(skip + u'/')) continue;
        const QFileInfo info = it.fileInfo();
        out.insert(path,
                   QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()));
    }
    return out;
}

// The steps of one TCheckUpdate as they ran on the main thread.
struct Recorder {
    QStringList Events;  // "bar", "progress", "error", "finished" in order
    QList<float> Max, Pos;
    QStringList Texts;
    QString Error;
    bool Done() const {
        return Events.contains(QStringLiteral("error")) || Events.contains(QStringLiteral("finished"));
    }
    TUpdateSteps Steps() {
        return {[this] { Events << QStringLiteral("bar"); },
                [this](float max, float pos, const QString& text) {
                    Events << QStringLiteral("progress");
                    Max << max;
                    Pos << pos;
                    Texts << text;
                },
                [this](const QString& e) {
                    Events << QStringLiteral("error");
                    Error = e;
                },
                [this] { Events << QStringLiteral("finished"); }};
    }
};

class UpdateCheck : public GameTest {
protected:
    static void SetUpTestSuite() {
        CreateForm(BindScreens);
        Credentials::SetStore(&Store());
    }
    static void TearDownTestSuite() {
        Credentials::SetStore(nullptr);
        GameTest::TearDownTestSuite();
    }
    void SetUp() override {
        GameTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QFile::remove(SettingsPath());
        form->Edit1->SetText(QString());
        form->Edit2->SetText(QString());
        form->Login->SetVisible(false);
        form->ProgressBar2->SetVisible(false);
        Net::Pump.ServerKey = 7;
        QDir docs(Documents::Folder());
        for (const QFileInfo& e : docs.entryInfoList({kPrefix + u'*'}, QDir::AllEntries | QDir::Hidden)) {
            if (e.isDir())
                QDir(e.filePath()).removeRecursively();
            else
                QFile::remove(e.filePath());
        }
    }
    void TearDown() override {
        // A self-freeing update thread of this test ends before the next test starts.
        EXPECT_TRUE(WaitFor([] { return TThread::LiveCount() == 0; }, 60000));
        QLocale::setDefault(QLocale::c());
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }

    testing::AssertionResult Start(int slot) {
        const testing::AssertionResult up =
            FServer.Start(FContent.path(), quint16(kHttpsBase + slot), quint16(kHttpBase + slot));
        if (up) FServer.PointClient();
        return up;
    }
    QString Content(const QString& name) const { return FContent.filePath(name); }
    static QString Local(const QString& name) { return Documents::Folder() + u'/' + name; }
    // Puts a file into the served folder and returns its listed digest.
    QByteArray Serve(const QString& name, const QByteArray& data) {
        EXPECT_TRUE(WriteFile(Content(name), data)) << name.toStdString();
        return Md5(data);
    }
    void List(const QByteArray& text) { EXPECT_TRUE(WriteFile(Content(QStringLiteral("Hash.txt")), text)); }

    // The answered requests for content files (the list left out), from index from on.
    QStringList FileRequests(qsizetype from = 0) const {
        QStringList out;
        for (const QString& r : FServer.Requests().mid(from))
            if (!r.startsWith(QStringLiteral("GET /Android/Update/Hash.txt "))) out << r;
        return out;
    }
    // Waits until the server has logged at least count requests.
    bool Logged(qsizetype count) const {
        return WaitFor([&] { return FServer.Requests().size() >= count; }, 10000);
    }

    // One check with recording steps, waited for until its final step and its end.
    void RunCheck(Recorder& r) {
        auto check = std::make_unique<TCheckUpdate>(r.Steps());
        check->Start();
        const bool done = WaitFor([&] { return r.Done(); }, 60000);
        EXPECT_TRUE(done) << "no final step; events: " << r.Events.join(u' ').toStdString();
        if (!done) check->Terminate();
        if (!check->WaitFor(done ? 10000 : 60000)) check.release();  // never free a running thread
    }
    // The form's own check, waited for until play starts or the error notice shows.
    static bool RunFormCheck() {
        StartUpdateCheck(*form);
        return WaitFor([] { return form->Login->Visible() || form->Areyousure->Visible(); }, 60000);
    }
    static bool PlayStarted() {
        return form->Login->Visible() && !form->LoadScreen->Visible() && !form->ProgressBar2->Visible() &&
               !form->Areyousure->Visible() && Net::Pump.ServerKey == -1;
    }
    static MemoryCredentialStore& Store() {
        static MemoryCredentialStore s;
        return s;
    }

    QTemporaryDir FContent;
    LocalUpdateServer FServer;
};

}  // namespace

// Nothing to load: only the list is fetched, the bar is hidden again and the login screen follows
// (both login edits empty, nothing stored).
TEST_F(UpdateCheck, EmptyOrMatchingListStartsPlayAtOnce) {
    ASSERT_TRUE(Start(0));
    const QByteArray a = Pattern(3000, 1), b = Pattern(70000, 2);
    Serve(QStringLiteral("upd-a.jpg"), a);
    Serve(QStringLiteral("upd-b.wav"), b);
    const struct {
        const char* Name;
        bool Matching;
    } cases[] = {{"empty list", false}, {"all matching", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Matching) {
            ASSERT_TRUE(LocalUpdateServer::WriteHash(FContent.path()));
            ASSERT_TRUE(WriteFile(Local(QStringLiteral("upd-a.jpg")), a));
            ASSERT_TRUE(WriteFile(Local(QStringLiteral("upd-b.wav")), b));
        } else {
            List({});
        }
        const qsizetype before = FServer.Requests().size();
        form->Login->SetVisible(false);
        Net::Pump.ServerKey = 7;
        ASSERT_TRUE(RunFormCheck());
        EXPECT_TRUE(PlayStarted());
        ASSERT_TRUE(Logged(before + 1));
        EXPECT_EQ(FServer.Requests().size(), before + 1);
        EXPECT_TRUE(FileRequests(before).isEmpty()) << FileRequests(before).join(u'\n').toStdString();
    }
}

// A lower-case digest never matches the computed one: that file is fetched at every check, the
// upper-case one beside it never.
TEST_F(UpdateCheck, LowerCaseDigestIsFetchedEveryCheck) {
    ASSERT_TRUE(Start(1));
    const QByteArray a = Pattern(5000, 3), b = Pattern(5000, 4);
    const QByteArray lower = Serve(QStringLiteral("upd-a.jpg"), a).toLower();
    const QByteArray upper = Serve(QStringLiteral("upd-b.jpg"), b);
    List("upd-a.jpg:" + lower + ":0,005\r\nupd-b.jpg:" + upper + ":0,005\r\n");
    ASSERT_TRUE(WriteFile(Local(QStringLiteral("upd-a.jpg")), a));
    ASSERT_TRUE(WriteFile(Local(QStringLiteral("upd-b.jpg")), b));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const qsizetype before = FServer.Requests().size();
        Recorder r;
        RunCheck(r);
        EXPECT_EQ(r.Events.constLast(), QStringLiteral("finished")) << r.Error.toStdString();
        ASSERT_TRUE(Logged(before + 2));
        EXPECT_EQ(FileRequests(before),
                  QStringList{QStringLiteral("GET /Android/Update/upd-a.jpg -> 200 5000")});
        EXPECT_EQ(ReadFile(Local(QStringLiteral("upd-a.jpg"))), a);
    }
}

// A missing file is fetched (hashing it would fail: there is nothing to open); an entry that
// exists but cannot be hashed (a folder) fails the check with the open error.
TEST_F(UpdateCheck, MissingFileIsFetchedAnUnreadableOneFails) {
    ASSERT_TRUE(Start(2));
    const QByteArray m = Pattern(12345, 5);
    Serve(QStringLiteral("upd-m.png"), m);
    ASSERT_TRUE(LocalUpdateServer::WriteHash(FContent.path()));
    ASSERT_FALSE(QFileInfo::exists(Local(QStringLiteral("upd-m.png"))));

    Recorder fetched;
    RunCheck(fetched);
    EXPECT_EQ(fetched.Events.constLast(), QStringLiteral("finished")) << fetched.Error.toStdString();
    EXPECT_EQ(ReadFile(Local(QStringLiteral("upd-m.png"))), m);

    ASSERT_TRUE(QFile::remove(Local(QStringLiteral("upd-m.png"))));
    ASSERT_TRUE(QDir(Documents::Folder()).mkdir(QStringLiteral("upd-m.png")));
    const qsizetype before = FServer.Requests().size();
    Recorder failed;
    RunCheck(failed);
    EXPECT_EQ(failed.Events, QStringList{QStringLiteral("error")});
    EXPECT_TRUE(failed.Error.startsWith(QStringLiteral("EFOpenError: "))) << failed.Error.toStdString();
    ASSERT_TRUE(Logged(before + 1));
    EXPECT_TRUE(FileRequests(before).isEmpty());
}

// A size that is no number fails the check with the conversion error in the notice; the lines
// after it are not compared (the folder in the way of the last one would fail otherwise) and
// nothing is fetched, not even the missing file before it. A size of megabytes shows only its
// start.
TEST_F(UpdateCheck, SizeThatIsNoNumberFailsAtItsLine) {
    ASSERT_TRUE(Start(3));
    Serve(QStringLiteral("upd-1.jpg"), "one");
    Serve(QStringLiteral("upd-3.jpg"), "three");
    ASSERT_TRUE(QDir(Documents::Folder()).mkdir(QStringLiteral("upd-3.jpg")));
    const QByteArray huge(7 * 1024 * 1024, '9');
    for (const QByteArray& size : {QByteArray("abc"), QByteArray(), QByteArray("1,5Mb"), huge + 'x'}) {
        SCOPED_TRACE(size.left(20).toStdString());
        List(QByteArray("upd-1.jpg:") + Md5("one") + ":0,0\r\nupd-2.jpg:" + Md5("two") + ":" + size +
             "\r\nupd-3.jpg:" + Md5("three") + ":0,0\r\n");
        const qsizetype before = FServer.Requests().size();
        form->Areyousure->SetVisible(false);
        ASSERT_TRUE(RunFormCheck());
        ASSERT_TRUE(form->Areyousure->Visible());
        EXPECT_TRUE(form->Text55->Text().startsWith(kErrorHead + QStringLiteral("EConvertError: ")))
            << form->Text55->Text().left(200).toStdString();
        EXPECT_LE(form->Text55->Text().size(), kErrorHead.size() + 503);
        EXPECT_EQ(form->Button102->Text(), QStringLiteral("Повторить"));
        EXPECT_TRUE(form->LoadScreen->Visible());
        EXPECT_FALSE(form->Login->Visible());
        EXPECT_EQ(Net::Pump.ServerKey, 7);
        ASSERT_TRUE(Logged(before + 1));
        EXPECT_TRUE(FileRequests(before).isEmpty()) << FileRequests(before).join(u'\n').toStdString();
    }
}

// Refused names are neither compared, fetched nor counted: the bar's maximum is the one good
// file's size, nothing lands outside the Documents folder, the client's own settings file stays as
// it was, and the check goes on past them to the good file.
TEST_F(UpdateCheck, RefusedNamesAreSkippedAndNotCounted) {
    ASSERT_TRUE(Start(4));
    const QByteArray ok = Pattern(2000, 6);
    Serve(QStringLiteral("upd-ok.jpg"), ok);
    const QByteArray planted = "[Login]\r\nLogin=intruder=1;\r\nPassword=planted\r\n";
    const QByteArray d = Serve(QStringLiteral("Settings.ini"), planted);
    const QByteArray mine = "[Login]\r\nLogin=player=1;\r\n";
    ASSERT_TRUE(WriteFile(SettingsPath(), mine));
    const QList<QByteArray> refused = {
        "",
        "/upd-abs.jpg",
        "upd-a\\b.jpg",
        "..",
        "../upd-up.jpg",
        "upd-a..b.jpg",
        ".",
        QByteArray("upd-\0.jpg", 9),
        "upd-\r.jpg",
        "upd-\x01.jpg",
        "upd-\x1f.jpg",
        QByteArray(256, 'u'),
        QByteArray(7 * 1024 * 1024, 'u'),  // the list stays under its size limit
        "Settings.ini",
        "settings.INI",
        "Settings.ini.aBcXyZ",  // the temporary files of the client's own atomic writes
        "upd-ok.jpg.QwErTy",
    };
    QByteArray list;
    for (const QByteArray& name : refused) list += name + ':' + d + ":5,0\r\n";
    List(list + "upd-ok.jpg:" + Md5(ok) + ":0,5\r\n");
    const QString home = qEnvironmentVariable("HOME");
    const QMap<QString, QString> outside = Tree(home, Documents::Folder());

    Recorder r;
    RunCheck(r);
    ASSERT_EQ(r.Events.constLast(), QStringLiteral("finished")) << r.Error.left(300).toStdString();
    ASSERT_FALSE(r.Max.isEmpty());
    for (float max : r.Max) EXPECT_FLOAT_EQ(max, 0.5f);
    EXPECT_EQ(FileRequests(), QStringList{QStringLiteral("GET /Android/Update/upd-ok.jpg -> 200 2000")});
    EXPECT_EQ(ReadFile(Local(QStringLiteral("upd-ok.jpg"))), ok);
    EXPECT_EQ(ReadFile(SettingsPath()), mine);
    EXPECT_EQ(Tree(home, Documents::Folder()), outside);
}

// Two failed downloads: the notice shows one error, a whole "Class: message" of one of them; the
// old copy of a failed file stays; after the failures end, "Повторить" fetches both and play
// starts, while the file fetched the first time is not fetched again.
TEST_F(UpdateCheck, TwoFailedDownloadsShowOneErrorAndRetryFetchesBoth) {
    ASSERT_TRUE(Start(5));
    const QByteArray a = Pattern(40000, 7), b = Pattern(30000, 8), c = Pattern(20000, 9);
    Serve(QStringLiteral("upd-a.jpg"), a);
    Serve(QStringLiteral("upd-b.jpg"), b);
    Serve(QStringLiteral("upd-c.jpg"), c);
    ASSERT_TRUE(LocalUpdateServer::WriteHash(FContent.path()));
    ASSERT_TRUE(WriteFile(Local(QStringLiteral("upd-a.jpg")), "old copy"));
    ASSERT_TRUE(FServer.Fail(QStringLiteral("upd-a.jpg"), QStringLiteral("500")));
    ASSERT_TRUE(FServer.Fail(QStringLiteral("upd-b.jpg"), QStringLiteral("500")));
    const QStringList docsBefore = QDir(Documents::Folder()).entryList(QDir::Files | QDir::Hidden);

    ASSERT_TRUE(RunFormCheck());
    ASSERT_TRUE(form->Areyousure->Visible());
    const QString text = form->Text55->Text();
    ASSERT_TRUE(text.startsWith(kErrorHead)) << text.toStdString();
    const QString error = text.mid(kErrorHead.size());
    EXPECT_TRUE(error.startsWith(QStringLiteral("EHTTPProtocolException: "))) << error.toStdString();
    EXPECT_FALSE(error.contains(u'\n')) << error.toStdString();
    EXPECT_EQ(error.count(QStringLiteral("Exception: ")), 1) << error.toStdString();
    EXPECT_NE(error.contains(QStringLiteral("upd-a.jpg")), error.contains(QStringLiteral("upd-b.jpg")))
        << error.toStdString();
    EXPECT_EQ(form->Button102->Text(), QStringLiteral("Повторить"));
    EXPECT_FALSE(form->Login->Visible());
    EXPECT_EQ(ReadFile(Local(QStringLiteral("upd-a.jpg"))), QByteArray("old copy"));
    EXPECT_FALSE(QFileInfo::exists(Local(QStringLiteral("upd-b.jpg"))));
    EXPECT_EQ(ReadFile(Local(QStringLiteral("upd-c.jpg"))), c);
    // No half-made temporary file is left beside them.
    QStringList expected = docsBefore;
    if (!expected.contains(QStringLiteral("upd-c.jpg"))) expected << QStringLiteral("upd-c.jpg");
    expected.sort();
    // Both in one order: the folder's own sort need not be the code-point order.
    QStringList docsAfter = QDir(Documents::Folder()).entryList(QDir::Files | QDir::Hidden);
    docsAfter.sort();
    EXPECT_EQ(docsAfter, expected);

    ASSERT_TRUE(FServer.Fail(QStringLiteral("upd-a.jpg"), QStringLiteral("ok")));
    ASSERT_TRUE(FServer.Fail(QStringLiteral("upd-b.jpg"), QStringLiteral("ok")));
    const qsizetype before = FServer.Requests().size();
    form->Button102->Click();
    ASSERT_TRUE(WaitFor([] { return form->Login->Visible() || form->Areyousure->Visible(); }, 60000));
    EXPECT_TRUE(PlayStarted()) << form->Text55->Text().toStdString();
    EXPECT_EQ(ReadFile(Local(QStringLiteral("upd-a.jpg"))), a);
    EXPECT_EQ(ReadFile(Local(QStringLiteral("upd-b.jpg"))), b);
    ASSERT_TRUE(Logged(before + 3));
    QStringList again = FileRequests(before);
    again.sort();
    EXPECT_EQ(again, (QStringList{QStringLiteral("GET /Android/Update/upd-a.jpg -> 200 40000"),
                                  QStringLiteral("GET /Android/Update/upd-b.jpg -> 200 30000")}));
}

// The first start from an empty folder looks as every later one: the pictures that the form and
// its style book looked for before the check had fetched them (the login art, a dialog's
// background, the drawer buttons, a class picture of the players lists) come from the files the
// check brought, and a later check that changes them loads them again.
TEST_F(UpdateCheck, FormPicturesComeFromTheFilesTheCheckBrought) {
    ASSERT_TRUE(Start(14));
    const QStringList names = {QStringLiteral("LoginArt.png"), QStringLiteral("DialogTile.png"),
                               QStringLiteral("MenuLeftButton.png"), QStringLiteral("MenuRightButton.png"),
                               QStringLiteral("ClassKnight.png")};
    const auto removeLocal = [&] {
        for (const QString& name : names) QFile::remove(Local(name));
    };
    removeLocal();
    const auto cleanUp = qScopeGuard(removeLocal);
    const TListItemStyle* knight = form->StyleBook()->Find(QStringLiteral("ListBoxKnight"));
    ASSERT_NE(knight, nullptr);
    const auto sizes = [&] {
        const auto of = [](const TBitmap& b) { return QSize(b.Width(), b.Height()); };
        return QList<QSize>{of(form->MaskedImage1->Bitmap()), of(form->Areyousure->Fill().Bitmap()),
                            of(form->Image403->Bitmap()), of(form->Image404->Bitmap()),
                            knight->Picture().size()};
    };
    // A size no run of this test has served before: pictures left from an earlier run differ.
    static int run = 0;
    ++run;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QSize size(10 + 2 * run + round, 5 + round);
        for (const QString& name : names) {
            QImage picture(size, QImage::Format_ARGB32);
            picture.fill(Qt::darkRed);
            QBuffer png;
            ASSERT_TRUE(png.open(QIODevice::WriteOnly) && picture.save(&png, "PNG"));
            Serve(name, png.data());
        }
        ASSERT_TRUE(LocalUpdateServer::WriteHash(FContent.path()));
        knight->Picture();  // a players list painted before the check
        const QList<QSize> before = sizes();
        for (const QSize& s : before) ASSERT_NE(s, size) << "shown before the check";
        form->Login->SetVisible(false);
        ASSERT_TRUE(RunFormCheck());
        EXPECT_TRUE(PlayStarted()) << form->Text55->Text().toStdString();
        EXPECT_EQ(sizes(), QList<QSize>(names.size(), size));
    }
}

// The download's progress shows whole on the loading screen of the narrowest window: both lines,
// with the largest figures a real download has, fit the text's width and height.
TEST_F(UpdateCheck, ProgressTextShowsWholeAtTheNarrowestWindow) {
    form->SetClientWidth(356);
    form->SetClientHeight(599);
    form->LoadScreen->SetVisible(true);
    const auto hide = qScopeGuard([] { form->LoadScreen->SetVisible(false); });
    ASSERT_GT(form->Text60->Width(), 0);
    const struct { double Done, Total; } cases[] = {{3.6, 6.2}, {0, 485.3}, {4321.9, 4321.9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Total);
        ShowUpdateProgress(*form, float(c.Total), float(c.Done), ProgressText(c.Done, c.Total));
        const TText& t = *form->Text60;
        EXPECT_EQ(TextLayout::Lines(t.Text(), t.TextSettings(), t.Width()).size(), 2)
            << t.Text().toStdString();
        const QSizeF need = TextLayout::Measure(t.Text(), t.TextSettings(), t.Width());
        EXPECT_LE(need.height(), t.Height()) << t.Text().toStdString();
        EXPECT_LE(need.width(), t.Width()) << t.Text().toStdString();
    }
}

// A list answered with 500 is an error, not a list: no file is compared or fetched and play does
// not start with the old content.
TEST_F(UpdateCheck, ListAnsweredWith500Fails) {
    ASSERT_TRUE(Start(6));
    Serve(QStringLiteral("upd-a.jpg"), "a");
    ASSERT_TRUE(LocalUpdateServer::WriteHash(FContent.path()));
    ASSERT_TRUE(FServer.Fail(QStringLiteral("Hash.txt"), QStringLiteral("500")));
    ASSERT_TRUE(RunFormCheck());
    ASSERT_TRUE(form->Areyousure->Visible());
    EXPECT_TRUE(form->Text55->Text().startsWith(kErrorHead + QStringLiteral("EHTTPProtocolException: ")))
        << form->Text55->Text().toStdString();
    EXPECT_FALSE(form->Login->Visible());
    EXPECT_EQ(Net::Pump.ServerKey, 7);
    ASSERT_TRUE(Logged(1));
    EXPECT_TRUE(FileRequests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Local(QStringLiteral("upd-a.jpg"))));
}

// One big file among many small ones: the wait ends when the last task ends, every file arrives
// whole, and the progress steps show the listed total with the local separator.
TEST_F(UpdateCheck, LateDownloadEndsTheWaitWithProgress) {
    ASSERT_TRUE(Start(7));
    QMap<QString, QByteArray> files;
    for (int i = 0; i < 20; ++i)
        files.insert(QStringLiteral("upd-s%1.jpg").arg(i), Pattern(50 * 1024, quint32(20 + i)));
    files.insert(QStringLiteral("upd-big.mp3"), Pattern(20 * 1024 * 1024, 99));
    for (auto it = files.cbegin(); it != files.cend(); ++it) Serve(it.key(), it.value());
    ASSERT_TRUE(LocalUpdateServer::WriteHash(FContent.path()));
    const float total = float(20 * 0.049 + 20.0);  // as listed: 0,049 each and 20,0
    const QRegularExpression shape(
        QStringLiteral("^Загрузка обновлений:\r\n\\d+% \\(\\d+,\\dMb / 21,0Mb\\)$"));

    // Through the form: the progress reaches the loading screen's text.
    ASSERT_TRUE(RunFormCheck());
    EXPECT_TRUE(PlayStarted()) << form->Text55->Text().toStdString();
    EXPECT_TRUE(shape.match(form->Text60->Text()).hasMatch()) << form->Text60->Text().toStdString();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_TRUE(ReadFile(Local(it.key())) == it.value()) << it.key().toStdString();

    // Again with recording steps, all files missing.
    for (auto it = files.cbegin(); it != files.cend(); ++it) QFile::remove(Local(it.key()));
    Recorder r;
    RunCheck(r);
    ASSERT_EQ(r.Events.constLast(), QStringLiteral("finished")) << r.Error.toStdString();
    ASSERT_GE(r.Events.size(), 3) << r.Events.join(u' ').toStdString();
    EXPECT_EQ(r.Events.constFirst(), QStringLiteral("bar"));
    EXPECT_EQ(r.Events.count(QStringLiteral("bar")), 1);
    for (qsizetype i = 0; i < r.Texts.size(); ++i) {
        EXPECT_FLOAT_EQ(r.Max[i], total);
        if (i > 0) {
            EXPECT_GE(r.Pos[i], r.Pos[i - 1]);
        }
        EXPECT_TRUE(shape.match(r.Texts[i]).hasMatch()) << r.Texts[i].toStdString();
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_TRUE(ReadFile(Local(it.key())) == it.value()) << it.key().toStdString();
}

// A check that downloads, fails a download and skips refused names writes nothing outside the
// Documents folder.
TEST_F(UpdateCheck, NothingIsWrittenOutsideTheDocumentsFolder) {
    ASSERT_TRUE(Start(8));
    const QByteArray a = Pattern(10000, 11), b = Pattern(10000, 12);
    const QByteArray da = Serve(QStringLiteral("upd-a.jpg"), a);
    const QByteArray db = Serve(QStringLiteral("upd-b.jpg"), b);
    List("upd-a.jpg:" + da + ":0,01\r\nupd-b.jpg:" + db + ":0,01\r\n../upd-a.jpg:" + da +
         ":0,01\r\n/tmp/upd-a.jpg:" + da + ":0,01\r\n");
    ASSERT_TRUE(FServer.Fail(QStringLiteral("upd-b.jpg"), QStringLiteral("500")));
    const QString home = qEnvironmentVariable("HOME");
    ASSERT_FALSE(home.isEmpty());
    ASSERT_TRUE(Documents::Folder().startsWith(home + u'/'))
        << "the test's Documents folder is under its HOME";
    const QMap<QString, QString> before = Tree(home, Documents::Folder());

    ASSERT_TRUE(RunFormCheck());
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(ReadFile(Local(QStringLiteral("upd-a.jpg"))), a);
    EXPECT_EQ(Tree(home, Documents::Folder()), before);
    EXPECT_FALSE(QFileInfo::exists(QDir(Documents::Folder()).filePath(QStringLiteral("../upd-a.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/upd-a.jpg")));
}

// A download that goes silent fails after the download time-out and leaves the old copy.
TEST_F(UpdateCheck, StalledDownloadFailsAfterItsTimeOut) {
    ASSERT_TRUE(Start(9));
    const QByteArray s = Pattern(400 * 1024, 13);
    Serve(QStringLiteral("upd-s.bin"), s);
    ASSERT_TRUE(LocalUpdateServer::WriteHash(FContent.path()));
    ASSERT_TRUE(WriteFile(Local(QStringLiteral("upd-s.bin")), "old copy"));
    ASSERT_TRUE(FServer.Fail(QStringLiteral("upd-s.bin"), QStringLiteral("stall")));
    qputenv("KORVALEND_UPDATE_DOWNLOAD_TIMEOUT_MS", "1000");
    Recorder r;
    RunCheck(r);
    qunsetenv("KORVALEND_UPDATE_DOWNLOAD_TIMEOUT_MS");
    EXPECT_TRUE(r.Error.startsWith(QStringLiteral("ENetHTTPTimeoutException: "))) << r.Error.toStdString();
    EXPECT_EQ(ReadFile(Local(QStringLiteral("upd-s.bin"))), QByteArray("old copy"));
}

// A list that never comes whole fails the check with the error notice and its retry: headers
// and then silence, or a byte at a time, end at the list's time-out; a list far larger than any
// real one, endless or not, ends at its size limit. Nothing is fetched.
TEST_F(UpdateCheck, ListThatNeverEndsFailsWithTheRetryNotice) {
    ASSERT_TRUE(Start(10));
    Serve(QStringLiteral("upd-a.jpg"), "a");
    ASSERT_TRUE(LocalUpdateServer::WriteHash(FContent.path()));
    const QByteArray real = ReadFile(Content(QStringLiteral("Hash.txt")));
    // Lines the check skips: as a list, these 9 MB would not fail for what they say.
    QByteArray huge;
    while (huge.size() < 9 * 1024 * 1024) huge += ":" + Md5("x") + ":0,0\r\n";
    const struct {
        const char* Mode;
        QByteArray List;
        QString Error;
        const char* TimeoutMs = "1500";  // the endless body must reach the size bound first, also slowed down
    } cases[] = {
        {"stall", real,
         QStringLiteral("ENetHTTPTimeoutException: The answer from %1 did not end within 1500 ms")},
        {"trickle", real,
         QStringLiteral("ENetHTTPTimeoutException: The answer from %1 did not end within 1500 ms")},
        {"endless", real,
         QStringLiteral("ENetHTTPTooLargeException: The answer from %1 is larger than 8388608 bytes"),
         "30000"},
        {"ok", huge,
         QStringLiteral("ENetHTTPTooLargeException: The answer from %1 is larger than 8388608 bytes")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        qputenv("KORVALEND_UPDATE_LIST_TIMEOUT_MS", c.TimeoutMs);
        List(c.List);
        ASSERT_TRUE(FServer.Fail(QStringLiteral("Hash.txt"), QString::fromLatin1(c.Mode)));
        form->Areyousure->SetVisible(false);
        ASSERT_TRUE(RunFormCheck());
        ASSERT_TRUE(form->Areyousure->Visible());
        EXPECT_EQ(form->Text55->Text(), kErrorHead + c.Error.arg(FServer.ListUrl()));
        EXPECT_EQ(form->Button102->Text(), QStringLiteral("Повторить"));
        EXPECT_FALSE(form->Login->Visible());
        EXPECT_EQ(Net::Pump.ServerKey, 7);
    }
    qunsetenv("KORVALEND_UPDATE_LIST_TIMEOUT_MS");
    EXPECT_TRUE(FileRequests().isEmpty()) << FileRequests().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Local(QStringLiteral("upd-a.jpg"))));
}

// A download that runs far beyond its listed size (an endless body, a huge file listed as a small
// one) fails and leaves the old copy; one somewhat larger than listed is taken.
TEST_F(UpdateCheck, DownloadFarBeyondItsListedSizeFails) {
    ASSERT_TRUE(Start(11));
    const QByteArray larger = Pattern(3 * 1024 * 1024, 14);
    Serve(QStringLiteral("upd-larger.bin"), larger);
    Serve(QStringLiteral("upd-endless.bin"), "e");
    QFile huge(Content(QStringLiteral("upd-huge.bin")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(100) << 20));  // sparse
    huge.close();
    ASSERT_TRUE(FServer.Fail(QStringLiteral("upd-endless.bin"), QStringLiteral("endless")));
    const struct {
        const char* Name;
        const char* Listed;
        bool Taken;
    } cases[] = {{"upd-larger.bin", "0,5", true},
                 {"upd-endless.bin", "0,001", false},
                 {"upd-huge.bin", "0,001", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QString::fromLatin1(c.Name);
        ASSERT_TRUE(WriteFile(Local(name), "old copy"));
        List(QByteArray(c.Name) + ":" + Md5("new") + ":" + c.Listed + "\r\n");
        Recorder r;
        RunCheck(r);
        if (c.Taken) {
            EXPECT_EQ(r.Events.constLast(), QStringLiteral("finished")) << r.Error.toStdString();
            EXPECT_TRUE(ReadFile(Local(name)) == larger);
        } else {
            EXPECT_EQ(r.Error,
                      QStringLiteral("ENetHTTPTooLargeException: The answer from %1 is larger than %2 bytes")
                          .arg(FServer.FileUrl(name))
                          .arg(DownloadLimitBytes(0.001)));
            EXPECT_EQ(ReadFile(Local(name)), QByteArray("old copy"));
        }
    }
}

// An extra CA file over the size a certificate file may have is an update error, not read whole.
TEST_F(UpdateCheck, OversizedExtraCaFileIsAnUpdateError) {
    ASSERT_TRUE(Start(12));
    List({});
    const QString big = FContent.filePath(QStringLiteral("big-ca.pem"));
    ASSERT_TRUE(QFile::copy(FServer.CaPath(), big));
    QFile padded(big);
    ASSERT_TRUE(padded.resize(Http::kMaxExtraCaBytes + 1));
    qputenv("KORVALEND_EXTRA_CA_CERTS", big.toUtf8());
    Recorder r;
    RunCheck(r);
    EXPECT_EQ(r.Error,
              QStringLiteral("ENetHTTPCertificateException: The extra CA certificates \"%1\" are larger "
                             "than %2 bytes")
                  .arg(big)
                  .arg(Http::kMaxExtraCaBytes));
    EXPECT_TRUE(FServer.Requests().isEmpty());
}

// Shut-down does not wait for a running check: stopped while its list or a download hangs, the
// check ends at once, leaves no download running, and no final step reaches the form.
TEST_F(UpdateCheck, ShutDownDoesNotWaitForARunningCheck) {
    ASSERT_TRUE(Start(13));
    Serve(QStringLiteral("upd-s.bin"), Pattern(400 * 1024, 15));
    ASSERT_TRUE(LocalUpdateServer::WriteHash(FContent.path()));
    for (const char* hanging : {"Hash.txt", "upd-s.bin"}) {
        SCOPED_TRACE(hanging);
        QFile::remove(Local(QStringLiteral("upd-s.bin")));
        ASSERT_TRUE(FServer.Fail(QStringLiteral("Hash.txt"), QStringLiteral("ok")));
        ASSERT_TRUE(FServer.Fail(QString::fromLatin1(hanging), QStringLiteral("stall")));
        const QString stalled = QStringLiteral("GET /Android/Update/%1 -> 200").arg(QLatin1String(hanging));
        const qsizetype before = FServer.Requests().size();
        form->Areyousure->SetVisible(false);
        StartUpdateCheck(*form);
        ASSERT_TRUE(WaitFor(
            [&] {
                const QStringList r = FServer.Requests().mid(before);
                return !r.isEmpty() && r.constLast().startsWith(stalled) &&
                       r.constLast().endsWith(QStringLiteral(" stalled"));
            },
            20000))
            << FServer.Log().toStdString();
        // As the application's shut-down does it.
        MainThread::BeginShutdown();
        EXPECT_EQ(TThread::TerminateAll(20000), 0);
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(20000));
        MainThread::Install();
        EXPECT_FALSE(form->Areyousure->Visible());
        EXPECT_FALSE(form->Login->Visible());
    }
}

// Making or starting a download task fails part way through: the check still waits for the
// download it had started before it shows its error, so that a retry never meets it writing the
// same file.
TEST_F(UpdateCheck, FailureToStartADownloadWaitsForTheStartedOnes) {
    ASSERT_TRUE(Start(14));
    const QMap<QString, QByteArray> files = {{QStringLiteral("upd-w1.bin"), Pattern(1000, 16)},
                                             {QStringLiteral("upd-w2.bin"), Pattern(1000, 17)}};
    for (auto it = files.cbegin(); it != files.cend(); ++it) Serve(it.key(), it.value());
    ASSERT_TRUE(LocalUpdateServer::WriteHash(FContent.path()));
    QSemaphore gate;
    std::vector<std::shared_ptr<ITask>> made;  // touched by the update thread, then by its steps
    std::atomic<bool> refused{false};
    const TCheckUpdate::TTaskFactory factory = [&](std::function<void()> body) {
        if (!made.empty()) {
            refused = true;
            throw EInvalidOperation(QStringLiteral("No task for this one"));
        }
        made.push_back(TTask::Create([&gate, body] {
            gate.acquire();
            body();
        }));
        return made.back();
    };
    Recorder r;
    TUpdateSteps steps = r.Steps();
    int writtenAtTheEnd = -1;  // files fetched whole when the error shows
    steps.ShowUpdateError = [&, recorded = steps.ShowUpdateError](const QString& e) {
        writtenAtTheEnd = int(std::count_if(files.keyValueBegin(), files.keyValueEnd(), [](const auto& f) {
            return ReadFile(Local(f.first)) == f.second;
        }));
        recorded(e);
    };
    TCheckUpdate check(steps, factory);
    const auto open = qScopeGuard([&gate] { gate.release(1000); });  // before the check is joined
    check.Start();
    // The held download keeps the check from its end; released, it lets the check end.
    ASSERT_TRUE(WaitFor([&] { return refused.load(); }, 60000));
    EXPECT_FALSE(WaitFor([&] { return r.Done(); }, 300));
    gate.release();
    ASSERT_TRUE(WaitFor([&] { return r.Done(); }, 60000));
    EXPECT_TRUE(check.WaitFor(10000));
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(writtenAtTheEnd, 1);
    EXPECT_EQ(r.Error, QStringLiteral("EInvalidOperation: No task for this one"));
}

// Path lookups leave the Documents folder alone; a check begins by making it again when it was
// removed, so that its downloads have a place to go.
TEST_F(UpdateCheck, CheckMakesTheDocumentsFolderThatLookupsDoNot) {
    ASSERT_TRUE(Start(15));
    List({});
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const auto restore = qScopeGuard([old] { qputenv("XDG_DATA_HOME", old); });
    const QString folder = Documents::Folder();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    Documents::PathOf(QStringLiteral("upd-a.jpg"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    Recorder r;
    RunCheck(r);
    EXPECT_EQ(r.Events.constLast(), QStringLiteral("finished")) << r.Error.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// The real executables, started as a player or a reviewer starts them: the program comes up
// offscreen and ends cleanly when asked; the screenshot tool writes the form's picture.
#include "platform/launchedapps.h"
#include "tests/support/files.h"
#include "tests/support/game_start.h"
#include "tests/support/local_game_server.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>
#include <csignal>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// A private home, offscreen, no display, every server address on loopback unless the caller set it.
QProcessEnvironment IsolatedEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const std::pair<const char*, const char*> loopback[] = {
        {"KORVALEND_GAME_SERVER_HOST", "localhost"}, {"KORVALEND_GAME_SERVER_ADDRESS_V4", "127.0.0.1"},
        {"KORVALEND_GAME_SERVER_ADDRESS_V6", "::1"}, {"KORVALEND_WEB_SITE_ADDRESS", "https://localhost"},
        {"KORVALEND_UPDATE_HOST", "localhost"},
    };
    for (const auto& [name, value] : loopback)
        if (!env.contains(QLatin1String(name))) env.insert(QLatin1String(name), QLatin1String(value));
    return env;
}

// Whether the process has a handler for sig. The program installs its handlers after the main
// window is shown, so from then on the signal asks it to close instead of killing it.
bool CatchesSignal(qint64 pid, int sig) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1;
    return false;
}

bool ReportedAnError(const QString& stderrText) {
    for (const QString& line : stderrText.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Korvalend:"))) return true;
    return false;
}

// The arguments of unshare(1) that give a program a process-id space of its own, where it sees no
// other process of the machine; none when the system allows neither form.
std::optional<QStringList> PrivatePidSpace() {
    const QStringList forms[] = {
        {"--pid", "--fork", "--mount-proc", "--kill-child"},
        {"--user", "--map-root-user", "--pid", "--fork", "--mount-proc", "--kill-child"},
    };
    for (const QStringList& args : forms) {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), args + QStringList{QStringLiteral("true")});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return args;
        probe.kill();
        probe.waitForFinished(5000);
    }
    return std::nullopt;
}

// The first child of a process, or 0 while it has none.
qint64 ChildOf(qint64 pid) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly)) return 0;
    return children.readAll().split(' ').value(0).trimmed().toLongLong();
}

// The running copies of the program among the user's processes.
int RunningCopies() {
    QStringList apps;
    LaunchedApps::FromProc(apps, QStringLiteral("/proc"), ::getuid());
    return int(apps.count(QStringLiteral("Korvalend")));
}

TEST(Smoke, ProgramStartsOffscreenAndClosesCleanlyOnSignal) {
    // The program ends itself when it sees another copy of itself: a player's game, a second test
    // run or a test that stands in for copies would end it. It therefore runs where it sees no other
    // process; where the system gives it no such place, only while no copy runs.
    const std::optional<QStringList> privateSpace = PrivatePidSpace();
    if (!privateSpace && RunningCopies() > 0)
        GTEST_SKIP() << "another copy of the program runs, and no private process-id space can be had";
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcess program;
        program.setProcessEnvironment(IsolatedEnvironment(home));
        if (privateSpace)
            program.start(QStringLiteral("unshare"),
                          *privateSpace + QStringList{QStringLiteral(KORVALEND_EXE)});
        else
            program.start(QStringLiteral(KORVALEND_EXE), {});
        ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();
        // In its own space the program is the child of unshare, which passes no signal on.
        qint64 pid = program.processId();
        if (privateSpace)
            WaitFor(
                [&] {
                    return program.state() != QProcess::Running || (pid = ChildOf(program.processId())) != 0;
                },
                30000);

        const bool up =
            WaitFor([&] { return program.state() != QProcess::Running || CatchesSignal(pid, sig); }, 60000);
        const bool stillRunning = program.state() == QProcess::Running;
        if (!up || !stillRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
        ASSERT_TRUE(up) << "the program did not come up (no handler for the signal) within 60 s";
        ASSERT_TRUE(stillRunning) << "the program ended on its own, exit code " << program.exitCode() << ":\n"
                                  << program.readAllStandardError().toStdString();

        ::kill(pid, sig);
        const bool ended = WaitFor([&] { return program.state() == QProcess::NotRunning; }, 30000);
        if (!ended) {
            program.kill();
            program.waitForFinished(10000);
        }
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        ASSERT_TRUE(ended) << "the program did not end within the bound after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
        EXPECT_FALSE(ReportedAnError(err)) << "an error was reported:\n" << err.toStdString();
    }
}

// The screenshot tool in the build folder (this executable lives in its tests/ folder).
QString ShootPath() {
    QString build = qEnvironmentVariable("KORVALEND_BINARY_DIR");
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    return QDir::cleanPath(build + QStringLiteral("/tools/shoot/shoot"));
}

struct ShootRun {
    int ExitCode = -1;
    QString Err;
    QString Out;
};

ShootRun RunShoot(const QTemporaryDir& home, const QStringList& args) {
    QProcess shoot;
    shoot.setProcessEnvironment(IsolatedEnvironment(home));
    shoot.start(ShootPath(), args);
    if (!shoot.waitForFinished(60000)) {
        shoot.kill();
        shoot.waitForFinished(10000);
        return {-1, QStringLiteral("did not end within the bound"), QString()};
    }
    return {shoot.exitStatus() == QProcess::NormalExit ? shoot.exitCode() : -1,
            QString::fromLocal8Bit(shoot.readAllStandardError()),
            QString::fromUtf8(shoot.readAllStandardOutput())};
}

// Two programs named as the game, running until the test ends: a player's game and another copy, as
// the tool meets them on a reviewer's desktop.
class RunningGameCopies {
public:
    explicit RunningGameCopies(const QTemporaryDir& home) {
        const QString copy = home.filePath(QStringLiteral("copies/Korvalend"));
        QDir().mkpath(QFileInfo(copy).path());
        if (!QFile::copy(QStringLiteral("/bin/sleep"), copy)) return;
        for (QProcess& p : FCopies) p.start(copy, {QStringLiteral("infinity")});
    }
    bool Running() {
        for (QProcess& p : FCopies)
            if (!p.waitForStarted(10000)) return false;
        return true;
    }
    ~RunningGameCopies() {
        for (QProcess& p : FCopies) {
            p.kill();
            p.waitForFinished(10000);
        }
    }

private:
    QProcess FCopies[2];
};

class ShootTool : public testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(ShootPath()))
            GTEST_SKIP() << "the shoot target is not built: " << ShootPath().toStdString();
        ASSERT_TRUE(home.isValid());
        png = home.filePath(QStringLiteral("shot.png"));
        ASSERT_TRUE(copies.Running());
    }
    QTemporaryDir home;
    QString png;
    // The tool is no copy of the game: the game's one-copy rule does not end it.
    RunningGameCopies copies{home};
};

TEST_F(ShootTool, WritesThePictureOfTheForm) {
    struct Case {
        const char* name;
        QStringList args;
        QSize size;
    };
    const Case cases[] = {
        {"form's own size", {}, QSize(356, 599)},
        {"given size", {"--size", "200x300"}, QSize(200, 300)},
        {"a shown layout", {"--show", "MainLayout"}, QSize(356, 599)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(png);
        const ShootRun run = RunShoot(home, QStringList{"--out", png} + c.args);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QImage picture(png);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), c.size);
    }
}

TEST_F(ShootTool, RefusesBadRequestsAndWritesNothing) {
    const QString missing = home.filePath(QStringLiteral("no-such-folder"));
    const QString latin1 = home.filePath(QStringLiteral("latin1.txt"));
    ASSERT_TRUE(WriteFile(latin1, "SYSTEMMESSAGE|caf\xe9|"));
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{"--show", "NoSuchLayout"}, "NoSuchLayout"},
        {{"--show", "Timer4"}, "not a control"},
        {{"--size", "wide"}, "--size"},
        {{"--size", "0x10"}, "--size"},
        {{"--data", missing}, "no such folder"},
        {{"--bogus"}, "--bogus"},
        {{"--action", "Timer4"}, "not a TAction"},
        {{"--menu", "Button5"}, "not a TPanel"},
        {{"--edit", "Edit1"}, "--edit wants EDIT=TEXT"},
        {{"--edit", "Button5=x"}, "not a TEdit"},
        {{"--scroll-to", "MainLayout"}, "not inside a scroll box"},
        {{"--message-file", missing}, "no-such-folder"},
        {{"--message-file", latin1}, "not UTF-8"},
        {{"--animate-ms"}, "--animate-ms needs a value"},
        {{"--animate-ms", "soon"}, "--animate-ms wants milliseconds"},
        {{"--animate-ms", "-5"}, "--animate-ms wants milliseconds"},
        {{"--animate-ms", "60001"}, "--animate-ms wants milliseconds"},
        {{"--click"}, "--click needs a value"},
        {{"--click", "NoSuchButton"}, "NoSuchButton"},
        {{"--click", "Timer4"}, "not a control"},
        // The slot dialog is hidden at start; the drawers are disabled until a game start.
        {{"--click", "Button3"}, "--click Button3: the control is hidden"},
        {{"--click", "Button8"}, "--click Button8: the control is disabled"},
        {{"--long-tap", "MainLayout"}, "takes no long tap"},
        {{"--long-tap", "Button3"}, "--long-tap Button3: the control is hidden"},
        {{"--drag", "Splitter2"}, "--drag wants NAME=DX,DY"},
        {{"--drag", "Splitter2=0"}, "--drag wants NAME=DX,DY"},
        {{"--drag", "Splitter2=0,down"}, "--drag wants NAME=DX,DY"},
        // The chat's bar lies in the main screen, hidden at start.
        {{"--drag", "Splitter2=0,-100"}, "--drag Splitter2: the control is hidden"},
        {{"--pick", "ListBox1"}, "--pick wants LIST=ITEM"},
        {{"--pick", "Button5=x"}, "not a TListBox"},
        {{"--pick", "ListBox1=Волки"}, "--pick ListBox1: no item"},
        {{"--download"}, "--download needs --data"},
        {{"--progress", "7/3"}, "--progress wants DONE/TOTAL"},
        {{"--progress", "1,5/3"}, "--progress wants DONE/TOTAL"},
        {{"--query"}, "--query: no input query opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ShootRun run = RunShoot(home, QStringList{"--out", png} + c.args);
        EXPECT_GT(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.says))) << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(png));
    }
    // The content folder is empty: the trip goes on without its background, which is reported.
    const ShootRun trip = RunShoot(home, {"--out", png, "--action", "GoToLesGremlinov"});
    EXPECT_GT(trip.ExitCode, 0);
    EXPECT_TRUE(trip.Err.contains(QLatin1String("reported: "))) << trip.Err.toStdString();
    EXPECT_TRUE(trip.Err.contains(QLatin1String("LesGremlinov.jpg"))) << trip.Err.toStdString();
}

// Each option is seen in the picture: a pair of runs that must give the same or different pictures.
TEST_F(ShootTool, OptionsChangeWhatThePictureShows) {
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString redFile = home.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(redFile));
    struct Case {
        const char* name;
        QStringList first, second;
        bool same;
    };
    const QString payloadFile = home.filePath(QStringLiteral("payload.txt"));
    ASSERT_TRUE(WriteFile(payloadFile, QStringLiteral("INVITETOGROUP|Гоша|\r\n").toUtf8()));
    const QStringList village = {"--show", "Village", "VillageMenu"};
    // The target bar at 100 of 100, sliding to 0 in 0.2 s (linear), against the bar set at once.
    const QStringList target = village + QStringList{"MonsterPanel"};
    const QStringList full = target + QStringList{"--message", "MOBHPMAX|Гоблин|100|100|"};
    const QStringList sliding = full + QStringList{"--message", "MOBHP|Гоблин|0|"};
    const auto barAt = [&](const char* value) {
        return target + QStringList{"--message", QStringLiteral("MOBHPMAX|Гоблин|100|%1|").arg(value)};
    };
    const Case cases[] = {
        {"start-up hides the loading screen, the main screen and the login",
         {},
         {"--hide", "LoadScreen", "MainMenu", "Login"},
         true},
        {"--show brings a start-up screen back", {}, {"--show", "LoadScreen"}, false},
        {"--hide after --show hides", {}, {"--show", "MainMenu", "--hide", "MainMenu"}, true},
        {"--show after --hide shows: steps run in the order given",
         {"--show", "MainMenu"},
         {"--hide", "MainMenu", "--show", "MainMenu"},
         true},
        {"--open slides the drawer in",
         {"--show", "MainMenu"},
         {"--show", "MainMenu", "--open", "LeftMenu"},
         false},
        {"--menu opens a sub-panel of the travel tree",
         {"--show", "MainMenu", "--open", "LeftMenu"},
         {"--show", "MainMenu", "--menu", "Panel2", "--open", "LeftMenu"},
         false},
        {"--action runs a trip",
         {"--show", "MainMenu"},
         {"--show", "MainMenu", "--action", "GoToHran"},
         false},
        {"--load fills the picture",
         {"--show", "LesGremlinov"},
         {"--show", "LesGremlinov", "--load", "Image1=" + redFile},
         false},
        {"--message hands a payload to the form", village,
         village + QStringList{"--message", "INVITETOGROUP|Гоша|"}, false},
        {"--message-file hands the file's UTF-8 payload as --message does",
         village + QStringList{"--message", "INVITETOGROUP|Гоша|"},
         village + QStringList{"--message-file", payloadFile}, true},
        {"--edit sets a field's text",
         {"--show", "Login"},
         {"--show", "Login", "--edit", "Edit1=Гоша"},
         false},
        {"--scroll-to scrolls the box around the control",
         {"--show", "Inventory"},
         {"--show", "Inventory", "--scroll-to", "Layout13"},
         false},
        {"the target bar shows its value", full, barAt("50"), false},
        {"the shot's clock stands still: a slide stays at its start", full, sliding, true},
        {"--animate-ms moves a slide as its time passes: halfway in half its time", barAt("50"),
         sliding + QStringList{"--animate-ms", "100"}, true},
        {"--animate-ms adds up", barAt("50"),
         sliding + QStringList{"--animate-ms", "30", "--animate-ms", "70"}, true},
        {"--animate-ms past the end ends the slide at its stop value", barAt("0"),
         sliding + QStringList{"--animate-ms", "250"}, true},
        {"--animate-ms before the slide leaves it at its start", full,
         full + QStringList{"--animate-ms", "100", "--message", "MOBHP|Гоблин|0|"}, true},
        {"--refresh leaves a slide the steps started where they left it",
         barAt("50") + QStringList{"--refresh"}, sliding + QStringList{"--animate-ms", "100", "--refresh"},
         true},
    };
    const QString png2 = home.filePath(QStringLiteral("shot2.png"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShootRun a = RunShoot(home, QStringList{"--out", png} + c.first);
        ASSERT_EQ(a.ExitCode, 0) << a.Err.toStdString();
        const ShootRun b = RunShoot(home, QStringList{"--out", png2} + c.second);
        ASSERT_EQ(b.ExitCode, 0) << b.Err.toStdString();
        const QImage first(png), second(png2);
        ASSERT_FALSE(first.isNull());
        ASSERT_FALSE(second.isNull());
        EXPECT_EQ(first == second, c.same);
    }
}

// The taps run the controls' own handlers as a player's taps do; the commands they send are
// printed after those of the game start. A long tap's dialog opens after its input event, before
// the next step.
TEST_F(ShootTool, TapsRunTheHandlersOfTheControls) {
    ASSERT_TRUE(WriteGameStartPictures({5, 7}));
    // The trade window's accept marks.
    QImage mark(4, 4, QImage::Format_RGB32);
    mark.fill(Qt::red);
    ASSERT_TRUE(mark.save(Documents::PathOf(QStringLiteral("No.png"))));
    // Bag slot k is shown by Image(8 + k): a sword in slot 1, three potions in slot 2, slot 3 empty.
    StatsMessage stats;
    stats.SetSlot(1, "Меч", 5, 1, 0, "Острый.").SetSlot(2, "Зелье", 7, 3, 0, "Лечит.");
    // The bag in view.
    const QStringList start =
        QStringList{"--data", Documents::Folder(), "--message", stats.Payload(), "--hide", "LeftMenu"} +
        QStringList{"--action", "GoToInventory", "--scroll-to", "Layout13"};
    const auto shoot = [&](const QStringList& steps) {
        QFile::remove(png);
        return RunShoot(home, QStringList{"--out", png} + start + steps);
    };
    const auto sent = [](const ShootRun& run) {
        QStringList commands;
        for (const QString& line : run.Out.split(u'\n'))
            if (line.startsWith(QLatin1String("shoot: sent "))) commands << line.mid(12);
        return commands;
    };
    const ShootRun bare = shoot({});
    ASSERT_EQ(bare.ExitCode, 0) << bare.Err.toStdString();
    const QStringList gameStart = sent(bare);
    const QImage plain(png);
    ASSERT_FALSE(plain.isNull());

    const QStringList trade = {"--message", "TRADESTART|Гоша|Ратибор|", "--click", "Image204"};
    struct Case {
        const char* name;
        QStringList steps;
        QStringList commands;  // after the game start's
        bool samePicture;      // as without the steps
        const char* says;      // on standard error; nullptr: nothing asked
    };
    const Case cases[] = {
        {"a first tap selects and wiggles the item", {"--click", "Image9"}, {}, false, nullptr},
        {"the wiggle ends upright", {"--click", "Image9", "--animate-ms", "200"}, {}, true, nullptr},
        {"a second tap uses it", {"--click", "Image9", "Image9"}, {"UseSlot|1|"}, false, nullptr},
        {"an empty slot is not selected", {"--click", "Image11", "Image9"}, {}, false, nullptr},
        {"a tap on another slot moves the selected item",
         {"--click", "Image9", "Image11"},
         {"ExchangeItems|1|3|"},
         false,
         nullptr},
        {"a long tap opens the item's dialog", {"--long-tap", "Image9"}, {}, false, nullptr},
        // The list's click defers its request past the tap; it is sent before the picture.
        {"a quest picked asks for its description",
         {"--message", "QUESTSAVAILABLE|Волки|", "--action", "GoToQuests", "--pick", "ListBox1=Волки"},
         {"GetQuestDescription|Волки|"},
         false,
         nullptr},
        {"an empty slot has no dialog", {"--long-tap", "Image11"}, {}, true, nullptr},
        {"the dialog's Move button and a tap move the item",
         {"--long-tap", "Image9", "--click", "Button3", "Image11"},
         {"ExchangeItems|1|3|"},
         false,
         nullptr},
        {"a picked trade cell takes a single item at once",
         trade + QStringList{"Image9"},
         {"AddToTrade|1|1|1|"},
         false,
         nullptr},
        {"a stack's quantity prompt is cancelled as it opens",
         trade + QStringList{"Image10"},
         {},
         false,
         "an input query opened (Введите количество предметов:): cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShootRun run = shoot(c.steps);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(sent(run), gameStart + c.commands);
        EXPECT_EQ(QImage(png) == plain, c.samePicture);
        if (c.says) {
            EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.says))) << run.Err.toStdString();
        }
    }
}

// The content folder is reached through a link in a temporary home; removing that home must
// leave the caller's files alone.
TEST_F(ShootTool, LeavesTheContentFolderItReadAlone) {
    const QString content = home.filePath(QStringLiteral("content"));
    ASSERT_TRUE(QDir().mkpath(content));
    QFile keep(content + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    const ShootRun run = RunShoot(home, {"--out", png, "--data", content});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(QFile::exists(keep.fileName()));
}

// The demo's game start as the server builds it and its maxima, the drawer it opens put away, then
// the status refresh: the bars stand at their widths, and the content folder's settings file is left as it
// was (the game start writes the login into the program's own).
TEST_F(ShootTool, GameStartWithTheRefreshShowsTheDemoCharactersBars) {
    QProcess server;
    server.start(LocalGameServer::Program(),
                 {QStringLiteral("--print-stats"), LocalGameServer::Scenario("demo-character.txt")});
    ASSERT_TRUE(server.waitForFinished(30000));
    ASSERT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
    const QString stats = home.filePath(QStringLiteral("stats.txt"));
    ASSERT_TRUE(WriteFile(stats, server.readAllStandardOutput()));

    // Every picture the game start loads; the bars each in a colour of its own over black.
    ASSERT_TRUE(WriteGameStartPicturesUpTo(600));
    const struct {
        const char* file;
        QRgb colour;
        int width;  // the demo's value over its maximum at the form's width 356, less 14
    } bars[] = {
        {"Experience-bar.jpg", qRgb(255, 255, 0), 247},  // 15840 of 21600
        {"Health-point-bar.jpg", qRgb(255, 0, 0), 258},  // 412 of 540
        {"Mana-point-bar.jpg", qRgb(0, 0, 255), 208},    // 75 of 120
    };
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(Documents::PathOf(QStringLiteral("Fon-point-bar.jpg"))));
    for (const auto& bar : bars) {
        picture.fill(bar.colour);
        ASSERT_TRUE(picture.save(Documents::PathOf(QLatin1String(bar.file))));
    }
    const QByteArray settings = "[Login]\r\nLogin=someone\r\n";
    const QString ini = Documents::PathOf(QStringLiteral("Settings.ini"));
    ASSERT_TRUE(WriteFile(ini, settings));

    const ShootRun run =
        RunShoot(home, {"--out", png, "--data", Documents::Folder(), "--edit", "Edit1=Ратибор",
                        "Edit2=secret", "--message-file", stats, "--message", "ALLSTATS|34|18|8|27|540|120|",
                        "--hide", "LeftMenu", "--refresh"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    ASSERT_EQ(shot.size(), QSize(356, 599));
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.file);
        // The widest row of the bar's colour: the rows above and below its text.
        int widest = 0;
        for (int y = 0; y < shot.height(); ++y) {
            int count = 0;
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y), c = bar.colour;
                count += std::abs(qRed(p) - qRed(c)) + std::abs(qGreen(p) - qGreen(c)) +
                             std::abs(qBlue(p) - qBlue(c)) <
                         60;
            }
            widest = std::max(widest, count);
        }
        EXPECT_NEAR(widest, bar.width, 1);
    }
    QFile after(ini);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), settings);
}

// A hit pop-up rises and fades in 0.4 s on the shot's clock: whole at first, at 200 ms every pixel
// it changes holds half its colour over what lies behind, at 400 ms it is gone. Its place is random;
// the colours tell.
TEST_F(ShootTool, AnimateMsCatchesAHitPopUpInFlight) {
    ASSERT_TRUE(WriteGameStartPictures());
    const QRgb popup = qRgb(255, 0, 255);
    QImage hit(100, 100, QImage::Format_RGB32);
    hit.fill(popup);
    ASSERT_TRUE(hit.save(Documents::PathOf(QStringLiteral("hit.png"))));
    const QStringList start = {"--data", Documents::Folder(), "--message", StatsMessage().Payload(),
                               "--hide", "LeftMenu"};
    const auto shoot = [&](const QStringList& steps) {
        QFile::remove(png);
        const ShootRun run = RunShoot(home, QStringList{"--out", png} + start + steps);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    };
    const auto flying = [&](const char* ms) {
        return shoot({"--message", "HITANIMATE|", "--animate-ms", ms});
    };
    const QImage none = shoot({});
    ASSERT_FALSE(none.isNull());
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
               std::abs(qBlue(a) - qBlue(b)) <= 4;
    };
    struct Count {
        int whole = 0, changed = 0, half = 0;
    };
    const auto count = [&](const QImage& shot) {
        Count n;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y), behind = none.pixel(x, y);
                n.whole += near(p, popup);
                if (p == behind) continue;
                ++n.changed;
                n.half += near(p, qRgb((qRed(popup) + qRed(behind)) / 2, (qGreen(popup) + qGreen(behind)) / 2,
                                       (qBlue(popup) + qBlue(behind)) / 2));
            }
        return n;
    };

    const Count first = count(flying("0"));
    EXPECT_GT(first.whole, 3000);
    const Count half = count(flying("200"));
    EXPECT_EQ(half.whole, 0);
    EXPECT_GT(half.changed, 3000);
    EXPECT_GT(half.half, half.changed * 9 / 10);
    EXPECT_EQ(flying("400"), none);
}

}  // namespace

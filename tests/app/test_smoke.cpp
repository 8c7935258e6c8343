// The real executables, started as a player or a reviewer starts them: the program comes up
// offscreen and ends cleanly when asked; the screenshot tool writes the form's picture.
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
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

TEST(Smoke, ProgramStartsOffscreenAndClosesCleanlyOnSignal) {
    // One after another: a second copy running at the same time would end itself at once.
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcess program;
        program.setProcessEnvironment(IsolatedEnvironment(home));
        program.start(QStringLiteral(KORVALEND_EXE), {});
        ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();
        const qint64 pid = program.processId();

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
};

ShootRun RunShoot(const QTemporaryDir& home, const QStringList& args) {
    QProcess shoot;
    shoot.setProcessEnvironment(IsolatedEnvironment(home));
    shoot.start(ShootPath(), args);
    if (!shoot.waitForFinished(60000)) {
        shoot.kill();
        shoot.waitForFinished(10000);
        return {-1, QStringLiteral("did not end within the bound")};
    }
    return {shoot.exitStatus() == QProcess::NormalExit ? shoot.exitCode() : -1,
            QString::fromLocal8Bit(shoot.readAllStandardError())};
}

class ShootTool : public testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(ShootPath()))
            GTEST_SKIP() << "the shoot target is not built: " << ShootPath().toStdString();
        ASSERT_TRUE(home.isValid());
        png = home.filePath(QStringLiteral("shot.png"));
    }
    QTemporaryDir home;
    QString png;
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
        // The content folder is empty: the trip stops at its background.
        {{"--action", "GoToLesGremlinov"}, "LesGremlinov.jpg"},
        {{"--menu", "Button5"}, "not a TPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ShootRun run = RunShoot(home, QStringList{"--out", png} + c.args);
        EXPECT_GT(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.says))) << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(png));
    }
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
    const Case cases[] = {
        {"start-up hides the loading screen, the main screen and the login",
         {},
         {"--hide", "LoadScreen", "MainMenu", "Login"},
         true},
        {"--show brings a start-up screen back", {}, {"--show", "LoadScreen"}, false},
        {"--hide comes after --show", {}, {"--show", "MainMenu", "--hide", "MainMenu"}, true},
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

}  // namespace

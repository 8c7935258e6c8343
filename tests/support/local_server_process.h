#pragma once
// What the local servers of the tests share: the program from the build, run as a child process
// that is killed with the test, started on a free loopback address, and its log file.
#include "tests/support/loopback.h"
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class LocalServerProcess {
public:
    // tool: the program's folder and name under tools/ of the build; listening: how its log's
    // first line starts once it listens.
    LocalServerProcess(const char* tool, const char* listening) : FTool(tool), FListening(listening) {}
    ~LocalServerProcess() {
        if (FProc.state() != QProcess::NotRunning) {
            FProc.kill();
            FProc.waitForFinished();
        }
    }
    LocalServerProcess(const LocalServerProcess&) = delete;
    LocalServerProcess& operator=(const LocalServerProcess&) = delete;

    static QString ProgramOf(const char* tool) {
        const QString bin = qEnvironmentVariable("KORVALEND_BINARY_DIR");
        return (bin.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : bin) +
               QStringLiteral("/tools/") + QLatin1String(tool) + u'/' + QLatin1String(tool);
    }

    // Starts with these arguments (the log is added); true once the process runs.
    bool StartWith(QStringList args) {
        args << QStringLiteral("--log") << LogPath();
        FProc.setProcessChannelMode(QProcess::SeparateChannels);
        FProc.start(ProgramOf(FTool), args);
        return FProc.waitForStarted();
    }
    // One try on address with these arguments (--listen address added): Taken once the log says
    // it listens, Busy when it ended because it could not listen there.
    ListenTry StartAt(const QString& address, const QStringList& args, QString& why) {
        if (!StartWith(QStringList{QStringLiteral("--listen"), address} + args)) {
            why = FProc.errorString();
            return ListenTry::Failed;
        }
        WaitFor([this] { return Listening() || FProc.state() == QProcess::NotRunning; }, 10000);
        if (Listening()) {
            FAddress = address;
            return ListenTry::Taken;
        }
        if (FProc.state() != QProcess::NotRunning) {
            FProc.kill();
            FProc.waitForFinished();
        }
        const QString err = QString::fromLocal8Bit(FProc.readAllStandardError()).trimmed();
        why = err.isEmpty() ? QStringLiteral("did not start listening") : err;
        return err.contains(QStringLiteral("cannot listen")) ? ListenTry::Busy : ListenTry::Failed;
    }
    // StartAt on the first free loopback address.
    testing::AssertionResult StartOnFreeAddress(const QStringList& args) {
        QString address;
        return FreeLoopbackAddress([&](const QString& a, QString& why) { return StartAt(a, args, why); },
                                   address);
    }
    // True once the log says it listens; false when it ended first or the bound ran out.
    bool WaitListening(int timeoutMs = 10000) {
        WaitFor([this] { return Listening() || FProc.state() == QProcess::NotRunning; }, timeoutMs);
        return Listening();
    }

    // The address it listens on, once started.
    const QString& Address() const { return FAddress; }
    QProcess& Process() { return FProc; }
    QString FilePath(const QString& name) const { return FDir.filePath(name); }
    QString LogPath() const { return FilePath(QStringLiteral("server.log")); }
    QString Log() const {
        QFile f(LogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The log's lines that start with prefix, without it, in order.
    QStringList LogLines(const QString& prefix) const {
        QStringList out;
        for (const QString& line : Log().split(u'\n'))
            if (line.startsWith(prefix)) out << line.mid(prefix.size());
        return out;
    }

protected:
    QString FAddress;

private:
    bool Listening() const { return Log().startsWith(QLatin1String(FListening)); }

    const char* FTool;
    const char* FListening;
    QTemporaryDir FDir;
    QProcess FProc;
};

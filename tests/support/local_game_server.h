#pragma once
// The local game server as a child process of a test: started on one loopback address with a
// scenario, killed with the test; its log tells what the client sent.
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class LocalGameServer {
public:
    ~LocalGameServer() {
        if (FProc.state() != QProcess::NotRunning) {
            FProc.kill();
            FProc.waitForFinished();
        }
    }

    static QString Program() {
        const QString bin = qEnvironmentVariable("KORVALEND_BINARY_DIR");
        return (bin.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : bin) +
               QStringLiteral("/tools/gameserver/gameserver");
    }
    // A scenario shipped in tools/gameserver/scenarios.
    static QString Scenario(const char* name) {
        QString src = qEnvironmentVariable("KORVALEND_SOURCE_DIR");
        if (src.isEmpty()) src = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
        return src + QStringLiteral("/tools/gameserver/scenarios/") + QLatin1String(name);
    }

    // Starts on address with the scenario file; true once it listens.
    bool Start(const QString& address, const QString& scenarioPath) {
        return StartWith({QStringLiteral("--listen"), address, QStringLiteral("--scenario"), scenarioPath}) &&
               WaitFor([this] { return Log().contains(QStringLiteral("listening")); });
    }
    // Starts with these arguments (the log is added); true once the process runs.
    bool StartWith(QStringList args) {
        args << QStringLiteral("--log") << LogPath();
        FProc.setProcessChannelMode(QProcess::MergedChannels);
        FProc.start(Program(), args);
        return FProc.waitForStarted();
    }

    QProcess& Process() { return FProc; }
    QString LogPath() const { return FDir.filePath(QStringLiteral("server.log")); }
    QString Log() const {
        QFile f(LogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Each greeting or frame as it arrived, length field included.
    QStringList Received() const {
        QStringList out;
        for (const QString& line : Log().split(u'\n'))
            if (line.startsWith(QStringLiteral("recv "))) out << line.mid(5);
        return out;
    }

private:
    QTemporaryDir FDir;
    QProcess FProc;
};

// Every connection target of the client on address (IPv6 on v6).
inline void PointClientAt(const QString& address, const QString& v6 = QStringLiteral("::ffff:127.0.0.1")) {
    qputenv("KORVALEND_GAME_SERVER_HOST", address.toUtf8());
    qputenv("KORVALEND_GAME_SERVER_ADDRESS_V4", address.toUtf8());
    qputenv("KORVALEND_GAME_SERVER_ADDRESS_V6", v6.toUtf8());
}

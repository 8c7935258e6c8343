#pragma once
// The local game server as a child process of a test: started on a free loopback address with a
// scenario, killed with the test; its log tells what the client sent.
#include "tests/support/local_server_process.h"

#include <QFileInfo>

class LocalGameServer : public LocalServerProcess {
public:
    LocalGameServer() : LocalServerProcess("gameserver", "listening ") {}

    static QString Program() { return ProgramOf("gameserver"); }
    // The source tree: KORVALEND_SOURCE_DIR, else two folders above this file.
    static QString SourceDir() {
        const QString src = qEnvironmentVariable("KORVALEND_SOURCE_DIR");
        return src.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..")
                             : src;
    }
    // A scenario shipped in tools/gameserver/scenarios.
    static QString Scenario(const char* name) {
        return SourceDir() + QStringLiteral("/tools/gameserver/scenarios/") + QLatin1String(name);
    }

    // Starts on a free loopback address (Address()) at the game port with the scenario file;
    // succeeds once it listens.
    testing::AssertionResult Start(const QString& scenarioPath) {
        return StartOnFreeAddress({QStringLiteral("--scenario"), scenarioPath});
    }

    // Each greeting or frame as it arrived, length field included.
    QStringList Received() const { return LogLines(QStringLiteral("recv ")); }
};

// Every connection target of the client on address (IPv6 on v6).
inline void PointClientAt(const QString& address, const QString& v6 = QStringLiteral("::ffff:127.0.0.1")) {
    qputenv("KORVALEND_GAME_SERVER_HOST", address.toUtf8());
    qputenv("KORVALEND_GAME_SERVER_ADDRESS_V4", address.toUtf8());
    qputenv("KORVALEND_GAME_SERVER_ADDRESS_V6", v6.toUtf8());
}

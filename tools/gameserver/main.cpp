// gameserver: a local game server that plays a scenario to each client, one client at a time,
// until SIGTERM or SIGINT; or, with --print-stats, the game start of a character file printed.
// Usage and the formats: docs/gameserver.md.
#include "platform/quitsignals.h"
#include "tools/gameserver/character.h"
#include "tools/gameserver/scenario.h"
#include "tools/gameserver/session.h"
#include "tools/serverlog/log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <memory>

namespace {

int Usage(const QString& why) {
    std::fprintf(stderr, "gameserver: %s\n", qPrintable(why));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local game server playing a scenario."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("listen"), QStringLiteral("Loopback address to listen on."),
         QStringLiteral("address")},
        {QStringLiteral("port"), QStringLiteral("Port (default 26502)."), QStringLiteral("port"),
         QStringLiteral("26502")},
        {QStringLiteral("scenario"), QStringLiteral("Scenario file."), QStringLiteral("file")},
        {QStringLiteral("log"), QStringLiteral("Log file (default: standard output)."),
         QStringLiteral("file")},
        {QStringLiteral("print-stats"),
         QStringLiteral("Print the game start payload of the character file as UTF-8 and exit."),
         QStringLiteral("file")},
    });
    parser.process(app);

    if (parser.isSet(QStringLiteral("print-stats"))) {
        QString payload, error;
        if (!Character::Load(parser.value(QStringLiteral("print-stats")), payload, error))
            return Usage(error);
        std::fputs((payload + u'\n').toUtf8().constData(), stdout);
        return 0;
    }

    QHostAddress address;
    if (!address.setAddress(parser.value(QStringLiteral("listen"))))
        return Usage(QStringLiteral("--listen needs an IP address"));
    bool ok = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return Usage(QStringLiteral("--port needs a number from 1 to 65535"));
    if (!parser.isSet(QStringLiteral("scenario"))) return Usage(QStringLiteral("--scenario is required"));
    Scenario scenario;
    QString error;
    if (!LoadScenario(parser.value(QStringLiteral("scenario")), scenario, error)) return Usage(error);
    if (!ServerLog::Open(parser.value(QStringLiteral("log"))))
        return Usage(QStringLiteral("cannot open the log"));

    // Shut-down on SIGTERM/SIGINT is an ordinary event of the loop.
    if (!QuitSignals::Install([&app] { app.quit(); }))
        return Usage(QStringLiteral("cannot install the signal handlers"));

    QTcpServer server;
    if (!server.listen(address, quint16(port))) {
        std::fprintf(stderr, "gameserver: cannot listen on %s:%u: %s\n", qPrintable(address.toString()), port,
                     qPrintable(server.errorString()));
        return 1;
    }
    ServerLog::Line(QStringLiteral("listening %1:%2").arg(address.toString()).arg(port));

    std::unique_ptr<Session> current;
    std::function<void()> next = [&] {
        if (current || !server.hasPendingConnections()) return;
        current = std::make_unique<Session>(server.nextPendingConnection(), scenario, [&] {
            current.reset();
            next();
        });
    };
    QObject::connect(&server, &QTcpServer::newConnection, &app, next);
    const int rc = app.exec();
    current.reset();
    ServerLog::Line(QStringLiteral("stopped"));
    return rc;
}

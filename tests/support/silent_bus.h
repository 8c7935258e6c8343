#pragma once
// A session bus that takes the connection and never answers: it listens and never accepts, so the
// kernel completes the connection and no one ever speaks on it. The bus connection is per
// process, so a child gets it through its environment.
#include "tests/support/test_env.h"

#include <QLocalServer>
#include <QProcessEnvironment>
#include <QTemporaryDir>

class SilentSessionBus {
public:
    SilentSessionBus() { FListening = FServer.listen(FRuntime.filePath(QStringLiteral("silent-bus"))); }
    bool Listening() const { return FListening; }
    // A child's environment with nothing of the desktop (no display, no $XDG_RUNTIME_DIR/bus) and
    // the silent bus as its session bus, or no session bus at all.
    QProcessEnvironment ChildEnvironment(bool withBus) const {
        QProcessEnvironment env = ChildTestEnvironment();
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        if (withBus)
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + FServer.fullServerName());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime.path());
        return env;
    }

private:
    QTemporaryDir FRuntime;
    QLocalServer FServer;
    bool FListening = false;
};

// A process with the quit signals installed: "idle" serves its loop; "blocked" then blocks its
// main thread for ever in a read that never returns, as a main thread stuck in a deadlock does.
// It prints "ready" once the handlers are in place.
#include "platform/quitsignals.h"

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool blocked = argc > 1 && std::strcmp(argv[1], "blocked") == 0;
    QuitSignals::Install([] { QCoreApplication::quit(); });
    QTimer::singleShot(0, [blocked] {
        std::puts("ready");
        std::fflush(stdout);
        if (!blocked) return;
        int p[2];
        char c;
        if (::pipe(p) == 0) {
            [[maybe_unused]] const ssize_t r = ::read(p[0], &c, 1);
        }
    });
    return app.exec();
}

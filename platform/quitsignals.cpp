#include "platform/quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace {
int gPipe[2] = {-1, -1};
volatile sig_atomic_t gQuitSignal = 0;  // the first quit signal received, 0 before

void OnAlarm(int) {
    // The main loop did not end in time: end here, before anything more is written. Files are
    // only ever replaced whole, so none is left half written.
    ::_exit(128 + gQuitSignal);
}

void OnSignal(int sig) {
    const char c = 1;
    // Only async-signal-safe work here: the main thread reads the pipe.
    [[maybe_unused]] const ssize_t r = ::write(gPipe[1], &c, 1);
    if (gQuitSignal == 0) {
        gQuitSignal = sig;
        ::alarm(QuitSignals::kGraceSeconds);
    }
}
}  // namespace

bool QuitSignals::Install(std::function<void()> action) {
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    auto* n = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(n, &QSocketNotifier::activated, [action = std::move(action)] {
        char buf[16];
        while (::read(gPipe[0], buf, sizeof buf) > 0) {
        }
        action();
    });
    struct sigaction sa = {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnAlarm;
    sigaction(SIGALRM, &sa, nullptr);
    sa.sa_handler = OnSignal;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    return true;
}

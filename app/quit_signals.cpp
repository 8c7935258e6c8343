#include "app/quit_signals.h"

#include "ui/application.h"
#include "ui/form.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int gPipe[2] = {-1, -1};

void OnSignal(int) {
    char c = 1;
    // Only async-signal-safe work here: the main thread reads the pipe.
    ssize_t r = ::write(gPipe[1], &c, 1);
    (void)r;
}
}  // namespace

void QuitOnSignals() {
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* n = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(n, &QSocketNotifier::activated, [] {
        char buf[16];
        while (::read(gPipe[0], buf, sizeof buf) > 0) {
        }
        if (Application && Application->MainForm()) Application->MainForm()->close();
        else if (Application) Application->Terminate();
    });
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

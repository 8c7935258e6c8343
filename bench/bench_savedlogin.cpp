// The saved login on a desktop whose Secret Service never answers (a keyring that cannot be
// unlocked and cannot ask): the real credential store on a session bus that takes the connection
// and never says a word. Each benchmark runs itself again in a child whose session bus is the
// silent one (the bus connection is per process).
// SavedLoginWithSilentStore: Settings.ini holds the login and an earlier version's clear-text
// password. Measured: the time from the start of play to the login line at the game server (the
// automatic login), and the longest stall of the main thread's event loop over it; then the same
// stall over the game start's save of the password.
// FirstStartWithSilentStore: no Settings.ini, so no login. Measured: the time from the start of
// play to the login screen, and the longest stall over it.
// Run: build-dev/bench/korvalend_bench --benchmark_filter=WithSilentStore
#include "form/form1.h"
#include "game/savedlogin.h"
#include "net/connection.h"
#include "platform/credentials.h"
#include "screens/screens.h"
#include "ui/application.h"
#include "ui/control.h"
#include "ui/edit.h"
#include "ui/timer.h"

#include "bench/bench_measure.h"
#include "tests/support/connection_end.h"
#include "tests/support/silent_bus.h"
#include "tests/support/test_env.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace {

const char kSilentBusFlag[] = "KORVALEND_BENCH_SILENT_BUS";
const QString kServerAddress = QStringLiteral("127.0.0.62");
constexpr int kGiveUpMs = 30000;

// The longest gap between two ticks of a 1 ms timer on the main thread while it runs.
class StallMeter {
public:
    StallMeter() {
        FTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
        FClock.start();
        FTimer.start(1);
    }
    double LongestMs() {
        Tick();
        return double(FLongest) / 1e6;
    }

private:
    void Tick() {
        const qint64 now = FClock.nsecsElapsed();
        FLongest = std::max(FLongest, now - FLast);
        FLast = now;
    }
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0;
    qint64 FLongest = 0;
};

// Serves events until done() holds or the bound runs out; returns the time taken, or -1.
double ServeUntil(const std::function<bool()>& done, QElapsedTimer& since) {
    if (!WaitFor(done, kGiveUpMs)) return -1;
    return double(since.nsecsElapsed()) / 1e6;
}

// The real store on the silent bus and a form with its timers off, as the start finds them.
struct SilentStart {
    SilentStart() {
        Credentials::SetStore(&Store);
        Form = std::make_unique<TForm1>(Application, BindScreens);
        for (TComponent* c : Form->ComponentList())
            if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
    }
    ~SilentStart() {
        Form.reset();
        Credentials::SetStore(nullptr);
    }
    SilentStart(const SilentStart&) = delete;
    SilentStart& operator=(const SilentStart&) = delete;

    KeychainCredentialStore Store{QStringLiteral("Korvalend-bench")};
    std::unique_ptr<TForm1> Form;
};

void RunWithSilentStore(benchmark::State& state) {
    for (const char* name : {"KORVALEND_GAME_SERVER_HOST", "KORVALEND_GAME_SERVER_ADDRESS_V4"})
        qputenv(name, kServerAddress.toUtf8());
    qputenv("KORVALEND_GAME_SERVER_ADDRESS_V6", "::ffff:127.0.0.62");
    QTcpServer server;
    if (!server.listen(QHostAddress(kServerAddress), 26502)) {
        state.SkipWithError("cannot listen on the game port");
        return;
    }
    SilentStart start;
    std::unique_ptr<TForm1>& form = start.Form;
    {
        QFile f(SettingsPath());
        if (!f.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write Settings.ini");
        f.write("[Login]\r\nLogin=player\r\nPassword=secret\r\n");
    }
    double toLogin = -1, startStall = 0, saveStall = 0, saveCall = 0;
    for (auto _ : state) {
        QByteArray received;
        std::unique_ptr<QTcpSocket> peer;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            peer.reset(server.nextPendingConnection());
            QObject::connect(peer.get(), &QTcpSocket::readyRead, [&] { received += peer->readAll(); });
        });
        QElapsedTimer since;
        {
            StallMeter meter;
            since.start();
            // From inside the event loop, as the end of the content check calls it.
            QTimer::singleShot(0, form.get(), [&] { form->EnterToGame(); });
            toLogin = ServeUntil([&] { return received.contains("Login||"); }, since);
            startStall = meter.LongestMs();
        }
        {
            StallMeter meter;
            QTimer::singleShot(0, form.get(), [&] {
                QElapsedTimer call;
                call.start();
                SavePassword(form->Edit1->Text(), QStringLiteral("secret"));
                saveCall = double(call.nsecsElapsed()) / 1e6;
            });
            WaitFor([&] { return saveCall > 0; }, kGiveUpMs);
            WaitFor([] { return false; }, 100);  // a few ticks after the call
            saveStall = meter.LongestMs();
        }
        CloseConnectionAndWait();
    }
    state.counters["to_auto_login_ms"] = toLogin;  // -1: no automatic login within 30 s
    state.counters["start_longest_stall_ms"] = startStall;
    state.counters["save_call_ms"] = saveCall;
    state.counters["save_longest_stall_ms"] = saveStall;
}

void RunFirstStartWithSilentStore(benchmark::State& state) {
    SilentStart start;
    TForm1& form = *start.Form;
    QFile::remove(SettingsPath());
    double toLoginScreen = -1, longestStall = 0;
    for (auto _ : state) {
        form.Edit1->SetText(QString());
        form.Edit2->SetText(QString());
        form.Login->SetVisible(false);
        StallMeter meter;
        QElapsedTimer since;
        since.start();
        QTimer::singleShot(0, &form, [&] { form.EnterToGame(); });
        toLoginScreen = ServeUntil([&] { return form.Login->Visible(); }, since);
        longestStall = meter.LongestMs();
    }
    state.counters["to_login_screen_ms"] = toLoginScreen;  // -1: no login screen within 30 s
    state.counters["start_longest_stall_ms"] = longestStall;
}

// Runs `measured` in a child of this program whose session bus is the silent one; `name` is the
// benchmark's own, without its "BM_".
void InChildOnSilentBus(benchmark::State& state, const QString& name, void (*measured)(benchmark::State&)) {
    if (qEnvironmentVariableIsSet(kSilentBusFlag)) return measured(state);
    const SilentSessionBus silent;
    if (!silent.Listening()) return state.SkipWithError("cannot listen for the silent bus");
    QProcessEnvironment env = silent.ChildEnvironment(true);
    env.insert(QString::fromLatin1(kSilentBusFlag), QStringLiteral("1"));
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--benchmark_filter=%1/").arg(name)});
        if (!child.waitForFinished(3 * kGiveUpMs)) state.SkipWithError("the measured run did not end");
    }
}

void BM_SavedLoginWithSilentStore(benchmark::State& state) {
    InChildOnSilentBus(state, QStringLiteral("SavedLoginWithSilentStore"), RunWithSilentStore);
}
BENCHMARK(BM_SavedLoginWithSilentStore)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstStartWithSilentStore(benchmark::State& state) {
    InChildOnSilentBus(state, QStringLiteral("FirstStartWithSilentStore"), RunFirstStartWithSilentStore);
}
BENCHMARK(BM_FirstStartWithSilentStore)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

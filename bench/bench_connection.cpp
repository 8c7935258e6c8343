// The connection's costs on loopback: how long a command queued on the main thread takes to reach
// the peer's socket, and the CPU an idle connected client burns (the 1 ms pump timer on the main
// thread and the connection loop). The peer is a plain QTcpServer in this process, on 127.0.0.61
// at the game port. Then the receive pump alone: a step while a long frame is still arriving, and
// a frame taken from a short and from a long backlog.
#include "form/form1.h"
#include "net/connection.h"
#include "net/pump.h"
#include "screens/screens.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/timer.h"

#include "bench/bench_measure.h"
#include "tests/support/connection_end.h"
#include "tests/support/test_env.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

const QString kPeerAddress = QStringLiteral("127.0.0.61");

// The form connected to the in-process peer, as after a login: the pump and status timers run.
class Session {
public:
    bool Open(QString& error) {
        for (const char* name : {"KORVALEND_GAME_SERVER_HOST", "KORVALEND_GAME_SERVER_ADDRESS_V4"})
            qputenv(name, kPeerAddress.toUtf8());
        qputenv("KORVALEND_GAME_SERVER_ADDRESS_V6", "::ffff:127.0.0.61");
        if (!FServer.listen(QHostAddress(kPeerAddress), 26502)) {
            error = QStringLiteral("cannot listen on ") + kPeerAddress + QStringLiteral(": ") +
                    FServer.errorString();
            return false;
        }
        FForm = new TForm1(Application, BindScreens);
        for (TComponent* c : FForm->ComponentList())
            if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
        FForm->Edit1->SetText(QStringLiteral("login"));
        FForm->Edit2->SetText(QStringLiteral("pass"));
        FForm->StartConnection();
        if (!WaitFor([this] { return FServer.hasPendingConnections(); })) {
            error = QStringLiteral("the client did not connect");
            return false;
        }
        FPeer.reset(FServer.nextPendingConnection());
        // The greeting and the login line come first; they are not what is measured.
        const qint64 first = QByteArrayLiteral("15|Platform|MacOS|26|0|Login||1.0.2|login|pass|").size();
        if (!WaitFor([this, first] { return FPeer->bytesAvailable() >= first; })) {
            error = QStringLiteral("no greeting and login line");
            return false;
        }
        FPeer->readAll();
        return true;
    }
    ~Session() {
        Net::CloseConnection();
        ConnectionThreadGone();
        delete FForm;
    }
    TForm1* Form() const { return FForm; }
    // Waits (blocking, the main thread does nothing else) until n bytes have arrived.
    bool ReadBytes(qint64 n) {
        qint64 got = 0;
        while (got < n) {
            if (!FPeer->bytesAvailable() && !FPeer->waitForReadyRead(1000)) return false;
            got += FPeer->readAll().size();
        }
        return true;
    }

private:
    QTcpServer FServer;
    std::unique_ptr<QTcpSocket> FPeer;
    TForm1* FForm = nullptr;
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// One iteration: SendCommand, then the frame's bytes at the peer. Between iterations a pause
// spread over 0-11 ms puts the command at every phase of the connection loop's pass; without it
// each command would land at the same phase (just after the previous write).
void BM_CommandToWire(benchmark::State& state) {
    Session s;
    QString error;
    if (!s.Open(error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    const QString command = QStringLiteral("Ping|");
    const qint64 frameBytes = QStringLiteral("7|0|Ping|").size();
    std::vector<double> ms;
    unsigned phase = 1;
    for (auto _ : state) {
        phase = phase * 1103515245u + 12345u;
        QThread::usleep((phase >> 8) % 11000);
        const auto t0 = std::chrono::steady_clock::now();
        Net::SendCommand(command);
        // The event that queued the command ends: the wake-up it left for the connection loop runs.
        QCoreApplication::sendPostedEvents();
        if (!s.ReadBytes(frameBytes)) {
            state.SkipWithError("the command did not arrive");
            return;
        }
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        state.SetIterationTime(d.count());
        ms.push_back(d.count() * 1000);
    }
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p90_ms"] = Percentile(ms, 0.9);
    state.counters["max_ms"] = Percentile(ms, 1.0);
}

// The whole process's CPU time over wall time while the client sits connected and idle, serving
// its event loop. Argument 1: as the form runs it (pump and status timers on); 0: the connection
// loop alone (timers stopped), to tell the two costs apart.
void BM_IdleConnectedCpu(benchmark::State& state) {
    Session s;
    QString error;
    if (!s.Open(error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    const bool timers = state.range(0) != 0;
    s.Form()->Timer1->SetEnabled(timers);
    s.Form()->Timer2->SetEnabled(timers);
    double percent = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(3000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        QElapsedTimer wall;
        const double cpu0 = CpuSeconds();
        wall.start();
        loop.exec();
        percent = 100.0 * (CpuSeconds() - cpu0) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
    }
    state.counters["cpu_percent_of_one_core"] = percent;
}

// One step while the server has sent the head of a frame of 2,000,000,000 characters and range(0)
// characters of it: the step has nothing to cut.
void BM_PumpStepOnIncompleteFrame(benchmark::State& state) {
    TPumpState s;
    s.ReceiveBuffer = QStringLiteral("KEY|8|2000000000|") + QString(state.range(0), u'x');
    QString payload;
    while (PumpStep(s, payload) != TPumpEvent::None) {
    }
    for (auto _ : state) benchmark::DoNotOptimize(PumpStep(s, payload));
}

// Frames taken one per step from a backlog of range(0) short chat frames, as a flood leaves it.
void BM_PumpFrameFromBacklog(benchmark::State& state) {
    const QString frame = QStringLiteral("26|1|#MПривет всем, это флуд!");
    const qsizetype frames = state.range(0);
    TPumpState s;
    s.ServerKey = 4;
    QString payload;
    for (auto _ : state) {
        if (s.ReceiveBuffer.isEmpty()) {
            state.PauseTiming();
            s.ReceiveBuffer.reserve(frames * frame.size());
            for (qsizetype i = 0; i < frames; ++i) s.ReceiveBuffer += frame;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(PumpStep(s, payload));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CommandToWire)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK(BM_IdleConnectedCpu)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PumpStepOnIncompleteFrame)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PumpFrameFromBacklog)->Arg(1000)->Arg(1000000);

}  // namespace

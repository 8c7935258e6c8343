// A flood of sound messages ("HITSOUND", "MISSSOUND", "CRITSOUND", "BIFFSOUND" in turn) after a
// game start with sounds on and every sound file present, on the real sound output (no audio
// server needed). Measured: the main thread's time for one message through the dispatcher.
// Goal: 0.5 ms a message at most, also at its slowest.
// Run: build/bench/korvalend_bench --benchmark_filter=SoundFlood
#include "bench/bench_game.h"
#include "form/form1.h"
#include "game/lifecycle.h"
#include "game/state.h"
#include "platform/documents.h"
#include "tests/support/game_start.h"
#include "tests/support/wav.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/timer.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// About a tenth of a second of a tone under every name the four messages play.
bool WriteHitSounds() {
    const QByteArray wav = PcmWav(8000, 800, [](quint32 i) { return qint16(8000 * std::sin(i * 0.35)); });
    QStringList names{QStringLiteral("krit"), QStringLiteral("biff"), QStringLiteral("login")};
    for (int d = 0; d < 6; ++d) names << QStringLiteral("hit%1").arg(d);
    for (int d = 0; d < 9; ++d) names << QStringLiteral("miss%1").arg(d);
    for (const QString& name : names) {
        QFile f(Documents::PathOf(name + QStringLiteral(".wav")));
        if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size()) return false;
    }
    return true;
}

void BM_SoundFlood(benchmark::State& state) {
    if (!WriteGameStartPictures() || !WriteHitSounds()) return state.SkipWithError("cannot write the files");
    TBenchGame game(BindGameForm);
    TForm1* form = game.Form.get();
    form->HandleServerMessage(StatsMessage().Set(15, "1").Payload());  // sounds on
    const QString flood[] = {QStringLiteral("HITSOUND|"), QStringLiteral("MISSSOUND|"),
                             QStringLiteral("CRITSOUND|"), QStringLiteral("BIFFSOUND|")};
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        form->HandleServerMessage(flood[n++ % 4]);
        const double t =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
        // The loop runs between messages as it would between the frames of a flood.
        if (n % 10 == 0) QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
    state.counters["threads"] =
        double(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    game.SkipOnReport(state);
}

BENCHMARK(BM_SoundFlood)->UseManualTime()->Iterations(9000)->Unit(benchmark::kMicrosecond);

}  // namespace

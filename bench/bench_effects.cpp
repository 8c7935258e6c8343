// The one-second "TIME" tick at its busiest: 50 running effects (28 on their icons, 22 unseen) and
// all 373 slots cooling down, after a game start, each tick changing every shown time (all in the
// seconds form). Measured: the handler through the dispatcher, without the repaint it asks for.
// Goal: 1 ms median. The effects and cooldowns are set anew, off the clock, every 50 ticks.
// Run: build/bench/korvalend_bench --benchmark_filter=EffectsTick (with KORVALEND_BENCH_DATA=DIR of
// contentgen's content, or the pictures are written into the bench's own data folder).
#include "bench/bench_game.h"
#include "form/form1.h"
#include "game/effects.h"
#include "game/effecttable.h"
#include "game/lifecycle.h"
#include "game/state.h"
#include "tests/support/game_start.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/text.h"
#include "ui/timer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kTicksPerRound = 50;

// Every effect of the table and every slot; the ten ids beyond the table come with each round.
QStringList Round() {
    QStringList messages;
    for (const TEffectRow& row : kEffectTable)
        messages << QStringLiteral("TIMES|") + QString::fromUtf16(row.Name) + QStringLiteral("|59|");
    QString cooldowns = QStringLiteral("COOLDOWN|");
    for (int k = 1; k <= kSlotCount; ++k) cooldowns += QString::number(k) + QStringLiteral("|59|");
    return messages << cooldowns;
}

void BM_EffectsTick(benchmark::State& state) {
    const bool content = !qEnvironmentVariableIsEmpty("KORVALEND_BENCH_DATA");
    bool pictures = content || WriteGameStartPictures();
    for (const TEffectRow& row : kEffectTable) pictures = pictures && (content || WriteItemPicture(row.Id));
    if (!pictures) return state.SkipWithError("cannot write the pictures");
    TBenchGame game(BindGameForm);
    TForm1* form = game.Form.get();
    form->HandleServerMessage(StatsMessage().Payload());
    const QStringList round = Round();
    std::vector<double> ms;
    int ticks = 0;
    for (auto _ : state) {
        if (ticks++ % kTicksPerRound == 0) {
            for (const QString& m : round) form->HandleServerMessage(m);
            for (int32_t id = 9001; id <= 9010; ++id) SetEffectTimer(id, 59);
        }
        const auto start = std::chrono::steady_clock::now();
        form->HandleServerMessage(QStringLiteral("TIME|"));
        const double t =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    int running = 0, shown = 0, cooling = 0;
    for (const TBuff& b : Hero.Buff) running += b.ID != 0;
    for (const TBuffVisual& v : Hero.BuffVisual) shown += v.ID != 0;
    for (const TSlot& s : Hero.Slot) cooling += s.CD > 0;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["timers"] = running;
    state.counters["icons"] = shown;
    state.counters["cooling_slots"] = cooling;
    game.SkipOnReport(state);
}

BENCHMARK(BM_EffectsTick)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

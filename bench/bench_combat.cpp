// A fight's burst: 1,000 hit messages of mixed kinds received at once and worked off through the
// receive pump by the pump timer itself, one frame per 1 ms tick, in the event loop, so that the
// pop-ups rise and fade as on screen. Measured per burst: the time until the
// last frame is handled, the CPU the process used meanwhile, the time inside the ticks, and the
// controls under the form before the burst, right after it and once every pop-up has faded
// (goal: all three equal, as the pop-ups are reused). The sound output is a counter: the figures
// are the client's own work, not the audio device's.
#include "bench/bench_game.h"
#include "bench/bench_measure.h"
#include "form/form1.h"
#include "game/lifecycle.h"
#include "game/state.h"
#include "media/audiomanager.h"
#include "net/connection.h"
#include "net/pump.h"
#include "platform/sound.h"
#include "tests/support/game_start.h"
#include "tests/support/test_env.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/text.h"
#include "ui/timer.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

constexpr int kBurst = 1000;

// Every control below object, itself not counted.
int ControlsUnder(const TFmxObject* object) {
    int n = 0;
    for (const TFmxObject* child : object->ChildList())
        if (dynamic_cast<const TControl*>(child)) n += 1 + ControlsUnder(child);
    return n;
}

int VisiblePopups() {
    return int(std::count_if(HitPopups.begin(), HitPopups.end(),
                             [](const TAnimation& p) { return p.Image && p.Image->Visible(); }));
}

QString Burst() {
    // Mostly pop-up hits of the four kinds, some sound-only ones between them.
    const char* const kinds[] = {"HITANIMATE|", "MISSANIMATE|", "HITANIMATE|", "CRITANIMATE|",
                                 "HITANIMATE|", "BIFFANIMATE|", "HITSOUND|",   "MISSSOUND|"};
    QString text;
    for (int i = 0; i < kBurst; ++i) {
        const QString body = QStringLiteral("7|") + QString::fromLatin1(kinds[i % std::size(kinds)]);
        text += QString::number(body.size()) + u'|' + body;
    }
    return text;
}

// The form with the game logic's handlers after a whole game start (which makes the pop-ups); the
// village action does nothing here, the commands go to a counter.
struct Fight {
    std::unique_ptr<TBenchGame> game;
    TForm1* form = nullptr;
    int sounds = 0, sent = 0;
    QString error;

    int Errors() const { return game ? int(game->Reported.size()) : 0; }
    bool Start() {
        if (qEnvironmentVariableIsEmpty("KORVALEND_BENCH_DATA") && !WriteGameStartPictures()) {
            error = QStringLiteral("cannot write the game start's pictures");
            return false;
        }
        game = std::make_unique<TBenchGame>(BindGameForm);
        form = game->Form.get();
        Net::SetCommandSink([this](const QString&) { ++sent; });
        form->Edit2->SetText(QStringLiteral("секрет"));
        Receive(StatsMessage().Payload());
        if (Errors() > 0) error = game->Reported.first();
        if (Errors() > 0 || HitPopups[1].Image == nullptr) return false;
        // A sound manager that knows every hit sound; the output counts the plays.
        SoundPlayer = std::make_unique<TAudioManager>();
        for (const char* name : {"hit0", "hit1", "hit2", "hit3", "hit4", "hit5", "miss0", "miss1", "miss2",
                                 "miss3", "miss4", "miss5", "miss6", "miss7", "miss8", "krit", "biff"})
            SoundPlayer->AddSound(QStringLiteral("/sounds/") + QString::fromLatin1(name) +
                                  QStringLiteral(".wav"));
        Sound::SetOutput([this](const QString&) { ++sounds; });
        form->Text20->SetText(QStringLiteral("Волк"));
        return true;
    }
    ~Fight() {
        Sound::SetOutput(nullptr);
        Net::SetCommandSink(nullptr);
        Net::Pump = TPumpState();
    }
    void Receive(const QString& payload) {
        Net::Pump = TPumpState();
        Net::Pump.ServerKey = 5;
        const QString body = QStringLiteral("5|") + payload;
        Net::Pump.ReceiveBuffer = QString::number(body.size()) + u'|' + body;
        form->Timer1->Tick();
    }
};

void BM_HitBurst(benchmark::State& state) {
    Fight fight;
    if (!fight.Start()) return state.SkipWithError(("no game start: " + fight.error.toStdString()).c_str());
    TForm1& form = *fight.form;
    const QString burst = Burst();
    double wallMs = 0, cpuMs = 0, tickMs = 0, slowestTickMs = 0;
    int before = 0, after = 0, faded = 0, shown = 0, bursts = 0;
    // The pump timer's own tick, timed; the loop ends with the last frame.
    QEventLoop loop;
    QTimer bound;  // never reached when all is well
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    const TNotifyEvent pump = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&](TObject* sender) {
        QElapsedTimer tick;
        tick.start();
        pump(sender);
        const double ms = double(tick.nsecsElapsed()) / 1e6;
        tickMs += ms;
        slowestTickMs = std::max(slowestTickMs, ms);
        shown = std::max(shown, VisiblePopups());
        if (Net::Pump.ReceiveBuffer.isEmpty()) loop.quit();
    };
    for (auto _ : state) {
        before = ControlsUnder(&form);
        Net::Pump.ReceiveBuffer = burst;
        QElapsedTimer wall;
        const double cpu0 = CpuSeconds();
        wall.start();
        form.Timer1->SetEnabled(true);
        form.Timer1->SetIdle(false);
        bound.start(60000);
        loop.exec();
        bound.stop();
        const double burstMs = double(wall.nsecsElapsed()) / 1e6;
        form.Timer1->SetEnabled(false);
        if (!Net::Pump.ReceiveBuffer.isEmpty()) return state.SkipWithError("the burst was not worked off");
        wallMs += burstMs;
        cpuMs += 1e3 * (CpuSeconds() - cpu0);
        state.SetIterationTime(burstMs / 1e3);
        after = ControlsUnder(&form);
        if (!WaitFor([] { return VisiblePopups() == 0; }))
            return state.SkipWithError("the pop-ups did not fade");
        faded = ControlsUnder(&form);
        ++bursts;
    }
    form.Timer1->OnTimer = pump;
    state.counters["burst_ms"] = wallMs / bursts;
    state.counters["cpu_ms"] = cpuMs / bursts;
    state.counters["cpu_percent"] = 100 * cpuMs / wallMs;
    state.counters["tick_us_mean"] = 1e3 * tickMs / (double(bursts) * kBurst);
    state.counters["tick_us_max"] = 1e3 * slowestTickMs;
    state.counters["controls_before"] = before;
    state.counters["controls_after"] = after;
    state.counters["controls_faded"] = faded;
    state.counters["popups_most"] = shown;
    state.counters["sounds_per_burst"] = double(fight.sounds) / bursts;
    state.counters["errors"] = fight.Errors();
}

BENCHMARK(BM_HitBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

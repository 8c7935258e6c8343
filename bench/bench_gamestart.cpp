// The game start as the player waits for it: a full "STATS" message with 30 items in the bag, the
// equipment and the storage, handed to the dispatcher of the bound, shown form while the loading
// screen is up, until the village is open. The first game start on a fresh form makes the slot
// controls (six per slot picture); a second one, after a new login, reuses them. Then one pass of
// the status refresh on the opened main screen, the CPU of the form idling in the village, and the
// pieces of a first game start that can be run alone, to tell where its time goes.
// Run (DIR made by build-rel/tools/contentgen/contentgen DIR --forms form; the game start writes
// the login into DIR/Settings.ini):
//   KORVALEND_BENCH_DATA=DIR build-rel/bench/korvalend_bench --benchmark_filter='GameStart|Status|Village'
// bench/measure-idle measures the whole client after a game start.
#include "form/form1.h"
#include "game/messages.h"
#include "game/slots.h"
#include "game/state.h"
#include "net/connection.h"
#include "platform/documents.h"
#include "screens/screens.h"
#include "tests/support/game_start.h"
#include "tests/support/memory_credential_store.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/control.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/multiview.h"
#include "ui/shapes.h"
#include "ui/stylelookup.h"
#include "ui/timer.h"

#include "bench/bench_measure.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Items that contentgen writes pictures for: swords and goods in the bag, forged pieces worn,
// materials in the storage.
struct TFilledSlot {
    int Slot, Item, Count, Enchant;
};
const TFilledSlot kFilled[] = {
    // bag (slots 1-42)
    {1, 2, 1, 0},
    {2, 4, 3, 0},
    {3, 5, 1, 3},
    {5, 6, 12, 0},
    {8, 7, 1, 0},
    {13, 8, 40, 0},
    {21, 9, 1, 0},
    {30, 10, 2, 0},
    {34, 11, 5, 0},
    {42, 17, 99, 0},
    // worn equipment (slots 43-53, 129-133)
    {43, 202, 1, 5},
    {44, 203, 1, 0},
    {45, 204, 1, 2},
    {46, 205, 1, 0},
    {47, 207, 1, 1},
    {48, 208, 1, 0},
    {50, 209, 1, 7},
    {53, 210, 1, 0},
    {129, 212, 1, 0},
    {133, 213, 1, 4},
    // storage (slots 55-102, 244-373)
    {55, 21, 30, 0},
    {60, 27, 8, 0},
    {77, 30, 1, 0},
    {90, 31, 250, 0},
    {102, 75, 3, 0},
    {244, 76, 1, 0},
    {250, 175, 16, 0},
    {300, 176, 2, 0},
    {340, 177, 1, 0},
    {373, 180, 64, 0},
};

QString GameStartPayload() {
    StatsMessage stats;
    for (const TFilledSlot& s : kFilled)
        stats.SetSlot(s.Slot, "Предмет", s.Item, s.Count, s.Enchant, "Описание предмета");
    return stats.Payload();
}

// Empty when the content folder holds every picture the game start reads; else the first missing.
QString MissingContent() {
    if (qEnvironmentVariableIsEmpty("KORVALEND_BENCH_DATA"))
        return QStringLiteral("set KORVALEND_BENCH_DATA to a folder of placeholder content");
    QStringList files = {QStringLiteral("0.jpg"), QStringLiteral("CDEffect.jpg"), QStringLiteral("hit.png")};
    for (const TFilledSlot& s : kFilled) files << QString::number(s.Item) + QStringLiteral(".jpg");
    for (const QString& file : files)
        if (!QFile::exists(Documents::PathOf(file)))
            return QStringLiteral("no ") + file + QStringLiteral(" in the data folder");
    return {};
}

// The full form with every handler bound and shown, its timers stopped (no event loop runs
// here), the login typed, commands going to a counting sink and passwords to memory.
class TGameStartBench {
public:
    TGameStartBench() : FForm(std::make_unique<TForm1>(Application, BindScreens)) {
        for (TComponent* c : FForm->ComponentList())
            if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
        Net::SetCommandSink([this](const QString&) { ++Sent; });
        Application->OnException = [this](const QString& text) { Reported << text; };
        FForm->Edit1->SetText(QStringLiteral("Игрок"));
        FForm->Edit2->SetText(QStringLiteral("секрет"));
        FForm->SetVisible(true);
        QCoreApplication::processEvents();
    }
    ~TGameStartBench() {
        Application->OnException = nullptr;
        Net::SetCommandSink(nullptr);
        FForm.reset();
        // The pop-ups and templates pointed into the form.
        ResetGameState();
    }
    TGameStartBench(const TGameStartBench&) = delete;
    TGameStartBench& operator=(const TGameStartBench&) = delete;

    TForm1& Form() { return *FForm; }
    // The loading screen up and the game hidden, as after a login; what that left to paint is
    // painted before the clock starts. The milliseconds of the game start; a raised error ends
    // it and lands in Reported.
    double Start(const QString& payload) {
        FForm->MainMenu->SetVisible(false);
        FForm->LoadScreen->SetVisible(true);
        QCoreApplication::processEvents();
        const auto start = Clock::now();
        try {
            FForm->HandleServerMessage(payload);
        } catch (const std::exception& e) {
            Reported << QString::fromLocal8Bit(e.what());
        }
        return MsSince(start);
    }
    // Why the game start did not open the village; empty when it did.
    QString Failure() const {
        if (!Reported.isEmpty()) return Reported.join(u'\n');
        if (FForm->LoadScreen->Visible() || !FForm->MainMenu->Visible())
            return QStringLiteral("the village did not open");
        return {};
    }

    int Sent = 0;
    QStringList Reported;

private:
    InstalledCredentialStore FStore;  // first: it serves the form from its start to its end
    std::unique_ptr<TForm1> FForm;
};

// False, with the reason given to state, when the content folder lacks a picture.
bool HasContent(benchmark::State& state) {
    const QString missing = MissingContent();
    if (!missing.isEmpty()) state.SkipWithError(missing.toUtf8().constData());
    return missing.isEmpty();
}

// False, with the reason given to state, when the last game start did not open the village.
bool Opened(benchmark::State& state, const TGameStartBench& bench) {
    const QString failure = bench.Failure();
    if (!failure.isEmpty()) state.SkipWithError(("the game start failed: " + failure).toUtf8().constData());
    return failure.isEmpty();
}

void Report(benchmark::State& state, const std::vector<double>& ms) {
    state.counters["median_ms"] = Median(ms);
    state.counters["min_ms"] = *std::min_element(ms.begin(), ms.end());
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}

// The first game start on a fresh form, ten times, each on its own form (made and freed off the
// clock). first_in_process_ms is the very first one, which also loads the picture decoders and
// the sound back end once for the process.
void BM_FirstGameStart(benchmark::State& state) {
    if (!HasContent(state)) return;
    const QString payload = GameStartPayload();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<TGameStartBench>();
        state.ResumeTiming();
        const double t = bench->Start(payload);
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
        state.PauseTiming();
        if (!Opened(state, *bench)) return;
        bench.reset();
        state.ResumeTiming();
    }
    Report(state, ms);
    state.counters["first_in_process_ms"] = ms.front();
}

// Ten game starts on one form after its first: the slot controls are reused.
void BM_SecondGameStart(benchmark::State& state) {
    if (!HasContent(state)) return;
    const QString payload = GameStartPayload();
    TGameStartBench bench;
    const double first = bench.Start(payload);
    std::vector<double> ms;
    for (auto _ : state) {
        const double t = bench.Start(payload);
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    if (!Opened(state, bench)) return;
    Report(state, ms);
    state.counters["first_ms"] = first;
    state.counters["rss_MB"] = ResidentMb();
    state.counters["components"] = bench.Form().ComponentCount();
    state.counters["commands_sent"] = bench.Sent;
}

// One pass of the 100 ms status refresh on the main screen after a game start.
void BM_StatusRefresh(benchmark::State& state) {
    if (!HasContent(state)) return;
    TGameStartBench bench;
    bench.Start(GameStartPayload());
    if (!Opened(state, bench)) return;
    TForm1& form = bench.Form();
    for (auto _ : state) form.Timer2Timer(nullptr);
}

// Serves the event loop for ms milliseconds.
void Serve(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The process's CPU over 10 s of wall time while the shown form idles in the village after a game
// start, serving its event loop with the status refresh running (and what it repaints); no
// connection (bench/measure-idle measures the whole client connected). Argument: the seconds
// idled before the measurement starts; the bars slide to their values in the first seconds.
void BM_VillageIdleCpu(benchmark::State& state) {
    if (!HasContent(state)) return;
    TGameStartBench bench;
    bench.Start(GameStartPayload());
    if (!Opened(state, bench)) return;
    bench.Form().Timer2->SetEnabled(true);
    Serve(int(state.range(0)) * 1000);
    double percent = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        const double cpu0 = CpuSeconds();
        wall.start();
        Serve(10000);
        percent = 100.0 * (CpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
    }
    bench.Form().Timer2->SetEnabled(false);
    state.counters["cpu_percent_of_one_core"] = percent;
}

// The pieces of a first game start that run alone, each timed on a fresh form, as medians of
// ten forms: the slot controls made (with one cooldown picture decoded per slot) and then
// refreshed as a second start does, one cooldown picture decoded alone (times the slot pictures),
// the slot pictures loaded (the 30 items' own, the rest the empty one), the style walk of the side
// menus and a walk over the form's components that looks at each one's class and parent, as the
// wrap-mode walk does.
void BM_GameStartParts(benchmark::State& state) {
    if (!HasContent(state)) return;
    struct TPart {
        const char* Counter;
        std::function<void(TForm1&)> Run;
        std::vector<double> Ms = {};
    };
    const QString cd = Documents::PathOf(QStringLiteral("CDEffect.jpg"));
    int pictures = 0;
    std::vector<TPart> parts = {
        {"slot_controls_first_ms",
         [](TForm1& f) {
             BindSlotPictures(f);
             for (int k = 1; k <= kSlotCount; ++k) PrepareSlotControls(f, k);
         }},
        {"slot_controls_again_ms",
         [](TForm1& f) {
             for (int k = 1; k <= kSlotCount; ++k) PrepareSlotControls(f, k);
         }},
        {"cooldown_picture_decodes_ms",
         [&](TForm1&) {
             TBitmap bitmap;
             for (const TSlot& s : Hero.Slot)
                 if (s.Image) bitmap.LoadFromFile(cd);
         }},
        {"slot_pictures_ms",
         [&](TForm1&) {
             for (const TFilledSlot& s : kFilled) Hero.Slot[s.Slot].Item = s.Item;
             pictures = 0;
             for (const TSlot& s : Hero.Slot)
                 if (s.Image) {
                     s.Image->LoadFromFile(
                         Documents::PathOf(QString::number(s.Item) + QStringLiteral(".jpg")));
                     ++pictures;
                 }
         }},
        {"styles_ms",
         [](TForm1& f) {
             ApplyStylesRecursive(f.LeftMenu);
             ApplyStylesRecursive(f.RightMenu);
         }},
        {"component_walk_ms",
         [](TForm1& f) {
             int inLayouts = 0;
             for (TComponent* c : f.ComponentList()) {
                 auto* image = dynamic_cast<TImage*>(c);
                 if (image && dynamic_cast<TLayout*>(image->Parent())) ++inLayouts;
             }
             benchmark::DoNotOptimize(inLayouts);
         }},
    };
    int components = 0;
    for (auto _ : state) {
        TGameStartBench bench;
        components = bench.Form().ComponentCount();
        for (TPart& part : parts) {
            const auto start = Clock::now();
            part.Run(bench.Form());
            part.Ms.push_back(MsSince(start));
        }
    }
    for (const TPart& part : parts) state.counters[part.Counter] = Median(part.Ms);
    state.counters["slot_pictures"] = pictures;
    state.counters["components_before"] = components;
}

BENCHMARK(BM_FirstGameStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondGameStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_VillageIdleCpu)->Arg(0)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStartParts)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

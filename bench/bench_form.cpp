// Form creation plus first paint, offscreen: the cost a player waits for at start-up (and every
// screenshot). Run: build/bench/korvalend_bench
#include "app/form1.h"
#include "ui/application.h"

#include <benchmark/benchmark.h>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

void BM_FormCreateAndFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        auto* form = new TForm1(Application);
        QPixmap picture = form->grab();
        benchmark::DoNotOptimize(picture);
        delete form;
    }
}
// Repetitions give the median, which one slow run (a cold font cache) does not move.
BENCHMARK(BM_FormCreateAndFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // A private data home: the form reads its content from there, never the user's.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The full main form (every screen, about 1,850 components), offscreen: creating it, and creating
// it plus its first paint, the cost a player waits for at start-up (and every screenshot).
// Run: build/bench/korvalend_bench [--benchmark_filter=...]
// With KORVALEND_BENCH_DATA naming a folder of placeholder content (tools/contentgen), the pictures
// stored in the form are loaded and drawn from there; without it they are missing and left empty.
#include "form/form1.h"
#include "screens/screens.h"
#include "ui/application.h"
#include "ui/timer.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The form's timers would start with it; no event is served here, but stopping them keeps every
// run the same whatever a later handler does.
TForm1* NewForm() {
    auto* form = new TForm1(Application, BindScreens);
    for (TComponent* c : form->ComponentList())
        if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
    return form;
}

void BM_FormCreate(benchmark::State& state) {
    int components = 0;
    for (auto _ : state) {
        TForm1* form = NewForm();
        components = form->ComponentCount();
        delete form;
    }
    state.counters["components"] = components;
}

void BM_FormCreateAndFirstPaint(benchmark::State& state) {
    int components = 0;
    for (auto _ : state) {
        TForm1* form = NewForm();
        QPixmap picture = form->grab();
        benchmark::DoNotOptimize(picture);
        components = form->ComponentCount();
        delete form;
    }
    state.counters["components"] = components;
}

// Repetitions give the median, which one slow run (a cold font cache) does not move.
BENCHMARK(BM_FormCreate)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_FormCreateAndFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // A private data home: the form reads its content from there, never the user's. Its data
    // folder is a link to the placeholder content when one is given.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "korvalend_bench: cannot make a temporary folder\n");
        return 1;
    }
    const QString content = qEnvironmentVariable("KORVALEND_BENCH_DATA");
    if (!content.isEmpty()) {
        const QFileInfo info(content);
        if (!info.isDir() ||
            !QFile::link(info.absoluteFilePath(), home.filePath(QStringLiteral("Korvalend")))) {
            std::fprintf(stderr, "korvalend_bench: KORVALEND_BENCH_DATA=%s is no usable folder\n",
                         content.toLocal8Bit().constData());
            return 1;
        }
    }
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        TApplication app(argc, argv);
        app.Initialize();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // The link goes first, so that removing the temporary home never enters the content folder.
    QFile::remove(home.filePath(QStringLiteral("Korvalend")));
    return 0;
}

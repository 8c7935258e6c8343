// One travel action as the player waits for it: the screen switch, the destination's background
// and boss pictures read from the data folder, the "Location|" command handed over (to a sink here:
// no connection). Each iteration runs the next of the 85 travel actions; the counters give the
// median over the actions of each one's mean (goal: at most 5 ms) and the slowest. The component
// walk of one ShowScreen call is measured alone; a location action makes two of them.
// Needs placeholder content: KORVALEND_BENCH_DATA=DIR (tools/contentgen DIR).
#include "form/form1.h"
#include "net/connection.h"
#include "screens/screens.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/timer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <vector>

namespace {

// The full form with every handler bound; its timers stopped, as no event loop runs here.
std::unique_ptr<TForm1> BoundForm() {
    auto form = std::make_unique<TForm1>(Application, BindScreens);
    for (TComponent* c : form->ComponentList())
        if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
    return form;
}

void BM_TravelAction(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("KORVALEND_BENCH_DATA"))
        return state.SkipWithError("set KORVALEND_BENCH_DATA to a folder of placeholder content");
    auto form = BoundForm();
    const std::vector<TAction*> actions = TravelActions(*form);
    qsizetype sent = 0;
    Net::SetCommandSink([&sent](const QString&) { ++sent; });
    std::vector<double> total(actions.size(), 0.0);
    std::vector<int> runs(actions.size(), 0);
    size_t next = 0;
    try {
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            actions[next]->Execute();
            total[next] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            ++runs[next];
            next = (next + 1) % actions.size();
        }
    } catch (const std::exception& e) {
        Net::SetCommandSink(nullptr);
        return state.SkipWithError(("a travel action failed: " + std::string(e.what())).c_str());
    }
    Net::SetCommandSink(nullptr);
    std::vector<double> means;
    for (size_t i = 0; i < actions.size(); ++i)
        if (runs[i] > 0) means.push_back(total[i] / runs[i]);
    std::sort(means.begin(), means.end());
    state.counters["actions"] = double(means.size());
    state.counters["median_ms"] = means.empty() ? 0 : means[means.size() / 2];
    state.counters["slowest_ms"] = means.empty() ? 0 : means.back();
    state.counters["commands"] = double(sent);
}

// The walk over every component of the form for one ShowScreen call, on a parent that holds no
// layout: nothing is shown or hidden.
void BM_ShowScreenWalk(benchmark::State& state) {
    auto form = BoundForm();
    for (auto _ : state) form->ShowScreen(form->MonsterPanel, nullptr);
    state.counters["components"] = form->ComponentCount();
}

// At least every action a few times; repetitions give the median of the runs.
BENCHMARK(BM_TravelAction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(85 * 20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ShowScreenWalk)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

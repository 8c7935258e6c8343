// What one message of a hostile server costs: a players line of 10,000 and 100,000 players (and
// two lines of 30,000 different ones), a strict number field of 140,000 characters and of 10 MB
// with the default report (the message box, the line on standard error), a "TIMEOFF" of 300,000
// end lines, 10,000 unban lines, a trade window opened 200 times, 1,000,000 quest names and
// 1,000,000 item names, and each message that shows a text field given 12 MB of short words.
// Measured per message, after a game start: the handler's time, the time
// until the event loop has worked off what it left (the box laid out: the client answers
// again), and the resident memory it added.
// Run: build/bench/korvalend_bench --benchmark_filter=Hostile 2>/dev/null
#include "bench/bench_game.h"
#include "bench/bench_measure.h"
#include "form/form1.h"
#include "game/lifecycle.h"
#include "game/state.h"
#include "platform/documents.h"
#include "platform/mainthread.h"
#include "screens/screens.h"
#include "screens/slots.h"
#include "tests/support/game_start.h"
#include "tests/support/shown_texts.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/listbox.h"
#include "ui/switch.h"
#include "ui/timer.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace {

struct Row {
    std::function<QStringList()> messages;           // received one after the other, on the clock
    bool defaultReport = false;                      // the message box and standard error, not a list
    std::function<void(TForm1&)> prepare = nullptr;  // after the game start
    // On the clock after the messages: what the player does to see them; then the form is painted
    // twice, the second paint as any later one.
    std::function<void(TForm1&)> show = nullptr;
};

void RunRow(benchmark::State& state, const Row& row) {
    QImage mark(4, 4, QImage::Format_RGB32);
    mark.fill(Qt::green);
    if (!WriteGameStartPicturesUpTo(20) || !mark.save(Documents::PathOf(QStringLiteral("No.png"))))
        return state.SkipWithError("cannot write the pictures");
    TBenchGame game(BindScreens, 200);
    TForm1* form = game.Form.get();
    form->HandleServerMessage(StatsMessage().Payload());
    if (row.defaultReport) Application->OnException = nullptr;
    if (row.prepare) row.prepare(*form);
    double handled = 0, answered = 0, painted = 0, repainted = 0, grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList messages = row.messages();
        form->Players->Clear();
        QCoreApplication::processEvents();
        const double before = ResidentMb();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // Inside the boundary that the receive pump puts around each message.
        for (const QString& m : messages) MainThread::Guard("bench", [&] { form->HandleServerMessage(m); });
        handled += MsSince(start);
        QCoreApplication::processEvents();
        answered += MsSince(start);
        if (row.show) {
            row.show(*form);
            QCoreApplication::processEvents();
            form->grab();
            painted += MsSince(start);
            const auto again = std::chrono::steady_clock::now();
            form->grab();
            repainted += MsSince(again);
        }
        grown += ResidentMb() - before;
    }
    const double n = double(state.iterations());
    state.counters["handled_ms"] = handled / n;
    state.counters["answered_ms"] = answered / n;
    if (row.show) {
        state.counters["painted_ms"] = painted / n;
        state.counters["repaint_ms"] = repainted / n;
    }
    state.counters["rss_added_mb"] = grown / n;
    state.counters["rss_mb"] = ResidentMb();
    state.counters["players_shown"] = form->Players->Count();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != form && w->isVisible()) w->close();
    if (!row.defaultReport) game.SkipOnReport(state);
}

QString Repeated(const QString& keyword, const QString& entry, int n) {
    QString text = keyword;
    text.reserve(keyword.size() + (entry.size() + 8) * n);
    for (int i = 0; i < n; ++i) text += entry.arg(i);
    return text;
}

void BM_HostilePlayers(benchmark::State& state) {
    const int n = int(state.range(0));
    RunRow(state, {[n] {
               return QStringList{
                   Repeated(QStringLiteral("PLAYERONLOCATION|"), QStringLiteral("P%1|255|1|"), n)};
           }});
}
BENCHMARK(BM_HostilePlayers)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HostilePlayersTwoLines(benchmark::State& state) {
    RunRow(state, {[] {
               return QStringList{
                   Repeated(QStringLiteral("PLAYERONLOCATION|"), QStringLiteral("A%1|255|1|"), 30'000),
                   Repeated(QStringLiteral("PLAYERONLOCATION|"), QStringLiteral("B%1|255|1|"), 30'000)};
           }});
}
BENCHMARK(BM_HostilePlayersTwoLines)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HostileBadNumber(benchmark::State& state) {
    const int n = int(state.range(0));
    RunRow(state, {[n] { return QStringList{QStringLiteral("SILVER|") + QString(n, u'x') + u'|'}; }, true});
}
BENCHMARK(BM_HostileBadNumber)->Arg(140'000)->Arg(10'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HostileTimeOff(benchmark::State& state) {
    RunRow(state, {[] {
               return QStringList{QStringLiteral("TIMEOFF|") + QStringLiteral("Gnev|").repeated(300'000)};
           }});
}
BENCHMARK(BM_HostileTimeOff)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HostileUnbanLines(benchmark::State& state) {
    RunRow(state, {[] {
               QStringList m;
               for (int i = 0; i < 10'000; ++i) m << QStringLiteral("USESKILL|BanChat|0|");
               return m;
           }});
}
BENCHMARK(BM_HostileUnbanLines)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HostileTradeStart(benchmark::State& state) {
    RunRow(state, {[] {
               QStringList m;
               for (int i = 0; i < 200; ++i) m << QStringLiteral("TRADESTART|Игрок|Вася|");
               return m;
           }});
}
BENCHMARK(BM_HostileTradeStart)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HostileNames(benchmark::State& state) {
    const QString keyword =
        state.range(0) == 0 ? QStringLiteral("QUESTSAVAILABLE|") : QStringLiteral("ALLITEMNAMES|");
    RunRow(state,
           {[keyword] { return QStringList{Repeated(keyword, QStringLiteral("Имя%1|"), 1'000'000)}; }});
}
// 0: quest names, 1: item names.
BENCHMARK(BM_HostileNames)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The messages whose text field a control shows, %1 standing for 2,000,000 × "слово " (12 MB).
const char* const kWordMessages[] = {
    "QUESTDESCRIPTION|%1|",
    "TRADESTART|%1|Игрок|",
    "INVITETOGROUP|%1|",
    "SENDTRADE|%1|",
    "NEWS|%1|",
    "SYSTEMMESSAGE|%1|",
    "ERROR|%1|",
    "#M%1",
    "#G%1",
    "#P%1",
    "KILLMOB|%1|",
    "CRITICAL|%1|",
};

// A message of kWordMessages' shape, `field` standing for %1, labelled by its keyword.
void RunTextRow(benchmark::State& state, const char* shape, const std::function<QString()>& field) {
    const QString message = QString::fromUtf8(shape);
    state.SetLabel(QString(message).remove(QStringLiteral("%1")).section(u'|', 0, 0).toStdString());
    RunRow(state, {[message, field] { return QStringList{message.arg(field())}; }, false,
                   [](TForm1& f) {
                       // Groups, trades and animation on: each message shows its text.
                       f.Switch2->SetIsChecked(false);
                       f.Switch3->SetIsChecked(false);
                       f.Switch4->SetIsChecked(false);
                   }});
}

void BM_HostileWords(benchmark::State& state) {
    RunTextRow(state, kWordMessages[state.range(0)],
               [] { return QStringLiteral("слово ").repeated(2'000'000); });
}
BENCHMARK(BM_HostileWords)
    ->DenseRange(0, int(std::size(kWordMessages)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- One message at the largest frame -------------------------------------------------------

// What a field near the receive limit costs in a chat line: a kill line of 30 Mi letters, a drop's
// name of 32 Mi less 200 and 30 Mi of stars in each chat channel and system line. %1 is the field.
struct LargestFrameRow {
    const char* message;
    QChar filler;
    qsizetype length;
};
constexpr qsizetype kThirtyMi = 30 * 1024 * 1024;
constexpr qsizetype kDropName = 32 * 1024 * 1024 - 200;
const LargestFrameRow kLargestFrameRows[] = {
    {"KILLMOB|* Вы победили [%1 (12 ур.)] *|", u'x', kThirtyMi},
    {"GIVEDROP|1|%1|5|1|0|", u'x', kDropName},
    {"#M%1", u'*', kThirtyMi},
    {"#W%1", u'*', kThirtyMi},
    {"#T%1", u'*', kThirtyMi},
    {"#G%1", u'*', kThirtyMi},
    {"#P%1", u'*', kThirtyMi},
    {"NEWS|%1|", u'*', kThirtyMi},
    {"SYSTEMMESSAGE|%1|", u'*', kThirtyMi},
    {"ERROR|%1|", u'*', kThirtyMi},
    {"CRITICAL|%1|", u'*', kThirtyMi},
    {"DONATE|%1|", u'7', kThirtyMi},
};

void BM_HostileLargestFrame(benchmark::State& state) {
    const LargestFrameRow& row = kLargestFrameRows[state.range(0)];
    RunTextRow(state, row.message, [row] { return QString(row.length, row.filler); });
}
BENCHMARK(BM_HostileLargestFrame)
    ->DenseRange(0, int(std::size(kLargestFrameRows)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- A server's text on the screen that shows it ----------------------------------------------

// The steps of a screen that shows a field, the field 12 MB of words (long) or one word (short),
// timed to the paint of the screen: the target's name in its panel, an auction offer on the offers
// page, a slot's name and description in its dialog.
struct ShownRow {
    const char* label;
    QStringList messages;  // %1: the field
    std::function<void(TForm1&)> prepare;
    std::function<void(TForm1&)> show;
};
void NoStep(TForm1&) {}
const ShownRow kShownRows[] = {
    {"target",
     {QStringLiteral("LOCK|"), QStringLiteral("MOBHPMAX|%1|1200|1200|"), QStringLiteral("HITANIMATE|")},
     [](TForm1& f) { f.ShowScreen(f.ActionView, f.Village); },
     NoStep},
    {"auction offer",
     {QStringLiteral("AUCTIONITEM|1|%1|%1|5|3|1|12500|%1|12|")},
     [](TForm1& f) {
         f.ShowScreen(f.ActionView, f.Village);
         f.ShowScreen(f.Village, f.Auction);
         f.ShowScreen(f.Auction, f.Items);
     },
     NoStep},
    {"slot dialog",
     {QStringLiteral("UPDATESLOT|9|5|%1|0|1|%1|")},
     NoStep,
     [](TForm1& f) { ShowSlotDialog(f, Hero.Slot[9].Image); }},
};

void BM_HostileShown(benchmark::State& state) {
    const ShownRow& row = kShownRows[state.range(0)];
    const bool longText = state.range(1) == 1;
    state.SetLabel(std::string(row.label) + (longText ? ", 12 MB of words" : ", one word"));
    RunRow(state, {[&row, longText] {
                       const QString field =
                           longText ? QStringLiteral("слово ").repeated(2'000'000) : QStringLiteral("слово");
                       QStringList m;
                       for (const QString& shape : row.messages)
                           m << QString(shape).replace(QStringLiteral("%1"), field);
                       return m;
                   },
                   false,
                   [&row](TForm1& f) {
                       f.Show();
                       row.prepare(f);
                   },
                   row.show});
}
BENCHMARK(BM_HostileShown)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kShownRows)) - 1, 1), {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Every text control of the form given 12 MB of words (or one word), then each screen that holds
// one painted: the time of those paints.
void BM_HostileEveryControl(benchmark::State& state) {
    const bool longText = state.range(0) == 1;
    state.SetLabel(longText ? "12 MB of words" : "one word");
    TBenchGame game(BindScreens, 200);
    TForm1* form = game.Form.get();
    if (!WriteGameStartPicturesUpTo(600)) return state.SkipWithError("cannot write the pictures");
    form->HandleServerMessage(StatsMessage().Payload());
    form->Show();
    const QString words = longText ? QStringLiteral("слово ").repeated(2'000'000) : QStringLiteral("слово");
    double given = 0, painted = 0;
    int paints = 0;
    std::size_t texts = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<TGivenText> shown = GiveEveryComponent(*form, words);
        given += MsSince(start);
        const auto paint = std::chrono::steady_clock::now();
        paints = PaintEveryScreen(*form, shown);
        painted += MsSince(paint);
        texts = shown.size();
    }
    const double n = double(state.iterations());
    state.counters["given_ms"] = given / n;
    state.counters["painted_ms"] = painted / n;
    state.counters["paints"] = paints;
    state.counters["texts"] = double(texts);
    state.counters["rss_mb"] = ResidentMb();
    game.SkipOnReport(state);
}
BENCHMARK(BM_HostileEveryControl)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

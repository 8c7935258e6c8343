// Text on the main thread: laying a long text out into lines (a drawn text's auto-size and its
// paint), with and without blanks, and adding a text of many lines or a long line without blanks
// to a shown chat memo.
#include "game/chat.h"
#include "ui/form.h"
#include "ui/linebreak.h"
#include "ui/memo.h"
#include "ui/text.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>

#include <sys/resource.h>

namespace {

// Letters a to z over and over; with blanks every eighth character is one.
QString LongText(qsizetype length, bool blanks) {
    QString s(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        s[i] = blanks && i % 8 == 7 ? QChar(u' ') : QChar(char16_t(u'a' + i % 26));
    return s;
}

void WrappedSettings(TTextSettings& s) {
    s.SetWordWrap(true);
    s.SetHorzAlign(TTextAlign::Leading);
    s.Font().SetSize(14);
}

// The main window's width.
constexpr float kWidth = 356;

// range(0): characters; range(1): 1 with blanks, 0 without.
void BM_TextMeasure(benchmark::State& state) {
    TTextSettings s;
    WrappedSettings(s);
    const QString text = LongText(state.range(0), state.range(1) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Measure(text, s, kWidth));
    state.counters["lines"] = double(TextLayout::Lines(text, s, kWidth).size());
}

void BM_TextDraw(benchmark::State& state) {
    TTextSettings s;
    WrappedSettings(s);
    const QString text = LongText(state.range(0), state.range(1) != 0);
    QImage image(int(kWidth), 599, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        TextLayout::Draw(p, QRectF(0, 0, kWidth, 599), text, s);
    }
}

void SizesWithAndWithoutBlanks(benchmark::internal::Benchmark* b) {
    for (int blanks : {1, 0})
        for (int length : {1 << 14, 1 << 17, 1 << 20}) b->Args({length, blanks});
}

BENCHMARK(BM_TextMeasure)->Apply(SizesWithAndWithoutBlanks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextDraw)->Apply(SizesWithAndWithoutBlanks)->Unit(benchmark::kMillisecond);

// One line trimmed to a caption's width and drawn, as a target's name or a list row is:
// range(0) characters, range(1) 1 for words of five letters and a blank, 0 for one letter over
// and over; the cost should be that of the part that shows.
void BM_TextTrimOneLine(benchmark::State& state) {
    TTextSettings s;
    s.SetWordWrap(false);
    s.SetTrimming(state.range(1) != 0 ? TTextTrimming::Word : TTextTrimming::Character);
    s.Font().SetSize(14);
    const QString text = state.range(1) != 0 ? QStringLiteral("слово ").repeated(state.range(0) / 6)
                                             : QString(state.range(0), QLatin1Char('x'));
    QImage image(220, 24, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        TextLayout::Draw(p, QRectF(0, 0, 220, 24), text, s);
    }
}
BENCHMARK(BM_TextTrimOneLine)
    ->ArgsProduct({{100, 12'000'000, 30 * 1024 * 1024}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same line through the layer's trim and measure alone, without breaking it into lines first.
void BM_TextTrimmedLine(benchmark::State& state) {
    const bool words = state.range(1) != 0;
    const QString text = words ? QStringLiteral("слово ").repeated(state.range(0) / 6)
                               : QString(state.range(0), QLatin1Char('x'));
    QFont font;
    font.setPixelSize(14);
    const QFontMetricsF fm(font);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            TextLayout::Trimmed(text, fm, 220, words ? TTextTrimming::Word : TTextTrimming::Character));
        benchmark::DoNotOptimize(LineBreak::Advance(text, fm));
    }
}
BENCHMARK(BM_TextTrimmedLine)
    ->ArgsProduct({{100, 12'000'000, 30 * 1024 * 1024}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// A chat memo as wide as the main window, on a shown form.
TMemo* ShownChatMemo(TForm& form) {
    form.SetBounds(0, 0, kWidth, 599);
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetBounds(0, 400, kWidth, 150);
    form.SetVisible(true);
    return memo;
}

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// The same text of range(0) lines ("x" each), as an announcement carries it, added again and again
// to a shown chat memo: the time of one add, the lines the memo holds and the process's peak resident size
// after the run.
void BM_ChatAddManyLines(benchmark::State& state) {
    TForm form(nullptr);
    TMemo* memo = ShownChatMemo(form);
    const QString text = QStringLiteral("x\n").repeated(state.range(0));
    for (auto _ : state) AddChatLine(memo, text);
    state.counters["memo_lines"] = memo->Lines().Count();
    state.counters["peak_rss_MB"] = PeakResidentMB();
}

BENCHMARK(BM_ChatAddManyLines)->Arg(5000)->Iterations(400)->Unit(benchmark::kMillisecond);

// A chat line of range(0) letters without a blank, as a hostile server may send, added again and
// again to a shown chat memo that already holds range(1) such lines: the time of one add until
// the memo is laid out and painted, and the process's peak resident size after the run.
void BM_ChatAddLongWord(benchmark::State& state) {
    TForm form(nullptr);
    TMemo* memo = ShownChatMemo(form);
    const QString text = LongText(state.range(0), false);
    for (int i = 0; i < state.range(1); ++i) AddChatLine(memo, text);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        AddChatLine(memo, text);
        QCoreApplication::processEvents();  // the scroll bar shown, the text laid out again
        memo->Editor()->viewport()->repaint();
    }
    state.counters["memo_lines"] = memo->Lines().Count();
    state.counters["peak_rss_MB"] = PeakResidentMB();
}

BENCHMARK(BM_ChatAddLongWord)->ArgsProduct({{140000, 1 << 20}, {0, 51}})->Unit(benchmark::kMillisecond);

}  // namespace

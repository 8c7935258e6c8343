// One content download pass from the local update server (300 files of 50 KB and 5 of 20 MB, all
// missing locally): TCheckUpdate from start to its final step, against curl --parallel fetching
// the same URLs into a fresh folder. The counters give the medians and updater / curl (goal: at
// most 1.5).
//
// The memory of one check whose list or download is huge or endless: the peak resident size it
// adds (from the process's high-water mark, reset before each pass; the first pass and the most
// of the later ones) stays at a few MB whatever the body's size, and the transfer ends at its
// size limit.
#include "platform/documents.h"
#include "tests/support/local_update_server.h"
#include "update/checkupdate.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kSmallFiles = 300;
constexpr qsizetype kSmallSize = 50 * 1024;
constexpr int kLargeFiles = 5;
constexpr qsizetype kLargeSize = 20 * 1024 * 1024;

// The served folder and the server, made once per run; Error() is empty when both are up.
class Served {
public:
    static Served& Get() {
        static Served s;
        return s;
    }
    const QString& Error() const { return FError; }
    const QStringList& Names() const { return FNames; }
    LocalUpdateServer& Server() { return FServer; }

private:
    Served() {
        for (int i = 0; i < kSmallFiles + kLargeFiles; ++i) {
            const bool large = i >= kSmallFiles;
            const QString name = large ? QStringLiteral("large%1.bin").arg(i - kSmallFiles)
                                       : QStringLiteral("small%1.jpg").arg(i);
            QFile f(FContent.filePath(name));
            const QByteArray data = Pattern(large ? kLargeSize : kSmallSize, quint32(i));
            if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
                FError = QStringLiteral("cannot write the content");
                return;
            }
            FNames << name;
        }
        if (!LocalUpdateServer::WriteHash(FContent.path()))
            FError = QStringLiteral("--write-hash failed");
        else if (const testing::AssertionResult up = FServer.Start(FContent.path(), 29499, 29099); !up)
            FError =
                QStringLiteral("the local update server did not start: ") + QString::fromUtf8(up.message());
        else
            FServer.PointClient();
    }
    QTemporaryDir FContent;
    LocalUpdateServer FServer;
    QStringList FNames;
    QString FError;
};

void ClearDocuments(const QStringList& names) {
    for (const QString& n : names) QFile::remove(Documents::PathOf(n));
}

// Seconds from the start of one check to its final step; negative when it failed. toBar: seconds
// until the downloads start (list fetched over HTTPS, files compared).
double UpdaterPass(QString& error, double& toBar) {
    bool done = false;
    QElapsedTimer t;
    TUpdateSteps steps{[&] { toBar = t.nsecsElapsed() / 1e9; }, nullptr,
                       [&](const QString& e) {
                           error = e;
                           done = true;
                       },
                       [&] { done = true; }};
    TCheckUpdate check(std::move(steps));
    t.start();
    check.Start();
    const bool ended = WaitFor([&] { return done; }, 600000);
    const double s = t.nsecsElapsed() / 1e9;
    check.WaitFor();
    return ended && error.isEmpty() ? s : -1;
}

// Seconds curl --parallel takes for the same URLs into a fresh folder; negative on failure.
double CurlPass(const QStringList& names, LocalUpdateServer& server, QString& error) {
    QTemporaryDir out;
    QByteArray config;
    for (const QString& n : names)
        config +=
            "url = \"" + server.FileUrl(n).toUtf8() + "\"\noutput = \"" + out.filePath(n).toUtf8() + "\"\n";
    QFile cfg(out.filePath(QStringLiteral("curl.cfg")));
    if (!cfg.open(QIODevice::WriteOnly) || cfg.write(config) != config.size()) return -1;
    cfg.close();
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("curl"), {QStringLiteral("--parallel"), QStringLiteral("--silent"),
                                     QStringLiteral("--fail"), QStringLiteral("--config"), cfg.fileName()});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("curl failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return -1;
    }
    const double s = t.nsecsElapsed() / 1e9;
    if (QFileInfo(out.filePath(names.constLast())).size() != kLargeSize)
        error = QStringLiteral("curl wrote no file");
    return error.isEmpty() ? s : -1;
}

void BM_DownloadPassVersusCurl(benchmark::State& state) {
    Served& served = Served::Get();
    if (!served.Error().isEmpty()) return state.SkipWithError(served.Error().toStdString().c_str());
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
        return state.SkipWithError("no curl command");
    std::vector<double> ours, theirs, bars;
    for (auto _ : state) {
        ClearDocuments(served.Names());
        QString error;
        double toBar = 0;
        const double s = UpdaterPass(error, toBar);
        if (s < 0) return state.SkipWithError(("updater: " + error).toStdString().c_str());
        const double c = CurlPass(served.Names(), served.Server(), error);
        if (c < 0) return state.SkipWithError(error.toStdString().c_str());
        ours.push_back(s);
        theirs.push_back(c);
        bars.push_back(toBar);
        state.SetIterationTime(s);
    }
    ClearDocuments(served.Names());
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["updater_s"] = median(ours);
    state.counters["list_and_compare_s"] = median(bars);
    state.counters["curl_s"] = median(theirs);
    state.counters["ratio"] = median(ours) / median(theirs);
}
BENCHMARK(BM_DownloadPassVersusCurl)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A second server for the memory cases: a 300 MB file (sparse: no disk is used) and a file that
// is served as an endless body.
class Hostile {
public:
    static Hostile& Get() {
        static Hostile h;
        return h;
    }
    const QString& Error() const { return FError; }
    // Lists one line, name:digest:listed, and points the client here.
    void List(const QByteArray& line) {
        QFile f(FContent.filePath(QStringLiteral("Hash.txt")));
        if (!f.open(QIODevice::WriteOnly) || f.write(line) != line.size())
            FError = QStringLiteral("cannot write the list");
        FServer.PointClient();
    }
    void Fail(const QString& name, const QString& mode) { FServer.Fail(name, mode); }

private:
    Hostile() {
        QFile huge(FContent.filePath(QStringLiteral("huge.bin")));
        QFile endless(FContent.filePath(QStringLiteral("endless.bin")));
        if (!huge.open(QIODevice::WriteOnly) || !huge.resize(qint64(300) << 20) ||
            !endless.open(QIODevice::WriteOnly))
            FError = QStringLiteral("cannot write the content");
        else if (const testing::AssertionResult up = FServer.Start(FContent.path(), 29498, 29098); !up)
            FError =
                QStringLiteral("the local update server did not start: ") + QString::fromUtf8(up.message());
        FServer.Fail(QStringLiteral("endless.bin"), QStringLiteral("endless"));
    }
    QTemporaryDir FContent;
    LocalUpdateServer FServer;
    QString FError;
};

// A line "Name:  1234 kB" of /proc/self/status, in kB; -1 when missing.
qint64 StatusKb(const char* name) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB$").arg(QLatin1String(name)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// Resets the process's peak resident size to what it holds now (Linux: clear_refs 5).
bool ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

void BM_CheckMemoryWithAHugeOrEndlessBody(benchmark::State& state) {
    const struct {
        const char* What;
        QByteArray Line;
        const char* Mode;
    } cases[] = {
        {"endless download", "endless.bin:X:0,001\r\n", "ok"},
        {"300 MB download listed as 300 MB", "huge.bin:X:300,0\r\n", "ok"},
        {"300 MB download listed as 0,001 MB", "huge.bin:X:0,001\r\n", "ok"},
        {"endless list", "", "endless"},
    };
    const auto& c = cases[state.range(0)];
    state.SetLabel(c.What);
    Hostile& hostile = Hostile::Get();
    if (!hostile.Error().isEmpty()) return state.SkipWithError(hostile.Error().toStdString().c_str());
    hostile.Fail(QStringLiteral("Hash.txt"), QString::fromLatin1(c.Mode));
    std::vector<qint64> growth;  // kB per pass
    QString error;
    for (auto _ : state) {
        hostile.List(c.Line);
        QFile::remove(Documents::PathOf(QStringLiteral("endless.bin")));
        QFile::remove(Documents::PathOf(QStringLiteral("huge.bin")));
        if (!ResetPeak()) return state.SkipWithError("cannot reset the peak resident size");
        const qint64 before = StatusKb("VmRSS");
        double toBar = 0;
        error.clear();
        UpdaterPass(error, toBar);
        growth.push_back(StatusKb("VmHWM") - before);
    }
    QFile::remove(Documents::PathOf(QStringLiteral("huge.bin")));
    // The first pass also pays for what the process keeps afterwards (threads, heap arenas).
    state.counters["first_pass_rss_growth_MB"] = double(growth.front()) / 1024;
    state.counters["later_pass_rss_growth_MB"] =
        double(*std::max_element(growth.begin() + 1, growth.end())) / 1024;
    state.SetLabel(std::string(c.What) +
                   (error.isEmpty() ? ": downloaded" : ": " + error.left(60).toStdString()));
}
BENCHMARK(BM_CheckMemoryWithAHugeOrEndlessBody)
    ->DenseRange(0, 3)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

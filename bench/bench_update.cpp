// One content download pass from the local update server (300 files of 50 KB and 5 of 20 MB, all
// missing locally): TCheckUpdate from start to its final step, against curl --parallel fetching
// the same URLs into a fresh folder. The counters give the medians and updater / curl (goal: at
// most 1.5).
#include "platform/documents.h"
#include "tests/support/local_update_server.h"
#include "update/checkupdate.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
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
        else if (!FServer.Start(QStringLiteral("127.0.0.69"), FContent.path(), 29499, 29099))
            FError = QStringLiteral("the local update server did not start");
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

}  // namespace

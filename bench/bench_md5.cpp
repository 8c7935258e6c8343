// MD5 of a 200 MB local file (warm page cache, as after the updater's first look at it): our
// FileMD5 at several read block sizes, and coreutils md5sum on the same file for the ratio.
#include "platform/md5.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kFileSize = qint64(200) << 20;

// The test file, made once per run; empty when it could not be written.
const QString& BigFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.bin"));
        QFile f(p);
        if (!dir.isValid() || !f.open(QIODevice::WriteOnly)) return QString();
        std::vector<quint64> chunk(1 << 17);  // 1 MB of xorshift words: no pattern MD5 could skip
        quint64 x = 0x9E3779B97F4A7C15ull;
        for (qint64 done = 0; done < kFileSize; done += qint64(chunk.size() * sizeof(quint64))) {
            for (quint64& w : chunk) {
                x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                w = x;
            }
            if (f.write(reinterpret_cast<const char*>(chunk.data()), qint64(chunk.size() * sizeof(quint64))) <
                0)
                return QString();
        }
        return p;
    }();
    return path;
}

// md5sum's digest in upper case and its wall time in seconds; an empty digest on failure.
QString Md5sum(const QString& path, double& seconds) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("md5sum"), {path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return QString();
    seconds = t.nsecsElapsed() / 1e9;
    return QString::fromLatin1(p.readAllStandardOutput().left(32)).toUpper();
}

void BM_FileMD5BlockSize(benchmark::State& state) {
    const QString& path = BigFile();
    if (path.isEmpty()) return state.SkipWithError("cannot write the 200 MB file");
    for (auto _ : state) benchmark::DoNotOptimize(Md5Detail::FileMD5(path, state.range(0)));
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_FileMD5BlockSize)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each iteration times both on the same warm file, one after the other; the counters give the
// medians and FileMD5 / md5sum (goal: at most 1.10).
void BM_FileMD5VersusMd5sum(benchmark::State& state) {
    const QString& path = BigFile();
    if (path.isEmpty()) return state.SkipWithError("cannot write the 200 MB file");
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const QString digest = FileMD5(path);
        const double s = t.nsecsElapsed() / 1e9;
        double md5sumSeconds = 0;
        if (Md5sum(path, md5sumSeconds) != digest) return state.SkipWithError("md5sum failed or disagrees");
        ours.push_back(s);
        theirs.push_back(md5sumSeconds);
        state.SetIterationTime(s);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["FileMD5_s"] = median(ours);
    state.counters["md5sum_s"] = median(theirs);
    state.counters["ratio"] = median(ours) / median(theirs);
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_FileMD5VersusMd5sum)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

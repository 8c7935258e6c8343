#include "platform/sound.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace {

Sound::Output& CurrentOutput() {
    static Sound::Output output;
    return output;
}

int gLive = 0;

// Enough for a fight's overlapping hits; beyond it a sound is dropped rather than piling up
// decoders when the audio stack stalls.
constexpr int kMaxLive = 24;
// A player that never reports its end (an audio stack that hangs) is freed anyway: a while after
// its sound should have ended, or after a minute while its duration is unknown.
constexpr int kUnknownDurationLifeMs = 60000;
constexpr qint64 kLifeMarginMs = 10000;

class OneShot : public QMediaPlayer {
public:
    explicit OneShot(const QString& path) {
        ++gLive;
        setAudioOutput(new QAudioOutput(this));
        connect(this, &QMediaPlayer::mediaStatusChanged, this, [this](MediaStatus s) {
            if (s == EndOfMedia || s == InvalidMedia) Finish();
        });
        connect(this, &QMediaPlayer::errorOccurred, this, [this](Error e, const QString&) {
            if (e != NoError) Finish();
        });
        FGuard.setSingleShot(true);
        connect(&FGuard, &QTimer::timeout, this, [this] { Finish(); });
        FGuard.start(Sound::LifeLimitMs(0));
        connect(this, &QMediaPlayer::durationChanged, this,
                [this](qint64 ms) { FGuard.start(Sound::LifeLimitMs(ms)); });
        setSource(QUrl::fromLocalFile(path));
        play();
    }
    ~OneShot() override { --gLive; }

private:
    void Finish() {
        if (FDone) return;
        FDone = true;
        deleteLater();
    }
    QTimer FGuard;
    bool FDone = false;
};

}  // namespace

void Sound::PlayOnce(const QString& path) {
    if (const Output& out = CurrentOutput()) {
        out(path);
        return;
    }
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || gLive >= kMaxLive) return;
    new OneShot(path);
}

void Sound::SetOutput(Output output) {
    CurrentOutput() = std::move(output);
}

int Sound::LivePlayers() {
    return gLive;
}

int Sound::LifeLimitMs(qint64 durationMs) {
    if (durationMs <= 0) return kUnknownDurationLifeMs;
    return int(std::min<qint64>(durationMs, INT_MAX - kLifeMarginMs) + kLifeMarginMs);
}

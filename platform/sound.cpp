#include "platform/sound.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

Sound::Output& CurrentOutput() {
    static Sound::Output output;
    return output;
}

int gLive = 0;

// Enough for a fight's overlapping hits; beyond it a sound is dropped rather than piling up
// decoders when the audio stack stalls.
constexpr int kMaxLive = 24;
// A player that never reports its end (an audio stack that hangs) is freed anyway; the game's
// sounds are a few seconds long.
constexpr int kMaxLifeMs = 60000;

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
        QTimer::singleShot(kMaxLifeMs, this, [this] { Finish(); });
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

void Sound::SetOutput(Output output) { CurrentOutput() = std::move(output); }

int Sound::LivePlayers() { return gLive; }

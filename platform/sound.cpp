#include "platform/sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <deque>
#include <utility>

namespace {

Sound::Output& CurrentOutput() {
    static Sound::Output output;
    return output;
}

Sound::Clock& CurrentClock() {
    static Sound::Clock clock;
    return clock;
}

qint64 Now() {
    if (const Sound::Clock& clock = CurrentClock()) return clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Plays on their way to the sound thread plus players counted as playing.
std::atomic<int> gLive{0};
std::atomic<int> gQueued{0};
std::atomic<int> gMade{0};
int gStarted = 0;  // main thread only

// Plays waiting for a sound thread that does not take them (an audio stack that hangs): beyond
// these a play is dropped rather than piling up.
constexpr int kMaxQueued = 8;
// A player that never reports its end (an audio stack that hangs) is started again anyway: a
// while after its sound should have ended, or after a minute while its duration is unknown.
constexpr int kUnknownDurationLifeMs = 60000;
constexpr qint64 kLifeMarginMs = 10000;
// How long the program's end waits for the sound thread before leaving it to the process's end.
constexpr int kStopWaitMs = 2000;

// The players, living on the sound thread: up to kVoicesPerSound for each sound, made on its first
// plays, up to kMaxPlayers in all. A player is never freed and changes its sound only while no
// player loads one: Qt's sample cache can wait for ever otherwise.
class Voices : public QObject {
public:
    void Play(const QString& path) {
        const auto busy = [this](int i) { return Busy(FVoices[size_t(i)]); };
        const Sound::PlayerPool::Choice c = FPool.Take(path, busy, Loading());
        if (c.Made) Make(path);
        if (c.NewSound) FVoices[size_t(c.Player)].Fx->setSource(QUrl::fromLocalFile(path));
        if (c.Player >= 0)
            Start(FVoices[size_t(c.Player)]);
        else
            --gLive;  // every player of the sound is busy, or every player is: the play is dropped
        --gQueued;
    }

private:
    struct Voice {
        QSoundEffect* Fx = nullptr;
        QElapsedTimer Started;
        bool Counted = false;  // holds one unit of gLive while it plays
    };

    static bool Busy(const Voice& v) {
        return v.Fx->isPlaying() && v.Started.isValid() && v.Started.elapsed() < Sound::LifeLimitMs(0);
    }
    bool Loading() const {
        return std::any_of(FVoices.begin(), FVoices.end(),
                           [](const Voice& v) { return v.Fx->status() == QSoundEffect::Loading; });
    }
    static void Uncount(Voice& v) {
        if (!v.Counted) return;
        v.Counted = false;
        --gLive;
    }

    void Make(const QString& path) {
        Voice& v = FVoices.emplace_back();
        v.Fx = new QSoundEffect(this);
        ++gMade;
        const auto ended = [&v] {
            if (!v.Fx->isPlaying() || v.Fx->status() == QSoundEffect::Error) Uncount(v);
        };
        connect(v.Fx, &QSoundEffect::playingChanged, this, ended);
        connect(v.Fx, &QSoundEffect::statusChanged, this, ended);
        v.Fx->setSource(QUrl::fromLocalFile(path));
    }

    // The play's unit of gLive passes to the player while it plays.
    static void Start(Voice& v) {
        v.Fx->stop();
        Uncount(v);
        v.Fx->play();
        v.Started.start();
        // With no output device Qt keeps the sound "playing" for ever; nothing can be heard.
        if (QMediaDevices::audioOutputs().isEmpty()) v.Fx->stop();
        if (v.Fx->isPlaying() && v.Fx->status() != QSoundEffect::Error)
            v.Counted = true;
        else
            --gLive;
    }

    std::deque<Voice> FVoices;  // stable places: the players' connections hold them
    Sound::PlayerPool FPool;    // which of FVoices a play takes
};

// The players are never freed: freeing a player can wait for ever inside Qt's sample cache, and
// the program's end frees what is left.
Voices* gPlayers = nullptr;

class SoundThread : public QThread {
public:
    SoundThread() {
        setObjectName(QStringLiteral("sound"));
        if (!gPlayers) gPlayers = new Voices;
        gPlayers->moveToThread(this);
    }
};

SoundThread* gThread = nullptr;

// The program's end: the sound thread is asked to end and waited for a short while; one stuck in
// the audio stack is left to end with the process.
void StopThread() {
    SoundThread* t = std::exchange(gThread, nullptr);
    if (!t) return;
    t->quit();
    if (t->wait(QDeadlineTimer(kStopWaitMs))) delete t;
}

Voices* ThePlayers() {
    if (!gThread && QCoreApplication::instance()) {
        gThread = new SoundThread;
        gThread->start();
        qAddPostRoutine(StopThread);
    }
    return gThread ? gPlayers : nullptr;
}

// A start at or before nowMs and less than spanMs before it; one that seems to lie ahead (a clock
// that was replaced) does not hold anything back.
bool Within(qint64 startMs, qint64 nowMs, qint64 spanMs) {
    return startMs <= nowMs && nowMs - startMs < spanMs;
}

Sound::StartCap& Cap() {
    static Sound::StartCap cap;
    return cap;
}

}  // namespace

bool Sound::StartCap::Admit(const QString& key, qint64 nowMs) {
    const auto last = FLast.constFind(key);
    if (last != FLast.cend() && Within(*last, nowMs, kMinGapMs)) return false;
    if (FFull && Within(FRecent[FNext], nowMs, 1000)) return false;
    // Keys whose gap has passed are forgotten: their start no longer matters.
    if (FLast.size() >= 4 * kMaxPerSecond)
        FLast.removeIf([nowMs](const auto& e) { return !Within(e.value(), nowMs, kMinGapMs); });
    FLast.insert(key, nowMs);
    FRecent[FNext] = nowMs;
    FNext = (FNext + 1) % kMaxPerSecond;
    FFull = FFull || FNext == 0;
    return true;
}

Sound::PlayerPool::Choice Sound::PlayerPool::Take(const QString& path, const std::function<bool(int)>& busy,
                                                  bool soundLoading) {
    ++FPlays;
    int own = 0, oldest = -1;
    for (int i = 0; i < Players(); ++i) {
        const Player& p = FPlayers[size_t(i)];
        if (p.Path == path) {
            ++own;
            if (!busy(i)) {
                FPlayers[size_t(i)].LastPlay = FPlays;
                return {i, false, false};
            }
        } else if (!busy(i) && (oldest < 0 || p.LastPlay < FPlayers[size_t(oldest)].LastPlay)) {
            oldest = i;
        }
    }
    if (own >= kVoicesPerSound) return {};
    if (Players() < kMaxPlayers) {
        FPlayers.push_back({path, FPlays});
        return {Players() - 1, true, false};
    }
    if (oldest < 0 || soundLoading) return {};
    FPlayers[size_t(oldest)] = {path, FPlays};
    return {oldest, false, true};
}

void Sound::PlayOnce(const QString& path) {
    if (const Output& out = CurrentOutput()) {
        out(path);
        return;
    }
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || !Cap().Admit(path, Now()) || gQueued >= kMaxQueued) return;
    Voices* players = ThePlayers();
    if (!players) return;
    ++gQueued;
    ++gLive;
    ++gStarted;
    QMetaObject::invokeMethod(
        players, [players, path] { players->Play(path); }, Qt::QueuedConnection);
}

void Sound::SetOutput(Output output) {
    CurrentOutput() = std::move(output);
}

void Sound::SetClock(Clock clock) {
    CurrentClock() = std::move(clock);
}

int Sound::LivePlayers() {
    return gLive;
}

int Sound::Started() {
    return gStarted;
}

int Sound::MadePlayers() {
    return gMade;
}

int Sound::LifeLimitMs(qint64 durationMs) {
    if (durationMs <= 0) return kUnknownDurationLifeMs;
    return int(std::min<qint64>(durationMs, INT_MAX - kLifeMarginMs) + kLifeMarginMs);
}

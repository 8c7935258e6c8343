// One-shot playback on the real player: it checks the file on every play, overlaps plays, ends by
// itself (at the end or with an error when there is no audio device) and never raises. A flood
// costs a fixed set of players and threads and no more starts than the start cap lets through.
#include "media/audiomanager.h"
#include "platform/sound.h"
#include "tests/support/test_env.h"
#include "tests/support/wav.h"

#include <gtest/gtest.h>
#include <QAudioOutput>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
// Real plays leave Qt Multimedia's sample cache holding their samples at exit (a sound player is
// not freed there: freeing one can wait for ever inside it), which the leak check reports as Qt's
// own blocks. Only this binary plays real sounds, so only it goes without the leak check.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif

namespace {

// Generous: without an audio device a player ends with an error, else at the end of the sound.
constexpr int kPlayerEndsMs = 20000;

// A mono 16-bit PCM WAV at 8 kHz: a 440 Hz tone, or silence.
QByteArray Wav(quint32 samples, bool tone) {
    constexpr quint32 rate = 8000;
    return PcmWav(rate, samples, [tone](quint32 i) {
        return tone ? qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)) : qint16(0);
    });
}

// About a tenth of a second.
QByteArray ShortWav() {
    return Wav(800, true);
}

int Threads() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class OneShotSound : public testing::Test {
protected:
    void SetUp() override {
        Sound::SetOutput(nullptr);
        Sound::SetClock([this] { return Now; });
        // A player of an earlier test may still be finishing.
        ASSERT_TRUE(WaitFor([] { return Sound::LivePlayers() == 0; }, kPlayerEndsMs));
        ASSERT_TRUE(Dir.isValid());
        FStartedBefore = Sound::Started();
    }
    void TearDown() override {
        WaitFor([] { return Sound::LivePlayers() == 0; }, kPlayerEndsMs);
        Sound::SetClock(nullptr);
    }
    // Lets the start cap's gap for one sound pass.
    void AfterTheGap() { Now += Sound::StartCap::kMinGapMs; }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = Dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static bool AllEnded() {
        return WaitFor([] { return Sound::LivePlayers() == 0; }, kPlayerEndsMs);
    }

    // The plays passed to the sound thread during this test.
    int Plays() const { return Sound::Started() - FStartedBefore; }

    QTemporaryDir Dir;
    qint64 Now = 0;  // the start cap's clock

private:
    int FStartedBefore = 0;
};

TEST_F(OneShotSound, AValidWavPlaysAndItsPlayerEnds) {
    const QString path = Write(QStringLiteral("tone.wav"), ShortWav());
    EXPECT_NO_THROW(Sound::PlayOnce(path));
    EXPECT_EQ(Plays(), 1);
    EXPECT_TRUE(AllEnded());
}

TEST_F(OneShotSound, PlaysOfOneFileOverlapOnceTheirGapHasPassed) {
    const QString path = Write(QStringLiteral("tone.wav"), ShortWav());
    Sound::PlayOnce(path);
    Sound::PlayOnce(path);
    EXPECT_EQ(Plays(), 1) << "too soon after the first";
    AfterTheGap();
    Sound::PlayOnce(path);
    EXPECT_EQ(Plays(), 2);
    EXPECT_TRUE(AllEnded());
}

TEST_F(OneShotSound, AFileThatIsNoSoundPlaysNothingAndRaisesNothing) {
    const struct {
        const char* What;
        QString Path;
    } cases[] = {
        {"missing", Dir.filePath(QStringLiteral("missing.wav"))},
        {"a folder", Dir.path()},
        {"empty path", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_NO_THROW(Sound::PlayOnce(c.Path));
        EXPECT_EQ(Plays(), 0);
    }
    // Files that open but do not decode: the player gives up by itself.
    int k = 0;
    for (const QByteArray& junk :
         {QByteArray("RIFF\x10\0\0\0WAVEjunk", 16), QByteArray(2048, 'x'), QByteArray()}) {
        EXPECT_NO_THROW(Sound::PlayOnce(Write(QStringLiteral("junk%1.wav").arg(k++), junk)));
        EXPECT_TRUE(AllEnded());
    }
}

TEST_F(OneShotSound, TheManagerOpensTheFileOnlyWhenItPlays) {
    const QString path = Dir.filePath(QStringLiteral("later.wav"));
    TAudioManager m;
    m.AddSound(path);  // not there yet
    EXPECT_NO_THROW(m.PlaySound(QStringLiteral("later")));
    EXPECT_EQ(Plays(), 0);

    Write(QStringLiteral("later.wav"), ShortWav());
    m.PlaySound(QStringLiteral("later"));
    EXPECT_EQ(Plays(), 1);
    EXPECT_TRUE(AllEnded());
    AfterTheGap();

    // Deleted after loading: nothing plays, nothing is raised.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_NO_THROW(m.PlaySound(QStringLiteral("later")));
    EXPECT_NO_THROW(m.PlaySound(0));
    EXPECT_EQ(Plays(), 1);
}

TEST_F(OneShotSound, ARecordingOutputReplacesThePlayerUntilRemoved) {
    const QString path = Write(QStringLiteral("tone.wav"), ShortWav());
    QStringList recorded;
    Sound::SetOutput([&](const QString& p) { recorded << p; });
    Sound::PlayOnce(path);
    EXPECT_EQ(recorded, QStringList{path});
    EXPECT_EQ(Plays(), 0);

    Sound::SetOutput(nullptr);
    Sound::PlayOnce(path);
    EXPECT_EQ(recorded.size(), 1);
    EXPECT_EQ(Plays(), 1);
    EXPECT_TRUE(AllEnded());
}

// A player is freed without an end report only after its sound should have ended, or after a
// minute while the duration is unknown.
TEST(SoundLifeLimit, AllowsForTheWholeSoundAndBoundsAnUnknownOne) {
    for (qint64 unknown : {qint64(0), qint64(-1)}) EXPECT_EQ(Sound::LifeLimitMs(unknown), 60000);
    for (qint64 duration : {1, 2000, 59999, 60000, 70000, 3600000}) {
        SCOPED_TRACE(duration);
        EXPECT_GT(Sound::LifeLimitMs(duration), duration) << "the sound plays to its end";
        EXPECT_LE(Sound::LifeLimitMs(duration), duration + 60000) << "a player that hangs still goes";
    }
    EXPECT_EQ(Sound::LifeLimitMs(std::numeric_limits<qint64>::max()), std::numeric_limits<int>::max())
        << "a duration beyond a timer's range";
}

// The real player knows a 70 s sound's duration soon after it is opened, long before the minute
// runs out: its guard then lets it play to the end.
TEST_F(OneShotSound, ALongSoundsDurationIsKnownBeforeTheMinuteEnds) {
    const QString path = Write(QStringLiteral("long.wav"), Wav(70 * 8000, false));
    QMediaPlayer player;
    player.setAudioOutput(new QAudioOutput(&player));  // as a one-shot player has
    player.setSource(QUrl::fromLocalFile(path));
    ASSERT_TRUE(WaitFor([&] { return player.duration() > 0; }, kPlayerEndsMs));
    EXPECT_NEAR(double(player.duration()), 70000, 100);
    EXPECT_GT(Sound::LifeLimitMs(player.duration()), 70000);
}

TEST_F(OneShotSound, DestroyingTheManagerLeavesItsPlaysRunningToTheirEnd) {
    const QString path = Write(QStringLiteral("tone.wav"), ShortWav());
    auto* m = new TAudioManager;
    m->AddSound(path);
    m->PlaySound(QStringLiteral("tone"));
    delete m;
    EXPECT_EQ(Plays(), 1);
    EXPECT_TRUE(AllEnded());
}

// A flood of plays through the manager, 9,000 of them over nine seconds of the cap's clock: the
// players are made once and used again, the threads stay few, the starts stay within the cap,
// and a muted manager starts nothing at all.
TEST_F(OneShotSound, AFloodReusesAFixedSetOfPlayersAndStartsWithinTheCap) {
    TAudioManager m;
    QStringList names;
    for (int k = 0; k < 6; ++k) {
        names << QStringLiteral("hit%1").arg(k);
        m.AddSound(Write(names.last() + QStringLiteral(".wav"), ShortWav()));
    }
    const int threadsBefore = Threads();
    const int madeBefore = Sound::MadePlayers();
    int mostLive = 0, mostThreads = 0;
    for (int i = 0; i < 9000; ++i) {
        Now += 1;
        m.PlaySound(names[i % names.size()]);
        mostLive = std::max(mostLive, Sound::LivePlayers());
        if (i % 100 == 0) mostThreads = std::max(mostThreads, Threads());
    }
    EXPECT_GT(Plays(), 0);
    EXPECT_LE(Plays(), Sound::StartCap::kMaxPerSecond * 10) << "nine seconds' starts at most";
    EXPECT_LE(Sound::MadePlayers() - madeBefore, names.size() * Sound::kVoicesPerSound)
        << "no new player per hit";
    EXPECT_LE(mostThreads - threadsBefore, 8) << "the sound thread and the audio stack's own";
    EXPECT_LE(mostLive, names.size() * Sound::kVoicesPerSound + 8);
    EXPECT_TRUE(AllEnded());

    const int made = Sound::MadePlayers(), played = Plays();
    m.Mute();
    for (int i = 0; i < 1000; ++i) {
        Now += 1;
        m.PlaySound(names[i % names.size()]);
    }
    EXPECT_EQ(Plays(), played);
    EXPECT_EQ(Sound::LivePlayers(), 0);
    EXPECT_EQ(Sound::MadePlayers(), made);
}

struct CapStep {
    std::string Key;
    qint64 Now;
    bool Admitted;
};

void RunCap(const std::vector<CapStep>& steps) {
    Sound::StartCap cap;
    for (const CapStep& s : steps) {
        SCOPED_TRACE(testing::Message() << s.Key << " at " << s.Now);
        EXPECT_EQ(cap.Admit(QString::fromStdString(s.Key), s.Now), s.Admitted);
    }
}

TEST(SoundStartCap, OneSoundWaitsItsGapAndAllSoundsShareASecondsStarts) {
    RunCap({{"a", 0, true},
            {"a", 1, false},
            {"a", 99, false},
            {"b", 99, true},  // another sound has its own gap
            {"a", 100, true},
            {"a", 150, false},  // a refused start does not restart the gap
            {"a", 200, true},
            {"b", 150, false},
            {"b", 199, true}});
    // A clock that seems to run back (one replaced) holds nothing back.
    RunCap({{"a", 5000, true}, {"a", 10, true}, {"a", 50, false}});

    // Thirty different sounds start in one second, the thirty-first waits for the first's second.
    static_assert(Sound::StartCap::kMaxPerSecond == 30);
    std::vector<CapStep> second;
    for (int k = 0; k < 30; ++k) second.push_back({"s" + std::to_string(k), 10 * k, true});
    second.insert(
        second.end(),
        {{"late", 999, false}, {"late", 1000, true}, {"later", 1005, false}, {"later", 1010, true}});
    RunCap(second);
}

TEST(SoundStartCap, ManySoundsOverTimeAreAllAdmittedWithinTheRate) {
    // One start every 40 ms, each of another sound: 25 a second, below the cap, for 2,000 sounds.
    Sound::StartCap cap;
    for (int k = 0; k < 2000; ++k) ASSERT_TRUE(cap.Admit(QStringLiteral("s%1").arg(k), 40 * k)) << k;
}

// ---- Which player a play takes --------------------------------------------------------------

struct PoolStep {
    std::string Path;
    std::set<int> Busy;  // players still playing
    bool Loading = false;
    int Player = -1;  // -1: dropped
    bool Made = false;
    bool NewSound = false;
};

// Plays "s0" ... "s<n-1>" once each, on idle players.
void Fill(Sound::PlayerPool& pool, int n) {
    for (int k = 0; k < n; ++k)
        pool.Take(
            QStringLiteral("s%1").arg(k), [](int) { return false; }, false);
}

void RunPool(Sound::PlayerPool& pool, const std::vector<PoolStep>& steps) {
    for (const PoolStep& s : steps) {
        SCOPED_TRACE(testing::Message() << s.Path << " with " << s.Busy.size() << " busy");
        const auto c = pool.Take(
            QString::fromStdString(s.Path), [&s](int i) { return s.Busy.count(i) > 0; }, s.Loading);
        EXPECT_EQ(c.Player, s.Player);
        EXPECT_EQ(c.Made, s.Made);
        EXPECT_EQ(c.NewSound, s.NewSound);
    }
}

TEST(SoundPlayerPool, ASoundHasTwoPlayersMadeOnItsFirstPlays) {
    static_assert(Sound::kVoicesPerSound == 2);
    Sound::PlayerPool pool;
    RunPool(pool, {{"a", {}, false, 0, true, false},
                   {"a", {}, false, 0, false, false},  // idle again: the same player
                   {"a", {0}, false, 1, true, false},  // overlaps its first play
                   {"a", {0, 1}, false, -1, false, false},
                   {"b", {0, 1}, false, 2, true, false},
                   {"a", {1}, false, 0, false, false}});
    EXPECT_EQ(pool.Players(), 3);
}

// Beyond the players' bound a new sound takes the player played least recently, also after more
// sounds than the bound were played; a busy player is not taken, and none changes its sound while
// a sound loads.
TEST(SoundPlayerPool, ANewSoundBeyondTheBoundTakesTheLeastRecentlyPlayedPlayer) {
    const int n = Sound::kMaxPlayers;
    Sound::PlayerPool pool;
    Fill(pool, n);
    ASSERT_EQ(pool.Players(), n);
    RunPool(pool, {{"s0", {}, false, 0, false, false},  // played again: s1 is now the oldest
                   {"new", {}, false, 1, false, true},
                   {"new", {}, false, 1, false, false},
                   {"s1", {2}, false, 3, false, true},  // s2's player still plays
                   {"late", {}, true, -1, false, false},
                   {"late", {}, false, 2, false, true}});
    std::set<int> all;
    for (int i = 0; i < n; ++i) all.insert(i);
    RunPool(pool, {{"more", all, false, -1, false, false}});
    EXPECT_EQ(pool.Players(), n) << "no player beyond the bound";

    // Many more sounds than players: each still gets one.
    for (int k = 0; k < 3 * n; ++k) {
        const auto c = pool.Take(
            QStringLiteral("x%1").arg(k), [](int) { return false; }, false);
        ASSERT_GE(c.Player, 0) << k;
    }
    EXPECT_EQ(pool.Players(), n);
}

}  // namespace

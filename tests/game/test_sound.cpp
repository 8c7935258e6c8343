// One-shot playback on the real player: it opens the file on every play, overlaps plays, ends by
// itself (at the end or with an error when there is no audio device) and never raises.
#include "media/audiomanager.h"
#include "platform/sound.h"
#include "tests/support/test_env.h"
#include "tests/support/wav.h"

#include <gtest/gtest.h>
#include <QAudioOutput>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <limits>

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

class OneShotSound : public testing::Test {
protected:
    void SetUp() override {
        Sound::SetOutput(nullptr);
        // A player of an earlier test may still be finishing.
        ASSERT_TRUE(WaitFor([] { return Sound::LivePlayers() == 0; }, kPlayerEndsMs));
        ASSERT_TRUE(Dir.isValid());
    }
    void TearDown() override {
        WaitFor([] { return Sound::LivePlayers() == 0; }, kPlayerEndsMs);
    }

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

    QTemporaryDir Dir;
};

TEST_F(OneShotSound, AValidWavPlaysAndItsPlayerEnds) {
    const QString path = Write(QStringLiteral("tone.wav"), ShortWav());
    EXPECT_NO_THROW(Sound::PlayOnce(path));
    EXPECT_EQ(Sound::LivePlayers(), 1);
    EXPECT_TRUE(AllEnded());
}

TEST_F(OneShotSound, PlaysOfOneFileOverlap) {
    const QString path = Write(QStringLiteral("tone.wav"), ShortWav());
    Sound::PlayOnce(path);
    Sound::PlayOnce(path);
    EXPECT_EQ(Sound::LivePlayers(), 2);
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
        EXPECT_EQ(Sound::LivePlayers(), 0);
    }
    // Files that open but do not decode: the player gives up by itself.
    for (const QByteArray& junk :
         {QByteArray("RIFF\x10\0\0\0WAVEjunk", 16), QByteArray(2048, 'x'), QByteArray()}) {
        EXPECT_NO_THROW(Sound::PlayOnce(Write(QStringLiteral("junk.wav"), junk)));
        EXPECT_TRUE(AllEnded());
    }
}

TEST_F(OneShotSound, TheManagerOpensTheFileOnlyWhenItPlays) {
    const QString path = Dir.filePath(QStringLiteral("later.wav"));
    TAudioManager m;
    m.AddSound(path);  // not there yet
    EXPECT_NO_THROW(m.PlaySound(QStringLiteral("later")));
    EXPECT_EQ(Sound::LivePlayers(), 0);

    Write(QStringLiteral("later.wav"), ShortWav());
    m.PlaySound(QStringLiteral("later"));
    EXPECT_EQ(Sound::LivePlayers(), 1);
    EXPECT_TRUE(AllEnded());

    // Deleted after loading: nothing plays, nothing is raised.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_NO_THROW(m.PlaySound(QStringLiteral("later")));
    EXPECT_NO_THROW(m.PlaySound(0));
    EXPECT_EQ(Sound::LivePlayers(), 0);
}

TEST_F(OneShotSound, ARecordingOutputReplacesThePlayerUntilRemoved) {
    const QString path = Write(QStringLiteral("tone.wav"), ShortWav());
    QStringList recorded;
    Sound::SetOutput([&](const QString& p) { recorded << p; });
    Sound::PlayOnce(path);
    EXPECT_EQ(recorded, QStringList{path});
    EXPECT_EQ(Sound::LivePlayers(), 0);

    Sound::SetOutput(nullptr);
    Sound::PlayOnce(path);
    EXPECT_EQ(recorded.size(), 1);
    EXPECT_EQ(Sound::LivePlayers(), 1);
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
    EXPECT_EQ(Sound::LivePlayers(), 1);
    EXPECT_TRUE(AllEnded());
}

}  // namespace

// One-shot playback on the real player: it opens the file on every play, overlaps plays, ends by
// itself (at the end or with an error when there is no audio device) and never raises.
#include "media/audiomanager.h"
#include "platform/sound.h"
#include "tests/support/test_env.h"
#include "tests/support/wav.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Generous: without an audio device a player ends with an error, else at the end of the sound.
constexpr int kPlayerEndsMs = 20000;

// A short mono 16-bit PCM WAV: a 440 Hz tone of about a tenth of a second.
QByteArray ShortWav() {
    constexpr quint32 rate = 8000;
    return PcmWav(rate, 800, [](quint32 i) { return qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)); });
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

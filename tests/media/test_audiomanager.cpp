// The sound manager: the name rule, positions, mute, and the error prefixes, played through a
// recording output so that every play is seen with the path it opened.
#include "media/audiomanager.h"
#include "platform/exceptions.h"
#include "platform/sound.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace {

// Fixture whose SetUp installs a recording sound output, so each test can see exactly which paths
// a manager opened and can make that output throw on demand through FailWith.
class AudioManager : public testing::Test {
protected:
    void SetUp() override {
        // The lambda captures this, so it only stays valid while the fixture lives; TearDown swaps
        // it out before the fixture goes.
        Sound::SetOutput([this](const QString& path) {
            // The path is recorded before FailWith runs, so a play whose output then throws still
            // leaves its path in Played.
            Played << path;
            // Any exception FailWith throws leaves through the output and so reaches the PlaySound
            // that called it.
            if (FailWith) FailWith();
        });
    }
    // Passing nullptr replaces the output installed in SetUp, so the lambda holding this fixture
    // is not left installed after the test.
    void TearDown() override { Sound::SetOutput(nullptr); }

    // The paths that reached the output during call.
    QStringList PlaysOf(const std::function<void()>& call) {
        // Clearing first makes the result hold only the plays of this call; PlaysOf is called
        // repeatedly on one fixture inside loops. If call throws, nothing is returned, so failing
        // plays go through ErrorOf instead.
        Played.clear();
        call();
        return Played;
    }
    // The message of the Exception that call raises, with its class checked.
    static QString ErrorOf(const std::function<void()>& call,
                           const QString& className = QStringLiteral("Exception")) {
        // Only Exception is caught; a std exception or any other throw escapes and fails the test
        // outright.
        try {
            call();
        } catch (const Exception& e) {
            // className compares the reported class name string, so the default expects the base
            // Exception itself, not a subclass such as EArgumentOutOfRangeException.
            EXPECT_EQ(e.ClassName(), className);
            return e.Message();
        }
        // Reached when call returns normally; the empty message returned then also fails any
        // comparison against a non-empty expected text.
        ADD_FAILURE() << "no Exception raised";
        return QString();
    }

    // Shared with the output lambda; tests read it directly to show that adding, deleting, muting
    // or destroying opened nothing.
    QStringList Played;
    // Left empty by default; a test sets it per case and resets it to nullptr to get a working
    // output back.
    std::function<void()> FailWith;  // run inside the output after recording: an output that fails
};

// One AddSound case: the path given, then the file name with extension and the name expected in
// the record.
struct RecordCase {
    const char16_t* Path;
    const char16_t* NameExt;
    const char16_t* Name;
};

// The name is the last path component with its last extension removed: "a.b.wav" gives "a.b",
// ".wav" gives an empty name, "end." gives "end", and "/dir.d/noext" keeps "noext" because only
// the last component is split. An empty path still makes an entry.
TEST_F(AudioManager, AddSoundSplitsThePathIntoFileNameAndName) {
    const RecordCase cases[] = {
        {u"/snd/login.wav", u"login.wav", u"login"},
        {u"/snd/a.b.wav", u"a.b.wav", u"a.b"},
        {u"/snd/.wav", u".wav", u""},
        {u"/snd/noext", u"noext", u"noext"},
        {u"plain.wav", u"plain.wav", u"plain"},
        {u"/dir.d/noext", u"noext", u"noext"},  // a dot in the folder is no extension
        {u"/snd/end.", u"end.", u"end"},
        {u"/snd/Удар.wav", u"Удар.wav", u"Удар"},
        {u"", u"", u""},
    };
    TAudioManager m;
    // Each AddSound is expected to return the next position, starting at 0, which is also the
    // index both look-ups accept.
    int32_t expectedPos = 0;
    for (const RecordCase& c : cases) {
        const QString path = QString::fromUtf16(c.Path);
        // toStdString gives UTF-8, so the Cyrillic case shows readably in a failure trace.
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(m.AddSound(path), expectedPos);
        const PSoundRec rec = m.GetSoundFromIndex(expectedPos);
        // ASSERT ends this test before rec is dereferenced if the look-up returned null.
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->SFilename, path);
        EXPECT_EQ(rec->SNameExt, QString::fromUtf16(c.NameExt));
        EXPECT_EQ(rec->SName, QString::fromUtf16(c.Name));
        EXPECT_EQ(rec->SID, 0);
        // Sounds(i) and GetSoundFromIndex(i) are expected to hand back the same record pointer.
        EXPECT_EQ(m.Sounds(expectedPos), rec);
        ++expectedPos;
    }
    EXPECT_EQ(m.SoundsCount(), expectedPos);
    // Adding only records entries; no path reaches the output.
    EXPECT_TRUE(Played.isEmpty()) << "adding opens nothing";
}

struct NameCase {
    const char16_t* Name;
    const char16_t* Plays;  // the path played; empty: nothing
};

// The given name is compared whole with SName: ASCII letters match regardless of case, and every
// other character must match exactly. "hit_Ёж" finds "Hit_Ёж" because only the H differs, while
// "HIT_ёж" fails on Ё against ё. "x.wav" finds "/snd/x.wav.wav", since that file's name keeps its
// inner ".wav", while "a" does not find "a.b.wav".
TEST_F(AudioManager, NameRuleFoldsAsciiLettersOnlyAndTakesTheNameAsGiven) {
    TAudioManager m;
    for (const char16_t* p : {u"/snd/login.wav", u"/snd/Announce.wav", u"/snd/Удар.wav", u"/snd/Hit_Ёж.wav",
                              u"/snd/x.wav.wav", u"/snd/a.b.wav", u"/snd/noext"})
        m.AddSound(QString::fromUtf16(p));
    const NameCase cases[] = {
        {u"LOGIN", u"/snd/login.wav"},
        {u"Login", u"/snd/login.wav"},
        {u"login", u"/snd/login.wav"},
        {u"announce", u"/snd/Announce.wav"},
        {u"ANNOUNCE", u"/snd/Announce.wav"},
        {u"login.wav", u""},  // no extension is stripped from the name given
        {u"logi", u""},
        {u"login ", u""},
        {u"Удар", u"/snd/Удар.wav"},
        {u"удар", u""},  // Cyrillic case counts
        {u"УДАР", u""},
        {u"hit_Ёж", u"/snd/Hit_Ёж.wav"},
        {u"HIT_ёж", u""},
        {u"x.wav", u"/snd/x.wav.wav"},
        {u"a.b", u"/snd/a.b.wav"},
        {u"a", u""},
        {u"NoExt", u"/snd/noext"},
        {u"", u""},
    };
    for (const NameCase& c : cases) {
        const QString name = QString::fromUtf16(c.Name);
        SCOPED_TRACE(name.toStdString());
        const QString plays = QString::fromUtf16(c.Plays);
        // A found name plays its path exactly once; a name with no match plays nothing and raises
        // nothing.
        EXPECT_EQ(PlaysOf([&] { m.PlaySound(name); }), plays.isEmpty() ? QStringList() : QStringList{plays});
    }
}

// The empty name matches "/snd/.wav", whose name is empty, and skips the earlier "one.wav".
TEST_F(AudioManager, AnEmptyNameFindsTheFileNamedOnlyByItsExtension) {
    TAudioManager m;
    m.AddSound(QStringLiteral("/snd/one.wav"));
    m.AddSound(QStringLiteral("/snd/.wav"));
    EXPECT_EQ(PlaysOf([&] { m.PlaySound(QString()); }), QStringList{QStringLiteral("/snd/.wav")});
}

// Look-up by name stops at the first entry added, so DeleteSound("HIT") removes "/a/Hit.wav". The
// remaining entry then moves to position 0 and answers to "Hit". Deleting a name that matches
// nothing changes nothing and raises nothing.
TEST_F(AudioManager, NamesDifferingInAsciiCaseReachTheFirstAddedOnly) {
    TAudioManager m;
    m.AddSound(QStringLiteral("/a/Hit.wav"));
    m.AddSound(QStringLiteral("/b/HIT.wav"));
    for (const char* name : {"Hit", "HIT", "hit"})
        EXPECT_EQ(PlaysOf([&] { m.PlaySound(QString::fromLatin1(name)); }),
                  QStringList{QStringLiteral("/a/Hit.wav")})
            << name;

    m.DeleteSound(QStringLiteral("HIT"));
    ASSERT_EQ(m.SoundsCount(), 1);
    EXPECT_EQ(m.GetSoundFromIndex(0)->SFilename, QStringLiteral("/b/HIT.wav"));
    EXPECT_EQ(PlaysOf([&] { m.PlaySound(QStringLiteral("Hit")); }),
              QStringList{QStringLiteral("/b/HIT.wav")});

    m.DeleteSound(QStringLiteral("nothing"));
    EXPECT_EQ(m.SoundsCount(), 1);
}

// AddSound does not check for a duplicate path, and deleting by name removes only one of the two
// entries.
TEST_F(AudioManager, TheSamePathAddedTwiceMakesTwoEntries) {
    TAudioManager m;
    EXPECT_EQ(m.AddSound(QStringLiteral("/snd/hit.wav")), 0);
    EXPECT_EQ(m.AddSound(QStringLiteral("/snd/hit.wav")), 1);
    EXPECT_EQ(m.SoundsCount(), 2);
    EXPECT_NE(m.GetSoundFromIndex(0), m.GetSoundFromIndex(1));
    m.DeleteSound(QStringLiteral("hit"));
    EXPECT_EQ(m.SoundsCount(), 1);
    EXPECT_EQ(PlaysOf([&] { m.PlaySound(QStringLiteral("hit")); }),
              QStringList{QStringLiteral("/snd/hit.wav")});
}

// Each play, whether by name or by position, reaches the output as its own call with the path, so
// two plays record the path twice.
TEST_F(AudioManager, EveryPlayOpensThePathAgainAndPlaysOverlap) {
    TAudioManager m;
    m.AddSound(QStringLiteral("/snd/hit.wav"));
    const QStringList two{QStringLiteral("/snd/hit.wav"), QStringLiteral("/snd/hit.wav")};
    EXPECT_EQ(PlaysOf([&] {
                  m.PlaySound(QStringLiteral("hit"));
                  m.PlaySound(QStringLiteral("hit"));
              }),
              two);
    EXPECT_EQ(PlaysOf([&] {
                  m.PlaySound(0);
                  m.PlaySound(0);
              }),
              two);
}

// Mute and UnMute set a state rather than toggle it, so calling either twice equals calling it
// once. Two rounds check that the state can go back and forth. While muted, plays are blocked both
// by name and by position.
TEST_F(AudioManager, MutedPlaysNothingUntilUnMuted) {
    TAudioManager m;
    EXPECT_FALSE(m.Muted());
    m.AddSound(QStringLiteral("/snd/hit.wav"));
    const QStringList once{QStringLiteral("/snd/hit.wav")};
    const auto byName = [&] { m.PlaySound(QStringLiteral("hit")); };
    const auto byPosition = [&] { m.PlaySound(0); };

    for (int round = 0; round < 2; ++round) {
        m.Mute();
        m.Mute();
        EXPECT_TRUE(m.Muted());
        EXPECT_TRUE(PlaysOf(byName).isEmpty());
        EXPECT_TRUE(PlaysOf(byPosition).isEmpty());
        // Adding and deleting go on while muted.
        m.AddSound(QStringLiteral("/snd/extra.wav"));
        m.DeleteSound(QStringLiteral("extra"));
        EXPECT_EQ(m.SoundsCount(), 1);

        m.UnMute();
        m.UnMute();
        EXPECT_FALSE(m.Muted());
        EXPECT_EQ(PlaysOf(byName), once);
        EXPECT_EQ(PlaysOf(byPosition), once);
    }
}

// A position at or past the count is ignored by PlaySound and DeleteSound, and both look-ups
// return nullptr for it; INT32_MAX takes the same path. Deleting position 0 moves every later
// entry down one, so s1 to s4 end up at 0 to 3.
TEST_F(AudioManager, PositionsAtOrAboveTheCountDoNothingAndDeletionClosesUp) {
    TAudioManager m;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.AddSound(QStringLiteral("/snd/s%1.wav").arg(i)), i);

    EXPECT_TRUE(PlaysOf([&] { m.PlaySound(5); }).isEmpty());
    EXPECT_TRUE(PlaysOf([&] { m.PlaySound(INT32_MAX); }).isEmpty());
    m.DeleteSound(5);
    m.DeleteSound(INT32_MAX);
    EXPECT_EQ(m.GetSoundFromIndex(5), nullptr);
    EXPECT_EQ(m.Sounds(5), nullptr);
    EXPECT_EQ(m.SoundsCount(), 5);

    m.DeleteSound(0);
    ASSERT_EQ(m.SoundsCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.GetSoundFromIndex(i)->SFilename, QStringLiteral("/snd/s%1.wav").arg(i + 1));
    EXPECT_EQ(m.GetSoundFromIndex(4), nullptr);
    EXPECT_EQ(PlaysOf([&] { m.PlaySound(0); }), QStringList{QStringLiteral("/snd/s1.wav")});
    EXPECT_TRUE(PlaysOf([&] { m.PlaySound(4); }).isEmpty());

    // Of the four left, s1 to s4, deleting position 3 removes s4 and leaves s3 at position 2.
    m.DeleteSound(3);  // the last one
    EXPECT_EQ(m.SoundsCount(), 3);
    EXPECT_EQ(m.GetSoundFromIndex(2)->SFilename, QStringLiteral("/snd/s3.wav"));
}

// A negative position makes the look-ups raise the list's EArgumentOutOfRangeException unchanged.
// DeleteSound and PlaySound instead raise a plain Exception whose message is the list's message
// behind their own prefix.
TEST_F(AudioManager, NegativePositionsRaiseTheListErrorBehindTheOperationsPrefix) {
    TAudioManager m;
    m.AddSound(QStringLiteral("/snd/hit.wav"));
    // The look-up raises the list's own error, unwrapped.
    const QString indexError =
        ErrorOf([&] { m.GetSoundFromIndex(-1); }, QStringLiteral("EArgumentOutOfRangeException"));
    // A non-empty message is required so that the prefix comparisons below cannot pass on the
    // prefixes alone.
    ASSERT_FALSE(indexError.isEmpty());
    EXPECT_EQ(ErrorOf([&] { m.Sounds(-1); }, QStringLiteral("EArgumentOutOfRangeException")), indexError);

    EXPECT_EQ(ErrorOf([&] { m.DeleteSound(-1); }),
              QStringLiteral("[TAudioManager.DeleteSound] : ") + indexError);
    EXPECT_EQ(ErrorOf([&] { m.PlaySound(-1); }), QStringLiteral("[Unknown Name] : ") + indexError);
    // The failed calls change nothing: the entry stays and nothing was played.
    EXPECT_EQ(m.SoundsCount(), 1);
    EXPECT_TRUE(Played.isEmpty());
}

// One output failure: a trace label, the throw installed as FailWith, and the message expected
// behind the prefixes.
struct FailCase {
    const char* What;
    std::function<void()> Raise;
    QString Message;
};

// Either kind of throw reaches the caller as a plain Exception keeping the original text. By name
// it carries two prefixes, e.g. "[TAudioManager.PlaySound] : [Unknown Name] : device gone"; by
// position it carries only "[Unknown Name] : ".
TEST_F(AudioManager, AFailingPlayCarriesTheNestedPrefixes) {
    const FailCase cases[] = {
        {"runtime Exception", [] { throw EFOpenError(QStringLiteral("device gone")); },
         QStringLiteral("device gone")},
        {"std exception", [] { throw std::runtime_error("decoder failed"); },
         QStringLiteral("decoder failed")},
    };
    TAudioManager m;
    m.AddSound(QStringLiteral("/snd/hit.wav"));
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.What);
        FailWith = c.Raise;
        EXPECT_EQ(ErrorOf([&] { m.PlaySound(QStringLiteral("HIT")); }),
                  QStringLiteral("[TAudioManager.PlaySound] : [Unknown Name] : ") + c.Message);
        EXPECT_EQ(ErrorOf([&] { m.PlaySound(0); }), QStringLiteral("[Unknown Name] : ") + c.Message);
    }
    // The entry stays, and plays once the output works again.
    FailWith = nullptr;
    EXPECT_EQ(PlaysOf([&] { m.PlaySound(QStringLiteral("hit")); }),
              QStringList{QStringLiteral("/snd/hit.wav")});
}

// Deleting a manager, whether empty or holding entries including a repeated path while muted,
// raises nothing and plays nothing.
TEST_F(AudioManager, DestroyingWithAndWithoutSounds) {
    auto* empty = new TAudioManager;
    EXPECT_EQ(empty->SoundsCount(), 0);
    EXPECT_FALSE(empty->Muted());
    EXPECT_NO_THROW(delete empty);

    auto* full = new TAudioManager;
    for (int i = 0; i < 3; ++i) full->AddSound(QStringLiteral("/snd/s%1.wav").arg(i));
    full->AddSound(QStringLiteral("/snd/s0.wav"));
    full->Mute();
    EXPECT_NO_THROW(delete full);
    EXPECT_TRUE(Played.isEmpty());
}

}  // namespace

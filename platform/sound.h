#pragma once
// One-shot sound playback: a file is named by its path, played once to its end in the background
// and forgotten; plays overlap. Called on the main thread only; the playing itself happens on a
// sound thread of its own, so an audio stack that stalls or deadlocks never holds the caller.
// Each sound is decoded once and played from a small fixed set of players made on its first plays.
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace Sound {

// Starts playing the file. A file that cannot be opened or decoded plays nothing and raises
// nothing; without an audio device nothing is heard. A start beyond the start cap (below) is
// dropped.
void PlayOnce(const QString& path);

// Replaces the output (tests record the paths played); an empty one restores the real output.
// A replaced output sees every play, before the start cap.
using Output = std::function<void(const QString& path)>;
void SetOutput(Output output);

// Plays passed to the sound thread since the program started: those the file check, the start
// cap and the bound on waiting plays let through.
int Started();
// Plays passed and not yet ended: those on their way to the sound thread and those playing.
int LivePlayers();
// Players made since the program started: each is kept and used again for its sound.
int MadePlayers();
// Players of one sound, so that a sound played again overlaps its earlier play, and of all sounds.
constexpr int kVoicesPerSound = 2;
constexpr int kMaxPlayers = 256;

// How long a player may be busy, from when the medium's duration is known (durationMs > 0) or
// from its start while it is not, before it is taken for another sound though it never reported
// its end.
int LifeLimitMs(qint64 durationMs);

// Replaces the clock of the start cap, in milliseconds (tests step it); empty: the steady clock.
using Clock = std::function<qint64()>;
void SetClock(Clock clock);

// The start cap: one sound starts at most once every kMinGapMs, and all sounds together at most
// kMaxPerSecond times in any second. A flood of hits then costs the audio stack a few tens of
// starts a second, whatever the server sends.
class StartCap {
public:
    static constexpr qint64 kMinGapMs = 100;
    static constexpr int kMaxPerSecond = 30;
    // True when a start of key at nowMs is admitted; an admitted start counts against the cap.
    bool Admit(const QString& key, qint64 nowMs);

private:
    QHash<QString, qint64> FLast;                 // the last admitted start of each key
    std::array<qint64, kMaxPerSecond> FRecent{};  // the last admitted starts, a ring
    int FNext = 0;                                // the oldest of FRecent
    bool FFull = false;                           // every place of FRecent holds a start
};

// Which player a play takes: an idle one of the sound's own, else a new one while fewer than
// kMaxPlayers exist, else the least recently played idle player of another sound, which takes the
// new sound. Players are numbered in the order they were made.
class PlayerPool {
public:
    struct Choice {
        int Player = -1;        // -1: the play is dropped
        bool Made = false;      // a new player, numbered Player
        bool NewSound = false;  // an existing player that changes its sound to the play's
    };
    // busy(i): player i still plays its sound. soundLoading: some player still loads its sound;
    // then no player changes its sound (Qt's sample cache can wait for ever), and the play is dropped.
    Choice Take(const QString& path, const std::function<bool(int)>& busy, bool soundLoading);
    int Players() const { return int(FPlayers.size()); }

private:
    struct Player {
        QString Path;
        quint64 LastPlay = 0;
    };
    std::vector<Player> FPlayers;
    quint64 FPlays = 0;
};

}  // namespace Sound

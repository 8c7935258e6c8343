#pragma once
// One-shot sound playback: a file is opened by its path, played once to its end in the background
// and forgotten; plays overlap. Main thread only.
#include <QString>

#include <functional>

namespace Sound {

// Starts playing the file. A file that cannot be opened or decoded plays nothing and raises
// nothing; without an audio device nothing is heard.
void PlayOnce(const QString& path);

// Replaces the output (tests record the paths played); an empty one restores the real output.
using Output = std::function<void(const QString& path)>;
void SetOutput(Output output);

// One-shot players still alive: each frees itself when its playback ends or fails.
int LivePlayers();

// How long a one-shot player may live, from when the medium's duration is known (durationMs > 0)
// or from its start while it is not, before it is freed though it never reported its end.
int LifeLimitMs(qint64 durationMs);

}  // namespace Sound

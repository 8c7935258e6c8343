#pragma once
// Records the sounds that reach the platform's output, by file name without folder and
// extension, for the recorder's life: nothing is opened or heard.
#include "platform/sound.h"

#include <QFileInfo>
#include <QStringList>

#include <utility>

class SoundRecorder {
public:
    SoundRecorder() {
        Sound::SetOutput([this](const QString& path) { FPlayed << QFileInfo(path).completeBaseName(); });
    }
    ~SoundRecorder() { Sound::SetOutput(nullptr); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // The names played since the last Take, in the order played.
    QStringList Take() { return std::exchange(FPlayed, {}); }

private:
    QStringList FPlayed;
};

#pragma once
// Placeholder sounds: a short tone as a 16-bit PCM ".wav", and silent MPEG-1 Layer III music.
#include <QByteArray>

// A mono tone of the given pitch and length with a soft attack and decay, 22,050 Hz, 16-bit.
QByteArray WavTone(double frequencyHz, int milliseconds);

// Silent MP3 frames (128 kbit/s, 44.1 kHz) covering about the given number of seconds.
QByteArray SilentMp3(double seconds);

#include "tools/contentgen/audio.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void PutLe32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void PutLe16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

}  // namespace

QByteArray WavTone(double frequencyHz, int milliseconds) {
    constexpr int rate = 22050;
    const int samples = std::max(1, rate * milliseconds / 1000);
    const quint32 dataBytes = quint32(samples) * 2;
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF");
    PutLe32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    PutLe32(out, 16);  // fmt chunk size
    PutLe16(out, 1);   // PCM
    PutLe16(out, 1);   // mono
    PutLe32(out, rate);
    PutLe32(out, rate * 2);  // bytes per second
    PutLe16(out, 2);         // block align
    PutLe16(out, 16);        // bits per sample
    out.append("data");
    PutLe32(out, dataBytes);
    const int attack = rate / 200;  // 5 ms: no click at the start
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double rise = std::min(1.0, double(i) / attack);
        const double fall = std::exp(-4.0 * double(i) / samples);
        // A fifth above the root gives the tone a little body.
        const double wave = 0.7 * std::sin(2 * std::numbers::pi * frequencyHz * t) +
                            0.3 * std::sin(2 * std::numbers::pi * frequencyHz * 1.5 * t);
        PutLe16(out, quint16(qint16(std::lround(wave * rise * fall * 9000))));
    }
    return out;
}

QByteArray SilentMp3(double seconds) {
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, no padding, joint stereo: 417 bytes a frame, 1152
    // samples. A frame whose side information and main data are all zero decodes to silence.
    constexpr int frameBytes = 417;
    constexpr double framesPerSecond = 44100.0 / 1152.0;
    const int frames = std::max(1, int(std::ceil(seconds * framesPerSecond)));
    QByteArray frame(frameBytes, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    QByteArray out;
    out.reserve(frames * frameBytes);
    for (int i = 0; i < frames; ++i) out.append(frame);
    return out;
}

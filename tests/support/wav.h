#pragma once
// Mono 16-bit PCM WAV files for the players' tests.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>

#include <functional>

// The file's bytes: rate samples a second, sample(i) for each of them.
inline QByteArray PcmWav(quint32 rate, quint32 samples, const std::function<qint16(quint32)>& sample) {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = samples * 2;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 i = 0; i < samples; ++i) out << sample(i);
    return data;
}

// A silent track, long enough to be still playing while a test runs; empty when it cannot be written.
inline QString WriteSilentWav(const QString& path, int seconds) {
    constexpr quint32 rate = 8000;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(PcmWav(rate, rate * quint32(seconds), [](quint32) { return qint16(0); })) < 0)
        return QString();
    return path;
}

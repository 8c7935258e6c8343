#include "ui/mediaplayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>
#include <cmath>

TMediaPlayer::TMediaPlayer(TComponent* AOwner) : TComponent(AOwner) {}

TMediaPlayer::~TMediaPlayer() {
    if (FPlayer) FPlayer->stop();
}

QMediaPlayer* TMediaPlayer::Player() {
    if (!FPlayer) {
        FOutput = std::make_unique<QAudioOutput>();
        FOutput->setVolume(FVolume);
        FPlayer = std::make_unique<QMediaPlayer>();
        FPlayer->setAudioOutput(FOutput.get());
        QObject::connect(FPlayer.get(), &QMediaPlayer::errorOccurred, FPlayer.get(),
                         [this](QMediaPlayer::Error, const QString& text) {
                             // The backend may stay "playing" after an error: the track is over.
                             FError = text.isEmpty() ? QStringLiteral("Unplayable media") : text;
                             QMetaObject::invokeMethod(FPlayer.get(), &QMediaPlayer::stop,
                                                       Qt::QueuedConnection);
                         });
    }
    return FPlayer.get();
}

void TMediaPlayer::SetFileName(const QString& path) {
    if (FPlayer) FPlayer->stop();
    FFileName = path;
    FError.clear();
    QUrl source;
    if (!path.isEmpty()) {
        // A missing file never reaches the backend: there is nothing it could do with it.
        if (QFileInfo(path).isFile())
            source = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        else
            FError = QStringLiteral("File not found: ") + path;
    }
    if (FPlayer || !source.isEmpty()) Player()->setSource(source);
}

void TMediaPlayer::Play() {
    if (!FPlayer || FPlayer->source().isEmpty() || !FError.isEmpty()) return;
    FPlayer->play();
}

void TMediaPlayer::Stop() {
    if (FPlayer) FPlayer->stop();
}

void TMediaPlayer::Clear() {
    SetFileName(QString());
}

void TMediaPlayer::SetVolume(float v) {
    FVolume = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
    if (FOutput) FOutput->setVolume(FVolume);
}

double TMediaPlayer::CurrentTime() const {
    return FPlayer ? double(FPlayer->position()) / 1000.0 : 0.0;
}

void TMediaPlayer::SetCurrentTime(double seconds) {
    if (!FPlayer || std::isnan(seconds)) return;
    FPlayer->setPosition(qint64(std::llround(std::max(0.0, seconds) * 1000.0)));
}

double TMediaPlayer::Duration() const {
    return FPlayer ? double(FPlayer->duration()) / 1000.0 : 0.0;
}

TMediaState TMediaPlayer::State() const {
    if (FFileName.isEmpty()) return TMediaState::Unavailable;
    if (FError.isEmpty() && FPlayer && FPlayer->playbackState() == QMediaPlayer::PlayingState)
        return TMediaState::Playing;
    return TMediaState::Stopped;
}

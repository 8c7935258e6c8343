#include "ui/mediaplayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

TMediaPlayer::TMediaPlayer(TComponent* AOwner) : TComponent(AOwner) {}

TMediaPlayer::~TMediaPlayer() {
    if (FPlayer && !Loading()) FPlayer->stop();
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
                             QMetaObject::invokeMethod(
                                 FPlayer.get(), [this] { Stop(); }, Qt::QueuedConnection);
                         });
        QObject::connect(FPlayer.get(), &QMediaPlayer::mediaStatusChanged, FPlayer.get(),
                         [this](QMediaPlayer::MediaStatus) { CarryOut(); });
    }
    return FPlayer.get();
}

bool TMediaPlayer::Loading() const {
    if (!FPlayer) return false;
    // A new source passes through "no media" before it loads.
    const QMediaPlayer::MediaStatus status = FPlayer->mediaStatus();
    return FSwitching || status == QMediaPlayer::LoadingMedia ||
           (status == QMediaPlayer::NoMedia && !FPlayer->source().isEmpty());
}

void TMediaPlayer::CarryOut() {
    if (!FPlayer || Loading()) return;
    if (FWanted.NewSource) {
        FWanted.NewSource = false;
        FPlayer->stop();
        // The status changes it reports on the way carry out nothing: the new file is not open yet.
        FSwitching = true;
        FPlayer->setSource(FWanted.Source);
        FSwitching = false;
        if (Loading()) return;
    }
    if (FWanted.PositionMs) FPlayer->setPosition(*std::exchange(FWanted.PositionMs, std::nullopt));
    if (std::exchange(FWanted.Stop, false)) FPlayer->stop();
    if (std::exchange(FWanted.Play, false)) FPlayer->play();
}

void TMediaPlayer::SetFileName(const QString& path) {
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
    if (!FPlayer && source.isEmpty()) return;
    // The new track replaces whatever was asked of the old one.
    FWanted = TRequests();
    FWanted.NewSource = true;
    FWanted.Source = source;
    Player();
    CarryOut();
}

void TMediaPlayer::Play() {
    if (!FPlayer || !FError.isEmpty()) return;
    if (FWanted.NewSource ? FWanted.Source.isEmpty() : FPlayer->source().isEmpty()) return;
    FWanted.Stop = false;
    FWanted.Play = true;
    CarryOut();
}

void TMediaPlayer::Stop() {
    if (!FPlayer) return;
    FWanted.Play = false;
    FWanted.Stop = true;
    CarryOut();
}

void TMediaPlayer::Clear() {
    SetFileName(QString());
}

void TMediaPlayer::SetVolume(float v) {
    FVolume = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
    if (FOutput) FOutput->setVolume(FVolume);
}

double TMediaPlayer::CurrentTime() const {
    if (!FPlayer) return 0.0;
    if (FWanted.PositionMs) return double(*FWanted.PositionMs) / 1000.0;
    return double(FPlayer->position()) / 1000.0;
}

void TMediaPlayer::SetCurrentTime(double seconds) {
    if (!FPlayer || std::isnan(seconds)) return;
    FWanted.PositionMs = qint64(std::llround(std::max(0.0, seconds) * 1000.0));
    CarryOut();
}

double TMediaPlayer::Duration() const {
    return FPlayer ? double(FPlayer->duration()) / 1000.0 : 0.0;
}

TMediaState TMediaPlayer::State() const {
    if (FFileName.isEmpty()) return TMediaState::Unavailable;
    if (!FError.isEmpty() || !FPlayer) return TMediaState::Stopped;
    // A play asked for while the track loads counts as playing: it starts once loading ends.
    if (FWanted.Play) return TMediaState::Playing;
    if (FWanted.Stop || FWanted.NewSource) return TMediaState::Stopped;
    return FPlayer->playbackState() == QMediaPlayer::PlayingState ? TMediaState::Playing
                                                                  : TMediaState::Stopped;
}

#pragma once
// TMediaPlayer: one music track at a time on Qt Multimedia. The Qt player and its audio output
// are made on first use, never when the form is created, so a machine with no audio device or a
// missing backend plugin still starts. A missing or unplayable file is the player's affair: it
// raises nothing, plays nothing, and the state stays Stopped.
#include "ui/component.h"

#include <QUrl>

#include <memory>
#include <optional>

class QAudioOutput;
class QMediaPlayer;

enum class TMediaState { Unavailable, Playing, Stopped };

class TMediaPlayer : public TComponent {
public:
    explicit TMediaPlayer(TComponent* AOwner);
    ~TMediaPlayer() override;
    QString ClassName() const override { return QStringLiteral("TMediaPlayer"); }

    const QString& FileName() const { return FFileName; }
    // Stops the current track and opens the file (empty: no track).
    void SetFileName(const QString& path);
    void Play();
    void Stop();
    // Stops and forgets the track: the file name becomes empty.
    void Clear();

    // 0 to 1; values outside are clamped. 0 keeps the track running silently.
    float Volume() const { return FVolume; }
    void SetVolume(float v);

    // Position and length of the track in seconds; setting 0 rewinds.
    double CurrentTime() const;
    void SetCurrentTime(double seconds);
    double Duration() const;

    // Unavailable without a file name; Playing while the track plays; Stopped otherwise: stopped,
    // ended, or the file could not be played.
    TMediaState State() const;
    // The backend's last error for the current file, empty when none.
    const QString& ErrorText() const { return FError; }

private:
    QString FFileName, FError;
    float FVolume = 1;
    std::unique_ptr<QAudioOutput> FOutput;
    std::unique_ptr<QMediaPlayer> FPlayer;
    QMediaPlayer* Player();  // makes the Qt objects on first use

    // Qt's GStreamer player can deadlock when it is stopped, started, moved or given a new source
    // while a file still loads (the thread adding the decoder's outputs waits for the main thread,
    // which waits for it). Such requests are kept here and carried out once loading has ended.
    struct TRequests {
        bool NewSource = false;
        QUrl Source;
        std::optional<qint64> PositionMs;
        bool Stop = false, Play = false;
    } FWanted;
    bool FSwitching = false;  // inside the backend's source change
    bool Loading() const;
    void CarryOut();
};

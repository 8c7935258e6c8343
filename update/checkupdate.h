#pragma once
// One content check: fetch the list over HTTPS, compare each file by MD5, download the missing
// and changed ones in parallel over HTTP, report progress, and end with exactly one final step.
// The screen is reached only through the steps, each run on the main thread while the updater
// waits.
#include "platform/thread.h"

#include <QMutex>
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

struct TUpdateSteps {
    std::function<void()> ShowDownloadBar;
    std::function<void(float maxValue, float posValue, const QString& text)> ShowUpdateProgress;
    std::function<void(const QString& lastError)> ShowUpdateError;
    std::function<void()> UpdateFinished;
};

// What the download tasks and the update thread share: written on the main thread, read by the
// update thread between its looks.
struct TDownloadState {
    QMutex Lock;
    double UpdatedSize = 0;              // megabytes of finished downloads
    QString LastError;                   // empty: no error so far; each error replaces the one before
    QSemaphore Done;                     // one release per finished download
    std::atomic<bool> Cancelled{false};  // the check was stopped: downloads end at once
    QString Error() {
        QMutexLocker l(&Lock);
        return LastError;
    }
    void SetError(const QString& e) {
        QMutexLocker l(&Lock);
        LastError = e;
    }
};

class ITask;

class TCheckUpdate : public TThread {
public:
    // Makes one download task, not yet started (tests replace it).
    using TTaskFactory = std::function<std::shared_ptr<ITask>(std::function<void()> body)>;
    explicit TCheckUpdate(TUpdateSteps steps, TTaskFactory createTask = nullptr);

    QString Text;
    float MaxValue = 0;
    float PosValue = 0;

    // The addresses of the list and of one content file, from the settings.
    static QString ListUrl();
    static QString FileUrl(const QString& name);

protected:
    void Execute() override;

private:
    void Check();
    void Download(const QStringList& toLoad, double total);
    TUpdateSteps FSteps;
    TTaskFactory FCreateTask;
    std::shared_ptr<TDownloadState> FState = std::make_shared<TDownloadState>();
};

// "Class: message", the form every updater error takes; past 500 characters it is cut.
QString UpdateErrorText(const class Exception& e);

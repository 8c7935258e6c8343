#include "update/checkupdate.h"

#include "platform/documents.h"
#include "platform/exceptions.h"
#include "platform/http.h"
#include "platform/mainthread.h"
#include "platform/md5.h"
#include "platform/settings.h"
#include "platform/tasks.h"
#include "update/contentlist.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

KORVALEND_EXCEPTION(EAbort, Exception);

// Far above any real list; an endless one ends here instead of filling the memory.
constexpr qint64 kMaxListBytes = 8 * 1024 * 1024;
constexpr int kLookIntervalMs = 100;

// The notice lays its text out on the main thread: megabytes of it (a size or an address from a
// hostile list) would freeze the window.
QString Shown(QString text) {
    constexpr qsizetype kMaxShown = 500;
    if (text.size() > kMaxShown) text = text.left(kMaxShown) + QStringLiteral("...");
    return text;
}

QString BaseUrl(const QString& scheme, quint16 port) {
    QUrl url;
    url.setScheme(scheme);
    url.setHost(AppSettings::UpdateHost());
    url.setPort(port);
    return url.toString();
}

// Downloads one file into a temporary file beside it and puts it in place only when the whole
// body has arrived: a failed transfer leaves the old copy as it was.
void FetchContentFile(const QString& AFN, double AFS, const std::shared_ptr<TDownloadState>& state) {
    // Counted as finished however the body ends.
    struct TDone {
        TDownloadState& S;
        ~TDone() { S.Done.release(); }
    } finished{*state};
    const double FFileSize = AFS;
    try {
        QSaveFile file(Documents::PathOf(AFN));
        if (!file.open(QIODevice::WriteOnly))
            throw EFCreateError(
                QStringLiteral("Cannot create file \"%1\". %2").arg(file.fileName(), file.errorString()));
        // A download that goes silent or runs far beyond its listed size fails instead of holding
        // the loading screen or filling the disk.
        Http::Options options;
        options.connectTimeoutMs = AppSettings::UpdateDownloadTimeoutMs();
        options.inactivityTimeoutMs = AppSettings::UpdateDownloadTimeoutMs();
        options.maxBodyBytes = DownloadLimitBytes(AFS);
        options.cancelled = [state] { return state->Cancelled.load() || MainThread::ShuttingDown(); };
        Http::Get(TCheckUpdate::FileUrl(AFN), file, options);
        if (!file.commit())
            throw EWriteError(
                QStringLiteral("Cannot write file \"%1\". %2").arg(file.fileName(), file.errorString()));
    } catch (const Exception& e) {
        const QString text = UpdateErrorText(e);
        TThread::Synchronize([state, text] { state->SetError(text); });  // ReportTaskError
    }
    TThread::Synchronize([state, FFileSize] {
        QMutexLocker l(&state->Lock);
        state->UpdatedSize += FFileSize;
    });
}

}  // namespace

QString UpdateErrorText(const Exception& e) {
    return Shown(e.ClassName() + QStringLiteral(": ") + e.Message());
}

TCheckUpdate::TCheckUpdate(TUpdateSteps steps, TTaskFactory createTask)
    : FSteps(std::move(steps)), FCreateTask(createTask ? std::move(createTask) : TTask::Create) {}

QString TCheckUpdate::ListUrl() {
    return BaseUrl(QStringLiteral("https"), AppSettings::UpdateHttpsPort()) +
           QStringLiteral("/Android/Update/Hash.txt");
}

QString TCheckUpdate::FileUrl(const QString& name) {
    QUrl url(BaseUrl(QStringLiteral("http"), AppSettings::UpdateHttpPort()));
    // As a path, so that a "#" or "?" in a name stays part of it.
    url.setPath(QStringLiteral("/Android/Update/") + name);
    return url.toString(QUrl::FullyEncoded);
}

void TCheckUpdate::Execute() {
    FState->SetError(QString());
    // However the check ends, exactly one final step runs.
    try {
        Check();
        // A stopped check has not brought the content up to date: play must not start.
        if (Terminated()) throw EAbort(QStringLiteral("The content check was stopped"));
    } catch (const Exception& e) {
        FState->SetError(UpdateErrorText(e));
    } catch (const std::exception& e) {
        FState->SetError(Shown(QStringLiteral("Exception: ") + QString::fromLocal8Bit(e.what())));
    }
    const QString error = FState->Error();
    if (!error.isEmpty())
        Synchronize([this, error] {
            if (FSteps.ShowUpdateError) FSteps.ShowUpdateError(error);
        });
    else
        Synchronize([this] {
            if (FSteps.UpdateFinished) FSteps.UpdateFinished();
        });
}

void TCheckUpdate::Check() {
    // Lookups of paths into the folder do not create it: a folder removed since the start is
    // made again here, before anything is written into it.
    Documents::CreateFolder();
    QStringList remote;
    try {
        QBuffer body;
        body.open(QIODevice::WriteOnly);
        // However slowly it comes, the list's whole transfer takes no longer than its time-out.
        Http::Options options;
        options.responseTimeoutMs = AppSettings::UpdateListTimeoutMs();
        options.totalTimeoutMs = AppSettings::UpdateListTimeoutMs();
        options.maxBodyBytes = kMaxListBytes;
        options.cancelled = [this] { return Terminated(); };
        Http::Get(ListUrl(), body, options);
        remote = ContentLines(body.data());
    } catch (const Exception& e) {
        FState->SetError(UpdateErrorText(e));
    }

    TDownloadPlan plan;
    if (FState->Error().isEmpty() && !remote.isEmpty()) {
        try {
            plan = PlanDownloads(remote, [this](const QString& name) -> std::optional<QString> {
                // A stopped check compares no further; the stop is reported as the check's end.
                if (Terminated()) throw EAbort(QStringLiteral("The content check was stopped"));
                const QString path = Documents::PathOf(name);
                if (!QFileInfo::exists(path)) return std::nullopt;
                return FileMD5(path);
            });
        } catch (const Exception& e) {
            FState->SetError(UpdateErrorText(e));
        }
    }

    if (FState->Error().isEmpty() && !plan.Lines.isEmpty()) Download(plan.Lines, plan.Megabytes);
}

void TCheckUpdate::Download(const QStringList& toLoad, double total) {
    MaxValue = float(total);
    PosValue = 0;
    {
        QMutexLocker l(&FState->Lock);
        FState->UpdatedSize = 0;
    }
    Synchronize([this] {
        if (FSteps.ShowDownloadBar) FSteps.ShowDownloadBar();
    });
    const qsizetype count = toLoad.size();
    qsizetype started = 0, done = 0;
    // However the check ends, every download it started has ended first: a retry would otherwise
    // write the same files at the same time. A stopped check stops its downloads.
    const auto waitForAll = qScopeGuard([&] {
        if (Terminated()) FState->Cancelled = true;
        for (; done < started; ++done) FState->Done.acquire();
    });
    for (const QString& line : toLoad) {
        const TContentLine c = CutContentLine(line);
        const QString name = c.Name;
        const double size = ContentSize(c.Size);
        const std::shared_ptr<TDownloadState> state = FState;
        const std::shared_ptr<ITask> task =
            FCreateTask([name, size, state] { FetchContentFile(name, size, state); });
        task->Start();
        ++started;
    }
    // Each finished download wakes the wait, so the end is seen at once; the progress step runs
    // every 100 ms and once more at the end. After an error the others are only waited for.
    bool failed = false;
    QDeadlineTimer tick(kLookIntervalMs);
    while (!Terminated() && done < count) {
        const int wait = failed ? kLookIntervalMs : int(std::max<qint64>(0, tick.remainingTime()));
        if (FState->Done.tryAcquire(1, wait)) ++done;
        if (!failed) failed = !FState->Error().isEmpty();
        if (failed) continue;
        // The last download done shows the full bar once before play.
        if (done < count && !tick.hasExpired()) continue;
        tick.setRemainingTime(kLookIntervalMs);
        double updated;
        {
            QMutexLocker l(&FState->Lock);
            updated = FState->UpdatedSize;
        }
        PosValue = float(updated);
        Text = ProgressText(updated, total);
        Synchronize([this] {
            if (FSteps.ShowUpdateProgress) FSteps.ShowUpdateProgress(MaxValue, PosValue, Text);
        });
    }
}

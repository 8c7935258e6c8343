#include "platform/thread.h"

#include "platform/mainthread.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <set>

namespace {
QMutex gLiveLock;
QWaitCondition gLiveChanged;
std::set<TThread*> gLive;  // started and not yet ended, under gLiveLock
}  // namespace

class TThread::Runner : public QThread {
public:
    explicit Runner(TThread* owner) : FOwner(owner) {}
    TThread* FOwner;

protected:
    void run() override { FOwner->Run(); }
};

TThread::TThread() : FRunner(new Runner(this)) {}

TThread::~TThread() {
    if (FStarted && !FFinished) {
        Terminate();
        FRunner->wait();
    }
    // A self-freeing thread is deleted from inside its own body: the QThread cannot be joined there.
    if (FRunner->isRunning() && QThread::currentThread() == FRunner) {
        QObject::connect(FRunner, &QThread::finished, FRunner, &QObject::deleteLater);
        FRunner->FOwner = nullptr;
    } else {
        FRunner->wait();
        delete FRunner;
    }
}

void TThread::Start() {
    if (FStarted) return;
    FStarted = true;
    {
        QMutexLocker l(&gLiveLock);
        gLive.insert(this);
    }
    FRunner->start();
}

void TThread::Run() {
    MainThread::Guard("TThread.Execute", [this] { Execute(); });
    FFinished = true;
    {
        QMutexLocker l(&gLiveLock);
        gLive.erase(this);
        gLiveChanged.wakeAll();
    }
    if (FreeOnTerminate) delete this;
}

bool TThread::WaitFor(int timeoutMs) {
    if (!FStarted) return true;
    return FRunner->wait(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs));
}

bool TThread::Synchronize(std::function<void()> fn) { return MainThread::Synchronize(std::move(fn)); }
void TThread::Queue(std::function<void()> fn) { MainThread::Queue(std::move(fn)); }
void TThread::Sleep(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

int TThread::TerminateAll(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker l(&gLiveLock);
    for (TThread* t : gLive) t->Terminate();
    while (!gLive.empty() && !deadline.hasExpired()) gLiveChanged.wait(&gLiveLock, deadline);
    return static_cast<int>(gLive.size());
}

int TThread::LiveCount() {
    QMutexLocker l(&gLiveLock);
    return static_cast<int>(gLive.size());
}

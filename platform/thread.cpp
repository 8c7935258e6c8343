#include "platform/thread.h"

#include "platform/mainthread.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <set>
#include <vector>

namespace {
struct TLiveThreads {
    QMutex Lock;
    QWaitCondition Changed;
    std::set<TThread*> Threads;   // started and not yet ended, under Lock
    int Dying = 0;                // self-freeing threads between leaving Threads and the end of their delete
    std::vector<QThread*> Ended;  // runners of self-freed threads, to be joined and freed on the main thread
};

// Never destroyed: a thread that is still ending while the process exits must find it whole.
TLiveThreads& Live() {
    static auto* live = new TLiveThreads;
    return *live;
}

// On the main thread, joining keeps serving Synchronize: else a worker inside it waits forever.
bool Join(QThread* t, QDeadlineTimer deadline) {
    if (!MainThread::IsMainThread()) return t->wait(deadline);
    while (!t->wait(QDeadlineTimer(10))) {
        MainThread::ServePending();
        if (deadline.hasExpired()) return false;
    }
    return true;
}

// A self-freed thread cannot free its own QThread; the main thread does, soon after it ends and at
// the latest at the next start or shut-down, so that none outlives the process.
void ReapEnded() {
    if (!MainThread::IsMainThread()) return;
    std::vector<QThread*> ended;
    {
        QMutexLocker l(&Live().Lock);
        ended.swap(Live().Ended);
    }
    for (QThread* t : ended) {
        t->wait();  // its body has returned: only the end of run() is left
        delete t;
    }
}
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
        Join(FRunner, QDeadlineTimer(QDeadlineTimer::Forever));
    }
    // A self-freeing thread is deleted from inside its own body: the QThread cannot be joined there.
    if (FRunner->isRunning() && QThread::currentThread() == FRunner) {
        FRunner->FOwner = nullptr;
        {
            QMutexLocker l(&Live().Lock);
            Live().Ended.push_back(FRunner);
        }
        MainThread::Queue(ReapEnded);
    } else {
        Join(FRunner, QDeadlineTimer(QDeadlineTimer::Forever));
        delete FRunner;
    }
}

void TThread::Start() {
    ReapEnded();
    if (FStarted) return;
    FStarted = true;
    {
        QMutexLocker l(&Live().Lock);
        Live().Threads.insert(this);
    }
    FRunner->start();
}

void TThread::Run() {
    MainThread::Guard("TThread.Execute", [this] { Execute(); });
    const bool selfFree = FreeOnTerminate;
    FFinished = true;
    {
        QMutexLocker l(&Live().Lock);
        Live().Threads.erase(this);
        if (selfFree) ++Live().Dying;
        Live().Changed.wakeAll();
    }
    if (!selfFree) return;
    delete this;
    QMutexLocker l(&Live().Lock);
    --Live().Dying;
    Live().Changed.wakeAll();
}

bool TThread::WaitFor(int timeoutMs) {
    if (!FStarted) return true;
    return Join(FRunner, timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs));
}

bool TThread::Synchronize(std::function<void()> fn) {
    return MainThread::Synchronize(std::move(fn));
}
void TThread::Queue(std::function<void()> fn) {
    MainThread::Queue(std::move(fn));
}

int TThread::TerminateAll(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    int left = 0;
    {
        QMutexLocker l(&Live().Lock);
        for (TThread* t : Live().Threads) t->Terminate();
        while ((!Live().Threads.empty() || Live().Dying > 0) && !deadline.hasExpired())
            Live().Changed.wait(&Live().Lock, deadline);
        left = static_cast<int>(Live().Threads.size()) + Live().Dying;
    }
    if (left == 0) ReapEnded();
    return left;
}

int TThread::LiveCount() {
    QMutexLocker l(&Live().Lock);
    return static_cast<int>(Live().Threads.size());
}

#include "platform/tasks.h"

#include "platform/exceptions.h"
#include "platform/mainthread.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <exception>

namespace {

class Task final : public ITask, public std::enable_shared_from_this<Task> {
public:
    explicit Task(std::function<void()> body) : FBody(std::move(body)) {}

    void Start() override {
        {
            QMutexLocker l(&FLock);
            if (FStatus != TTaskStatus::Created)
                throw EInvalidOperation(QStringLiteral("The task was started already"));
            FStatus = TTaskStatus::WaitingToRun;
        }
        // The pool's job keeps the task alive until its body has ended.
        QThreadPool::globalInstance()->start([self = shared_from_this()] { self->Execute(); });
    }

    TTaskStatus Status() const override {
        QMutexLocker l(&FLock);
        return FStatus;
    }

    bool Wait(int timeoutMs) override {
        QDeadlineTimer deadline =
            timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
        QMutexLocker l(&FLock);
        if (FStatus == TTaskStatus::Created) return false;
        while (FStatus == TTaskStatus::WaitingToRun || FStatus == TTaskStatus::Running) {
            if (!FDone.wait(&FLock, deadline)) break;
        }
        return FStatus == TTaskStatus::Completed || FStatus == TTaskStatus::Exception;
    }

private:
    void Execute() {
        SetStatus(TTaskStatus::Running);
        std::exception_ptr error;
        try {
            if (FBody) FBody();
        } catch (...) {
            error = std::current_exception();
        }
        FBody = nullptr;  // captured state goes with the body, not with the last task reference
        if (error) {
            // The report shows a message box: it must run on the main thread, not on the pool's.
            MainThread::Queue([error] { std::rethrow_exception(error); });
        }
        SetStatus(error ? TTaskStatus::Exception : TTaskStatus::Completed);
    }

    void SetStatus(TTaskStatus s) {
        QMutexLocker l(&FLock);
        FStatus = s;
        FDone.wakeAll();
    }

    std::function<void()> FBody;
    mutable QMutex FLock;
    QWaitCondition FDone;
    TTaskStatus FStatus = TTaskStatus::Created;
};

}  // namespace

std::shared_ptr<ITask> TTask::Create(std::function<void()> body) {
    return std::make_shared<Task>(std::move(body));
}

std::shared_ptr<ITask> TTask::Run(std::function<void()> body) {
    auto task = Create(std::move(body));
    task->Start();
    return task;
}

void RunAfterCurrentEvent(std::function<void()> step) {
    TTask::Run([step = std::move(step)] { MainThread::Synchronize(step); });
}

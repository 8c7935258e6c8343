#pragma once
// Tasks on the shared thread pool, in the runtime's manner: created without starting, started
// once, their status polled or waited for. The pool decides how many run at the same time.
//
// An exception that leaves a task's body is caught on the pool thread: the status becomes
// Exception and the error is reported on the main thread through the default error report.
// Wait does not raise it again.
//
// A task whose body is only `TThread::Synchronize(step)` runs `step` on the main thread after
// the event being handled there: the way to defer work past the current input event. Never Wait
// on the main thread for such a task (the step needs the main thread to run).
#include <functional>
#include <memory>

enum class TTaskStatus { Created, WaitingToRun, Running, Completed, Exception };

class ITask {
public:
    virtual ~ITask() = default;
    // Hands the task to the pool. A second call raises EInvalidOperation.
    virtual void Start() = 0;
    virtual TTaskStatus Status() const = 0;
    // Waits until the body has ended (completed or raised); false when the bound ran out first or
    // the task was never started. A negative bound waits without a limit.
    virtual bool Wait(int timeoutMs = -1) = 0;
    // Completed or Exception.
    bool Finished() const {
        TTaskStatus s = Status();
        return s == TTaskStatus::Completed || s == TTaskStatus::Exception;
    }
};

class TTask {
public:
    // A task that has not started; an empty body completes at once when started.
    static std::shared_ptr<ITask> Create(std::function<void()> body);
    // Creates and starts.
    static std::shared_ptr<ITask> Run(std::function<void()> body);
};

// Runs step on the main thread after the event being handled there, through a short task whose
// only work is to synchronize it back: the input event ends first.
void RunAfterCurrentEvent(std::function<void()> step);

#pragma once
// A worker thread in the runtime's manner: created suspended, started once, optionally freeing
// itself when its body ends. Hand-overs to the main thread go through Synchronize and Queue.
// Every live thread is registered so that shut-down can ask them all to stop and wait for them.
#include <QString>
#include <atomic>
#include <functional>

class QThread;

// A derived class whose Execute uses its own members must stop the thread in its own destructor
// (Terminate, then WaitFor) before those members go: the base destructor runs too late for that.
class TThread {
public:
    TThread();
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    // A thread whose body sleeps on something other than Terminated() wakes itself here.
    virtual void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    bool Finished() const { return FFinished; }
    // Waits until the body has ended; false when the bound ran out first. Not for self-freeing threads.
    bool WaitFor(int timeoutMs = -1);

    bool FreeOnTerminate = false;

    // Runs fn on the main thread and waits. False when the program is shutting down (fn not run).
    static bool Synchronize(std::function<void()> fn);
    static void Queue(std::function<void()> fn);

    // Shut-down: terminate every live thread and wait up to timeoutMs for all of them to end.
    // Returns the number still running afterwards.
    static int TerminateAll(int timeoutMs);
    static int LiveCount();

protected:
    virtual void Execute() = 0;

private:
    class Runner;
    Runner* FRunner;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    bool FStarted = false;
    void Run();
};

// Tasks on the pool, worker threads and the main thread's shut-down.
#include "platform/exceptions.h"
#include "platform/mainthread.h"
#include "platform/tasks.h"
#include "platform/thread.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <vector>

namespace {

// Records what reaches the error report, and on which thread it arrived.
class ThreadsTest : public testing::Test {
protected:
    void SetUp() override {
        FSaved = MainThread::Report();
        MainThread::SetReport([this](const QString& text) {
            QMutexLocker l(&FLock);
            FReports << text;
            FReportedOnMain.push_back(MainThread::IsMainThread());
        });
    }
    void TearDown() override { MainThread::SetReport(FSaved); }
    int ReportCount() {
        QMutexLocker l(&FLock);
        return int(FReports.size());
    }

    QMutex FLock;
    QStringList FReports;
    std::vector<bool> FReportedOnMain;
    MainThread::ReportFn FSaved;
};

// A thread whose body is a function.
class FnThread : public TThread {
public:
    explicit FnThread(std::function<void(FnThread&)> body) : FBody(std::move(body)) {}
    std::atomic<bool>* DestroyedFlag = nullptr;
    ~FnThread() override {
        if (DestroyedFlag) *DestroyedFlag = true;
    }
    using TThread::Terminated;

protected:
    void Execute() override { FBody(*this); }

private:
    std::function<void(FnThread&)> FBody;
};

}  // namespace

// --- tasks ----------------------------------------------------------------------------------

TEST_F(ThreadsTest, TaskRunsOnlyOnceStartedAndOnAPoolThread) {
    std::atomic<bool> ran{false}, onMain{true};
    auto task = TTask::Create([&] {
        onMain = MainThread::IsMainThread();
        ran = true;
    });
    EXPECT_EQ(task->Status(), TTaskStatus::Created);
    EXPECT_FALSE(task->Wait(0)) << "an unstarted task never finishes";
    EXPECT_FALSE(ran);

    task->Start();
    ASSERT_TRUE(task->Wait(5000));
    EXPECT_EQ(task->Status(), TTaskStatus::Completed);
    EXPECT_TRUE(task->Finished());
    EXPECT_TRUE(ran);
    EXPECT_FALSE(onMain);
    EXPECT_THROW(task->Start(), EInvalidOperation);
}

TEST_F(ThreadsTest, TaskWaitRespectsItsBoundThenWaitsWithoutOne) {
    QSemaphore gate;
    auto task = TTask::Run([&] { gate.acquire(); });
    EXPECT_FALSE(task->Wait(20)) << "the body is still blocked";
    EXPECT_FALSE(task->Finished());
    gate.release();
    EXPECT_TRUE(task->Wait());
    EXPECT_EQ(task->Status(), TTaskStatus::Completed);
}

TEST_F(ThreadsTest, ManyTasksStartedBeforeAnyWaitAllComplete) {
    std::atomic<int> done{0};
    std::vector<std::shared_ptr<ITask>> tasks;
    for (int i = 0; i < 64; ++i) tasks.push_back(TTask::Create([&] { ++done; }));
    for (auto& t : tasks) t->Start();
    for (auto& t : tasks) ASSERT_TRUE(t->Wait(10000));
    EXPECT_EQ(done, 64);
}

TEST_F(ThreadsTest, TaskExceptionSetsStatusAndIsReportedOnTheMainThread) {
    auto task = TTask::Run([] { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); });
    ASSERT_TRUE(task->Wait(5000)) << "Wait returns, it does not raise";
    EXPECT_EQ(task->Status(), TTaskStatus::Exception);
    ASSERT_TRUE(WaitFor([&] { return ReportCount() == 1; }));
    EXPECT_EQ(FReports.front(), QStringLiteral("EConvertError: 'x' is not a valid integer value"));
    EXPECT_TRUE(FReportedOnMain.front());
}

TEST_F(ThreadsTest, SynchronizedTaskBodyRunsAfterTheCurrentMainThreadEvent) {
    // The main thread is inside an event (this queued call) when it starts the task; the task's
    // step must wait until that event has been handled.
    QStringList order;
    std::shared_ptr<ITask> task;
    MainThread::Queue([&] {
        task = TTask::Run([&] { TThread::Synchronize([&] { order << QStringLiteral("step"); }); });
        order << QStringLiteral("event end");
    });
    ASSERT_TRUE(WaitFor([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{"event end", "step"}));
    EXPECT_TRUE(task->Wait(5000));
}

// --- threads --------------------------------------------------------------------------------

TEST_F(ThreadsTest, TerminateAllEndsALoopingThread) {
    QSemaphore started;
    FnThread t([&](FnThread& self) {
        started.release();
        while (!self.Terminated()) QThread::yieldCurrentThread();
    });
    t.Start();
    ASSERT_TRUE(started.tryAcquire(1, 5000));
    EXPECT_EQ(TThread::LiveCount(), 1);
    EXPECT_EQ(TThread::TerminateAll(5000), 0);
    EXPECT_TRUE(t.Finished());
    EXPECT_EQ(TThread::LiveCount(), 0);
}

TEST_F(ThreadsTest, SelfFreeingThreadDeletesItselfWhenItsBodyEnds) {
    std::atomic<bool> destroyed{false};
    auto* t = new FnThread([](FnThread&) {});
    t->DestroyedFlag = &destroyed;
    t->FreeOnTerminate = true;
    t->Start();
    EXPECT_TRUE(WaitFor([&] { return destroyed.load(); }));
}

TEST_F(ThreadsTest, SynchronizeStepExceptionIsReportedAndTheWorkerGoesOn) {
    std::atomic<int> result{-1};
    FnThread t([&](FnThread&) {
        bool ran = TThread::Synchronize([] { throw EInvalidOperation(QStringLiteral("step failed")); });
        result = ran ? 1 : 0;
    });
    t.Start();
    ASSERT_TRUE(WaitFor([&] { return result.load() != -1; }));
    EXPECT_EQ(result, 1) << "the step ran (and failed): the worker is released normally";
    ASSERT_EQ(ReportCount(), 1);
    EXPECT_EQ(FReports.front(), QStringLiteral("EInvalidOperation: step failed"));
    EXPECT_TRUE(FReportedOnMain.front());
    EXPECT_TRUE(t.WaitFor(5000));
}

TEST_F(ThreadsTest, QueueKeepsItsPlaceAmongSynchronizeCalls) {
    // The error hand-over relies on it: what a worker queues before a synchronized step runs first.
    QStringList order;
    FnThread t([&](FnThread&) {
        TThread::Queue([&] { order << QStringLiteral("queued 1"); });
        TThread::Synchronize([&] { order << QStringLiteral("synchronized"); });
        TThread::Queue([&] { order << QStringLiteral("queued 2"); });
    });
    t.Start();
    ASSERT_TRUE(WaitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QStringList{"queued 1", "synchronized", "queued 2"}));
    EXPECT_TRUE(t.WaitFor(5000));
}

// Shut-down is process-wide: this test begins it and then restores the running state with
// MainThread::Install() (which clears the shut-down flag), so later tests are unaffected.
TEST_F(ThreadsTest, BeginShutdownReleasesAWaitingSynchronizeWithoutRunningIt) {
    QSemaphore calling;
    std::atomic<int> result{-1};
    std::atomic<bool> stepRan{false};
    FnThread t([&](FnThread&) {
        calling.release();
        result = TThread::Synchronize([&] { stepRan = true; }) ? 1 : 0;
    });
    t.Start();
    // The main thread serves no events until the shut-down: the step cannot run before it, whether
    // the worker is already waiting or calls just after.
    ASSERT_TRUE(calling.tryAcquire(1, 5000));
    MainThread::BeginShutdown();
    EXPECT_TRUE(t.WaitFor(5000)) << "a waiting Synchronize must return";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(MainThread::ShuttingDown());
    EXPECT_FALSE(MainThread::Synchronize([&] { stepRan = true; })) << "on the main thread too";
    bool queuedRan = false;
    MainThread::Queue([&] { queuedRan = true; });

    MainThread::Install();
    QCoreApplication::processEvents();
    EXPECT_FALSE(stepRan);
    EXPECT_FALSE(queuedRan) << "work queued during the shut-down is dropped";
    EXPECT_TRUE(MainThread::Synchronize([] {})) << "state restored for the other tests";
}

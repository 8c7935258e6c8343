#include "platform/mainthread.h"

#include "platform/exceptions.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <cstdio>
#include <list>
#include <memory>

namespace MainThread {
namespace {

struct Request {
    std::function<void()> fn;
    bool started = false;  // taken by the main thread: it will finish, shut-down or not
    bool done = false;
};

QMutex gLock;
QWaitCondition gDone;
std::list<std::shared_ptr<Request>> gPending;  // waiting Synchronize calls, under gLock
std::atomic<bool> gShutdown{false};
QPointer<QObject> gReceiver;  // lives on the main thread; queued calls are delivered to it
QThread* gMainThread = nullptr;

ReportFn& ReportSlot() {
    static ReportFn fn = [](const QString& text) {
        std::fprintf(stderr, "Korvalend: %s\n", text.toUtf8().constData());
        std::fflush(stderr);
    };
    return fn;
}

void RunPending() {
    for (;;) {
        std::shared_ptr<Request> r;
        {
            QMutexLocker l(&gLock);
            if (gPending.empty()) return;
            r = gPending.front();
            gPending.pop_front();
            r->started = true;
        }
        Guard("Synchronize", r->fn);
        QMutexLocker l(&gLock);
        r->done = true;
        gDone.wakeAll();
    }
}

}  // namespace

void Install() {
    gMainThread = QThread::currentThread();
    gShutdown = false;
    if (!gReceiver) gReceiver = new QObject(QCoreApplication::instance());
}

bool IsMainThread() {
    return gMainThread == nullptr || QThread::currentThread() == gMainThread;
}

bool Synchronize(std::function<void()> fn) {
    if (IsMainThread()) {
        if (gShutdown) return false;
        Guard("Synchronize", fn);
        return true;
    }
    auto r = std::make_shared<Request>();
    r->fn = std::move(fn);
    {
        QMutexLocker l(&gLock);
        if (gShutdown || !gReceiver) return false;
        gPending.push_back(r);
    }
    // Wake the main thread; it serves every pending request, inside nested loops too.
    QMetaObject::invokeMethod(
        gReceiver.data(), [] { RunPending(); }, Qt::QueuedConnection);
    QMutexLocker l(&gLock);
    while (!r->done && !(gShutdown && !r->started)) gDone.wait(&gLock);
    return r->done;
}

void ServePending() {
    if (IsMainThread()) RunPending();
}

void Queue(std::function<void()> fn) {
    if (gShutdown || !gReceiver) return;
    QMetaObject::invokeMethod(
        gReceiver.data(),
        [fn = std::move(fn)] {
            if (!gShutdown) Guard("Queue", fn);
        },
        Qt::QueuedConnection);
}

void BeginShutdown() {
    QMutexLocker l(&gLock);
    gShutdown = true;
    gPending.clear();
    gDone.wakeAll();
}

bool ShuttingDown() {
    return gShutdown;
}

void Guard(const char* where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportException(where, &e);
    } catch (...) {
        ReportException(where, nullptr);
    }
}

void SetReport(ReportFn fn) {
    ReportSlot() = std::move(fn);
}
ReportFn Report() {
    return ReportSlot();
}

namespace {
void Deliver(const QString& text) {
    // A report that throws must not take the boundary down with it.
    try {
        if (ReportSlot()) ReportSlot()(text);
    } catch (...) {
    }
}
}  // namespace

void ReportException(const char* where, const std::exception* e) {
    Q_UNUSED(where);
    const QString text =
        BoundedReportText(e ? ExceptionText(*e) : QStringLiteral("Exception: unknown error"));
    if (IsMainThread()) return Deliver(text);
    // The report is the player's (a message box): it is shown by the main thread.
    if (gShutdown || !gReceiver) {
        std::fprintf(stderr, "Korvalend: %s\n", text.toUtf8().constData());
        return;
    }
    QMetaObject::invokeMethod(
        gReceiver.data(), [text] { Deliver(text); }, Qt::QueuedConnection);
}

}  // namespace MainThread

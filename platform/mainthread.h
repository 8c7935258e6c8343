#pragma once
// The main thread's side of the runtime: running work on it from other threads (Synchronize waits,
// Queue does not), the error boundary every callback runs inside, and an orderly shut-down that
// never leaves a worker waiting on a main thread that has stopped serving it.
#include <QString>
#include <exception>
#include <functional>

namespace MainThread {

// Must be called on the main thread after the Qt application object exists. Calling it again
// starts a new run of the services: the shut-down flag is cleared.
void Install();
bool IsMainThread();

// Runs fn on the main thread and waits until it has run. On the main thread it runs at once.
// Returns false (fn not run) once shut-down has begun: a worker must then end on its own.
bool Synchronize(std::function<void()> fn);
// On the main thread: runs the Synchronize steps that wait now (a join must keep serving them).
void ServePending();
// Runs fn on the main thread later, after the current event.
void Queue(std::function<void()> fn);

// Begins shut-down: pending and future Synchronize calls return false without running.
void BeginShutdown();
bool ShuttingDown();

// The error boundary. An exception that leaves fn is reported and swallowed, so the event loop
// goes on. `where` names the boundary in the report line on standard error.
void Guard(const char* where, const std::function<void()>& fn);

// The report itself. The default writes one line to standard error; the UI layer replaces it
// with a message box, and tests replace it to read what was reported.
using ReportFn = std::function<void(const QString& text)>;
void SetReport(ReportFn fn);
ReportFn Report();
void ReportException(const char* where, const std::exception* e);

}  // namespace MainThread

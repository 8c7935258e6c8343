#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>

class TApplication;

// Owns the process-wide application object for a test executable.
class TestEnv {
public:
    TestEnv(int& argc, char** argv);
    ~TestEnv();
    static QString DataDir();  // the private XDG_DATA_HOME of this run

private:
    std::unique_ptr<QTemporaryDir> FHome;
    TApplication* FApp = nullptr;
    QCoreApplication* FCore = nullptr;
};

// A form made in a test sees no other copy of the game, whatever the user runs beside the tests.
// The test runner installs this; a test that installs another collector restores it.
void SeeNoOtherCopies();

// Serves events until cond() holds or the bound runs out; returns cond().
inline bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!cond()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// Failing checks print Qt text as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

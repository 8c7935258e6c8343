#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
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

// The environment for this test binary run again as a child for one of its tests: without the
// parent's GoogleTest parts, in which the child's one test could fall into another part than its own.
inline QProcessEnvironment ChildTestEnvironment(
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) {
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(name));
    return env;
}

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

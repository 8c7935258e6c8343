// Test entry: the application object (offscreen), the runtime's main-thread services, and a
// private HOME and XDG_DATA_HOME so that no test touches the user's files.
#include "tests/support/test_env.h"

#include "platform/launchedapps.h"
#include "platform/mainthread.h"
#include "platform/thread.h"

#include <gtest/gtest.h>
#include <QDir>

#if KORVALEND_TEST_UI
#include <QApplication>
#include "ui/application.h"
#endif

namespace {
QString gDataDir;
}

TestEnv::TestEnv(int& argc, char** argv) : FHome(std::make_unique<QTemporaryDir>()) {
    qputenv("HOME", FHome->path().toUtf8());
    gDataDir = FHome->path() + QStringLiteral("/data");
    QDir().mkpath(gDataDir);
    qputenv("XDG_DATA_HOME", gDataDir.toUtf8());
    qputenv("XDG_CONFIG_HOME", (FHome->path() + QStringLiteral("/config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#if KORVALEND_TEST_UI
    SeeNoOtherCopies();
    FApp = new TApplication(argc, argv);
#else
    FCore = new QCoreApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvalend"));
    MainThread::Install();
#endif
}

TestEnv::~TestEnv() {
#if KORVALEND_TEST_UI
    delete FApp;
#else
    // As the program ends: threads that ended after the last test are joined and freed.
    MainThread::BeginShutdown();
    TThread::TerminateAll(20000);
    delete FCore;
#endif
}

void SeeNoOtherCopies() {
    LaunchedApps::SetCollector([](QStringList&) {});
}

QString TestEnv::DataDir() {
    return gDataDir;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestEnv env(argc, argv);
    return RUN_ALL_TESTS();
}

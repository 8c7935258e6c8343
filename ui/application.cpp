#include "ui/application.h"

#include "platform/exceptions.h"
#include "platform/mainthread.h"
#include "platform/thread.h"
#include "ui/form.h"
#include "ui/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QThreadPool>

#include <unistd.h>
#include <cstdio>

TApplication* Application = nullptr;

namespace {

// Catches what escapes any Qt event handler (the last boundary) and routes keys, and the mouse's
// back button, to the forms.
class QtApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override {
        QPointer<QObject> alive(receiver);  // a key handler may free the receiver
        try {
            if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
                receiver->isWidgetType()) {
                auto* ke = static_cast<QKeyEvent*>(e);
                QWidget* w = static_cast<QWidget*>(receiver);
                // Route once per key event: at the widget that holds the focus. A held key repeats
                // its press, and on X11 and Wayland its release too: the handlers see the first press
                // and the last release only; the repeats go on to the editor (a held Backspace).
                if (!ke->isAutoRepeat() &&
                    (w == QApplication::focusWidget() || !QApplication::focusWidget())) {
                    if (auto* form = dynamic_cast<TForm*>(w->window())) {
                        if (form->RouteKey(e->type() == QEvent::KeyPress, ke->key(), ke->text(),
                                           ke->modifiers()))
                            return true;
                    }
                }
                if (!alive) return true;
            }
            if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
                 e->type() == QEvent::MouseButtonRelease) &&
                receiver->isWidgetType()) {
                auto* me = static_cast<QMouseEvent*>(e);
                auto* form = dynamic_cast<TForm*>(static_cast<QWidget*>(receiver)->window());
                if (form && form->RouteMouseButton(e->type() != QEvent::MouseButtonRelease, me->button(),
                                                   me->modifiers()))
                    return true;
            }
            return QApplication::notify(receiver, e);
        } catch (const std::exception& ex) {
            MainThread::ReportException("event", &ex);
        } catch (...) {
            MainThread::ReportException("event", nullptr);
        }
        return false;
    }
};

}  // namespace

// One box at a time: a handler that fails on every tick must not pile up windows.
class TApplication::ReportBox : public QMessageBox {
public:
    ReportBox() {
        setIcon(QMessageBox::Critical);
        setWindowTitle(QStringLiteral("Korvalend"));
        setStandardButtons(QMessageBox::Ok);
        setWindowModality(Qt::NonModal);
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
};

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
    if (!QCoreApplication::instance()) FQt = std::make_unique<QtApp>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvalend"));
    Application = this;
    MainThread::Install();
    VirtualKeyboardService().WatchPlatformKeyboard();
    MainThread::SetReport([this](const QString& text) { ShowException(text); });
}

TApplication::~TApplication() {
    Shutdown();
    delete FBox;
    FBox = nullptr;
    if (Application == this) Application = nullptr;
    MainThread::SetReport(nullptr);
}

void TApplication::Initialize() {}

void TApplication::RegisterForm(TForm* f) {
    if (!FMainForm) FMainForm = f;
}

int TApplication::Run() {
    int rc = 0;
    if (!FTerminated) {
        if (FMainForm) FMainForm->SetVisible(true);
        rc = QApplication::exec();
    }
    Shutdown();
    return rc;
}

void TApplication::Terminate() {
    FTerminated = true;
    QCoreApplication::exit(0);
}

void TApplication::CloseMainForm() {
    if (FMainForm)
        FMainForm->close();
    else
        Terminate();
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::ShowException(const QString& report) {
    const QString text = BoundedReportText(report);
    if (OnException) {
        OnException(text);
        return;
    }
    WriteReportLine(text);
    if (FShutDown || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (!FBox) FBox = new ReportBox;
    FBox->setText(text);
    if (!FBox->isVisible()) FBox->open();
}

// A handler that fails on every message must not fill the log: a few lines a minute, and the
// number of those left out with the next one written.
void TApplication::WriteReportLine(const QString& text) {
    constexpr int kLinesPerMinute = 20;
    constexpr qint64 kMinuteMs = 60'000;
    if (!FLogClock.isValid() || FLogClock.elapsed() >= kMinuteMs) {
        FLogClock.start();
        FLogLines = 0;
    }
    if (FLogLines >= kLinesPerMinute) {
        ++FLogSkipped;
        return;
    }
    ++FLogLines;
    if (FLogSkipped > 0) std::fprintf(stderr, "Korvalend: %d further errors were not written\n", FLogSkipped);
    FLogSkipped = 0;
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    std::fprintf(stderr, "Korvalend: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

void TApplication::Shutdown() {
    if (FShutDown) return;
    FShutDown = true;
    // Workers waiting on the main thread are released first; then they get a bounded time to end.
    MainThread::BeginShutdown();
    int left = TThread::TerminateAll(3000);
    // Pool tasks only hand work over through Synchronize, which now returns at once.
    bool poolDone = QThreadPool::globalInstance()->waitForDone(3000);
    // Forms go in reverse creation order, each told first (OnDestroy) while it is whole.
    for (int i = ComponentCount() - 1; i >= 0; --i)
        if (auto* f = dynamic_cast<TForm*>(Components(i))) f->BeforeDestruction();
    DestroyComponents();
    FMainForm = nullptr;
    if (left > 0 || !poolDone) {
        // A thread still blocked in a system call must not meet half-destroyed globals: leave now.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(0);
    }
}

#pragma once
#include <utility>
// The application object: the event loop, the forms, re-entrant ProcessMessages, and the default
// error report (a message box and one line on standard error; the program goes on). A report is
// cut to about 1,000 characters; under a flood one box shows the latest and a few lines a minute
// reach standard error.
#include "ui/component.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

class QApplication;
class TForm;

class TApplication : public TComponent {
public:
    // Creates the Qt application. One instance per process, reachable as `Application`.
    TApplication(int& argc, char** argv);
    ~TApplication() override;
    QString ClassName() const override { return QStringLiteral("TApplication"); }

    void Initialize();
    // Extra arguments go to the form's constructor after its owner.
    template <class T, class... Args>
    void CreateForm(T*& ref, Args&&... args) {
        ref = new T(this, std::forward<Args>(args)...);
        RegisterForm(ref);
        ref->AfterConstruction();
    }
    // Shows the main form and runs the event loop until Terminate; then shuts down.
    int Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Closes the main form the way its window's close button does (its handlers run and the
    // program ends through the orderly shut-down); without a main form, Terminate.
    void CloseMainForm();
    void ProcessMessages();
    TForm* MainForm() const { return FMainForm; }

    // The report of an error that reached a boundary. Set to read reports (tests); when empty,
    // the default shows a message box and writes the line to standard error.
    std::function<void(const QString& text)> OnException;
    void ShowException(const QString& report);

    // Ends the threads and frees the forms; Run does this after the loop, tests may call it.
    void Shutdown();

private:
    std::unique_ptr<QApplication> FQt;
    TForm* FMainForm = nullptr;
    bool FTerminated = false, FShutDown = false;
    QElapsedTimer FLogClock;  // the current minute of report lines
    int FLogLines = 0, FLogSkipped = 0;
    void WriteReportLine(const QString& text);
    class ReportBox;
    ReportBox* FBox = nullptr;
    void RegisterForm(TForm* f);
};

extern TApplication* Application;

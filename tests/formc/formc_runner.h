/*
 * Gives each test an empty temporary folder, puts form and schema files into it with Write, then
 * Compile runs the compiler at FORMC_PATH on them and gathers the exit code, standard error and
 * both generated files into a FormcRun. Compile writes the test schema only if no file of that
 * name exists yet, so a test may write its own first. File names given to Write and Compile are
 * relative to the folder and resolved through PathOf.
 */
#pragma once
// Runs the real form compiler on files written into a private temporary folder.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The schema the tests compile against: a small copy of the real one's shape (abstract bases,
// the three kinds, a nest setter, a template setter, every value type).
inline const char* kTestSchema = R"(# test schema
enum TAlignLayout None Top Client
enum TOther A B

class TComponent : TObject kind component header "ui/component.h" abstract
class TFmxObject : TComponent kind object header "ui/component.h" abstract
  prop TagString string SetTagString
  prop TagFloat float SetTagFloat
class TControl : TFmxObject kind control header "ui/control.h" abstract
  prop Align enum TAlignLayout SetAlign
  prop Visible bool SetVisible
  prop Width float SetWidth
  prop Tag int SetTag
  prop Hint string SetHint
  prop Margins bounds SetMargins
  prop Position point SetPosition
  prop Size size SetSize
  prop Bounds rect SetBoundsRect
  prop Touch.GestureManager ref TGestureManager "@->Touch().GestureManager = $"
class TLayout : TControl kind control header "ui/control.h"
class TForm : TControl kind control header "ui/form.h"
  prop Caption string SetCaption
  prop Fill color SetFill
class TLabel : TControl kind control header "ui/text.h"
  prop Lines strings SetLines
class TFloatAnimation : TFmxObject kind object header "ui/animation.h"
  prop Duration float SetDuration
class TTimer : TComponent kind component header "ui/timer.h"
  prop Interval int SetInterval
class TGestureManager : TComponent kind component header "ui/gestures.h"
class TActionList : TComponent kind component header "ui/actions.h"
class TAction : TComponent kind component header "ui/actions.h" nest SetActionList
  prop Caption string SetCaption
)";

// Result of one run: exitCode stays -1 when the process timed out and is -2 when it did not exit
// normally.
struct FormcRun {
    int exitCode = -1;
    QString err;
    QString header;  // empty when not written
    QString source;
};

class FormcTest : public ::testing::Test {
protected:
    // Each test gets a new fixture, so each starts in an empty folder that is removed with its
    // contents afterwards.
    QTemporaryDir dir;

    QString PathOf(const QString& name) const { return dir.filePath(name); }
    // Compile reads the outputs as this prefix plus .h and .cpp.
    QString OutPrefix() const { return dir.filePath(QStringLiteral("out/form1_components")); }

    void Write(const QString& name, const QByteArray& content) {
        QFile f(PathOf(name));
        // Truncate lets a test rewrite a file between runs; a failed ASSERT_TRUE leaves only this
        // helper, though the test is still marked failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        f.write(content);
    }

    // Compiles the given form files (names in the folder) against the test schema.
    FormcRun Compile(const QStringList& forms, const QStringList& schemas = {QStringLiteral("test.schema")}) {
        if (!QFile::exists(PathOf(QStringLiteral("test.schema"))))
            Write(QStringLiteral("test.schema"), kTestSchema);
        // Creates the folder the output prefix points into before the run.
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        QStringList args{QStringLiteral("--class"), QStringLiteral("TForm1Components"),
                         QStringLiteral("--out"), OutPrefix(), QStringLiteral("--schema")};
        // Several schema paths follow one --schema flag, and forms are passed in the order given.
        for (const auto& s : schemas) args << PathOf(s);
        args << QStringLiteral("--forms");
        for (const auto& f : forms) args << PathOf(f);
        QProcess p;
        // FORMC_PATH has to expand to a string literal, as QStringLiteral accepts nothing else.
        p.start(QStringLiteral(FORMC_PATH), args);
        FormcRun r;
        // After 30 seconds the process is killed and reaped, and the result keeps exitCode -1 and
        // empty outputs.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            r.err = QStringLiteral("formc did not finish");
            return r;
        }
        // A crash maps to -2 so it cannot pass for the exit code 1 the error tests expect.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.err = QString::fromUtf8(p.readAllStandardError());
        r.header = ReadText(OutPrefix() + QStringLiteral(".h"));
        r.source = ReadText(OutPrefix() + QStringLiteral(".cpp"));
        return r;
    }

    static QString ReadText(const QString& path) {
        QFile f(path);
        // A missing file reads as an empty string, which is how a run that wrote nothing shows up.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// shoot: creates the main form offscreen, shows the named components and writes the form's picture.
// The form's timers are stopped before any event is served, so the start-up tick never runs.
#include "app/form1.h"
#include "platform/exceptions.h"
#include "tools/shoot/options.h"
#include "ui/application.h"
#include "ui/timer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

void Say(const QString& text) {
    std::fprintf(stderr, "shoot: %s\n", text.toLocal8Bit().constData());
}

// Every component under root, through the owner tree, in creation order.
void ForEachComponent(TComponent* root, const std::function<void(TComponent*)>& fn) {
    for (TComponent* c : root->ComponentList()) {
        fn(c);
        ForEachComponent(c, fn);
    }
}

TComponent* FindAnywhere(TComponent* root, const QString& name) {
    TComponent* found = nullptr;
    ForEachComponent(root, [&](TComponent* c) {
        if (!found && c->Name() == name) found = c;
    });
    return found;
}

// The private XDG_DATA_HOME. Its Korvalend entry, the data folder, is a fresh folder or a link to
// the content folder the caller named; the link is removed first, so clean-up never enters it.
class DataHome {
public:
    ~DataHome() {
        if (FLinked) QFile::remove(FLink);
    }
    bool Prepare(const QString& dataDir) {
        if (!FHome.isValid()) {
            Say(QStringLiteral("cannot make a temporary folder"));
            return false;
        }
        FLink = FHome.filePath(QStringLiteral("Korvalend"));
        if (dataDir.isEmpty()) {
            QDir().mkpath(FLink);
        } else {
            const QFileInfo info(dataDir);
            if (!info.isDir()) {
                Say(QStringLiteral("--data %1: no such folder").arg(dataDir));
                return false;
            }
            FLinked = QFile::link(info.absoluteFilePath(), FLink);
            if (!FLinked) {
                Say(QStringLiteral("cannot link %1 to %2").arg(FLink, info.absoluteFilePath()));
                return false;
            }
        }
        qputenv("XDG_DATA_HOME", FHome.path().toLocal8Bit());
        return true;
    }

private:
    QTemporaryDir FHome;
    QString FLink;
    bool FLinked = false;
};

// Makes a control and every ancestor visible; fails for a missing name or a non-control.
bool ShowComponent(const QString& name) {
    TComponent* c = FindAnywhere(Application, name);
    auto* control = dynamic_cast<TControl*>(c);
    if (!control) {
        Say(c ? QStringLiteral("%1 is a %2, not a control").arg(name, c->ClassName())
              : QStringLiteral("no component named %1").arg(name));
        return false;
    }
    for (TFmxObject* o = control; o; o = o->Parent())
        if (auto* ctl = dynamic_cast<TControl*>(o)) ctl->SetVisible(true);
    return true;
}

int Shoot(const ShootOptions& o) {
    int reported = 0;
    Application->OnException = [&](const QString& text) {
        ++reported;
        Say(QStringLiteral("reported: %1").arg(text));
    };
    try {
        Application->CreateForm(Form1);
    } catch (const std::exception& e) {
        Say(QStringLiteral("cannot create the form: %1").arg(ExceptionText(e)));
        return 1;
    }
    ForEachComponent(Application, [](TComponent* c) {
        if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
    });
    if (o.Size.isValid()) {
        Form1->SetClientWidth(o.Size.width());
        Form1->SetClientHeight(o.Size.height());
    }
    for (const QString& name : o.Show)
        if (!ShowComponent(name)) return 1;
    Form1->SetVisible(true);
    // A few rounds serve the posted layout and paint events; no timer is left to fire.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const QPixmap picture = Form1->grab();
    if (picture.isNull() || !picture.save(o.Out, "PNG")) {
        Say(QStringLiteral("cannot write %1").arg(o.Out));
        return 1;
    }
    std::printf("shoot: wrote %s (%dx%d)\n", o.Out.toLocal8Bit().constData(), picture.width(),
                picture.height());
    if (reported > 0) {
        Say(QStringLiteral("%1 error(s) reported while making the picture").arg(reported));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    ShootOptions options;
    try {
        options = ParseShootOptions(args);
    } catch (const ShootUsageError& e) {
        std::fprintf(stderr, "shoot: %s\n%s", e.what(), kShootUsage);
        return 2;
    }
    if (options.Help) {
        std::fputs(kShootUsage, stdout);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    DataHome dataHome;
    if (!dataHome.Prepare(options.DataDir)) return 1;
    int rc = 1;
    {
        TApplication app(argc, argv);
        app.Initialize();
        rc = Shoot(options);
    }
    return rc;
}

// shoot: creates the main form offscreen, shows the named components, hands it server messages and
// writes the form's picture. The form's timers are stopped before any event is served, so the
// start-up tick never runs; the screens that start-up hides are hidden here instead.
#include "form/form1.h"
#include "platform/exceptions.h"
#include "screens/screens.h"
#include "tools/shoot/options.h"
#include "ui/actions.h"
#include "ui/animation.h"
#include "ui/application.h"
#include "ui/image.h"
#include "ui/multiview.h"
#include "ui/shapes.h"
#include "ui/timer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const char* const kMessageUsage =
    "  --message  a server payload (no length, no token) handed to the form's message handler,\n"
    "             in order, once the screens are set up and before the drawer opens and the\n"
    "             picture is taken (repeatable; the value is taken as it is, \"--\" included).\n"
    "             Not for the messages that open an input query (ENTERCOUNT, CHANGENICK,\n"
    "             CHANGECLASS): the query is modal and would hold the shot.\n";

void PrintUsage(FILE* to) {
    std::fputs(kShootUsage, to);
    std::fputs(kMessageUsage, to);
}

// Takes every "--message PAYLOAD" out of args: a payload may begin with "--" or hold spaces, which
// the other options' parser would read as the next option.
QStringList TakeMessages(QStringList& args) {
    QStringList messages;
    for (int i = 0; i < args.size();) {
        if (args[i] != QLatin1String("--message")) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) throw ShootUsageError("--message needs a value");
        messages << args[i + 1];
        args.remove(i, 2);
    }
    return messages;
}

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
    // The content folder as the program sees it.
    QString DataFolder() const { return FLink; }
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

// The component of that name as a T; says why and gives null when there is none.
template <class T>
T* FindAs(const QString& name, const char* what) {
    TComponent* c = FindAnywhere(Application, name);
    auto* typed = dynamic_cast<T*>(c);
    if (!typed)
        Say(c ? QStringLiteral("%1 is a %2, not a %3").arg(name, c->ClassName(), QLatin1String(what))
              : QStringLiteral("no component named %1").arg(name));
    return typed;
}

// Makes a control and every ancestor visible.
bool ShowComponent(const QString& name) {
    auto* control = FindAs<TControl>(name, "control");
    if (!control) return false;
    for (TFmxObject* o = control; o; o = o->Parent())
        if (auto* ctl = dynamic_cast<TControl*>(o)) ctl->SetVisible(true);
    return true;
}

bool HideComponent(const QString& name) {
    auto* control = FindAs<TControl>(name, "control");
    if (control) control->SetVisible(false);
    return control != nullptr;
}

// A bare or relative file name is taken in the content folder, as the game's own loads are.
bool LoadPicture(const QString& image, const QString& file, const QString& dataFolder) {
    auto* target = FindAs<TImage>(image, "TImage");
    if (!target) return false;
    const QString path = QFileInfo(file).isRelative() ? QDir(dataFolder).filePath(file) : file;
    try {
        target->LoadFromFile(path);
    } catch (const std::exception& e) {
        Say(QStringLiteral("--load %1: %2").arg(image, ExceptionText(e)));
        return false;
    }
    return true;
}

// Runs the action as a tap would; an error it raises is said, and no picture is made.
bool RunAction(const QString& name) {
    auto* action = FindAs<TAction>(name, "TAction");
    if (!action) return false;
    try {
        if (action->Execute()) return true;
        Say(QStringLiteral("--action %1: the action has no handler").arg(name));
    } catch (const std::exception& e) {
        Say(QStringLiteral("--action %1: %2").arg(name, ExceptionText(e)));
    }
    return false;
}

// Opens the sub-panel as its group button does and ends the slide where it stops.
bool OpenMenu(const QString& name) {
    auto* panel = FindAs<TPanel>(name, "TPanel");
    if (!panel) return false;
    Form1->OpenMenuPanel(panel);
    Form1->FloatAnimation1->Stop();
    return true;
}

// Enables the drawer, opens it and serves events until its slide has ended (bounded).
bool OpenDrawer(const QString& name) {
    auto* drawer = FindAs<TMultiView>(name, "TMultiView");
    if (!drawer) return false;
    bool shown = false;
    QEventLoop loop;
    const TNotifyEvent previous = drawer->OnShown;
    drawer->OnShown = [&](TObject* s) {
        shown = true;
        loop.quit();
        if (previous) previous(s);
    };
    drawer->SetEnabled(true);
    drawer->ShowMaster();
    if (!shown) {
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    drawer->OnShown = previous;
    if (!shown) Say(QStringLiteral("--open %1: the drawer did not finish opening").arg(name));
    return shown;
}

// Each payload as the receive pump hands it over; an error it raises is reported like one that
// leaves a timer tick, and the next payload is handled.
void HandMessages(const QStringList& messages) {
    for (const QString& payload : messages) {
        try {
            Form1->HandleServerMessage(payload);
        } catch (const std::exception& e) {
            Application->ShowException(ExceptionText(e));
        }
    }
}

int Shoot(const ShootOptions& o, const QStringList& messages, const QString& dataFolder) {
    int reported = 0;
    Application->OnException = [&](const QString& text) {
        ++reported;
        Say(QStringLiteral("reported: %1").arg(text));
    };
    try {
        Application->CreateForm(Form1, BindScreens);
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
    // Form creation hides these before anything is shown; a --show of them or of their content
    // shows them again.
    Form1->LoadScreen->SetVisible(false);
    Form1->MainMenu->SetVisible(false);
    Form1->Login->SetVisible(false);
    for (const QString& name : o.Show)
        if (!ShowComponent(name)) return 1;
    for (const QString& name : o.Hide)
        if (!HideComponent(name)) return 1;
    for (const auto& [image, file] : o.Load)
        if (!LoadPicture(image, file, dataFolder)) return 1;
    for (const QString& name : o.Actions)
        if (!RunAction(name)) return 1;
    if (!o.Menu.isEmpty() && !OpenMenu(o.Menu)) return 1;
    Form1->SetVisible(true);
    // A few rounds serve the posted layout and paint events; no timer is left to fire.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // After the first layout, so that texts sized to their width (the notice) are measured as shown.
    if (!messages.isEmpty()) {
        HandMessages(messages);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    if (!o.Open.isEmpty()) {
        if (!OpenDrawer(o.Open)) return 1;
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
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
    QStringList messages;
    try {
        messages = TakeMessages(args);
        options = ParseShootOptions(args);
    } catch (const ShootUsageError& e) {
        std::fprintf(stderr, "shoot: %s\n", e.what());
        PrintUsage(stderr);
        return 2;
    }
    if (options.Help) {
        PrintUsage(stdout);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    DataHome dataHome;
    if (!dataHome.Prepare(options.DataDir)) return 1;
    int rc = 1;
    {
        TApplication app(argc, argv);
        app.Initialize();
        rc = Shoot(options, messages, dataHome.DataFolder());
    }
    return rc;
}

// shoot: creates the main form offscreen, runs the steps of the command line on it (components
// shown, actions run, controls tapped, server messages handed) and writes the form's picture. The
// form's timers are stopped before any event is served, so the start-up tick never runs; the
// screens that start-up hides are hidden here instead, and the status refresh runs only as a step.
// The animations run on a clock that only the steps move, so a picture never depends on how fast
// the machine is.
#include "form/form1.h"
#include "game/updatescreen.h"
#include "net/connection.h"
#include "platform/credentials.h"
#include "platform/exceptions.h"
#include "platform/launchedapps.h"
#include "platform/mainthread.h"
#include "platform/sound.h"
#include "screens/screens.h"
#include "tools/shoot/options.h"
#include "ui/actions.h"
#include "ui/animation.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/gestures.h"
#include "ui/image.h"
#include "ui/listbox.h"
#include "ui/messages.h"
#include "ui/multiview.h"
#include "ui/scrollbox.h"
#include "ui/shapes.h"
#include "ui/timer.h"
#include "ui/vkbdhelper.h"
#include "update/contentlist.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <functional>
#include <optional>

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

// The private XDG_DATA_HOME. Its Korvalend entry, the data folder, is a private folder: empty, or
// with a link to every entry of the content folder the caller named. Settings.ini, which a game
// start writes, is copied instead (a write through a link would reach the caller's file).
// Clean-up removes the links, never what they point to.
class DataHome {
public:
    // The content folder as the program sees it.
    QString DataFolder() const { return FFolder; }
    // later: the folder stays empty until Arrive, as before a first content check.
    bool Prepare(const QString& dataDir, bool later) {
        if (!FHome.isValid()) {
            Say(QStringLiteral("cannot make a temporary folder"));
            return false;
        }
        FFolder = FHome.filePath(QStringLiteral("Korvalend"));
        if (!QDir().mkpath(FFolder)) {
            Say(QStringLiteral("cannot make %1").arg(FFolder));
            return false;
        }
        if (!dataDir.isEmpty() && !later && !Arrive(dataDir)) return false;
        qputenv("XDG_DATA_HOME", FHome.path().toLocal8Bit());
        return true;
    }

    bool Arrive(const QString& dataDir) {
        const QDir content(dataDir);
        if (!QFileInfo(dataDir).isDir()) {
            Say(QStringLiteral("--data %1: no such folder").arg(dataDir));
            return false;
        }
        const QDir folder(FFolder);
        for (const QFileInfo& entry :
             content.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = folder.filePath(entry.fileName());
            const bool copied = entry.fileName() == QLatin1String("Settings.ini");
            const bool done = copied ? QFile::copy(entry.absoluteFilePath(), target)
                                     : QFile::link(entry.absoluteFilePath(), target);
            if (!done) {
                Say(QStringLiteral("cannot %1 %2 to %3")
                        .arg(copied ? QLatin1String("copy") : QLatin1String("link"), entry.absoluteFilePath(),
                             target));
                return false;
            }
        }
        return true;
    }

private:
    QTemporaryDir FHome;
    QString FFolder;
};

// Refuses every call, as a locked store would: a shot never reads or writes the desktop's store.
class RefusingCredentialStore : public ICredentialStore {
public:
    void Save(const QString&, const QString&, TDone done) override { done(false); }
    void Read(const QString&, TReadDone done) override { done(std::nullopt); }
    void Delete(const QString&, TDone done) override { done(false); }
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

// Enables the drawer and opens it; its slide is instant here.
bool OpenDrawer(const QString& name) {
    auto* drawer = FindAs<TMultiView>(name, "TMultiView");
    if (!drawer) return false;
    drawer->SetEnabled(true);
    drawer->ShowMaster();
    if (!drawer->IsShowed()) Say(QStringLiteral("--open %1: the drawer did not open").arg(name));
    return drawer->IsShowed();
}

bool SetEditText(const QString& name, const QString& text) {
    auto* edit = FindAs<TEdit>(name, "TEdit");
    if (edit) edit->SetText(text);
    return edit != nullptr;
}

// Scrolls the box around the control until the control's top edge (its margin included) stands at
// the top of the view, as far as the box scrolls.
bool ScrollTo(const QString& name) {
    auto* control = FindAs<TControl>(name, "control");
    if (!control) return false;
    float top = control->Position().y() - control->Margins().Top;
    for (TFmxObject* o = control->Parent(); o; o = o->Parent()) {
        if (auto* box = dynamic_cast<TCustomScrollBox*>(o)) {
            box->SetViewportPosition({box->ViewportPosition().x(), top});
            return true;
        }
        if (auto* c = dynamic_cast<TControl*>(o)) top += c->Position().y();
    }
    Say(QStringLiteral("--scroll-to %1: not inside a scroll box").arg(name));
    return false;
}

// The payload of a --message-file: the file's UTF-8 text, one line end at its end dropped.
bool ReadPayload(const QString& file, QString& payload) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Say(QStringLiteral("--message-file %1: %2").arg(file, f.errorString()));
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    payload = utf8(f.readAll());
    if (utf8.hasError()) {
        Say(QStringLiteral("--message-file %1: not UTF-8 text").arg(file));
        return false;
    }
    if (payload.endsWith(u'\n')) payload.chop(payload.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    return true;
}

// Runs fn as the program runs a timer tick or the receive pump's hand-over: an error it raises
// is reported, and the shot goes on.
void Guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Application->ShowException(ExceptionText(e));
    }
}

void ServeEvents() {
    // A few rounds serve the posted layout and paint events; no timer is left to fire.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The control as a player finds it: shown, with every ancestor, and enabled; else says why.
TControl* Tappable(const QString& name, const char* option) {
    auto* control = FindAs<TControl>(name, "control");
    if (!control) return nullptr;
    const char* why = !control->ParentedVisible()   ? "hidden"
                      : !control->AbsoluteEnabled() ? "disabled"
                                                    : nullptr;
    if (!why) return control;
    Say(QStringLiteral("%1 %2: the control is %3").arg(QLatin1String(option), name, QLatin1String(why)));
    return nullptr;
}

// The stand-in keyboard's top edge in the form's client coordinates while it is shown.
int gKeyboardTop = -1;

// Focuses the edit in the active window and announces a keyboard across the client area's bottom.
bool ShowKeyboard(const QString& name, const QString& height) {
    TControl* edit = Tappable(name, "--keyboard");
    if (!edit || !FindAs<TEdit>(name, "TEdit")) return false;
    Form1->activateWindow();
    ServeEvents();
    edit->SetFocus();
    if (!edit->IsFocused()) {
        Say(QStringLiteral("--keyboard %1: the edit takes no focus").arg(name));
        return false;
    }
    gKeyboardTop = std::max(0, Form1->ClientHeight() - height.toInt());
    const QPoint origin = Form1->mapToGlobal(QPoint(0, gKeyboardTop));
    VirtualKeyboardService().ShowTestKeyboard(
        QRect(origin, QSize(Form1->ClientWidth(), Form1->ClientHeight() - gKeyboardTop)));
    ServeEvents();
    return true;
}

// A plain on-screen keyboard over the picture's bottom: rows of key caps.
void PaintKeyboard(QPixmap& picture) {
    if (gKeyboardTop < 0 || !VirtualKeyboardService().IsShown()) return;
    QPainter p(&picture);
    const QRect area(0, gKeyboardTop, Form1->ClientWidth(), Form1->ClientHeight() - gKeyboardTop);
    p.fillRect(area, QColor(0x2b, 0x2b, 0x2e));
    constexpr int kRows = 4, kKeys = 10, kGap = 4;
    const double keyW = (area.width() - kGap) / double(kKeys), rowH = (area.height() - kGap) / double(kRows);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x55, 0x5a));
    for (int row = 0; row < kRows; ++row)
        for (int key = 0; key < kKeys; ++key)
            p.drawRoundedRect(QRectF(area.left() + kGap + key * keyW, area.top() + kGap + row * rowH,
                                     keyW - kGap, rowH - kGap),
                              4, 4);
}

// A long tap's or a click's handler may defer its work to a pool task that hands it back to the
// main thread: the main thread serves those hand-overs until the pool is idle.
bool FinishDeferredWork(const QString& what) {
    const QDeadlineTimer bound(10000);
    while (!QThreadPool::globalInstance()->waitForDone(10)) {
        MainThread::ServePending();
        if (bound.hasExpired()) {
            Say(QStringLiteral("%1: the deferred work did not end within 10 s").arg(what));
            return false;
        }
    }
    ServeEvents();
    return true;
}

// The gesture the recogniser gives a control held under the pointer, at its centre.
bool LongTapControl(const QString& name) {
    TControl* control = Tappable(name, "--long-tap");
    if (!control) return false;
    if (!control->Touch().LongTap || !TGestureManager::IsLive(control->Touch().GestureManager)) {
        Say(QStringLiteral("--long-tap %1: the control takes no long tap").arg(name));
        return false;
    }
    control->DoGesture({gesture::LongTap, control->LocalRect().center()});
    return FinishDeferredWork(QStringLiteral("--long-tap ") + name);
}

bool ClickControl(const QString& name) {
    TControl* control = Tappable(name, "--click");
    if (!control) return false;
    control->Click();
    return FinishDeferredWork(QStringLiteral("--click ") + name);
}

// The mouse as a player drags with it: pressed on the centre, moved in two steps, released. Each
// position is given in the control's coordinates as it stands then (a bar moves with its drag).
bool DragControl(const QString& name, const QString& by) {
    TControl* control = Tappable(name, "--drag");
    if (!control) return false;
    const QPointF start = control->LocalToAbsolute(control->LocalRect().center());
    const QPointF delta(by.section(u',', 0, 0).toInt(), by.section(u',', 1, 1).toInt());
    const auto send = [&](QEvent::Type type, QPointF formPoint, Qt::MouseButtons held) {
        const QPointF local = control->AbsoluteToLocal(formPoint);
        QMouseEvent e(type, local, control->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &e);
        ServeEvents();
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + delta / 2, Qt::LeftButton);
    send(QEvent::MouseMove, start + delta, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + delta, Qt::NoButton);
    return true;
}

QSet<TFloatAnimation*> RunningAnimations() {
    QSet<TFloatAnimation*> running;
    ForEachComponent(Application, [&](TComponent* c) {
        auto* animation = dynamic_cast<TFloatAnimation*>(c);
        if (animation && animation->Running()) running.insert(animation);
    });
    return running;
}

// The status refresh as its timer runs it; a few rounds, since one round lays out from sizes the
// round before set. The slides a round starts (the bars') end at their end, as if their time had
// passed; a loop never ends, and the animations of the steps (hit pop-ups) stay where they are.
void RefreshStatus() {
    for (int round = 0; round < 3; ++round) {
        const QSet<TFloatAnimation*> before = RunningAnimations();
        Guarded([] { Form1->Timer2Timer(nullptr); });
        for (TFloatAnimation* animation : RunningAnimations())
            if (!before.contains(animation) && !animation->Loop()) animation->Stop();
        ServeEvents();
    }
}

// Lets that much animation time pass on the shot's clock; an error in an animation's handler is
// reported as the ticker reports it.
void AdvanceAnimations(const QString& ms) {
    AnimationTicker::Advance(ms.toInt());
    ServeEvents();
}

// A press and release on the item, scrolled into the list's view first: the list selects on the
// press and raises its item click on the release. A list in a closed drawer takes it too.
bool PickItem(const QString& name, const QString& text) {
    auto* list = FindAs<TListBox>(name, "TListBox");
    if (!list) return false;
    const int index = list->Items().IndexOf(text);
    if (index < 0 || !list->AbsoluteEnabled()) {
        Say(QStringLiteral("--pick %1: %2")
                .arg(name, index < 0 ? QStringLiteral("no item '%1'").arg(text)
                                     : QStringLiteral("the list is disabled")));
        return false;
    }
    list->SetScrollOffset(list->ItemRect(index).top() + list->ScrollOffset());
    const QPointF at = list->ItemRect(index).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, list->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &event);
    }
    return FinishDeferredWork(QStringLiteral("--pick ") + name);
}

// The megabytes of the files in the folder, as a content list would count them.
double FolderMegabytes(const QString& folder) {
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) bytes += f.size();
    return double(bytes) / (1024 * 1024);
}

// The end of a first content check: the files arrive in the empty data folder, the download's
// last progress shows, and play starts as the check's final step starts it.
bool FinishDownload(const std::function<bool()>& arrive, const QString& dataFolder) {
    if (!arrive()) return false;
    const double total = FolderMegabytes(dataFolder);
    Guarded([total] {
        ShowDownloadBar(*Form1);
        ShowUpdateProgress(*Form1, float(total), float(total), ProgressText(total, total));
        UpdateFinished(*Form1);
    });
    // The start asks the (refusing) store for the saved password; its answer comes queued and
    // decides between the connection and the login screen before the next step.
    QCoreApplication::sendPostedEvents();
    return true;
}

void ShowProgress(const QString& done, const QString& total) {
    Guarded([&] {
        ShowDownloadBar(*Form1);
        ShowUpdateProgress(*Form1, total.toFloat(), done.toFloat(),
                           ProgressText(done.toDouble(), total.toDouble()));
    });
}

// The picture of an input query where it stands over the form, taken when the first one opens.
bool gQueryWanted = false;
std::optional<QPixmap> gQueryShot;  // a pixmap only while the application lives

void TakeQueryShot(QDialog& query) {
    if (!gQueryWanted || gQueryShot) return;
    gQueryShot = Form1->grab();
    QPainter p(&*gQueryShot);
    p.drawPixmap(query.frameGeometry().topLeft() - Form1->mapToGlobal(QPoint(0, 0)), query.grab());
}

bool RunStep(const ShootStep& step, const QString& dataFolder, const std::function<bool()>& arrive) {
    using Kind = ShootStep::Kind;
    switch (step.What) {
        case Kind::Show:
            return ShowComponent(step.Name);
        case Kind::Hide:
            return HideComponent(step.Name);
        case Kind::Load:
            return LoadPicture(step.Name, step.Value, dataFolder);
        case Kind::Action:
            return RunAction(step.Name);
        case Kind::Menu:
            return OpenMenu(step.Name);
        case Kind::Edit:
            return SetEditText(step.Name, step.Value);
        case Kind::Click:
            return ClickControl(step.Name);
        case Kind::LongTap:
            return LongTapControl(step.Name);
        case Kind::Drag:
            return DragControl(step.Name, step.Value);
        case Kind::Pick:
            return PickItem(step.Name, step.Value);
        case Kind::ScrollTo:
            return ScrollTo(step.Name);
        case Kind::Message:
            Guarded([&] { Form1->HandleServerMessage(step.Name); });
            return true;
        case Kind::MessageFile: {
            QString payload;
            if (!ReadPayload(step.Name, payload)) return false;
            Guarded([&] { Form1->HandleServerMessage(payload); });
            return true;
        }
        case Kind::AnimateMs:
            AdvanceAnimations(step.Name);
            return true;
        case Kind::Refresh:
            RefreshStatus();
            return true;
        case Kind::Keyboard:
            return ShowKeyboard(step.Name, step.Value);
        case Kind::Download:
            return FinishDownload(arrive, dataFolder);
        case Kind::Progress:
            ShowProgress(step.Name, step.Value);
            return true;
        case Kind::Resize:
            Form1->SetClientWidth(step.Name.toInt());
            Form1->SetClientHeight(step.Value.toInt());
            ServeEvents();
            return true;
    }
    return false;
}

// Steps that need the form laid out: messages and taps (texts sized to their width, as the notice
// and the slot dialog, are measured as shown; only a shown control is tapped) and scrolls (the
// content's extent).
bool NeedsLayout(const ShootStep& step) {
    using Kind = ShootStep::Kind;
    return step.What == Kind::Message || step.What == Kind::MessageFile || step.What == Kind::ScrollTo ||
           step.What == Kind::Refresh || step.What == Kind::Click || step.What == Kind::LongTap ||
           step.What == Kind::Keyboard || step.What == Kind::Drag || step.What == Kind::Pick ||
           step.What == Kind::Download || step.What == Kind::Progress || step.What == Kind::Resize;
}

int Shoot(const ShootOptions& o, const QString& dataFolder, const std::function<bool()>& arrive) {
    AnimationTicker::SetManualClock(true);
    int reported = 0;
    Application->OnException = [&](const QString& text) {
        ++reported;
        Say(QStringLiteral("reported: %1").arg(text));
    };
    // A reviewer's tool, often beside a running game: it is no copy of the game, and the game's
    // one-copy rule, which counts the user's programs, would end it.
    LaunchedApps::SetCollector([](QStringList&) {});
    try {
        Application->CreateForm(Form1, BindScreens);
    } catch (const std::exception& e) {
        Say(QStringLiteral("cannot create the form: %1").arg(ExceptionText(e)));
        return 1;
    }
    ForEachComponent(Application, [](TComponent* c) {
        if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
        // A drawer opened by a step or a message is open in the picture, not on its way.
        if (auto* drawer = dynamic_cast<TMultiView*>(c)) drawer->SetDuration(0);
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
    bool shown = false;
    const auto show = [&] {
        Form1->SetVisible(true);
        ServeEvents();
        shown = true;
    };
    for (const ShootStep& step : o.Steps) {
        if (NeedsLayout(step) && !shown) show();
        if (!RunStep(step, dataFolder, arrive)) return 1;
    }
    if (shown)
        ServeEvents();
    else
        show();
    if (!o.Open.isEmpty()) {
        if (!OpenDrawer(o.Open)) return 1;
        ServeEvents();
    }
    if (o.Query && !gQueryShot) {
        Say(QStringLiteral("--query: no input query opened"));
        return 1;
    }
    QPixmap picture = o.Query ? *gQueryShot : Form1->grab();
    if (!o.Query) PaintKeyboard(picture);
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
        std::fprintf(stderr, "shoot: %s\n", e.what());
        std::fputs(kShootUsage, stderr);
        return 2;
    }
    if (options.Help) {
        std::fputs(kShootUsage, stdout);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    DataHome dataHome;
    if (!dataHome.Prepare(options.DataDir, options.Downloads())) return 1;
    gQueryWanted = options.Query;
    // Nothing of a shot reaches the desktop's password store or the speakers.
    RefusingCredentialStore noStore;
    Credentials::SetStore(&noStore);
    Sound::SetOutput([](const QString&) {});
    // Commands are shown, not sent; a query nobody can type into is cancelled as it opens.
    Net::SetCommandSink([](const QString& command) {
        std::printf("shoot: sent %s\n", command.toUtf8().constData());
        std::fflush(stdout);
    });
    TDialogService::SetOpenHook([](QDialog& query) {
        TakeQueryShot(query);
        Say(QStringLiteral("an input query opened (%1): cancelled").arg(query.windowTitle()));
        query.reject();
    });
    int rc = 1;
    {
        TApplication app(argc, argv);
        app.Initialize();
        TVKStateHandlerScope keyboardHandler;  // as the program has it: before the form, freed after
        rc = Shoot(options, dataHome.DataFolder(), [&] { return dataHome.Arrive(options.DataDir); });
        gQueryShot.reset();  // pixels go before the application does
        if (VirtualKeyboardService().IsShown()) VirtualKeyboardService().HideTestKeyboard();
        app.Shutdown();
    }
    TDialogService::SetOpenHook({});
    Net::SetCommandSink({});
    Sound::SetOutput({});
    Credentials::SetStore(nullptr);
    return rc;
}

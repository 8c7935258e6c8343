/*
 * Sends each message to the subscribers of its exact runtime type, and lets the virtual-keyboard
 * service announce keyboard changes through the default manager. Subscriptions are shared records
 * kept in one list per type. Unsubscribing only marks a record as removed. The lists are purged
 * once no delivery is running, so a listener can unsubscribe itself in the middle of a delivery.
 * The keyboard service combines a test keyboard, which counts as shown while it is up, with
 * reports from Qt's input method; reports are compared with the last state before a
 * TVKStateChangeMessage goes out.
 */
#include "ui/messages.h"

#include "platform/mainthread.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWindow>

#include <algorithm>

TVKAutoShowMode VKAutoShowMode = TVKAutoShowMode::DefinedBySystem;

TVirtualKeyboardService& VirtualKeyboardService() {
    static TVirtualKeyboardService service;
    return service;
}

namespace {
// Returns null when the application is only a QCoreApplication, and callers treat that as having
// no keyboard.
QInputMethod* PlatformKeyboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::inputMethod()
                                                                        : nullptr;
}
}  // namespace

bool TVirtualKeyboardService::IsShown() const {
    if (FTestShown) return true;
    const QInputMethod* keyboard = PlatformKeyboard();
    return keyboard && keyboard->isVisible();
}

bool TVirtualKeyboardService::HideVirtualKeyboard() {
    // While the test keyboard is up, hiding it comes before the platform keyboard, and the test
    // keyboard announces "hidden".
    if (FTestShown) {
        HideTestKeyboard();
        return true;
    }
    QInputMethod* keyboard = PlatformKeyboard();
    if (!keyboard || !keyboard->isVisible()) return false;
    keyboard->hide();
    return true;
}

void TVirtualKeyboardService::ShowTestKeyboard(const QRect& screenBounds) {
    FTestShown = true;
    TMessageManager::DefaultManager().SendMessage(nullptr, TVKStateChangeMessage(true, screenBounds));
}

void TVirtualKeyboardService::HideTestKeyboard() {
    FTestShown = false;
    TMessageManager::DefaultManager().SendMessage(nullptr, TVKStateChangeMessage(false, QRect()));
}

void TVirtualKeyboardService::WatchPlatformKeyboard() {
    QInputMethod* keyboard = PlatformKeyboard();
    if (FWatching || !keyboard) return;
    FWatching = true;
    // The input method lives as long as the GUI application: it is the connections' context. The
    // report runs inside the error boundary: the signal may come from outside any event.
    auto report = [this, keyboard] {
        MainThread::Guard("keyboard", [&] {
            PlatformKeyboardChanged(
                keyboard->isVisible(),
                KeyboardRectOnScreen(keyboard->keyboardRectangle(), QGuiApplication::focusWindow()));
        });
    };
    QObject::connect(keyboard, &QInputMethod::visibleChanged, keyboard, report);
    QObject::connect(keyboard, &QInputMethod::keyboardRectangleChanged, keyboard, report);
    // Clearing the flag lets a later call connect again to a new input method.
    QObject::connect(keyboard, &QObject::destroyed, keyboard, [this] { FWatching = false; });
}

void TVirtualKeyboardService::PlatformKeyboardChanged(bool visible, const QRect& screenBounds) {
    const bool shown = visible && !screenBounds.isEmpty();
    // Example: a second report of a visible keyboard at the same rectangle returns here, and so
    // does a second report of a hidden one; a visible keyboard with an empty rectangle counts as
    // hidden.
    if (shown == FPlatformShown && (!shown || screenBounds == FPlatformBounds)) return;
    FPlatformShown = shown;
    FPlatformBounds = shown ? screenBounds : QRect();
    TMessageManager::DefaultManager().SendMessage(nullptr, TVKStateChangeMessage(shown, FPlatformBounds));
}

QRect KeyboardRectOnScreen(const QRectF& windowRect, const QWindow* window) {
    if (windowRect.isEmpty()) return {};
    QRectF r = windowRect;
    // Both corners are mapped, so the size comes out in screen pixels too; with no window the
    // rectangle is taken as it is.
    if (window) r = QRectF(window->mapToGlobal(r.topLeft()), window->mapToGlobal(r.bottomRight()));
    return r.toRect();
}

TMessageManager& TMessageManager::DefaultManager() {
    static TMessageManager manager;
    return manager;
}

int TMessageManager::Subscribe(std::type_index type, Listener fn) {
    auto s = std::make_shared<Subscription>();
    // Ids start at 1 and only grow, which keeps 0 free.
    s->Id = FNextId++;
    s->Fn = std::move(fn);
    FListeners[type].push_back(s);
    return s->Id;
}

// Every type's list is searched, because an id does not record its type; a record already marked
// removed does not match.
void TMessageManager::Unsubscribe(int id, bool immediate) {
    for (auto& [type, list] : FListeners) {
        for (auto& s : list) {
            if (s->Id != id || s->Removed) continue;
            s->Removed = true;
            FHasRemoved = true;
            // Purging during a delivery would shift the indexes that the running loop reads, so it
            // is left for the end of the outermost delivery.
            if (immediate && FDelivering == 0) Purge();
            return;
        }
    }
}

void TMessageManager::Purge() {
    for (auto& [type, list] : FListeners)
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& s) { return s->Removed; }),
                   list.end());
    FHasRemoved = false;
}

void TMessageManager::SendMessage(TObject* sender, const TMessageBase& message) {
    // typeid of a polymorphic reference gives the dynamic type, so a derived message reaches only
    // the subscribers of that derived type.
    auto it = FListeners.find(typeid(message));
    if (it == FListeners.end()) return;
    // Subscriptions made during this delivery wait for the next message; the list may grow while
    // a listener runs, so it is read by index and each record is held while it runs.
    struct Depth {
        TMessageManager* m;
        explicit Depth(TMessageManager* mm) : m(mm) { ++m->FDelivering; }
        ~Depth() {
            // This runs on unwinding as well, so a listener that throws still gets the pending
            // purge done.
            if (--m->FDelivering == 0 && m->FHasRemoved) m->Purge();
        }
    } depth(this);
    const std::type_index type = it->first;
    // The count is taken once, so records appended during the delivery fall outside the loop.
    const size_t count = it->second.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Subscription> s = FListeners[type][i];
        if (!s->Removed) s->Fn(sender, message);
    }
}

void TMessageManager::SendMessage(TObject* sender, TMessageBase* message, bool dispose) {
    if (!message) return;
    // With dispose, the message is deleted after the delivery even if a listener throws; otherwise
    // the caller keeps it.
    std::unique_ptr<TMessageBase> owned(dispose ? message : nullptr);
    SendMessage(sender, static_cast<const TMessageBase&>(*message));
}

int TMessageManager::SubscriptionCount() const {
    int n = 0;
    // Records marked removed can linger until a purge, so they are skipped here.
    for (const auto& [type, list] : FListeners)
        n += static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const auto& s) { return !s->Removed; }));
    return n;
}

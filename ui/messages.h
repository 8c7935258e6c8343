#pragma once
// The message manager (publish and subscribe by message type), the on-screen keyboard messages,
// the virtual-keyboard service and the keyboard auto-show mode. All of it is main-thread only.
#include <QRect>
#include <QRectF>
#include <QSize>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class TObject;

class TMessageBase {
public:
    virtual ~TMessageBase() = default;
};

// The on-screen keyboard was shown or hidden; its rectangle is in screen pixels.
class TVKStateChangeMessage : public TMessageBase {
public:
    TVKStateChangeMessage(bool keyboardVisible, const QRect& bounds)
        : KeyboardVisible(keyboardVisible), KeyboardBounds(bounds) {}
    bool KeyboardVisible = false;
    QRect KeyboardBounds;
};

// A form's size changed; the sender is the form.
class TSizeChangedMessage : public TMessageBase {
public:
    explicit TSizeChangedMessage(const QSize& size) : Size(size) {}
    QSize Size;
};

// Delivers a message synchronously to the subscribers of its exact type, in subscription order.
// A subscriber may subscribe, unsubscribe or send from inside a delivery. An exception thrown by
// a subscriber ends that delivery and passes to the sender (who runs inside a boundary).
class TMessageManager {
public:
    static TMessageManager& DefaultManager();

    template <class T>
    using TListener = std::function<void(TObject* sender, const T& message)>;

    // Returns the subscription id (never 0).
    template <class T>
    int SubscribeToMessage(TListener<T> listener) {
        return Subscribe(typeid(T), [fn = std::move(listener)](TObject* sender, const TMessageBase& m) {
            fn(sender, static_cast<const T&>(m));
        });
    }

    // After this call the listener is never called again, not even later in a delivery that is
    // running. Deferred (the default): its record, and what the listener captured, is freed when
    // the running delivery ends, so a listener may unsubscribe itself while it runs. Immediate:
    // freed at once unless a delivery is running. An unknown id does nothing.
    void Unsubscribe(int id, bool immediate = false);

    // Delivers a message that the caller keeps.
    void SendMessage(TObject* sender, const TMessageBase& message);
    // Delivers a message that the manager owns and disposes of after the delivery.
    void SendMessage(TObject* sender, TMessageBase* message, bool dispose = true);

    int SubscriptionCount() const;  // live subscriptions of every type

private:
    using Listener = std::function<void(TObject*, const TMessageBase&)>;
    struct Subscription {
        int Id = 0;
        Listener Fn;
        bool Removed = false;
    };
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Subscription>>> FListeners;
    int FNextId = 1;
    int FDelivering = 0;  // nesting depth of running deliveries
    bool FHasRemoved = false;

    int Subscribe(std::type_index type, Listener fn);
    void Purge();
};

// The platform's on-screen keyboard: Qt's input method panel. A desktop without one never shows it
// and hiding it does nothing. Tests stand in for a keyboard with the test keyboard, which is
// reported and announced (a TVKStateChangeMessage through the default manager) as the platform's.
class TVirtualKeyboardService {
public:
    bool IsShown() const;
    // Returns whether a keyboard was hidden.
    bool HideVirtualKeyboard();

    void ShowTestKeyboard(const QRect& screenBounds);
    void HideTestKeyboard();

    // Announces the platform keyboard from now on: Qt's input method reports when its panel shows,
    // moves or hides. Signals only, so without an on-screen keyboard nothing ever runs. Needs the
    // GUI application; a second call does nothing.
    void WatchPlatformKeyboard();
    // One report of the platform keyboard (its rectangle in screen pixels). Announces "shown" when
    // it appears or moves and "hidden" once when it goes; a visible keyboard of unknown size
    // covers nothing and counts as hidden; a report that changes nothing announces nothing.
    void PlatformKeyboardChanged(bool visible, const QRect& screenBounds);

private:
    bool FTestShown = false;
    bool FWatching = false;
    bool FPlatformShown = false;
    QRect FPlatformBounds;
};
// A keyboard rectangle that Qt gives in the coordinates of `window`, in screen pixels.
class QWindow;
QRect KeyboardRectOnScreen(const QRectF& windowRect, const QWindow* window);
TVirtualKeyboardService& VirtualKeyboardService();

// When the on-screen keyboard shows itself for an input control. No effect on the desktop.
enum class TVKAutoShowMode { DefinedBySystem, Never, Always };
// Kept because the form sets it at creation; nothing on the desktop reads it.
extern TVKAutoShowMode VKAutoShowMode;

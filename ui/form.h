#pragma once
// TForm: the window. Its client area is the root of the visual tree; it fills itself, routes keys
// to the focused control and then to its own OnKeyUp, and receives the standard swipe gestures.
// When its size changes it announces a TSizeChangedMessage (itself as sender) once its children
// are laid out for the new size. TScreen: the active form and the control with the focus.
// On the desktop, Escape and the mouse's back button are the Back key (vk::HardwareBack); Escape
// while the player types into an edit only takes the focus away.
#include "ui/control.h"

class TStyleBook;

enum class TCanvasQuality { SystemDefault, HighPerformance, HighQuality };

class TForm : public TControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;
    QString ClassName() const override { return QStringLiteral("TForm"); }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& c) { setWindowTitle(c); }
    int ClientWidth() const { return int(std::lround(Width())); }
    int ClientHeight() const { return int(std::lround(Height())); }
    void SetClientWidth(int w) {
        resize(w, height());
        SetWidth(float(w));
    }
    void SetClientHeight(int h) {
        resize(width(), h);
        SetHeight(float(h));
    }
    TAlphaColor Fill() const { return FFill; }
    void SetFill(TAlphaColor c) {
        FFill = c;
        update();
    }
    TCanvasQuality Quality() const { return FQuality; }
    void SetQuality(TCanvasQuality q) { FQuality = q; }
    TStyleBook* StyleBook() const { return FStyleBook; }
    void SetStyleBook(TStyleBook* s) { FStyleBook = s; }
    QSizeF FormFactor() const { return FFormFactor; }
    void SetFormFactor(QSizeF s) { FFormFactor = s; }

    // Shrinks the window to the free area of its screen where the design size does not fit (a
    // scaled desktop is smaller in logical pixels) and moves it inside that area. Done as the window
    // opens and once more when the window manager has framed it.
    void FitToScreen();

    QPointF ScreenToClient(QPointF p) const { return mapFromGlobal(p); }
    QPointF ClientToScreen(QPointF p) const { return mapToGlobal(p); }
    // The control that holds the keyboard focus, when it is on this form.
    TControl* FocusControl() const;
    // Loads the design-time pictures of every component it owns (images, picture fills) and of
    // its style book again from their files: the content check may have brought them after the
    // form was created. A picture that code has set since stays; a file still missing keeps the
    // picture as it is.
    void ReloadDesignPictures();

    // Runs OnCreate (after the components exist) and OnDestroy (before anything is freed). A derived
    // form's destructor calls BeforeDestruction first; running it twice does nothing.
    void AfterConstruction();
    void BeforeDestruction();

    TNotifyEvent OnCreate, OnDestroy;

    // Key routing: the focused control's handler first, then the form's, unless Key became 0.
    // Returns true when the key was consumed.
    bool RouteKey(bool press, int qtKey, const QString& text, Qt::KeyboardModifiers mods);
    // The mouse's back button goes through the key routing as the Back key, never to the control
    // under the pointer. Returns true when the button was taken (the back button always is).
    bool RouteMouseButton(bool press, Qt::MouseButton button, Qt::KeyboardModifiers mods);

protected:
    void Paint(QPainter& p) override;
    void Resized() override;
    void AlignedChildren() override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void showEvent(QShowEvent*) override;
    bool event(QEvent*) override;
    // The window's place on the screen is the window manager's: only the size follows the floats.
    void ApplyGeometry() override;

private:
    bool FFramePending = false;  // the first framing after opening is still to come
    TAlphaColor FFill = TAlphaColors::Black;
    TCanvasQuality FQuality = TCanvasQuality::SystemDefault;
    TStyleBook* FStyleBook = nullptr;
    QSizeF FFormFactor{320, 480};
    bool FCreated = false, FDestroyed = false;
    bool FSizeChanged = false;  // announced when the children have been laid out for the new size
};

// What the whole screen shows: the form that is the active window and the input control that
// holds the keyboard focus (a form itself is no input control).
class TScreen {
public:
    TForm* ActiveForm() const;
    TControl* FocusControl() const;
};
TScreen& Screen();

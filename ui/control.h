#pragma once
// TControl: a QWidget that carries what the game's screens expect of a control: float position
// and size, alignment with margins and padding, its own visibility flag, opacity painted by the
// control, hit-testing, z-order as child order, and events as std::function.
#include "ui/component.h"

#include <QPointer>
#include <QWidget>

class QPainter;
class TGestureManager;
class TForm;

// Touch settings of a control: which gesture manager serves it and which gestures it takes.
struct TTouchManager {
    TGestureManager* GestureManager = nullptr;
    bool LongTap = false;       // interactive gesture
    bool StandardLeft = false;  // standard swipes
    bool StandardRight = false;
};

class TControl : public QWidget, public TFmxObject {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    QString ClassName() const override { return QStringLiteral("TControl"); }

    // --- geometry (float, in the parent's coordinates) ---
    float X() const { return FX; }
    float Y() const { return FY; }
    float Width() const { return FW; }
    float Height() const { return FH; }
    QPointF Position() const { return {FX, FY}; }
    QRectF BoundsRect() const { return {FX, FY, FW, FH}; }
    QRectF LocalRect() const { return {0, 0, FW, FH}; }
    void SetX(float v) { SetBounds(v, FY, FW, FH); }
    void SetY(float v) { SetBounds(FX, v, FW, FH); }
    void SetPosition(QPointF p) { SetBounds(float(p.x()), float(p.y()), FW, FH); }
    void SetWidth(float v) { SetBounds(FX, FY, v, FH); }
    void SetHeight(float v) { SetBounds(FX, FY, FW, v); }
    void SetSize(QSizeF s) { SetBounds(FX, FY, float(s.width()), float(s.height())); }
    void SetBounds(float x, float y, float w, float h);
    void SetBoundsRect(const QRectF& r) {
        SetBounds(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
    }
    // Rectangle in the form's coordinates, and conversions.
    QRectF AbsoluteRect() const;
    QPointF LocalToAbsolute(QPointF p) const;
    QPointF AbsoluteToLocal(QPointF p) const;

    // --- alignment ---
    TAlignLayout Align() const { return FAlign; }
    void SetAlign(TAlignLayout a);
    const TBounds& Margins() const { return FMargins; }
    void SetMargins(const TBounds& m);
    const TBounds& Padding() const { return FPadding; }
    void SetPadding(const TBounds& p);
    // Scale alignment: the control's rectangle is given in a design space of this size and follows
    // the parent's size proportionally on both axes. Without it the parent's size at the first
    // layout is the design size.
    void SetScaleBase(QSizeF designParentSize);
    // Lays out the aligned children now (or when the update ends).
    void Realign();
    void RealignTree();            // this control and every descendant
    static void BeginUpdateAll();  // suspend all realigns (form creation)
    static void EndUpdateAll();    // and catch up: top-levels realign their whole tree

    // --- visibility, enabling, opacity ---
    bool Visible() const { return FVisible; }  // the control's own flag
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool ParentedVisible() const;  // own flag and every ancestor's
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool AbsoluteEnabled() const;
    float Opacity() const { return FOpacity; }
    void SetOpacity(float v);
    float AbsoluteOpacity() const;
    float RotationAngle() const { return FRotation; }
    void SetRotationAngle(float v);

    // --- input ---
    bool HitTest() const { return FHitTest; }
    void SetHitTest(bool v);
    bool CanFocus() const { return FCanFocus; }
    void SetCanFocus(bool v);
    virtual void SetFocus();
    virtual void ResetFocus();
    virtual bool IsFocused() const;
    // The player types into it while it has the focus (an edit that is not read-only).
    virtual bool TakesTyping() const { return false; }
    TTouchManager& Touch() { return FTouch; }
    const TTouchManager& Touch() const { return FTouch; }

    // --- z-order ---
    void BringToFront();
    void SendToBack();

    // --- misc ---
    // The hint as given, whole (a row's hint may go back to the server with its action); the
    // pointer's tip shows a page of it, the rest cut with "…".
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& h);
    QString ShownHint() const;
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v);
    const QString& StyleLookup() const { return FStyleLookup; }
    void SetStyleLookup(const QString& s) { FStyleLookup = s; }
    virtual void ApplyStyleLookup() {}
    // False: child controls may stick out of this control's rectangle and stay visible and tappable
    // there (the widget grows over them; only its own rectangle is painted and hit).
    bool ClipChildren() const { return FClipChildren; }
    void SetClipChildren(bool v);
    TForm* Root() const;  // the form this control sits on

    // Animated properties by path ("Position.Y", "Opacity", "Width", ...). Derived controls add theirs.
    virtual bool GetFloatProperty(const QString& path, float& value) const;
    virtual bool SetFloatProperty(const QString& path, float value);

    // Raises the click as a tap would (also used by tests and by the program's own code paths).
    virtual void Click();

    // --- events ---
    TNotifyEvent OnClick, OnDblClick, OnResize, OnPainting;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TTapEvent OnTap;
    TGestureEvent OnGesture;
    TKeyEvent OnKeyDown, OnKeyUp;

    // Called by the gesture recogniser; returns whether a handler took it.
    virtual bool DoGesture(const TGestureEventInfo& info);
    // Called by the form's key routing.
    virtual void DoKeyDown(quint16& key, QChar& keyChar, TShiftState shift);
    virtual void DoKeyUp(quint16& key, QChar& keyChar, TShiftState shift);

    // Suppresses the click of the current press (a long tap or a scroll took it), also where the
    // press was handed on to.
    virtual void CancelPendingClick();

    // The widget that hosts this control's child controls (a scroll box hosts them in its content).
    virtual QWidget* ChildHost() { return this; }

protected:
    // Paints the control's own content in local coordinates; opacity and rotation are set already.
    virtual void Paint(QPainter&) {}
    // Whether the control draws anything (layouts do not; they skip the paint event).
    virtual bool Paints() const { return true; }
    // Called after the size changed (before children are realigned).
    virtual void Resized() {}
    // The rectangle inside which aligned children are laid out (local, before padding).
    virtual QRectF ContentRect() const { return LocalRect(); }
    // ContentRect less the padding: where aligned children go (and Scale's design frame).
    QRectF AlignFrame() const;
    // Positions the QWidget for a new float rectangle.
    virtual void ApplyGeometry();
    // Called after the children were laid out (a scroll box sizes its content here).
    virtual void AlignedChildren() {}
    // Lets a child's aligned rectangle be decided by the container (grid panels).
    virtual bool PlaceChild(TControl*) { return false; }
    // A container that scrolls its content shows a centred child higher than itself from the
    // child's top, so that all of it can be scrolled into view.
    virtual bool ScrollsContent() const { return false; }
    virtual void DoRealign();
    // For derived classes that lay out a child themselves.
    void SetChildBounds(TControl* child, const QRectF& r) { child->SetBoundsInternal(r); }

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    bool event(QEvent*) override;

    void ChildAdded(TFmxObject*) override;
    void ChildRemoved(TFmxObject*) override;
    void ChildOrderChanged() override;
    void ParentChanged() override;

    // Fires an event handler inside the error boundary.
    template <class F, class... A>
    static void Fire(const F& handler, A&&... args) {
        // A copy: the handler may free the object that holds it.
        if (handler) FireGuarded([&, h = handler] { h(std::forward<A>(args)...); });
    }
    static void FireGuarded(const std::function<void()>& fn);
    void ParentRealign();  // the parent lays out again when this child's alignment matters

private:
    float FX = 0, FY = 0, FW = 0, FH = 0;
    TAlignLayout FAlign = TAlignLayout::None;
    TBounds FMargins, FPadding;
    QRectF FScaleRect;  // the rectangle in design space (Scale alignment)
    QSizeF FScaleBase;  // the design space; empty until known
    bool FVisible = true, FEnabled = true, FHitTest = true, FCanFocus = false, FShowHint = false;
    bool FClipChildren = true;
    float FOpacity = 1, FRotation = 0;
    QString FHint, FStyleLookup;
    TTouchManager FTouch;
    bool FPressed = false;
    bool FInRealign = false, FNeedsRealign = false, FAligning = false;
    QPointer<QWidget> FForward;  // where the current press of a control that does not hit-test went
    void SetBoundsInternal(const QRectF& r);
    void Restack();
    void ForwardMouse(QMouseEvent* e);
    void ChildExtentChanged();  // an unclipping parent follows its children
    void UpdateMask();
    friend class TForm;
};

// A layout draws nothing; with hit-testing on it takes taps (tap zones).
class TLayout : public TControl {
public:
    explicit TLayout(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TLayout"); }

protected:
    bool Paints() const override { return false; }
};

// Suspends realigns for a scope and catches up at its end, also when the scope is left by an
// exception (a failed bitmap load during form creation must not leave every layout frozen).
struct TUpdateAllScope {
    TUpdateAllScope() { TControl::BeginUpdateAll(); }
    ~TUpdateAllScope();
    TUpdateAllScope(const TUpdateAllScope&) = delete;
    TUpdateAllScope& operator=(const TUpdateAllScope&) = delete;
};

// The component layer's key code for a Qt key.
quint16 VirtualKeyFromQt(int qtKey);
TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);

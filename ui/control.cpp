#include "ui/control.h"

#include "platform/mainthread.h"
#include "ui/form.h"
#include "ui/strings.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
int gUpdateDepth = 0;  // BeginUpdateAll nesting: realigns wait while above zero

bool Stacks(TAlignLayout a) {
    switch (a) {
        case TAlignLayout::Top:
        case TAlignLayout::Bottom:
        case TAlignLayout::Left:
        case TAlignLayout::Right:
        case TAlignLayout::MostTop:
        case TAlignLayout::MostBottom:
        case TAlignLayout::MostLeft:
        case TAlignLayout::MostRight:
        case TAlignLayout::Horizontal:
        case TAlignLayout::Vertical:
            return true;
        default:
            return false;
    }
}
}  // namespace

TControl::TControl(TComponent* AOwner) : QWidget(nullptr), TFmxObject(AOwner) {
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
}

TControl::~TControl() {
    BeginDestroy();
    // Leave a living parent while still a whole control, so that its layout closes the gap.
    if (Parent() && !Parent()->Destroying()) SetParent(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void TControl::SetBounds(float x, float y, float w, float h) {
    w = std::max(0.f, w);
    h = std::max(0.f, h);
    if (x == FX && y == FY && w == FW && h == FH) return;
    if (FAlign == TAlignLayout::Scale && !FAligning && !FScaleBase.isEmpty()) {
        // Code that moves a scaled control moves its design rectangle with it.
        TControl* p = ParentControl();
        QRectF c = p ? p->AlignFrame() : QRectF();
        if (p && c.width() > 0 && c.height() > 0) {
            double sx = FScaleBase.width() / c.width(), sy = FScaleBase.height() / c.height();
            FScaleRect = QRectF((x - c.x()) * sx, (y - c.y()) * sy, w * sx, h * sy);
        }
    }
    bool moved = x != FX || y != FY;
    bool resized = w != FW || h != FH;
    FX = x, FY = y, FW = w, FH = h;
    ApplyGeometry();
    if (resized) {
        Resized();
        Fire(OnResize, this);
        Realign();
    }
    if (!FAligning && FAlign != TAlignLayout::None && (resized || (moved && Stacks(FAlign)))) ParentRealign();
}

void TControl::SetBoundsInternal(const QRectF& r) {
    FAligning = true;
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{FAligning};
    SetBounds(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
}

namespace {
// A coordinate in whole pixels, held inside what a widget can take: sizes from outside input
// (a bar's fill) must not wrap the integer.
int Pixel(double v) {
    return int(std::lround(std::clamp(v, -double(QWIDGETSIZE_MAX), double(QWIDGETSIZE_MAX))));
}
}  // namespace

void TControl::ApplyGeometry() {
    int l = Pixel(FX), t = Pixel(FY);
    int r = Pixel(double(FX) + FW), b = Pixel(double(FY) + FH);
    int w = std::max(0, r - l), h = std::max(0, b - t);
    if (!FClipChildren) {
        // Grow over the children that stick out to the right or below; the mask keeps the rest
        // of the grown area transparent to taps and paint.
        for (TFmxObject* o : ChildList())
            if (auto* c = dynamic_cast<TControl*>(o); c && c->FVisible) {
                w = std::max(w, int(std::lround(c->FX + c->FW)));
                h = std::max(h, int(std::lround(c->FY + c->FH)));
            }
    }
    setGeometry(l, t, w, h);
    if (!FClipChildren) UpdateMask();
    if (TControl* p = ParentControl(); p && !p->FClipChildren) p->ChildExtentChanged();
}

void TControl::SetClipChildren(bool v) {
    if (v == FClipChildren) return;
    FClipChildren = v;
    if (v) clearMask();
    ApplyGeometry();
}

void TControl::ChildExtentChanged() {
    ApplyGeometry();
}

void TControl::UpdateMask() {
    QRegion region(0, 0, int(std::lround(FW)), int(std::lround(FH)));
    for (TFmxObject* o : ChildList())
        if (auto* c = dynamic_cast<TControl*>(o); c && c->FVisible) region += c->geometry();
    if (region == QRegion(rect()))
        clearMask();
    else
        setMask(region);
}

QRectF TControl::AbsoluteRect() const {
    return QRectF(LocalToAbsolute({0, 0}), QSizeF(FW, FH));
}

QPointF TControl::LocalToAbsolute(QPointF p) const {
    for (const TControl* c = this; c && !dynamic_cast<const TForm*>(c); c = c->ParentControl()) {
        p += QPointF(c->FX, c->FY);
        if (TControl* pc = c->ParentControl()) {
            // A container whose host widget scrolls (scroll boxes) shifts its children.
            QWidget* host = const_cast<TControl*>(pc)->ChildHost();
            if (host != pc) p += host->mapTo(const_cast<TControl*>(pc), QPoint(0, 0));
        }
    }
    return p;
}

QPointF TControl::AbsoluteToLocal(QPointF p) const {
    return p - LocalToAbsolute({0, 0});
}

// ---------------------------------------------------------------------------------------------
// Alignment

void TControl::SetAlign(TAlignLayout a) {
    if (a == FAlign) return;
    TAlignLayout old = FAlign;
    FAlign = a;
    if (a == TAlignLayout::Scale) {
        TControl* p = ParentControl();
        QRectF frame = p ? p->AlignFrame() : QRectF();
        FScaleRect = BoundsRect().translated(-frame.topLeft());
        if (FScaleBase.isEmpty() && frame.width() > 0 && frame.height() > 0) FScaleBase = frame.size();
    }
    if (old != TAlignLayout::None || a != TAlignLayout::None) ParentRealign();
}

void TControl::SetScaleBase(QSizeF s) {
    FScaleBase = s;
    if (FAlign == TAlignLayout::Scale) {
        TControl* p = ParentControl();
        FScaleRect = BoundsRect().translated(p ? -p->AlignFrame().topLeft() : QPointF());
        ParentRealign();
    }
}

void TControl::SetMargins(const TBounds& m) {
    if (m == FMargins) return;
    FMargins = m;
    if (FAlign != TAlignLayout::None) ParentRealign();
}

void TControl::SetPadding(const TBounds& p) {
    if (p == FPadding) return;
    FPadding = p;
    Realign();
}

void TControl::ParentRealign() {
    if (TControl* p = ParentControl()) p->Realign();
}

void TControl::BeginUpdateAll() {
    ++gUpdateDepth;
}

void TControl::EndUpdateAll() {
    if (gUpdateDepth > 0) --gUpdateDepth;
    if (gUpdateDepth == 0) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* c = dynamic_cast<TControl*>(w)) c->RealignTree();
        }
    }
}

TUpdateAllScope::~TUpdateAllScope() {
    MainThread::Guard("realign", [] { TControl::EndUpdateAll(); });
}

void TControl::RealignTree() {
    Realign();
    for (TFmxObject* o : ChildList())
        if (auto* c = dynamic_cast<TControl*>(o)) c->RealignTree();
}

void TControl::Realign() {
    if (gUpdateDepth > 0) {
        FNeedsRealign = true;
        return;
    }
    if (FInRealign) {
        FNeedsRealign = true;
        return;
    }
    FInRealign = true;
    // A layout that throws must not leave the control unable to realign again.
    struct Reset {
        TControl* c;
        ~Reset() { c->FInRealign = c->FNeedsRealign = false; }
    } reset{this};
    int rounds = 0;
    do {
        FNeedsRealign = false;
        DoRealign();
    } while (FNeedsRealign && ++rounds < 4);
}

QRectF TControl::AlignFrame() const {
    return ContentRect().adjusted(FPadding.Left, FPadding.Top, -FPadding.Right, -FPadding.Bottom);
}

void TControl::DoRealign() {
    QRectF area = AlignFrame();
    const QRectF full = area;
    std::vector<TControl*> kids;
    for (TFmxObject* o : ChildList())
        if (auto* c = dynamic_cast<TControl*>(o)) kids.push_back(c);

    auto place = [&](TControl* c, QRectF r) { c->SetBoundsInternal(r); };
    auto take = [&](std::initializer_list<TAlignLayout> which, auto sortKey, auto apply) {
        std::vector<TControl*> set;
        for (TControl* c : kids)
            if (c->FVisible && std::find(which.begin(), which.end(), c->FAlign) != which.end())
                set.push_back(c);
        std::stable_sort(set.begin(), set.end(),
                         [&](TControl* a, TControl* b) { return sortKey(a) < sortKey(b); });
        for (TControl* c : set) apply(c);
    };
    const auto& m = [](TControl* c) -> const TBounds& { return c->FMargins; };

    // Grid panels and similar containers place their own children.
    std::vector<TControl*> rest;
    for (TControl* c : kids)
        if (!PlaceChild(c)) rest.push_back(c);
    kids.swap(rest);

    auto top = [&](TControl* c) {
        const TBounds& mg = m(c);
        place(c, {area.left() + mg.Left, area.top() + mg.Top, area.width() - mg.Left - mg.Right, c->FH});
        area.setTop(area.top() + c->FH + mg.Top + mg.Bottom);
    };
    auto bottom = [&](TControl* c) {
        const TBounds& mg = m(c);
        place(c, {area.left() + mg.Left, area.bottom() - mg.Bottom - c->FH, area.width() - mg.Left - mg.Right,
                  c->FH});
        area.setBottom(area.bottom() - c->FH - mg.Top - mg.Bottom);
    };
    auto left = [&](TControl* c) {
        const TBounds& mg = m(c);
        place(c, {area.left() + mg.Left, area.top() + mg.Top, c->FW, area.height() - mg.Top - mg.Bottom});
        area.setLeft(area.left() + c->FW + mg.Left + mg.Right);
    };
    auto right = [&](TControl* c) {
        const TBounds& mg = m(c);
        place(c, {area.right() - mg.Right - c->FW, area.top() + mg.Top, c->FW,
                  area.height() - mg.Top - mg.Bottom});
        area.setRight(area.right() - c->FW - mg.Left - mg.Right);
    };
    auto byY = [](TControl* c) { return c->FY; };
    auto byYDesc = [](TControl* c) { return -(c->FY + c->FH); };
    auto byX = [](TControl* c) { return c->FX; };
    auto byXDesc = [](TControl* c) { return -(c->FX + c->FW); };

    take({TAlignLayout::MostTop}, byY, top);
    take({TAlignLayout::MostBottom}, byYDesc, bottom);
    take({TAlignLayout::MostLeft}, byX, left);
    take({TAlignLayout::MostRight}, byXDesc, right);
    take({TAlignLayout::Top}, byY, top);
    take({TAlignLayout::Bottom}, byYDesc, bottom);
    take({TAlignLayout::Left}, byX, left);
    take({TAlignLayout::Right}, byXDesc, right);

    for (TControl* c : kids) {
        if (!c->FVisible && c->FAlign != TAlignLayout::Scale && c->FAlign != TAlignLayout::Contents) continue;
        const TBounds& mg = m(c);
        switch (c->FAlign) {
            case TAlignLayout::Client:
                place(c, area.adjusted(mg.Left, mg.Top, -mg.Right, -mg.Bottom));
                break;
            case TAlignLayout::Contents:
                place(c, QRectF(ContentRect()).adjusted(mg.Left, mg.Top, -mg.Right, -mg.Bottom));
                break;
            case TAlignLayout::Center: {
                qreal y = area.center().y() - c->FH / 2;
                if (ScrollsContent()) y = std::max(area.top(), y);
                place(c, {area.center().x() - c->FW / 2, y, c->FW, c->FH});
                break;
            }
            case TAlignLayout::VertCenter:
                place(c, {area.left() + mg.Left, area.center().y() - c->FH / 2,
                          area.width() - mg.Left - mg.Right, c->FH});
                break;
            case TAlignLayout::HorzCenter:
                place(c, {area.center().x() - c->FW / 2, area.top() + mg.Top, c->FW,
                          area.height() - mg.Top - mg.Bottom});
                break;
            case TAlignLayout::Horizontal:
                place(c, {area.left() + mg.Left, c->FY, area.width() - mg.Left - mg.Right, c->FH});
                break;
            case TAlignLayout::Vertical:
                place(c, {c->FX, area.top() + mg.Top, c->FW, area.height() - mg.Top - mg.Bottom});
                break;
            case TAlignLayout::Fit: {
                QRectF a = area.adjusted(mg.Left, mg.Top, -mg.Right, -mg.Bottom);
                if (c->FW > 0 && c->FH > 0 && a.width() > 0 && a.height() > 0) {
                    double k = std::min(a.width() / c->FW, a.height() / c->FH);
                    QSizeF s(c->FW * k, c->FH * k);
                    place(c, QRectF(a.center() - QPointF(s.width() / 2, s.height() / 2), s));
                }
                break;
            }
            case TAlignLayout::Scale: {
                if (full.width() <= 0 || full.height() <= 0) break;
                if (c->FScaleBase.isEmpty()) {
                    c->FScaleBase = full.size();
                    c->FScaleRect = c->BoundsRect().translated(-full.topLeft());
                }
                double sx = full.width() / c->FScaleBase.width(), sy = full.height() / c->FScaleBase.height();
                const QRectF& d = c->FScaleRect;
                place(c, {full.x() + d.x() * sx, full.y() + d.y() * sy, d.width() * sx, d.height() * sy});
                break;
            }
            default:
                break;
        }
    }
    AlignedChildren();
}

// ---------------------------------------------------------------------------------------------
// Visibility, enabling, opacity

void TControl::SetVisible(bool v) {
    if (v == FVisible) return;
    FVisible = v;
    // A control without a parent stays a plain object: showing it must not open a window.
    if (parentWidget() || dynamic_cast<TForm*>(this)) QWidget::setVisible(v);
    if (TControl* p = ParentControl(); p && !p->FClipChildren) p->ChildExtentChanged();
    if (FAlign != TAlignLayout::None) ParentRealign();
    if (v) Realign();
}

bool TControl::ParentedVisible() const {
    for (const TControl* c = this; c; c = c->ParentControl()) {
        if (!c->FVisible) return false;
        if (dynamic_cast<const TForm*>(c)) break;
    }
    return true;
}

void TControl::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    QWidget::setEnabled(v);
    update();
}

bool TControl::AbsoluteEnabled() const {
    for (const TControl* c = this; c; c = c->ParentControl())
        if (!c->FEnabled) return false;
    return true;
}

void TControl::SetOpacity(float v) {
    v = std::clamp(v, 0.f, 1.f);
    if (v == FOpacity) return;
    FOpacity = v;
    update();
}

float TControl::AbsoluteOpacity() const {
    float o = 1;
    for (const TControl* c = this; c; c = c->ParentControl()) o *= c->FOpacity;
    return o;
}

void TControl::SetRotationAngle(float v) {
    if (v == FRotation) return;
    FRotation = v;
    update();
}

// ---------------------------------------------------------------------------------------------
// Input

void TControl::SetHitTest(bool v) {
    FHitTest = v;
}

namespace {
// The first widget from w up to its window that takes the focus on a click, as Qt picks it.
void GiveClickFocus(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow()) return;
    }
}
}  // namespace

// A control that does not hit-test lets the tap through to whatever lies below it, as if it were
// not there: a sibling behind it or its parent. Its children still take their own taps (Qt's
// transparency attribute would hide them too, so the press is handed on instead). The rest of the
// press goes to the same receiver.
void TControl::ForwardMouse(QMouseEvent* e) {
    QWidget* target = FForward.data();
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick || !target) {
        // Look past every control at the point that does not hit-test, not just this one: two such
        // controls above each other would otherwise hand the press back and forth for ever.
        QWidget* win = window();
        QPoint at = win->mapFromGlobal(e->globalPosition()).toPoint();
        std::vector<QWidget*> passed;
        target = this;
        for (auto* c = this; c && c != win && !c->FHitTest; c = dynamic_cast<TControl*>(target)) {
            c->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            passed.push_back(c);
            target = win->childAt(at);
            if (!target) target = win;
        }
        for (QWidget* w : passed) w->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        FForward = target;
    }
    if (target == this) return e->ignore();
    QMouseEvent copy(e->type(), target->mapFromGlobal(e->globalPosition()), e->scenePosition(),
                     e->globalPosition(), e->button(), e->buttons(), e->modifiers());
    // Forget the receiver first: the click handler may free this control.
    if (e->type() == QEvent::MouseButtonRelease && !e->buttons()) FForward = nullptr;
    e->accept();
    // Qt gives the focus only for a press from the window system, which the copy is not: the
    // receiver takes it as it would from such a press.
    if (e->type() == QEvent::MouseButtonPress) GiveClickFocus(target);
    QCoreApplication::sendEvent(target, &copy);
}

void TControl::CancelPendingClick() {
    FPressed = false;
    if (auto* c = dynamic_cast<TControl*>(FForward.data()); c && c != this) c->CancelPendingClick();
}

void TControl::SetCanFocus(bool v) {
    FCanFocus = v;
    setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
}

void TControl::SetFocus() {
    if (FCanFocus) setFocus(Qt::OtherFocusReason);
}

void TControl::ResetFocus() {
    if (IsFocused()) {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    }
}

bool TControl::IsFocused() const {
    QWidget* f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f));
}

void TControl::SetHint(const QString& h) {
    FHint = h;
    if (FShowHint) setToolTip(ShownHint());
}

void TControl::SetShowHint(bool v) {
    FShowHint = v;
    setToolTip(v ? ShownHint() : QString());
}

QString TControl::ShownHint() const {
    return StringsText::Bounded(FHint, ShownLength::Description);
}

void TControl::FireGuarded(const std::function<void()>& fn) {
    MainThread::Guard("event", fn);
}

void TControl::Click() {
    QPointer<QWidget> alive(this);  // a click handler may free its own control
    Fire(OnClick, this);
    if (alive) Fire(OnTap, this, QPointF(FW / 2, FH / 2));
}

bool TControl::DoGesture(const TGestureEventInfo& info) {
    if (!OnGesture) return false;
    bool handled = false;
    Fire(OnGesture, this, info, handled);
    return handled;
}

void TControl::DoKeyDown(quint16& key, QChar& keyChar, TShiftState shift) {
    Fire(OnKeyDown, this, key, keyChar, shift);
}
void TControl::DoKeyUp(quint16& key, QChar& keyChar, TShiftState shift) {
    Fire(OnKeyUp, this, key, keyChar, shift);
}

static TMouseButton ButtonOf(Qt::MouseButton b) {
    return b == Qt::RightButton    ? TMouseButton::Right
           : b == Qt::MiddleButton ? TMouseButton::Middle
                                   : TMouseButton::Left;
}

// Mouse coordinates of a host widget are translated into this control's coordinates.
void TControl::mousePressEvent(QMouseEvent* e) {
    if (!FHitTest) return ForwardMouse(e);
    if (!AbsoluteEnabled()) return e->ignore();
    if (e->button() == Qt::LeftButton) FPressed = true;
    QPointF p = e->position();
    Fire(OnMouseDown, this, ButtonOf(e->button()), ShiftFromQt(e->modifiers(), e->buttons()), float(p.x()),
         float(p.y()));
    e->accept();
}

void TControl::mouseMoveEvent(QMouseEvent* e) {
    if (!FHitTest) return ForwardMouse(e);
    QPointF p = e->position();
    Fire(OnMouseMove, this, ShiftFromQt(e->modifiers(), e->buttons()), float(p.x()), float(p.y()));
    e->accept();
}

void TControl::mouseReleaseEvent(QMouseEvent* e) {
    if (!FHitTest) return ForwardMouse(e);
    QPointF p = e->position();
    bool click = FPressed && e->button() == Qt::LeftButton && LocalRect().contains(p);
    FPressed = false;
    Fire(OnMouseUp, this, ButtonOf(e->button()), ShiftFromQt(e->modifiers(), e->buttons()), float(p.x()),
         float(p.y()));
    if (click && AbsoluteEnabled()) Click();
    e->accept();
}

// The second press of a double click: a control with a double-click handler gets that event in
// place of the second click; any other control clicks again on the release.
void TControl::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!FHitTest) return ForwardMouse(e);
    if (e->button() == Qt::LeftButton) {
        FPressed = !OnDblClick;
        Fire(OnDblClick, this);
    }
    e->accept();
}

bool TControl::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && !FShowHint) return true;
    return QWidget::event(e);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TControl::paintEvent(QPaintEvent*) {
    if (!Paints()) return;
    float o = AbsoluteOpacity();
    if (o <= 0) return;
    QPainter p(this);
    if (!FClipChildren) p.setClipRect(QRectF(0, 0, FW, FH));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(o);
    if (FRotation != 0) {
        QPointF c(width() / 2.0, height() / 2.0);
        p.translate(c);
        p.rotate(FRotation);
        p.translate(-c);
    }
    Fire(OnPainting, this);
    Paint(p);
}

// ---------------------------------------------------------------------------------------------
// Tree and z-order

void TControl::ParentChanged() {
    TControl* pc = ParentControl();
    // Qt drops the focus of a widget that gets a new parent; a control that moves inside its
    // window keeps it (the on-screen keyboard handler moves the focused edit with the form's content).
    QPointer<QWidget> focused = QApplication::focusWidget();
    const bool keepFocus =
        focused && (focused == this || isAncestorOf(focused)) && pc && pc->window() == window();
    QWidget::setParent(pc ? pc->ChildHost() : nullptr);
    ApplyGeometry();
    if (pc) QWidget::setVisible(FVisible);
    if (keepFocus && focused && QApplication::focusWidget() != focused)
        focused->setFocus(Qt::OtherFocusReason);
}

void TControl::ChildAdded(TFmxObject* child) {
    if (auto* c = dynamic_cast<TControl*>(child); c && c->FAlign != TAlignLayout::None) Realign();
}

void TControl::ChildRemoved(TFmxObject* child) {
    if (!FClipChildren) ChildExtentChanged();
    if (auto* c = dynamic_cast<TControl*>(child); c && c->FAlign != TAlignLayout::None) Realign();
}

void TControl::ChildOrderChanged() {
    Restack();
}

void TControl::Restack() {
    for (TFmxObject* o : ChildList())
        if (auto* c = dynamic_cast<TControl*>(o)) c->raise();
}

void TControl::BringToFront() {
    if (TFmxObject* p = Parent()) {
        p->MoveChild(this, p->ChildrenCount() - 1);
    }
}

void TControl::SendToBack() {
    if (TFmxObject* p = Parent()) p->MoveChild(this, 0);
}

TForm* TControl::Root() const {
    for (const TControl* c = this; c; c = c->ParentControl())
        if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Animated properties

bool TControl::GetFloatProperty(const QString& path, float& v) const {
    if (path == u"Position.X")
        v = FX;
    else if (path == u"Position.Y")
        v = FY;
    else if (path == u"Width" || path == u"Size.Width")
        v = FW;
    else if (path == u"Height" || path == u"Size.Height")
        v = FH;
    else if (path == u"Opacity")
        v = FOpacity;
    else if (path == u"RotationAngle")
        v = FRotation;
    else
        return false;
    return true;
}

bool TControl::SetFloatProperty(const QString& path, float v) {
    if (path == u"Position.X")
        SetX(v);
    else if (path == u"Position.Y")
        SetY(v);
    else if (path == u"Width" || path == u"Size.Width")
        SetWidth(v);
    else if (path == u"Height" || path == u"Size.Height")
        SetHeight(v);
    else if (path == u"Opacity")
        SetOpacity(v);
    else if (path == u"RotationAngle")
        SetRotationAngle(v);
    else
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------

TLayout::TLayout(TComponent* AOwner) : TControl(AOwner) {
    SetHitTest(false);
}

quint16 VirtualKeyFromQt(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return quint16('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return quint16('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return quint16(112 + (k - Qt::Key_F1));
    switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return vk::Return;
        case Qt::Key_Backspace:
            return vk::Back;
        case Qt::Key_Tab:
            return vk::Tab;
        case Qt::Key_Escape:
            return vk::Escape;
        case Qt::Key_Space:
            return vk::Space;
        case Qt::Key_Left:
            return vk::Left;
        case Qt::Key_Up:
            return vk::Up;
        case Qt::Key_Right:
            return vk::Right;
        case Qt::Key_Down:
            return vk::Down;
        case Qt::Key_Delete:
            return vk::Delete;
        case Qt::Key_Back:
            return vk::HardwareBack;
        default:
            return 0;
    }
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s;
    s.Shift = mods & Qt::ShiftModifier;
    s.Ctrl = mods & Qt::ControlModifier;
    s.Alt = mods & Qt::AltModifier;
    s.Left = buttons & Qt::LeftButton;
    s.Right = buttons & Qt::RightButton;
    s.Middle = buttons & Qt::MiddleButton;
    return s;
}

#include "ui/scrollbox.h"

#include "ui/gestures.h"

#include <QScreen>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// The content widget is far taller than any content, so that children are never clipped by it;
// the scroll range comes from the children, not from this size.
constexpr int kContentHeight = 1 << 22;
constexpr float kWheelStep = 48;  // pixels per wheel notch
}  // namespace

bool TAniCalculations::LowVelocity() const {
    if (!FTarget || !QScroller::hasScroller(FTarget)) return true;
    QScroller* s = QScroller::scroller(FTarget);
    if (s->state() == QScroller::Inactive || s->state() == QScroller::Pressed) return true;
    // The scroller measures in metres per second, on the screen's physical resolution.
    QScreen* screen = FTarget->screen();
    qreal dpi = screen ? screen->physicalDotsPerInchY() : 96;
    return s->velocity().manhattanLength() * dpi / 0.0254 < LowVelocityLimit;
}

void StyleThinScrollBar(QScrollBar* bar) {
    bar->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: %1px; margin: 0; }")
            .arg(kThinScrollBarWidth) +
        QStringLiteral(
            "QScrollBar::handle:vertical { background: rgba(212, 175, 55, 150); border-radius: 3px; "
            "min-height: 24px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

TCustomScrollBox::TCustomScrollBox(TComponent* AOwner)
    : TControl(AOwner), FContent(new QWidget(this)), FBar(new QScrollBar(Qt::Vertical, this)), FAni(this) {
    StyleThinScrollBar(FBar);
    FBar->hide();
    QObject::connect(FBar, &QScrollBar::valueChanged, FBar, [this](int v) { SetOffset(float(v)); });
    QScroller::grabGesture(this, QScroller::LeftMouseButtonGesture);
    QScrollerProperties props = QScroller::scroller(this)->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QScrollerProperties::OvershootAlwaysOff);
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QScrollerProperties::OvershootAlwaysOff);
    // The press reaches the child at once: Qt's delayed copy of it carries device-pixel positions
    // when the screen is scaled, so the child would judge the release to lie outside itself.
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    QScroller::scroller(this)->setScrollerProperties(props);
    QObject::connect(QScroller::scroller(this), &QScroller::stateChanged, FBar, [this](QScroller::State s) {
        if (s == QScroller::Dragging) CancelChildPress();
    });
    SetBounds(0, 0, 200, 200);
}

TCustomScrollBox::~TCustomScrollBox() {
    QScroller::ungrabGesture(this);
    for (TFmxObject* o : ChildList())
        if (auto* c = dynamic_cast<TControl*>(o)) c->removeEventFilter(this);
    delete FBar;
}

void TCustomScrollBox::ApplyGeometry() {
    TControl::ApplyGeometry();
    PlaceContent();
    UpdateRange();
}

void TCustomScrollBox::PlaceContent() {
    FContent->setGeometry(0, -int(std::lround(FOffset)), std::max(0, width()), kContentHeight);
    FBar->setGeometry(width() - kThinScrollBarWidth, 0, kThinScrollBarWidth, height());
    FBar->raise();
}

QRectF TCustomScrollBox::ContentBounds() const {
    QRectF r(0, 0, Width(), 0);
    float bottom = 0;
    for (TFmxObject* o : ChildList()) {
        auto* c = dynamic_cast<TControl*>(o);
        if (!c || !c->Visible()) continue;
        bottom = std::max(bottom, c->Y() + c->Height() + c->Margins().Bottom);
    }
    if (bottom > 0) bottom += Padding().Bottom;
    r.setBottom(bottom);
    Fire(OnCalcContentBounds, const_cast<TCustomScrollBox*>(this), r);
    return r;
}

float TCustomScrollBox::MaxScroll() const {
    return std::max(0.f, float(ContentBounds().bottom()) - Height());
}

void TCustomScrollBox::SetViewportPosition(QPointF p) {
    FViewX = float(p.x());
    SetOffset(float(p.y()));
}

void TCustomScrollBox::SetOffset(float y) {
    y = std::clamp(y, 0.f, MaxScroll());
    if (y == FOffset) return;
    FOffset = y;
    PlaceContent();
    {
        QSignalBlocker block(FBar);
        FBar->setValue(int(std::lround(y)));
    }
    Fire(OnViewportPositionChange, this);
}

void TCustomScrollBox::UpdateRange() {
    float max = MaxScroll();
    {
        QSignalBlocker block(FBar);
        FBar->setRange(0, int(std::ceil(max)));
        FBar->setPageStep(std::max(1, int(Height())));
        FBar->setValue(int(std::lround(std::min(FOffset, max))));
    }
    FBar->setVisible(FShowScrollBars && max > 0);
    if (FOffset > max) SetOffset(max);
}

void TCustomScrollBox::RealignContent() {
    Realign();
}

void TCustomScrollBox::SetShowScrollBars(bool v) {
    FShowScrollBars = v;
    UpdateRange();
}

// Children moved by the layout report one by one; the range is taken once at the end.
void TCustomScrollBox::DoRealign() {
    FLayingOut = true;
    TControl::DoRealign();
    FLayingOut = false;
}

void TCustomScrollBox::AlignedChildren() {
    UpdateRange();
}

void TCustomScrollBox::ChildAdded(TFmxObject* child) {
    TControl::ChildAdded(child);
    if (auto* c = dynamic_cast<TControl*>(child)) c->installEventFilter(this);
    FBar->raise();
    UpdateRange();
}

void TCustomScrollBox::ChildRemoved(TFmxObject* child) {
    TControl::ChildRemoved(child);
    if (auto* c = dynamic_cast<TControl*>(child)) c->removeEventFilter(this);
    UpdateRange();
}

// A child that moves, resizes, shows or hides changes the scroll range.
bool TCustomScrollBox::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (!FLayingOut && watched->parent() == FContent) UpdateRange();
            break;
        default:
            break;
    }
    return TControl::eventFilter(watched, event);
}

// A drag that became a scroll takes the press back from the controls under it: the scroller
// swallows the release, so they would otherwise stay pressed and could still long-tap. (A made-up
// release would be swallowed as well, as the scroller's own.)
void TCustomScrollBox::CancelChildPress() {
    for (QWidget* w = FPressTarget.data(); w; w = w == this ? nullptr : w->parentWidget())
        if (auto* c = dynamic_cast<TControl*>(w)) c->CancelPendingClick();
    FPressTarget = nullptr;
    if (TGestureRecogniser* g = TGestureRecogniser::Instance()) g->CancelPress();
}

void TCustomScrollBox::wheelEvent(QWheelEvent* e) {
    int delta = e->angleDelta().y();
    if (delta == 0 || MaxScroll() <= 0) return e->ignore();
    SetOffset(FOffset - delta / 120.f * kWheelStep);
    e->accept();
}

// The kinetic scroller asks for the geometry (prepare) and then moves the content (scroll).
bool TCustomScrollBox::event(QEvent* e) {
    if (e->type() == QEvent::ScrollPrepare) {
        auto* se = static_cast<QScrollPrepareEvent*>(e);
        float max = MaxScroll();
        if (max <= 0 || !AbsoluteEnabled()) {
            se->ignore();
            return true;
        }
        QWidget* under = childAt(se->startPos().toPoint());
        FPressTarget = under ? under : this;
        se->setViewportSize(QSizeF(size()));
        se->setContentPosRange(QRectF(0, 0, 0, max));
        se->setContentPos(QPointF(0, FOffset));
        se->accept();
        return true;
    }
    if (e->type() == QEvent::Scroll) {
        auto* se = static_cast<QScrollEvent*>(e);
        SetOffset(float(se->contentPos().y()));
        return true;
    }
    return TControl::event(e);
}

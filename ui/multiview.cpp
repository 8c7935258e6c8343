/*
 * A slide-in drawer: a panel widget moves in from the left or right edge of the parent over a
 * dimmed backdrop. FShowed holds the state asked for and FProgress (0 closed, 1 open) holds how
 * far the slide has gone. A QVariantAnimation steps FProgress, and ApplyGeometry turns both values
 * into the control's and the panel's geometry on each step and on each parent resize, which an
 * event filter catches. While closed, the control shrinks to a strip at the edge. A drag inward
 * from that strip, a click on the master button or ShowMaster opens it. A press and release on the
 * dim area, the master button or HideMaster closes it.
 */
#include "ui/multiview.h"

#include "ui/style.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr float kOpenDrag = 10;  // pixels a drag from the edge strip travels inward to open
// std::lround rounds halves away from zero.
int Round(double v) {
    return int(std::lround(v));
}
}  // namespace

// The animation has no parent and is deleted in the destructor; it is the context of its own
// connections, so they go with it.
TMultiView::TMultiView(TComponent* AOwner)
    : TControl(AOwner), FPanel(new QWidget(this)), FSlide(new QVariantAnimation) {
    FPanel->hide();
    QObject::connect(FSlide, &QVariantAnimation::valueChanged, FSlide, [this](const QVariant& v) {
        FProgress = v.toFloat();
        ApplyGeometry();
        update();
    });
    QObject::connect(FSlide, &QVariantAnimation::finished, FSlide, [this] { SlideEnded(); });
    SetBounds(0, 0, 250, 0);
}

// Takes the event filters off the master button and the parent, which this control installed on
// them.
TMultiView::~TMultiView() {
    FSlide->stop();
    delete FSlide;
    if (FMaster) FMaster->removeEventFilter(this);
    if (FWatchedParent) FWatchedParent->removeEventFilter(this);
}

QWidget* TMultiView::ChildHost() {
    return FPanel;
}

// The parent's widget size: when the window is resized, it is new before the parent's own
// size values follow.
QSizeF TMultiView::ParentSize() const {
    if (TControl* p = ParentControl()) return QSizeF(p->size());
    return {Width(), Height()};
}

QRectF TMultiView::ContentRect() const {
    return {0, 0, Width(), ParentSize().height()};
}

QRectF TMultiView::PanelRect() const {
    QSizeF ps = ParentSize();
    // Right placement: with a parent 800 wide and a drawer 250 wide, the panel starts at x 550.
    float x = FPlacement == TPanelPlacement::Left ? 0 : float(ps.width()) - Width();
    return {x, 0, Width(), ps.height()};
}

void TMultiView::ApplyGeometry() {
    QSizeF ps = ParentSize();
    int pw = Round(ps.width()), ph = Round(ps.height()), dw = Round(Width());
    bool left = FPlacement == TPanelPlacement::Left;
    // While open or sliding, the control covers the whole parent so that it can paint the dim and
    // catch clicks on it.
    if (FShowed || FProgress > 0) {
        setGeometry(0, 0, pw, ph);
        // Example, drawer 250 wide at progress 0.5: on the left x is -125; on the right, in a
        // parent 800 wide, x is 675.
        int x = left ? Round((FProgress - 1) * dw) : Round(pw - FProgress * dw);
        FPanel->setGeometry(x, 0, dw, ph);
        FPanel->show();
    } else {
        // Closed: only the edge strip that a drag opens the drawer from.
        int ta = Round(FTouchArea);
        // A touch area of 0 leaves a control of zero width, so nothing can be dragged open.
        setGeometry(left ? 0 : pw - ta, 0, ta, ph);
        FPanel->setGeometry(0, 0, dw, ph);
        FPanel->hide();
    }
}

void TMultiView::ParentChanged() {
    TControl::ParentChanged();
    WatchParent();
    Realign();
}

// The drawer follows its parent's size, whatever its alignment.
void TMultiView::WatchParent() {
    // The old parent loses the filter first, so its resizes stop moving this drawer.
    if (FWatchedParent) FWatchedParent->removeEventFilter(this);
    FWatchedParent = ParentControl();
    if (FWatchedParent) FWatchedParent->installEventFilter(this);
    ApplyGeometry();
}

void TMultiView::SetPlacement(TPanelPlacement p) {
    FPlacement = p;
    ApplyGeometry();
    update();
}

void TMultiView::SetTouchArea(float w) {
    // A negative width is stored as 0.
    FTouchArea = w > 0 ? w : 0;
    ApplyGeometry();
}

void TMultiView::SetMasterButton(TControl* button) {
    if (button == FMaster) return;
    if (FMaster) {
        FMaster->removeEventFilter(this);
        RemoveFreeNotification(FMaster);
    }
    FMaster = button;
    // A press begun on the previous button cannot finish as a click on the new one.
    FMasterPressed = false;
    if (FMaster) {
        FMaster->installEventFilter(this);
        // Asks for a notification when the button goes, so that Notification can clear FMaster
        // before it dangles.
        FreeNotification(FMaster);
    }
}

void TMultiView::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
    if (Operation == TOperation::Remove && AComponent == FMaster) FMaster = nullptr;
}

void TMultiView::ShowMaster() {
    // Showing again does nothing and fires no events.
    if (FShowed) return;
    Fire(OnStartShowing, this);
    FShowed = true;
    raise();
    // The geometry is applied before the slide, so the control covers the parent from the first
    // frame.
    ApplyGeometry();
    SlideTo(1);
}

void TMultiView::HideMaster() {
    if (!FShowed) return;
    Fire(OnStartHiding, this);
    // The control keeps covering the parent until the slide ends; SlideEnded then shrinks it back
    // to the strip.
    FShowed = false;
    SlideTo(0);
}

void TMultiView::SlideTo(float target) {
    FSlide->stop();
    // A duration of 0, a hidden control or an unmoving slide jumps straight to the target, and
    // still calls SlideEnded so the end events fire.
    if (FDuration == 0 || !isVisible() || FProgress == target) {
        FProgress = target;
        ApplyGeometry();
        update();
        SlideEnded();
        return;
    }
    FSlide->setStartValue(FProgress);
    FSlide->setEndValue(target);
    // The time is scaled to the distance left: FDuration 200 from progress 0.25 to 1 gives 150 ms,
    // and at least 1.
    FSlide->setDuration(std::max(1, Round(FDuration * std::fabs(target - FProgress))));
    FSlide->start();
}

void TMultiView::SlideEnded() {
    // The end event fires only when the slide has reached the state FShowed asks for.
    if (FShowed && FProgress >= 1) {
        Fire(OnShown, this);
    } else if (!FShowed && FProgress <= 0) {
        ApplyGeometry();
        Fire(OnHidden, this);
    }
}

bool TMultiView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FWatchedParent && event->type() == QEvent::Resize) {
        ApplyGeometry();
        Realign();
    } else if (FMaster && watched == static_cast<QWidget*>(FMaster) &&
               (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton) return TControl::eventFilter(watched, event);
        if (event->type() == QEvent::MouseButtonPress) {
            FMasterPressed = true;
        } else {
            // A click needs a left-button press on the button and a release inside it, with the
            // drawer and the button both enabled; it toggles the drawer.
            bool click = FMasterPressed && FMaster->rect().contains(me->position().toPoint());
            FMasterPressed = false;
            if (click && AbsoluteEnabled() && FMaster->AbsoluteEnabled())
                FShowed ? HideMaster() : ShowMaster();
        }
    }
    // The events are passed on and not consumed, so the button still handles its own press and
    // release.
    return TControl::eventFilter(watched, event);
}

void TMultiView::mousePressEvent(QMouseEvent* e) {
    // Every press is accepted so that it does not fall through to controls under the strip or the
    // dim.
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    FPressGlobal = e->globalPosition();
    // While open, only a press outside the panel can close; while closed, a press on the strip
    // starts a drag only if the drawer is enabled.
    if (FShowed || FProgress > 0)
        FDimPressed = !FPanel->geometry().contains(e->position().toPoint());
    else
        FEdgePressed = AbsoluteEnabled();
}

void TMultiView::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (!FEdgePressed) return;
    float dx = float(e->globalPosition().x() - FPressGlobal.x());
    // The drag must move 10 pixels toward the inside: rightward for a left drawer, leftward for a
    // right one; it opens the drawer once.
    if ((FPlacement == TPanelPlacement::Left ? dx : -dx) >= kOpenDrag) {
        FEdgePressed = false;
        ShowMaster();
    }
}

void TMultiView::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    // The drawer closes only when both the press and the release fall outside the panel.
    bool close =
        FDimPressed && e->button() == Qt::LeftButton && !FPanel->geometry().contains(e->position().toPoint());
    FDimPressed = FEdgePressed = false;
    if (close && FShowed) HideMaster();
}

void TMultiView::Paint(QPainter& p) {
    if (!FShowed && FProgress <= 0) return;
    QRectF panel = FPanel->geometry();
    QPainterPath dim;
    dim.addRect(QRectF(rect()));
    QPainterPath hole;
    hole.addRect(panel);
    // The dim darkens with progress: alpha 128 when fully open, 64 halfway.
    p.fillPath(dim.subtracted(hole), QColor(0, 0, 0, Round(128 * FProgress)));
    p.fillRect(panel, QColor(0x16, 0x12, 0x10, 0xF2));
    p.setPen(QPen(ToQColor(Style::GoldDark), 1));
    float edge =
        FPlacement == TPanelPlacement::Left ? float(panel.right()) - 0.5f : float(panel.left()) + 0.5f;
    p.drawLine(QPointF(edge, panel.top()), QPointF(edge, panel.bottom()));
}

#pragma once
// TCustomScrollBox / TVertScrollBox: a vertically scrolling container. Its child controls live in
// an inner content widget (ChildHost) that moves under the box; their Parent() stays the box and
// their positions are content coordinates. Aligned children lay out against the viewport (the
// box's own rectangle); the content height is the children's extent, or what an
// OnCalcContentBounds handler makes of it. Scrolling: the wheel, an overlay scroll bar, and a
// kinetic drag with the left button (QScroller); the child under the press gets it at once and
// clicks on the release, unless the press became a drag.
#include "ui/control.h"

class QScrollBar;

using TOnCalcContentBoundsEvent = std::function<void(TObject* Sender, QRectF& ContentBounds)>;

// The kinetic-scroll state the game asks: a tap counts only while the box is at rest or slow.
class TAniCalculations {
public:
    explicit TAniCalculations(QWidget* target) : FTarget(target) {}
    bool LowVelocity() const;
    static constexpr double LowVelocityLimit = 25;  // pixels per second

private:
    QWidget* FTarget;
};

class TCustomScrollBox : public TControl {
public:
    explicit TCustomScrollBox(TComponent* AOwner);
    ~TCustomScrollBox() override;
    QString ClassName() const override { return QStringLiteral("TCustomScrollBox"); }

    QWidget* ChildHost() override { return FContent; }

    // Top-left of the visible part in content coordinates. Y is clamped to the scroll range;
    // x is kept as given (this box does not scroll sideways).
    QPointF ViewportPosition() const { return {FViewX, FOffset}; }
    void SetViewportPosition(QPointF p);
    // The content rectangle (children's extent, or the handler's result).
    QRectF ContentBounds() const;
    float MaxScroll() const;
    // Lays the content out anew (after the content-bounds handler changed).
    void RealignContent();
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool v);
    TAniCalculations& AniCalculations() { return FAni; }

    TOnCalcContentBoundsEvent OnCalcContentBounds;
    TNotifyEvent OnViewportPositionChange;

protected:
    bool Paints() const override { return false; }
    QRectF ContentRect() const override { return LocalRect(); }
    bool ScrollsContent() const override { return true; }
    void ApplyGeometry() override;
    void DoRealign() override;
    void AlignedChildren() override;
    void ChildAdded(TFmxObject* child) override;
    void ChildRemoved(TFmxObject* child) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FContent;
    QScrollBar* FBar;
    TAniCalculations FAni;
    float FOffset = 0, FViewX = 0;
    bool FShowScrollBars = true, FLayingOut = false;
    QPointer<QWidget> FPressTarget;  // the widget under the press that may become a drag
    void CancelChildPress();
    void SetOffset(float y);
    void UpdateRange();
    void PlaceContent();
};

class TVertScrollBox : public TCustomScrollBox {
public:
    explicit TVertScrollBox(TComponent* AOwner) : TCustomScrollBox(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TVertScrollBox"); }
};

// The slim scroll bar look shared by the scrolling controls, kThinScrollBarWidth wide.
constexpr int kThinScrollBarWidth = 6;
void StyleThinScrollBar(QScrollBar* bar);

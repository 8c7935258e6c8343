#pragma once
// Gestures from the mouse. TGestureManager is the component that controls point at through
// Touch().GestureManager; the recogniser, one application-wide event filter installed with the
// first manager, turns left-button input into gestures:
// - swipe: press, a mostly horizontal move of at least SwipeDistance() pixels (from the form's
//   manager's Sensitivity) and release: the press's form gets gesture::Left (pointer moved left)
//   or gesture::Right when its Touch() allows that direction. It arrives after the release, and
//   that release clicks nothing.
// - long tap: press and hold for HoldInterval() ms without moving more than a few pixels, on a
//   control (or inside one) whose Touch().LongTap is set: that control gets gesture::LongTap at
//   the press point, and the release that follows clicks nothing.
#include "ui/component.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class QWidget;
class TControl;

class TGestureManager : public TComponent {
public:
    explicit TGestureManager(TComponent* AOwner);
    ~TGestureManager() override;
    QString ClassName() const override { return QStringLiteral("TGestureManager"); }

    // 0 (least sensitive: long swipes only) to 100; values outside are clamped.
    int Sensitivity() const { return FSensitivity; }
    void SetSensitivity(int v);
    // The distance a swipe must travel: 20 px at sensitivity 100, 60 px at 80, 220 px at 0.
    float SwipeDistance() const;

    // Whether m is a manager that exists (controls keep plain pointers to theirs).
    static bool IsLive(const TGestureManager* m);

private:
    int FSensitivity = 80;
};

class TGestureRecogniser : public QObject {
public:
    // The one recogniser, installed on first use; nullptr without a QApplication.
    static TGestureRecogniser* Instance();

    int HoldInterval() const { return FHoldMs; }
    void SetHoldInterval(int ms) { FHoldMs = ms > 0 ? ms : 1; }
    // Movement, in pixels, that still counts as holding still.
    static constexpr float HoldSlop = 8;

    bool LongTapPending() const { return FHold.isActive(); }
    // Fires a pending long tap at once (tests drive it so without time passing); false when none.
    bool FireLongTapNow();
    // The current press became something else (a scroll): no long tap or swipe comes of it.
    void CancelPress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TGestureRecogniser(QObject* parent);
    void Press(QWidget* receiver, QPointF global);
    void Move(QPointF global);
    void Release(QPointF global);
    void FireLongTap();
    void CancelClicks(QWidget* upTo);
    static TControl* LongTapTarget(QWidget* pressed);

    QTimer FHold;
    int FHoldMs = 500;
    bool FTracking = false, FLongTapFired = false;
    QPointer<QWidget> FPressWidget, FTarget;
    QPointF FPressGlobal;
};

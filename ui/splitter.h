#pragma once
// TSplitter: a bar that resizes its neighbour by a drag. The neighbour is the sibling with the
// same alignment that lies next to the splitter on its edge's side (above a Top splitter, below a
// Bottom one, ...); its size never goes below MinSize. When the game handles the drag itself
// (OnMouseDown or OnMouseMove set), the splitter resizes nothing and only reports the mouse.
// The press grabs the mouse until the release (Qt's implicit grab), so AutoCapture is kept for
// the form files only.
#include "ui/control.h"

class TSplitter : public TControl {
public:
    explicit TSplitter(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TSplitter"); }

    bool AutoCapture() const { return FAutoCapture; }
    void SetAutoCapture(bool v) { FAutoCapture = v; }
    float MinSize() const { return FMinSize; }
    void SetMinSize(float v) { FMinSize = v < 0 ? 0 : v; }
    // The control a drag would resize now; nullptr when there is none.
    TControl* Neighbour() const;

protected:
    void Paint(QPainter& p) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FAutoCapture = false, FDragging = false;
    float FMinSize = 20, FStartSize = 0;
    QPointF FStartGlobal;
    TControl* FTarget = nullptr;
    bool Vertical() const;  // resizes heights
};

#pragma once
// TMultiView: the side drawer. Its declared children are its content, laid out in a panel
// Width() wide and as high as its parent, on the Placement side. Open, it covers its parent:
// the panel above everything on its side and a dimming layer over the rest, where a tap closes
// it. Closed, only the TouchArea strip at the edge remains (invisible): a drag from it opens
// the drawer. The MasterButton's click toggles it. A disabled drawer opens from neither.
// ShowMaster/HideMaster change IsShowed at once and raise OnStartShowing/OnStartHiding first;
// the slide that follows is cosmetic and ends with OnShown/OnHidden.
#include "ui/control.h"

class QVariantAnimation;

enum class TMultiViewMode { PlatformBehaviour, Panel, Popover, Drawer, NavigationPane };
enum class TPanelPlacement { Left, Right };

class TMultiView : public TControl {
public:
    explicit TMultiView(TComponent* AOwner);
    ~TMultiView() override;
    QString ClassName() const override { return QStringLiteral("TMultiView"); }

    QWidget* ChildHost() override;

    // Only the drawer behaviour exists; the mode is kept for the form files.
    TMultiViewMode Mode() const { return FMode; }
    void SetMode(TMultiViewMode m) { FMode = m; }
    TPanelPlacement Placement() const { return FPlacement; }
    void SetPlacement(TPanelPlacement p);
    float TouchArea() const { return FTouchArea; }
    void SetTouchArea(float w);
    TControl* MasterButton() const { return FMaster; }
    void SetMasterButton(TControl* button);
    // Slide time in milliseconds (0: no slide).
    int Duration() const { return FDuration; }
    void SetDuration(int ms) { FDuration = ms < 0 ? 0 : ms; }

    void ShowMaster();
    void HideMaster();
    bool IsShowed() const { return FShowed; }
    // The panel's rectangle in the parent's coordinates (where the content is when open).
    QRectF PanelRect() const;

    TNotifyEvent OnStartShowing, OnStartHiding, OnShown, OnHidden;

protected:
    QRectF ContentRect() const override;
    void ApplyGeometry() override;
    void ParentChanged() override;
    void Paint(QPainter& p) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    QWidget* FPanel;
    QVariantAnimation* FSlide;
    QWidget* FWatchedParent = nullptr;
    TControl* FMaster = nullptr;
    TMultiViewMode FMode = TMultiViewMode::Drawer;
    TPanelPlacement FPlacement = TPanelPlacement::Left;
    float FTouchArea = 0, FProgress = 0;  // 0 closed, 1 open
    int FDuration = 150;
    bool FShowed = false, FMasterPressed = false, FEdgePressed = false, FDimPressed = false;
    QPointF FPressGlobal;
    QSizeF ParentSize() const;
    void SlideTo(float target);
    void SlideEnded();
    void WatchParent();
};

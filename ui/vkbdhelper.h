#pragma once
// The on-screen keyboard handler: while an on-screen keyboard covers the lower part of the window,
// the focused input control stays visible above it. The nearest scroll box that can show the
// control above the keyboard scrolls it up; without one the form's whole content moves into a
// helper layout that is lifted. When the keyboard hides, both are undone. It listens to the
// keyboard-state and size-changed messages of the default message manager, so it does nothing
// until a keyboard is announced.
#include "ui/component.h"
#include "ui/scrollbox.h"

#include <QRect>
#include <QRectF>

class TControl;
class TForm;
class TLayout;
class TSizeChangedMessage;
class TVKStateChangeMessage;

class TVKStateHandler : public TComponent {
public:
    explicit TVKStateHandler(TComponent* AOwner);
    ~TVKStateHandler() override;
    QString ClassName() const override { return QStringLiteral("TVKStateHandler"); }

    // The keyboard in the client coordinates of the focused control's form; empty while hidden.
    QRectF VKBounds() const { return FVKBounds; }
    // The hooked scroll box or helper layout, or none.
    TControl* LastControl() const { return FLastControl; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    int FVKMsgId = 0;
    int FSizeMsgId = 0;
    QRectF FVKBounds;
    int FLayoutTag = 0;  // number for the next helper layout's name
    TControl* FLastControl = nullptr;
    // The same object as a component, taken while it lives: its removal notice comes from the
    // component's destructor, when the control's part is gone and may not be converted any more.
    TComponent* FLastComponent = nullptr;
    TOnCalcContentBoundsEvent FOldCalcContentBounds;  // the hooked scroll box's own handler

    void VKStateChangeHandler(const TVKStateChangeMessage& M);
    void SizeChangedHandler(TObject* Sender);
    bool RecalcVKBounds(QRect& screenBounds);
    static TForm* FindForm(TControl* control);
    TCustomScrollBox* FindScrollBox(TControl* control) const;
    void SetLastControl(TControl* control, bool removing);
    void ScrollToControl(TCustomScrollBox* box, TControl* control);
    void CalcContentBounds(TObject* Sender, QRectF& ContentBounds) const;
    TLayout* GetHelperLayout(TForm* form);
    static TLayout* FindHelperLayout(TForm* form);
    static void MoveChildren(TForm* form, TLayout* layout);
    void LiftHelperLayout(TLayout* layout, TControl* control);
};

// The program's one handler, alive while a TVKStateHandlerScope is: the program opens the scope
// before it creates the main form and closes it after the form is freed.
extern TVKStateHandler* VKStateHandler;
class TVKStateHandlerScope {
public:
    TVKStateHandlerScope();
    ~TVKStateHandlerScope();
    TVKStateHandlerScope(const TVKStateHandlerScope&) = delete;
    TVKStateHandlerScope& operator=(const TVKStateHandlerScope&) = delete;

private:
    TVKStateHandler* FOwn = nullptr;  // null when another scope already made the one handler
};

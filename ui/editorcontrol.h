#pragma once
// A control that is one focusable Qt editor filling it (a spin box, a combo box): the focus goes
// to the editor, and no signal of the editor reaches the control once it is being destroyed.
#include "ui/control.h"

template <class E>
class TEditorControl : public TControl {
public:
    E* Editor() const { return FEditor; }

    void SetFocus() override {
        if (CanFocus()) FEditor->setFocus(Qt::OtherFocusReason);
    }
    void ResetFocus() override { FEditor->clearFocus(); }
    bool IsFocused() const override { return FEditor->hasFocus(); }

protected:
    explicit TEditorControl(TComponent* AOwner) : TControl(AOwner), FEditor(new E(this)) {
        setFocusProxy(FEditor);
        SetCanFocus(true);
    }
    ~TEditorControl() override {
        // The derived control's handlers are gone by now.
        QObject::disconnect(FEditor, nullptr, nullptr, nullptr);
        delete FEditor;
    }
    void Resized() override { FEditor->setGeometry(rect()); }

    E* const FEditor;
};

// The look of the boxes: a dark field in a gold frame that brightens with the focus.
QString BoxStyleSheet(const QString& widgetClass, int horizontalPadding);

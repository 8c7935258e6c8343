#pragma once
// TSwitch: a drawn on/off toggle (gold when on). OnSwitch fires whenever IsChecked changes,
// from code too. TCheckBox: a box with a caption; OnChange fires
// whenever IsChecked changes. A click (or Click()) toggles either before OnClick runs.
#include "ui/control.h"
#include "ui/text.h"

class TSwitch : public TControl {
public:
    explicit TSwitch(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TSwitch"); }

    bool IsChecked() const { return FChecked; }
    void SetIsChecked(bool v);
    void Click() override;

    TNotifyEvent OnSwitch;

protected:
    void Paint(QPainter& p) override;

private:
    bool FChecked = false;
};

class TCheckBox : public TControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TCheckBox"); }

    bool IsChecked() const { return FChecked; }
    void SetIsChecked(bool v);
    // A caption's length of what it is given, the rest cut with "…".
    const QString& Text() const { return FText.Text(); }
    void SetText(const QString& t);
    TTextSettings& TextSettings() { return FSettings; }
    void Click() override;

    TNotifyEvent OnChange;

protected:
    void Paint(QPainter& p) override;

private:
    bool FChecked = false;
    TTextSettings FSettings;
    TShownText FText{FSettings};
};

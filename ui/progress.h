#pragma once
// TProgressBar (a track and a bar between Min and Max) and TAniIndicator (a spinning arc while
// enabled and shown, driven by the shared animation ticker).
#include "ui/control.h"

class TProgressBar : public TControl {
public:
    explicit TProgressBar(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TProgressBar"); }

    float Min() const { return FMin; }
    void SetMin(float v);  // a Max below it follows
    float Max() const { return FMax; }
    void SetMax(float v);  // a Min above it follows
    float Value() const { return FValue; }
    void SetValue(float v);  // clamped to [Min, Max]
    TOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TOrientation o);

    // Adds "Value", "Min" and "Max" to the animated properties.
    bool GetFloatProperty(const QString& path, float& value) const override;
    bool SetFloatProperty(const QString& path, float value) override;

protected:
    void Paint(QPainter& p) override;

private:
    float FMin = 0, FMax = 100, FValue = 0;
    TOrientation FOrientation = TOrientation::Horizontal;
    void Clamp();
};

class TAniIndicator : public TControl {
public:
    // Starts disabled: Enabled (TControl::SetEnabled) makes it spin.
    explicit TAniIndicator(TComponent* AOwner);
    ~TAniIndicator() override;
    QString ClassName() const override { return QStringLiteral("TAniIndicator"); }

    bool Spinning() const { return FSpinning; }

protected:
    void Paint(QPainter& p) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool FSpinning = false;
    void UpdateSpinning();
};

#pragma once
// TNumberBox: a number within [Min, Max] (a spin box inside). Values outside the range are
// clamped, typed ones refused; with ValueType Integer the value is a whole number (halves round
// to even) and Text() is that integer in plain digits. OnChange fires whenever Value changes.
#include "ui/editorcontrol.h"

#include <QDoubleSpinBox>

enum class TNumValueType { Integer, Float };

class TNumberBox : public TEditorControl<QDoubleSpinBox> {
public:
    explicit TNumberBox(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TNumberBox"); }

    float Min() const { return FMin; }
    void SetMin(float v);
    float Max() const { return FMax; }
    void SetMax(float v);
    float Value() const { return FValue; }
    void SetValue(float v);
    TNumValueType ValueType() const { return FType; }
    void SetValueType(TNumValueType t);
    float HorzIncrement() const { return FIncrement; }
    void SetHorzIncrement(float step);
    int DecimalDigits() const { return FDigits; }  // Float only
    void SetDecimalDigits(int n);
    QString Text() const;

    TNotifyEvent OnChange;

private:
    float FMin = 0, FMax = 100, FValue = 0, FIncrement = 1;
    int FDigits = 2;
    TNumValueType FType = TNumValueType::Integer;
    float Normalized(float v) const;
    void Sync();
};

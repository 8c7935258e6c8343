#include "ui/numberbox.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

TNumberBox::TNumberBox(TComponent* AOwner) : TEditorControl(AOwner) {
    SetBounds(0, 0, 100, 24);
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    FEditor->setLocale(c);
    FEditor->setKeyboardTracking(false);
    FEditor->setButtonSymbols(QAbstractSpinBox::NoButtons);  // wheel and arrow keys step the value
    FEditor->setStyleSheet(BoxStyleSheet(QStringLiteral("QDoubleSpinBox"), 4));
    Sync();
    QObject::connect(FEditor, &QDoubleSpinBox::valueChanged, FEditor,
                     [this](double v) { SetValue(float(v)); });
    Resized();
}

float TNumberBox::Normalized(float v) const {
    if (std::isnan(v)) v = FMin;
    // Whole numbers inside the range: the bounds themselves may be fractional.
    if (FType == TNumValueType::Integer) {
        v = std::nearbyint(v);
        float lo = std::ceil(FMin), hi = std::floor(FMax);
        return lo <= hi ? std::clamp(v, lo, hi) : FMin;
    }
    return std::clamp(v, FMin, FMax);
}

void TNumberBox::SetMin(float v) {
    if (std::isnan(v)) return;
    FMin = v;
    if (FMax < FMin) FMax = FMin;
    Sync();
    SetValue(FValue);
}

void TNumberBox::SetMax(float v) {
    if (std::isnan(v)) return;
    FMax = v;
    if (FMin > FMax) FMin = FMax;
    Sync();
    SetValue(FValue);
}

void TNumberBox::SetValue(float v) {
    v = Normalized(v);
    if (v == FValue) {
        Sync();  // the spin box may show a refused value
        return;
    }
    FValue = v;
    Sync();
    Fire(OnChange, this);
}

void TNumberBox::SetValueType(TNumValueType t) {
    FType = t;
    Sync();
    SetValue(FValue);
}

void TNumberBox::SetHorzIncrement(float step) {
    if (!(step > 0)) return;
    FIncrement = step;
    Sync();
}

void TNumberBox::SetDecimalDigits(int n) {
    FDigits = std::clamp(n, 0, 10);
    Sync();
}

void TNumberBox::Sync() {
    QSignalBlocker block(FEditor);
    FEditor->setDecimals(FType == TNumValueType::Integer ? 0 : FDigits);
    FEditor->setRange(FMin, FMax);
    FEditor->setSingleStep(FIncrement);
    FEditor->setValue(FValue);
}

QString TNumberBox::Text() const {
    if (FType == TNumValueType::Integer) return QString::number(qint64(FValue));
    return QString::number(FValue, 'f', FDigits);
}

#include "ui/numberbox.h"

#include <QDoubleSpinBox>
#include <QLocale>

#include <algorithm>
#include <cmath>

TNumberBox::TNumberBox(TComponent* AOwner) : TControl(AOwner), FBox(new QDoubleSpinBox(this)) {
    SetBounds(0, 0, 100, 24);
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    FBox->setLocale(c);
    FBox->setKeyboardTracking(false);
    FBox->setButtonSymbols(QAbstractSpinBox::NoButtons);  // wheel and arrow keys step the value
    FBox->setStyleSheet(QStringLiteral(
        "QDoubleSpinBox { background: #14100D; color: white; border: 1px solid #8C6D23; border-radius: 4px;"
        " padding: 1px 4px; }"
        "QDoubleSpinBox:focus { border-color: #D4AF37; }"));
    setFocusProxy(FBox);
    SetCanFocus(true);
    Sync();
    QObject::connect(FBox, &QDoubleSpinBox::valueChanged, FBox, [this](double v) { SetValue(float(v)); });
    Resized();
}

TNumberBox::~TNumberBox() {
    delete FBox;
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
    QSignalBlocker block(FBox);
    FBox->setDecimals(FType == TNumValueType::Integer ? 0 : FDigits);
    FBox->setRange(FMin, FMax);
    FBox->setSingleStep(FIncrement);
    FBox->setValue(FValue);
}

QString TNumberBox::Text() const {
    if (FType == TNumValueType::Integer) return QString::number(qint64(FValue));
    return QString::number(FValue, 'f', FDigits);
}

void TNumberBox::SetFocus() {
    if (CanFocus()) FBox->setFocus(Qt::OtherFocusReason);
}

void TNumberBox::ResetFocus() {
    FBox->clearFocus();
}

bool TNumberBox::IsFocused() const {
    return FBox->hasFocus();
}

void TNumberBox::Resized() {
    FBox->setGeometry(rect());
}

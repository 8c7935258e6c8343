#include "ui/popupbox.h"

#include <QComboBox>

namespace {
QString Shown(const QString& caption) {
    QString s;
    for (QChar c : caption)
        if (!c.isNull() && c.category() != QChar::Other_Control) s.append(c);
    return s;
}
}  // namespace

TPopupBox::TPopupBox(TComponent* AOwner) : TControl(AOwner), FBox(new QComboBox(this)) {
    SetBounds(0, 0, 120, 24);
    FBox->setStyleSheet(QStringLiteral(
        "QComboBox { background: #14100D; color: white; border: 1px solid #8C6D23; border-radius: 4px;"
        " padding: 1px 6px; }"
        "QComboBox:focus { border-color: #D4AF37; }"
        "QComboBox QAbstractItemView { background: #14100D; color: white; selection-background-color: "
        "#8C6D23; }"));
    setFocusProxy(FBox);
    SetCanFocus(true);
    QObject::connect(FBox, &QComboBox::currentIndexChanged, FBox, [this](int i) { Chosen(i); });
    Resized();
}

TPopupBox::~TPopupBox() {
    delete FBox;
}

void TPopupBox::SetItems(const QStringList& items) {
    FItems = items;
    int keep = FItemIndex >= 0 && FItemIndex < items.size() ? FItemIndex : (items.isEmpty() ? -1 : 0);
    {
        QSignalBlocker block(FBox);
        FBox->clear();
        for (const QString& s : items) FBox->addItem(Shown(s));
        FBox->setCurrentIndex(keep);
    }
    Chosen(keep);
}

void TPopupBox::SetItemIndex(int index) {
    if (index < 0 || index >= FItems.size()) index = -1;
    {
        QSignalBlocker block(FBox);
        FBox->setCurrentIndex(index);
    }
    Chosen(index);
}

void TPopupBox::Chosen(int index) {
    if (index == FItemIndex) return;
    FItemIndex = index;
    Fire(OnChange, this);
}

QString TPopupBox::Text() const {
    return FItemIndex >= 0 ? FItems.at(FItemIndex) : QString();
}

void TPopupBox::SetFocus() {
    if (CanFocus()) FBox->setFocus(Qt::OtherFocusReason);
}

void TPopupBox::ResetFocus() {
    FBox->clearFocus();
}

bool TPopupBox::IsFocused() const {
    return FBox->hasFocus();
}

void TPopupBox::Resized() {
    FBox->setGeometry(rect());
}

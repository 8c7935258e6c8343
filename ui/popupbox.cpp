#include "ui/popupbox.h"

#include "ui/strings.h"

namespace {
// A caption's length of the caption, its control characters left out.
QString Shown(const QString& caption) {
    QString s;
    for (QChar c : caption) {
        if (c.isNull() || c.category() == QChar::Other_Control) continue;
        s.append(c);
        if (s.size() > ShownLength::Caption) break;  // enough to know it is cut
    }
    return StringsText::Bounded(s, ShownLength::Caption);
}
}  // namespace

TPopupBox::TPopupBox(TComponent* AOwner) : TEditorControl(AOwner) {
    SetBounds(0, 0, 120, 24);
    FEditor->setStyleSheet(BoxStyleSheet(QStringLiteral("QComboBox"), 6) +
                           QStringLiteral("QComboBox QAbstractItemView { background: #14100D; color: white;"
                                          " selection-background-color: #8C6D23; }"));
    QObject::connect(FEditor, &QComboBox::currentIndexChanged, FEditor, [this](int i) { Chosen(i); });
    Resized();
}

void TPopupBox::SetItems(const QStringList& items) {
    FItems = items;
    int keep = FItemIndex >= 0 && FItemIndex < items.size() ? FItemIndex : (items.isEmpty() ? -1 : 0);
    {
        QSignalBlocker block(FEditor);
        FEditor->clear();
        for (const QString& s : items) FEditor->addItem(Shown(s));
        FEditor->setCurrentIndex(keep);
    }
    Chosen(keep);
}

void TPopupBox::SetItemIndex(int index) {
    if (index < 0 || index >= FItems.size()) index = -1;
    {
        QSignalBlocker block(FEditor);
        FEditor->setCurrentIndex(index);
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

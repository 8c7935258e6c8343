#pragma once
// TPopupBox: a choice among fixed captions (a QComboBox inside). Captions are kept exactly as
// given, control characters included (a trailing vertical tab is part of the caption the game
// sends); only the shown text leaves control characters out and is cut at a caption's length.
// ItemIndex is 0 as soon as there are items; OnChange fires whenever ItemIndex changes, by the
// player or by code.
#include "ui/editorcontrol.h"

#include <QComboBox>

class TPopupBox : public TEditorControl<QComboBox> {
public:
    explicit TPopupBox(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TPopupBox"); }

    const QStringList& Items() const { return FItems; }
    // Keeps ItemIndex when it is still inside the new list, else 0 (or -1 for no items).
    void SetItems(const QStringList& items);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);  // outside the list: -1
    // The chosen caption, exactly as given; empty without a choice.
    QString Text() const;

    TNotifyEvent OnChange;

private:
    QStringList FItems;
    int FItemIndex = -1;
    void Chosen(int index);
};

#pragma once
// TButton: a caption on a face that looks pressable (lighter under the pointer, darker while
// pressed, greyed when disabled). The click comes from TControl.
#include "ui/text.h"

class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TButton"); }

    // A caption's length of what it is given, the rest cut with "…".
    const QString& Text() const { return FText.Text(); }
    void SetText(const QString& t);
    TTextSettings& TextSettings() { return FSettings; }
    const TTextSettings& TextSettings() const { return FSettings; }

    bool IsDown() const { return FDown; }
    void CancelPendingClick() override;

protected:
    void Paint(QPainter& p) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    TTextSettings FSettings;
    TShownText FText{FSettings};
    bool FHover = false, FDown = false;
};

#include "ui/button.h"

#include "ui/style.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

TButton::TButton(TComponent* AOwner) : TControl(AOwner) {
    FSettings.SetFontColor(Style::Text);
    FSettings.Font().SetSize(Style::FontSize);
    FSettings.SetTrimming(TTextTrimming::Character);
    FSettings.OnChanged = [this] {
        FText.SettingsChanged();
        update();
    };
}

void TButton::SetText(const QString& t) {
    if (FText.Set(t)) update();
}

void TButton::Paint(QPainter& p) {
    const float b = Style::BorderWidth;
    QRectF r = LocalRect().adjusted(b / 2, b / 2, -b / 2, -b / 2);
    if (r.width() <= 0 || r.height() <= 0) return;
    bool enabled = AbsoluteEnabled();
    QColor top = ToQColor(Style::FaceTop), bottom = ToQColor(Style::FaceBottom);
    if (!enabled) {
        top = top.darker(130), bottom = bottom.darker(130);
    } else if (FDown) {
        std::swap(top, bottom);
        top = top.darker(120);
    } else if (FHover) {
        top = top.lighter(135), bottom = bottom.lighter(135);
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QColor border = ToQColor(!enabled ? Style::Disabled : FDown ? Style::GoldDark : Style::Gold);
    p.setPen(QPen(border, b));
    p.setBrush(g);
    p.drawRoundedRect(r, Style::Radius, Style::Radius);

    QRectF textRect = r.adjusted(4, 2, -4, -2);
    if (FDown) textRect.translate(0, 1);
    if (enabled) {
        FText.Draw(p, textRect);
    } else {
        p.save();
        p.setOpacity(p.opacity() * 0.5);
        FText.Draw(p, textRect);
        p.restore();
    }
}

void TButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && AbsoluteEnabled()) {
        FDown = true;
        update();
    }
    TControl::mousePressEvent(e);
}

void TButton::mouseReleaseEvent(QMouseEvent* e) {
    if (FDown) {
        FDown = false;
        update();
    }
    // Last: the click handler may free this button.
    TControl::mouseReleaseEvent(e);
}

// The release of a press taken back never comes: the face comes up now.
void TButton::CancelPendingClick() {
    if (FDown) {
        FDown = false;
        update();
    }
    TControl::CancelPendingClick();
}

void TButton::enterEvent(QEnterEvent* e) {
    FHover = true;
    update();
    TControl::enterEvent(e);
}

void TButton::leaveEvent(QEvent* e) {
    FHover = false;
    update();
    TControl::leaveEvent(e);
}

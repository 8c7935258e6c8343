/*
 * Draws and toggles a switch and a check box. Each setter ignores an unchanged value; otherwise it
 * stores the value, repaints and fires its event. Click calls the setter before the base Click, so
 * a click handler already sees the new state.
 */
#include "ui/switch.h"

#include "ui/style.h"

#include <QPainter>

#include <algorithm>

TSwitch::TSwitch(TComponent* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 78, 27);
}

void TSwitch::SetIsChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    update();
    Fire(OnSwitch, this);
}

void TSwitch::Click() {
    SetIsChecked(!FChecked);
    TControl::Click();
}

void TSwitch::Paint(QPainter& p) {
    bool on = FChecked, enabled = AbsoluteEnabled();
    QRectF track = LocalRect().adjusted(1, 1, -1, -1);
    float r = float(track.height()) / 2;
    QColor fill = ToQColor(on ? Style::Gold : Style::Track);
    // When disabled, the track is greyed whatever the state.
    if (!enabled) fill = ToQColor(Style::Disabled);
    p.setPen(QPen(ToQColor(on ? Style::GoldDark : Style::Disabled), Style::BorderWidth));
    p.setBrush(fill);
    p.drawRoundedRect(track, r, r);
    float d = float(track.height()) - 4;
    // The knob is 4 px smaller than the track's height and sits 2 px in from the left when off, or
    // from the right when on. Example: the default 78x27 gives a 76x25 track and a 21 px knob at x
    // 3 when off, or x 54 when on.
    float x = on ? float(track.right()) - 2 - d : float(track.left()) + 2;
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(enabled ? Style::Text : Style::Track));
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

// ---------------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 120, 19);
    FSettings.SetFontColor(Style::Text);
    FSettings.SetHorzAlign(TTextAlign::Leading);
    // A settings change drops the cached layout, so the caption is laid out again with the new
    // font or alignment.
    FSettings.OnChanged = [this] {
        FText.SettingsChanged();
        update();
    };
}

void TCheckBox::SetIsChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    update();
    Fire(OnChange, this);
}

void TCheckBox::SetText(const QString& t) {
    if (FText.Set(t)) update();
}

void TCheckBox::Click() {
    SetIsChecked(!FChecked);
    TControl::Click();
}

void TCheckBox::Paint(QPainter& p) {
    float side = std::min(Height() - 2, 16.f);
    // The box is at most 16 px square and 2 px shorter than the control, centred vertically; a
    // height of 19 gives a 16 px box at y 1.5.
    QRectF box(1, (Height() - side) / 2, side, side);
    p.setPen(QPen(ToQColor(AbsoluteEnabled() ? Style::Gold : Style::Disabled), Style::BorderWidth));
    p.setBrush(ToQColor(Style::Track));
    p.drawRoundedRect(box, 2, 2);
    if (FChecked) {
        p.setPen(QPen(ToQColor(Style::Gold), 2));
        p.drawLine(QPointF(box.left() + side * 0.2, box.center().y()),
                   QPointF(box.left() + side * 0.42, box.bottom() - side * 0.22));
        p.drawLine(QPointF(box.left() + side * 0.42, box.bottom() - side * 0.22),
                   QPointF(box.right() - side * 0.18, box.top() + side * 0.2));
    }
    // The max keeps the caption's width from going negative when the control is narrower than the
    // box.
    QRectF text(box.right() + 6, 0, std::max(0.0, Width() - box.right() - 6), Height());
    FText.Draw(p, text);
}

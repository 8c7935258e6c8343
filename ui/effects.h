#pragma once
// TGlowEffect and TShadowEffect: effects that sit in a control (their parent) and draw a glow or
// a drop shadow around it, with a Qt drop-shadow effect installed on the parent's widget. A
// widget holds one such effect: the one parented last wins. The effect follows the parent's
// painting by itself; UpdateParentEffects applies the settings again and repaints only what that
// changes (nothing when nothing changed).
#include "ui/component.h"

#include <QPointer>

class QGraphicsDropShadowEffect;
class QWidget;

class TEffect : public TFmxObject {
public:
    explicit TEffect(TComponent* AOwner) : TFmxObject(AOwner) {}
    ~TEffect() override;
    QString ClassName() const override { return QStringLiteral("TEffect"); }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    void UpdateParentEffects();
    // The Qt effect while installed (tests and the painting).
    QGraphicsDropShadowEffect* Installed() const;

protected:
    void ParentChanged() override;
    void Refresh();  // applies the settings to the installed effect
    virtual void Configure(QGraphicsDropShadowEffect& e) const = 0;

private:
    bool FEnabled = true;
    QPointer<QGraphicsDropShadowEffect> FQt;
    QPointer<QWidget> FWidget;
    void Uninstall();
};

class TGlowEffect : public TEffect {
public:
    explicit TGlowEffect(TComponent* AOwner) : TEffect(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TGlowEffect"); }

    TAlphaColor GlowColor() const { return FColor; }
    void SetGlowColor(TAlphaColor c) {
        FColor = c;
        Refresh();
    }
    float Softness() const { return FSoftness; }
    void SetSoftness(float s) {
        FSoftness = s;
        Refresh();
    }
    float Opacity() const { return FOpacity; }
    void SetOpacity(float o) {
        FOpacity = o;
        Refresh();
    }

protected:
    void Configure(QGraphicsDropShadowEffect& e) const override;

private:
    TAlphaColor FColor = 0xFFFFD700;
    float FSoftness = 0.4f, FOpacity = 0.9f;
};

class TShadowEffect : public TEffect {
public:
    explicit TShadowEffect(TComponent* AOwner) : TEffect(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TShadowEffect"); }

    TAlphaColor ShadowColor() const { return FColor; }
    void SetShadowColor(TAlphaColor c) {
        FColor = c;
        Refresh();
    }
    float Distance() const { return FDistance; }
    void SetDistance(float d) {
        FDistance = d;
        Refresh();
    }
    float Direction() const { return FDirection; }  // degrees, 0 = to the right, 90 = down
    void SetDirection(float d) {
        FDirection = d;
        Refresh();
    }
    float Softness() const { return FSoftness; }
    void SetSoftness(float s) {
        FSoftness = s;
        Refresh();
    }
    float Opacity() const { return FOpacity; }
    void SetOpacity(float o) {
        FOpacity = o;
        Refresh();
    }

protected:
    void Configure(QGraphicsDropShadowEffect& e) const override;

private:
    TAlphaColor FColor = TAlphaColors::Black;
    float FDistance = 3, FDirection = 45, FSoftness = 0.3f, FOpacity = 0.6f;
};

// The fight: the target's name and health, hits with their sounds and pop-ups, kills with their
// death sounds, and the experience and silver gained. The animation switch turns off the pop-ups,
// the health bar's slide and the extra-damage line; sounds play either way.
#include "game/combat.h"

#include "form/form1.h"
#include "game/bosses.h"
#include "game/chat.h"
#include "game/fields.h"
#include "game/messages.h"
#include "game/state.h"
#include "ui/animation.h"
#include "ui/effects.h"
#include "ui/image.h"
#include "ui/progress.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool NoAnimation() {
    return Form1->Switch4->IsChecked();
}

// The generator the start-up tick seeds once.
int Random(int below) {
    return std::rand() % below;
}

// One kind of hit: its sound (followed by a random digit below Digits when there are several) and
// the picture its pop-up copies.
struct THitKind {
    const char* Sound;
    int Digits;
    TAnimation TGameState::*Template;
};
constexpr THitKind kHit{"hit", 6, &TGameState::HitTemplate};
constexpr THitKind kMiss{"miss", 9, &TGameState::MissTemplate};
constexpr THitKind kCrit{"krit", 0, &TGameState::CritTemplate};
constexpr THitKind kBiff{"biff", 0, &TGameState::BiffTemplate};

void PlayHitSound(const THitKind& kind) {
    QString name = QString::fromLatin1(kind.Sound);
    if (kind.Digits > 0) name += QString::number(Random(kind.Digits));
    PlayGameSound(name);
}

}  // namespace

void ShowPopup(const TImage* picture) {
    if (!picture) return;
    auto free = std::find_if(HitPopups.begin(), HitPopups.end(),
                             [](const TAnimation& p) { return p.Image && p.Image->Opacity() <= 0; });
    if (free == HitPopups.end()) return;
    const TForm1& f = *Form1;
    TImage& image = *free->Image;
    image.Bitmap().Assign(picture->Bitmap());
    image.SetVisible(true);
    const QPointF panel = f.MonsterPanel->Position();
    image.SetX(float(panel.x()) + f.MonsterPanel->Width() / 2 + float(Random(50)) - 50);
    TFloatAnimation& fade = *free->OpacityAnimation;
    fade.SetDuration(0.4f);
    fade.SetStartValue(1);
    fade.SetStopValue(0);
    TFloatAnimation& rise = *free->PosistionAnimation;
    rise.SetDuration(0.4f);
    rise.SetStartValue(float(panel.y()) - float(30 + Random(20)));
    rise.SetStopValue(float(panel.y()) - 100);
    rise.Start();
    fade.Start();
}

namespace {

void Strike(const THitKind& kind) {
    TForm1& f = *Form1;
    if (!f.Text20->Text().isEmpty()) f.MonsterPanel->SetVisible(true);
    PlayHitSound(kind);
    if (!NoAnimation()) ShowPopup((Game.*kind.Template).Image);
}

void ShowTargetName(const QString& name) {
    Form1->Text20->SetText(name);
    Form1->GlowEffect3->UpdateParentEffects();
}

// A slide still running would carry the bar back to the value it was started for.
void StopTargetSlide() {
    if (Form1->FloatAnimation2->Running()) Form1->FloatAnimation2->StopAtCurrent();
}

}  // namespace

void ClearTarget() {
    TForm1& f = *Form1;
    ShowTargetName(QString());
    StopTargetSlide();
    f.ProgressBar1->SetValue(0);
    f.MonsterPanel->SetVisible(false);
}

QString MobNameOf(const QString& text) {
    const QString mob = text.mid(text.indexOf(u'[') + 1);
    const qsizetype bracket = mob.indexOf(u'(') + 1;  // 1-based; 0 when none
    return mob.left(std::max<qsizetype>(0, bracket - 2));
}

void HandleMobHpMax(const QString& payload) {
    TFieldReader fields(payload);
    ShowTargetName(fields.Text());
    const int32_t max = fields.Int();
    StopTargetSlide();
    Form1->ProgressBar1->SetMax(float(max));
    Form1->ProgressBar1->SetValue(float(fields.Int()));
}

void HandleMobHp(const QString& payload) {
    TForm1& f = *Form1;
    TFieldReader fields(payload);
    if (const QString name = fields.Text(); name != f.Text20->Text()) ShowTargetName(name);
    const int32_t value = fields.Int();
    if (NoAnimation()) {
        StopTargetSlide();
        f.ProgressBar1->SetValue(float(value));
        return;
    }
    f.FloatAnimation2->SetStartValue(f.ProgressBar1->Value());
    f.FloatAnimation2->SetStopValue(float(value));
    f.FloatAnimation2->Start();
}

void HandleHitAnimate(const QString&) {
    Strike(kHit);
}
void HandleMissAnimate(const QString&) {
    Strike(kMiss);
}
void HandleCritAnimate(const QString&) {
    Strike(kCrit);
}
void HandleBiffAnimate(const QString&) {
    Strike(kBiff);
}

void HandleHitSound(const QString&) {
    PlayHitSound(kHit);
}
void HandleCritSound(const QString&) {
    PlayHitSound(kCrit);
}
void HandleBiffSound(const QString&) {
    PlayHitSound(kBiff);
}
void HandleMissSound(const QString&) {
    PlayHitSound(kMiss);
}

void HandleCritical(const QString& payload) {
    if (NoAnimation()) return;
    AddChatLine(Form1->SystemChatMemo, QStringLiteral("* Нанесен сверх урон ") +
                                           TFieldReader(payload).Text() + QStringLiteral(" HP. *"));
}

void HandleKillMob(const QString& payload) {
    const QString text = TFieldReader(payload).Text();
    AddChatLine(Form1->SystemChatMemo, text);
    for (const QString& sound : MobDeathSoundsOf(MobNameOf(text))) PlayGameSound(sound);
}

void HandleGiveExpGold(const QString& payload) {
    TFieldReader fields(payload);
    Hero.Lvl = fields.Int();
    Hero.Exp = fields.Int64();
    const int64_t silver = fields.Int64();
    // Wraps like the server's 64-bit counter instead of overflowing.
    const auto gain = int64_t(uint64_t(silver) - uint64_t(Hero.Silver));
    if (gain > 0)
        AddChatLine(Form1->SystemChatMemo, QStringLiteral("* Получен предмет Серебро ") +
                                               QString::number(gain) + QStringLiteral("шт. *"));
    Hero.Silver = silver;
    Hero.ExpNeed = fields.Int64();
    PlayGameSound(QStringLiteral("Drop_Silver"));
}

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

bool NoAnimation(const TForm1& f) {
    return f.Switch4->IsChecked();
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

void ShowPopup(const TForm1& f, const TImage* picture) {
    if (!picture) return;
    auto free = std::find_if(HitPopups.begin(), HitPopups.end(),
                             [](const TAnimation& p) { return p.Image && p.Image->Opacity() <= 0; });
    if (free == HitPopups.end()) return;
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

void Strike(TForm1& f, const THitKind& kind) {
    if (!f.Text20->Text().isEmpty()) f.MonsterPanel->SetVisible(true);
    PlayHitSound(kind);
    if (!NoAnimation(f)) ShowPopup(f, (Game.*kind.Template).Image);
}

void ShowTargetName(TForm1& f, const QString& name) {
    f.Text20->SetText(name);
    f.GlowEffect3->UpdateParentEffects();
}

// A slide still running would carry the bar back to the value it was started for.
void StopTargetSlide(TForm1& f) {
    if (f.FloatAnimation2->Running()) f.FloatAnimation2->StopAtCurrent();
}

}  // namespace

// A pop-up that has faded out is hidden until it is used again.
void TForm1::AnimationOnFinish(TObject* Sender) {
    if (auto* animation = dynamic_cast<TFloatAnimation*>(Sender))
        if (auto* image = animation->Target()) image->SetVisible(false);
}

void ClearTarget(TForm1& f) {
    ShowTargetName(f, QString());
    StopTargetSlide(f);
    f.ProgressBar1->SetValue(0);
    f.MonsterPanel->SetVisible(false);
}

QString MobNameOf(const QString& text) {
    const QString mob = text.mid(text.indexOf(u'[') + 1);
    const qsizetype bracket = mob.indexOf(u'(') + 1;  // 1-based; 0 when none
    return mob.left(std::max<qsizetype>(0, bracket - 2));
}

void HandleMobHpMax(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    ShowTargetName(f, fields.Text());
    const int32_t max = fields.Int();
    StopTargetSlide(f);
    f.ProgressBar1->SetMax(float(max));
    f.ProgressBar1->SetValue(float(fields.Int()));
}

void HandleMobHp(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    if (const QString name = fields.Text(); name != f.Text20->Text()) ShowTargetName(f, name);
    const int32_t value = fields.Int();
    if (NoAnimation(f)) {
        StopTargetSlide(f);
        f.ProgressBar1->SetValue(float(value));
        return;
    }
    f.FloatAnimation2->SetStartValue(f.ProgressBar1->Value());
    f.FloatAnimation2->SetStopValue(float(value));
    f.FloatAnimation2->Start();
}

void HandleHitAnimate(TForm1& f, const QString&) {
    Strike(f, kHit);
}
void HandleMissAnimate(TForm1& f, const QString&) {
    Strike(f, kMiss);
}
void HandleCritAnimate(TForm1& f, const QString&) {
    Strike(f, kCrit);
}
void HandleBiffAnimate(TForm1& f, const QString&) {
    Strike(f, kBiff);
}

void HandleHitSound(TForm1&, const QString&) {
    PlayHitSound(kHit);
}
void HandleCritSound(TForm1&, const QString&) {
    PlayHitSound(kCrit);
}
void HandleBiffSound(TForm1&, const QString&) {
    PlayHitSound(kBiff);
}
void HandleMissSound(TForm1&, const QString&) {
    PlayHitSound(kMiss);
}

void HandleCritical(TForm1& f, const QString& payload) {
    if (NoAnimation(f)) return;
    const QString value = ChatField(TFieldReader(payload).Text());
    AddChatLine(f.SystemChatMemo, QStringLiteral("* Нанесен сверх урон ") + value + QStringLiteral(" HP. *"));
}

void HandleKillMob(TForm1& f, const QString& payload) {
    // The mob's name too is taken from what the line shows.
    const QString text = ChatField(TFieldReader(payload).Text());
    AddChatLine(f.SystemChatMemo, text);
    for (const QString& sound : MobDeathSoundsOf(MobNameOf(text))) PlayGameSound(sound);
}

void HandleGiveExpGold(TForm1& f, const QString& payload) {
    TFieldReader fields(payload);
    Hero.Lvl = fields.Int();
    Hero.Exp = fields.Int64();
    const int64_t silver = fields.Int64();
    // Wraps like the server's 64-bit counter instead of overflowing.
    const auto gain = int64_t(uint64_t(silver) - uint64_t(Hero.Silver));
    if (gain > 0)
        AddChatLine(f.SystemChatMemo, QStringLiteral("* Получен предмет Серебро ") + QString::number(gain) +
                                          QStringLiteral("шт. *"));
    Hero.Silver = silver;
    Hero.ExpNeed = fields.Int64();
    PlayGameSound(QStringLiteral("Drop_Silver"));
}

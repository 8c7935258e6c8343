// The world around the character: the bosses' life, the return to the village by teleport or
// death, and the player-versus-player lock.
#include "form/form1.h"
#include "game/bosses.h"
#include "game/chat.h"
#include "game/fields.h"
#include "game/messages.h"
#include "game/slots.h"
#include "game/state.h"
#include "ui/actions.h"
#include "ui/animation.h"
#include "ui/image.h"

namespace {

// A boss picture's opacity is the boss's life: 1 alive (targetable), 0 dead.
void SetBossesAlive(TForm1& f, const QString& payload, bool alive) {
    for (const TBoss* boss : BossesNamedIn(payload)) (f.*boss->Picture)->SetOpacity(alive ? 1 : 0);
}

void ReturnToVillage(TForm1& f, const QString& line) {
    PlayGameSound(QStringLiteral("Teleport"));
    f.GoToVillage->Execute();
    PvPActive = false;
    AddChatLine(f.SystemChatMemo, line);
}

}  // namespace

void HandleBossKill(TForm1& f, const QString& payload) {
    SetBossesAlive(f, payload, false);
}

void HandleBossRespawn(TForm1& f, const QString& payload) {
    SetBossesAlive(f, payload, true);
}

void HandleBossKillSound(TForm1&, const QString& payload) {
    for (const TBoss* boss : BossesNamedIn(payload)) PlayGameSound(QString::fromLatin1(boss->DeathSound));
}

void HandleTeleport(TForm1& f, const QString&) {
    f.MonsterPanel->SetVisible(false);
    ReturnToVillage(f, QStringLiteral("* Вы возвратились в деревню. *"));
}

void HandleLock(TForm1&, const QString&) {
    PvPActive = true;
}

void HandleUnlock(TForm1&, const QString&) {
    PvPActive = false;
}

void HandleDead(TForm1& f, const QString& payload) {
    f.MonsterPanel->SetVisible(false);
    TFieldReader fields(payload);
    const QString kind = fields.Text();
    if (StringsText::SameTextAscii(kind, QStringLiteral("EXP"))) {
        Hero.Exp = fields.Int64();
        ReturnToVillage(f, QStringLiteral("* Ваш персонаж погиб. *"));
    } else if (StringsText::SameTextAscii(kind, QStringLiteral("MARSCOUNT"))) {
        // A slot the character does not have changes nothing.
        if (const int64_t k = fields.Int64(); Hero.Slot.InRange(k)) {
            // Wraps like the server's 64-bit counter instead of overflowing.
            Hero.Slot[k].Count = int64_t(uint64_t(Hero.Slot[k].Count) - 1u);
            RefreshSlot(int(k));
        }
    }
}

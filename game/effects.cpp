// Effects and cooldowns: the server starts and ends effects by name and counts them, and the
// slots' cooldowns, down once a second with "TIME". Before the first game start nothing is bound:
// the values change and nothing shows.
#include "game/effects.h"

#include "form/form1.h"
#include "game/chat.h"
#include "game/effecttable.h"
#include "game/fields.h"
#include "game/messages.h"
#include "game/slots.h"
#include "game/state.h"
#include "game/timetext.h"
#include "platform/documents.h"
#include "platform/exceptions.h"
#include "ui/image.h"
#include "ui/memo.h"
#include "ui/text.h"

#include <algorithm>
#include <vector>

namespace {

// Into the system memo as it stands, stars kept: not a chat line, but within its lines.
void AddSystemLines(TForm1& f, const QString& lines) {
    AddMemoLines(f.SystemChatMemo, lines);
}

void SetHintOf(TControl* control, const QString& hint) {
    if (control && control->Hint() != hint) control->SetHint(hint);
}

// The time text lies over the picture's lower half: both show the description on hover.
void SetIconHint(const TBuffVisual& icon, const QString& hint) {
    SetHintOf(icon.Image, hint);
    SetHintOf(icon.TimeLabel, hint);
}

// The position of the first entry with that id, else of the first free one (id 0), else 0.
template <class Entries>
int FindIdOrFree(const Entries& entries, int32_t id) {
    int free = 0;
    for (int p = Entries::Low; p <= Entries::High; ++p) {
        if (entries[p].ID == id) return p;
        if (free == 0 && entries[p].ID == 0) free = p;
    }
    return free;
}

}  // namespace

int FindEffectTimer(int32_t id) {
    return FindIdOrFree(Hero.Buff, id);
}

void SetEffectTimer(int32_t id, int32_t secs) {
    const int p = FindEffectTimer(id);
    if (p == 0) return;
    Hero.Buff[p] = secs > 0 ? TBuff{id, secs} : TBuff{};
}

int FindEffectSlot(int32_t id) {
    return FindIdOrFree(Hero.BuffVisual, id);
}

int32_t EffectIdByName(const QString& name) {
    const TEffectRow* row = FindEffect(QStringView(name));
    return row ? row->Id : 0;
}

void UpdateEffectSlot(int k, int32_t id, int32_t secs) {
    if (!decltype(Hero.BuffVisual)::InRange(k)) return;
    TBuffVisual& icon = Hero.BuffVisual[k];
    if (!icon.Image || !icon.TimeLabel) return;
    if (id != 0 && secs > 0) {
        if (icon.ID != id) {
            // The id first: a picture that fails to load leaves an empty icon that still counts
            // down, not a second icon of the same effect. The load raises: the effect messages
            // end their steps there.
            icon.ID = id;
            icon.Image->LoadFromFile(Documents::PathOf(QString::number(id) + QStringLiteral(".jpg")));
        }
        icon.Secs = secs;
        icon.TimeLabel->SetText(FormatSeconds(secs));
        icon.TimeLabel->SetVisible(true);
        if (const TEffectRow* row = FindEffect(icon.ID))
            SetIconHint(icon, QString::fromUtf16(row->Description));
        return;
    }
    icon.ID = 0;
    icon.Image->Bitmap().Clear();
    icon.TimeLabel->SetVisible(false);
    icon.TimeLabel->SetText(QStringLiteral("0"));
    SetIconHint(icon, QString());
    SetEffectTimer(id, 0);
}

void CompactEffectSlots() {
    for (int i = 1; i <= kBuffVisualCount; ++i) {
        if (Hero.BuffVisual[i].ID != 0) continue;
        for (int j = i; j <= kBuffVisualCount; ++j) {
            const TBuffVisual moved = Hero.BuffVisual[j];
            if (moved.ID == 0) continue;
            // Emptied before the move: a picture that fails to load on icon i leaves no double.
            UpdateEffectSlot(j, 0, 0);
            UpdateEffectSlot(i, moved.ID, moved.Secs);
            break;
        }
    }
}

void RefreshEffectSlots() {
    for (int i = 1; i <= kBuffVisualCount; ++i) {
        const TBuffVisual& icon = Hero.BuffVisual[i];
        if (icon.ID > 0) {
            // A free timer here means the effect has none left: its (0, 0) clears the icon.
            const int p = FindEffectTimer(icon.ID);
            if (p != 0)
                UpdateEffectSlot(i, Hero.Buff[p].ID, Hero.Buff[p].Secs);
            else
                UpdateEffectSlot(i, 0, 0);
            continue;
        }
        for (const TBuff& timer : Hero.Buff) {
            if (timer.ID <= 0) continue;
            // Copied: clearing an icon may free this very timer.
            const TBuff t = timer;
            if (const int c = FindEffectSlot(t.ID); c != 0) UpdateEffectSlot(c, t.ID, t.Secs);
        }
    }
    CompactEffectSlots();
}

void ApplyEffect(TForm1& f, const QString& text, bool withSound) {
    TFieldReader fields = TFieldReader::OfFields(text);
    const QString name = fields.Text();
    const bool ban = name == QStringLiteral("BanChat");
    int64_t banSeconds = 0;
    try {
        if (ban) {
            banSeconds = fields.Int64Def(0);
            if (banSeconds == 0) AddSystemLines(f, QStringLiteral("* Ваш чат разблокирован. *"));
        } else {
            const TEffectRow* row = FindEffect(QStringView(name));
            if (withSound && row && row->Sound) PlayGameSound(QString::fromUtf16(row->Sound));
            // The low 32 bits of the number, as the timers hold it.
            SetEffectTimer(row ? row->Id : 0, static_cast<int32_t>(fields.Int64Def(0)));
            RefreshEffectSlots();
        }
    } catch (const EArgumentOutOfRangeException&) {
        throw;  // an index outside its array is a fault, not a file that failed
    } catch (const Exception&) {
        // A failing sound or icon picture ends this effect's steps; nothing is reported.
    }
    if (ban) Hero.BanChat = banSeconds;
}

void EndEffects(TForm1& f, const QString& text) {
    TFieldReader fields = TFieldReader::OfFields(text);
    std::vector<const TEffectRow*> ended;
    while (fields.HasField()) {
        const TEffectRow* row = FindEffect(QStringView(fields.Text()));
        if (!row) continue;
        ended.push_back(row);
        // The icon goes on the next tick.
        SetEffectTimer(row->Id, 0);
    }
    // In one edit, and only the end lines that the memo keeps.
    QStringList lines;
    for (size_t i = ended.size() - std::min(ended.size(), size_t(kChatMemoLines)); i < ended.size(); ++i)
        lines << QString::fromUtf16(ended[i]->EndLine);
    if (!lines.isEmpty()) AddSystemLines(f, lines.join(u'\n'));
}

void ClearEffects() {
    for (TBuffVisual& icon : Hero.BuffVisual) {
        // Each control that is bound; a free icon has no description to show on hover.
        if (icon.Image) icon.Image->Bitmap().Clear();
        if (icon.TimeLabel) {
            icon.TimeLabel->SetText(QString());
            icon.TimeLabel->SetVisible(false);
        }
        SetIconHint(icon, QString());
        icon.ID = 0;
        icon.Secs = 0;
    }
    for (TBuff& timer : Hero.Buff) timer = TBuff();
}

void ShowSlotCooldown(int k) {
    const TSlot& s = Hero.Slot[k];
    const bool cooling = s.CD > 0;
    if (s.CDTime) s.CDTime->SetText(cooling ? FormatSeconds(s.CD) : QString());
    if (s.CDLayout) s.CDLayout->SetVisible(cooling);
}

void ClearCooldowns() {
    for (int k = 1; k <= kSlotCount; ++k) {
        Hero.Slot[k].CD = 0;
        ShowSlotCooldown(k);
    }
}

void HandleUseSkill(TForm1& f, const QString& payload) {
    ApplyEffect(f, TFieldReader(payload).Rest(), true);
}
void HandleTimes(TForm1& f, const QString& payload) {
    ApplyEffect(f, TFieldReader(payload).Rest(), false);
}
void HandleTimeOff(TForm1& f, const QString& payload) {
    EndEffects(f, TFieldReader(payload).Rest());
}

void HandleTime(TForm1&, const QString&) {
    for (int k = 1; k <= kSlotCount; ++k) {
        if (k <= kBuffCount) {
            TBuff& timer = Hero.Buff[k];
            if (timer.ID > 0 && timer.Secs > 0) --timer.Secs;
        }
        if (Hero.Slot[k].CD > 0) --Hero.Slot[k].CD;
        ShowSlotCooldown(k);
    }
    RefreshEffectSlots();
}

void HandleCooldown(TForm1&, const QString& payload) {
    TFieldReader fields(payload);
    while (fields.HasField()) {
        const int64_t k = fields.Int64Def(0);
        const int64_t secs = fields.Int64Def(0);
        if (!decltype(Hero.Slot)::InRange(k)) continue;
        Hero.Slot[k].CD = secs;
        ShowSlotCooldown(int(k));
    }
}

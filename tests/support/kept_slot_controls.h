#pragma once
// The slots' controls outlive a reset of the game state: they stay with the form. A suite keeps
// those of its first game start and hands them back before every later one, so that each picture
// keeps one set of controls.
#include "game/state.h"

#include <array>
#include <optional>

class KeptSlotControls {
public:
    // Before a game start: the kept controls back onto the slots, when any were kept.
    void HandBack() const {
        if (!FKept) return;
        for (int k = 1; k <= kSlotCount; ++k) {
            const TSlot& from = (*FKept)[k - 1];
            TSlot& to = Hero.Slot[k];
            to.CountLabel = from.CountLabel;
            to.CountLabel2 = from.CountLabel2;
            to.CDLayout = from.CDLayout;
            to.CDTime = from.CDTime;
            to.CDSec = from.CDSec;
            to.CDEffect = from.CDEffect;
        }
    }
    // After a game start: its controls, the first time only.
    void KeepFirst() {
        if (FKept) return;
        FKept.emplace();
        for (int k = 1; k <= kSlotCount; ++k) (*FKept)[k - 1] = Hero.Slot[k];
    }
    void Forget() { FKept.reset(); }

private:
    std::optional<std::array<TSlot, kSlotCount>> FKept;
};

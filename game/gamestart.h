#pragma once
// The game start message ("STATS") decoded field by field before anything of it is applied.
#include "game/state.h"

#include <QString>

#include <cstdint>
#include <vector>

// Its fields: 24 values and switches, five for each slot, the experience needed.
constexpr int kGameStartFields = 24 + 5 * kSlotCount + 1;

struct TGameStart {
    int32_t ClassType = 0, Lvl = 0;
    int64_t Exp = 0;
    int32_t HP = 0, MP = 0;
    int64_t Silver = 0;
    int32_t Shop = 0, TimeMorf = 0, TimePremium = 0;
    int64_t BanChat = 0;
    int32_t TimeSpeed = 0, TimeBD = 0, Rating = 0;
    bool Music = false, Sounds = false, RefuseGroups = false, NoAnimation = false, RefuseTrades = false;
    // Slot 1 first; the last record may be cut at the field that failed.
    std::vector<TItemValues> Slots;
    int64_t ExpNeed = 0;
    // The fields read, counting from 1; a field that failed its conversion ends the decoding there
    // and leaves its message in Error.
    int Read = 0;
    QString Error;
    bool operator==(const TGameStart&) const = default;
};

// Never raises: a conversion error stays in the result.
TGameStart DecodeGameStart(const QString& payload);

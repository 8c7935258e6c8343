#pragma once
// A character description (format: docs/gameserver.md) to the game start message: the file gives
// the character's values and its filled slots; every field it does not give is zero, every slot it
// does not list empty.
#include <QString>

namespace Character {

constexpr int kSlots = 373;
constexpr int kFieldsPerSlot = 5;  // name, item id, count, enchant level, description
constexpr int kFirstSlotField = 25;
constexpr int kFields = kFirstSlotField - 1 + kSlots * kFieldsPerSlot + 1;  // the last: experience to go

// Reads the file into the payload "STATS|" followed by every field and its bar. On a bad line
// returns false with "file:line: reason" in error.
bool Load(const QString& path, QString& payload, QString& error);

}  // namespace Character

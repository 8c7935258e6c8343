#pragma once
// The fields of the item messages that put an item into one slot, decoded before anything
// changes. A strict field that is no number raises EConvertError.
#include "game/state.h"

#include <QString>

#include <cstdint>
#include <optional>

class TFieldReader;

// What one message gives one slot.
struct TSlotValues : TItemValues {
    int32_t Slot = 0;
    bool operator==(const TSlotValues&) const = default;
};

// The fields that the slot update and the trade item share: id, the name when named, enchant,
// count (32-bit), hint.
TItemValues ReadItemFields(TFieldReader& fields, bool named);

// "UPDATESLOT": slot, id, name, enchant, count (32-bit), hint.
TSlotValues DecodeUpdateSlot(const QString& payload);
// "GIVEDROP": slot, name, id, count (the number added), enchant, one field unused. None when the
// slot field is empty: the message is ignored.
std::optional<TSlotValues> DecodeGiveDrop(const QString& payload);
// "GIVEITEM": slot, id, count, enchant, two fields unused; it carries no name, so Name is empty.
// None when the slot field is empty.
std::optional<TSlotValues> DecodeGiveItem(const QString& payload);

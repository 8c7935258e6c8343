#pragma once
// What each slot number is for: the server numbers the bag, the worn equipment, the quick slots and
// the storage in ranges, and a tap on a slot acts by its range.
namespace SlotKinds {

constexpr bool IsBag(int slot) {
    return slot >= 1 && slot <= 42;
}
constexpr bool IsEquipment(int slot) {
    return (slot >= 43 && slot <= 53) || (slot >= 129 && slot <= 133);
}
// Q (54), the quick bar (121..127) and F8 (128): used at the first tap.
constexpr bool IsQuick(int slot) {
    return slot == 54 || (slot >= 121 && slot <= 128);
}
constexpr bool IsStorage(int slot) {
    return (slot >= 55 && slot <= 102) || (slot >= 134 && slot <= 373);
}

}  // namespace SlotKinds

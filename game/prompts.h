#pragma once
// The quantity and price prompts of the slots and the trade window: the modal input query with one empty
// field labelled "Кол-во:". What the player types is read as a whole number; a command carries that number in
// decimal, never the typed text.
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Decimal digits (a sign and surrounding blanks allowed) of a number from 0 up; none for any other
// text: empty, letters, a negative number, hexadecimal, a number too large for 64 bits.
std::optional<int64_t> ReadQuantity(const QString& text);

// The count of an auction offer: a whole number from 0 up as ReadQuantity reads it, 1 for a text
// that is no whole number; none for a negative number.
std::optional<int64_t> ReadCountOrOne(const QString& text);

using TQuantityReader = std::optional<int64_t> (*)(const QString& text);

// Opens the prompt with the caption; onNumber runs on OK with a text that read gives a number for,
// onCancel (where given) on Cancel. OK with any other text does nothing.
void AskQuantity(const QString& caption, std::function<void(int64_t)> onNumber,
                 std::function<void()> onCancel = nullptr, TQuantityReader read = ReadQuantity);

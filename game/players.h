#pragma once
// The players at the current location, as one server line lists them: nick, colour and class
// per player.
#include "ui/types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct TPlayerEntry {
    QString Nick;
    QString Class;                      // "0" administrator to "5" mage; any other keeps the style
    std::optional<TAlphaColor> Colour;  // none: the colour field is no number
    bool operator==(const TPlayerEntry&) const = default;
};

struct TPlayersLine {
    // Every nick of the line, whole: the players present. Read to the line's end, past a bad
    // colour, so that no present player is taken off the list.
    QStringList Nicks;
    // The players to show, in the line's order. A colour that is no number ends them: that player
    // is the last one, without a colour, and Error holds the conversion's message.
    QList<TPlayerEntry> Players;
    QString Error;
    bool operator==(const TPlayersLine&) const = default;
};

// The triples of a "PLAYERONLOCATION" payload; empty nicks are no players.
TPlayersLine ReadPlayersLine(const QString& payload);

// The opaque colour of a colour number whose low byte is red, then green, then blue; the fourth
// byte is ignored.
TAlphaColor PlayerColour(int32_t number);

class TListBoxItem;
// Whether an item of the players list names a player (the count of those not listed does not).
bool IsPlayerItem(const TListBoxItem& item);

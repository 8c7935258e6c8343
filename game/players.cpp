// The players list of the right side menu, brought in line with the server's line: players who
// left go, new ones are appended in the line's order, those still present keep their place. Nicks
// are compared whole, so a nick inside another nick or inside a colour number is no player. At
// most a few hundred are listed: new players beyond that are present, not shown, and counted in
// a last item that is no player.
#include "game/players.h"

#include "form/form1.h"
#include "game/fields.h"
#include "game/messages.h"
#include "platform/convert.h"
#include "platform/exceptions.h"
#include "ui/listbox.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

namespace {

// The item style of each class; the style book draws the class picture and the white nick.
const char* const kClassStyles[] = {"ListBoxAdmin",  "ListBoxKnight",   "ListBoxAssasin",
                                    "ListBoxRanger", "ListBoxSummoner", "ListBoxMage"};

void SetClassStyle(TListBoxItem& item, const QString& cls) {
    for (int i = 0; i < int(std::size(kClassStyles)); ++i) {
        if (cls == QString::number(i)) {
            item.SetStyleLookup(QString::fromLatin1(kClassStyles[i]));
            return;
        }
    }
}

// A line of thousands of players would make a list no one reads and cost seconds per line.
constexpr int kMostShownPlayers = 300;

// The last item while players go unlisted: their count, under a name no nick item has.
const QString kNotListedItem = QStringLiteral("PlayersNotListed");

}  // namespace

TAlphaColor PlayerColour(int32_t number) {
    const auto n = uint32_t(number);
    const uint32_t red = n & 0xFF, green = (n >> 8) & 0xFF, blue = (n >> 16) & 0xFF;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

TPlayersLine ReadPlayersLine(const QString& payload) {
    TPlayersLine line;
    TFieldReader fields(payload);
    while (fields.HasField()) {
        const QString nick = fields.Text();
        const QString colour = fields.Text();
        const QString cls = fields.Text();
        if (nick.isEmpty()) continue;
        line.Nicks << nick;
        if (!line.Error.isEmpty()) continue;
        TPlayerEntry entry{nick, cls, std::nullopt};
        try {
            entry.Colour = PlayerColour(StrToInt(colour));
        } catch (const EConvertError& e) {
            line.Error = e.Message();
        }
        line.Players << entry;
    }
    return line;
}

void HandlePlayerOnLocation(TForm1& f, const QString& payload) {
    const TPlayersLine line = ReadPlayersLine(payload);
    TListBox& list = *f.Players;
    // One repaint for the whole line, also when a bad colour ends it.
    list.BeginUpdate();
    const auto end = qScopeGuard([&list] { list.EndUpdate(); });
    // Gone before the nicks are compared: the count is no player, whatever it reads.
    if (const int last = list.Count() - 1; last >= 0 && !IsPlayerItem(*list.ItemByIndex(last)))
        list.Items().Delete(last);
    int notListed = 0;
    // Looked up by hash: a line of 100,000 players compared item by item took a minute.
    const QSet<QString> present(line.Nicks.begin(), line.Nicks.end());
    for (int i = list.Count() - 1; i >= 0; --i)
        if (!present.contains(list.ItemByIndex(i)->Text())) list.Items().Delete(i);
    QHash<QString, TListBoxItem*> shown;
    // From the last: of two items with one text the first is the player's.
    for (int i = list.Count() - 1; i >= 0; --i)
        shown.insert(list.ItemByIndex(i)->Text(), list.ItemByIndex(i));
    for (const TPlayerEntry& player : line.Players) {
        TListBoxItem* found = shown.value(player.Nick);
        if (!found) {
            // The players beyond the list's bound are present, not listed.
            if (list.Count() >= kMostShownPlayers) {
                ++notListed;
                continue;
            }
            found = list.ItemByIndex(list.Items().Add(player.Nick));
            shown.insert(player.Nick, found);
        }
        TListBoxItem& item = *found;
        SetClassStyle(item, player.Class);
        if (!player.Colour) break;
        item.TextSettings().SetFontColor(*player.Colour);
        // The item's own colour over the style's white.
        item.SetStyledSettings(item.StyledSettings() - TStyledSetting::FontColor);
    }
    if (notListed > 0)
        list.ItemByIndex(list.Items().Add(QStringLiteral("… и ещё %1").arg(notListed)))
            ->SetName(kNotListedItem);
    if (!line.Error.isEmpty()) throw EConvertError(line.Error);
}

bool IsPlayerItem(const TListBoxItem& item) {
    return item.Name() != kNotListedItem;
}

// The players list of the right side menu, brought in line with the server's line: players who
// left go, new ones are appended in the line's order, those still present keep their place. Nicks
// are compared whole, so a nick inside another nick or inside a colour number is no player.
#include "game/players.h"

#include "form/form1.h"
#include "game/fields.h"
#include "game/messages.h"
#include "platform/convert.h"
#include "platform/exceptions.h"
#include "ui/listbox.h"

#include <QScopeGuard>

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

TListBoxItem& ItemOf(TListBox& list, const QString& nick) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.ItemByIndex(i)->Text() == nick) return *list.ItemByIndex(i);
    return *list.ItemByIndex(list.Items().Add(nick));
}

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

void HandlePlayerOnLocation(const QString& payload) {
    const TPlayersLine line = ReadPlayersLine(payload);
    TListBox& list = *Form1->Players;
    // One repaint for the whole line, also when a bad colour ends it.
    list.BeginUpdate();
    const auto end = qScopeGuard([&list] { list.EndUpdate(); });
    for (int i = list.Count() - 1; i >= 0; --i)
        if (!line.Nicks.contains(list.ItemByIndex(i)->Text())) list.Items().Delete(i);
    for (const TPlayerEntry& player : line.Players) {
        TListBoxItem& item = ItemOf(list, player.Nick);
        SetClassStyle(item, player.Class);
        if (!player.Colour) break;
        item.TextSettings().SetFontColor(*player.Colour);
        // The item's own colour over the style's white.
        item.SetStyledSettings(item.StyledSettings() - TStyledSetting::FontColor);
    }
    if (!line.Error.isEmpty()) throw EConvertError(line.Error);
}

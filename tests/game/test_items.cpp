// The item messages: swaps, counts, cleared and updated slots, drops and gifts with their pop-ups,
// sounds and lines, selling and enchanting; slots the character does not have, slots without a
// picture, bad fields and missing pictures.
#include "game/items.h"
#include "game/slots.h"
#include "tests/game/world_fixture.h"
#include "ui/control.h"
#include "ui/image.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// ---- Decoding -----------------------------------------------------------------------------------

struct SlotDecodeCase {
    const char16_t* payload;
    std::optional<TSlotValues> expected;  // none: ignored
    bool raises = false;
};

void PrintTo(const SlotDecodeCase& c, std::ostream* os) {
    *os << QString::fromUtf16(c.payload).toStdString();
}

std::optional<TSlotValues> Decode(const QString& payload) {
    if (payload.startsWith(QStringLiteral("UPDATESLOT|"))) return DecodeUpdateSlot(payload);
    if (payload.startsWith(QStringLiteral("GIVEDROP|"))) return DecodeGiveDrop(payload);
    return DecodeGiveItem(payload);
}

TSlotValues Values(int slot, int item, int64_t count, int enchant, const char16_t* name = u"",
                   const char16_t* hint = u"") {
    TSlotValues v;
    v.Slot = slot;
    v.Item = item;
    v.Count = count;
    v.Enchant = enchant;
    v.Name = QString::fromUtf16(name);
    v.Hint = QString::fromUtf16(hint);
    return v;
}

class ItemFields : public testing::TestWithParam<SlotDecodeCase> {};

TEST_P(ItemFields, DecodeTheSlotsValues) {
    const SlotDecodeCase& c = GetParam();
    const QString payload = QString::fromUtf16(c.payload);
    if (c.raises) {
        EXPECT_THROW(Decode(payload), EConvertError);
    } else {
        EXPECT_EQ(Decode(payload), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ItemFields,
    testing::Values(
        // slot, id, name, enchant, count, hint
        SlotDecodeCase{u"UPDATESLOT|7|15|Зелье|2|30|Лечит|", Values(7, 15, 30, 2, u"Зелье", u"Лечит")},
        SlotDecodeCase{u"UPDATESLOT|400|-1||0|0||", Values(400, -1, 0, 0)},
        SlotDecodeCase{u"UPDATESLOT|7|x|Зелье|2|30|h|", {}, true},
        SlotDecodeCase{u"UPDATESLOT|7|15|Зелье|2|3000000000|h|", {}, true},  // the count is 32-bit
        SlotDecodeCase{u"UPDATESLOT|7|15|Зелье|2|30|", Values(7, 15, 30, 2, u"Зелье")},  // no hint field
        // slot, name, id, count, enchant, one unused
        SlotDecodeCase{u"GIVEDROP|3|Зелье|15|5|0|x|", Values(3, 15, 5, 0, u"Зелье")},
        SlotDecodeCase{u"GIVEDROP|3|Зелье|15|5|0|", Values(3, 15, 5, 0, u"Зелье")},
        SlotDecodeCase{u"GIVEDROP||", std::nullopt},
        SlotDecodeCase{u"GIVEDROP||Зелье|x|y|z|", std::nullopt},  // ignored before the numbers are read
        SlotDecodeCase{u"GIVEDROP|a|Зелье|15|5|0|x|", {}, true},
        SlotDecodeCase{u"GIVEDROP|3|Зелье|15|5|", {}, true},
        // slot, id, count, enchant, two unused; no name
        SlotDecodeCase{u"GIVEITEM|4|21|1|3|a|b|", Values(4, 21, 1, 3)},
        SlotDecodeCase{u"GIVEITEM||", std::nullopt}, SlotDecodeCase{u"GIVEITEM|4|21|1|", {}, true},
        SlotDecodeCase{u"GIVEITEM|4|21|x|3|a|b|", {}, true}));

// ---- The slots on screen ------------------------------------------------------------------------

constexpr int kNoPicture = -100;
constexpr int kBlank = -200;  // a picture control that shows nothing: its file did not load

// What a slot holds and shows: the item whose picture is loaded (kNoPicture without a picture
// control) and the count labels' text ("-" when hidden).
struct Shown {
    int32_t Item = 0;
    int64_t Count = 0;
    int32_t Enchant = 0;
    QString Name, Hint;
    int Picture = 0;
    QString Label = QStringLiteral("-");
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{item " << s.Item << " x" << s.Count << " +" << s.Enchant << " '" << s.Name.toStdString() << "' '"
        << s.Hint.toStdString() << "' picture " << s.Picture << " label " << s.Label.toStdString() << "}";
}

// The item whose picture is written with that width; 0 for the empty picture.
int ItemOfWidth(int width) {
    return width == 4 ? 0 : width - ItemPictureWidth(0);
}

Shown ShownIn(int k) {
    const TSlot& s = Hero.Slot[k];
    Shown r{s.Item, s.Count, s.Enchant, s.Name, s.Hint, kNoPicture};
    if (s.Image) {
        r.Picture = s.Image->Bitmap().IsEmpty() ? kBlank : ItemOfWidth(s.Image->Bitmap().Width());
        const bool shown = s.CountLabel->Visible();
        r.Label = shown ? s.CountLabel->Text() : QStringLiteral("-");
        if (s.CountLabel2->Visible() != shown || (shown && s.CountLabel2->Text() != r.Label))
            r.Label = QStringLiteral("labels differ");
    }
    return r;
}

// A slot's values as a message would leave them.
struct Held {
    int Slot;
    int32_t Item;
    int64_t Count;
    int32_t Enchant;
    const char16_t* Name;
    const char16_t* Hint;
};

// A slot as the case expects it after the message: its values, the item whose picture shows and
// the labels' text.
struct After : Held {
    int Picture;
    const char* Label;
};

Shown Expected(const After& a) {
    return {a.Item,
            a.Count,
            a.Enchant,
            QString::fromUtf16(a.Name),
            QString::fromUtf16(a.Hint),
            a.Picture,
            QString::fromLatin1(a.Label)};
}

// One message on slots set up before it: the slots it changes, and every other slot as it was.
struct SlotCase {
    const char16_t* Payload;
    std::vector<Held> Before;
    std::vector<After> Changed;
    QStringList Sounds = {};
    QStringList Lines = {};
    int Popups = 0;
    bool Raises = false;
};

// An item whose picture is not in the data folder.
constexpr int32_t kNoFileItem = 999;

// Every sound, line and pop-up of the item messages recorded, after a whole game start so that
// slots have pictures and labels.
class Items : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        StartGame();
        for (int item : {7, 15, 21, 175}) ASSERT_TRUE(WriteItemPicture(item));
        for (const char* file : {"999.jpg", "-1.jpg"})
            QFile::remove(Documents::PathOf(QString::fromLatin1(file)));
        for (const char* name :
             {"hills", "wear_item", "drop_item", "roll_enchant", "enchant", "fail_enchant"})
            SoundPlayer->AddSound(QStringLiteral("/sounds/%1.wav").arg(QLatin1String(name)));
        Sounds.Take();
    }

    // Puts values into a slot as a message would, with its picture and labels.
    static void Put(const Held& h) {
        TSlot& s = Hero.Slot[h.Slot];
        s.Item = h.Item;
        s.Count = h.Count;
        s.Enchant = h.Enchant;
        s.Name = QString::fromUtf16(h.Name);
        s.Hint = QString::fromUtf16(h.Hint);
        const QString picture = Documents::PathOf(ItemPictureFile(h.Item));
        if (s.Image && QFile::exists(picture)) s.Image->LoadFromFile(picture);
        RefreshSlot(h.Slot);
    }

    static int VisiblePopups() {
        int n = 0;
        for (const TAnimation& popup : HitPopups)
            if (popup.Image && popup.Image->Visible()) ++n;
        return n;
    }

    // Runs each case on the slots it sets up; afterwards those and the slots it changed are empty.
    void Run(const std::vector<SlotCase>& cases) {
        for (const SlotCase& c : cases) {
            SCOPED_TRACE(QString::fromUtf16(c.Payload).toStdString());
            for (const Held& h : c.Before) Put(h);
            std::vector<Shown> before;
            for (int k = 1; k <= kSlotCount; ++k) before.push_back(ShownIn(k));
            Reported.clear();
            form->SystemChatMemo->Lines().Clear();
            ASSERT_TRUE(WaitFor([] { return VisiblePopups() == 0; }));

            Receive(QString::fromUtf16(c.Payload));

            EXPECT_EQ(Reported.size(), c.Raises ? 1 : 0) << Reported.join(u'\n').toStdString();
            EXPECT_EQ(Sounds.Take(), c.Sounds);
            EXPECT_EQ(SystemLines(), c.Lines);
            EXPECT_EQ(VisiblePopups(), c.Popups);
            for (int k = 1; k <= kSlotCount; ++k) {
                const auto changed = std::find_if(c.Changed.begin(), c.Changed.end(),
                                                  [k](const After& a) { return a.Slot == k; });
                EXPECT_EQ(ShownIn(k), changed == c.Changed.end() ? before[k - 1] : Expected(*changed))
                    << "slot " << k;
            }
            for (const Held& h : c.Before) Put({h.Slot, 0, 0, 0, u"", u""});
            for (const After& a : c.Changed) Put({a.Slot, 0, 0, 0, u"", u""});
        }
    }
};

TEST_F(Items, ExchangeSwapsTwoSlotsPicturesAndLabels) {
    const Held potions{5, 15, 3, 0, u"Зелье", u"Лечит"};
    Run({
        // Into an empty cell: the empty one shows the empty picture.
        {u"EXCHANGEITEMS|5|9|",
         {potions, {9, 0, 0, 0, u"", u""}},
         {{9, 15, 3, 0, u"Зелье", u"Лечит", 15, "3"}, {5, 0, 0, 0, u"", u"", 0, "-"}}},
        {u"exchangeitems|5|9|",
         {potions, {9, 21, 1, 2, u"Свиток", u"Точит"}},
         {{9, 15, 3, 0, u"Зелье", u"Лечит", 15, "3"}, {5, 21, 1, 2, u"Свиток", u"Точит", 21, "+2"}}},
        // A cell the server marks empty with -1 looks for no picture of its own.
        {u"EXCHANGEITEMS|5|9|",
         {potions, {9, -1, 0, 0, u"", u""}},
         {{9, 15, 3, 0, u"Зелье", u"Лечит", 15, "3"}, {5, -1, 0, 0, u"", u"", 0, "-"}}},
        // Storage to the bag, and into a slot that has no picture.
        {u"EXCHANGEITEMS|300|5|",
         {{300, 175, 4, 0, u"Эликсир", u""}},
         {{5, 175, 4, 0, u"Эликсир", u"", 175, "4"}, {300, 0, 0, 0, u"", u"", 0, "-"}}},
        {u"EXCHANGEITEMS|5|110|",
         {potions},
         {{110, 15, 3, 0, u"Зелье", u"Лечит", kNoPicture, "-"}, {5, 0, 0, 0, u"", u"", 0, "-"}}},
        {u"EXCHANGEITEMS|5|5|", {potions}, {}},
        // Slots the character does not have, and numbers that are none.
        {u"EXCHANGEITEMS|5|374|", {potions}, {}},
        {u"EXCHANGEITEMS|0|5|", {potions}, {}},
        {u"EXCHANGEITEMS|-1|5|", {potions}, {}},
        {u"EXCHANGEITEMS|5|x|", {potions}, {}, {}, {}, 0, true},
        {u"EXCHANGEITEMS|5|", {potions}, {}, {}, {}, 0, true},
        // A picture that does not load shows nothing and is reported; both slots hold and count
        // their new items.
        {u"EXCHANGEITEMS|5|9|",
         {potions, {9, kNoFileItem, 2, 0, u"Кольцо", u""}},
         {{9, 15, 3, 0, u"Зелье", u"Лечит", 15, "3"}, {5, kNoFileItem, 2, 0, u"Кольцо", u"", kBlank, "2"}},
         {},
         {},
         0,
         true},
    });
}

TEST_F(Items, ExchangeLeavesTheCooldownsOnTheirSlotNumbers) {
    Put({5, 15, 3, 0, u"Зелье", u""});
    Hero.Slot[5].CD = 12;
    Hero.Slot[5].CDLayout->SetVisible(true);
    Receive(QStringLiteral("EXCHANGEITEMS|5|9|"));
    EXPECT_EQ(Hero.Slot[5].CD, 12);
    EXPECT_TRUE(Hero.Slot[5].CDLayout->Visible());
    EXPECT_EQ(Hero.Slot[9].CD, 0);
    EXPECT_FALSE(Hero.Slot[9].CDLayout->Visible());
    EXPECT_EQ(Hero.Slot[9].Item, 15);
}

TEST_F(Items, CountSetsTheStackAndPotionsAreHeard) {
    const Held elixir{12, 175, 5, 0, u"Эликсир", u""};
    const Held sword{3, 7, 1, 2, u"Меч", u""};
    const Held potion{1, 15, 2, 0, u"Зелье", u""};
    const QStringList hills = {QStringLiteral("hills")};
    Run({
        {u"COUNT|12|3|", {elixir}, {{12, 175, 3, 0, u"Эликсир", u"", 175, "3"}}, hills},
        {u"COUNTITEM|12|9|", {elixir}, {{12, 175, 9, 0, u"Эликсир", u"", 175, "9"}}, hills},
        {u"COUNT|3|0|", {sword}, {{3, 7, 0, 2, u"Меч", u"", 7, "-"}}},
        {u"COUNT|3|9000000000|", {sword}, {{3, 7, 9000000000, 2, u"Меч", u"", 7, "+2"}}},
        {u"COUNT|110|4|", {}, {{110, 0, 4, 0, u"", u"", kNoPicture, "-"}}},
        // A field that is no number (none, empty, beyond 32 bits for the slot) counts as 1, and
        // nothing is reported.
        {u"COUNT|12|abc|", {elixir}, {{12, 175, 1, 0, u"Эликсир", u"", 175, "1"}}, hills},
        {u"COUNT|12|", {elixir}, {{12, 175, 1, 0, u"Эликсир", u"", 175, "1"}}, hills},
        {u"COUNT|x|4|", {potion}, {{1, 15, 4, 0, u"Зелье", u"", 15, "4"}}, hills},
        {u"COUNT||4|", {potion}, {{1, 15, 4, 0, u"Зелье", u"", 15, "4"}}, hills},
        {u"COUNT|4294967297|4|", {potion}, {{1, 15, 4, 0, u"Зелье", u"", 15, "4"}}, hills},
        {u"COUNT|", {potion}, {{1, 15, 1, 0, u"Зелье", u"", 15, "1"}}, hills},
        // A number that names no slot changes nothing.
        {u"COUNT|0|4|", {potion}, {}},
        {u"COUNT|374|4|", {}, {}},
    });
}

TEST_F(Items, DeleteHintAndUpdateChangeOneSlot) {
    const Held sword{3, 7, 1, 2, u"Меч", u"Острый"};
    const QStringList wear = {QStringLiteral("wear_item")};
    Run({
        {u"DELETEITEM|3|", {sword}, {{3, 0, 0, 0, u"Меч", u"", 0, "-"}}},
        {u"DELETEITEM|110|", {{110, 7, 1, 0, u"Меч", u"h"}}, {{110, 0, 0, 0, u"Меч", u"", kNoPicture, "-"}}},
        {u"DELETEITEM|374|", {sword}, {}},
        {u"DELETEITEM|x|", {sword}, {}, {}, {}, 0, true},
        {u"UPDATEHINT|3|Тупой|", {sword}, {{3, 7, 1, 2, u"Меч", u"Тупой", 7, "+2"}}},
        {u"UPDATEHINT|0|Тупой|", {sword}, {}},
        {u"UPDATEHINT|z|Тупой|", {sword}, {}, {}, {}, 0, true},
        // An empty id clears the slot silently; a worn item is heard even when it is the same one.
        {u"UPDATESLOT|3|-1|Щит|0|1|h|", {sword}, {{3, 0, 0, 0, u"Меч", u"", 0, "-"}}},
        {u"UPDATESLOT|3|0|Щит|0|1|h|", {sword}, {{3, 0, 0, 0, u"Меч", u"", 0, "-"}}},
        {u"UPDATESLOT|3|7|Меч|3|1|Очень острый|",
         {sword},
         {{3, 7, 1, 3, u"Меч", u"Очень острый", 7, "+3"}},
         wear},
        {u"UPDATESLOT|3|15|Зелье|0|20|Лечит|", {sword}, {{3, 15, 20, 0, u"Зелье", u"Лечит", 15, "20"}}, wear},
        {u"UPDATESLOT|110|7|Меч|0|4|h|", {}, {{110, 7, 4, 0, u"Меч", u"h", kNoPicture, "-"}}, wear},
        {u"UPDATESLOT|374|7|Меч|0|4|h|", {}, {}},
        {u"UPDATESLOT|3|7|Меч|x|1|h|", {sword}, {}, {}, {}, 0, true},
        // A picture that does not load shows nothing and is reported; the slot holds its item.
        {u"UPDATESLOT|3|999|Кольцо|0|1|h|",
         {sword},
         {{3, kNoFileItem, 1, 0, u"Кольцо", u"h", kBlank, "1"}},
         wear,
         {},
         0,
         true},
    });
}

TEST_F(Items, DropsAddToTheStackWithPopupSoundAndLine) {
    const Held potions{3, 15, 2, 0, u"Зелье", u"Лечит"};
    const QStringList drop = {QStringLiteral("drop_item")};
    Run({
        {u"GIVEDROP|3|Зелье|15|5|0|x|",
         {potions},
         {{3, 15, 7, 0, u"Зелье", u"Лечит", 15, "7"}},
         drop,
         {QStringLiteral("Получен предмет Зелье 5шт.")},
         1},
        {u"GIVEDROP|4|Свиток|21|1|0|x|",
         {},
         {{4, 21, 1, 0, u"Свиток", u"", 21, "1"}},
         {QStringLiteral("roll_enchant")},
         {QStringLiteral("Получен предмет Свиток 1шт.")},
         1},
        // The new item takes the slot's name, id and enchant; the count is added.
        {u"GIVEDROP|3|Меч|7|1|4|x|",
         {potions},
         {{3, 7, 3, 4, u"Меч", u"Лечит", 7, "+4"}},
         drop,
         {QStringLiteral("Получен предмет Меч 1шт.")},
         1},
        // A slot without a picture: values, sound and line, no pop-up.
        {u"GIVEDROP|110|Зелье|15|5|0|x|",
         {},
         {{110, 15, 5, 0, u"Зелье", u"", kNoPicture, "-"}},
         drop,
         {QStringLiteral("Получен предмет Зелье 5шт.")}},
        {u"GIVEDROP||", {}, {}},
        {u"GIVEDROP|374|Зелье|15|5|0|x|", {}, {}},
        {u"GIVEDROP|3|Зелье|x|5|0|x|", {potions}, {}, {}, {}, 0, true},
        // A picture that does not load shows nothing and is reported; the drop is counted, heard
        // and told all the same.
        {u"GIVEDROP|3|Кольцо|999|1|0|x|",
         {potions},
         {{3, kNoFileItem, 3, 0, u"Кольцо", u"Лечит", kBlank, "3"}},
         drop,
         {QStringLiteral("Получен предмет Кольцо 1шт.")},
         1,
         true},
        // A gift sets the stack and plays nothing. It carries no name: the slot keeps its own while
        // the item stays the same, and a new item is nameless.
        {u"GIVEITEM|3|15|5|0|a|b|", {potions}, {{3, 15, 5, 0, u"Зелье", u"Лечит", 15, "5"}}, {}, {}, 1},
        {u"GIVEITEM|3|7|1|2|a|b|", {potions}, {{3, 7, 1, 2, u"", u"Лечит", 7, "+2"}}, {}, {}, 1},
        {u"GIVEITEM|4|15|5|0|a|b|", {}, {{4, 15, 5, 0, u"", u"", 15, "5"}}, {}, {}, 1},
        {u"GIVEITEM|110|21|1|2|a|b|", {}, {{110, 21, 1, 2, u"", u"", kNoPicture, "-"}}},
        {u"GIVEITEM||", {}, {}},
        {u"GIVEITEM|0|21|1|2|a|b|", {}, {}},
        {u"GIVEITEM|3|21|1|", {potions}, {}, {}, {}, 0, true},
    });
}

TEST_F(Items, APopupCopiesTheSlotsNewPicture) {
    Receive(QStringLiteral("GIVEITEM|3|21|1|0|a|b|"));
    ASSERT_EQ(VisiblePopups(), 1);
    EXPECT_EQ(HitPopups[1].Image->Bitmap().Width(), ItemPictureWidth(21));
    EXPECT_EQ(Reported, QStringList());
}

TEST_F(Items, TheAnimationSwitchTurnsOffThePopupsOnly) {
    form->Switch4->SetIsChecked(true);
    Receive(QStringLiteral("GIVEDROP|3|Зелье|15|5|0|x|"));
    Receive(QStringLiteral("GIVEITEM|4|15|5|0|a|b|"));
    EXPECT_EQ(VisiblePopups(), 0);
    EXPECT_EQ(Sounds.Take(), QStringList{QStringLiteral("drop_item")});
    EXPECT_EQ(SystemLines(), QStringList{QStringLiteral("Получен предмет Зелье 5шт.")});
    EXPECT_EQ(ShownIn(3), (Shown{15, 5, 0, QStringLiteral("Зелье"), QString(), 15, QStringLiteral("5")}));
    EXPECT_EQ(ShownIn(4), (Shown{15, 5, 0, QString(), QString(), 15, QStringLiteral("5")}));
}

TEST_F(Items, AnEleventhDropWithinTheFadeShowsNoPopupButCounts) {
    for (int i = 0; i < 11; ++i) Receive(QStringLiteral("GIVEDROP|3|Зелье|15|1|0|x|"));
    EXPECT_EQ(VisiblePopups(), 10);
    EXPECT_EQ(Hero.Slot[3].Count, 11);
    EXPECT_EQ(Sounds.Take().size(), 11);
    EXPECT_EQ(SystemLines().size(), 11);
    EXPECT_EQ(Reported, QStringList());
}

TEST_F(WorldTest, ItemMessagesBeforeTheGameStartChangeOnlyValues) {
    for (const char* payload :
         {"GIVEDROP|3|Зелье|15|5|0|x|", "GIVEITEM|4|15|2|0|a|b|", "UPDATESLOT|5|7|Меч|0|1|h|",
          "EXCHANGEITEMS|4|6|", "COUNT|3|9|", "DELETEITEM|5|"})
        Receive(QString::fromUtf8(payload));
    EXPECT_EQ(Reported, QStringList());
    EXPECT_EQ(Hero.Slot[3].Count, 9);
    EXPECT_EQ(Hero.Slot[6].Item, 15);
    EXPECT_EQ(Hero.Slot[4].Item, 0);
    EXPECT_EQ(Hero.Slot[5].Item, 0);
    EXPECT_EQ(SystemLines(), QStringList{QStringLiteral("Получен предмет Зелье 5шт.")});
}

// ---- Selling and enchanting ---------------------------------------------------------------------

struct ResultCase {
    const char16_t* payload;
    QStringList sounds;
    QStringList lines;
    int64_t silver;
    int32_t enchantSource;
    bool raises;
};

TEST_F(Items, SellAndEnchantResults) {
    const int64_t start = Hero.Silver;
    const ResultCase cases[] = {
        {u"SELLNPC|Error|", {}, {QStringLiteral("Ошибка при продаже предмета.")}, start, -1, false},
        {u"SELLNPC|Error|x|", {}, {QStringLiteral("Ошибка при продаже предмета.")}, start, -1, false},
        {u"sellnpc|error|100|", {}, {}, 100, -1, false},
        {u"SELLNPC|OK|9000000000|", {}, {}, 9000000000, -1, false},
        {u"SELLNPC|OK|x|", {}, {}, start, -1, true},
        {u"ENCHANT|sucess|", {QStringLiteral("enchant")}, {}, start, -1, false},
        {u"ENCHANT|SUCESS|", {QStringLiteral("enchant")}, {}, start, -1, false},
        {u"ENCHANT|Fail|", {QStringLiteral("fail_enchant")}, {}, start, -1, false},
        {u"ENCHANT|OK|", {}, {}, start, -1, false},
        {u"ENCHANT|SUCCESS|", {}, {}, start, -1, false},
        {u"READYTOENCHANT|17|", {}, {}, start, 17, false},
        {u"READYTOENCHANT|x|", {}, {}, start, -1, true},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.payload).toStdString());
        Hero.Silver = start;
        EnchantSource = -1;
        Reported.clear();
        form->SystemChatMemo->Lines().Clear();
        Receive(QString::fromUtf16(c.payload));
        EXPECT_EQ(Sounds.Take(), c.sounds);
        EXPECT_EQ(SystemLines(), c.lines);
        EXPECT_EQ(Hero.Silver, c.silver);
        EXPECT_EQ(EnchantSource, c.enchantSource);
        EXPECT_EQ(Reported.size(), c.raises ? 1 : 0);
    }
}

}  // namespace

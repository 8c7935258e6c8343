// Taps on the item slots on the wire: what each tap sends for each screen, kind of slot and
// pending selection, and the selection it leaves; a tap on the gliding storage list does nothing;
// the wiggle of a tapped slot; real clicks, long taps and right clicks through the window; the
// inventory's switch.
#include "tests/screens/slots_fixture.h"

#include <QScroller>

#include <array>
#include <functional>

namespace {

// The selection state around a tap: the selected slot, the move mode, the armed enchant source,
// the picked trade cell.
struct Pending {
    int selected = -1;
    bool move = false;
    int enchant = -1;
    int pick = -1;
    bool operator==(const Pending&) const = default;
};

Pending Now() {
    return {SelectedId, MoveMode, EnchantSource, TradePickSlot};
}

std::ostream& operator<<(std::ostream& os, const Pending& p) {
    return os << "{selected " << p.selected << ", move " << p.move << ", enchant " << p.enchant << ", pick "
              << p.pick << "}";
}

// Which of the slot's controls takes the tap: each acts as its picture.
enum class Via { Picture, CountLabel, CountLabel2, CDLayout, CDTime, CDSec, CDEffect };

TControl* ControlOf(int slot, Via via) {
    const TSlot& s = Hero.Slot[slot];
    const std::array<TControl*, 7> controls = {s.Image.data(),    s.CountLabel.data(), s.CountLabel2.data(),
                                               s.CDLayout.data(), s.CDTime.data(),     s.CDSec.data(),
                                               s.CDEffect.data()};
    return controls[size_t(via)];
}

using S = TScreenShown;
constexpr Pending kNone{};

struct TapRow {
    const char* name;
    S screen;
    int slot;
    Pending before;
    const char* sent;  // the command the tap sends; empty: none
    Pending after;
    Via via = Via::Picture;
    bool dialogOpen = false;  // the slot dialog is shown when the tap comes
};

// The character's slots (fixture): 5 a single item, 6 an enchant material, 9 a stack of 7, 10
// empty; 43 and 129 worn, 44 empty equipment; 54 the empty Q, 121 a stack on the quick bar, 122 an
// enchant material there, 128 F8; 60 and 200 in storage, 61 an empty storage slot.
const TapRow kTaps[] = {
    // The first tap on a bag item selects it; a worn item too. An empty slot is not selected.
    {"BagItemIsSelected", S::Bag, 5, kNone, "", {5, true}},
    {"EmptyBagSlotIsNotSelected", S::Bag, 10, kNone, "", kNone},
    {"WornItemIsSelectedFirst", S::Bag, 43, kNone, "", {43, true}},
    {"EmptyEquipmentIsNotSelected", S::Bag, 44, kNone, "", kNone},
    {"SelectingAnotherDropsNothingPending", S::Bag, 9, {5, false}, "", {9, true}},
    // The second tap uses it, or arms an enchant material as the source.
    {"SelectedItemIsUsed", S::Bag, 5, {5, true}, "UseSlot|5|", kNone},
    {"SelectedWithoutMoveIsUsed", S::Bag, 5, {5, false}, "UseSlot|5|", kNone},
    {"SelectedMaterialArmsTheEnchant", S::Bag, 6, {6, true}, "", {-1, false, 6}},
    {"SelectedWornItemComesOff", S::Bag, 43, {43, true}, "UnDres|43|", {43, false}},
    // An armed enchant takes the next slot holding an item; an empty one cancels it.
    {"EnchantTakesTheTappedItem", S::Bag, 9, {-1, false, 6}, "Enchant|6|9|", kNone},
    {"EnchantBeforeMove", S::Bag, 9, {5, true, 6}, "Enchant|6|9|", kNone},
    {"EnchantOnEmptyCancelsOnlyIt", S::Bag, 10, {5, true, 6}, "", {5, true}},
    {"EnchantTakesAQuickSlotItem", S::Bag, 121, {-1, false, 6}, "Enchant|6|121|", kNone},
    {"EnchantOnWornItemTakesItOff", S::Bag, 129, {-1, false, 6}, "UnDres|129|", kNone},
    // Move mode moves the selected item onto any other slot; a worn item there comes off.
    {"MoveOntoAnItem", S::Bag, 9, {5, true}, "ExchangeItems|5|9|", kNone},
    {"MoveOntoAnEmptySlot", S::Bag, 10, {5, true}, "ExchangeItems|5|10|", kNone},
    {"MoveOntoEmptyEquipment", S::Bag, 44, {5, true}, "ExchangeItems|5|44|", kNone},
    {"MoveOntoAQuickSlot", S::Bag, 121, {5, true}, "ExchangeItems|5|121|", kNone},
    {"MoveOntoWornItemTakesItOff", S::Bag, 43, {5, true}, "UnDres|43|", {5, false}},
    // Quick slots act at the first tap, empty or not.
    {"QuickBarIsUsed", S::Bag, 121, kNone, "UseSlot|121|", kNone},
    {"EmptyQIsUsed", S::Bag, 54, kNone, "UseSlot|54|", kNone},
    {"F8IsUsed", S::Bag, 128, kNone, "UseSlot|128|", kNone},
    {"QuickMaterialArmsTheEnchant", S::Bag, 122, kNone, "", {-1, false, 122}},
    // Every control of a slot acts as its picture.
    {"CountLabelActsAsThePicture", S::Bag, 121, kNone, "UseSlot|121|", kNone, Via::CountLabel},
    {"OutlineLabelActsAsThePicture", S::Bag, 5, {5, true}, "UseSlot|5|", kNone, Via::CountLabel2},
    {"CooldownActsAsThePicture", S::Bag, 128, kNone, "UseSlot|128|", kNone, Via::CDLayout},
    {"CooldownTimeActsAsThePicture", S::Bag, 54, kNone, "UseSlot|54|", kNone, Via::CDTime},
    {"CooldownSecondsActAsThePicture", S::Bag, 9, {9, true}, "UseSlot|9|", kNone, Via::CDSec},
    {"CooldownPictureActsAsThePicture", S::Bag, 5, kNone, "", {5, true}, Via::CDEffect},
    // The storage screen moves bag items in and storage items out; quick slots are still used.
    {"StorageBagItemIsSelected", S::Storage, 5, kNone, "", {5, true}},
    {"StorageBagItemGoesIn", S::Storage, 5, {5, true}, "InHran|5|", kNone},
    {"StorageMaterialGoesIn", S::Storage, 6, {6, true}, "InHran|6|", kNone},
    {"StorageItemIsSelected", S::Storage, 60, kNone, "", {60, true}},
    {"StorageItemComesOut", S::Storage, 60, {60, true}, "UnHran|60|", kNone},
    {"UpperStorageItemComesOut", S::Storage, 200, {200, true}, "UnHran|200|", kNone},
    {"EmptyStorageSlotIsNotSelected", S::Storage, 61, kNone, "", kNone},
    {"MoveOntoAStorageSlot", S::Storage, 61, {5, true}, "ExchangeItems|5|61|", kNone},
    {"StorageQuickSlotIsUsed", S::Storage, 121, kNone, "UseSlot|121|", kNone},
    // A picked trade cell takes the next slot tapped with a count of 1, whatever it holds; only a
    // worn item comes off instead and the pick waits.
    {"PickTakesASingleItem", S::Bag, 5, {-1, false, -1, 4}, "AddToTrade|5|4|1|", kNone},
    {"PickTakesAnEmptySlot", S::Bag, 10, {-1, false, -1, 4}, "AddToTrade|10|4|1|", kNone},
    {"PickKeepsTheSelection", S::Bag, 10, {5, true, -1, 4}, "AddToTrade|10|4|1|", {5, true}},
    {"PickBeforeEnchant", S::Bag, 5, {-1, false, 6, 4}, "AddToTrade|5|4|1|", {-1, false, 6}},
    {"PickTakesAStorageItem", S::Storage, 60, {-1, false, -1, 12}, "AddToTrade|60|12|1|", kNone},
    {"PickTakesF8", S::Bag, 128, {-1, false, -1, 1}, "AddToTrade|128|1|1|", kNone},
    {"WornItemComesOffDuringAPick", S::Bag, 43, {-1, false, -1, 4}, "UnDres|43|", {-1, false, -1, 4}},
    // With the slot dialog open a tap only closes it, on any slot.
    {"DialogOpenTapOnlyCloses", S::Bag, 5, {5, true, 6}, "", {0, false}, Via::Picture, true},
    {"DialogOpenQuickTapOnlyCloses",
     S::Bag,
     121,
     {9, false, -1, 4},
     "",
     {0, false, -1, 4},
     Via::Picture,
     true},
};

class SlotTaps : public SlotScreenTest {};

TEST_F(SlotTaps, EachTapSendsItsCommandAndLeavesItsSelection) {
    for (const TapRow& row : kTaps) {
        SCOPED_TRACE(row.name);
        Show(row.screen);
        SelectedId = row.before.selected;
        MoveMode = row.before.move;
        EnchantSource = row.before.enchant;
        TradePickSlot = row.before.pick;
        form->SlotDialog->SetVisible(row.dialogOpen);
        form->Trade->SetAlign(TAlignLayout::Left);  // moved aside while a cell is picked
        form->FloatAnimation3->StopAtCurrent();
        form->FloatAnimation3->SetParent(form->Layout12);
        TControl* control = ControlOf(row.slot, row.via);
        ASSERT_NE(control, nullptr);

        control->Click();
        // Read at once: a wiggle lasts a fifth of a second.
        const bool wiggling = form->FloatAnimation3->Running();
        const QStringList sent = Sync();

        EXPECT_EQ(sent, Frames(*row.sent ? QStringList{QString::fromUtf8(row.sent)} : QStringList()));
        EXPECT_EQ(Now(), row.after);
        EXPECT_FALSE(form->SlotDialog->Visible());
        const bool pickTaken = row.before.pick > 0 && row.after.pick == -1;
        EXPECT_EQ(form->Trade->Align(), pickTaken ? TAlignLayout::Center : TAlignLayout::Left);
        // Every tap that is not lost wiggles the slot.
        const bool lost = row.dialogOpen || (!*row.sent && row.after == kNone && row.before == kNone);
        EXPECT_EQ(form->FloatAnimation3->Parent(),
                  lost ? static_cast<TFmxObject*>(form->Layout12) : Picture(row.slot));
        EXPECT_EQ(wiggling, !lost);
    }
}

// What drops only the item selection leaves an armed enchant: the dimmers, the quest screen, a
// premium purchase and a sale from the slot dialog. The material tapped twice arms it; after the
// step its target still takes it.
TEST_F(SlotTaps, AnArmedEnchantOutlivesWhatDropsOnlyTheSelection) {
    struct Row {
        const char* name;
        std::function<void()> drop;
        const char* sent = "";  // what the step itself sends
    };
    const Row rows[] = {
        {"the inventory's dimmer", [] { form->BackGroundInventory->Click(); }},
        {"the dialogs' dimmer",
         [] {
             form->BackGround->Show();
             form->BackGround->Click();
         }},
        {"the settings screen's dimmer", [] { form->Rectangle3->Click(); }},
        {"the quest screen", [] { form->GoToQuests->Execute(); }},
        {"a premium purchase",
         [] {
             Named("Layout166")->Click();  // the first premium offer, 98
             form->Button102->Click();
         },
         "BuyNPC|98|1|"},
        {"a sale from the slot dialog",
         [] {
             LongTap(Picture(7));
             ASSERT_TRUE(WaitFor([] { return form->SlotDialog->Visible(); }));
             form->Button4->Click();
             form->Button102->Click();
         },
         "SellNPC|7|"},
    };
    // A second material at 5, and something to enchant at 12.
    Receive(QStringLiteral("UPDATESLOT|5|21|Камень заточки|0|1|Заточка оружия.|"));
    Receive(QStringLiteral("UPDATESLOT|12|40|Меч|0|1|Острый меч.|"));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Show(S::Bag);
        Picture(5)->Click();
        Picture(5)->Click();
        ASSERT_EQ(Now(), (Pending{-1, false, 5}));
        // And a selection for the step to drop.
        SelectedId = 9;
        MoveMode = true;

        EXPECT_EQ(SentBy(r.drop), Frames(*r.sent ? QStringList{QString::fromUtf8(r.sent)} : QStringList()));
        EXPECT_EQ(Now(), (Pending{-1, false, 5}));
        Show(S::Bag);
        EXPECT_EQ(SentBy([] { Picture(12)->Click(); }), Frames({"Enchant|5|12|"}));
        EXPECT_EQ(Now(), kNone);
        form->Quests->Hide();
    }
}

// A flick of the storage list: a tap while the list that holds the slot still glides belongs to
// the scroll and selects nothing; another list's glide does not stop it.
TEST_F(SlotTaps, AFlickOverStorageSlotsSelectsNothing) {
    Show(S::Storage);
    QScroller* storage = QScroller::scroller(form->VertScrollBox3);
    // Gliding for seconds, far faster than a resting list.
    storage->scrollTo({0, 2000}, 8000);
    ASSERT_TRUE(WaitFor([&] { return !form->VertScrollBox3->AniCalculations().LowVelocity(); }));

    EXPECT_EQ(SentBy([] { Picture(60)->Click(); }), QStringList());
    EXPECT_EQ(Now(), kNone) << "nothing selected";
    EXPECT_EQ(SentBy([] { Picture(121)->Click(); }), Frames({"UseSlot|121|"}))
        << "the quick bar does not scroll";
    Picture(5)->Click();
    EXPECT_EQ(Now(), (Pending{5, true})) << "the bag's list is at rest";

    SelectedId = -1;
    MoveMode = false;
    storage->stop();
    ASSERT_TRUE(form->VertScrollBox3->AniCalculations().LowVelocity());
    Picture(60)->Click();
    EXPECT_EQ(Now(), (Pending{60, true}));
}

TEST_F(SlotTaps, AWiggleEndsUprightAndMovesFromSlotToSlot) {
    Show(S::Bag);
    TFloatAnimation* wiggle = form->FloatAnimation3;
    Picture(5)->Click();
    ASSERT_EQ(wiggle->Parent(), Picture(5));
    ASSERT_TRUE(WaitFor([&] { return Picture(5)->RotationAngle() != 0; }));
    // Another slot mid-wiggle: the first stands upright at once.
    Picture(9)->Click();
    EXPECT_EQ(Picture(5)->RotationAngle(), 0);
    EXPECT_EQ(wiggle->Parent(), Picture(9));
    EXPECT_TRUE(wiggle->Running());
    ASSERT_TRUE(WaitFor([&] { return !wiggle->Running(); }));
    EXPECT_EQ(Picture(9)->RotationAngle(), 0);

    // With the animations off the taps act the same, and nothing turns. (The switch sends its
    // settings line first.)
    form->Switch4->SetIsChecked(true);
    ASSERT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
    QCoreApplication::processEvents();
    Sync();
    EXPECT_EQ(SentBy([] { Picture(121)->Click(); }), Frames({"UseSlot|121|"}));
    Picture(5)->Click();
    EXPECT_EQ(Now(), (Pending{5, true}));
    EXPECT_FALSE(wiggle->Running());
    EXPECT_EQ(wiggle->Parent(), Picture(9));
    EXPECT_EQ(Picture(121)->RotationAngle(), 0);
    EXPECT_EQ(Picture(5)->RotationAngle(), 0);
    form->Switch4->SetIsChecked(false);
}

// Through the window as the platform delivers input: two clicks, or a double click, use a bag
// item; a held press and
// a right click each open the dialog once their event is over, the held press clicking nothing.
TEST_F(SlotTaps, RealClicksLongTapsAndRightClicks) {
    // Tall enough for the bag below the equipment, with the quick row's two rows under the view.
    form->SetClientWidth(400);
    form->SetClientHeight(1150);
    Show(S::Bag);
    QWindow* window = form->windowHandle();
    auto centre = [](int slot) { return Picture(slot)->AbsoluteRect().center().toPoint(); };

    QTest::mouseClick(window, Qt::LeftButton, {}, centre(5));
    EXPECT_EQ(Now(), (Pending{5, true}));
    EXPECT_EQ(SentBy([&] { QTest::mouseClick(window, Qt::LeftButton, {}, centre(5)); }),
              Frames({"UseSlot|5|"}));
    // A double click is the same two taps: its second press is the second tap, and its release no
    // third one that would select the item again.
    EXPECT_EQ(SentBy([&] { QTest::mouseDClick(window, Qt::LeftButton, {}, centre(5)); }),
              Frames({"UseSlot|5|"}));
    EXPECT_EQ(Now(), kNone);

    QTest::mousePress(window, Qt::LeftButton, {}, centre(9));
    ASSERT_TRUE(TGestureRecogniser::Instance()->FireLongTapNow());
    EXPECT_FALSE(form->SlotDialog->Visible()) << "not inside the gesture's event";
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre(9));
    ASSERT_TRUE(WaitFor([] { return form->SlotDialog->Visible(); }));
    EXPECT_EQ(Now(), (Pending{9, false}));
    EXPECT_EQ(form->Memo1->Text(), u"Болты для арбалета.");

    // A tap closes it; a right click opens it on another slot.
    EXPECT_EQ(SentBy([&] { QTest::mouseClick(window, Qt::LeftButton, {}, centre(121)); }), QStringList());
    EXPECT_FALSE(form->SlotDialog->Visible());
    QTest::mouseClick(window, Qt::RightButton, {}, centre(121));
    ASSERT_TRUE(WaitFor([] { return form->SlotDialog->Visible(); }));
    EXPECT_EQ(SelectedId, 121);
    EXPECT_EQ(form->Memo1->Text(), u"Мана.");
}

// Empty and worn slots have no dialog; opening one selects its slot and leaves the rest.
TEST_F(SlotTaps, LongTapOpensTheDialogOfAnItemOnly) {
    Show(S::Bag);
    struct Case {
        int slot;
        Via via;
        bool opens;
    } cases[] = {{10, Via::Picture, false},    {43, Via::Picture, false},  {129, Via::CountLabel, false},
                 {54, Via::Picture, false},    {7, Via::CountLabel, true}, {200, Via::CDEffect, true},
                 {122, Via::CountLabel2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        form->SlotDialog->Hide();
        SelectedId = 5;
        MoveMode = true;
        EnchantSource = 6;
        LongTap(ControlOf(c.slot, c.via));
        ASSERT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->SlotDialog->Visible(), c.opens);
        EXPECT_EQ(Now(), (Pending{c.opens ? c.slot : 5, true, 6}));
    }
    // Any other gesture, and the left or middle button, open nothing.
    form->SlotDialog->Hide();
    bool handled = false;
    Picture(7)->OnGesture(Picture(7), {gesture::Left, {}}, handled);
    for (TMouseButton b : {TMouseButton::Left, TMouseButton::Middle})
        Picture(7)->OnMouseDown(Picture(7), b, {}, 1, 1);
    ASSERT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->SlotDialog->Visible());
}

// The switch shows the character values in place of the equipment and the bag below whichever
// is shown; on and off twice, the inventory is as it was.
TEST_F(SlotTaps, InventorySwitchShowsValuesOrEquipmentAboveTheBag) {
    Show(S::Bag);
    // Where each block is shown: hidden blocks have no place.
    auto blocks = [] {
        QList<QRectF> out;
        for (TControl* c : {static_cast<TControl*>(form->Layout12), static_cast<TControl*>(form->Layout165),
                            static_cast<TControl*>(form->Layout13), static_cast<TControl*>(Picture(1))})
            out << (c->Visible() ? c->AbsoluteRect() : QRectF());
        return out;
    };
    const QList<QRectF> start = blocks();
    ASSERT_FALSE(start[0].isNull());
    ASSERT_TRUE(start[1].isNull());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        form->Switch1->SetIsChecked(true);
        EXPECT_FALSE(form->Layout12->Visible());
        EXPECT_TRUE(form->Layout165->Visible());
        EXPECT_EQ(form->Layout13->Align(), TAlignLayout::Top);
        EXPECT_EQ(form->Layout13->Y(), form->Layout165->Y() + form->Layout165->Height() +
                                           form->Layout165->Margins().Bottom + form->Layout13->Margins().Top);
        form->Switch1->SetIsChecked(false);
        EXPECT_EQ(blocks(), start);
    }
}

}  // namespace

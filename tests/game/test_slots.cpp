// The slot display: which picture shows which slot, the six controls on each picture, the count
// labels and the cleared slot, the tap wiring and the picture files' load errors.
#include "game/slots.h"
#include "game/taps.h"
#include "platform/documents.h"
#include "tests/game/game_fixture.h"
#include "tests/support/kept_slot_controls.h"
#include "ui/gestures.h"
#include "ui/image.h"
#include "ui/text.h"

#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSet>

#include <array>
#include <functional>
#include <optional>

namespace {

// Sizes that tell the content pictures apart once loaded.
constexpr QSize kEmptyPicture(7, 5);
constexpr QSize kCooldownPicture(6, 4);

void WritePicture(const QString& name, QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkRed);
    ASSERT_TRUE(img.save(Documents::PathOf(name), "JPG")) << name.toStdString();
}

bool HasPicture(const TSlot& s) {
    return s.Image != nullptr;
}

template <class T>
int ChildrenOfType(const TFmxObject* parent) {
    int n = 0;
    for (TFmxObject* c : parent->ChildList())
        if (dynamic_cast<T*>(c)) ++n;
    return n;
}

class SlotDisplay : public GameTest {
protected:
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        WritePicture(QStringLiteral("0.jpg"), kEmptyPicture);
        WritePicture(QStringLiteral("CDEffect.jpg"), kCooldownPicture);
        Kept.Forget();
    }
    static void TearDownTestSuite() {
        Kept.Forget();
        GameTest::TearDownTestSuite();
    }

    // A game start's slot steps. The controls made by the suite's first one are handed back to the
    // state that the fixture resets, as they stay with the form across game starts.
    void StartSlots() {
        BindSlotPictures(*form);
        Kept.HandBack();
        for (int k = 1; k <= kSlotCount; ++k) PrepareSlotControls(*form, k);
        Kept.KeepFirst();
    }

    static TImage* Picture(const QString& name) { return dynamic_cast<TImage*>(form->FindComponent(name)); }

    // The picture and its six controls, in the order of the slot record.
    static std::array<TControl*, 7> ControlsOf(const TSlot& s) {
        return {s.Image.data(),  s.CountLabel.data(), s.CountLabel2.data(), s.CDLayout.data(),
                s.CDTime.data(), s.CDSec.data(),      s.CDEffect.data()};
    }

    // The class name of the error that call raises; empty when it raises none.
    static QString ErrorClassOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const Exception& e) {
            return e.ClassName();
        }
        return QString();
    }

    static inline KeptSlotControls Kept;
};

TEST_F(SlotDisplay, SlotsAndEffectIconsAreBoundToTheirPictures) {
    BindSlotPictures(*form);
    const struct {
        int Slot;
        const char* Picture;
    } cases[] = {
        {1, "Image9"},     {42, "Image50"},   {43, "Image59"},   {44, "Image58"},   {53, "Image71"},
        {54, "Image114"},  {55, "Image159"},  {83, "Image187"},  {84, "Image217"},  {102, "Image235"},
        {121, "Image51"},  {126, "Image56"},  {127, "Image116"}, {128, "Image115"}, {129, "Image67"},
        {133, "Image66"},  {134, "Image236"}, {144, "Image246"}, {145, "Image252"}, {187, "Image294"},
        {188, "Image307"}, {229, "Image348"}, {230, "Image100"}, {243, "Image113"}, {244, "Image425"},
        {373, "Image554"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Slot);
        TImage* expected = Picture(QString::fromLatin1(c.Picture));
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(Hero.Slot[c.Slot].Image, expected);
    }
    // Every slot outside 103..120 has a picture of its own; those have none.
    QSet<TImage*> pictures;
    for (int k = 1; k <= kSlotCount; ++k) {
        const bool unshown = k >= 103 && k <= 120;
        EXPECT_EQ(HasPicture(Hero.Slot[k]), !unshown) << k;
        if (!unshown) pictures.insert(Hero.Slot[k].Image);
    }
    EXPECT_EQ(pictures.size(), kSlotCount - 18);

    for (int k = 1; k <= kBuffVisualCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Hero.BuffVisual[k].Image, form->FindComponent(QStringLiteral("Buff%1Image").arg(k)));
        EXPECT_EQ(Hero.BuffVisual[k].TimeLabel, form->FindComponent(QStringLiteral("Buff%1Text").arg(k)));
        EXPECT_NE(Hero.BuffVisual[k].Image, nullptr);
        EXPECT_NE(Hero.BuffVisual[k].TimeLabel, nullptr);
    }
}

TEST_F(SlotDisplay, TheSixControlsOfASlotCarryTheirProperties) {
    StartSlots();
    TSlot& s = Hero.Slot[17];
    s.Item = 5;
    s.Count = 3;
    s.Image->SetHint(QStringLiteral("Меч"));
    PrepareSlotControls(*form, 17);
    TImage* picture = s.Image;

    const struct {
        TText* Label;
        TAlphaColor Colour;
        bool Bold;
    } labels[] = {{s.CountLabel, 0xFF000000, true}, {s.CountLabel2, 0xFFFFFFFF, false}};
    for (const auto& l : labels) {
        ASSERT_NE(l.Label, nullptr);
        SCOPED_TRACE(l.Bold ? "CountLabel" : "CountLabel2");
        EXPECT_EQ(l.Label->Owner(), picture);
        EXPECT_EQ(l.Label->Parent(), picture);
        EXPECT_TRUE(l.Label->Visible());
        EXPECT_EQ(l.Label->Align(), TAlignLayout::Client);
        EXPECT_EQ(l.Label->Margins(), (TBounds{0, 0, 1, 1}));
        const TTextSettings& ts = l.Label->TextSettings();
        EXPECT_EQ(ts.HorzAlign(), TTextAlign::Center);
        EXPECT_EQ(ts.VertAlign(), TTextAlign::Center);
        EXPECT_EQ(ts.FontColor(), l.Colour);
        EXPECT_EQ(ts.Font().Bold(), l.Bold);
        EXPECT_EQ(ts.Font().Size(), 14);
        EXPECT_EQ(ts.Font().Family(), QStringLiteral("Arial Black"));
        EXPECT_TRUE(ts.WordWrap());
        EXPECT_EQ(l.Label->Hint(), QStringLiteral("Меч"));
        EXPECT_EQ(l.Label->Text(), QStringLiteral("3"));
    }

    ASSERT_NE(s.CDLayout, nullptr);
    EXPECT_EQ(s.CDLayout->Owner(), picture);
    EXPECT_EQ(s.CDLayout->Parent(), picture);
    EXPECT_EQ(s.CDLayout->Align(), TAlignLayout::Client);
    EXPECT_FALSE(s.CDLayout->Visible());

    ASSERT_NE(s.CDEffect, nullptr);
    EXPECT_EQ(s.CDEffect->Owner(), s.CDLayout);
    EXPECT_EQ(s.CDEffect->Parent(), s.CDLayout);
    EXPECT_EQ(s.CDEffect->Align(), TAlignLayout::Client);
    EXPECT_FLOAT_EQ(s.CDEffect->Opacity(), 0.85f);
    EXPECT_EQ(s.CDEffect->Bitmap().Image().size(), kCooldownPicture);

    const struct {
        TText* Text;
        TTextAlign Vertical;
        const char* Value;
    } cooldown[] = {{s.CDTime, TTextAlign::Center, "0"}, {s.CDSec, TTextAlign::Trailing, ""}};
    for (const auto& c : cooldown) {
        ASSERT_NE(c.Text, nullptr);
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(c.Text->Owner(), s.CDLayout);
        EXPECT_EQ(c.Text->Parent(), s.CDLayout);
        EXPECT_EQ(c.Text->Align(), TAlignLayout::Client);
        EXPECT_EQ(c.Text->TextSettings().HorzAlign(), TTextAlign::Center);
        EXPECT_EQ(c.Text->TextSettings().VertAlign(), c.Vertical);
        EXPECT_EQ(c.Text->TextSettings().FontColor(), 0xFFFFFFFFu);
        EXPECT_EQ(c.Text->TextSettings().Font().Size(), 12);
        EXPECT_EQ(c.Text->Text(), QString::fromLatin1(c.Value));
    }

    // Later children lie above: the white count over the black one, the cooldown picture under its texts.
    EXPECT_LT(s.CountLabel->Index(), s.CountLabel2->Index());
    EXPECT_LT(s.CDEffect->Index(), s.CDTime->Index());
    EXPECT_LT(s.CDEffect->Index(), s.CDSec->Index());
}

TEST_F(SlotDisplay, CountLabelsFollowTheSlotsValues) {
    StartSlots();
    const struct {
        int32_t Item;
        int64_t Count;
        int32_t Enchant;
        const char* Shown;  // nullptr: both labels hidden
    } cases[] = {
        {5, 3, 0, "3"},
        {5, 3, 2, "+2"},
        {5, 1, 1, "+1"},
        {5, 7, -1, "7"},
        {5, 5000000000, 0, "5000000000"},
        {5, 0, 0, nullptr},
        {5, 0, 2, nullptr},
        {5, -4, 0, nullptr},
        {-1, 3, 0, nullptr},
        {0, 3, 0, nullptr},
        {0, 3, 2, nullptr},
    };
    TSlot& s = Hero.Slot[17];
    // The cooldown overlay is not the labels' business.
    s.CDLayout->SetVisible(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Item << " x" << c.Count << " +" << c.Enchant);
        s.Item = c.Item;
        s.Count = c.Count;
        s.Enchant = c.Enchant;
        // Once by itself and once as part of a game start's preparation.
        for (const auto& apply : {std::function<void()>([] { RefreshSlot(17); }),
                                  std::function<void()>([] { PrepareSlotControls(*form, 17); })}) {
            s.CountLabel->SetText(QStringLiteral("old"));
            s.CountLabel2->SetText(QStringLiteral("old"));
            apply();
            for (TText* label : {s.CountLabel.data(), s.CountLabel2.data()}) {
                EXPECT_EQ(label->Visible(), c.Shown != nullptr);
                if (c.Shown) {
                    EXPECT_EQ(label->Text(), QString::fromLatin1(c.Shown));
                }
            }
        }
    }
    s.CDLayout->SetVisible(true);
    RefreshSlot(17);
    EXPECT_TRUE(s.CDLayout->Visible());
}

TEST_F(SlotDisplay, ClearSlotKeepsTheNameAndShowsTheEmptyPicture) {
    StartSlots();
    TSlot& s = Hero.Slot[17];
    s.Item = 5;
    s.Count = 3;
    s.Enchant = 2;
    s.Name = QStringLiteral("Меч");
    s.Hint = QStringLiteral("Острый");
    RefreshSlot(17);
    s.Image->Bitmap().SetSize(3, 3);

    ClearSlot(17);
    EXPECT_EQ(s.Item, 0);
    EXPECT_EQ(s.Count, 0);
    EXPECT_EQ(s.Enchant, 0);
    EXPECT_TRUE(s.Hint.isEmpty());
    EXPECT_EQ(s.Name, QStringLiteral("Меч"));
    EXPECT_EQ(s.Image->Bitmap().Image().size(), kEmptyPicture);
    EXPECT_FALSE(s.CountLabel->Visible());
    EXPECT_FALSE(s.CountLabel2->Visible());
}

TEST_F(SlotDisplay, SlotsWithoutPicturesKeepOnlyTheirValues) {
    // Before any game start no slot has a picture.
    Hero.Slot[17].Item = 5;
    Hero.Slot[17].Count = 2;
    EXPECT_NO_THROW(RefreshSlot(17));
    EXPECT_NO_THROW(ClearSlot(17));
    EXPECT_EQ(Hero.Slot[17].Count, 0);

    StartSlots();
    TSlot& s = Hero.Slot[110];
    s.Item = 5;
    s.Count = 3;
    s.Name = QStringLiteral("Щит");
    EXPECT_NO_THROW(PrepareSlotControls(*form, 110));
    EXPECT_NO_THROW(RefreshSlot(110));
    EXPECT_EQ(s.Item, 5);
    EXPECT_NO_THROW(ClearSlot(110));
    EXPECT_EQ(s.Item, 0);
    EXPECT_EQ(s.Name, QStringLiteral("Щит"));
    for (TControl* c : ControlsOf(s)) EXPECT_EQ(c, nullptr);
    EXPECT_TRUE(Reported.isEmpty());
}

// A picture renamed in the form file: a later game start finds no picture for its slot, whose
// controls from the first one are handed back. The slot keeps its values; nothing is touched.
TEST_F(SlotDisplay, SlotWhosePictureIsGoneFromTheFormKeepsOnlyItsValues) {
    StartSlots();
    TImage* picture = Picture(QStringLiteral("Image25"));  // slot 17
    ASSERT_EQ(Hero.Slot[17].Image, picture);
    picture->SetName(QStringLiteral("Image25Renamed"));
    const auto restore = qScopeGuard([picture] { picture->SetName(QStringLiteral("Image25")); });
    Hero.Slot[17].Item = 5;
    Hero.Slot[17].Count = 3;
    EXPECT_NO_THROW(StartSlots());
    EXPECT_EQ(Hero.Slot[17].Image, nullptr);
    EXPECT_EQ(Hero.Slot[17].Count, 3);
    EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
}

TEST_F(SlotDisplay, ALaterGameStartReusesTheControlsAndHidesTheOverlays) {
    StartSlots();
    TSlot& s17 = Hero.Slot[17];
    const std::array<TControl*, 7> before = ControlsOf(s17);
    s17.CDLayout->SetVisible(true);
    s17.CDTime->SetText(QStringLiteral("12"));
    s17.CDSec->SetText(QStringLiteral("с"));

    StartSlots();
    EXPECT_EQ(ControlsOf(s17), before);
    for (int k = 1; k <= kSlotCount; ++k) {
        const TSlot& s = Hero.Slot[k];
        if (!HasPicture(s)) continue;
        SCOPED_TRACE(k);
        EXPECT_EQ(ChildrenOfType<TText>(s.Image), 2);
        EXPECT_EQ(ChildrenOfType<TLayout>(s.Image), 1);
        ASSERT_NE(s.CDLayout, nullptr);
        EXPECT_EQ(s.CDLayout->ChildrenCount(), 3);
        EXPECT_FALSE(s.CDLayout->Visible());
        EXPECT_EQ(s.CDTime->Text(), QStringLiteral("0"));
        EXPECT_TRUE(s.CDSec->Text().isEmpty());
    }
}

TEST_F(SlotDisplay, EveryControlOfASlotIsWiredForTaps) {
    StartSlots();
    using Notify = void (*)(TObject*);
    using Gesture = void (*)(TObject*, const TGestureEventInfo&, bool&);
    using MouseDown = void (*)(TObject*, TMouseButton, TShiftState, float, float);
    const TSlot& s = Hero.Slot[17];
    const std::array<TControl*, 7> controls = ControlsOf(s);
    for (size_t i = 0; i < controls.size(); ++i) {
        TControl* c = controls[i];
        SCOPED_TRACE(i);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->OnClick.target<Notify>(), nullptr);
        EXPECT_EQ(*c->OnClick.target<Notify>(), &TTapClass::SlotOnClick);
        ASSERT_NE(c->OnDblClick.target<Notify>(), nullptr);
        EXPECT_EQ(*c->OnDblClick.target<Notify>(), &TTapClass::SlotOnClick);
        ASSERT_NE(c->OnGesture.target<Gesture>(), nullptr);
        EXPECT_EQ(*c->OnGesture.target<Gesture>(), &TTapClass::SlotOnGesture);
        EXPECT_EQ(c->Touch().GestureManager, form->GestureManager1);
        EXPECT_TRUE(c->Touch().LongTap);
        EXPECT_FALSE(c->Touch().StandardLeft);
        EXPECT_FALSE(c->Touch().StandardRight);
        // The picture and the two count labels take the press too; the cooldown controls do not.
        const bool takesPress = c == s.Image || c == s.CountLabel || c == s.CountLabel2;
        if (takesPress) {
            ASSERT_NE(c->OnMouseDown.target<MouseDown>(), nullptr);
            EXPECT_EQ(*c->OnMouseDown.target<MouseDown>(), &TTapClass::SlotOnMouseDown);
        } else {
            EXPECT_FALSE(c->OnMouseDown);
        }
    }
}

TEST_F(SlotDisplay, ATapOnAnyControlOfASlotFindsThatSlot) {
    StartSlots();
    QList<int> found;
    for (TControl* c : ControlsOf(Hero.Slot[17])) {
        ASSERT_NE(c, nullptr);
        const TNotifyEvent wired = c->OnClick;
        // Sees the sender that the tap hands to the slot handler, then lets the handler run.
        c->OnClick = [&found, wired](TObject* sender) {
            found << SlotOfControl(sender);
            wired(sender);
        };
        c->Click();
        c->OnClick = wired;
    }
    EXPECT_EQ(found, QList<int>(7, 17));
    EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();

    EXPECT_EQ(SlotOfControl(Hero.Slot[18].CDTime), 18);
    EXPECT_EQ(SlotOfControl(Hero.Slot[373].CountLabel2), 373);
    EXPECT_EQ(SlotOfControl(nullptr), 0);
    EXPECT_EQ(SlotOfControl(form->GestureManager1), 0);
    EXPECT_EQ(SlotOfControl(Picture(QStringLiteral("Image188"))), 0);
}

// The error reaches the report with its class; the control shows no picture and the call goes on.
TEST_F(SlotDisplay, AContentPictureThatCannotBeLoadedIsReportedAndShowsNone) {
    StartSlots();
    const struct {
        const char* File;
        const char* Replaced;  // nullptr: the file is removed
        QSize Size;
        std::function<void()> Call;
        TImage* (*Shown)();
        const char* Error;
    } cases[] = {
        {"CDEffect.jpg", nullptr, kCooldownPicture, [] { PrepareSlotControls(*form, 17); },
         [] { return Hero.Slot[17].CDEffect.data(); }, "EFileNotFoundException"},
        {"CDEffect.jpg", "not a picture", kCooldownPicture, [] { PrepareSlotControls(*form, 17); },
         [] { return Hero.Slot[17].CDEffect.data(); }, "EInvalidGraphic"},
        {"0.jpg", nullptr, kEmptyPicture, [] { ClearSlot(17); }, [] { return Hero.Slot[17].Image.data(); },
         "EFileNotFoundException"},
        {"0.jpg", "not a picture", kEmptyPicture, [] { ClearSlot(17); },
         [] { return Hero.Slot[17].Image.data(); }, "EInvalidGraphic"},
    };
    for (const auto& c : cases) {
        const QString file = QString::fromLatin1(c.File);
        SCOPED_TRACE(testing::Message() << c.File << (c.Replaced ? " damaged" : " missing"));
        const QString path = Documents::PathOf(file);
        QFile::remove(path);
        if (c.Replaced) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.Replaced);
        }
        Reported.clear();
        EXPECT_EQ(ErrorClassOf(c.Call), QString());
        ASSERT_EQ(Reported.size(), 1);
        EXPECT_TRUE(Reported[0].startsWith(QString::fromLatin1(c.Error))) << Reported[0].toStdString();
        EXPECT_TRUE(c.Shown()->Bitmap().IsEmpty());
        QFile::remove(path);
        WritePicture(file, c.Size);
        Reported.clear();
        EXPECT_EQ(ErrorClassOf(c.Call), QString());
        EXPECT_EQ(Reported, QStringList());
        EXPECT_EQ(c.Shown()->Bitmap().Image().size(), c.Size);
    }
}

}  // namespace

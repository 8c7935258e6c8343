// The village shops and forge on the wire: every purchase and recipe command byte for byte from
// one table, every row of the trader's and the forge's lists with its own id, the premium
// question's two answers, the payment page, a tap at the end of a flick over a recipe list, and
// the premium zones scaling with their picture.
#include "form/form1.h"
#include "platform/settings.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "tests/support/local_game_server.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/numberbox.h"
#include "ui/scrollbox.h"

#include <QScroller>
#include <QTest>

#include <vector>

namespace {

class Shops : public GameTest {
protected:
    static void SetUpTestSuite() { CreateForm(BindScreens); }
    void TearDown() override {
        form->SetVisible(false);
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }
    // The frames the server received after the first seen, once count of them arrived.
    static QStringList Arrived(LocalGameServer& server, qsizetype seen, qsizetype count) {
        EXPECT_TRUE(WaitFor([&] { return server.Received().size() >= seen + count; }));
        return server.Received().mid(seen);
    }
};

enum class Answer { None, Yes, No };
struct ShopRow {
    const char* what;
    const char* tapped;  // a control clicked or an action run
    const char* box;     // a number box set first, or none
    const char* typed;   // typed into the box, or the value set
    Answer answer;       // to the purchase question the tap opens
    const char* sent;    // empty: nothing
};
const ShopRow kShopRows[] = {
    {"potion at the start value", "Button23", nullptr, nullptr, Answer::None, "BuyNPC|15|1|"},
    {"potion at the box's most", "Button6", "NumberBox1", "200", Answer::None, "BuyNPC|180|200|"},
    {"potion typed", "Button25", "NumberBox4", "+37", Answer::None, "BuyNPC|176|37|"},
    {"a digit past the most refused", "Button28", "NumberBox7", "+250", Answer::None, "BuyNPC|16|25|"},
    {"potion set below the least", "Button27", "NumberBox6", "0", Answer::None, "BuyNPC|241|1|"},
    {"equipment", "Button172", nullptr, nullptr, Answer::None, "BuyNPC|2|1|"},
    {"equipment tapped again", "Button172", nullptr, nullptr, Answer::None, "BuyNPC|2|1|"},
    {"last equipment row", "Button199", nullptr, nullptr, Answer::None, "BuyNPC|12|1|"},
    {"premium single", "Layout193", nullptr, nullptr, Answer::Yes, "BuyNPC|182|1|"},
    {"premium pack", "Layout195", nullptr, nullptr, Answer::Yes, "BuyNPC|182|5|"},
    {"premium pack of another item", "Layout191", nullptr, nullptr, Answer::Yes, "BuyNPC|199|10|"},
    {"premium large pack", "Layout209", nullptr, nullptr, Answer::Yes, "BuyNPC|392|5000|"},
    {"premium last zone", "Layout254", nullptr, nullptr, Answer::Yes, "BuyNPC|483|1|"},
    {"premium refused", "Layout195", nullptr, nullptr, Answer::No, ""},
    {"recipe", "Button264", nullptr, nullptr, Answer::None, "CheckCraft|530|"},
    {"last rune", "Button230", nullptr, nullptr, Answer::None, "CheckCraft|426|"},
    {"premium shop entered", "GoToDonateShop", nullptr, nullptr, Answer::None, "Location|0|3|"},
    {"forge entered", "GoToKuznica", nullptr, nullptr, Answer::None, "Location|0|5|"},
    {"recipe list", "GoToKuznicaRuni", nullptr, nullptr, Answer::None, ""},
    {"potion list", "GoToTradeShopHeal", nullptr, nullptr, Answer::None, ""},
    {"forge from the village menu", "Button202", nullptr, nullptr, Answer::None, "Location|0|5|"},
    {"forge menu to rings", "Button204", nullptr, nullptr, Answer::None, ""},
    {"premium first zone", "Layout166", nullptr, nullptr, Answer::Yes, "BuyNPC|98|1|"},
};

TEST_F(Shops, EveryPurchaseAndRecipeCommandReachesTheServerExactly) {
    LocalGameServer server;
    ASSERT_TRUE(LogInTo(server, "travel.txt"));
    const qsizetype seen = server.Received().size();
    QStringList expected;
    for (const ShopRow& r : kShopRows) {
        SCOPED_TRACE(r.what);
        // A slot picked before: the question leaves it; Yes drops it with the purchase.
        SelectedId = 5;
        MoveMode = true;
        if (r.box) {
            auto* box = Named<TNumberBox>(QString::fromLatin1(r.box));
            ASSERT_NE(box, nullptr);
            const QString typed = QString::fromLatin1(r.typed);
            if (typed.startsWith(u'+')) {
                box->Editor()->selectAll();
                QTest::keyClicks(box->Editor(), typed.mid(1));
            } else {
                box->SetValue(typed.toFloat());
            }
        }
        const QString name = QString::fromLatin1(r.tapped);
        if (auto* action = Named<TAction>(name))
            EXPECT_TRUE(action->Execute());
        else if (TControl* control = Named(name))
            control->Click();
        else
            FAIL() << "no " << r.tapped;
        if (r.answer != Answer::None) {
            ASSERT_TRUE(form->Areyousure->Visible());
            EXPECT_EQ(form->Text55->Text(), QStringLiteral("Вы уверены, что хотите купить?"));
            EXPECT_EQ(SelectedId, 5) << "the offer is no slot selection";
            const bool yes = r.answer == Answer::Yes;
            (yes ? form->Button102 : form->Button104)->Click();
            EXPECT_FALSE(form->Areyousure->Visible());
            EXPECT_EQ(SelectedId, yes ? -1 : 5);
            EXPECT_EQ(MoveMode, !yes);
        }
        if (*r.sent) expected << SentFrame(QString::fromLatin1(r.sent));
    }
    EXPECT_EQ(Arrived(server, seen, expected.size()), expected);
    EXPECT_TRUE(form->Kolca->Visible());
    EXPECT_TRUE(EndConnection());
}

// Every list row by row: the buy button of each row sends that row's id (with the count of the
// potion row's own box), and each list has exactly its rows.
struct ListRows {
    TVertScrollBox* TForm1Components::*list;
    bool buy;              // a purchase, else a recipe
    std::vector<int> ids;  // in row order
};
const ListRows kLists[] = {
    {&TForm1Components::VertScrollBox2, true, {15, 16, 241, 175, 176, 177, 180}},
    {&TForm1Components::VertScrollBox6, true, {2, 18, 19, 9, 17, 6, 7, 8, 4, 5, 10, 11, 13, 14, 12}},
    {&TForm1Components::VertScrollBox8, false, {212, 232, 202, 207, 217, 213, 233, 203, 208,
                                                218, 214, 234, 204, 209, 219, 215, 235, 205,
                                                210, 220, 238, 240, 236, 237, 239}},
    {&TForm1Components::VertScrollBox12,
     false,
     {127, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 530, 529, 528, 161, 162}},
    {&TForm1Components::VertScrollBox11, false, {163, 164, 165, 167, 168, 169, 170, 172, 173, 174}},
    {&TForm1Components::VertScrollBox10, false, {150, 151, 152, 154, 155, 156}},
    {&TForm1Components::VertScrollBox9, false, {422, 423, 424, 425, 426}},
};

// The buttons inside o, in creation order.
void CollectButtons(TFmxObject* o, std::vector<TButton*>& out) {
    for (TFmxObject* child : o->ChildList()) {
        if (auto* button = dynamic_cast<TButton*>(child)) out.push_back(button);
        CollectButtons(child, out);
    }
}

TEST_F(Shops, EachRowsBuyButtonSendsTheRowsId) {
    for (const ListRows& l : kLists) {
        TVertScrollBox* list = form->*l.list;
        SCOPED_TRACE(list->Name().toStdString());
        std::vector<TButton*> buttons;
        CollectButtons(list, buttons);
        ASSERT_EQ(buttons.size(), l.ids.size());
        CommandSink sink;
        QStringList expected;
        for (size_t i = 0; i < buttons.size(); ++i) {
            TNumberBox* count = nullptr;
            for (TFmxObject* sibling : buttons[i]->Parent()->ChildList())
                if (auto* box = dynamic_cast<TNumberBox*>(sibling)) count = box;
            if (count) count->SetValue(static_cast<float>(i + 2));
            expected << (l.buy ? QStringLiteral("BuyNPC|%1|%2|").arg(l.ids[i]).arg(count ? i + 2 : 1)
                               : QStringLiteral("CheckCraft|%1|").arg(l.ids[i]));
            buttons[i]->Click();
            if (count) count->SetValue(1);
        }
        EXPECT_EQ(sink.Take(), expected);
    }
}

TEST_F(Shops, TopUpOpensThePaymentPage) {
    form->Button119->Click();
    EXPECT_EQ(Opened, QStringList{AppSettings::WebSiteAddress() + QStringLiteral("/payment/")});
}

// A flick of one recipe list: a tap while it glides belongs to the scroll; another list at rest
// and the same list once stopped send their recipe.
TEST_F(Shops, ARecipeTapDuringAFlickSendsNothing) {
    LocalGameServer server;
    ASSERT_TRUE(LogInTo(server, "travel.txt"));
    form->SetClientWidth(400);
    form->SetClientHeight(700);
    form->SetVisible(true);
    form->GoToKuznicaSpheri->Execute();
    const qsizetype seen = server.Received().size();
    QScroller* spheres = QScroller::scroller(form->VertScrollBox8);
    spheres->scrollTo({0, 2000}, 8000);
    ASSERT_TRUE(WaitFor([&] { return !form->VertScrollBox8->AniCalculations().LowVelocity(); }));
    form->Button208->Click();
    form->Button228->Click();
    spheres->stop();
    ASSERT_TRUE(form->VertScrollBox8->AniCalculations().LowVelocity());
    form->Button208->Click();
    EXPECT_EQ(Arrived(server, seen, 2), (QStringList{SentFrame(QStringLiteral("CheckCraft|422|")),
                                                     SentFrame(QStringLiteral("CheckCraft|212|"))}));
    EXPECT_TRUE(EndConnection());
}

// The picture takes the main view's width and the height the status refresh gives it.
TEST_F(Shops, AZoneCoversItsBuyButtonAtAnyPictureSize) {
    TImage* picture = form->Image188;
    TControl* zone = form->Layout195;  // (240, 461, 50 x 17) on the 351 x 1850 design
    form->GoToDonateShop->Execute();
    float last = 0;
    for (int width : {351, 702, 480}) {
        SCOPED_TRACE(width);
        form->ActionView->SetWidth(width);  // the status refresh lays the main view out
        picture->SetHeight(picture->Width() * 1850 / 351);
        ASSERT_NE(picture->Width(), last) << "the picture did not follow the form";
        last = picture->Width();
        const float scale = picture->Width() / 351;
        EXPECT_TRUE(zone->HitTest());
        const QRectF r = zone->BoundsRect();
        EXPECT_NEAR(r.x(), 240 * scale, 0.5);
        EXPECT_NEAR(r.y(), 461 * scale, 0.5);
        EXPECT_NEAR(r.width(), 50 * scale, 0.5);
        EXPECT_NEAR(r.height(), 17 * scale, 0.5);
    }
}

}  // namespace

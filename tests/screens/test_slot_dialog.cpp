// The slot dialog on the wire: its description and size, the questions of its buttons, the count
// and price prompts of selling, deleting, the auction and a picked trade cell, each typed answer
// read as a whole number and sent in decimal or not at all.
#include "game/notice.h"
#include "tests/screens/slots_fixture.h"
#include "ui/button.h"

#include <QApplication>
#include <QScopeGuard>

#include <cmath>
#include <optional>

namespace {

class SlotDialog : public SlotScreenTest {
protected:
    void SetUp() override {
        SlotScreenTest::SetUp();
        form->SetClientWidth(400);
        form->SetClientHeight(700);
        Show(TScreenShown::Bag);
    }
    static void Open(int slot) {
        LongTap(Picture(slot));
        ASSERT_TRUE(WaitFor([] { return form->SlotDialog->Visible(); }));
    }
    static TButton* Buttons(int i) {
        TButton* const buttons[] = {form->Button3, form->Button4, form->Button7, form->Button105};
        return buttons[i];
    }
    static void Yes() {
        ASSERT_TRUE(form->Areyousure->Visible());
        form->Button102->Click();
    }
};

TEST_F(SlotDialog, ShowsTheDescriptionCentredOrFillingTheWindow) {
    for (int i = 0; i < 4; ++i) Buttons(i)->Hide();  // as the auction's read-only view leaves them
    Hero.Slot[9].Hint = QStringLiteral(
        "Болты для арбалета. Пробивают любой доспех, кроме зачарованного, "
        "и летят дальше обычных стрел.");
    SelectedId = -1;
    MoveMode = true;
    EnchantSource = 6;
    Open(9);
    EXPECT_EQ(form->Memo1->Text(), Hero.Slot[9].Hint);
    EXPECT_EQ(SelectedId, 9);
    EXPECT_TRUE(MoveMode) << "the dialog leaves the move mode";
    EXPECT_EQ(EnchantSource, 6);
    // Shown again in their order from the top, each with its margins of 5 above and below.
    float buttons = 0, above = -1;
    for (TButton* b : {form->Button105, form->Button3, form->Button4, form->Button7}) {
        SCOPED_TRACE(b->Name().toStdString());
        EXPECT_TRUE(b->Visible());
        EXPECT_GT(b->Y(), above);
        above = b->Y();
        buttons += b->Height() + b->Margins().Top + b->Margins().Bottom;
    }
    EXPECT_EQ(buttons, 4 * (39 + 10));
    // The description's height, its margins, the gap of 5 and the buttons: all of it shows.
    const float text = float(form->Memo1->ContentBounds().height());
    const float h = text + form->Memo1->Margins().Top + form->Memo1->Margins().Bottom + 5 + buttons;
    EXPECT_GT(text, 40) << "the description has lines";
    EXPECT_EQ(form->SlotDialog->Align(), TAlignLayout::Center);
    EXPECT_FLOAT_EQ(form->SlotDialog->Height(), h);
    EXPECT_EQ(form->SlotDialog->Width(), 256);
    EXPECT_GE(form->Memo1->Height(), text);
    const TFmxObject* parent = form->SlotDialog->Parent();
    EXPECT_EQ(form->SlotDialog->Index(), parent->ChildrenCount() - 1) << "in front";

    // A window no higher than the dialog: it fills the window within its margins.
    struct Case {
        int windowHeight;
        TAlignLayout align;
    } cases[] = {{int(std::floor(h)), TAlignLayout::Client},
                 {int(std::floor(h)) + 1, TAlignLayout::Center},
                 {120, TAlignLayout::Client},
                 {700, TAlignLayout::Center}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowHeight);
        form->SlotDialog->Hide();
        form->SetClientHeight(c.windowHeight);
        QCoreApplication::sendPostedEvents();
        Open(9);
        EXPECT_EQ(form->SlotDialog->Align(), c.align);
        const QRectF within = form->SlotDialog->ParentControl()->AbsoluteRect();
        if (c.align == TAlignLayout::Client)
            EXPECT_EQ(form->SlotDialog->AbsoluteRect(), within.adjusted(50, 50, -50, -50));
        else
            EXPECT_EQ(form->SlotDialog->BoundsRect().size(), QSizeF(256, h)) << "centred at its own width";
    }
}

TEST_F(SlotDialog, ButtonsAskAboutTheItemAndNoKeepsTheDialog) {
    struct Case {
        TButton* TForm1Components::*button;
        int slot;
        const char* question;
    } cases[] = {
        {&TForm1Components::Button4, 7, "Вы уверены, что хотите продать +3 Меч?"},
        {&TForm1Components::Button7, 7, "Вы уверены, что хотите удалить +3 Меч?"},
        {&TForm1Components::Button105, 7, "Вы уверены, что хотите выставить на аукцион +3 Меч?"},
        {&TForm1Components::Button4, 9, "Вы уверены, что хотите продать Болты?"},
        {&TForm1Components::Button7, 9, "Вы уверены, что хотите удалить Болты?"},
        {&TForm1Components::Button105, 9, "Вы уверены, что хотите выставить на аукцион Болты?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        Open(c.slot);
        form->BackGround->Show();
        (form->*c.button)->Click();
        ASSERT_TRUE(form->Areyousure->Visible());
        EXPECT_EQ(form->Text55->Text(), QString::fromUtf8(c.question));
        EXPECT_EQ(form->Button102->Text(), u"Да");
        EXPECT_EQ(form->Button104->Text(), u"Нет");
        EXPECT_EQ(SentBy([] { form->Button104->Click(); }), QStringList());
        EXPECT_FALSE(form->Areyousure->Visible());
        EXPECT_FALSE(form->BackGround->Visible());
        EXPECT_TRUE(form->SlotDialog->Visible());
        EXPECT_EQ(SelectedId, c.slot);
        form->SlotDialog->Hide();
    }
}

// "Переместить" arms the move of the dialog's item; the next tap names where it goes.
TEST_F(SlotDialog, MoveHidesTheDialogAndTheNextTapMoves) {
    Open(9);
    form->Button3->Click();
    EXPECT_FALSE(form->SlotDialog->Visible());
    EXPECT_EQ(SelectedId, 9);
    EXPECT_TRUE(MoveMode);
    EXPECT_EQ(SentBy([] { Picture(10)->Click(); }), Frames({"ExchangeItems|9|10|"}));
}

// The buttons, and a Yes given after the selection went, act only on a selected slot holding an
// item.
TEST_F(SlotDialog, ButtonsWithoutASelectedItemDoNothing) {
    for (int selected : {0, -1, 10, 110}) {
        SCOPED_TRACE(selected);
        form->SlotDialog->Show();
        SelectedId = selected;
        MoveMode = false;
        for (int i = 0; i < 4; ++i) Buttons(i)->Click();
        EXPECT_FALSE(form->Areyousure->Visible());
        EXPECT_FALSE(MoveMode);
        EXPECT_TRUE(form->SlotDialog->Visible());
    }
    form->SlotDialog->Hide();
    for (TButton* TForm1Components::*button :
         {&TForm1Components::Button4, &TForm1Components::Button7, &TForm1Components::Button105}) {
        QueryAnswers answers({{QStringLiteral("1")}, {QStringLiteral("1")}});
        Open(8);
        (form->*button)->Click();
        Picture(5)->Click();  // closes the dialog under the question
        ASSERT_EQ(SelectedId, 0);
        EXPECT_EQ(SentBy(Yes), QStringList());
        EXPECT_TRUE(answers.shown.isEmpty());
    }
}

// A single item is sold or deleted at once, without a count.
TEST_F(SlotDialog, ASingleItemGoesWithoutACount) {
    QueryAnswers answers({});
    for (auto [button, command] : {std::pair{&TForm1Components::Button4, "SellNPC|7|"},
                                   std::pair{&TForm1Components::Button7, "DeleteItem|7|"}}) {
        SCOPED_TRACE(command);
        Open(7);
        (form->*button)->Click();
        EXPECT_EQ(SentBy(Yes), Frames({QString::fromLatin1(command)}));
        EXPECT_FALSE(form->SlotDialog->Visible());
        EXPECT_EQ(SelectedId, -1);
        EXPECT_FALSE(MoveMode);
    }
    EXPECT_TRUE(answers.shown.isEmpty());
}

// What the player types into a count or price prompt.
struct Typed {
    const char* text;
    bool ok;
    const char* number;  // what the command carries; empty: nothing is sent
    bool whole = true;   // reads as a whole number (a negative one included)
};
const Typed kTyped[] = {
    {"3", true, "3"},
    {"0", true, "0"},
    {" 007 ", true, "7"},  // sent as the number, not as typed
    {"-1", true, ""},
    {"", true, "", false},
    {"abc", true, "", false},
    {"$10", true, "", false},  // no hexadecimal in a count
    {"2|5", true, "", false},  // a bar would split the command
    {"99999999999999999999", true, "", false},
    {"3", false, ""},  // Cancel
};

// Each prompt of the dialog and of a picked trade cell: the button that asks (none: a tap while
// trade cell 4 is picked) and its slot, the answers to the prompts around it, its caption, and
// the command that carries the number.
struct Prompt {
    const char* name;
    TButton* TForm1Components::*button;
    int slot;
    QList<QueryAnswers::Answer> before, after;
    const char* caption;
    const char* command;        // %1: the number
    const char* notWhole = "";  // what a text that is no whole number counts as; empty: nothing is sent
};

constexpr const char* kCountText = "Введите количество предметов:";
constexpr const char* kPriceText = "Введите сумму продажи предмета";
const QString kCount = QString::fromUtf8(kCountText);
const QString kPrice = QString::fromUtf8(kPriceText);

const Prompt kPrompts[] = {
    {"SellAStack", &TForm1Components::Button4, 9, {}, {}, kCountText, "SellNPC|9|%1|"},
    {"DeleteAStack", &TForm1Components::Button7, 9, {}, {}, kCountText, "DeleteItem|9|%1|"},
    {"AuctionCount",
     &TForm1Components::Button105,
     8,
     {},
     {{QStringLiteral("500")}},
     kCountText,
     "ADDTOAUCTION|8|500|%1|",
     "1"},
    {"AuctionPriceOfAStack",
     &TForm1Components::Button105,
     8,
     {{QStringLiteral("4")}},
     {},
     kPriceText,
     "ADDTOAUCTION|8|%1|4|"},
    {"AuctionPriceOfASingleItem",
     &TForm1Components::Button105,
     7,
     {},
     {},
     kPriceText,
     "ADDTOAUCTION|7|%1|1|"},
    {"TradeCellTakesAStack", nullptr, 9, {}, {}, kCountText, "AddToTrade|9|4|%1|"},
};

TEST_F(SlotDialog, PromptsSendTheTypedWholeNumberOrNothing) {
    // A terminated application runs no prompt's close procedure, and cannot be revived.
    if (Application->Terminated()) GTEST_SKIP() << "the application was terminated before";
    for (const Prompt& p : kPrompts)
        for (const Typed& t : kTyped) {
            SCOPED_TRACE(testing::Message() << p.name << " '" << t.text << "' " << (t.ok ? "OK" : "Cancel"));
            SelectedId = -1;
            MoveMode = false;
            TradePickSlot = -1;
            const char* number = t.ok && !t.whole ? p.notWhole : t.number;
            const bool sends = *number;
            QueryAnswers queries(p.before + QList<QueryAnswers::Answer>{{QString::fromUtf8(t.text), t.ok}} +
                                 (sends ? p.after : QList<QueryAnswers::Answer>()));

            const QStringList sent = SentBy([&] {
                if (!p.button) {
                    TradePickSlot = 4;
                    return Picture(p.slot)->Click();
                }
                Open(p.slot);
                (form->*p.button)->Click();
                Yes();
            });

            EXPECT_EQ(sent, sends ? Frames({QString::fromLatin1(p.command).arg(QLatin1String(number))})
                                  : QStringList());
            // The prompts before, the answered one and, when it passed, those after it opened; each
            // with its caption and one empty field.
            ASSERT_EQ(queries.shown.size(), p.before.size() + 1 + (sends ? p.after.size() : 0));
            const QueryAnswers::Shown& shown = queries.shown[p.before.size()];
            EXPECT_EQ(shown.caption, QString::fromUtf8(p.caption));
            for (const QueryAnswers::Shown& q : queries.shown) {
                EXPECT_EQ(q.labels, QStringList{QStringLiteral("Кол-во:")});
                EXPECT_EQ(q.value, QString());
            }
            // A send closes the dialog and drops the selection; anything else leaves both.
            if (p.button) {
                EXPECT_EQ(form->SlotDialog->Visible(), !sends);
                EXPECT_EQ(SelectedId, sends ? -1 : p.slot);
            } else {
                EXPECT_EQ(TradePickSlot, -1) << "the pick is taken before the prompt";
                EXPECT_EQ(SelectedId, -1);
            }
            EXPECT_FALSE(MoveMode);
            form->SlotDialog->Hide();
        }
}

// The auction asks the price unless the count is negative (a text that is no whole number counts as
// 1), and sends only with a price.
TEST_F(SlotDialog, AuctionNeedsACountAndAPrice) {
    // A terminated application runs no prompt's close procedure, and cannot be revived.
    if (Application->Terminated()) GTEST_SKIP() << "the application was terminated before";
    struct Case {
        const char* count;
        const char* price;
        int prompts;
        const char* sent;
    } cases[] = {{"3", "abc", 2, ""},
                 {"3", "-5", 2, ""},
                 {"abc", "500", 2, "ADDTOAUCTION|8|500|1|"},
                 {"-1", "500", 1, ""},
                 {"20", "0", 2, "ADDTOAUCTION|8|0|20|"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.price);
        QueryAnswers queries({{QString::fromLatin1(c.count)}, {QString::fromLatin1(c.price)}});
        const QStringList sent = SentBy([] {
            Open(8);
            form->Button105->Click();
            Yes();
        });
        EXPECT_EQ(sent, *c.sent ? Frames({QString::fromLatin1(c.sent)}) : QStringList());
        ASSERT_EQ(queries.shown.size(), c.prompts);
        EXPECT_EQ(queries.shown.last().caption, c.prompts == 2 ? kPrice : kCount);
        EXPECT_EQ(form->SlotDialog->Visible(), !*c.sent);
        form->SlotDialog->Hide();
    }
}

// The sale's count prompt as the player meets it, on a narrow and a wide window: the caption whole
// inside the prompt (it has no title bar to cut it), the buttons "ОК" and "Отмена", as wide as its
// texts within the main window, centred on it and modal.
TEST_F(SlotDialog, CountPromptShowsItsCaptionWholeCentredOnTheMainWindow) {
    if (Application->Terminated()) GTEST_SKIP() << "the application was terminated before";
    struct Seen {
        QString caption, title;
        bool whole = false, frameless = false, modal = false;
        QStringList buttons;
        QRect geometry, mainWindow;
    };
    std::optional<Seen> seen;
    TDialogService::SetOpenHook([&](QDialog& d) {
        Seen s;
        s.title = d.windowTitle();
        if (auto* caption = d.findChild<QLabel*>(QStringLiteral("caption"))) {
            s.caption = caption->text();
            s.whole = caption->wordWrap() && caption->height() >= caption->heightForWidth(caption->width()) &&
                      caption->width() <= d.width();
        }
        s.frameless = d.windowFlags().testFlag(Qt::FramelessWindowHint);
        s.modal = QApplication::activeModalWidget() == &d;
        for (const char* name : {"ok", "cancel"})
            if (auto* b = d.findChild<QPushButton*>(QString::fromLatin1(name))) s.buttons << b->text();
        s.geometry = d.frameGeometry();
        s.mainWindow = QRect(form->mapToGlobal(QPoint(0, 0)), form->size());
        seen = s;
        d.reject();
    });
    const auto unhook = qScopeGuard([] { TDialogService::SetOpenHook(nullptr); });
    for (const QSize window : {QSize(356, 599), QSize(800, 450)}) {
        SCOPED_TRACE(testing::Message() << window.width() << "x" << window.height());
        form->SetClientWidth(window.width());
        form->SetClientHeight(window.height());
        seen.reset();
        Open(9);
        form->Button4->Click();
        Yes();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->caption, kCount);
        EXPECT_EQ(seen->title, kCount);
        EXPECT_TRUE(seen->whole);
        EXPECT_TRUE(seen->frameless);
        EXPECT_TRUE(seen->modal);
        EXPECT_EQ(seen->buttons, (QStringList{QStringLiteral("ОК"), QStringLiteral("Отмена")}));
        EXPECT_LE(seen->geometry.width(), seen->mainWindow.width());
        EXPECT_LT(seen->geometry.width(), 356) << "as wide as its texts, not wider";
        const QPoint offset = seen->geometry.center() - seen->mainWindow.center();
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
        form->SlotDialog->Hide();
    }
}

}  // namespace

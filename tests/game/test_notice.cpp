// The notice and question panel, its button procedures, the web pages, and the questions and input
// prompts that server messages open.
#include "game/notice.h"
#include "net/connection.h"
#include "net/frames.h"
#include "platform/settings.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/gridpanel.h"
#include "ui/multiview.h"
#include "ui/text.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Fixture for the notice tests: SetUp enables both side menus and closes their master views, so
// every test starts with them shut whatever an earlier test left. TearDown undoes what the tests
// can leave behind: the dialog hook, the side menus and the login and register screens.
class Notice : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (TMultiView* m : {form->LeftMenu, form->RightMenu}) {
            m->SetEnabled(true);
            m->HideMaster();
        }
    }
    void TearDown() override {
        // Cleared first because a Query installs a hook that captures the Query by pointer; the
        // Query dies at the end of its test or loop pass, so any later dialog would otherwise run
        // a hook on an object that no longer exists.
        TDialogService::SetOpenHook(nullptr);
        for (TMultiView* m : {form->LeftMenu, form->RightMenu}) m->HideMaster();
        form->Login->SetVisible(false);
        form->RegisterMenu->SetVisible(false);
        GameTest::TearDown();
    }

    // The two columns of the panel's button grid. The tests below expect 50 and 50 after a
    // question and 100 and 0 after a notice.
    float LeftColumn() const { return form->GridPanelLayout10->ColumnCollection()[0].Value(); }
    float RightColumn() const { return form->GridPanelLayout10->ColumnCollection()[1].Value(); }
    // True when the question panel is the last child of its parent, so it is drawn above its
    // siblings; false when it has no parent.
    bool PanelInFront() const {
        const TFmxObject* parent = form->Areyousure->Parent();
        return parent && form->Areyousure->Index() == parent->ChildrenCount() - 1;
    }
};

// --- the panel -------------------------------------------------------------------------------

TEST_F(Notice, NoticeShowsOneFullWidthButtonAfterAQuestion) {
    // The question comes first so that the grid starts at two 50 columns, and the notice must
    // rewrite them to 100 and 0. Panel21 is then raised so the panel is no longer in front, and
    // the last check can see ShowNotice raise it again.
    ShowConfirm(*form, QStringLiteral("Вопрос?"), nullptr, nullptr, QStringLiteral("Да"),
                QStringLiteral("Нет"));
    ASSERT_EQ(LeftColumn(), 50);
    form->Panel21->BringToFront();

    ShowNotice(*form, QStringLiteral("Предмет продан."), nullptr, QStringLiteral("ОК"));

    EXPECT_EQ(form->Text55->Text(), u"Предмет продан.");
    EXPECT_TRUE(form->Button102->Visible());
    EXPECT_EQ(form->Button102->Text(), u"ОК");
    EXPECT_FALSE(form->Button104->Visible());
    EXPECT_EQ(LeftColumn(), 100);
    EXPECT_EQ(RightColumn(), 0);
    // The expected width is the grid's width minus the button's left and right margins. It is
    // compared within 1 unit because the widths are floats.
    const TBounds& m = form->Button102->Margins();
    EXPECT_NEAR(form->Button102->Width(), form->GridPanelLayout10->Width() - m.Left - m.Right, 1)
        << "fills the row";
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_TRUE(PanelInFront());
}

TEST_F(Notice, QuestionAfterANoticeGetsTwoEqualColumnsAndBothCaptions) {
    ShowNotice(*form, QStringLiteral("Готово."), nullptr, QStringLiteral("ОК"));
    ASSERT_EQ(LeftColumn(), 100);
    // The notice has left the panel in front, so another panel is raised here; the question must
    // bring the panel forward again for PanelInFront to pass.
    form->Panel21->BringToFront();

    ShowConfirm(*form, QStringLiteral("Удалить предмет?"), nullptr, nullptr, QStringLiteral("Удалить"),
                QStringLiteral("Оставить"));

    EXPECT_EQ(form->Text55->Text(), u"Удалить предмет?");
    EXPECT_TRUE(form->Button102->Visible());
    EXPECT_TRUE(form->Button104->Visible());
    EXPECT_EQ(form->Button102->Text(), u"Удалить");
    EXPECT_EQ(form->Button104->Text(), u"Оставить");
    EXPECT_EQ(LeftColumn(), 50);
    EXPECT_EQ(RightColumn(), 50);
    EXPECT_NEAR(form->Button102->Width(), form->Button104->Width(), 1);
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_TRUE(PanelInFront());
}

TEST_F(Notice, PanelHeightFollowsTheTextEachTimeItIsShown) {
    // Twelve repeats make a text long enough to wrap over several lines, so the panel is clearly
    // taller than for the short text.
    const QString longText = QStringLiteral("Очень длинное сообщение, ").repeated(12);
    struct Case {
        const char* name;
        std::function<void(const QString&)> show;
    } cases[] = {
        {"notice", [](const QString& t) { ShowNotice(*form, t, nullptr, QStringLiteral("ОК")); }},
        {"question", [](const QString& t) { ShowConfirm(*form, t, nullptr, nullptr, "Да", "Нет"); }},
    };
    // Each kind is shown twice in a row, first long and then short. On each show the height must
    // equal Text55 plus the button grid, and the short show must come out lower, so the height is
    // worked out again rather than kept from the previous show.
    for (const Case& c : cases) {
        c.show(longText);
        const float tall = form->Areyousure->Height();
        EXPECT_EQ(tall, form->Text55->Height() + form->GridPanelLayout10->Height()) << c.name;
        c.show(QStringLiteral("Коротко."));
        const float shortHeight = form->Areyousure->Height();
        EXPECT_EQ(shortHeight, form->Text55->Height() + form->GridPanelLayout10->Height()) << c.name;
        EXPECT_LT(shortHeight, tall) << c.name << ": a shorter text makes a lower panel";
    }
}

TEST_F(Notice, QuestionClosesOpenSideMenusNoticeLeavesThem) {
    // Both menus are opened first: the notice must leave them open, and the question that follows
    // must close both.
    form->LeftMenu->ShowMaster();
    form->RightMenu->ShowMaster();
    ShowNotice(*form, QStringLiteral("Сообщение"), nullptr, QStringLiteral("ОК"));
    EXPECT_TRUE(form->LeftMenu->IsShowed());
    EXPECT_TRUE(form->RightMenu->IsShowed());

    ShowConfirm(*form, QStringLiteral("Вопрос?"), nullptr, nullptr, QStringLiteral("Да"),
                QStringLiteral("Нет"));
    EXPECT_FALSE(form->LeftMenu->IsShowed());
    EXPECT_FALSE(form->RightMenu->IsShowed());
}

// Each procedure records whether the panel was visible at the moment it ran. An empty optional
// means the procedure never ran, so one click can check both the order and that the other
// procedure stayed silent.
TEST_F(Notice, ButtonsHideThePanelBeforeRunningTheirProcedure) {
    struct Case {
        const char* name;
        TButton* button;
        bool yes;
    } cases[] = {{"Yes", form->Button102, true}, {"No", form->Button104, false}};
    for (const Case& c : cases) {
        std::optional<bool> visibleInYes, visibleInNo;
        ShowConfirm(
            *form, QStringLiteral("Вопрос?"), [&] { visibleInYes = form->Areyousure->Visible(); },
            [&] { visibleInNo = form->Areyousure->Visible(); }, QStringLiteral("Да"), QStringLiteral("Нет"));
        c.button->Click();
        EXPECT_FALSE(form->Areyousure->Visible()) << c.name;
        const std::optional<bool>& ran = c.yes ? visibleInYes : visibleInNo;
        const std::optional<bool>& other = c.yes ? visibleInNo : visibleInYes;
        ASSERT_TRUE(ran.has_value()) << c.name << " procedure runs";
        EXPECT_FALSE(*ran) << c.name << " procedure runs after the panel is hidden";
        EXPECT_FALSE(other.has_value()) << c.name << " runs only its own procedure";
    }
}

// With null procedures, both buttons must still hide the panel, and nothing may be reported.
TEST_F(Notice, ButtonsWithoutProcedureOnlyHideThePanel) {
    ShowConfirm(*form, QStringLiteral("Вопрос?"), nullptr, nullptr, QStringLiteral("Да"),
                QStringLiteral("Нет"));
    form->Button104->Click();
    EXPECT_FALSE(form->Areyousure->Visible());
    ShowNotice(*form, QStringLiteral("Сообщение"), nullptr, QStringLiteral("ОК"));
    form->Button102->Click();
    EXPECT_FALSE(form->Areyousure->Visible());
    EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
}

// Read by the procedure below after it replaced itself, without touching its own captures.
std::weak_ptr<int> gFirstProcCapture;
// Set by the first procedure right after its nested ShowNotice. It is reset before the click so a
// value from an earlier run cannot satisfy the check.
std::optional<bool> gFirstProcAliveAfterReplace;

TEST_F(Notice, ProcedureThatShowsTheNextNoticeReplacesItselfSafely) {
    bool secondRan = false;
    // The only strong owner of this int is the first procedure's capture, so the weak pointer
    // expires exactly when that procedure is destroyed.
    auto capture = std::make_shared<int>(1);
    gFirstProcCapture = capture;
    gFirstProcAliveAfterReplace.reset();
    ShowNotice(
        *form, QStringLiteral("Первое"),
        [capture = std::move(capture), &secondRan] {
            ShowNotice(
                *form, QStringLiteral("Второе"), [&secondRan] { secondRan = true; },
                QStringLiteral("Дальше"));
            gFirstProcAliveAfterReplace = !gFirstProcCapture.expired();
        },
        QStringLiteral("ОК"));

    // The first click runs the first procedure, and that procedure replaces itself with the second
    // notice. Its capture must survive until it returns and be released afterwards, so the panel
    // has to keep the running procedure alive through the call.
    form->Button102->Click();
    ASSERT_TRUE(gFirstProcAliveAfterReplace.has_value());
    EXPECT_TRUE(*gFirstProcAliveAfterReplace) << "the running procedure was destroyed while it ran";
    EXPECT_TRUE(gFirstProcCapture.expired()) << "and it is released once it returned";
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(form->Text55->Text(), u"Второе");
    EXPECT_EQ(form->Button102->Text(), u"Дальше");
    EXPECT_FALSE(secondRan);

    // Only this second click runs the second procedure, which shows that the replacement did not
    // run it on the spot.
    form->Button102->Click();
    EXPECT_TRUE(secondRan);
    EXPECT_FALSE(form->Areyousure->Visible());
}

// --- button procedures -------------------------------------------------------------------------

TEST_F(Notice, BackgroundProceduresHideTheDimmerAndOpenTheirScreen) {
    // The dimmer is made visible again before each procedure, so each hide is checked on its own.
    // ActionsRun keeps growing, so the last check lists both screens in the order they were
    // called.
    form->BackGround->SetVisible(true);
    HideBackground(*form);
    EXPECT_FALSE(form->BackGround->Visible());

    form->BackGround->SetVisible(true);
    BackToLogin(*form);
    EXPECT_FALSE(form->BackGround->Visible());
    EXPECT_EQ(ActionsRun, QStringList{QStringLiteral("GoToLogin")});

    form->BackGround->SetVisible(true);
    BackToRegister(*form);
    EXPECT_FALSE(form->BackGround->Visible());
    EXPECT_EQ(ActionsRun, QStringList({QStringLiteral("GoToLogin"), QStringLiteral("GoToRegister")}));
}

// --- web pages ---------------------------------------------------------------------------------

TEST_F(Notice, DownloadPageIsTheWebSiteFollowedByDownload) {
    // The web site variable is saved here and restored at the end, so other tests see the
    // environment unchanged. A null value means it was unset and is unset again.
    const QByteArray saved = qgetenv("KORVALEND_WEB_SITE_ADDRESS");
    qunsetenv("KORVALEND_WEB_SITE_ADDRESS");
    OpenDownloadPage();
    // With the variable unset, the built-in address is used, and the page is that address followed
    // by "/download/".
    EXPECT_EQ(Opened, QStringList{AppSettings::WebSiteAddress() + QStringLiteral("/download/")})
        << "the built-in web site is an address the opener accepts";

    Opened.clear();
    // An address given without a trailing slash gets "/download/" appended directly.
    qputenv("KORVALEND_WEB_SITE_ADDRESS", "https://korvalend.example");
    OpenDownloadPage();
    EXPECT_EQ(Opened, QStringList{QStringLiteral("https://korvalend.example/download/")});

    if (saved.isNull())
        qunsetenv("KORVALEND_WEB_SITE_ADDRESS");
    else
        qputenv("KORVALEND_WEB_SITE_ADDRESS", saved);
}

// --- trade offer and group invitation ----------------------------------------------------------

TEST_F(Notice, TradeOfferYesStartsTheTrade) {
    // CommandSink collects the commands that are sent. Take returns them and empties the list, so
    // each check sees only what was sent since the previous Take.
    CommandSink sent;
    form->LeftMenu->ShowMaster();
    AskTradeOffer(*form, QStringLiteral("Воин"));
    EXPECT_EQ(TradePartnerNick, u"Воин");
    EXPECT_EQ(form->Text55->Text(), u"Воин предлагает вам обмен, вы согласны?");
    EXPECT_EQ(form->Button102->Text(), u"Да");
    EXPECT_EQ(form->Button104->Text(), u"Нет");
    EXPECT_TRUE(form->Button104->Visible());
    EXPECT_FALSE(form->LeftMenu->IsShowed()) << "a question closes the side menu";
    EXPECT_TRUE(sent.Take().isEmpty()) << "nothing is sent before the answer";

    // Yes sends TradeStart with the nick stored in TradePartnerNick when the offer was asked.
    form->Button102->Click();
    EXPECT_EQ(sent.Take(), QStringList{QStringLiteral("TradeStart|Воин|")});
}

TEST_F(Notice, TradeOfferNoOnlyHidesTheDimmer) {
    CommandSink sent;
    AskTradeOffer(*form, QStringLiteral("Воин"));
    // The dimmer is made visible here so the test can see that No hides it.
    form->BackGround->SetVisible(true);
    form->Button104->Click();
    EXPECT_FALSE(form->BackGround->Visible());
    EXPECT_FALSE(form->Areyousure->Visible());
    EXPECT_TRUE(sent.Take().isEmpty());
}

TEST_F(Notice, AcceptedGroupInviteEntersTheInvitersGroup) {
    CommandSink sent;
    InviterNick = QStringLiteral("Лидер");
    AcceptGroupInvite();
    EXPECT_EQ(sent.Take(), QStringList{QStringLiteral("EnterToGroup|Лидер|")});
}

// --- input prompts -----------------------------------------------------------------------------

// What an opened query showed, and how the test answers it: the text replaces the field's (or is
// typed at its end), then OK or Cancel. A dialog without the expected widgets is rejected so that
// no test hangs on it.
struct Query {
    // Left unset, the field keeps the dialog's default. Set, even to an empty string, it replaces
    // the field's text.
    std::optional<QString> text;  // replaces the field's text
    QString typed;                // typed key by key at the end
    bool ok = true;

    bool opened = false;
    QString caption, defaultValue;
    QStringList labels;

    void Install() {
        // The hook receives the dialog when it opens. It records the title, every label and the
        // default in the field named field0, fills that field in, and clicks the "ok" or "cancel"
        // button, so no dialog waits for a real user.
        TDialogService::SetOpenHook([this](QDialog& d) {
            opened = true;
            caption = d.windowTitle();
            for (QLabel* l : d.findChildren<QLabel*>()) labels << l->text();
            auto* field = d.findChild<QLineEdit*>(QStringLiteral("field0"));
            auto* button = d.findChild<QPushButton*>(QString::fromLatin1(ok ? "ok" : "cancel"));
            // A dialog without that field or button is rejected at once, so the call that opened
            // it returns instead of blocking.
            if (!field || !button) {
                d.reject();
                return;
            }
            defaultValue = field->text();
            if (text) field->setText(*text);
            if (!typed.isEmpty()) {
                field->setFocus();
                // end(false) moves the cursor to the end without selecting anything, so the typed
                // keys are added after the current text instead of replacing it.
                field->end(false);
                QTest::keyClicks(field, typed);
            }
            button->click();
        });
    }
};

// n copies of the command; n = 0 gives an empty list, which matches a case where nothing is sent.
QStringList Times(int n, const QString& command) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << command;
    return out;
}

// The bounds are 1 to 5. Entries of 1, 3 and 5 send that many copies of "UseItem|12|" followed by
// "ENTERCOUNT|". Entries of 0, 6, -1, an empty field or a non-number send nothing, and Cancel
// sends nothing even for a valid 3.
TEST_F(Notice, CountPromptSendsTheCommandOncePerUnitWithinTheBounds) {
    CommandSink sent;
    const QString command = QStringLiteral("UseItem|12|ENTERCOUNT|");
    struct Case {
        QString entered;
        bool ok;
        int times;
    } cases[] = {
        {"3", true, 3},   {"1", true, 1},  {"5", true, 5}, {"0", true, 0},  {"6", true, 0},
        {"abc", true, 0}, {"-1", true, 0}, {"", true, 0},  {"3", false, 0},
    };
    for (const Case& c : cases) {
        // A fresh Query is made and installed for each case, so the hook always points at the
        // Query that is still alive.
        Query q;
        q.text = c.entered;
        q.ok = c.ok;
        q.Install();
        ShowEnterCountDialog(*form, 1, 5, QStringLiteral("Количество"), QStringLiteral("Сколько?"),
                             QStringLiteral("1"), QStringLiteral("UseItem|12|"));
        const QString name = QStringLiteral("'%1' %2").arg(c.entered, c.ok ? u"OK" : u"Cancel");
        EXPECT_TRUE(q.opened) << name.toStdString();
        EXPECT_EQ(sent.Take(), Times(c.times, command)) << name.toStdString();
    }
    EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
}

// While a server prompt waits for the player, the receive pump keeps ticking inside the prompt's
// loop: the next frame waits until the first handler has ended, so prompts never stack and the
// commands go out in the frames' order.
TEST_F(Notice, OpenPromptHoldsThePumpUntilItsHandlerEnds) {
    CommandSink sent;
    // The pump starts from a clean state with two frames waiting in its buffer. Each frame opens a
    // prompt whose caption is the frame's first field, and whose command prefix is sent back
    // followed by "ENTERCOUNT|".
    Net::Pump = TPumpState();
    Net::Pump.ServerKey = 4;
    Net::Pump.ReceiveBuffer = Frames::Frame(1, QStringLiteral("ENTERCOUNT|A|a|1|1|5|First|")) +
                              Frames::Frame(2, QStringLiteral("ENTERCOUNT|B|b|1|1|5|Second|"));
    QStringList opened;
    int depth = 0, deepest = 0;
    // While a prompt is open, the hook ticks the receive timer five more times. depth counts the
    // prompts open at once, so deepest stays 1 only if none of those ticks opened the second
    // prompt.
    TDialogService::SetOpenHook([&](QDialog& d) {
        opened << d.windowTitle();
        deepest = std::max(deepest, ++depth);
        for (int i = 0; i < 5; ++i) form->Timer1Timer(form->Timer1);
        --depth;
        d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    // The first tick opens only A; B waits until A's handler has ended and opens on the next tick.
    form->Timer1Timer(form->Timer1);
    EXPECT_EQ(opened, QStringList{QStringLiteral("A")});
    form->Timer1Timer(form->Timer1);
    TDialogService::SetOpenHook(nullptr);
    EXPECT_EQ(opened, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(sent.Take(),
              QStringList({QStringLiteral("First|ENTERCOUNT|"), QStringLiteral("Second|ENTERCOUNT|")}));
    // The pump is reset again so later tests start with an empty buffer.
    Net::Pump = TPumpState();
}

// Each unit is one command: a count far above any real purchase is refused with a notice.
TEST_F(Notice, CountPromptRefusesCountsAboveTheLimit) {
    // The upper bound is the largest 64-bit value, so only the cap of 10000 commands limits the
    // count. 10000 sends 10000 commands, while 10001 and 100000000 send none and show a notice
    // whose text mentions 10000.
    CommandSink sent;
    struct Case {
        const char* entered;
        int times;
        bool notice;
    } cases[] = {{"10000", 10000, false}, {"10001", 0, true}, {"100000000", 0, true}};
    for (const Case& c : cases) {
        // The panel is hidden before each case, so its visibility afterwards comes from that case
        // alone.
        form->Areyousure->SetVisible(false);
        Query q;
        q.text = QString::fromLatin1(c.entered);
        q.Install();
        ShowEnterCountDialog(*form, 1, 9223372036854775807LL, QStringLiteral("Количество"),
                             QStringLiteral("Сколько?"), QStringLiteral("100000000"),
                             QStringLiteral("Buy|1|"));
        EXPECT_EQ(sent.Take().size(), c.times) << c.entered;
        EXPECT_EQ(form->Areyousure->Visible(), c.notice) << c.entered;
    }
    EXPECT_TRUE(form->Text55->Text().contains(QStringLiteral("10000")));
    TDialogService::SetOpenHook(nullptr);
}

TEST_F(Notice, CountPromptShowsTheServersCaptionPromptAndDefault) {
    CommandSink sent;
    Query q;
    q.Install();
    // The hook only clicks OK, so the default of 2 is used and two commands are sent.
    ShowEnterCountDialog(*form, 1, 5, QStringLiteral("Использовать"),
                         QStringLiteral("Сколько штук использовать?"), QStringLiteral("2"),
                         QStringLiteral("UseItem|12|"));
    ASSERT_TRUE(q.opened);
    EXPECT_EQ(q.caption, u"Использовать");
    EXPECT_TRUE(q.labels.contains(QStringLiteral("Сколько штук использовать?")))
        << q.labels.join(u',').toStdString();
    EXPECT_EQ(q.defaultValue, u"2");
    EXPECT_EQ(sent.Take(), Times(2, QStringLiteral("UseItem|12|ENTERCOUNT|"))) << "OK on the default";
}

// The bar is the field separator of every command. A default of "2|" is shown as "2", typed "|3|"
// becomes 3, and "Ne|o|X|" is sent as NeoX, so the only bars in the result are the command's own.
TEST_F(Notice, PromptFieldsNeverTakeABar) {
    CommandSink sent;
    {
        Query q;
        q.Install();
        ShowEnterCountDialog(*form, 1, 5, QStringLiteral("Количество"), QStringLiteral("Сколько?"),
                             QStringLiteral("2|"), QStringLiteral("UseItem|12|"));
        EXPECT_EQ(q.defaultValue, u"2") << "a default loses its bar";
        EXPECT_EQ(sent.Take(), Times(2, QStringLiteral("UseItem|12|ENTERCOUNT|")));
    }
    {
        Query q;
        q.text = QString();
        q.typed = QStringLiteral("|3|");
        q.Install();
        ShowEnterCountDialog(*form, 1, 5, QStringLiteral("Количество"), QStringLiteral("Сколько?"), QString(),
                             QStringLiteral("UseItem|12|"));
        EXPECT_EQ(sent.Take(), Times(3, QStringLiteral("UseItem|12|ENTERCOUNT|")))
            << "typed bars are dropped";
    }
    {
        // Slot 12 gets item 304, because the nick prompt opens only for a slot that holds that
        // item.
        Hero.Slot[12].Item = 304;
        Query q;
        q.typed = QStringLiteral("Ne|o|X|");
        q.Install();
        ShowChangeNicknameDialog(QStringLiteral("12"));
        EXPECT_EQ(sent.Take(), QStringList{QStringLiteral("ChangeNick|12|NeoX|")})
            << "the command keeps its shape";
    }
}

// In these cases a prompt opens only when the slot text is a plain number from 1 to 373 and that
// slot holds 304 for the nick or 303 for the class. "374", "0", "-1", "12a", "abc" and an empty
// text open nothing, and neither does a slot with the other item or none.
TEST_F(Notice, NickAndClassPromptsOpenOnlyForASlotHoldingTheirItem) {
    CommandSink sent;
    enum Kind { Nick, Class };
    struct Case {
        Kind kind;
        QString slotText;
        int slot;  // 0: no slot is filled
        int32_t item;
        bool opens;
    } cases[] = {
        {Nick, "12", 12, 304, true},     {Nick, "1", 1, 304, true},     {Nick, "373", 373, 304, true},
        {Class, "12", 12, 303, true},    {Nick, "12", 12, 303, false},  {Class, "12", 12, 304, false},
        {Nick, "12", 12, 0, false},      {Nick, "0", 0, 0, false},      {Nick, "374", 373, 304, false},
        {Class, "374", 373, 303, false}, {Nick, "abc", 12, 304, false}, {Nick, "", 12, 304, false},
        {Class, "-1", 1, 303, false},    {Nick, "12a", 12, 304, false},
    };
    for (const Case& c : cases) {
        // The state is reset for each case so that an item placed by an earlier case cannot open
        // the prompt.
        ResetGameState();
        if (c.slot) Hero.Slot[c.slot].Item = c.item;
        Query q;
        // The hook cancels, so even a prompt that opens sends nothing, and the only difference
        // between the cases is whether the prompt opened.
        q.ok = false;
        q.Install();
        if (c.kind == Nick)
            ShowChangeNicknameDialog(c.slotText);
        else
            ShowChangeClassDialog(c.slotText);
        const std::string name = QStringLiteral("%1 '%2' slot %3 item %4")
                                     .arg(c.kind == Nick ? u"nick" : u"class", c.slotText)
                                     .arg(c.slot)
                                     .arg(c.item)
                                     .toStdString();
        EXPECT_EQ(q.opened, c.opens) << name;
        EXPECT_TRUE(sent.Take().isEmpty()) << name << ": Cancel or no prompt sends nothing";
    }
    EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
}

// Both slots are filled with their items so both prompts open. Each must show its own caption and
// text, with an empty default.
TEST_F(Notice, NickAndClassPromptsShowTheirOwnTexts) {
    Hero.Slot[20].Item = 304;
    Hero.Slot[21].Item = 303;
    struct Case {
        std::function<void()> open;
        QString caption, prompt;
    } cases[] = {
        {[] { ShowChangeNicknameDialog(QStringLiteral("20")); }, QStringLiteral("Смена ника"),
         QStringLiteral("Для смены ника введите новый ник. Меняя ник, вы так же меняете и логин.")},
        {[] { ShowChangeClassDialog(QStringLiteral("21")); }, QStringLiteral("Смена класса"),
         QStringLiteral(
             "Для смены класса введите соответствующую этому классу цифру: 1 - рыцарь, 2 - ассасин, "
             "3 - рейнджер, 4 - призыватель, 5 - маг.")},
    };
    for (const Case& c : cases) {
        Query q;
        q.ok = false;
        q.Install();
        c.open();
        ASSERT_TRUE(q.opened) << c.caption.toStdString();
        EXPECT_EQ(q.caption, c.caption);
        EXPECT_TRUE(q.labels.contains(c.prompt)) << q.labels.join(u',').toStdString();
        EXPECT_EQ(q.defaultValue, QString()) << c.caption.toStdString();
    }
}

// The slot text is sent just as given, so "012" stays "012". The typed text is sent unchanged too,
// with its spaces, an empty field, or letters where the class expects a digit.
TEST_F(Notice, NickAndClassPromptsSendTheSlotTextAndTheTypedTextOnOk) {
    CommandSink sent;
    Hero.Slot[12].Item = 304;
    Hero.Slot[13].Item = 303;
    struct Case {
        bool nick;
        QString slotText, typed, expected;
    } cases[] = {
        {true, "12", "НовыйНик", "ChangeNick|12|НовыйНик|"},
        {true, "12", "", "ChangeNick|12||"},
        {true, "012", "Neo", "ChangeNick|012|Neo|"},
        {true, "12", " Neo ", "ChangeNick|12| Neo |"},
        {false, "13", "3", "ChangeClass|13|3|"},
        {false, "13", "", "ChangeClass|13||"},
        {false, "13", "девять", "ChangeClass|13|девять|"},
    };
    for (const Case& c : cases) {
        Query q;
        q.text = c.typed;
        q.Install();
        if (c.nick)
            ShowChangeNicknameDialog(c.slotText);
        else
            ShowChangeClassDialog(c.slotText);
        EXPECT_EQ(sent.Take(), QStringList{c.expected}) << c.expected.toStdString();
    }
}

}  // namespace

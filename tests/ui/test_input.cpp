// Input controls: edit rules for typed, pasted and set text; key routing and focus; switch and
// check box events; list box lookup, selection and styles; memo lines and taps; pop-up box
// captions; number box limits.
#define QTEST_QPA_MOUSE_HANDLING  // clicks go through the window: real hit-testing
#include "tests/support/test_env.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/listbox.h"
#include "ui/memo.h"
#include "ui/numberbox.h"
#include "ui/popupbox.h"
#include "ui/stylebook.h"
#include "ui/switch.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "platform/exceptions.h"

namespace {

// A shown form to place controls on (mouse input goes through the window, as a player's does).
class FormTest : public testing::Test {
protected:
    // Shows the form at 300 by 300 and waits until the window is exposed, because clicks go
    // through the window and only reach controls once it is on screen; the ASSERT stops the test
    // early if exposure never comes.
    void SetUp() override {
        FForm.SetClientWidth(300);
        FForm.SetClientHeight(300);
        FForm.SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
    }
    template <class T>
    T* Make(QRectF r) {
        // The form is both the constructor's argument and the parent, so the control lies on the
        // form; the tests in this file never delete what Make returns.
        auto* c = new T(&FForm);
        c->SetParent(&FForm);
        c->SetBoundsRect(r);
        return c;
    }
    TForm FForm{nullptr};
};

// --- TEdit -------------------------------------------------------------------------------

// Key events with their text, one character each (QTest's key clicks know ASCII only).
void Type(QWidget* w, const QString& text) {
    // Each character goes out as a press and a release carrying Qt::Key_unknown and the character
    // as text, so letters QTest cannot type, such as Cyrillic, still reach the editor; sendEvent
    // delivers at once, so the text has changed when Type returns.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// filter lists the only characters allowed, exclude lists refused ones, and a maxLength of 0 means
// no limit, as the length check in the test shows; expected is the whole text after start has been
// given the entered string.
struct EditCase {
    const char* name;
    QString filter, exclude;
    int maxLength;
    QString start, entered, expected;
};

// The three ways text reaches an edit; EditCaseName indexes its names array by this order, so a
// new value must be added there in the same place.
enum class Entry { Typed, Pasted, SetFromCode };

// Readable parameters in test listings.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(Entry e, std::ostream* os) {
    *os << (e == Entry::Typed ? "typed" : e == Entry::Pasted ? "pasted" : "set");
}

// Each parameter pairs one EditCase with one way of entering it.
class EditRules : public testing::TestWithParam<std::tuple<EditCase, Entry>> {};

TEST_P(EditRules, RefusedCharactersNeverEnterTheText) {
    const auto& [c, entry] = GetParam();
    TEdit edit(nullptr);
    edit.SetFilterChar(c.filter);
    edit.SetExcludeChars(c.exclude);
    edit.SetMaxLength(c.maxLength);
    edit.SetText(c.start);
    // Each entry in seen is the text at one OnChangeTracking call, so a refused character that
    // showed up even briefly is caught below.
    QStringList seen;  // every text a change handler saw
    edit.OnChangeTracking = [&](TObject*) { seen << edit.Text(); };
    // With the caret at the end, typed and pasted text follows start, giving the same start +
    // entered that the SetFromCode branch sets in one go.
    edit.GoToTextEnd();
    switch (entry) {
        case Entry::Typed:
            Type(edit.Editor(), c.entered);
            break;
        case Entry::Pasted:
            // A paste hands the whole entered string over at once, so the rules must filter inside
            // one insertion rather than per key.
            QApplication::clipboard()->setText(c.entered);
            edit.Editor()->paste();
            break;
        case Entry::SetFromCode:
            edit.SetText(c.start + c.entered);
            break;
    }
    EXPECT_EQ(edit.Text(), c.expected);
    // Every text any handler saw must hold only accepted characters and, when a limit is set, fit
    // within it.
    for (const QString& s : seen) {
        for (QChar ch : s) {
            EXPECT_TRUE(edit.Accepts(ch)) << "a handler saw a refused character in " << s.toStdString();
        }
        if (c.maxLength > 0) {
            EXPECT_LE(s.size(), c.maxLength);
        }
    }
    // An unchanged result means the entry was refused as a whole, as in full_field_refuses: "ab"
    // with a limit of 2 plus "c" stays "ab", and no handler may run.
    if (c.expected == c.start) {
        EXPECT_TRUE(seen.isEmpty()) << "a refused entry is no change";
    }
}

// Worked case: filter_then_max takes "1x2y3z4", drops the letters to "1234", then keeps the first
// three, "123"; deny_list drops each '|' from " a|b||c" and appends " abc" to "Hi".
const EditCase kEditCases[] = {
    {"digits_only", "0123456789", "", 0, "", "12a3-4", "1234"},
    {"deny_list", "", "|", 0, "Hi", " a|b||c", "Hi abc"},
    {"max_length_keeps_first", "", "", 5, "ab", "cdefg", "abcde"},
    {"filter_then_max", "0123456789", "", 3, "", "1x2y3z4", "123"},
    {"full_field_refuses", "", "", 2, "ab", "c", "ab"},
    {"all_refused", "0123456789", "", 0, "7", "abc", "7"},
    {"cyrillic_allowed", "", "|", 0, "", u"Привет|мир"_qs, u"Приветмир"_qs},
};

// Builds names such as digits_only_typed; the how array follows the Entry order Typed, Pasted,
// SetFromCode.
std::string EditCaseName(const testing::TestParamInfo<EditRules::ParamType>& info) {
    static const char* const how[] = {"typed", "pasted", "set"};
    return std::string(std::get<0>(info.param).name) + "_" + how[int(std::get<1>(info.param))];
}

// Every case meets every way of entry: 7 cases times 3 gives 21 tests.
INSTANTIATE_TEST_SUITE_P(Edit, EditRules,
                         testing::Combine(testing::ValuesIn(kEditCases),
                                          testing::Values(Entry::Typed, Entry::Pasted, Entry::SetFromCode)),
                         EditCaseName);

// Setting "a" from code raises only OnChangeTracking, setting it again raises nothing, and typing
// "b" raises OnChangeTracking before OnTyping.
TEST(Edit, TypingRaisesOnTypingAndCodeOnlyOnChangeTracking) {
    TEdit edit(nullptr);
    QStringList log;
    edit.OnTyping = [&](TObject*) { log << "typing:" + edit.Text(); };
    edit.OnChangeTracking = [&](TObject*) { log << "tracking:" + edit.Text(); };
    edit.SetText("a");
    edit.SetText("a");  // no change, no event
    edit.GoToTextEnd();
    QTest::keyClicks(edit.Editor(), "b");
    EXPECT_EQ(log, (QStringList{"tracking:a", "tracking:ab", "typing:ab"}));
}

// Return with nothing changed raises no OnChange; after "x" the first Return raises one, and a
// second Return with no new change raises none, so the count is 1.
TEST(Edit, OnChangeFiresWhenTheEditEndsAfterAChange) {
    TEdit edit(nullptr);
    int changes = 0;
    edit.OnChange = [&](TObject*) { ++changes; };
    QTest::keyClick(edit.Editor(), Qt::Key_Return);
    EXPECT_EQ(changes, 0) << "nothing changed";
    QTest::keyClicks(edit.Editor(), "x");
    QTest::keyClick(edit.Editor(), Qt::Key_Return);
    QTest::keyClick(edit.Editor(), Qt::Key_Return);
    EXPECT_EQ(changes, 1);
}

// A change handler may free the string the setter was given (a list item's text, when the handler
// clears the list): the edit hands Qt a copy of its own, and the list raises its click after the
// item click without looking at the freed item. The string of its own is a whole allocation, so
// that under the address sanitizer a read of it after the free fails even inside Qt.
TEST_F(FormTest, AChangeThatFreesTheSettersStringLeavesTheTextWhole) {
    auto* list = Make<TListBox>({0, 0, 200, 200});
    auto* edit = Make<TEdit>({0, 220, 200, 24});
    // With items 30 high, the click at y = 45 lands on the second item, which spans 30 to 60.
    list->SetItemHeight(30);
    auto given = std::make_unique<QString>(QStringLiteral("Зелье ") + QString::number(7));
    QStringList log;
    // Frees the string the setter was given and empties the list while the setter or the item
    // click is still running.
    edit->OnChangeTracking = [&](TObject*) {
        given.reset();
        list->Clear();
        log << "tracking:" + edit->Text();
    };
    list->OnItemClick = [&](TObject*, TListBoxItem* item) { edit->SetText(item->Text()); };
    list->OnClick = [&](TObject*) { log << "click"; };
    list->OnTap = [&](TObject*, const QPointF&) { log << "tap"; };

    // The setter's argument is freed inside this very call, by the handler above.
    edit->SetText(*given);
    EXPECT_EQ(edit->Text(), "Зелье 7");
    list->Items().AddStrings({"Меч", "Щит"});
    // Clicks "Щит": OnItemClick sets the edit's text, whose change handler clears the list under
    // the click.
    QTest::mouseClick(&FForm, Qt::LeftButton, {}, {50, 45});
    EXPECT_EQ(edit->Text(), "Щит");
    EXPECT_EQ(list->Count(), 0);
    // The list still raises its click once the item is gone, and no tap, because the press was on
    // an item.
    EXPECT_EQ(log, (QStringList{"tracking:Зелье 7", "tracking:Щит", "click"}));
}

// The text "\"nick\"" is six characters, so setting the caret to 99 clamps it to 6, the same place
// GoToTextEnd reaches.
TEST(Edit, CaretAndPasswordAndPrompt) {
    TEdit edit(nullptr);
    edit.SetText("\"nick\"");
    edit.SetCaretPosition(2);
    EXPECT_EQ(edit.CaretPosition(), 2);
    edit.SetCaretPosition(99);
    EXPECT_EQ(edit.CaretPosition(), 6) << "clamped to the text";
    edit.SetCaretPosition(0);
    edit.GoToTextEnd();
    EXPECT_EQ(edit.CaretPosition(), 6);
    edit.SetPassword(true);
    EXPECT_EQ(edit.Editor()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit.Text(), "\"nick\"") << "masking shows dots, the text stays";
    edit.SetTextPrompt(u"Введите текст..."_qs);
    EXPECT_EQ(edit.Editor()->placeholderText(), u"Введите текст..."_qs);
}

class EditFocus : public FormTest {
protected:
    // Activates the window and waits for it, so that focus and key events reach the form's
    // controls in these tests.
    void SetUp() override {
        FormTest::SetUp();
        FForm.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
    }
};

TEST_F(EditFocus, KeysReachTheEditsHandlersThroughTheFormsRouting) {
    auto* edit = Make<TEdit>({10, 10, 200, 24});
    QList<quint16> ups;
    // Zeroing key and ch marks Return as consumed, so only the 'A' goes on to the form's OnKeyUp.
    edit->OnKeyUp = [&](TObject* sender, quint16& key, QChar& ch, TShiftState) {
        EXPECT_EQ(sender, edit);
        ups << key;
        if (key == vk::Return) key = 0, ch = QChar();  // consumed
    };
    int formKeys = 0;
    FForm.OnKeyUp = [&](TObject*, quint16&, QChar&, TShiftState) { ++formKeys; };
    edit->SetFocus();
    ASSERT_TRUE(edit->IsFocused());
    EXPECT_EQ(FForm.FocusControl(), edit) << "focus on the inner editor maps back to the TEdit";
    // An unshifted Key_A types "a", while the handler reports the key code 'A'.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ups, (QList<quint16>{'A', vk::Return}));
    EXPECT_EQ(formKeys, 1) << "the consumed Return does not reach the form";
    EXPECT_EQ(edit->Text(), "a");
    edit->ResetFocus();
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_EQ(FForm.FocusControl(), nullptr);
}

// Moving the edit under a layout of the same form keeps its focus; moving it to another form drops
// it.
TEST_F(EditFocus, AFocusedEditMovedToAnotherParentOfItsWindowKeepsTheFocus) {
    auto* holder = Make<TLayout>({0, 0, 300, 300});
    auto* edit = Make<TEdit>({10, 10, 200, 24});
    edit->SetFocus();
    edit->SetParent(holder);
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_EQ(FForm.FocusControl(), edit);
    TForm other(nullptr);
    edit->SetParent(&other);
    EXPECT_FALSE(edit->IsFocused()) << "another window does not take the focus with it";
}

// The desktop's Back key: Escape, and the mouse's back button, which reaches no control under the
// pointer. Escape in an edit the player types into first ends the typing.
TEST_F(EditFocus, EscapeAndTheMouseBackButtonAreTheBackKey) {
    auto* edit = Make<TEdit>({10, 10, 200, 24});
    auto* zone = Make<TLayout>({10, 100, 100, 40});
    zone->SetHitTest(true);
    QStringList seen;
    zone->OnClick = [&](TObject*) { seen << "click"; };
    zone->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { seen << "down"; };
    edit->OnKeyUp = [&](TObject*, quint16& key, QChar&, TShiftState) {
        seen << QStringLiteral("edit %1").arg(key);
    };
    FForm.OnKeyDown = [&](TObject*, quint16& key, QChar&, TShiftState) {
        seen << QStringLiteral("down %1").arg(key);
    };
    FForm.OnKeyUp = [&](TObject*, quint16& key, QChar&, TShiftState) {
        seen << QStringLiteral("up %1").arg(key);
        key = 0;
    };
    // The cases run in order on one edit and share its state: "a second Escape" relies on the case
    // before it having taken the focus away.
    struct Case {
        const char* name;
        std::function<void()> press;
        QStringList expected;
    } cases[] = {
        {"Escape", [&] { QTest::keyClick(FForm.windowHandle(), Qt::Key_Escape); }, {"down 137", "up 137"}},
        // As the phone's Back key first closes the keyboard.
        {"Escape in a focused edit only takes the focus away",
         [&] {
             edit->SetFocus();
             QTest::keyClick(FForm.windowHandle(), Qt::Key_Escape);
             // Adds an entry to seen if the focus stays, so the empty expected list fails on it.
             if (edit->IsFocused()) seen << "still focused";
         },
         {}},
        {"a second Escape is the Back key",
         [&] { QTest::keyClick(FForm.windowHandle(), Qt::Key_Escape); },
         {"down 137", "up 137"}},
        {"Escape in an edit that only the window's activation focused",
         [&] {
             // Focus given to the inner editor by window activation, unlike SetFocus, lets Escape
             // pass: the edit and the form both see 137; ResetFocus leaves the next case
             // unfocused.
             edit->Editor()->setFocus(Qt::ActiveWindowFocusReason);
             QTest::keyClick(FForm.windowHandle(), Qt::Key_Escape);
             edit->ResetFocus();
         },
         {"down 137", "edit 137", "up 137"}},
        {"Escape in a focused read-only edit",
         [&] {
             // A read-only edit also passes Escape on; read-only is turned off again for the cases
             // after it.
             edit->SetReadOnly(true);
             edit->SetFocus();
             QTest::keyClick(FForm.windowHandle(), Qt::Key_Escape);
             edit->ResetFocus();
             edit->SetReadOnly(false);
         },
         {"down 137", "edit 137", "up 137"}},
        {"the mouse's back button over a control",
         [&] {
             // (50, 120) lies inside the zone, which spans 100 to 140 in y, yet the back button
             // gives the zone no press or click, only the 137 key events.
             QTest::mouseClick(&FForm, Qt::BackButton, {}, {50, 120});
         },
         {"down 137", "up 137"}},
        {"the left button still clicks",
         [&] {
             // The left button at the same point still gives the zone its press and click, so the
             // case above is not a miss.
             QTest::mouseClick(&FForm, Qt::LeftButton, {}, {50, 120});
         },
         {"down", "click"}},
    };
    for (const Case& c : cases) {
        seen.clear();
        c.press();
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

// A held key: its press, the repeats (on X11 and Wayland each a release and a press), its release.
void Hold(QWidget* target, Qt::Key key, const QString& text, int repeats) {
    // Sends one key event at once with the given autorepeat flag.
    const auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, key, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(target, &e);
    };
    // With repeats = 3 this sends eight events: the press, three release and press pairs flagged
    // as repeats, and the final release.
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
}

// The handlers see a held key once: Return held in the personal chat sends one line, Escape held
// climbs one screen. The repeats still reach the editor.
TEST_F(EditFocus, AHeldKeyReachesTheHandlersOnce) {
    auto* edit = Make<TEdit>({10, 10, 200, 24});
    QStringList seen;
    const auto log = [&](const char* who, const char* how) {
        // who and how are copied in, since log's own parameters end with the call; seen is the
        // test's list, taken by reference.
        return [&seen, who, how](TObject*, quint16& key, QChar&, TShiftState) {
            seen << QStringLiteral("%1 %2 %3").arg(QLatin1String(who), QLatin1String(how)).arg(key);
        };
    };
    edit->OnKeyDown = log("edit", "down");
    edit->OnKeyUp = log("edit", "up");
    FForm.OnKeyDown = log("form", "down");
    FForm.OnKeyUp = log("form", "up");
    struct Case {
        const char* name;
        bool inEdit;
        Qt::Key key;
        QString text;
        QStringList expected;
        QString typed;  // what the edit holds after
    } cases[] = {
        {"Return in an edit",
         true,
         Qt::Key_Return,
         "\r",
         {"edit down 13", "form down 13", "edit up 13", "form up 13"},
         ""},
        {"Escape on the form", false, Qt::Key_Escape, "\x1b", {"form down 137", "form up 137"}, ""},
        {"Escape in an edit", true, Qt::Key_Escape, "\x1b", {}, ""},
        {"a letter in an edit",
         true,
         Qt::Key_A,
         "a",
         {"edit down 65", "form down 65", "edit up 65", "form up 65"},
         "aaaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        // Starts each case with empty text, and focuses the edit only for cases typed into it.
        edit->SetText(QString());
        if (c.inEdit) {
            edit->SetFocus();
            ASSERT_TRUE(edit->IsFocused());
        }
        Hold(c.inEdit ? edit->Editor() : static_cast<QWidget*>(&FForm), c.key, c.text, 3);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(edit->Text(), c.typed);
        // Drops the focus so the next case, on the form, is not routed through the edit.
        edit->ResetFocus();
    }
}

TEST_F(EditFocus, AnEditThatCannotFocusIgnoresClicksAndSetFocus) {
    auto* edit = Make<TEdit>({10, 10, 200, 24});
    // Read-only as well, so only the can-focus setting is left to keep the focus away; (50, 20)
    // lies inside the edit's rectangle.
    edit->SetCanFocus(false);
    edit->SetReadOnly(true);
    QTest::mouseClick(&FForm, Qt::LeftButton, {}, {50, 20});
    EXPECT_FALSE(edit->IsFocused());
    edit->SetFocus();
    EXPECT_FALSE(edit->IsFocused());
    edit->SetCanFocus(true);
    QTest::mouseClick(&FForm, Qt::LeftButton, {}, {50, 20});
    EXPECT_TRUE(edit->IsFocused());
}

// --- double clicks -----------------------------------------------------------------------

// A double click is two clicks to a control without a double-click handler; a control with one
// gets the first click and then the double click in place of the second.
TEST_F(FormTest, ADoubleClickReplacesTheSecondClickOnlyWhereHandled) {
    // The plain layout has no double-click handler and so gets two clicks; the handled one gets a
    // click and then its double click.
    QStringList seen;
    auto* plain = Make<TLayout>({10, 10, 100, 40});
    auto* handled = Make<TLayout>({10, 100, 100, 40});
    for (TLayout* l : {plain, handled}) l->SetHitTest(true);
    plain->OnClick = [&](TObject*) { seen << "plain click"; };
    handled->OnClick = [&](TObject*) { seen << "click"; };
    handled->OnDblClick = [&](TObject*) { seen << "double"; };
    QTest::mouseDClick(&FForm, Qt::LeftButton, {}, {50, 30});
    QTest::mouseDClick(&FForm, Qt::LeftButton, {}, {50, 120});
    EXPECT_EQ(seen, QStringList({"plain click", "plain click", "click", "double"}));
}

// --- TSwitch and TCheckBox ---------------------------------------------------------------

TEST(Switch, OnSwitchFiresOnEveryChangeFromCodeAndFromClicks) {
    // Setting true twice raises one OnSwitch, false raises another, and Click toggles back to true
    // with a third and a single OnClick.
    TSwitch sw(nullptr);
    QList<bool> seen;
    int clicks = 0;
    sw.OnSwitch = [&](TObject*) { seen << sw.IsChecked(); };
    sw.OnClick = [&](TObject*) { ++clicks; };
    sw.SetIsChecked(true);
    sw.SetIsChecked(true);
    sw.SetIsChecked(false);
    sw.Click();
    EXPECT_EQ(seen, (QList<bool>{true, false, true}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(sw.IsChecked());

    // The check box counts two OnChange calls: setting true, then the click that toggles it to
    // false.
    TCheckBox box(nullptr);
    int changes = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    box.SetIsChecked(true);
    box.Click();
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(changes, 2);
}

// --- TListBox ----------------------------------------------------------------------------

TEST(ListBox, IndexOfIgnoresTheCaseOfAsciiLettersOnly) {
    // Only ASCII letters fold: "воин" misses "Воин", "STRAßE" finds "Straße" because ß stays as it
    // is, "STRASSE" misses it, and a prefix or the empty string gives -1.
    TListBox list(nullptr);
    list.Items().AddStrings({"Warrior", u"Воин"_qs, u"Straße"_qs, "Mage1"});
    struct {
        QString wanted;
        int index;
    } cases[] = {
        {"WARRIOR", 0},    {"warrior", 0},      {u"Воин"_qs, 1}, {u"воин"_qs, -1}, {u"ВОИН"_qs, -1},
        {u"STRAßE"_qs, 2}, {u"STRASSE"_qs, -1}, {"mage1", 3},    {"Mage", -1},     {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(list.Items().IndexOf(c.wanted), c.index) << c.wanted.toStdString();
    // Items are joined by "\n" with no newline after the last.
    EXPECT_EQ(list.Items().Text(), u"Warrior\nВоин\nStraße\nMage1"_qs);
}

// The selection follows its item object: appending inside BeginUpdate and EndUpdate keeps "b" at
// index 1, deleting the item above moves it to 0, and deleting it clears the selection.
TEST(ListBox, SelectionFollowsItsItemAcrossUpdates) {
    TListBox list(nullptr);
    list.Items().AddStrings({"a", "b", "c"});
    TListBoxItem* b = list.ItemByIndex(1);
    list.SetItemIndex(1);
    list.BeginUpdate();
    list.Items().Add("d");
    list.Items().Add("e");
    list.EndUpdate();
    EXPECT_EQ(list.ItemIndex(), 1) << "appending keeps the selection";
    EXPECT_EQ(list.ItemByIndex(1), b) << "and the item object";
    list.Items().Delete(0);
    EXPECT_EQ(list.Selected(), b);
    EXPECT_EQ(list.ItemIndex(), 0);
    list.Items().Delete(0);
    EXPECT_EQ(list.Selected(), nullptr) << "deleting the selected item clears the selection";
    EXPECT_EQ(list.ItemIndex(), -1);
    // Deleting past the end throws, while an out-of-range SetItemIndex just leaves -1.
    EXPECT_THROW(list.Items().Delete(5), EArgumentOutOfRangeException);
    list.SetItemIndex(7);
    EXPECT_EQ(list.ItemIndex(), -1);
    list.Clear();
    EXPECT_EQ(list.Items().Count(), 0);
}

TEST_F(FormTest, ListBoxClickOnAnItemRaisesItemClickAndOnEmptyPartATap) {
    auto* list = Make<TListBox>({0, 0, 200, 200});
    list->SetItemHeight(30);
    list->Items().AddStrings({"Alice", "Bob"});
    QStringList log;
    list->OnItemClick = [&](TObject*, TListBoxItem* item) { log << "item:" + item->Text(); };
    list->OnClick = [&](TObject*) { log << "click"; };
    list->OnTap = [&](TObject*, const QPointF&) { log << "tap"; };
    // y = 45 lies on "Bob", the second 30-pixel item, which logs "item:Bob" and a click.
    QTest::mouseClick(&FForm, Qt::LeftButton, {}, {50, 45});
    EXPECT_EQ(list->ItemIndex(), 1);
    // y = 150 lies below both items, which end at 60, so it logs a click and a tap and keeps the
    // selection.
    QTest::mouseClick(&FForm, Qt::LeftButton, {}, {50, 150});
    EXPECT_EQ(log, (QStringList{"item:Bob", "click", "click", "tap"}));
    EXPECT_EQ(list->ItemIndex(), 1) << "a click below the items keeps the selection";
}

// The style's picture shows at the left; the text takes the style's colour until font colour
// is removed from the item's styled settings.
TEST_F(FormTest, ListBoxStyledItemsTakePictureAndColourFromTheStyleBook) {
    // The picture is a 16 by 16 red file in a temporary directory, so the pixel counts below can
    // find it on screen.
    QTemporaryDir dir;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QString picture = dir.filePath("knight.png");
    ASSERT_TRUE(red.save(picture));
    TStyleBook book(nullptr);
    book.AddStyle("ListBoxKnight", picture, TAlphaColors::White);
    FForm.SetStyleBook(&book);
    // A black form under a transparent list lets the white, green and red pixel counts tell the
    // text and the picture from the background.
    FForm.SetFill(TAlphaColors::Black);
    auto* list = Make<TListBox>({0, 0, 200, 60});
    list->SetTransparent(true);
    list->SetItemHeight(30);
    list->Items().AddStrings({"WWWWWW", "WWWWWW"});
    for (int i = 0; i < 2; ++i) {
        TListBoxItem* item = list->ItemByIndex(i);
        // The lookup is lower case while the style was added as "ListBoxKnight", so the match
        // ignores case.
        item->SetStyleLookup("listboxknight");
        item->TextSettings().SetFontColor(0xFF00FF00);
    }
    // Only the second item drops the font colour from its styled settings, so only its own green
    // may show.
    list->ItemByIndex(1)->SetStyledSettings(list->ItemByIndex(1)->StyledSettings() -
                                            TStyledSetting::FontColor);
    QImage shot = list->grab().toImage();
    // Counts the pixels in r, edges included, for which pred holds.
    auto count = [&](QRect r, auto pred) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += pred(QColor(shot.pixel(x, y)));
        return n;
    };
    auto isRed = [](QColor c) { return c.red() > 200 && c.green() < 60; };
    auto isGreen = [](QColor c) { return c.green() > 150 && c.red() < 80; };
    auto isWhite = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
    // The text of each 30-pixel row is looked for from x = 40, clear of the picture at the left.
    QRect text0(40, 0, 150, 30), text1(40, 30, 150, 30);
    EXPECT_GT(count(QRect(4, 4, 24, 22), isRed), 100) << "the style's picture at the left";
    EXPECT_GT(count(text0, isWhite), 20);
    EXPECT_EQ(count(text0, isGreen), 0) << "the style's white wins while font colour is styled";
    EXPECT_GT(count(text1, isGreen), 20) << "the item's own colour shows once it is not styled";
    EXPECT_EQ(count(text1, isWhite), 0);
    // The book is a local that is destroyed before the fixture's form, so the form is detached
    // from it first.
    FForm.SetStyleBook(nullptr);
}

TEST(StyleBook, EntriesFromFormFilesAndBadOnes) {
    TStyleBook book(nullptr);
    // An entry is a name and a picture joined by '|', with an optional "$" colour; without one the
    // text colour is white, and Find ignores case.
    book.SetStyles({"ListBoxMage|mage.png", "ListBoxAdmin|admin.png|$FFFF0000"});
    ASSERT_NE(book.Find("LISTBOXADMIN"), nullptr);
    EXPECT_EQ(book.Find("ListBoxAdmin")->TextColor, 0xFFFF0000u);
    EXPECT_EQ(book.Find("ListBoxMage")->TextColor, TAlphaColors::White);
    EXPECT_TRUE(book.Find("ListBoxMage")->Picture().isNull()) << "a missing picture shows nothing";
    EXPECT_EQ(book.Find("ListBoxRanger"), nullptr);
    // Refused: no picture part, a colour without "$", a colour with too few digits, and an empty
    // name; each throws EConvertError.
    for (const char* bad : {"NoPicture", "A|b|red", "A|b|$FF00", "|x.png"})
        EXPECT_THROW(book.SetStyles({bad}), EConvertError) << bad;
}

// --- TMemo -------------------------------------------------------------------------------

TEST(Memo, ChatLimitKeepsTheLast51Lines) {
    TMemo memo(nullptr);
    for (int i = 0; i < 60; ++i) {
        memo.Lines().Add(QStringLiteral("line %1").arg(i));
        if (memo.Lines().Count() >= 52) memo.Lines().Delete(0);
    }
    ASSERT_EQ(memo.Lines().Count(), 51);
    EXPECT_EQ(memo.Lines()[0], "line 9");
    EXPECT_EQ(memo.Lines()[50], "line 59");
    // The editor's document must hold the same 51 blocks, and Text joins them with no newline
    // after the last.
    EXPECT_EQ(memo.Editor()->document()->blockCount(), 51) << "the shown text agrees with the lines";
    EXPECT_EQ(memo.Editor()->toPlainText(), memo.Text());
    EXPECT_TRUE(memo.Text().startsWith("line 9\nline 10\n"));
    EXPECT_FALSE(memo.Text().endsWith('\n'));
}

TEST(Memo, LinesEditTheTextExactly) {
    TMemo memo(nullptr);
    memo.Lines().Add("");
    EXPECT_EQ(memo.Lines().Count(), 1) << "an empty line is a line";
    memo.Lines().Clear();
    // "\r\n", "\r" and "\n" each end a line, and the final newline adds no empty line, giving a,
    // b, c.
    memo.SetText("a\r\nb\rc\n");
    EXPECT_EQ(memo.Lines().ToStringList(), (QStringList{"a", "b", "c"}));
    // Insert makes a, x, b, c; deleting index 3 removes c; the added line keeps its tab and
    // no-break space.
    memo.Lines().Insert(1, "x");
    memo.Lines().Delete(3);
    memo.Lines().Add(u"tab\tnbsp\u00a0end"_qs);
    EXPECT_EQ(memo.Text(), u"a\nx\nb\ntab\tnbsp\u00a0end"_qs);
    // Deleting the remaining four lines leaves an empty document, and one more Delete throws.
    memo.Lines().Delete(3);
    memo.Lines().Delete(0);
    memo.Lines().Delete(0);
    memo.Lines().Delete(0);
    EXPECT_EQ(memo.Lines().Count(), 0);
    EXPECT_TRUE(memo.Editor()->document()->isEmpty());
    EXPECT_THROW(memo.Lines().Delete(0), EArgumentOutOfRangeException);
}

TEST(Memo, ContentHeightFollowsLinesAndWrapping) {
    TMemo memo(nullptr);
    memo.SetWidth(300);
    // An empty memo is as high as one line; each line adds its height, and narrowing to 100 wraps
    // the long text into more lines.
    float empty = float(memo.ContentBounds().height());
    memo.Lines().Add("one");
    float one = float(memo.ContentBounds().height());
    memo.Lines().Add("two");
    float two = float(memo.ContentBounds().height());
    EXPECT_GT(two, one + 5) << "a line adds its height";
    EXPECT_NEAR(empty, one, 0.5) << "an empty memo is one line high";
    memo.SetText(QStringLiteral("wwwwwwwww ").repeated(20));
    float wide = float(memo.ContentBounds().height());
    memo.SetWidth(100);
    EXPECT_GT(float(memo.ContentBounds().height()), wide) << "a narrower memo wraps into more lines";
}

TEST_F(FormTest, MemoTapPlacesTheCaretOnTheTappedLineBeforeOnTap) {
    auto* memo = Make<TMemo>({0, 0, 280, 280});
    for (int i = 0; i < 6; ++i) memo->Lines().Add(QStringLiteral("[nick%1]: hello").arg(i));
    memo->GoToTextEnd();
    int lineAtTap = -1, clicks = 0;
    memo->OnTap = [&](TObject*, const QPointF&) { lineAtTap = memo->CaretPosition().Line; };
    memo->OnClick = [&](TObject*) { ++clicks; };
    QPlainTextEdit* ed = memo->Editor();
    QTextCursor c(ed->document()->findBlockByNumber(3));
    QPoint at = ed->cursorRect(c).center() + QPoint(10, 0);
    QTest::mouseClick(ed->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(lineAtTap, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(memo->IsFocused()) << "a memo does not take the focus";
}

// --- TPopupBox and TNumberBox -------------------------------------------------------------

TEST(PopupBox, CaptionsAreKeptExactlyAndTheFirstIsChosen) {
    TPopupBox box(nullptr);
    int changes = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.Text(), "");
    // Setting items selects the first, one change; selecting index 1 is the second, the editor's
    // pick of 0 the third, and the out-of-range index 5, which leaves -1, the fourth.
    box.SetItems({"+13", QStringLiteral("+14") + QChar(11)});
    EXPECT_EQ(box.ItemIndex(), 0);
    box.SetItemIndex(1);
    // The caption keeps its vertical tab, QChar(11), while the editor shows it without one.
    EXPECT_EQ(box.Text(), QStringLiteral("+14") + QChar(11)) << "the vertical tab stays";
    EXPECT_EQ(box.Editor()->currentText(), "+14") << "but is not shown";
    box.Editor()->setCurrentIndex(0);  // the player picks
    EXPECT_EQ(box.Text(), "+13");
    box.SetItemIndex(5);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(changes, 4);
}

TEST(NumberBox, ValuesStayWholeAndInsideTheRange) {
    TNumberBox box(nullptr);
    box.SetMin(1);
    box.SetMax(200);
    struct {
        float set, value;
        const char* text;
    } cases[] = {{0, 1, "1"},    {-5, 1, "1"},   {250, 200, "200"},
                 {2.5f, 2, "2"}, {3.5f, 4, "4"}, {17, 17, "17"}};
    for (const auto& c : cases) {
        box.SetValue(c.set);
        EXPECT_EQ(box.Value(), c.value) << c.set;
        EXPECT_EQ(box.Text(), c.text) << c.set;
    }
    // Typing "999" over the selected text and pressing Return must leave a value no more than 200,
    // with the text showing that value.
    box.Editor()->selectAll();
    QTest::keyClicks(box.Editor(), "999");
    QTest::keyClick(box.Editor(), Qt::Key_Return);
    EXPECT_LE(box.Value(), 200) << "typed values outside the range are refused";
    EXPECT_EQ(box.Text(), QString::number(int(box.Value())));
}

}  // namespace

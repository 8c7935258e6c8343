// Every component of the form that shows a text, given the same megabytes of words, shows a
// bounded prefix of it cut with "…", and every screen that holds one paints at once. The form's
// own components are the list: a control added to a form file is walked without being named here.
#include "form/form1.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/game_start.h"
#include "tests/support/shown_screen.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/listbox.h"
#include "ui/memo.h"
#include "ui/popupbox.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <vector>

namespace {

const QString kCut = QString(QChar(0x2026));

// One text that a component shows: what it shows now, at most how many characters, and whether
// the cut shows its mark (an edit with a length of its own keeps what a player could type).
struct TGivenText {
    TControl* Control;
    QString What;
    std::function<QString()> Shown;
    int Most;
    bool Marked;
    QString Start;  // of the text it was given
};

// Gives every text-showing component of the form the text; the texts that it then shows.
std::vector<TGivenText> GiveEveryComponent(TForm1& f, const QString& text) {
    std::vector<TGivenText> out;
    const auto add = [&](TControl* c, const char* what, std::function<QString()> shown, int most,
                         bool marked = true, const QString& given = QString()) {
        out.push_back({c, c->Name() + u'.' + QString::fromLatin1(what), std::move(shown), most, marked,
                       (given.isEmpty() ? text : given).left(11)});
    };
    for (TComponent* component : f.ComponentList()) {
        auto* c = dynamic_cast<TControl*>(component);
        if (!c) continue;
        if (auto* t = dynamic_cast<TText*>(c)) {  // and labels
            t->SetText(text);
            add(
                t, "Text", [t] { return t->Text(); }, t->MaxLength());
        } else if (auto* b = dynamic_cast<TButton*>(c)) {
            b->SetText(text);
            add(
                b, "Text", [b] { return b->Text(); }, ShownLength::Caption);
        } else if (auto* x = dynamic_cast<TCheckBox*>(c)) {
            x->SetText(text);
            add(
                x, "Text", [x] { return x->Text(); }, ShownLength::Caption);
        } else if (auto* l = dynamic_cast<TListBox*>(c)) {
            l->Clear();
            l->Items().Add(text);
            add(
                l, "Items[0]", [l] { return l->ItemByIndex(0)->ShownText(); }, ShownLength::Caption);
        } else if (auto* p = dynamic_cast<TPopupBox*>(c)) {
            p->SetItems({text, QStringLiteral("Рыцарь")});
            add(
                p, "Items[0]", [p] { return p->Editor()->itemText(0); }, ShownLength::Caption);
        } else if (auto* e = dynamic_cast<TEdit*>(c)) {
            // A password shows dots, never its text.
            if (e->Password()) continue;
            // An edit for numbers takes only digits: it is given as many of them, and its rules refuse
            // the mark as they refuse any other character.
            const QString given =
                e->FilterChar().isEmpty() ? text : QString(e->FilterChar().front()).repeated(text.size());
            e->SetText(given);
            const bool own = e->MaxLength() > 0;
            add(
                e, "Text", [e] { return e->Text(); }, own ? e->MaxLength() : ShownLength::Description,
                !own && e->FilterChar().isEmpty(), given);
        } else if (auto* m = dynamic_cast<TMemo*>(c)) {
            m->SetText(text);
            add(
                m, "Text", [m] { return m->Text(); }, m->MaxLength());
        }
        if (c->ShowHint()) {
            c->SetHint(text);
            add(
                c, "Hint", [c] { return c->toolTip(); }, ShownLength::Description);
        }
    }
    return out;
}

class ShownTexts : public GameTest {
protected:
    static void SetUpTestSuite() {
        CreateForm(BindScreens);
        ASSERT_TRUE(WriteGameStartPicturesUpTo(600));
    }
};

// The game start first, so that the controls it makes (counts on the slots, effect times) are
// walked too.
TEST_F(ShownTexts, EveryComponentShowsALongTextCutWithItsMark) {
    Receive(StatsMessage().Payload());
    ASSERT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
    form->Show();
    const QString words = QStringLiteral("слово ").repeated(2'000'000);  // 12 MB
    const std::vector<TGivenText> texts = GiveEveryComponent(*form, words);
    ASSERT_GT(texts.size(), 300u) << "the form's text controls";

    // Each screen once: the controls of a screen follow each other in the form's order, so the
    // ancestors shown for one serve the next until one needs others.
    std::vector<TControl*> shown;
    int paints = 0;
    for (const TGivenText& t : texts) {
        if (t.Control->ParentedVisible()) continue;
        for (TControl* c : shown) c->SetVisible(false);
        shown = ShowWithAncestors(t.Control);
        form->grab();
        ++paints;
    }
    for (TControl* c : shown) c->SetVisible(false);
    EXPECT_GT(paints, 10);
    EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').left(500).toStdString();

    for (const TGivenText& t : texts) {
        SCOPED_TRACE(t.What.toStdString());
        const QString s = t.Shown();
        EXPECT_LE(s.size(), t.Most);
        EXPECT_GT(s.size(), t.Most / 2) << "as much as the control takes";
        EXPECT_TRUE(s.startsWith(t.Start.left(s.size()))) << s.left(80).toStdString();
        if (t.Marked) {
            EXPECT_TRUE(s.endsWith(kCut)) << s.right(80).toStdString();
        }
    }
}

// What the form's controls keep is what they show; what goes back to the server comes whole from
// where the game keeps it: a list's item, a hint.
TEST_F(ShownTexts, AListsItemAndAHintKeepTheirTextWhole) {
    const QString words = QStringLiteral("слово ").repeated(100'000);
    form->Players->Clear();
    form->Players->Items().Add(words);
    EXPECT_EQ(form->Players->ItemByIndex(0)->Text(), words);
    EXPECT_EQ(form->Players->Items().IndexOf(words), 0);
    form->Buff1Image->SetHint(words);
    EXPECT_EQ(form->Buff1Image->Hint(), words);
    EXPECT_LE(form->Buff1Image->toolTip().size(), ShownLength::Description);
    // A chosen caption comes back exactly as given, control characters and all.
    const QString caption = words + QChar(0x0B);
    form->PopupBox1->SetItems({caption});
    EXPECT_EQ(form->PopupBox1->Text(), caption);
}

}  // namespace

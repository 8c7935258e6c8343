// Every component of the form that shows a text, given the same megabytes of words, shows a
// bounded prefix of it cut with "…", and every screen that holds one paints at once. The form's
// own components are the list: a control added to a form file is walked without being named here.
#include "form/form1.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/game_start.h"
#include "tests/support/shown_texts.h"
#include "ui/listbox.h"
#include "ui/popupbox.h"

namespace {

const QString kCut = QString(QChar(0x2026));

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

    EXPECT_GT(PaintEveryScreen(*form, texts), 10);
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

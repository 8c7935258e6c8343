// Chat and system lines into the channel memos: markers, the line limit, the unread system
// counter and the caret.
#include "game/chat.h"
#include "tests/game/game_fixture.h"
#include "ui/memo.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

namespace {

class Chat : public GameTest {
protected:
    void TearDown() override {
        form->SystemChat->SetVisible(false);
        GameTest::TearDown();
    }
    static QStringList Numbered(int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i) out << QStringLiteral("строка %1").arg(i);
        return out;
    }
};

TEST_F(Chat, MarkersAreRemovedOneKindAfterTheOtherEachInOnePass) {
    struct Case {
        QString line, shown;
    } cases[] = {
        {"*1word*0", "word"},
        {"* Вас приглашали в группу. *", "Вас приглашали в группу."},
        {"*2a*3b*4c*5d*6e*7f*8g*9h", "abcdefgh"},
        {"**11", "*1"},  // the pass over "*1" does not look again at what it left
        {"**00", "*0"},
        {"**21", "*1"},  // "*1" only forms once "*2" is gone: it stays
        {"* *", "*"},
        {"5*3=15", "5=15"},
        {"Обычная строка", "Обычная строка"},
        {"", ""},
    };
    for (const Case& c : cases) {
        form->GlobalChatMemo->Lines().Clear();
        AddChatLine(form->GlobalChatMemo, c.line);
        ASSERT_EQ(form->GlobalChatMemo->Lines().Count(), 1) << c.line.toStdString();
        EXPECT_EQ(form->GlobalChatMemo->Lines()[0], c.shown) << c.line.toStdString();
    }
}

TEST_F(Chat, MemoKeepsTheNewest51Lines) {
    TMemo* memo = form->TradeChatMemo;
    for (const QString& line : Numbered(1, 51)) AddChatLine(memo, line);
    EXPECT_EQ(memo->Lines().ToStringList(), Numbered(1, 51)) << "51 lines fit";

    AddChatLine(memo, QStringLiteral("строка 52"));
    EXPECT_EQ(memo->Lines().ToStringList(), Numbered(2, 52)) << "the 52nd line removes the first";

    memo->Lines().Assign(Numbered(1, 60));
    AddChatLine(memo, QStringLiteral("строка 61"));
    EXPECT_EQ(memo->Lines().ToStringList(), Numbered(2, 61)) << "an over-full memo loses one line per add";
}

// A text with line breaks adds its lines, each as a line of its own would come: the memo still
// ends with at most 51 lines, the text's last ones at the end, and shows just those.
TEST_F(Chat, ALineWithBreaksAddsItsLinesUnderTheSameLimit) {
    const QStringList fiveThousand = Numbered(1, 5000);
    const struct {
        const char* What;
        int Before;  // lines already in the memo
        QString Text;
        QStringList Added;  // the text's lines
    } cases[] = {
        {"a line feed", 51, QStringLiteral("\n"), {"", ""}},
        {"a carriage return", 51, QStringLiteral("\r"), {"", ""}},
        {"CR LF", 51, QStringLiteral("a\r\nb"), {"a", "b"}},
        {"LF CR", 51, QStringLiteral("a\n\rb"), {"a", "", "b"}},
        {"a paragraph separator", 51, u"a\u2029b"_qs, {"a", "b"}},
        {"many breaks", 51, QStringLiteral("*1a\n\nb\r\rc\r\n\r\nd*0"), {"a", "", "b", "", "c", "", "d"}},
        {"into a half-full memo", 25, QStringLiteral("a\nb\nc"), {"a", "b", "c"}},
        {"filling a memo up", 49, QStringLiteral("a\nb\nc\nd"), {"a", "b", "c", "d"}},
        {"5,000 lines", 51, fiveThousand.join(QLatin1Char('\n')), fiveThousand},
        {"5,000 lines into an empty memo", 0, fiveThousand.join(QLatin1Char('\n')), fiveThousand},
        {"5,000 lines ending in a break", 3, fiveThousand.join(QLatin1Char('\n')) + QLatin1Char('\n'),
         fiveThousand + QStringList{QString()}},
    };
    TMemo* memo = form->GlobalChatMemo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QStringList before = Numbered(1, c.Before);
        memo->Lines().Assign(before);
        AddChatLine(memo, c.Text);
        const QStringList expected =
            (before + c.Added).mid(std::max(0, int(before.size() + c.Added.size()) - 51));
        EXPECT_EQ(memo->Lines().ToStringList(), expected);
        EXPECT_EQ(memo->Editor()->document()->blockCount(), expected.size()) << "the shown text agrees";
        EXPECT_EQ(memo->Editor()->toPlainText(), expected.join(QLatin1Char('\n')));
    }
    // An over-full memo stays as full as it was.
    memo->Lines().Assign(Numbered(1, 60));
    AddChatLine(memo, QStringLiteral("a\nb"));
    EXPECT_EQ(memo->Lines().ToStringList(), Numbered(3, 60) + QStringList({"a", "b"}));
}

TEST_F(Chat, OnlySystemLinesWhileTheSystemPageIsHiddenRaiseItsCounter) {
    struct Case {
        const char* name;
        TMemo* memo;
        bool systemPageOpen;
        int32_t unreadSystem;
    } cases[] = {
        {"system, page hidden", form->SystemChatMemo, false, 1},
        {"system, page open", form->SystemChatMemo, true, 0},
        {"general", form->GlobalChatMemo, false, 0},
        {"trade", form->TradeChatMemo, false, 0},
        {"group", form->GroupChatMemo, false, 0},
        {"personal", form->PersonalChatMemo, false, 0},
    };
    for (const Case& c : cases) {
        ResetGameState();
        form->SystemChat->SetVisible(c.systemPageOpen);
        AddChatLine(c.memo, QStringLiteral("* ПОЛУЧЕНО: Меч *"));
        EXPECT_EQ(UnreadSystem, c.unreadSystem) << c.name;
        for (int32_t other : {UnreadGlobal, UnreadTrade, UnreadGroup, UnreadPersonal})
            EXPECT_EQ(other, 0) << c.name << ": the player channels are counted by the dispatcher";
    }
    form->SystemChat->SetVisible(false);
    ResetGameState();
    for (int i = 0; i < 3; ++i) AddChatLine(form->SystemChatMemo, QStringLiteral("Система"));
    EXPECT_EQ(UnreadSystem, 3) << "each line counts";
}

TEST_F(Chat, CaretMovesToTheEndOfTheNewLine) {
    TMemo* memo = form->GroupChatMemo;
    for (const QString& line : Numbered(1, 5)) AddChatLine(memo, line);
    memo->SetCaretPosition({0, 0});
    AddChatLine(memo, QStringLiteral("*1последняя*0"));
    EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{5, int(QStringLiteral("последняя").size())}));

    // A full memo too: the removal of the first line does not leave the caret behind.
    for (const QString& line : Numbered(7, 60)) AddChatLine(memo, line);
    memo->SetCaretPosition({0, 0});
    AddChatLine(memo, QStringLiteral("конец"));
    EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{50, 5}));
}

// Lines of 140,000 letters without a blank, as a hostile server may send, among ordinary ones:
// the newest 51 lines stay, each cut to the chat line's length with a mark (still a word shown in
// several blocks), the memo shows all of their text and the caret ends on the last line, as with
// short lines.
TEST_F(Chat, LongLinesWithoutBlanksAreCutUnderTheLimit) {
    TMemo* memo = form->GlobalChatMemo;
    const QString word(140000, QLatin1Char('A'));
    const QString shown = word.left(kChatLineLength - 1) + QChar(0x2026);
    QStringList lines;
    for (int i = 1; i <= 60; ++i) {
        const QString line = i % 7 ? QStringLiteral("строка %1").arg(i) : word + QString::number(i);
        lines << (i % 7 ? line : shown);
        AddChatLine(memo, i % 7 ? line : QStringLiteral("*1") + line + QStringLiteral("*0"));
    }
    lines = lines.mid(9);
    EXPECT_EQ(memo->Lines().ToStringList(), lines);
    EXPECT_EQ(memo->Editor()->toPlainText().remove(QLatin1Char('\n')), lines.join(QString()))
        << "the shown text is the lines' text, whatever blocks it is in";
    EXPECT_GT(memo->Editor()->document()->blockCount(), 51) << "a long word goes on in blocks of its own";
    EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{50, int(lines.last().size())}));
    AddChatLine(memo, word);
    EXPECT_EQ(memo->Lines()[50], shown);
    EXPECT_EQ(memo->Lines()[0], lines[1]);
    EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{50, int(shown.size())}));
}

TEST_F(Chat, NoMemoDoesNothing) {
    form->SystemChat->SetVisible(false);
    AddChatLine(nullptr, QStringLiteral("строка"));
    EXPECT_EQ(UnreadSystem, 0);
    EXPECT_EQ(form->SystemChatMemo->Lines().Count(), 0);
    EXPECT_TRUE(Reported.isEmpty());
}

// The lines that can stay are cut a good deal beyond the chat line's length before the markers
// go, so every ordinary line shows as it would stripped whole, markers that only form once an
// earlier one is gone included, and a longer one still fills its chat line.
TEST_F(Chat, LinesCutBeforeStrippingShowAsTheyWouldWhole) {
    const auto numbered = [](const char* pattern, int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i) out << QString::fromUtf8(pattern).arg(i);
        return out;
    };
    const QString cut = QString(QChar(0x2026));
    const QString a3900 = QString(3900, u'a');
    const struct {
        const char* What;
        QString Text;
        QStringList Shown;
    } cases[] = {
        {"each marker", QStringLiteral("*1a*2b*3c*4d*5e*6f*7g*8h*9i*0j* k *"), {"abcdefghijk"}},
        {"a marker formed by a removal stays", QStringLiteral("**21 x**11 * *"), {"*1 x*1"}},
        {"several lines", QStringLiteral("*1a\n* b *\r\n**21\r\u2029"), {"a", "b", "*1", ""}},
        {"markers beyond the chat line's length", QStringLiteral("*1").repeated(300) + a3900, {a3900}},
        {"as long as the cut before stripping",
         QStringLiteral("*0").repeated(2000) + QString(4000, u'b'),
         {QString(4000, u'b')}},
        {"longer", QStringLiteral("*0").repeated(2000) + QString(4001, u'b'), {QString(3999, u'b') + cut}},
        {"a marker across the chat line's end",
         QString(3999, u'c') + QStringLiteral("*1d"),
         {QString(3999, u'c') + u'd'}},
        {"60 lines", numbered("*1строка %1*0", 1, 60).join(u'\n'), numbered("строка %1", 10, 60)},
        {"a long line among them",
         (numbered("* %1 *", 1, 52) + QStringList{QStringLiteral("*1") + QString(10000, u'x')} +
          numbered("* %1 *", 54, 55))
             .join(u'\n'),
         numbered("%1", 5, 52) + QStringList{QString(3999, u'x') + cut} + numbered("%1", 54, 55)},
    };
    TMemo* memo = form->GlobalChatMemo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        memo->Lines().Clear();
        AddChatLine(memo, c.Text);
        EXPECT_EQ(memo->Lines().ToStringList(), c.Shown);
    }
}

}  // namespace

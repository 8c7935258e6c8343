// The memo's layout of its lines: ordinary text wraps as Qt wraps it; a line with a word of
// thousands of characters is shown in parts with the same lines, yet reads, copies and takes the
// caret as one line, at any width, font or read-only state.
#include "tests/support/test_env.h"
#include "ui/form.h"
#include "ui/linebreak.h"
#include "ui/memo.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <functional>

namespace {

// Letters a to z over and over.
QString Letters(qsizetype n) {
    QString s(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) s[i] = QChar(char16_t(u'a' + i % 26));
    return s;
}

// A chat memo, as wide as the main window, on a shown form.
class MemoLayout : public testing::Test {
protected:
    void SetUp() override {
        form.SetClientWidth(356);
        form.SetClientHeight(300);
        memo = new TMemo(&form);
        memo->SetParent(&form);
        memo->SetBounds(0, 0, 356, 150);
        // Lines far longer than a page, which a memo takes when given a length of its own.
        memo->SetMaxLength(1'000'000);
        form.SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The text as the only line, once the scroll bar it may need is shown.
    void Show(const QString& text) {
        memo->Lines().Clear();
        memo->Lines().Add(text);
        QCoreApplication::processEvents();
    }
    // The lines the editor shows, laid out as it lays them out.
    QStringList Shown() const {
        QTextDocument* doc = memo->Editor()->document();
        QStringList out;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            doc->documentLayout()->blockBoundingRect(b);
            const QTextLayout* tl = b.layout();
            for (int i = 0; i < tl->lineCount(); ++i)
                out << b.text().mid(tl->lineAt(i).textStart(), tl->lineAt(i).textLength());
        }
        return out;
    }
    // Qt's own lines of the whole line at the editor's width, font and options.
    QStringList QtLines(const QString& text,
                        QTextOption::WrapMode mode = QTextOption::WrapAtWordBoundaryOrAnywhere) const {
        QPlainTextEdit* ed = memo->Editor();
        QTextLayout tl(text, ed->font());
        QTextOption opt = ed->document()->defaultTextOption();
        opt.setWrapMode(mode);
        tl.setTextOption(opt);
        QStringList out;
        tl.beginLayout();
        for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
            l.setLineWidth(ed->viewport()->width() - 2 * ed->document()->documentMargin());
            out << text.mid(l.textStart(), l.textLength());
        }
        tl.endLayout();
        return out;
    }
    int Blocks() const { return memo->Editor()->document()->blockCount(); }
    TForm form{nullptr};
    TMemo* memo = nullptr;
};

// Lines of chat, a word wider than the line among them included, keep one block each and the
// lines Qt gives them.
TEST_F(MemoLayout, OrdinaryLinesWrapAsQtWrapsThem) {
    const QString cases[] = {
        QStringLiteral("short"),
        QStringLiteral(
            "[Вася]: Добро пожаловать в игру! Сегодня на арене сражаются лучшие воины королевства."),
        QStringLiteral("several   blanks    between words   and at the end   "),
        QStringLiteral("a word wider than the line: ") + Letters(300) + QStringLiteral(" and on"),
        Letters(LineBreak::kPartLength) + QStringLiteral(" as long as a part"),
        u"tab\tand\u00a0no-break\u00a0spaces"_qs,
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.left(60).toStdString());
        Show(text);
        EXPECT_EQ(Blocks(), 1);
        EXPECT_EQ(Shown(), QtLines(text));
    }
}

// A word longer than a part is shown in several blocks; they show the lines Qt would give the
// whole line, and the line itself stays one and whole.
TEST_F(MemoLayout, ALongWordIsShownInPartsWithQtsOwnLines) {
    const QString cases[] = {
        QString(5000, QLatin1Char('A')),
        QStringLiteral("[nick]: ") + Letters(3000) + QStringLiteral(" and after, ") + Letters(2500) +
            QStringLiteral(" end"),
        QStringLiteral("   ") + Letters(3000),                // blanks before the word go with it
        Letters(3000) + QStringLiteral("-") + Letters(3000),  // a break after the hyphen
        QStringLiteral("Жжщщыы").repeated(700),
        u"e\u0301"_qs.repeated(1500),  // shaped: a combining mark on each letter
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.left(60).toStdString());
        Show(text);
        EXPECT_GT(Blocks(), 1) << "shown in parts";
        EXPECT_EQ(Shown(), QtLines(text));
        EXPECT_EQ(memo->Lines().ToStringList(), QStringList{text});
        EXPECT_EQ(memo->Text(), text);
    }
}

// Kerned pairs make a part's last character wider alone than beside the next: that line ends a
// character sooner rather than spill a character onto a short line of its own.
TEST_F(MemoLayout, APartsLastLineFitsWithoutTheCharactersAfterIt) {
    const QString text = QStringLiteral("AVATeYoWaLTFaPAr.").repeated(300);
    for (int width = 150; width <= 230; ++width) {
        SCOPED_TRACE(width);
        memo->SetWidth(width);
        Show(text);
        const QStringList shown = Shown(), qt = QtLines(text);
        ASSERT_GT(Blocks(), 1);
        EXPECT_EQ(shown.join(QString()), text);
        qsizetype shortest = text.size();
        for (qsizetype i = 0; i + 1 < qt.size(); ++i) shortest = std::min(shortest, qt.at(i).size());
        for (qsizetype i = 0; i + 1 < shown.size(); ++i)
            EXPECT_GE(shown.at(i).size(), shortest - 2) << "line " << i << ": " << shown.at(i).toStdString();
    }
}

// 140,000 letters without a blank, as a hostile server may send, come out whole, cut anywhere at
// the width as Qt cuts such a word.
TEST_F(MemoLayout, AHostileLineWithoutBlanksIsShownWhole) {
    const QString text(140000, QLatin1Char('A'));
    Show(text);
    const QStringList shown = Shown();
    EXPECT_EQ(shown, QtLines(text, QTextOption::WrapAnywhere));
    EXPECT_EQ(shown.join(QString()), text);
    EXPECT_EQ(memo->Lines().ToStringList(), QStringList{text});
}

// Copying, and the caret's line and place, count a line shown in parts as one line.
TEST_F(MemoLayout, ACopyAndTheCaretTakeALineInPartsAsOne) {
    const QString word = Letters(5000);
    memo->Lines().Assign({QStringLiteral("before"), word, QStringLiteral("after")});
    QCoreApplication::processEvents();
    ASSERT_GT(Blocks(), 3);

    memo->Editor()->selectAll();
    memo->Editor()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("before\n") + word + QStringLiteral("\nafter"));

    const TCaretPosition places[] = {{0, 3},    {1, 0},    {1, LineBreak::kPartLength},
                                     {1, 3001}, {1, 5000}, {2, 2}};
    for (TCaretPosition at : places) {
        memo->SetCaretPosition(at);
        EXPECT_EQ(memo->CaretPosition(), at) << at.Line << ":" << at.Pos;
    }
    memo->SetCaretPosition({2, 5});
    EXPECT_EQ(memo->Editor()->textCursor().block().text(), "after");

    // From inside the word to inside the next line.
    memo->SetCaretPosition({1, 1500});
    const int from = memo->Editor()->textCursor().position();
    memo->SetCaretPosition({2, 3});
    QTextCursor c = memo->Editor()->textCursor();
    c.setPosition(from, QTextCursor::MoveAnchor);
    c.setPosition(memo->Editor()->textCursor().position(), QTextCursor::KeepAnchor);
    memo->Editor()->setTextCursor(c);
    memo->Editor()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), word.mid(1500) + QStringLiteral("\naft"));
}

// The parts follow the editor's width and font; an editable memo holds the line in one block.
TEST_F(MemoLayout, ANewWidthFontOrEditingCutsTheLineAgain) {
    const QString text = QStringLiteral("[nick]: ") + Letters(4000) + QStringLiteral(" after");
    const struct {
        const char* What;
        std::function<void()> Change;
    } cases[] = {
        {"narrower", [&] { memo->SetWidth(250); }},
        {"wider", [&] { memo->SetWidth(356); }},
        {"a larger font", [&] { memo->TextSettings().Font().SetSize(20); }},
    };
    Show(text);
    memo->SetCaretPosition({0, 2500});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        c.Change();
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown(), QtLines(text));
        EXPECT_EQ(memo->Text(), text);
        EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{0, 2500})) << "the caret stays";
    }
    memo->SetReadOnly(false);
    EXPECT_EQ(Blocks(), 1);
    EXPECT_EQ(memo->Editor()->toPlainText(), text);
    memo->SetReadOnly(true);
    EXPECT_GT(Blocks(), 1);
    EXPECT_EQ(Shown(), QtLines(text));
}

// The content height of a line in parts is the height of Qt's lines of the whole line.
TEST_F(MemoLayout, ContentHeightOfALongWordIsItsLinesHeight) {
    const QString text = Letters(4000);
    memo->Lines().Add(text);
    const qreal width = memo->Width() - 4 - 2 * memo->Editor()->document()->documentMargin();
    QTextLayout tl(text, memo->Editor()->font());
    tl.setTextOption(memo->Editor()->document()->defaultTextOption());
    qreal height = 2 * memo->Editor()->document()->documentMargin();
    tl.beginLayout();
    for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
        l.setLeadingIncluded(true);
        l.setLineWidth(width);
        height += l.height();
    }
    tl.endLayout();
    EXPECT_NEAR(memo->ContentBounds().height(), height, 0.01);
}

}  // namespace

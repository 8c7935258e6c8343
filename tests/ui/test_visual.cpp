// Drawn controls: text sizing, bitmaps and images, progress clamping, painting, effects, buttons.
#include "platform/exceptions.h"
#include "tests/support/test_env.h"
#include "ui/animation.h"
#include "ui/button.h"
#include "ui/effects.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/linebreak.h"
#include "ui/progress.h"
#include "ui/shapes.h"
#include "ui/text.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace {

// A shown black form to paint on; pixels are read from a grab of the whole form.
class Canvas : public ::testing::Test {
protected:
    // The black fill gives every pixel check a known background, so a colour that passes the red
    // or green thresholds in the tests can only come from a painted control; the form is shown so
    // that grab renders it.
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetFill(TAlphaColors::Black);
        form->SetBounds(0, 0, 80, 40);
        form->SetVisible(true);
    }
    // Controls the tests create on the form are not deleted by the tests themselves, except where
    // a test deletes them explicitly; this delete is the only teardown.
    void TearDown() override { delete form; }
    // The whole form is grabbed on every call, so a read right after a property change sees a
    // fresh paint. Coordinates are in form pixels.
    QColor PixelAt(int x, int y) { return form->grab().toImage().pixelColor(x, y); }
    TForm* form = nullptr;
};

// Runs fn and returns the class name of a thrown Exception, or "no error" if fn returns normally.
// A missing throw then shows up as a readable mismatch against the expected class name. Other
// exception types are not caught and fail the test.
QString ClassOfError(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const Exception& e) {
        return e.ClassName();
    }
    return QStringLiteral("no error");
}

// The line spacing of the control's own font, used as the unit for counting lines from a height: a
// height of three times this value means three lines.
float LineHeight(const TText& t) {
    return float(QFontMetricsF(t.TextSettings().Font().ToQFont()).lineSpacing());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TText sizing itself to its text

TEST(TextAutoSize, WithoutWrapTheWidthFollowsTheText) {
    TLayout host(nullptr);
    host.SetBounds(0, 0, 500, 300);
    // The owner argument alone does not place a control (the template test below sees Parent()
    // null), so SetParent follows to put the text inside the host.
    auto* t = new TText(&host);
    t->SetParent(&host);
    // The tiny 5 x 5 start forces auto-size to grow the control, and (10, 10) is the corner the
    // loop later expects to stay fixed.
    t->SetBounds(10, 10, 5, 5);
    // With wrapping off, the width has to follow the text instead of being taken from the parent.
    t->TextSettings().SetWordWrap(false);
    t->SetAutoSize(true);
    float last = 0;
    for (const char* text : {"A", "Hello", "Hello, a longer line"}) {
        t->SetText(QString::fromLatin1(text));
        SCOPED_TRACE(text);
        // The advance is measured with the control's own font, so the width must cover it and may
        // exceed it by less than two points.
        float advance = float(QFontMetricsF(t->TextSettings().Font().ToQFont()).horizontalAdvance(t->Text()));
        EXPECT_GE(t->Width(), advance);
        EXPECT_LT(t->Width(), advance + 2);
        // Each text in the list is longer than the one before, so the width must strictly grow
        // from case to case.
        EXPECT_GT(t->Width(), last);
        EXPECT_NEAR(t->Height(), LineHeight(*t), 1);
        EXPECT_EQ(t->Position(), QPointF(10, 10));  // grows from its top-left corner
        last = t->Width();
    }
    t->SetText(QStringLiteral("A"));
    EXPECT_LT(t->Width(), last);  // and shrinks again
}

TEST(TextAutoSize, WithoutAutoSizeTheSizeStays) {
    TText t(nullptr);
    t.SetBounds(0, 0, 30, 12);
    // A text far wider than 30 points must not touch the bounds while auto-size is off.
    t.SetText(QStringLiteral("a text much wider than thirty points"));
    EXPECT_EQ(t.BoundsRect(), QRectF(0, 0, 30, 12));
}

// Aligned to the top with word wrap: the width comes from the parent, the height from the lines,
// and the control stacked below moves with it.
TEST(TextAutoSize, WrappedAtTheTopTheHeightFollowsAndTheStackMoves) {
    TLayout host(nullptr);
    host.SetBounds(0, 0, 120, 400);
    auto* t = new TText(&host);
    t->SetParent(&host);
    t->SetAlign(TAlignLayout::Top);
    t->SetAutoSize(true);
    // A second top-aligned control stacks under the text, so its Y must equal the text's height
    // whenever that height changes; its 300 start shows that it really moved.
    auto* below = new TLayout(&host);
    below->SetParent(&host);
    below->SetBounds(0, 300, 10, 20);
    below->SetAlign(TAlignLayout::Top);

    // A range of line counts is allowed because how the long sentence wraps depends on the font in
    // use.
    struct Case {
        const char* text;
        float hostWidth;
        int minLines, maxLines;
    } cases[] = {
        {"short", 120, 1, 1},
        {"a rather long sentence that cannot fit on one line of this narrow box", 120, 3, 8},
        {"first\nsecond", 120, 2, 2},
        {"short", 120, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.SetWidth(c.hostWidth);
        t->SetText(QString::fromLatin1(c.text));
        // Height divided by line height: three lines of spacing 17 give 51 / 17 = 3. The check
        // against round(lines) expects a whole number of lines with no padding.
        float lines = t->Height() / LineHeight(*t);
        EXPECT_EQ(t->Width(), c.hostWidth);
        EXPECT_GE(lines, c.minLines - 0.01f);
        EXPECT_LE(lines, c.maxLines + 0.01f);
        EXPECT_NEAR(lines, std::round(lines), 0.05);
        EXPECT_EQ(below->Y(), t->Height());
    }
    // A narrower parent alone re-wraps the same text.
    t->SetText(QStringLiteral("one two three four five six seven eight"));
    float wide = t->Height();
    host.SetWidth(50);
    EXPECT_GT(t->Height(), wide);
    EXPECT_EQ(below->Y(), t->Height());
}

// ---------------------------------------------------------------------------------------------
// Line breaking

namespace {

// Qt's own wrapping of each paragraph, trailing blanks left out: the reference look.
QStringList QtWrapped(const QString& text, const QFont& font, qreal width,
                      QTextOption::WrapMode mode = QTextOption::WrapAtWordBoundaryOrAnywhere) {
    // Builds the expected list one paragraph at a time, so an explicit newline always starts a new
    // line.
    QStringList out;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        // An empty paragraph becomes an empty line directly, so "first\nsecond\n\nfourth" yields
        // an empty third entry.
        if (para.isEmpty()) {
            out << para;
            continue;
        }
        QTextLayout layout(para, font);
        QTextOption opt;
        opt.setWrapMode(mode);
        layout.setTextOption(opt);
        layout.beginLayout();
        // Each line gets its width before its text range is read, because Qt fixes textStart and
        // textLength when setLineWidth runs.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString part = para.mid(line.textStart(), line.textLength());
            while (part.endsWith(QLatin1Char(' '))) part.chop(1);
            out << part;
        }
        layout.endLayout();
    }
    return out;
}

// Both line tests use the same settings, so the reference font built from them matches the one
// TextLayout uses.
void WrapAt14(TTextSettings& s) {
    s.SetWordWrap(true);
    s.Font().SetSize(14);
}

}  // namespace

// Ordinary text, and words wider than the line among it, break where Qt's own layout breaks them.
TEST(TextLines, TextBreaksWhereQtBreaksIt) {
    TTextSettings s;
    WrapAt14(s);
    const QFont font = s.Font().ToQFont();
    // 26 letters repeated 12 times gives 312 letters with no blank, far wider than any tested
    // line, so it must be cut inside the word.
    const QString word = QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(12);
    const QString cases[] = {
        QStringLiteral("short"),
        QStringLiteral("a rather long sentence that cannot fit on one line of this narrow box, and more"),
        QStringLiteral("first\nsecond\n\nfourth"),
        QStringLiteral("Добро пожаловать в игру! Сегодня на арене сражаются лучшие воины королевства."),
        QStringLiteral("well-known, hyphen-joined and slash/joined words break after their marks"),
        QStringLiteral("several   blanks    between words   and at the end   "),
        QStringLiteral("a long word: Generalstaatsverordnetenversammlung, and on"),
        u"tab\tand\u00a0no-break\u00a0spaces"_qs,
        word,
        QStringLiteral("before ") + word + QStringLiteral(" after, and ") + word + QStringLiteral(" twice"),
        QStringLiteral("   ") + word,
        word + QStringLiteral("-") + word,
        word.repeated(10) + QStringLiteral(" and after"),  // longer than a slice of the cut
        u"e\u0301\U0001F600x"_qs.repeated(300),            // a combining mark, a surrogate pair
        QStringLiteral("AVATeYoWaLTFaPAr.").repeated(40),  // kerned pairs
        QStringLiteral("ЖЩЫжщы").repeated(60),
    };
    // Every case is checked at three widths, and each must match Qt's line list exactly, empty
    // lines included.
    for (float width : {80.f, 160.f, 356.f}) {
        for (const QString& text : cases) {
            SCOPED_TRACE(QStringLiteral("%1 wide: %2").arg(width).arg(text.left(60)).toStdString());
            EXPECT_EQ(TextLayout::Lines(text, s, width), QtWrapped(text, font, width));
        }
    }
}

// A megabyte without blanks is cut anywhere at the width, as Qt cuts a word; Qt's own wrapping
// of it would take minutes.
TEST(TextLines, AMegabyteWithoutBlanksIsCutAtTheWidth) {
    TTextSettings s;
    WrapAt14(s);
    const QFont font = s.Font().ToQFont();
    // 1 << 20 is 1,048,576 UTF-16 units. The loop writes every unit with a..z in turn, so no blank
    // ever offers a word break.
    QString text(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) text[i] = QChar(char16_t(u'a' + i % 26));
    const QStringList lines = TextLayout::Lines(text, s, 356);
    // WrapAnywhere is the reference here: it is the mode in which Qt cuts at any character.
    EXPECT_EQ(lines, QtWrapped(text, font, 356, QTextOption::WrapAnywhere));
    // The joined lines must give back the text, so the cuts neither drop nor repeat a character.
    EXPECT_EQ(lines.join(QString()), text);
    const QFontMetricsF fm(font);
    // Only the first 50 lines are measured, which keeps the check short on about a million
    // characters.
    for (const QString& line : lines.mid(0, 50)) EXPECT_LE(fm.horizontalAdvance(line), 356);
}

// A line of any length trims to a width with its mark, and measures without overflowing, in the
// time of a line across the width: the controls cut what they are given, the layer's measures
// take any line.
TEST(TextTrimming, ALineOfAnyLengthTrimsToItsWidth) {
    const QString cut = QString(QChar(0x2026));
    struct Case {
        const char* what;
        QString line;
    } cases[] = {
        {"one word", QStringLiteral("слово")},
        {"words across the width", QStringLiteral("слово ").repeated(10)},
        {"12 MB of words", QStringLiteral("слово ").repeated(2'000'000)},
        {"30 Mi letters", QString(30 * 1024 * 1024, QLatin1Char('x'))},
    };
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    const QFontMetricsF fm(font);
    constexpr qreal kWidth = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the first 100 units are measured, keeping this cheap on lines of millions of units;
        // a line of 100 units or more never counts as fitting.
        const bool fits = fm.horizontalAdvance(c.line.left(100)) <= kWidth && c.line.size() < 100;
        for (TTextTrimming how : {TTextTrimming::Character, TTextTrimming::Word}) {
            // A fitting line must come back unchanged; any other line must end with the mark, fit
            // within 200, fill more than half of it, and, without the mark and its blanks, be a
            // prefix of the line.
            const QString shown = TextLayout::Trimmed(c.line, fm, kWidth, how);
            if (fits) {
                EXPECT_EQ(shown, c.line);
                continue;
            }
            EXPECT_TRUE(shown.endsWith(cut)) << shown.left(80).toStdString();
            EXPECT_LE(fm.horizontalAdvance(shown), kWidth);
            EXPECT_GT(fm.horizontalAdvance(shown), kWidth / 2) << "as much as fits";
            EXPECT_TRUE(c.line.startsWith(shown.chopped(1).trimmed())) << shown.toStdString();
        }
        // The advance of a line across screens is a width beyond any screen, never negative.
        const qreal advance = LineBreak::Advance(c.line, fm);
        if (c.line.size() <= LineBreak::kPartLength)
            EXPECT_EQ(advance, fm.horizontalAdvance(c.line));
        else
            EXPECT_EQ(advance, LineBreak::kWidest);
    }
}

// A text longer than the control's MaxLength (a caption's length unless set) is kept cut, ended
// with "…"; a pair of surrogates at the cut stays whole or goes whole.
TEST(TextMaxLength, ALongerTextIsKeptCutWithAMark) {
    const QString cut = QString(QChar(0x2026));
    // One code point stored as a high and a low surrogate, so a cut can fall between them.
    const QString clef = QString::fromUtf16(u"\U0001D11E");  // two UTF-16 units
    struct Case {
        int most;
        QString text, kept;
    } cases[] = {
        {0, QStringLiteral("слово ").repeated(1000), QStringLiteral("слово ").repeated(33) + u'с' + cut},
        {10, QStringLiteral("0123456789"), QStringLiteral("0123456789")},
        {10, QStringLiteral("0123456789A"), QStringLiteral("012345678") + cut},
        {10, QStringLiteral("слово ").repeated(100), QStringLiteral("слово сло") + cut},
        {10, QStringLiteral("01234567") + clef + QStringLiteral("9"), QStringLiteral("01234567") + cut},
        {10, QStringLiteral("0123456") + clef + QStringLiteral("89"), QStringLiteral("0123456") + clef + cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(c.most).arg(c.text.left(20)).toStdString());
        // A fresh control per case; a second one below takes the text before the limit and must
        // end with the same result.
        TText t(nullptr);
        // In the 10-unit cases the mark counts toward the limit: "0123456789A" keeps 9 characters
        // plus the mark. With the clef at units 8 and 9, keeping 9 would split the pair, so only 8
        // stay. With the clef at units 7 and 8 the pair fits whole before the mark.
        t.SetMaxLength(c.most);
        t.SetText(c.text);
        EXPECT_EQ(t.Text(), c.kept);
        // A limit set later cuts the text already there.
        TText later(nullptr);
        later.SetText(c.text);
        later.SetMaxLength(c.most);
        EXPECT_EQ(later.Text(), c.kept);
    }
}

// A text is laid out once per text and width: a repaint lays nothing out again, a new text or a
// new width does.
TEST_F(Canvas, ATextIsLaidOutOncePerTextAndWidth) {
    auto* t = new TText(form);
    t->SetParent(form);
    t->SetBounds(0, 0, 80, 40);
    t->TextSettings().SetTrimming(TTextTrimming::Character);
    // 200 words in an 80 x 40 box with character trimming make a layout that is worth counting.
    t->SetText(QStringLiteral("слово ").repeated(200));
    form->grab();
    // The counter is read after the first grab, so it already includes the first layout of this
    // text.
    const quint64 first = TextLayout::LayoutCount();
    // update plus grab repaints three times; none of these repaints may lay the text out again.
    for (int i = 0; i < 3; ++i) {
        t->update();
        form->grab();
    }
    EXPECT_EQ(TextLayout::LayoutCount(), first) << "repaints";
    t->SetText(QStringLiteral("другое ").repeated(200));
    form->grab();
    EXPECT_GT(TextLayout::LayoutCount(), first) << "a new text";
    const quint64 second = TextLayout::LayoutCount();
    t->SetWidth(60);
    form->grab();
    EXPECT_GT(TextLayout::LayoutCount(), second) << "a new width";
    const quint64 third = TextLayout::LayoutCount();
    // A second grab at the new width must reuse the layout made for that width.
    form->grab();
    EXPECT_EQ(TextLayout::LayoutCount(), third) << "the new width painted again";
}

// ---------------------------------------------------------------------------------------------
// Bitmaps and images

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A 3 x 2 red picture: the good file whose size and colour later show whether a failed
        // load left it alone.
        QImage img(3, 2, QImage::Format_ARGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(Path("good.png")));
        QFile garbage(Path("garbage.png"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        // A text file with a picture's extension, which must fail decoding instead of being taken
        // by its name.
        garbage.write("this is not a picture at all");
        garbage.close();
        QFile empty(Path("empty.jpg"));
        // Opening for writing creates a zero-byte file; the QFile closes it when it leaves scope.
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    // Every file lives in the temporary directory, which QTemporaryDir removes with the fixture.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(Pictures, LoadErrorsRaiseAndKeepTheOldPicture) {
    struct Case {
        const char* file;
        const char* error;
    } cases[] = {
        {"missing.png", "EFileNotFoundException"}, {"", "EFileNotFoundException"},
        {".", "EFileNotFoundException"},  // a folder
        {"garbage.png", "EInvalidGraphic"},        {"empty.jpg", "EInvalidGraphic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TBitmap bmp;
        // The good picture is loaded first so the test can see that the failed load kept it.
        bmp.LoadFromFile(Path("good.png"));
        // The empty-name case passes an empty path rather than a path inside the directory.
        QString path = *c.file ? Path(c.file) : QString();
        EXPECT_EQ(ClassOfError([&] { bmp.LoadFromFile(path); }), QString::fromLatin1(c.error));
        EXPECT_EQ(bmp.Width(), 3);
        EXPECT_EQ(bmp.Height(), 2);
        EXPECT_EQ(bmp.Image().pixelColor(0, 0), QColor(Qt::red));
    }
}

// Pictures decoded once are shared, yet a changed file shows its new picture and a change to one
// holder's picture leaves the others.
TEST_F(Pictures, AFileReadAgainShowsItsCurrentPicture) {
    TBitmap first, second;
    first.LoadFromFile(Path("good.png"));
    second.LoadFromFile(Path("good.png"));
    // Both bitmaps read the same file, yet clearing the first must leave the second red.
    first.Clear(TAlphaColors::Green);
    EXPECT_EQ(second.Image().pixelColor(0, 0), QColor(Qt::red));
    TBitmap third;
    // A bitmap loaded after the change still gets the red file picture, not the green one.
    third.LoadFromFile(Path("good.png"));
    EXPECT_EQ(third.Image().pixelColor(0, 0), QColor(Qt::red));

    // The same size and name, other pixels.
    QImage blue(3, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Same name and same 3 x 2 size, so only the pixels tell the new picture from the old.
    ASSERT_TRUE(blue.save(Path("good.png")));
    second.LoadFromFile(Path("good.png"));
    EXPECT_EQ(second.Image().pixelColor(0, 0), QColor(Qt::blue));

    ASSERT_TRUE(QFile::remove(Path("good.png")));
    EXPECT_EQ(ClassOfError([&] { second.LoadFromFile(Path("good.png")); }),
              QStringLiteral("EFileNotFoundException"));
    QFile garbage(Path("good.png"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("no longer a picture");
    garbage.close();
    // After a missing file and then an undecodable one, the second bitmap must still show its blue
    // picture.
    EXPECT_EQ(ClassOfError([&] { second.LoadFromFile(Path("good.png")); }),
              QStringLiteral("EInvalidGraphic"));
    EXPECT_EQ(second.Image().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(Pictures, AnAssignedBitmapIsACopy) {
    TBitmap a, b;
    a.LoadFromFile(Path("good.png"));
    // After Assign, changes go neither way: green on a leaves b red, and white on b leaves a
    // green.
    b.Assign(a);
    a.Clear(TAlphaColors::Green);
    EXPECT_EQ(b.Image().pixelColor(0, 0), QColor(Qt::red));
    b.Clear(TAlphaColors::White);
    EXPECT_EQ(a.Image().pixelColor(0, 0), QColor(ToQColor(TAlphaColors::Green)));
    // Assigning null empties only b; a keeps its picture.
    b.Assign(nullptr);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(a.IsEmpty());
}

// Templates: an image owned by a control but never placed holds its picture, and a copy of it
// can be shown elsewhere.
TEST_F(Pictures, AnImageWithoutAParentHoldsABitmap) {
    TLayout owner(nullptr);
    auto* templ = new TImage(&owner);
    templ->LoadFromFile(Path("good.png"));
    EXPECT_EQ(templ->Parent(), nullptr);
    EXPECT_FALSE(templ->isVisible());  // never a window of its own
    EXPECT_EQ(templ->Bitmap().Width(), 3);

    auto* shown = new TImage(&owner);
    shown->SetParent(&owner);
    shown->Bitmap().Assign(templ->Bitmap());
    // QImage equality compares the pixels, so the shown copy must carry the template's picture.
    EXPECT_EQ(shown->Bitmap().Image(), templ->Bitmap().Image());
    // Both images count as components of the owner, whether placed or not.
    EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST_F(Pictures, DesignTimePictureFilesNeverRaise) {
    TImage img(nullptr);
    TRectangle rect(nullptr);
    // Design-time setters report failure through false instead of an exception, for a missing file
    // and for an undecodable one alike.
    EXPECT_FALSE(img.SetBitmapFile(Path("missing.png")));
    EXPECT_FALSE(rect.SetFillBitmapFile(Path("garbage.png")));
    EXPECT_TRUE(img.SetBitmapFile(Path("good.png")));
    EXPECT_EQ(img.Bitmap().Width(), 3);
}

// The form loads its design-time pictures again once their files exist or have changed: an image
// and a picture fill of a nested owner whose file was missing at creation, one whose file changed.
// A picture that code has set since (loaded, copied, cleared), even over a design-time file that
// failed, stays; a file that is still missing or has been spoiled keeps the picture as it is.
TEST_F(Pictures, TheFormReloadsOnlyItsDesignTimePictures) {
    // Writes a blue picture of the given size; the size is what later tells which file version a
    // control holds.
    const auto save = [&](const char* name, QSize size) {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        return picture.save(Path(name));
    };
    // These two files exist before creation; late.png and missing.png do not.
    ASSERT_TRUE(save("changing.png", {3, 2}) && save("spoiled.png", {3, 2}));
    TForm form(nullptr);
    auto* panel = new TLayout(&form);
    // Owned by a panel that the form owns, so the reload has to reach owners nested below the
    // form.
    auto* late = new TImage(panel);
    auto* lateFill = new TRectangle(&form);
    auto* changed = new TImage(&form);
    auto* spoiled = new TImage(&form);
    auto* stillMissing = new TImage(&form);
    auto* loadedByCode = new TImage(&form);
    auto* copiedByCode = new TImage(&form);
    auto* clearedByCode = new TImage(&form);
    EXPECT_FALSE(late->SetBitmapFile(Path("late.png")));
    EXPECT_FALSE(lateFill->SetFillBitmapFile(Path("late.png")));
    EXPECT_TRUE(changed->SetBitmapFile(Path("changing.png")));
    EXPECT_TRUE(spoiled->SetBitmapFile(Path("spoiled.png")));
    EXPECT_FALSE(stillMissing->SetBitmapFile(Path("missing.png")));
    for (TImage* byCode : {loadedByCode, copiedByCode, clearedByCode})
        EXPECT_FALSE(byCode->SetBitmapFile(Path("late.png")));
    loadedByCode->LoadFromFile(Path("good.png"));
    copiedByCode->Bitmap().Assign(changed->Bitmap());
    clearedByCode->Bitmap().Clear();

    // late.png appears at 7 x 5 and changing.png becomes 3 x 9, sizes distinct from the 3 x 2 of
    // the first load.
    ASSERT_TRUE(save("late.png", {7, 5}) && save("changing.png", {3, 9}));
    QFile garbage(Path("spoiled.png"));
    // The 10-byte write replaces spoiled.png with something that can no longer be decoded.
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly) && garbage.write("no picture") == 10);
    garbage.close();
    form.ReloadDesignPictures();

    const auto size = [](const TBitmap& b) { return QSize(b.Width(), b.Height()); };
    EXPECT_EQ(size(late->Bitmap()), QSize(7, 5));
    EXPECT_EQ(size(lateFill->Fill().Bitmap()), QSize(7, 5));
    EXPECT_EQ(size(changed->Bitmap()), QSize(3, 9));
    // The spoiled file fails to load, so the control keeps its 3 x 2 picture.
    EXPECT_EQ(size(spoiled->Bitmap()), QSize(3, 2));
    EXPECT_TRUE(stillMissing->Bitmap().IsEmpty());
    EXPECT_EQ(size(loadedByCode->Bitmap()), QSize(3, 2));
    EXPECT_EQ(loadedByCode->Bitmap().Image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(size(copiedByCode->Bitmap()), QSize(3, 2));
    // The copy keeps changed's old 3 x 2 blue picture, not the 3 x 9 one that changed itself got.
    EXPECT_EQ(copiedByCode->Bitmap().Image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(clearedByCode->Bitmap().IsEmpty());
}

// A 10 x 10 picture, red on its left half and green on its right, in a 40 x 20 image.
TEST_F(Canvas, ImageWrapModesPlaceThePicture) {
    QImage pic(10, 10, QImage::Format_ARGB32);
    pic.fill(Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x) pic.setPixelColor(x, y, Qt::green);
    auto* img = new TImage(form);
    img->SetParent(form);
    img->SetBounds(0, 0, 40, 20);
    img->Bitmap().SetImage(pic);

    // Black means that neither red nor green passes the 200 threshold.
    enum Seen { Black, Red, Green };
    struct Case {
        TImageWrapMode mode;
        int x, y;
        Seen seen;
    } cases[] = {
        {TImageWrapMode::Original, 2, 2, Red},   {TImageWrapMode::Original, 12, 2, Black},
        {TImageWrapMode::Center, 17, 10, Red},   {TImageWrapMode::Center, 12, 10, Black},
        {TImageWrapMode::Center, 20, 3, Black},  {TImageWrapMode::Place, 17, 10, Red},
        {TImageWrapMode::Fit, 12, 1, Red},       {TImageWrapMode::Fit, 28, 18, Green},
        {TImageWrapMode::Fit, 8, 10, Black},     {TImageWrapMode::Stretch, 7, 18, Red},
        {TImageWrapMode::Stretch, 38, 1, Green}, {TImageWrapMode::Tile, 7, 2, Green},
        {TImageWrapMode::Tile, 32, 18, Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " at " << c.x << "," << c.y);
        img->SetWrapMode(c.mode);
        QColor px = PixelAt(c.x, c.y);
        EXPECT_EQ(px.red() > 200, c.seen == Red);
        EXPECT_EQ(px.green() > 200, c.seen == Green);
    }
}

// ---------------------------------------------------------------------------------------------
// Shapes

TEST_F(Canvas, OpacityPaintsProportionalStrength) {
    auto* rect = new TRectangle(form);
    rect->SetParent(form);
    rect->SetBounds(10, 10, 20, 20);
    rect->Fill().SetColor(TAlphaColors::White);
    // Without a stroke, the centre pixel shows only the white fill over black.
    rect->Stroke().SetKind(TBrushKind::None);
    struct Case {
        float opacity;
        int level;
    } cases[] = {{1, 255}, {0.5f, 128}, {0.25f, 64}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        rect->SetOpacity(c.opacity);
        // (20, 20) is the centre of the rectangle at 10..30.
        QColor px = PixelAt(20, 20);
        EXPECT_NEAR(px.red(), c.level, 2);
        EXPECT_NEAR(px.blue(), c.level, 2);
    }
}

TEST_F(Canvas, ABitmapFillIsTiled) {
    // A 2 x 2 checker: tiled, the pattern repeats pixel for pixel; stretched, it would not.
    QImage checker(2, 2, QImage::Format_ARGB32);
    checker.fill(Qt::white);
    checker.setPixelColor(1, 0, Qt::black);
    checker.setPixelColor(0, 1, Qt::black);
    auto* rect = new TRectangle(form);
    rect->SetParent(form);
    rect->SetBounds(0, 0, 40, 40);
    rect->Stroke().SetKind(TBrushKind::None);
    rect->Fill().SetKind(TBrushKind::Bitmap);
    rect->Fill().Bitmap().SetImage(checker);
    // Row 10 maps to checker row 0, so even x is white and odd x black. Stretched to 40 x 40, each
    // checker pixel would cover 20 pixels and x 0..3 would match.
    for (int x : {0, 1, 2, 3, 20, 37}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(PixelAt(x, 10).red() > 128, x % 2 == 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Progress bar

TEST(ProgressBar, ValueStaysWithinItsRange) {
    struct Case {
        float min, max, value, expected;
    } cases[] = {
        {0, 100, 50, 50},    {0, 100, -5, 0}, {0, 100, 150, 100}, {10, 20, 5, 10},
        {-10, 10, -20, -10}, {0, 0, 3, 0},    {0, 100, NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " <- " << c.value);
        // A fresh bar per case, so no earlier value or range carries over.
        TProgressBar bar(nullptr);
        bar.SetMin(c.min);
        bar.SetMax(c.max);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.Value(), c.expected);
    }
}

TEST(ProgressBar, ChangingTheRangeClampsTheValue) {
    TProgressBar bar(nullptr);
    bar.SetValue(80);
    bar.SetMax(40);  // the value follows down
    EXPECT_EQ(bar.Value(), 40);
    // The raised max of 60 lifts the value from 40 to 60.
    bar.SetMin(60);  // a min above the max takes the max along
    EXPECT_EQ(bar.Max(), 60);
    EXPECT_EQ(bar.Value(), 60);
    // Setting through the property name succeeds but is clamped like SetValue, so 1000 reads back
    // as 60.
    EXPECT_TRUE(bar.SetFloatProperty(QStringLiteral("Value"), 1000));
    float v = 0;
    EXPECT_TRUE(bar.GetFloatProperty(QStringLiteral("Value"), v));
    EXPECT_EQ(v, 60);
    EXPECT_TRUE(bar.GetFloatProperty(QStringLiteral("Width"), v));  // the base paths stay
}

// ---------------------------------------------------------------------------------------------
// Effects

TEST(Effects, TheEffectSitsOnItsParentAndFollowsIt) {
    TLayout host(nullptr);
    auto* a = new TText(&host);
    a->SetParent(&host);
    auto* b = new TRectangle(&host);
    b->SetParent(&host);
    auto* glow = new TGlowEffect(&host);
    glow->SetParent(a);
    // Installed is the Qt effect object placed on the widget; it must be the one the parent
    // control reports.
    ASSERT_NE(glow->Installed(), nullptr);
    EXPECT_EQ(a->graphicsEffect(), glow->Installed());
    EXPECT_EQ(glow->Installed()->offset(), QPointF(0, 0));
    a->SetText(QStringLiteral("a new name"));
    // Called after a change to the parent; the test only needs it to run without failing.
    glow->UpdateParentEffects();

    glow->SetParent(b);  // moves along
    EXPECT_EQ(a->graphicsEffect(), nullptr);
    EXPECT_EQ(b->graphicsEffect(), glow->Installed());

    // Disabling takes the effect off the widget, and enabling puts one back.
    glow->SetEnabled(false);
    EXPECT_EQ(b->graphicsEffect(), nullptr);
    glow->SetEnabled(true);
    EXPECT_NE(b->graphicsEffect(), nullptr);

    // Deleting the effect must clear the widget's slot.
    delete glow;
    EXPECT_EQ(b->graphicsEffect(), nullptr);
}

TEST(Effects, ShadowOffsetFollowsDistanceAndDirection) {
    TRectangle host(nullptr);
    auto* shadow = new TShadowEffect(&host);
    shadow->SetParent(&host);
    struct Case {
        float distance, direction;
        QPointF offset;
    } cases[] = {{3, 45, {2.1213, 2.1213}}, {4, 0, {4, 0}}, {4, 90, {0, 4}}, {2, 180, {-2, 0}}};
    for (const Case& c : cases) {
        shadow->SetDistance(c.distance);
        shadow->SetDirection(c.direction);
        QPointF o = shadow->Installed()->offset();
        EXPECT_NEAR(o.x(), c.offset.x(), 1e-3);
        EXPECT_NEAR(o.y(), c.offset.y(), 1e-3);
    }
    shadow->SetOpacity(0.6f);
    // Opacity shows up as the alpha of the shadow colour.
    EXPECT_NEAR(shadow->Installed()->color().alphaF(), 0.6, 0.01);
}

TEST(Effects, FreeingTheParentFreesTheEffect) {
    auto* host = new TRectangle(nullptr);
    auto* shadow = new TShadowEffect(nullptr);
    shadow->SetParent(host);
    auto* other = new TGlowEffect(nullptr);
    other->SetParent(host);  // takes the widget's one effect slot
    // A QWidget holds one graphics effect and Qt deletes the one it replaces, so the shadow must
    // no longer report an installed effect.
    EXPECT_EQ(shadow->Installed(), nullptr);
    EXPECT_EQ(host->graphicsEffect(), other->Installed());
    delete host;  // takes both effects with it
    // Reaching this line without a crash is the whole pass condition.
    SUCCEED();
}

// ---------------------------------------------------------------------------------------------
// Button and activity indicator

TEST_F(Canvas, AButtonClicksOnlyWhenEnabled) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        // A new button each round, so the disabled round starts with no clicks carried over.
        auto* button = new TButton(form);
        button->SetParent(form);
        button->SetBounds(5, 5, 60, 25);
        button->SetText(QStringLiteral("Купить"));
        button->SetEnabled(enabled);
        int clicks = 0;
        button->OnClick = [&](TObject* sender) {
            EXPECT_EQ(sender, button);
            ++clicks;
        };
        // (30, 12) is in the button's own coordinates, inside its 60 x 25 bounds.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 12));
        EXPECT_EQ(clicks, enabled ? 1 : 0);
        // After the release the button must not stay pressed, whether or not it was enabled.
        EXPECT_FALSE(button->IsDown());
        // Deleted before the next round, since the handler captures this round's local counter.
        delete button;
    }
}

TEST_F(Canvas, TheIndicatorSpinsWhileEnabledAndShown) {
    auto* ind = new TAniIndicator(form);
    ind->SetParent(form);
    ind->SetBounds(0, 0, 30, 30);
    EXPECT_FALSE(ind->Spinning());  // starts disabled
    struct Step {
        bool enabled, visible, spinning;
    } steps[] = {{true, true, true}, {true, false, false}, {true, true, true}, {false, true, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.enabled << s.visible);
        ind->SetEnabled(s.enabled);
        ind->SetVisible(s.visible);
        EXPECT_EQ(ind->Spinning(), s.spinning);
        // The ticker subscription must follow spinning exactly, in both directions.
        EXPECT_EQ(AnimationTicker::IsSubscribed(ind), s.spinning);
    }
    ind->SetEnabled(true);
    form->SetVisible(false);  // an ancestor hidden stops it too
    EXPECT_FALSE(ind->Spinning());
    form->SetVisible(true);
    EXPECT_TRUE(ind->Spinning());
    delete ind;
    // The stale pointer is only passed as a key, so the subscription must be gone once the
    // indicator is deleted.
    EXPECT_FALSE(AnimationTicker::IsSubscribed(ind));
}

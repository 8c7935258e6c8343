// Faulty form and schema files: each must fail with exit code 1, name the file and line of the
// fault with a word saying what is wrong, and write no output.
#include "formc_runner.h"

namespace {

// One row of the error table: one or two form files, and the location and words the compiler's
// standard error must contain.
struct ErrorCase {
    const char* title;
    const char* first;   // 10-a.form
    const char* second;  // 20-b.form, or nullptr
    const char* where;   // "file:line: error:" (file name only; the message has the full path)
    const char* words;   // what the message must say
};

const ErrorCase kCases[] = {
    {"UnknownClass", "form F: TForm\n  object A: TNope\n  end\nend\n", nullptr,
     "10-a.form:2: error:", "unknown class 'TNope'"},
    {"AbstractClass", "form F: TForm\n  object A: TControl\n  end\nend\n", nullptr,
     "10-a.form:2: error:", "abstract"},
    {"UnknownProperty", "form F: TForm\n  object A: TLayout\n    Colour = 1\n  end\nend\n", nullptr,
     "10-a.form:3: error:", "unknown property 'Colour' for class TLayout"},
    {"DuplicateNameAcrossFiles", "form F: TForm\n  object A: TLayout\n  end\nend\n",
     "in F\n  object A: TLayout\n  end\nend\n",
     "20-b.form:2: error:", "duplicate name 'A' (first declared at "},
    {"DuplicateNameInRange",
     "form F: TForm\n  object I3: TLayout\n  end\n  object I[1..5]: TLayout\n  end\nend\n", nullptr,
     "10-a.form:4: error:", "duplicate name 'I3'"},
    {"BadBool", "form F: TForm\n  object A: TLayout { Visible = yes }\nend\n", nullptr,
     "10-a.form:2: error:", "expected bool"},
    {"BadInt", "form F: TForm\n  object A: TLayout { Tag = 1.5 }\nend\n", nullptr,
     "10-a.form:2: error:", "expected int"},
    {"IntOutOfRange", "form F: TForm\n  object A: TLayout { Tag = 2147483648 }\nend\n", nullptr,
     "10-a.form:2: error:", "out of range for int"},
    {"BadFloat", "form F: TForm\n  object A: TLayout { Width = 'wide' }\nend\n", nullptr,
     "10-a.form:2: error:", "expected float"},
    {"BadEnum", "form F: TForm\n  object A: TLayout { Align = Middle }\nend\n", nullptr,
     "10-a.form:2: error:", "unknown value 'Middle' of enum TAlignLayout"},
    {"EnumOfAnotherType", "form F: TForm\n  object A: TLayout { Align = TOther.A }\nend\n", nullptr,
     "10-a.form:2: error:", "unknown value 'TOther.A'"},
    {"BadColor", "form F: TForm\n  Fill = $FF00\nend\n", nullptr, "10-a.form:2: error:", "expected color"},
    {"UnknownColorName", "form F: TForm\n  Fill = Purpleish\nend\n", nullptr,
     "10-a.form:2: error:", "unknown color or define 'Purpleish'"},
    {"PointWithOneNumber", "form F: TForm\n  object A: TLayout { Position = 1 }\nend\n", nullptr,
     "10-a.form:2: error:", "expected point"},
    {"UnknownParent", "form F: TForm\nend\nin Nowhere\n  object A: TLayout\n  end\nend\n", nullptr,
     "10-a.form:3: error:", "unknown parent 'Nowhere'"},
    {"ParentDeclaredLater", "in B\n  object A: TLayout\n  end\nend\n",
     "form F: TForm\n  object B: TLayout\n  end\nend\n", "10-a.form:1: error:", "declared later"},
    {"ParentIsNotAControl", "object T: TTimer\nend\nin T\n  object A: TLayout\n  end\nend\n", nullptr,
     "10-a.form:4: error:", "only a control can"},
    {"RefToMissingName", "form F: TForm\n  object A: TLayout\n    Touch.GestureManager = GM9\n  end\nend\n",
     nullptr, "10-a.form:3: error:", "unknown component 'GM9'"},
    {"RefOfWrongClass",
     "form F: TForm\n  object A: TLayout\n    Touch.GestureManager = T1\n  end\nend\nobject T1: "
     "TTimer\nend\n",
     nullptr, "10-a.form:3: error:", "wrong class"},
    {"MissingEnd", "form F: TForm\n  object A: TLayout\n    Visible = true\nend\n", nullptr,
     "10-a.form:1: error:", "missing 'end'"},
    {"UnexpectedEnd", "form F: TForm\nend\nend\n", nullptr, "10-a.form:3: error:", "unexpected 'end'"},
    {"MissingBrace", "form F: TForm\n  object A: TLayout { Visible = true\nend\n", nullptr,
     "10-a.form:2: error:", "missing '}'"},
    {"ControlInAnimation",
     "form F: TForm\n  object A: TLayout\n    object An: TFloatAnimation\n      object C: TLayout\n      "
     "end\n"
     "    end\n  end\nend\n",
     nullptr, "10-a.form:4: error:", "only a control can have children"},
    {"ControlInComponent", "form F: TForm\n  object T: TTimer\n    object C: TLayout\n    end\n  end\nend\n",
     nullptr, "10-a.form:3: error:", "nesting not allowed"},
    {"ComponentWithoutNestInControl",
     "form F: TForm\n  object A: TLayout\n    object T: TTimer\n    end\n  end\nend\n", nullptr,
     "10-a.form:3: error:", "has no 'nest' setter"},
    {"ControlAtTopOfFile", "object A: TLayout\nend\n", nullptr,
     "10-a.form:1: error:", "at the top of a file"},
    {"RangeFirstAfterLast", "form F: TForm\n  object I[5..2]: TLayout\n  end\nend\n", nullptr,
     "10-a.form:2: error:", "first > last"},
    {"IndexOutsideRange", "form F: TForm\n  object A: TLayout { Hint = 'slot {i}' }\nend\n", nullptr,
     "10-a.form:2: error:", "outside a range"},
    {"NamedObjectInsideRange",
     "form F: TForm\n  object I[1..2]: TLayout\n    object J: TLabel\n    end\n  end\nend\n", nullptr,
     "10-a.form:3: error:", "inside a range"},
    {"UnknownDefine", "form F: TForm\n  object A: TLayout { Width = Wide }\nend\n", nullptr,
     "10-a.form:2: error:", "unknown define 'Wide'"},
    {"DefineUsedBeforeItsFile", "form F: TForm\n  object A: TLayout { Width = Wide }\nend\n",
     "define Wide = 100\n", "10-a.form:2: error:", "unknown define 'Wide'"},
    {"DuplicateDefine", "define W = 1\ndefine W = 2\n", nullptr,
     "10-a.form:2: error:", "duplicate define 'W'"},
    {"UnterminatedString", "form F: TForm\n  Caption = 'Korvalend\nend\n", nullptr,
     "10-a.form:2: error:", "unterminated string"},
    {"BadCharCode", "form F: TForm\n  Caption = 'a'#1114112\nend\n", nullptr,
     "10-a.form:2: error:", "bad character code"},
    {"SecondForm", "form F: TForm\nend\n", "form G: TForm\nend\n", "20-b.form:1: error:", "a second form"},
    {"FormOfNonFormClass", "form F: TLayout\nend\n", nullptr, "10-a.form:1: error:", "not TForm"},
    {"ReservedName", "form F: TForm\n  object new: TLayout\n  end\nend\n", nullptr,
     "10-a.form:2: error:", "reserved"},
    {"PropertyOutsideObject", "in F\n  Visible = true\nend\nform F: TForm\nend\n", nullptr,
     "10-a.form:2: error:", "outside an object"},
    {"NotUtf8", "form F: TForm\n  Caption = '\xff'\nend\n", nullptr,
     "10-a.form:2: error:", "not valid UTF-8"},
};

// Joins the folder fixture with a parameter, so each table row runs in its own empty folder.
class FormcErrors : public FormcTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FormcErrors, FailsWithFileLineAndReason) {
    const ErrorCase& c = GetParam();
    Write(QStringLiteral("10-a.form"), c.first);
    QStringList forms{QStringLiteral("10-a.form")};
    // A null second leaves the run with a single form file.
    if (c.second) {
        Write(QStringLiteral("20-b.form"), c.second);
        forms << QStringLiteral("20-b.form");
    }
    const FormcRun r = Compile(forms);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // The message carries the full path, so the expected prefix is resolved into the folder:
    // 10-a.form:2: error: becomes the folder path, a slash, then 10-a.form:2: error:.
    const QString where = PathOf(QString::fromLatin1(c.where));
    EXPECT_TRUE(r.err.contains(where)) << "expected " << where.toStdString() << " in:\n"
                                       << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.words))) << "expected '" << c.words << "' in:\n"
                                                            << r.err.toStdString();
    // A failed run must leave neither output; ReadText yields empty strings for files that were
    // not written.
    EXPECT_TRUE(r.header.isEmpty() && r.source.isEmpty()) << "outputs written despite the error";
}

// Each row's title names its test instance, so titles must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FormcErrors, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.title); });

// The duplicate's message names the line of the first declaration too.
TEST_F(FormcTest, DuplicateNameNamesBothLines) {
    Write(QStringLiteral("10-a.form"),
          "form F: TForm\n\n  object A: TLayout\n  end\n  object A: TLabel\n  end\nend\n");
    const FormcRun r = Compile({QStringLiteral("10-a.form")});
    const QString file = PathOf(QStringLiteral("10-a.form"));
    EXPECT_TRUE(r.err.contains(file + QStringLiteral(":5: error: duplicate name 'A' (first declared at ") +
                               file + QStringLiteral(":3)")))
        << r.err.toStdString();
}

// Every fault of a run is reported, across files, each on its own line; a flood is cut short.
TEST_F(FormcTest, ReportsAllErrorsUpToABound) {
    // An unknown class in the first file must not stop the compiler from checking the second, so
    // both faults appear in one run.
    Write(QStringLiteral("10-a.form"), "form F: TForm\n  object A: TNope\n  end\nend\n");
    Write(QStringLiteral("20-b.form"), "in F\n  object B: TLayout { Visible = maybe }\nend\n");
    FormcRun r = Compile({QStringLiteral("10-a.form"), QStringLiteral("20-b.form")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(PathOf(QStringLiteral("10-a.form:2: error: unknown class"))));
    EXPECT_TRUE(r.err.contains(PathOf(QStringLiteral("20-b.form:2: error: bad value"))));

    QByteArray flood = "form F: TForm\n";
    for (int i = 0; i < 50; ++i) flood += "  object A" + QByteArray::number(i) + ": TNope\n  end\n";
    // Write truncates, so this replaces the earlier setup, and only 10-a.form is compiled now.
    Write(QStringLiteral("10-a.form"), flood + "end\n");
    r = Compile({QStringLiteral("10-a.form")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_LE(r.err.count(QStringLiteral(": error: unknown class")), 20);
    EXPECT_TRUE(r.err.contains(QStringLiteral("too many errors")));
}

TEST_F(FormcTest, BadSchemaLinesAreReportedWithTheirLine) {
    const struct {
        const char* schema;
        const char* where;
        const char* words;
    } cases[] = {
        {"enum E A B\nklass X : TObject\n", "bad.schema:2: error:", "bad schema line"},
        {"class X : TMissing kind control header \"x.h\"\n",
         "bad.schema:1: error:", "unknown base class 'TMissing'"},
        {"class X : TObject kind gadget header \"x.h\"\n", "bad.schema:1: error:", "unknown kind"},
        {"class X : TObject kind control header \"x.h\"\n  prop P colour SetP\n",
         "bad.schema:2: error:", "unknown type 'colour'"},
        {"class X : TObject kind control header \"x.h\"\n  prop P enum ENope SetP\n",
         "bad.schema:2: error:", "unknown enum 'ENope'"},
        {"prop P int SetP\n", "bad.schema:1: error:", "outside a class"},
        {"class X : TObject kind control header \"x.h\n", "bad.schema:1: error:", "unterminated"},
    };
    // The form file is empty so that any error can only come from the schema.
    Write(QStringLiteral("10-a.form"), "");
    for (const auto& c : cases) {
        // Every row overwrites the same schema file in the one folder the loop shares.
        Write(QStringLiteral("bad.schema"), c.schema);
        // Only bad.schema is passed; Compile still writes test.schema into the folder, but it is
        // not given to the compiler.
        const FormcRun r = Compile({QStringLiteral("10-a.form")}, {QStringLiteral("bad.schema")});
        EXPECT_EQ(r.exitCode, 1) << c.schema;
        EXPECT_TRUE(r.err.contains(PathOf(QString::fromLatin1(c.where))) &&
                    r.err.contains(QString::fromLatin1(c.words)))
            << c.schema << "\n"
            << r.err.toStdString();
    }
}

TEST_F(FormcTest, MissingFilesAndBadArgumentsFailCleanly) {
    // absent.form is never written, so the compiler is handed a path that does not exist and must
    // name it in its message.
    FormcRun r = Compile({QStringLiteral("absent.form")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(PathOf(QStringLiteral("absent.form"))) &&
                r.err.contains(QStringLiteral("cannot read")));

    // Runs the compiler directly rather than through Compile, so no class, output or schema flags
    // are given and --forms has no files after it; exit code 1 and a usage text are expected.
    QProcess p;
    p.start(QStringLiteral(FORMC_PATH), {QStringLiteral("--forms")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("usage")));
}

}  // namespace

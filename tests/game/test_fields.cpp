// Reading a server message field by field.
#include "game/fields.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

namespace {

// The keyword before the first bar is never returned. An empty field between two bars reads as an
// empty string. Once the last closing bar is used, HasField is false and Text keeps giving empty.
TEST(Fields, ReadInOrderAfterTheKeyword) {
    TFieldReader r(QStringLiteral("KW|a||ccc|"));
    EXPECT_EQ(r.Text(), u"a");
    EXPECT_EQ(r.Text(), u"");
    EXPECT_EQ(r.Text(), u"ccc");
    EXPECT_FALSE(r.HasField());
    EXPECT_EQ(r.Text(), u"");
}

// A field needs a closing bar, so "tail" is not one. Text gives empty without moving on, and Rest
// still returns the unfinished text.
TEST(Fields, MissingFieldReadsEmptyAndTakesNothing) {
    TFieldReader r(QStringLiteral("KW|a|tail"));
    EXPECT_EQ(r.Text(), u"a");
    EXPECT_FALSE(r.HasField());
    EXPECT_EQ(r.Text(), u"");
    EXPECT_EQ(r.Text(), u"");
    EXPECT_EQ(r.Rest(), u"tail");
}

// With no bar at all there is no field. Each read gives its empty or default result, never the
// keyword.
TEST(Fields, PayloadWithoutBarHasNoFields) {
    TFieldReader r(QStringLiteral("KEYWORD"));
    EXPECT_FALSE(r.HasField());
    EXPECT_EQ(r.Text(), u"");
    EXPECT_EQ(r.Rest(), u"");
    EXPECT_EQ(r.Int64Def(-1), -1);
}

TEST(Fields, TextIsNeitherTrimmedNorUnescaped) {
    TFieldReader r(QStringLiteral("KW| a |\\n&amp;%7C|\t|"));
    EXPECT_EQ(r.Text(), u" a ");
    EXPECT_EQ(r.Text(), u"\\n&amp;%7C");
    EXPECT_EQ(r.Text(), u"\t");
}

TEST(Fields, RestKeepsTheBars) {
    TFieldReader r(QStringLiteral("ENTERCOUNT|x|BuyNPC|55||"));
    EXPECT_EQ(r.Text(), u"x");
    EXPECT_EQ(r.Rest(), u"BuyNPC|55||");
    EXPECT_EQ(r.Text(), u"BuyNPC");  // Rest reads nothing
}

TEST(Fields, NumbersConvertStrictlyOrWithDefault) {
    // Traced in order: Int takes -5 and Int64 takes 2147483648. Bool reads TRUE as true and 0 as
    // false. "x" fails Int64Def and gives the default, "7" converts, and "2147483648" overflows
    // IntDef's 32 bits.
    TFieldReader r(QStringLiteral("KW|-5|2147483648|TRUE|0|x|7|2147483648|-9|"));
    EXPECT_EQ(r.Int(), -5);
    EXPECT_EQ(r.Int64(), 2147483648LL);
    EXPECT_TRUE(r.Bool());
    EXPECT_FALSE(r.Bool());
    EXPECT_EQ(r.Int64Def(-1), -1);
    EXPECT_EQ(r.Int64Def(-1), 7);  // the field that was no number is taken all the same
    EXPECT_EQ(r.IntDef(1), 1);     // beyond 32 bits
    EXPECT_EQ(r.IntDef(1), -9);
}

TEST(Fields, StrictConversionRaisesOnNoNumber) {
    // Strict reads throw EConvertError on letters, an empty field, a 32-bit overflow, a missing
    // field and a leading space with junk after it.
    for (const char* payload : {"KW|abc|", "KW||", "KW|2147483648|", "KW|", "KW| 1x|"}) {
        TFieldReader r(QString::fromLatin1(payload));
        EXPECT_THROW(r.Int(), EConvertError) << payload;
    }
    TFieldReader missing(QStringLiteral("KW|"));
    EXPECT_THROW(missing.Int64(), EConvertError);
    TFieldReader notBool(QStringLiteral("KW|yes|"));
    EXPECT_THROW(notBool.Bool(), EConvertError);
}

}  // namespace

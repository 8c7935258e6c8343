// Text-to-number conversions of the server's fields: what is a number, the range limits, and the
// strict forms' errors.
#include "platform/convert.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>

namespace {

constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

struct IntCase {
    const char16_t* Text;
    std::optional<int64_t> As32;  // nothing: StrToInt raises
    std::optional<int64_t> As64;  // nothing: StrToInt64 raises
};

const IntCase kIntCases[] = {
    {u"0", 0, 0},
    {u"42", 42, 42},
    {u"-42", -42, -42},
    {u"+7", 7, 7},
    {u"007", 7, 7},
    {u"   12", 12, 12},
    {u"$1F", 31, 31},
    {u"$1f", 31, 31},
    {u"0x1F", 31, 31},
    {u"0X1f", 31, 31},
    {u"-$10", -16, -16},
    {u"2147483647", 2147483647, 2147483647},
    {u"-2147483648", -2147483648LL, -2147483648LL},
    {u"2147483648", std::nullopt, 2147483648LL},
    {u"-2147483649", std::nullopt, -2147483649LL},
    {u"$7FFFFFFF", 2147483647, 2147483647},
    {u"9223372036854775807", std::nullopt, kMax64},
    {u"-9223372036854775808", std::nullopt, kMin64},
    {u"$7FFFFFFFFFFFFFFF", std::nullopt, kMax64},
    // No number at all, trailing junk, or out of 64-bit range.
    {u"", std::nullopt, std::nullopt},
    {u" ", std::nullopt, std::nullopt},
    {u"abc", std::nullopt, std::nullopt},
    {u"12a", std::nullopt, std::nullopt},
    {u"12 ", std::nullopt, std::nullopt},
    {u"1.5", std::nullopt, std::nullopt},
    {u"1e3", std::nullopt, std::nullopt},
    {u"-", std::nullopt, std::nullopt},
    {u"+-1", std::nullopt, std::nullopt},
    {u"- 1", std::nullopt, std::nullopt},
    {u"$", std::nullopt, std::nullopt},
    {u"0x", std::nullopt, std::nullopt},
    {u"$G", std::nullopt, std::nullopt},
    {u"1F", std::nullopt, std::nullopt},
    {u"9223372036854775808", std::nullopt, std::nullopt},
    {u"-9223372036854775809", std::nullopt, std::nullopt},
    {u"99999999999999999999", std::nullopt, std::nullopt},
    {u"$10000000000000000", std::nullopt, std::nullopt},
    {u"\u0661\u0662", std::nullopt, std::nullopt},  // Arabic-Indic digits are no decimal digits here
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << '"' << QString::fromUtf16(c.Text).toStdString() << '"';
}

class IntConversion : public testing::TestWithParam<IntCase> {};

TEST_P(IntConversion, StrictFormsGiveTheValueOrRaise) {
    const IntCase& c = GetParam();
    const QString text = QString::fromUtf16(c.Text);
    if (c.As32)
        EXPECT_EQ(StrToInt(text), *c.As32);
    else
        EXPECT_THROW(StrToInt(text), EConvertError);
    if (c.As64)
        EXPECT_EQ(StrToInt64(text), *c.As64);
    else
        EXPECT_THROW(StrToInt64(text), EConvertError);
}

TEST_P(IntConversion, DefaultFormsGiveTheDefaultInsteadOfRaising) {
    const IntCase& c = GetParam();
    const QString text = QString::fromUtf16(c.Text);
    EXPECT_EQ(StrToIntDef(text, -77), c.As32.value_or(-77));
    EXPECT_EQ(StrToInt64Def(text, -77), c.As64.value_or(-77));
}

INSTANTIATE_TEST_SUITE_P(Texts, IntConversion, testing::ValuesIn(kIntCases));

TEST(Conversion, ErrorNamesTheText) {
    try {
        StrToInt(QStringLiteral("abc"));
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'abc' is not a valid integer value");
    }
}

// A field of megabytes is quoted by its start and its length only.
TEST(Conversion, ErrorQuotesTheStartOfALongText) {
    const QString text = QStringLiteral("x").repeated(100000);
    const QString start = QStringLiteral("x").repeated(64);
    for (const auto& convert :
         {+[](const QString& t) { StrToInt64(t); }, +[](const QString& t) { StrToBool(t); }}) {
        try {
            convert(text);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.Message().startsWith(u'\'' + start +
                                               QStringLiteral("…' (100000 characters) is not a valid ")))
                << e.Message().left(200).toStdString();
        }
    }
}

struct BoolCase {
    const char16_t* Text;
    std::optional<bool> Value;  // nothing: raises
};

const BoolCase kBoolCases[] = {
    {u"TRUE", true},      {u"true", true},        {u"True", true},     {u"false", false},
    {u"FALSE", false},    {u"0", false},          {u"5", true},        {u"-1", true},
    {u"$0", false},       {u"yes", std::nullopt}, {u"", std::nullopt}, {u"truex", std::nullopt},
    {u"T", std::nullopt}, {u"1a", std::nullopt},
};

void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << '"' << QString::fromUtf16(c.Text).toStdString() << '"';
}

class BoolConversion : public testing::TestWithParam<BoolCase> {};

TEST_P(BoolConversion, TrueFalseOrANumber) {
    const BoolCase& c = GetParam();
    const QString text = QString::fromUtf16(c.Text);
    if (c.Value)
        EXPECT_EQ(StrToBool(text), *c.Value);
    else
        EXPECT_THROW(StrToBool(text), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(Texts, BoolConversion, testing::ValuesIn(kBoolCases));

}  // namespace

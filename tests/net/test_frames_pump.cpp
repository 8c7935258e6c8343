// The outgoing lines byte for byte, and the receive pump fed with recorded server text: what each
// step takes from the buffer, the key gate, and the token.
#include "net/frames.h"
#include "net/pump.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(Frames, LengthCountsEverythingAfterTheFirstBar) {
    EXPECT_EQ(Frames::Frame(0, QStringLiteral("Location|2|1|")), QStringLiteral("15|0|Location|2|1|"));
    EXPECT_EQ(Frames::Frame(-7, QStringLiteral("Location|2|1|")), QStringLiteral("16|-7|Location|2|1|"));
    // Cyrillic counts one per character: one Windows-1251 byte each.
    EXPECT_EQ(Frames::Frame(12, QStringLiteral("#MПривет")), QStringLiteral("11|12|#MПривет"));
    EXPECT_EQ(Frames::Greeting, QStringLiteral("15|Platform|MacOS|"));
}

// One pump step: text appended to the buffer before the step, and what the step gives.
struct Step {
    const char* received;
    TPumpEvent event;
    const char* payload = "";
};

struct PumpCase {
    const char* name;
    qint32 keyBefore;
    std::vector<Step> steps;
    qint32 keyAfter;
    qint32 tokenAfter;  // token starts at 5
    const char* bufferAfter;
    qint32 pendingAfter = -1;
};

constexpr auto None = TPumpEvent::None;
constexpr auto Length = TPumpEvent::Length;
constexpr auto Key = TPumpEvent::Key;
constexpr auto Saad = TPumpEvent::SuspiciousActivity;
constexpr auto Frame = TPumpEvent::Frame;

const std::vector<PumpCase> kPumpCases = {
    {"LengthFieldAloneIsTakenAtOnce", 4, {{"7|", Length}, {"", None}, {"9|abcd|", Frame, "abcd|"}}, 4, 9, ""},
    {"LengthFieldSplitInsideItsDigits", 4, {{"1", None}, {"0|3|abcdefgh", Frame, "abcdefgh"}}, 4, 3, ""},
    {"FrameWaitsUntilComplete", 4, {{"9|3|ab", Length}, {"cde", None}, {"fgh", Frame, "abcdefg"}}, 4, 3, "h"},
    {"TwoFramesInOnePieceOnTwoSteps", 4, {{"4|1|a|4|2|b|", Frame, "a|"}, {"", Frame, "b|"}}, 4, 2, ""},
    {"KeyEightGivesFour", -1, {{"KEY|8|", Key}}, 4, 5, ""},
    {"KeyMinusSevenGivesMinusThree", -1, {{"KEY|-7|", Key}}, -3, 5, ""},
    {"KeyNoNumberGivesZero", 4, {{"KEY|abc|", Key}}, 0, 5, ""},
    {"KeyOneGivesZero", 4, {{"KEY|1|", Key}}, 0, 5, ""},
    {"KeyMinusTwoGivesMinusOne", 4, {{"KEY|-2|", Key}}, -1, 5, ""},
    {"KeyLowerCase", -1, {{"key|8|", Key}}, 4, 5, ""},
    {"KeyMixedCase", -1, {{"Key|10|", Key}}, 5, 5, ""},
    {"KeyBeyond32BitsKeepsLowBits", -1, {{"KEY|8589934600|", Key}}, 4, 5, ""},
    {"FrameHeldWhileKeyIsMinusOne", -1, {{"4|1|a|", None}, {"", None}}, -1, 5, "4|1|a|"},
    {"FrameHeldWhileKeyIsZero", 0, {{"4|1|a|", None}}, 0, 5, "4|1|a|"},
    {"KeyOpensTheGateForTheFrameBehindIt", -1, {{"KEY|8|4|1|a|", Key}, {"", Frame, "a|"}}, 4, 1, ""},
    {"KeyLineWithoutClosingBarWaits",
     -1,
     {{"KEY|8", None}, {"", None}, {"|4|1|a|", Key}, {"", Frame, "a|"}},
     4,
     1,
     ""},
    {"KeyClosingGateStopsLaterFrames", 4, {{"KEY|1|4|1|a|", Key}, {"", None}}, 0, 5, "4|1|a|"},
    {"KeyBetweenFrames",
     -1,
     {{"KEY|8|4|1|a|KEY|-2|4|2|b|", Key}, {"", Frame, "a|"}, {"", Key}, {"", None}},
     -1,
     1,
     "4|2|b|"},
    {"KeyWordInsideAFrameIsPayload", 4, {{"6|1|KEY|", Frame, "KEY|"}}, 4, 1, ""},
    {"Saad", 4, {{"SAAD|", Saad}}, 4, 5, ""},
    {"SaadLowerCaseWhileGateClosed", -1, {{"saad|", Saad}}, -1, 5, ""},
    {"SaadThenFrame", 4, {{"SAAD|4|1|a|", Saad}, {"", Frame, "a|"}}, 4, 1, ""},
    {"TokenNoNumberKeepsToken", 4, {{"5|x|ab|", Frame, "ab|"}}, 4, 5, ""},
    {"FrameWithoutBarKeepsTokenAndWholePayload", 4, {{"3|abc", Frame, "abc"}}, 4, 5, ""},
    {"NegativeToken", 4, {{"5|-9|a|", Frame, "a|"}}, 4, -9, ""},
    {"LengthNoNumberIsDroppedAndNextFieldIsTheLength",
     4,
     {{"zz|4|1|a|", Length}, {"", Frame, "a|"}},
     4,
     1,
     ""},
    {"LengthZeroGivesEmptyPayloadAndTakesNothing", 4, {{"0|4|1|a|", Frame, ""}, {"", Frame, "a|"}}, 4, 1, ""},
    {"NegativeLengthGivesEmptyPayload", 4, {{"-3|4|1|a|", Frame, ""}}, 4, 5, "4|1|a|"},
    {"CyrillicCountsCharacters", 4, {{"10|2|#MПривет", Frame, "#MПривет"}}, 4, 2, ""},
    {"EmptyBuffer", 4, {{"", None}}, 4, 5, ""},
    {"KeyWordSplitBeforeItsBar", -1, {{"KE", None}, {"Y", None}, {"|8|", Key}}, 4, 5, ""},
    // Only ASCII letters count in any case: the Kelvin sign is no "K".
    {"KeyWithNonAsciiLookAlikeIsALengthField", 4, {{"\u212AEY|8|", Length}, {"", Length}}, 4, 5, "", 8},
    {"SaadWithoutItsBarWaits", -1, {{"SAAD", None}, {"|", Saad}}, -1, 5, ""},
    {"PendingFrameLongerThanTheBufferWaits",
     4,
     {{"2000000000|1|abc", Length}, {"def", None}},
     4,
     5,
     "1|abcdef",
     2000000000},
    // A key line still comes first while a frame's length is pending (it stands at the head).
    {"KeyLineAtTheHeadWhileALengthIsPending", 4, {{"9|", Length}, {"KEY|10|", Key}}, 5, 5, "", 9},
};

class PumpTable : public testing::TestWithParam<PumpCase> {};

TEST_P(PumpTable, Steps) {
    const PumpCase& c = GetParam();
    TPumpState s;
    s.ServerKey = c.keyBefore;
    s.ServerToken = 5;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        s.ReceiveBuffer += QString::fromUtf8(step.received);
        QString payload = QStringLiteral("untouched");
        const TPumpEvent e = PumpStep(s, payload);
        EXPECT_EQ(e, step.event) << "step " << i;
        if (step.event == Frame) {
            EXPECT_EQ(payload, QString::fromUtf8(step.payload)) << "step " << i;
        }
    }
    EXPECT_EQ(s.ServerKey, c.keyAfter);
    EXPECT_EQ(s.ServerToken, c.tokenAfter);
    EXPECT_EQ(s.ReceiveBuffer, QString::fromUtf8(c.bufferAfter));
    EXPECT_EQ(s.PendingLength, c.pendingAfter);
}

INSTANTIATE_TEST_SUITE_P(Pump, PumpTable, testing::ValuesIn(kPumpCases),
                         [](const testing::TestParamInfo<PumpCase>& i) { return std::string(i.param.name); });

TEST(Pump, PendingLengthSurvivesStepsUntilTheFrameIsComplete) {
    TPumpState s;
    s.ServerKey = 4;
    s.ReceiveBuffer = QStringLiteral("6|1|");
    QString payload;
    EXPECT_EQ(PumpStep(s, payload), Length);
    EXPECT_EQ(s.PendingLength, 6);
    EXPECT_EQ(s.ReceiveBuffer, QStringLiteral("1|"));
    s.ClearForDisconnect();
    EXPECT_EQ(s.PendingLength, -1);
    EXPECT_TRUE(s.ReceiveBuffer.isEmpty());
    EXPECT_EQ(s.ServerKey, 4);  // key and token survive a disconnection
}

// The key, the length and the token are read with one number grammar: the strict conversion of
// the server's fields (leading blanks, a sign, decimal or "$"/"0x" hexadecimal, nothing after).
// The key is the number divided by 2 toward zero; every field keeps the low 32 bits. A length that
// is no number is dropped; a token that is no number leaves the token as it was.
struct NumberCase {
    const char16_t* text;
    std::optional<qint64> number;
};

const NumberCase kNumberCases[] = {
    {u"12", 12},
    {u"+12", 12},
    {u" 12", 12},
    {u"\t12", 12},
    {u"0x10", 16},
    {u"0X1f", 31},
    {u"$10", 16},
    {u"-$10", -16},
    {u"4294967308", 4294967308},
    {u"12 ", std::nullopt},
    {u" 12 ", std::nullopt},
    {u"\n12", std::nullopt},
    {u"\u0663", std::nullopt},  // ARABIC-INDIC DIGIT THREE
    {u"\uFF15", std::nullopt},  // FULLWIDTH DIGIT FIVE
    {u"1e1", std::nullopt},
    {u"", std::nullopt},
    {u"9223372036854775808", std::nullopt},
};

qint32 Low32(qint64 v) {
    return static_cast<qint32>(static_cast<quint64>(v));
}

TEST(Pump, KeyLengthAndTokenShareOneNumberGrammar) {
    for (const NumberCase& c : kNumberCases) {
        const QString text = QString::fromUtf16(c.text);
        const std::string name = text.toStdString();
        QString payload;

        TPumpState key;
        key.ReceiveBuffer = QStringLiteral("KEY|") + text + u'|';
        ASSERT_EQ(PumpStep(key, payload), Key) << name;
        EXPECT_EQ(key.ServerKey, Low32(c.number.value_or(-1) / 2)) << name;

        TPumpState length;
        length.ServerKey = 4;
        length.ReceiveBuffer = text + QStringLiteral("|rest");
        const TPumpEvent e = PumpStep(length, payload);
        if (c.number) {
            // Each positive length is longer than the four characters behind it; a negative one
            // cuts an empty frame at once.
            EXPECT_EQ(e, *c.number > 0 ? Length : Frame) << name;
            EXPECT_EQ(length.PendingLength, *c.number > 0 ? Low32(*c.number) : -1) << name;
        } else {
            EXPECT_EQ(e, Length) << name;
            EXPECT_EQ(length.PendingLength, -1) << name;
        }
        EXPECT_EQ(length.ReceiveBuffer, QStringLiteral("rest")) << name;

        TPumpState token;
        token.ServerKey = 4;
        token.ServerToken = 5;
        const QString frame = text + QStringLiteral("|ab");
        token.ReceiveBuffer = QString::number(frame.size()) + u'|' + frame;
        ASSERT_EQ(PumpStep(token, payload), Frame) << name;
        EXPECT_EQ(payload, QStringLiteral("ab")) << name;
        EXPECT_EQ(token.ServerToken, c.number ? Low32(*c.number) : 5) << name;
    }
}

// The buffer holds at most Limit characters of text not yet taken; text that would pass it is
// refused whole, and what the pump has taken makes room again.
TEST(Pump, AppendRefusesTextPastTheLimit) {
    TPumpState s;
    s.ServerKey = 4;
    s.Limit = 12;
    EXPECT_TRUE(s.Append(QStringLiteral("4|1|a|")));
    EXPECT_TRUE(s.Append(QStringLiteral("4|2|b|")));
    EXPECT_FALSE(s.Append(QStringLiteral("4")));
    EXPECT_EQ(s.ReceiveBuffer, QStringLiteral("4|1|a|4|2|b|"));
    QString payload;
    ASSERT_EQ(PumpStep(s, payload), Frame);
    EXPECT_FALSE(s.Append(QStringLiteral("4|3|c|x")));
    EXPECT_TRUE(s.Append(QStringLiteral("4|3|c|")));
    EXPECT_EQ(s.ReceiveBuffer, QStringLiteral("4|2|b|4|3|c|"));
    EXPECT_EQ(TPumpState().Limit, 32 * 1024 * 1024);
}

}  // namespace

// The outgoing lines byte for byte, and the receive pump fed with recorded server text: what each
// step takes from the buffer, the key gate, and the token.
#include "net/frames.h"
#include "net/pump.h"

#include <gtest/gtest.h>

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
constexpr auto Key = TPumpEvent::Key;
constexpr auto Saad = TPumpEvent::SuspiciousActivity;
constexpr auto Frame = TPumpEvent::Frame;

const std::vector<PumpCase> kPumpCases = {
    {"LengthFieldAloneIsTakenAtOnce", 4, {{"7|", None}, {"", None}, {"9|abcd|", Frame, "abcd|"}}, 4, 9, ""},
    {"LengthFieldSplitInsideItsDigits", 4, {{"1", None}, {"0|3|abcdefgh", Frame, "abcdefgh"}}, 4, 3, ""},
    {"FrameWaitsUntilComplete", 4, {{"9|3|ab", None}, {"cde", None}, {"fgh", Frame, "abcdefg"}}, 4, 3, "h"},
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
    {"LengthNoNumberIsDroppedAndNextFieldIsTheLength", 4, {{"zz|4|1|a|", None}, {"", Frame, "a|"}}, 4, 1, ""},
    {"LengthZeroGivesEmptyPayloadAndTakesNothing", 4, {{"0|4|1|a|", Frame, ""}, {"", Frame, "a|"}}, 4, 1, ""},
    {"NegativeLengthGivesEmptyPayload", 4, {{"-3|4|1|a|", Frame, ""}}, 4, 5, "4|1|a|"},
    {"CyrillicCountsCharacters", 4, {{"10|2|#MПривет", Frame, "#MПривет"}}, 4, 2, ""},
    {"EmptyBuffer", 4, {{"", None}}, 4, 5, ""},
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
    EXPECT_EQ(PumpStep(s, payload), None);
    EXPECT_EQ(s.PendingLength, 6);
    EXPECT_EQ(s.ReceiveBuffer, QStringLiteral("1|"));
    s.ClearForDisconnect();
    EXPECT_EQ(s.PendingLength, -1);
    EXPECT_TRUE(s.ReceiveBuffer.isEmpty());
    EXPECT_EQ(s.ServerKey, 4);  // key and token survive a disconnection
}

}  // namespace

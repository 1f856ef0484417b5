/*
 * Compares the bytes that output action handlers send for a parameter value, then checks how
 * display texts are cut and cleaned and which type and version pairs have a handler. SendFor looks
 * the handler up, runs it on a capture port and strips the common framing, so the expected tables
 * hold just the part that differs between actions. A pair without a handler yields an empty list
 * there, which is why the last test asks HasOutputActionHandler directly.
 */
#include "testsupport/CapturingLogSink.h"
#include "wrapperlib/src/Midi/OutputActionHandlers.h"
#include "wrapperlib/src/Midi/tests/MidiTestSupport.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <gtest/gtest.h>

namespace Corvane::WrapperLib
{
namespace
{

using Corvane::WrapperLib::Test::Bytes;

/** The messages an action sends for a value, each without F0, the id and F7. */
std::vector<Bytes> SendFor(const OutputAction& action, const ParamValue& value)
{
    auto log = std::make_shared<Corvane::WrapperLib::Test::SentLog>();
    Corvane::WrapperLib::Test::CapturePort port(log, 0);
    OutputActionContext context;
    // The two ids differ so that the expected bytes show which one a handler used: 0x21 appears in
    // the wide messages, 0x22 in the colour and display ones.
    context.mPatchIdSetValues = 0x21;
    context.mPatchIdGlobal = 0x22;
    if (const OutputActionHandler handler = GetOutputActionHandler(action.mType, action.mVersion))
        handler(port, action, value, context);
    std::vector<Bytes> bodies;
    for (const Bytes& m : log->Messages())
    {
        // The size check comes first, so that front, back and the fixed indices exist. Five bytes
        // is the bare frame, which would give an empty body.
        if (m.size() < 5 || m.front() != 0xF0 || m.back() != 0xF7 || m[1] != 0x7D || m[2] != 0 || m[3] != 0)
        {
            ADD_FAILURE() << "not framed with F0 7D 00 00 ... F7";
            continue;
        }
        bodies.emplace_back(m.begin() + 4, m.end() - 1);
        // Bytes inside a system exclusive message must stay below 0x80, since a set high bit marks
        // a MIDI status byte.
        for (const std::uint8_t b : bodies.back())
            EXPECT_LT(b, 0x80);
    }
    return bodies;
}

OutputAction Action(OutputActionType type, std::int32_t version, std::int32_t item)
{
    OutputAction action;
    action.mType = type;
    action.mVersion = version;
    action.mItemId = item;
    return action;
}

ParamValue Text(const std::string& text)
{
    // Passing the size keeps zero bytes inside the text, which the display test relies on.
    ParamValue value;
    value.SetData(text.data(), text.size());
    return value;
}

TEST(OutputActionHandlers, BuildTheProtocolsBytes)
{
    using T = OutputActionType;
    OutputAction discrete = Action(T::kSetValue, 1, 5);
    discrete.mDiscreteCount = 4;
    OutputAction led = Action(T::kSetLed, 1, 5);
    led.mOnValue = 90;
    OutputAction list = Action(T::kSetValue, 1, -1);
    list.mItems = {5, 0, 7};
    OutputAction colour3 = Action(T::kSetLedColorString, 3, 4);
    colour3.mValues = {"FF0000,3", "00FF00"};
    struct Case
    {
        const char* mName;
        OutputAction mAction;
        float mValue;
        std::vector<Bytes> mExpected;
    };
    // Wide values travel as two seven-bit halves, high one first: 0.5 gives 0x40 0x00, which is 64
    // * 128 = 8192, and 1.0 gives 0x7F 0x7F, which is 16383. The LED is still off at exactly 0.5
    // and sends its on value 90 (0x5A) at 0.51. In the item list {5, 0, 7} the 0 gets no message.
    // A colour's FF becomes 0x7F and its 00 becomes 0x01, and the number after the comma is the
    // last byte, 0 when absent.
    const Case cases[] = {
        {"set_value 1.0", Action(T::kSetValue, 1, 5), 1.0f, {{0x02, 0x02, 0x03, 0x05, 0x7F}}},
        {"set_value 0.999", Action(T::kSetValue, 1, 5), 0.999f, {{0x02, 0x02, 0x03, 0x05, 0x7F}}},
        {"set_value 0.5", Action(T::kSetValue, 1, 5), 0.5f, {{0x02, 0x02, 0x03, 0x05, 0x40}}},
        {"discrete 0.26", discrete, 0.26f, {{0x02, 0x02, 0x03, 0x05, 0x01}}},
        {"wide 0.5", Action(T::kSetValueWide, 2, 5), 0.5f, {{0x7F, 0x42, 0x0A, 0x21, 0x00, 0x05, 0x40, 0x00}}},
        {"wide 1.0", Action(T::kSetValueWide, 2, 5), 1.0f, {{0x7F, 0x42, 0x0A, 0x21, 0x00, 0x05, 0x7F, 0x7F}}},
        {"led 0.5", led, 0.5f, {{0x02, 0x08, 0x03, 0x05, 0x00}}},
        {"led 0.51", led, 0.51f, {{0x02, 0x08, 0x03, 0x05, 0x5A}}},
        {"list 0.5", list, 0.5f, {{0x02, 0x02, 0x03, 0x05, 0x00}, {0x02, 0x02, 0x03, 0x07, 0x00}}},
        {"colour FF0000,3", colour3, 0.0f, {{0x7F, 0x42, 0x00, 0x22, 0x03, 0x04, 0x7F, 0x01, 0x01, 0x03}}},
        {"colour 00FF00", colour3, 1.0f, {{0x7F, 0x42, 0x00, 0x22, 0x03, 0x04, 0x01, 0x7F, 0x01, 0x00}}},
        {"set_value v2 item 200", Action(T::kSetValue, 2, 200), 0.0f,
         {{0x7F, 0x42, 0x02, 0x21, 0x00, 0x48, 0x00}}},
        {"rpn", Action(T::kRpn, 1, 3), 1.0f, {}},
        {"nrpn", Action(T::kNrpn, 3, 3), 1.0f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(SendFor(c.mAction, ParamValue(c.mValue)), c.mExpected);
    }
}

TEST(OutputActionHandlers, DisplayTextsAreCheckedCutAndSevenBit)
{
    const OutputAction lcd = Action(OutputActionType::kLcd, 2, -1);
    const Bytes header = {0x7F, 0x42, 0x04, 0x22, 0x60};
    // The explicit length is needed because the literal holds a zero byte; without it the string
    // would end after HELLO.
    const std::string hello("HELLO\0WORLD", 11);
    const auto withHeader = [&header](const std::string& data) {
        Bytes body = header;
        body.insert(body.end(), data.begin(), data.end());
        return std::vector<Bytes>{body};
    };
    EXPECT_EQ(SendFor(lcd, Text(hello)), withHeader(hello));
    // A text of nothing but zero bytes sends no message, and neither does a plain number without
    // text data.
    EXPECT_TRUE(SendFor(lcd, Text(std::string(2, '\0'))).empty());
    EXPECT_TRUE(SendFor(lcd, ParamValue(0.7f)).empty());
    // The cut is at 99 bytes of text. In the next check each two-byte UTF-8 character turns into
    // one question mark, not two.
    EXPECT_EQ(SendFor(lcd, Text(std::string(120, 'a'))), withHeader(std::string(99, 'a')));
    EXPECT_EQ(SendFor(lcd, Text("\xC3\xA9t\xC3\xA9")), withHeader("?t?"));
}

TEST(OutputActionHandlers, HaveTheVersionsTheProtocolOffers)
{
    using T = OutputActionType;
    EXPECT_TRUE(HasOutputActionHandler(T::kSetValue, 1));
    EXPECT_FALSE(HasOutputActionHandler(T::kSetValue, 3));
    EXPECT_FALSE(HasOutputActionHandler(T::kSendCurrentValues, 1));
    EXPECT_TRUE(HasOutputActionHandler(T::kConnect, 3));
    EXPECT_FALSE(HasOutputActionHandler(T::kSetLedColor, 1));
    EXPECT_FALSE(HasOutputActionHandler(T::kLcd, 4));
}

} // namespace
} // namespace Corvane::WrapperLib

/*
 * Plays short runs of control changes into MidiRPN and checks the parameter number and data value
 * it assembles, then the debug texts it writes on the way. The Feed helper sends a whole run to
 * one parser and keeps the last valid message. A case therefore comes down to comparing one result
 * from a fresh parser.
 */
#include "testsupport/CapturingLogSink.h"
#include "wrapperlib/src/Midi/MidiRPN.h"

#include <gtest/gtest.h>

namespace Corvane::WrapperLib
{
namespace
{

struct Cc
{
    std::int32_t mChannel;
    std::int32_t mController;
    std::uint8_t mValue;
};

/** The last message of the run (not valid when none completed). */
MidiRPNMessage Feed(MidiRPN& rpn, const std::vector<Cc>& run)
{
    MidiRPNMessage last;
    for (const Cc& cc : run)
    {
        const MidiRPNMessage message = rpn.Feed(cc.mChannel, cc.mController, cc.mValue);
        if (message.mValid)
            last = message;
    }
    return last;
}

TEST(MidiRPN, AssemblesCompleteRunsOnly)
{
    struct Case
    {
        const char* mName;
        std::vector<Cc> mRun;
        bool mValid;
        std::uint16_t mNumber;
        std::uint16_t mValue;
        bool mNrpn;
    };
    // Numbers and values join two seven-bit halves as MSB * 128 + LSB: 1 and 2 give 130, 64 and 5
    // give 8197, 2 and 0 give 256.
    const Case cases[] = {
        {"rpn", {{0, 101, 0}, {0, 100, 0}, {0, 6, 2}, {0, 38, 0}}, true, 0, 256, false},
        {"nrpn", {{0, 99, 1}, {0, 98, 2}, {0, 6, 64}, {0, 38, 5}}, true, 130, 8197, true},
        {"channel change drops data", {{0, 99, 1}, {0, 98, 2}, {0, 38, 5}, {1, 6, 64}}, false, 0, 0, false},
        {"data right after start-up", {{0, 6, 2}, {0, 38, 0}}, false, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        MidiRPN rpn;
        const MidiRPNMessage message = Feed(rpn, c.mRun);
        EXPECT_EQ(message.mValid, c.mValid);
        // The zeros in the rejected cases are fillers and are not compared.
        if (c.mValid)
        {
            EXPECT_EQ(message.mNumber, c.mNumber);
            EXPECT_EQ(message.mValue, c.mValue);
            EXPECT_EQ(message.mNrpn, c.mNrpn);
            // A completed message has to clear the four halves, so that leftovers cannot complete
            // a later run.
            EXPECT_EQ(rpn.mParamMsb, MidiRPN::kNotReceived);
            EXPECT_EQ(rpn.mParamLsb, MidiRPN::kNotReceived);
            EXPECT_EQ(rpn.mDataMsb, MidiRPN::kNotReceived);
            EXPECT_EQ(rpn.mDataLsb, MidiRPN::kNotReceived);
        }
    }
}

TEST(MidiRPN, LogsTheAssemblyWithItsTexts)
{
    Corvane::Test::CapturingLogSink log;
    // The level has to be set before the run is fed, as the texts are written during Feed.
    CLog::GetInstance().SetCategoryLevel("midi", CLog::kDebug);
    MidiRPN rpn;
    ASSERT_TRUE(Feed(rpn, {{0, 99, 1}, {0, 98, 2}, {0, 6, 64}, {0, 38, 5}}).mValid);
    EXPECT_TRUE(log.Contains("<== NPRN Param MSB : 1 LSB : 2 => 130"));
    EXPECT_TRUE(log.Contains("<== NPRN Data  MSB : 64 LSB : 5 => 8197"));
}

} // namespace
} // namespace Corvane::WrapperLib

/*
 * Drives a step sequencer one block at a time and checks its steps, gates, row choice, clock
 * timing and user count. Most tests all but stop the internal clock and tick through the advance
 * input, so that each tick falls in a known block; the timing tests use the real clock instead.
 * Settings, step tables and jumps go in as messages through Update, and their effect is read after
 * a following Block. Block also counts clock-gate fires in the fixture, which tests clear or
 * compare around the part they measure.
 */
#include "engine/dsp/modulation/StepSequencer.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
struct ClockSettings
{
    float rateHz = 0.000001f; // effectively stopped: ticks come from the advance input
    bool sync = false;
    float tempo = 120.0f;
    int division = 1;
    float gateMs = 0.0f;
    // Mode 11 keeps the current row on a tick, so output 4 stays on one row unless a test moves
    // it.
    int output4Mode = 11;
    bool pingPong = false;
};

class SequencerFixture : public ::testing::Test, protected TestConfig
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sequencer.Init(config), 0);
        // Counts as the first user; the test of releasing users starts from this one.
        sequencer.AddUser();
        advance.BindTo(sequencer.InputBinding(StepSequencer::kAdvance));
    }

    void Clock(const ClockSettings& s)
    {
        EngineMessage message;
        message.f[StepSequencer::kRateHz] = s.rateHz;
        message.f[StepSequencer::kTempo] = s.tempo;
        message.f[StepSequencer::kGateMs] = s.gateMs;
        message.i[StepSequencer::kTempoSync] = s.sync ? 1 : 0;
        message.i[StepSequencer::kDivision] = s.division;
        message.i[StepSequencer::kOutput4Mode] = s.output4Mode;
        message.i[StepSequencer::kPingPong] = s.pingPong ? 1 : 0;
        sequencer.Update(message, StepSequencer::kCodeClock);
    }

    void SetStep(int step, int next, int wait = 1, bool tie = false, bool repeat = false)
    {
        EngineMessage message;
        message.index = step;
        for (int r = 0; r < StepSequencer::kRows; ++r)
            message.f[StepSequencer::kRow1Value + r] = 0.1f * static_cast<float>(step) - 0.05f * static_cast<float>(r);
        message.i[StepSequencer::kWait] = wait;
        message.i[StepSequencer::kTie] = tie ? 1 : 0;
        message.i[StepSequencer::kRepeat] = repeat ? 1 : 0;
        message.i[StepSequencer::kNext] = next;
        sequencer.Update(message, StepSequencer::kCodeStep);
    }

    void SendCode(int code, int index = 0)
    {
        EngineMessage message;
        message.index = index;
        sequencer.Update(message, code);
    }

    /** One block; counts clock-gate fires (a rise or a retrigger). */
    void Block()
    {
        sequencer.Process();
        const GateState& clock = sequencer.Gate(StepSequencer::kClockGate);
        // A gate that is still high when the next tick arrives shows no rise, so the retrigger
        // flag has to count as a fire too.
        if ((clock.level == 1 && mClockLevel == 0) || clock.retrigger == 1)
            ++fires;
        mClockLevel = clock.level;
    }

    /** A tick from the advance input, then quiet blocks so the gate can fall. */
    void Advance(int quietBlocks = 4)
    {
        advance.GateOn(0);
        Block();
        advance.EndOfBlock();
        advance.GateOff(0);
        for (int k = 0; k < quietBlocks; ++k)
            Block();
    }

    std::vector<int> AdvanceSteps(int ticks)
    {
        std::vector<int> steps;
        for (int k = 0; k < ticks; ++k)
        {
            // One quiet block is enough to follow the steps, but the clock gate may still be high
            // at the next tick.
            Advance(1);
            steps.push_back(sequencer.CurrentStep());
        }
        return steps;
    }

    StepSequencer sequencer;
    TestGateSource advance{true};
    int fires = 0;
    int mClockLevel = 0;
};
} // namespace

TEST_F(SequencerFixture, DefaultTablesRunZeroToSevenThenARandomStep)
{
    Clock({});
    std::vector<int> steps = AdvanceSteps(9);
    // Repeats the sequencer's own random series, x = 4x(1 - x) from 0.0001, advanced once per
    // tick. After eight rounds x is about 0.302, and 0.302 * 7 + 0.5 truncates to step 2.
    double random = 0.0001;
    for (int k = 0; k < 8; ++k)
        random = 4.0 * random * (1.0 - random);
    const int randomStep = static_cast<int>(random * 7.0 + 0.5);
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, randomStep};
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 8), expected);
    // A random step of 7 would draw again from the next value of the series; any lower one just
    // leads on, here from 2 to 3.
    EXPECT_EQ(steps[8], randomStep == 7 ? static_cast<int>(4.0 * random * (1.0 - random) * 7.0 + 0.5)
                                        : randomStep + 1);
    // Exactly one step gate may be high, that of the current step.
    for (int s = 0; s < StepSequencer::kSteps; ++s)
        EXPECT_EQ(sequencer.Gate(static_cast<StepSequencer::Output>(StepSequencer::kStepGate1 + s)).level,
                  s == sequencer.CurrentStep() ? 1 : 0);
}

TEST_F(SequencerFixture, StartTicksInItsOwnBlock)
{
    ClockSettings s;
    s.rateHz = 2.0f;
    s.pingPong = true;
    Clock(s);
    SendCode(StepSequencer::kCodeStart);
    Block();
    EXPECT_TRUE(sequencer.IsRunning());
    EXPECT_EQ(sequencer.CurrentStep(), 0);
    EXPECT_EQ(fires, 1);
    // 500 ms later (about 501 blocks) the next tick.
    for (int k = 0; k < 500; ++k)
        Block();
    EXPECT_EQ(sequencer.CurrentStep(), 0);
    // The period is 501.14 blocks, so the tick may land in either of the next two blocks,
    // depending on the fraction.
    Block();
    Block();
    EXPECT_EQ(sequencer.CurrentStep(), 1);
}

TEST_F(SequencerFixture, WaitHoldsTheStepAndRepeatRefiresTheClockGate)
{
    for (bool repeat : {false, true})
    {
        Clock({});
        SetStep(7, 0);
        SetStep(0, 1, 3, false, repeat);
        // Step 7 leads to step 0, so the first Advance enters step 0 in the normal way and its
        // wait count starts from there.
        SendCode(StepSequencer::kCodeSetStep, 7);
        fires = 0;
        std::vector<int> steps;
        for (int k = 0; k < 3; ++k)
        {
            Advance();
            steps.push_back(sequencer.CurrentStep());
        }
        EXPECT_EQ(steps, (std::vector<int>{0, 0, 0})) << repeat;
        // Without repeat only the entry into step 0 fires; with repeat each of its three ticks
        // does.
        EXPECT_EQ(fires, repeat ? 3 : 1);
        Advance();
        EXPECT_EQ(sequencer.CurrentStep(), 1);
    }
}

TEST_F(SequencerFixture, TiedStepChangesValuesAndStepGatesWithoutTheClockGate)
{
    Clock({});
    // The tie belongs to the step being left: step 2 is tied, so moving on to step 3 leaves the
    // clock gate alone.
    SetStep(2, 3, 1, true);
    SetStep(3, 4);
    SendCode(StepSequencer::kCodeSetStep, 2);
    Block();
    const float before = sequencer.Value(0);
    // Cleared after the jump's own block, so that the count covers the move from step 2 to step 3
    // and nothing else.
    fires = 0;
    Advance();
    EXPECT_EQ(sequencer.CurrentStep(), 3);
    EXPECT_EQ(fires, 0);
    EXPECT_NE(sequencer.Value(0), before);
    EXPECT_FLOAT_EQ(sequencer.Value(0), 0.3f);
    EXPECT_EQ(sequencer.Gate(static_cast<StepSequencer::Output>(StepSequencer::kStepGate1 + 3)).level, 1);
    EXPECT_EQ(sequencer.Gate(static_cast<StepSequencer::Output>(StepSequencer::kStepGate1 + 2)).level, 0);
    Advance(); // step 3 is not tied: entering step 4 fires
    EXPECT_EQ(fires, 1);
}

TEST_F(SequencerFixture, PingPongTurnsAtBothEnds)
{
    struct Case
    {
        int lastStep; // steps 0 .. lastStep - 1 lead on; lastStep names next
        int lastNext;
        std::vector<int> expected;
    };
    // With ping-pong on, a last step that names step 0 or a stop turns the direction instead. The
    // end steps are played once per turn: 6, 7, 6 and 1, 0, 1.
    const std::vector<Case> cases = {
        {7, 0, {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}},
        {4, StepSequencer::kNextStop, {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3}},
    };
    for (const Case& c : cases)
    {
        // The module is initialised again for each case, while the advance input bound in SetUp
        // stays in use.
        ASSERT_EQ(sequencer.Init(config), 0);
        ClockSettings s;
        s.pingPong = true;
        Clock(s);
        for (int step = 0; step < c.lastStep; ++step)
            SetStep(step, step + 1);
        SetStep(c.lastStep, c.lastNext);
        SendCode(StepSequencer::kCodeStart);
        Block(); // the start's own tick goes to step 0
        std::vector<int> steps = {sequencer.CurrentStep()};
        const std::vector<int> more = AdvanceSteps(static_cast<int>(c.expected.size()) - 1);
        steps.insert(steps.end(), more.begin(), more.end());
        EXPECT_EQ(steps, c.expected) << c.lastStep;
        // The stop in the second case was passed several times as a turning point, so the clock
        // must still be running.
        EXPECT_TRUE(sequencer.IsRunning());
    }
}

TEST_F(SequencerFixture, StopStepStopsTheClockButNotTheAdvanceInput)
{
    ClockSettings s;
    s.rateHz = 44100.0f / 44.0f / 5.0f; // a tick every 5 blocks
    Clock(s);
    for (int step = 0; step < StepSequencer::kSteps; ++step)
        SetStep(step, (step + 1) % StepSequencer::kSteps);
    SetStep(3, StepSequencer::kNextStop);
    SendCode(StepSequencer::kCodeStart);
    Block();
    ASSERT_TRUE(sequencer.IsRunning());
    bool sawZeroTargets = false;
    // The loop ends with the block in which the clock stops, so a zero value can be seen in that
    // block alone. 40 blocks are eight ticks, more than the way to step 3 needs.
    for (int k = 0; k < 40 && sequencer.IsRunning(); ++k)
    {
        Block();
        sawZeroTargets = sawZeroTargets || (!sequencer.IsRunning() && sequencer.Value(0) == 0.0f);
    }
    ASSERT_FALSE(sequencer.IsRunning());
    EXPECT_EQ(sequencer.CurrentStep(), 3);
    EXPECT_TRUE(sawZeroTargets);
    Block(); // from the next block on the outputs head back to the step's values
    EXPECT_FLOAT_EQ(sequencer.Value(0), 0.3f);
    // Ten clock periods pass without a tick, which shows that the clock has really stopped.
    for (int k = 0; k < 50; ++k)
        Block();
    EXPECT_EQ(sequencer.CurrentStep(), 3);

    TestGateSource jump(true);
    jump.BindTo(sequencer.InputBinding(static_cast<StepSequencer::Input>(StepSequencer::kStepTrigger1 + 5)));
    jump.GateOn(0);
    Block();
    EXPECT_EQ(sequencer.CurrentStep(), 5);
    // The stopped sequencer still follows the step table when ticks come from outside, and this
    // does not start its clock again.
    EXPECT_EQ(AdvanceSteps(2), (std::vector<int>{6, 7}));
    EXPECT_FALSE(sequencer.IsRunning());
}

TEST_F(SequencerFixture, ClockGateStaysHighAtLeastThreeBlocks)
{
    struct Case
    {
        float gateMs;
        int blocks;
    };
    // A block lasts 44 / 44.1 ms, just under 1 ms, so 10 ms are 10.02 blocks and count as 10.
    // Lengths of 0 and 1 ms are raised to the minimum of 3.
    for (const Case& c : {Case{0.0f, 3}, Case{1.0f, 3}, Case{10.0f, 10}, Case{100.0f, 100}})
    {
        ClockSettings s;
        s.gateMs = c.gateMs;
        Clock(s);
        ASSERT_EQ(sequencer.GateLengthBlocks(), c.blocks);
        Advance(0);
        // Starts at 1 for the tick's own block, which Advance(0) has already run. The 200 blocks
        // that follow outlast the longest gate, so the next case begins with the gate low.
        int high = 1;
        for (int k = 0; k < 200; ++k)
        {
            Block();
            high += sequencer.Gate(StepSequencer::kClockGate).level;
        }
        EXPECT_EQ(high, c.blocks) << c.gateMs;
    }
}

TEST_F(SequencerFixture, TempoSyncAt120TicksEvery500Ms)
{
    ClockSettings s;
    s.sync = true;
    s.tempo = 120.0f;
    s.division = 1;
    Clock(s);
    // One beat at 120 per minute is 60000 / 120 = 500 ms, and a division of 1 leaves it as it is.
    EXPECT_DOUBLE_EQ(sequencer.PeriodMs(), 500.0);
    SendCode(StepSequencer::kCodeStart);
    std::vector<int> ticks;
    for (int k = 0; k < 3000; ++k)
    {
        const int before = fires;
        Block();
        if (fires != before)
            ticks.push_back(k);
    }
    ASSERT_GE(ticks.size(), 5u);
    for (std::size_t k = 1; k < ticks.size(); ++k)
    {
        // 500 ms are 501.14 blocks of 44 samples at 44.1 kHz.
        const double ms = (ticks[k] - ticks[k - 1]) * 44.0 / 44.1;
        // Ticks are seen per block, so an interval is 501 or 502 blocks, that is 499.9 or 500.9
        // ms. The mean below evens this out and allows a tighter limit.
        EXPECT_NEAR(ms, 500.0, 1.0);
    }
    const double mean = static_cast<double>(ticks.back() - ticks.front()) / static_cast<double>(ticks.size() - 1);
    EXPECT_NEAR(mean * 44.0 / 44.1, 500.0, 0.3);
}

TEST_F(SequencerFixture, PitchRatiosAreQuantisedSemitonesOfTheTargets)
{
    struct Case
    {
        float value;
        double ratio;
    };
    Clock({});
    // A value of 1 is an octave, rounded to the nearest of 12 semitones: 0.04 * 12 = 0.48 gives
    // none, 0.05 * 12 = 0.6 gives one.
    for (const Case& c : {Case{1.0f, 2.0}, Case{-1.0f, 0.5}, Case{0.5f, std::pow(2.0, 0.5)}, Case{0.04f, 1.0},
                          Case{0.05f, std::pow(2.0, 1.0 / 12.0)}})
    {
        EngineMessage step;
        step.index = 0;
        step.f[StepSequencer::kRow1Value] = c.value;
        step.i[StepSequencer::kWait] = 1;
        step.i[StepSequencer::kNext] = 1;
        sequencer.Update(step, StepSequencer::kCodeStep);
        SendCode(StepSequencer::kCodeSetStep, 0);
        Block();
        EXPECT_NEAR(sequencer.PitchRatio(0), c.ratio, 1e-6) << c.value;
        // The value output is not quantised. It is read at the last of the block's 44 samples,
        // where it has reached its target.
        EXPECT_FLOAT_EQ(sequencer.Port(StepSequencer::kValue1, 0).data[43], c.value);
    }
}

TEST(StepSequencerRows, AdvanceRowFollowsTheOutputFourMode)
{
    struct Case
    {
        int mode;
        int row;
        int step;
        int expected;
    };
    // Modes 0 to 4 are tried at step 0, where the row moves; at step 3, mode 0 keeps its row.
    // Modes 5 to 9 make the same kinds of move at step 4: forward, backward, or swapping two rows.
    // Mode 11 holds the row.
    const std::vector<Case> cases = {
        {0, 2, 0, 0}, {0, 1, 3, 1}, {1, 0, 0, 2}, {1, 2, 0, 1}, {2, 0, 0, 1}, {2, 1, 0, 0},
        {3, 0, 0, 2}, {3, 2, 0, 0}, {4, 1, 0, 2}, {4, 2, 0, 1}, {5, 0, 4, 1}, {6, 0, 4, 2},
        {7, 1, 4, 0}, {8, 2, 4, 0}, {9, 2, 4, 1}, {11, 1, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepSequencer::AdvanceRow(c.mode, c.row, c.step, 0.3), c.expected)
            << c.mode << " " << c.row << " " << c.step;
    // The random value is doubled and rounded rather than cut into equal thirds: 0.2 gives 0.4 and
    // row 0, 0.3 gives 0.6 and row 1, 0.9 gives 1.8 and row 2.
    EXPECT_EQ(StepSequencer::AdvanceRow(10, 0, 3, 0.2), 0);
    EXPECT_EQ(StepSequencer::AdvanceRow(10, 0, 3, 0.3), 1);
    EXPECT_EQ(StepSequencer::AdvanceRow(10, 0, 3, 0.9), 2);
}

TEST_F(SequencerFixture, RowInputChoosesOutputFourRow)
{
    ClockSettings s;
    s.output4Mode = 11;
    Clock(s);
    SetStep(4, 5);
    SendCode(StepSequencer::kCodeSetStep, 4);
    TestGateSource row(true);
    row.BindTo(sequencer.InputBinding(static_cast<StepSequencer::Input>(StepSequencer::kRowTrigger1 + 2)));
    row.GateOn(0);
    Block();
    EXPECT_EQ(sequencer.Row(), 2);
    EXPECT_FLOAT_EQ(sequencer.Value(StepSequencer::kValue4), 0.4f - 0.1f);
    SendCode(StepSequencer::kCodeSetRow, 1);
    Block();
    // The row gate is still on in this block and does not pull the row back to 2.
    EXPECT_EQ(sequencer.Row(), 1);
    EXPECT_FLOAT_EQ(sequencer.Value(StepSequencer::kValue4), 0.4f - 0.05f);
}

TEST_F(SequencerFixture, ReleasingTheLastUserDeactivates)
{
    EXPECT_EQ(sequencer.Flags().active, 1);
    sequencer.AddUser();
    sequencer.ReleaseUser();
    EXPECT_EQ(sequencer.Flags().active, 1);
    sequencer.ReleaseUser();
    EXPECT_EQ(sequencer.Flags().active, 0);
    sequencer.ReleaseUser(); // one release too many changes nothing
    EXPECT_EQ(sequencer.Users(), 0);
    EXPECT_EQ(sequencer.Flags().readerCount, 0);
}

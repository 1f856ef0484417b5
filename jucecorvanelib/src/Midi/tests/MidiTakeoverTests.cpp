/*
 * Pins down how MidiConfigManager::ApplyTakeover decides whether a controller message may move a
 * parameter, and what it remembers between messages. The first test plays tables of messages
 * through a new manager for each case and feeds an applied value back as the next parameter. The
 * others look at the stored entry through ReadTakeoverEntry: after a catch, after an outside
 * change of the parameter, after both kinds of reset, and after an index that is refused.
 */
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace
{

struct Step
{
    float incoming;
    bool applied;
    float value; // expected parameter value after the step
};

struct TakeoverCase
{
    const char* name;
    std::int32_t mode;
    float parameter;
    std::vector<Step> steps;
    // Matters only for a case whose mode is kTakeoverGlobal, which defers to the manager-wide
    // setting.
    std::int32_t globalMode = kTakeoverNone;
};

TEST(MidiTakeover, ModesFollowTheirRules)
{
    // Hook refuses 0.2 and 0.4 against a parameter at 0.5, accepts 0.6 because the move from 0.4
    // passes 0.5, then follows freely. A distance of 0.005 is also close enough. Scale needs a
    // first message for reference; the next move of 0.1 is stretched by the room left above the
    // parameter, 0.8, over the room left above the controller, 0.3, giving about 0.467. The global
    // case is refused only because hook is the global mode; none would have applied 0.9.
    const std::vector<TakeoverCase> cases = {
        {"legacy relative 0", kTakeoverLegacyRelative, 0.3f, {{0.0f, true, 64.0f / 127}}},
        {"legacy relative 1/128", kTakeoverLegacyRelative, 0.3f, {{1.0f / 128, true, 65.0f / 127}}},
        {"legacy relative 0.5", kTakeoverLegacyRelative, 0.3f, {{0.5f, true, 64.0f / 127}}},
        {"legacy relative 1", kTakeoverLegacyRelative, 0.3f, {{1.0f, true, 1.0f / 127}}},
        {"hook crossing",
         kTakeoverHook,
         0.5f,
         {{0.2f, false, 0.5f}, {0.4f, false, 0.5f}, {0.6f, true, 0.6f}, {0.9f, true, 0.9f}}},
        {"hook within reach", kTakeoverHook, 0.305f, {{0.3f, true, 0.3f}, {0.1f, true, 0.1f}}},
        {"scale", kTakeoverScale, 0.2f, {{0.6f, false, 0.2f}, {0.7f, true, 0.2f + 0.1f * 0.8f / 0.3f}}},
        {"none", kTakeoverNone, 0.2f, {{0.9f, true, 0.9f}}},
        {"knob", kTakeoverKnob, 0.2f, {{0.9f, true, 0.9f}}},
        {"global hook", kTakeoverGlobal, 0.2f, {{0.9f, false, 0.2f}}, kTakeoverHook},
    };
    for (const TakeoverCase& c : cases)
    {
        // A new manager for each case, so that no takeover entry carries over to the next one.
        auto manager = std::make_unique<MidiConfigManager>();
        manager->SetGlobalTakeoverMode(c.globalMode);
        float parameter = c.parameter;
        for (const Step& step : c.steps)
        {
            // The call gets a copy, and a refused step leaves the parameter where it was for the
            // next step.
            float value = parameter;
            const bool applied = manager->ApplyTakeover(0, 7, 0, c.mode, step.incoming, value);
            EXPECT_EQ(applied, step.applied) << c.name << " at " << step.incoming;
            EXPECT_NEAR(value, step.value, 1e-5f) << c.name << " at " << step.incoming;
            if (applied)
                parameter = value;
        }
        // This mode leaves the entry at its initial -1, as it works without the previous position.
        if (c.mode == kTakeoverLegacyRelative) {
            EXPECT_EQ(manager->ReadTakeoverEntry(0, 7, 0).lastIncoming, -1.0f) << c.name;
        }
    }
}

TEST(MidiTakeover, CaughtStateAndItsResets)
{
    auto manager = std::make_unique<MidiConfigManager>();
    float value = 0.5f;
    ASSERT_TRUE(manager->ApplyTakeover(1, 7, 0, kTakeoverHook, 0.505f, value));
    EXPECT_EQ(manager->ReadTakeoverEntry(1, 7, 0).caught, 1);
    EXPECT_EQ(manager->ReadTakeoverEntry(0, 7, 0).caught, 0); // the other road keeps its own state

    // A mouse edit since the last output: the next message starts over.
    value = 0.9f;
    // The move from 0.505 to 0.95 passes 0.9 and would count as a crossing if the old position
    // were still used. The refusal shows that the parameter's jump away from the last output,
    // 0.505, discarded it.
    EXPECT_FALSE(manager->ApplyTakeover(1, 7, 0, kTakeoverHook, 0.95f, value));
    EXPECT_EQ(value, 0.9f);
    const auto entry = manager->ReadTakeoverEntry(1, 7, 0);
    EXPECT_EQ(entry.caught, 0);
    EXPECT_EQ(entry.lastIncoming, 0.95f);

    // Caught again, then a reset asked for from elsewhere.
    value = 0.9f;
    ASSERT_TRUE(manager->ApplyTakeover(1, 7, 0, kTakeoverHook, 0.9f, value));
    manager->ResetTakeoverState(7, 0);
    const auto reset = manager->ReadTakeoverEntry(1, 7, 0);
    EXPECT_EQ(reset.lastIncoming, -1.0f);
    EXPECT_EQ(reset.lastOutput, -1.0f);
    EXPECT_EQ(reset.caught, 0);
    // A controller still caught would have moved the parameter to 0.5; after the reset it is too
    // far from 0.9.
    EXPECT_FALSE(manager->ApplyTakeover(1, 7, 0, kTakeoverHook, 0.5f, value));

    // The assignment yields value itself, so the parameter is set to 0.3 just before the call
    // takes it by reference.
    ASSERT_TRUE(manager->ApplyTakeover(0, 8, 1, kTakeoverScale, 0.3f, value = 0.3f));
    manager->ResetAllTakeoverStates();
    EXPECT_EQ(manager->ReadTakeoverEntry(0, 8, 1).caught, 0);
}

TEST(MidiTakeover, OutOfRangeIndexIsReportedAndTouchesNothing)
{
    struct Case
    {
        std::int32_t controller;
        std::int32_t channel;
        const char* reason;
    };
    for (const Case c : {Case{130, 0, "out of range CC"}, Case{5, 16, "out of range channel"}})
    {
        Corvane::Test::CapturingLogSink log;
        auto manager = std::make_unique<MidiConfigManager>();
        float value = 0.25f;
        // Parameter and message are equal, which hook mode would accept, so only the index can
        // cause the refusal.
        EXPECT_FALSE(manager->ApplyTakeover(1, c.controller, c.channel, kTakeoverHook, 0.25f, value));
        EXPECT_EQ(value, 0.25f);
        EXPECT_TRUE(log.Contains("assert fail  => ")) << c.reason;
        EXPECT_TRUE(log.Contains(c.reason));
        // Controller 0 of channel 1 shares no state with the refused value.
        EXPECT_EQ(manager->ReadTakeoverEntry(1, 0, 1).lastIncoming, -1.0f);
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib

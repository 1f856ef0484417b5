/*
 * Checks that MidiConfigManager can be read from two threads while a third one edits it, and that
 * the readers see no half-made configuration, allocate nothing and take no lock. RunReader loops
 * on a reader thread and counts what it finds; the test thread waits until both readers have
 * started, makes its edits, sets the stop flag and only then compares the counts. The other tests
 * need no race: one compares the published copy with the live configuration after each change, and
 * one uses two promises to place a reset exactly between two reads.
 */
#include "jucecorvanelib/src/Midi/tests/MidiTestSupport.h"

#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

namespace Corvane::JuceCorvaneLib
{
namespace
{
using MidiTest::MakeConfig;

constexpr int kControllers = 10;

// Controllers 1 to 10 on channel 0 get the parameters paramBase to paramBase + 9, so Layout("A",
// 100) ties controller 3 to 102. The hundreds tell which configuration an answer came from, the
// last digit which controller it belongs to.
MidiAssignmentConfig Layout(const std::string& name, int paramBase)
{
    std::vector<std::tuple<int, int, int>> assignments;
    for (int c = 0; c < kControllers; ++c)
        assignments.emplace_back(c + 1, 0, paramBase + c);
    return MakeConfig(name, false, assignments);
}

// Filled by one thread and handed over by value through its future, so the counters need no
// atomics.
struct ReaderResult
{
    long answers = 0;
    long wrong = 0;
    long allocations = 0;
    long locks = 0;
};

/** One reader road: looks controllers up and applies takeover as the audio
    thread (set 1) or the host's parameter caller (set 0) does. */
ReaderResult RunReader(MidiConfigManager& manager, int set, const std::atomic<bool>& stop, std::promise<void>& started)
{
    ReaderResult result;
    // The first look-up also creates the logger's category entry, outside the count.
    manager.GetParamAssignment(1, 0, true);
    // Signalled before the counting object exists, so whatever the promise does internally is not
    // charged to the reader.
    started.set_value();
    Corvane::Test::ScopedCountingThread counting;
    float parameter = 0.5f;
    // The body runs once before the flag is read, so answers is above zero even if stop is already
    // set.
    do
    {
        for (int c = 0; c < kControllers; ++c)
        {
            const MidiAssignmentInfo info = manager.GetParamAssignment(c + 1, 0, true);
            ++result.answers;
            // Controller c + 1 may hold 100 + c from A, 200 + c from B or 300 + c from an edit;
            // for c = 4 that is 104, 204 or 304. A missing entry counts as wrong too.
            const bool whole = info.found && (info.paramId == 100 + c || info.paramId == 200 + c
                                              || info.paramId == 300 + c);
            if (!whole)
                ++result.wrong;
            float value = parameter;
            if (manager.ApplyTakeover(set, c + 1, 0, kTakeoverHook, static_cast<float>(c) / kControllers, value))
                parameter = value;
        }
    } while (!stop.load(std::memory_order_acquire));
    result.allocations = counting.Allocations();
    result.locks = counting.Locks();
    return result;
}

TEST(MidiReaders, ReadWholeConfigurationsWhileTheMessageThreadEdits)
{
    auto manager = std::make_unique<MidiConfigManager>();
    MidiAssignmentConfig a = Layout("A", 100);
    MidiAssignmentConfig b = Layout("B", 200);
    manager->StoreMIDIConfig(MidiConfigKey{"A", false}, a, false);
    manager->StoreMIDIConfig(MidiConfigKey{"B", false}, b, false);
    manager->SetCurrentMidiConfigName(MidiConfigKey{"A", false});
    // The XML is taken from the current configuration, so B has to be selected first; it is still
    // current when the loop starts.
    const std::string stateOfB = [&] {
        manager->SetCurrentMidiConfigName(MidiConfigKey{"B", false});
        return manager->GetCurrentMIDIConfigAsXML();
    }();

    // These outlive the two futures declared after them: a future from std::async waits in its
    // destructor, and the readers use the flag and the promises by reference.
    std::atomic<bool> stop{false};
    std::promise<void> audioStarted, hostStarted;
    auto audio = std::async(std::launch::async, [&] { return RunReader(*manager, 1, stop, audioStarted); });
    auto host = std::async(std::launch::async, [&] { return RunReader(*manager, 0, stop, hostStarted); });
    audioStarted.get_future().wait();
    hostStarted.get_future().wait();
    // Each group of four selects A, edits it, selects B and loads B from its XML. For i = 13 the
    // edit gives parameter 303 to controller 4, which keeps the 300 + c pattern the readers
    // accept.
    for (int i = 0; i < 10000; ++i)
    {
        switch (i % 4)
        {
        case 0: manager->SetCurrentMidiConfigName(MidiConfigKey{"A", false}); break;
        case 1: manager->SetMIDICCAssigned(300 + i % kControllers, i % kControllers + 1, 0, false, false); break;
        case 2: manager->SetCurrentMidiConfigName(MidiConfigKey{"B", false}); break;
        default: manager->SetCurrentMIDIConfigFromXML(stateOfB); break;
        }
    }
    stop.store(true, std::memory_order_release);
    for (auto* road : {&audio, &host})
    {
        const ReaderResult result = road->get();
        EXPECT_GT(result.answers, 0);
        EXPECT_EQ(result.wrong, 0);
        EXPECT_EQ(result.allocations, 0);
        if (Corvane::Test::ScopedCountingThread::LocksCounted())
        {
            EXPECT_EQ(result.locks, 0);
        }
    }
}

// A host saves its state from a worker through the published copy: it must
// be the configuration the message thread holds after every kind of change.
TEST(MidiReaders, ThePublishedCurrentConfigurationFollowsEveryChange)
{
    auto manager = std::make_unique<MidiConfigManager>();
    MidiAssignmentConfig generic = MakeConfig("Generic", true, {{1, 0, 100}});
    manager->StoreMIDIConfig(MidiConfigKey{"Generic", true}, generic, false);
    manager->SetCurrentMidiConfigName(MidiConfigKey{"Generic", true});

    // The order matters, since each change starts from the state the previous one left: the range,
    // for instance, is set on the controller 2 that the step before assigned.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a factory configuration marked modified becomes a user copy",
         [&] { manager->SetCurrentConfigModified(false); }},
        {"an assignment", [&] { manager->SetMIDICCAssigned(101, 2, 0, false, false); }},
        {"a range", [&] { manager->SetMIDICCMinMax(0.25f, 0.75f, 2, 0, false); }},
        {"a release", [&] { manager->ReleaseController(1, 0, false, false); }},
        {"saved: no longer modified", [&] { manager->SyncCurrentMIDIConfigToList(false); }},
        {"another configuration selected", [&] { manager->SetCurrentMidiConfigName(MidiConfigKey{"Generic", true}); }},
    };
    for (const auto& [change, apply] : changes)
    {
        apply();
        const MidiAssignmentConfig published = manager->GetPublishedCurrentConfig();
        EXPECT_EQ(MidiConfigManager::GetMIDIConfigAsXML(published), manager->GetCurrentMIDIConfigAsXML()) << change;
        // Compared on its own, so the check does not depend on the XML carrying the flag.
        EXPECT_EQ(published.IsModified(), manager->GetCurrentMIDIConfig(false).IsModified()) << change;
    }
}

TEST(MidiReaders, ResetAskedFromAnotherThreadReachesTheOwnersNextUse)
{
    auto manager = std::make_unique<MidiConfigManager>();
    std::promise<void> caught, reset;
    std::future<void> resetDone = reset.get_future();
    auto audio = std::async(std::launch::async, [&] {
        float value = 0.5f;
        // Controller and parameter both stand at 0.5, so hook mode catches at once and the entry
        // has something to lose.
        manager->ApplyTakeover(1, 3, 0, kTakeoverHook, 0.5f, value);
        const int before = manager->ReadTakeoverEntry(1, 3, 0).caught;
        caught.set_value();
        // The second read must come after the reset, yet on the thread that made the first one.
        resetDone.wait();
        const MidiTakeoverState::Entry after = manager->ReadTakeoverEntry(1, 3, 0);
        return std::make_pair(before, after);
    });
    caught.get_future().wait();
    manager->ResetTakeoverState(3, 0);
    reset.set_value();
    const auto [before, after] = audio.get();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after.lastIncoming, -1.0f);
    EXPECT_EQ(after.lastOutput, -1.0f);
    EXPECT_EQ(after.caught, 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib

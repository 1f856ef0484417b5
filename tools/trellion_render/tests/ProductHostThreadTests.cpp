// The built bundle in JUCE's VST3 hosting with the product's editor, driven
// as a validator drives a plug-in from the host's threads: automation of
// random parameters in short sub-blocks after the editor was opened and
// closed, a flood of values from two threads with the editor open and the
// state saved at once, a burst traced step by step on a busy machine, and
// the same burst repeated to the same end.

#include "tools/trellion_render/tests/ComponentInterface.h"
#include "tools/trellion_render/tests/DamagedHostStates.h"
#include "tools/trellion_render/tests/HostedEditController.h"
#include "tools/trellion_render/tests/HostedLoadProbe.h"
#include "tools/trellion_render/tests/InstrumentAnswers.h"
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "testsupport/PostedMessages.h"
#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/VST3/IHardwarePressProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib
{
DEF_CLASS_IID(IHardwarePressProbe)
} // namespace Corvane::WrapperLib

namespace Corvane::Tools::Test
{
namespace
{
namespace fs = std::filesystem;

constexpr int kSettleMs = 15000;
/** What the GUI library logs when it is called off the message thread. */
constexpr const char* kBreach = "GUI called off the message thread";

class ProductHostThreads : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Corvane::Test::PrepareXDisplayForJuce(); }

    void SetUp() override
    {
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
    }
    void TearDown() override
    {
        // The probe and the controller go before the instance.
        mProbe.reset();
        mController.reset();
        mSession.reset();
    }

    /** Opens the editor and presses "Next Preset" until the browser loads
        (its database is filled), the loader idle after: the instance's
        controller, loader probe and button are set. */
    void OpenAndBrowseOnce();

    /** A validator's automation on a thread of the host's: the instance set
        up for the rate and block size, then blocks split into sub-blocks of
        32 samples, ten random parameters set before each, while this thread
        runs the host's loop. */
    void Automate(double rate, int block, int blocks, juce::Random& random)
    {
        juce::AudioPluginInstance& plugin = mSession->Plugin();
        const juce::Array<juce::AudioProcessorParameter*> parameters = plugin.getParameters();
        std::atomic<bool> done{false};
        std::thread audio([&] {
            plugin.releaseResources();
            plugin.setPlayConfigDetails(0, 2, rate, block);
            plugin.prepareToPlay(rate, block);
            juce::AudioBuffer<float> buffer(2, block);
            juce::MidiBuffer midi;
            for (int b = 0; b < blocks; ++b)
                for (int start = 0; start < block; start += 32)
                {
                    const int length = std::min(32, block - start);
                    for (int change = 0; change < 10; ++change)
                        parameters[random.nextInt(parameters.size())]->setValue(random.nextFloat());
                    juce::AudioBuffer<float> part(buffer.getArrayOfWritePointers(), 2, start, length);
                    part.clear();
                    midi.clear();
                    if (b == 0 && start == 0)
                        midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
                    plugin.processBlock(part, midi);
                }
            done.store(true);
        });
        PumpUntil([&] { return done.load(); }, 120000);
        audio.join();
    }

    std::unique_ptr<EditorSession> mSession;
    std::optional<HostedEditController> mController;
    std::optional<HostedLoadProbe> mProbe;
    juce::AudioProcessorParameter* mNext = nullptr;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

TEST_F(ProductHostThreads, AutomationAfterTheEditorClosedReachesNoWidgetOffTheMessageThread)
{
    ASSERT_TRUE(mSession->OpenEditor());
    mSession->CloseEditor();
    const std::size_t before = PluginLogLines().size();
    juce::Random random(0x535e152);
    for (int round = 0; round < 3; ++round)
        for (const double rate : {22050.0, 44100.0, 192000.0})
            for (const int block : {1, 17, 480, 4096})
                Automate(rate, block, std::max(1, 2048 / block), random);
    // What the automation started (loads, posted values) has ended before
    // the log is read: a breach could only come from there.
    const HostedLoadProbe probe(mSession->Plugin());
    ASSERT_TRUE(probe.IsReady());
    ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs)) << "the loads the automation asked for end";
    ASSERT_TRUE(Corvane::Test::RunPostedMessages(3)) << "the messages posted meanwhile run";
    const std::vector<std::string> breaches = PluginLogLinesWith(kBreach, before);
    EXPECT_TRUE(breaches.empty()) << breaches.size() << " GUI calls off the message thread:\n" << FirstLinesJoined(breaches);
}

namespace
{
std::string StateBytes(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation(state);
    return std::string(static_cast<const char*>(state.getData()), state.getSize());
}

/** Runs the host's loop until the instrument's state is `wanted` (a
    read-back or a settle posted may still change it), at most kSettleMs;
    the state last read. */
std::string StateOnceItIs(juce::AudioPluginInstance& plugin, const std::string& wanted)
{
    std::string state;
    PumpUntil([&] { return (state = StateBytes(plugin)) == wanted; }, kSettleMs);
    return state;
}

/** Runs the host's loop until the loads asked for ended and what they
    posted ran (their values are in force); the state then. */
std::string SettledState(juce::AudioPluginInstance& plugin)
{
    const HostedLoadProbe probe(plugin);
    EXPECT_TRUE(probe.IsReady() && PumpUntil([&] { return probe.IsIdle(); }, kSettleMs)) << "the loader is idle";
    EXPECT_TRUE(Corvane::Test::RunPostedMessages(3)) << "the messages the loads posted run";
    return StateBytes(plugin);
}

/** The host's parameters whose instrument's answer differs from the host's
    value; the first of them in the text. */
int Disagreeing(juce::AudioPluginInstance& plugin, const HostedEditController& answers, std::string& first)
{
    int differing = 0;
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
    {
        const double answer = answers.Answer(*parameter);
        if (std::abs(answer - static_cast<double>(parameter->getValue())) > 1e-6 && differing++ < 5)
            first += parameter->getName(64).toStdString() + ": host " + std::to_string(parameter->getValue()) +
                     ", instrument " + std::to_string(answer) + "; ";
    }
    return differing;
}
/** Whether the host keeps every parameter at the instrument's answer; the
    first that differ in `apart` when not. */
bool HostAndInstrumentAgree(juce::AudioPluginInstance& plugin, const HostedEditController& answers,
                            std::string& apart)
{
    apart.clear();
    return Disagreeing(plugin, answers, apart) == 0;
}
} // namespace

TEST_F(ProductHostThreads, AStateSavedAtOnceAfterAFloodWithTheEditorOpenRestoresToItself)
{
    ASSERT_TRUE(mSession->OpenEditor());
    juce::AudioPluginInstance& plugin = mSession->Plugin();
    const HostedEditController answers(plugin);
    ASSERT_TRUE(answers.IsReady());
    const juce::Array<juce::AudioProcessorParameter*> parameters = plugin.getParameters();
    int browsing = 0;
    for (juce::AudioProcessorParameter* parameter : parameters)
        browsing += parameter->getName(64).startsWith("Next Preset") ||
                            parameter->getName(64).startsWith("Previous Preset") ||
                            parameter->getName(64).startsWith("Select Preset")
                        ? 1
                        : 0;
    ASSERT_GE(browsing, 2) << "the flood browses presets too";

    // Two threads of the host's set random values of every parameter for
    // 2 s, straight to the instrument as such a host sends them. Each ends
    // its own flood: a message thread slower than the two (a sanitizer's)
    // finds the next application posted before it is done with one, so its
    // loop does not return until the values stop.
    std::vector<Steinberg::Vst::ParamID> ids;
    for (juce::AudioProcessorParameter* parameter : parameters)
        ids.push_back(HostedEditController::IdOf(*parameter));
    std::atomic<int> flooding{2};
    const auto flood = [&](juce::int64 seed) {
        juce::Random random(seed);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end)
            answers->setParamNormalized(ids[static_cast<std::size_t>(random.nextInt(static_cast<int>(ids.size())))],
                                        random.nextDouble());
        --flooding;
    };
    std::thread first(flood, 0x51f0e1);
    std::thread second(flood, 0x2c77a3);
    EXPECT_TRUE(PumpUntil([&] { return flooding.load() == 0; }, 120000));
    first.join();
    second.join();
    std::thread([&] {
        for (juce::AudioProcessorParameter* parameter : parameters)
            if (HostedEditController::IsHoldButton(*parameter))
                answers->setParamNormalized(HostedEditController::IdOf(*parameter), 0.0);
    }).join();

    // Saved at once, restored, saved again: the same bytes, and the restore
    // has nothing to bring into range or complain of.
    const std::size_t before = PluginLogLines().size();
    const std::string saved = StateBytes(plugin);
    plugin.setStateInformation(saved.data(), static_cast<int>(saved.size()));
    EXPECT_TRUE(StateBytes(plugin) == saved) << "state, restore, state at once";
    SettledState(plugin);
    const std::string settled = StateOnceItIs(plugin, saved);
    EXPECT_TRUE(settled == saved) << "state, restore, state once it is in force; "
                                  << ComponentStatesApart(juce::MemoryBlock(saved.data(), saved.size()),
                                                          juce::MemoryBlock(settled.data(), settled.size()));
    const std::vector<std::string> complaints = PluginLogLinesWith("brought into range", before);
    EXPECT_TRUE(complaints.empty()) << FirstLinesJoined(complaints);
    std::vector<std::string> warnings = PluginLogLinesWith("| warning |", before);
    for (const std::string& line : PluginLogLinesWith("| error |", before))
        warnings.push_back(line);
    EXPECT_TRUE(warnings.empty()) << warnings.size() << " lines:\n" << FirstLinesJoined(warnings);
    std::string disagreement;
    EXPECT_EQ(Disagreeing(plugin, answers, disagreement), 0) << disagreement;
}

namespace
{
/** A host thread's presses of "Next Preset" and program changes: straight
    to the instrument, as fast as it sends them, then once more through the
    host's parameters, which hand them on when the host next saves or
    restores. */
void NavigateFromAHostThread(const HostedEditController& controller, juce::AudioProcessorParameter& next,
                             const std::vector<juce::AudioProcessorParameter*>& programChanges, int round)
{
    std::thread host([&] {
        const Steinberg::Vst::ParamID id = HostedEditController::IdOf(next);
        for (int press = 0; press < 9; ++press)
        {
            controller->setParamNormalized(id, 1.0);
            controller->setParamNormalized(id, 0.0);
        }
        next.setValue(next.getValue() > 0.5f ? 0.0f : 1.0f);
        for (juce::AudioProcessorParameter* change : programChanges)
            change->setValue(static_cast<float>((round * 3) % 13) / 127.0f);
    });
    host.join();
}
/** Presses "Next Preset" from a host thread until a load is taken (the
    browser loads presets once its database is filled), then waits for the
    loader to be idle. */
bool BrowseOnceTheDatabaseIsFilled(const HostedEditController& controller, juce::AudioProcessorParameter& next,
                                   const HostedLoadProbe& probe)
{
    const std::int64_t before = probe.Count(LoadStep::kTaken);
    return PumpUntil(
               [&] {
                   NavigateFromAHostThread(controller, next, {}, 0);
                   return probe.Count(LoadStep::kTaken) > before;
               },
               kSettleMs) &&
           PumpUntil([&] { return probe.IsIdle(); }, kSettleMs);
}
} // namespace

void ProductHostThreads::OpenAndBrowseOnce()
{
    ASSERT_TRUE(mSession->OpenEditor());
    mController.emplace(mSession->Plugin());
    mProbe.emplace(mSession->Plugin());
    ASSERT_TRUE(mController->IsReady() && mProbe->IsReady());
    mNext = mSession->Param("Next Preset");
    ASSERT_NE(mNext, nullptr);
    ASSERT_TRUE(BrowseOnceTheDatabaseIsFilled(*mController, *mNext, *mProbe)) << "Next Preset loads a preset";
}

class ProductHostThreadsRestore : public ProductHostThreads, public ::testing::WithParamInterface<bool>
{
};

/** The instance's hardware presses still to act through a timer. */
class HostedPressProbe
{
public:
    explicit HostedPressProbe(juce::AudioPluginInstance& plugin)
        : mProbe(FindComponentInterface<Corvane::WrapperLib::IHardwarePressProbe>(plugin))
    {
    }
    ~HostedPressProbe()
    {
        if (mProbe != nullptr)
            mProbe->release();
    }
    HostedPressProbe(const HostedPressProbe&) = delete;
    HostedPressProbe& operator=(const HostedPressProbe&) = delete;

    bool IsReady() const { return mProbe != nullptr; }
    std::int32_t Waiting() const { return mProbe->GetWaitingPressCount(); }

private:
    Corvane::WrapperLib::IHardwarePressProbe* mProbe;
};

TEST_P(ProductHostThreadsRestore, ARestoreAfterAFloodOfEveryParameterWinsOverEveryLoadAskedForBeforeIt)
{
    // As a validator's editor automation and then its state test: every
    // parameter, the preset navigation included, set from a thread of the
    // host's 1,000 times 10 ms apart with the editor open, the editor
    // closed, and at once a state saved before restored; then 19 more
    // restores under the editor opened again, each after a burst of
    // navigation that has a load under way and one asked for as the host
    // hands its values on. The loads land before the state, never after it,
    // and after the last restore no press, hold or browse step asked before
    // it starts one.
    ASSERT_TRUE(mSession->OpenEditor());
    juce::AudioPluginInstance& plugin = mSession->Plugin();
    const HostedEditController controller(plugin);
    const HostedLoadProbe probe(plugin);
    ASSERT_TRUE(controller.IsReady() && probe.IsReady());
    std::unique_ptr<HostAudioThread> audio = GetParam() ? std::make_unique<HostAudioThread>(*mSession, 2) : nullptr;
    juce::AudioProcessorParameter* next = mSession->Param("Next Preset");
    ASSERT_NE(next, nullptr);
    std::vector<juce::AudioProcessorParameter*> programChanges;
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
        if (parameter->getName(64).startsWith("VST_ProgramChange"))
            programChanges.push_back(parameter);
    ASSERT_FALSE(programChanges.empty());
    const auto loadsTaken = [&] { return probe.Count(LoadStep::kTaken); };
    ASSERT_TRUE(BrowseOnceTheDatabaseIsFilled(controller, *next, probe)) << "Next Preset loads a preset";
    const std::int64_t before = loadsTaken();
    mSession->Param("Master Tune")->setValue(0.92f);
    std::string apartBefore;
    ASSERT_TRUE(PumpUntil([&] { return HostAndInstrumentAgree(plugin, controller, apartBefore); }, kSettleMs))
        << "the host and the instrument agree before the save: " << apartBefore;
    juce::MemoryBlock saved;
    plugin.getStateInformation(saved);
    const InstrumentAnswers restored = ReadAnswers(plugin, controller);
    const std::vector<Steinberg::Vst::ParamID> controls = ControlIds(controller);
    ASSERT_GT(controls.size(), 500u);

    const juce::Array<juce::AudioProcessorParameter*> parameters = plugin.getParameters();
    const auto floods = [&](auto&& pick) {
        return std::count_if(parameters.begin(), parameters.end(),
                             [&](juce::AudioProcessorParameter* parameter) { return pick(*parameter); });
    };
    ASSERT_EQ(floods([](const auto& parameter) { return HostedEditController::IsHoldButton(parameter); }), 2)
        << "the flood holds the two validate buttons";
    ASSERT_GT(floods([](const auto& parameter) { return parameter.getName(64).startsWith("MIDI CC helper"); }), 0)
        << "the flood sends the MIDI helpers";
    std::atomic<bool> flooded{false};
    std::thread flood([&] {
        juce::Random random(0x5eed0 + (GetParam() ? 1 : 0));
        for (int round = 0; round < 1000; ++round)
        {
            for (juce::AudioProcessorParameter* parameter : parameters)
                parameter->setValue(random.nextFloat());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (juce::AudioProcessorParameter* parameter : parameters)
            if (HostedEditController::IsHoldButton(*parameter))
                parameter->setValue(0.0f);
        flooded = true;
    });
    PumpUntil([&] { return flooded.load(); }, 120000);
    flood.join();
    mSession->CloseEditor();
    EXPECT_GT(loadsTaken() - before, 0) << "the flood asked for preset loads";

    for (int restore = 0; restore < 20; ++restore)
    {
        SCOPED_TRACE("restore " + std::to_string(restore));
        if (restore == 1)
        {
            ASSERT_TRUE(mSession->OpenEditor(300));
        }
        if (restore > 0)
        {
            const std::int64_t taken = loadsTaken();
            NavigateFromAHostThread(controller, *next, programChanges, restore);
            ASSERT_TRUE(PumpUntil([&] { return loadsTaken() > taken; }, kSettleMs)) << "a load under way";
        }
        plugin.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        EXPECT_EQ(AnswersApart(ReadAnswers(plugin, controller), restored, controls), "") << "at once";
        ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));
        // The host's loop runs what the instrument posted it (a read-back):
        // the host's values become the instrument's answers. Watched without
        // a state read, which would tell the host what it is owed itself.
        std::string apart;
        EXPECT_TRUE(PumpUntil([&] { return HostAndInstrumentAgree(plugin, controller, apart); }, kSettleMs))
            << "the host reads the instrument's answers back once the loader is idle: " << apart;
        EXPECT_EQ(AnswersApart(ReadAnswers(plugin, controller), restored, controls), "") << "once the loader is idle";
    }

    // After the last restore nothing asked before it acts: the presses' and
    // browse steps' timers are done or dropped and what was posted before
    // has run, and still no load started and the state is the restored one.
    const std::int64_t settledLoads = loadsTaken();
    const HostedPressProbe presses(plugin);
    ASSERT_TRUE(presses.IsReady());
    EXPECT_TRUE(PumpUntil([&] { return presses.Waiting() == 0; }, kSettleMs)) << presses.Waiting() << " presses wait";
    const auto drained = std::make_shared<std::atomic<bool>>(false);
    juce::MessageManager::callAsync([drained] { *drained = true; });
    ASSERT_TRUE(PumpUntil([&] { return drained->load(); }, kSettleMs));
    EXPECT_EQ(loadsTaken(), settledLoads) << "a load started after the last restore";
    EXPECT_TRUE(probe.IsIdle());
    EXPECT_EQ(AnswersApart(ReadAnswers(plugin, controller), restored, controls), "")
        << "once what was asked before the restore is done";
    audio.reset();
}

TEST_F(ProductHostThreads, AStateReadAtAnyStepOfALoadAfterABurstWinsWholeWhenRestoredThen)
{
    // A host's thread sets every parameter, the preset navigation included,
    // 10 ms apart with the editor open (straight to the instrument as a
    // validator does, or through the host's parameters), and presses "Next
    // Preset" at the end; a state is read at once, with the loader's worker
    // held where it takes a load (a second press waits queued behind it) or
    // where it hands its values over, or just as it was let go there, and
    // restored at that very moment. One save is one state: the component's
    // read and the controller's read agree. Once the loader is idle and the
    // host's loop ran, the instrument saves that state byte for byte: the
    // preset's identity, its metadata, its macros and its modified mark as
    // well as its values, whatever load was in flight; and the state read
    // in the restore's own turn is that one already.
    ASSERT_NO_FATAL_FAILURE(OpenAndBrowseOnce());
    juce::AudioPluginInstance& plugin = mSession->Plugin();
    const HostedEditController& controller = *mController;
    HostedLoadProbe& probe = *mProbe;
    juce::AudioProcessorParameter* next = mNext;
    const auto loadsTaken = [&] { return probe.Count(LoadStep::kTaken); };

    const juce::Array<juce::AudioProcessorParameter*> parameters = plugin.getParameters();
    ASSERT_EQ(std::count_if(parameters.begin(), parameters.end(),
                            [](const juce::AudioProcessorParameter* parameter) {
                                return HostedEditController::IsHoldButton(*parameter);
                            }),
              2)
        << "the burst lifts both held buttons";
    enum Moment
    {
        kAtOnce,
        kHeldTaken,
        kHeldApplying,
        kHandingOver,
        kMoments
    };
    const char* const names[] = {"at once", "held where a load is taken, another queued",
                                 "held where it took a load, then before its values go over",
                                 "as the values go over"};
    juce::Random random(0x210f1);
#if defined(__SANITIZE_THREAD__)
    // Each moment both ways once: the runs are slow under the sanitizer.
    constexpr int kRuns = 2 * kMoments;
#else
    constexpr int kRuns = 20;
#endif
    for (int run = 0; run < kRuns; ++run)
    {
        const auto moment = static_cast<Moment>(run % kMoments);
        const bool direct = (run / kMoments) % 2 == 0;
        SCOPED_TRACE("run " + std::to_string(run) + ", " + names[moment] +
                     (direct ? ", values straight to the instrument" : ", values through the host's parameters"));
        std::optional<LoaderLatch> latch;
        if (moment != kAtOnce)
        {
            latch.emplace(moment == kHandingOver ? std::vector<LoadStep>{LoadStep::kApplying}
                                                 : std::vector<LoadStep>{LoadStep::kTaken, LoadStep::kApplying});
            probe.Observe(&*latch);
        }
        // An edit on the message thread marks the preset modified before
        // the burst's load: the load's own mark goes in with its values.
        controller->setParamNormalized(HostedEditController::IdOf(*mSession->Param("Master Tune")),
                                       random.nextDouble());
        const std::int64_t taken = loadsTaken();
        std::atomic<bool> burst{false};
        std::thread host([&] {
            for (int round = 0; round < 3; ++round)
            {
                for (juce::AudioProcessorParameter* parameter : parameters)
                    if (direct)
                        controller->setParamNormalized(HostedEditController::IdOf(*parameter), random.nextDouble());
                    else
                        parameter->setValue(random.nextFloat());
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            for (juce::AudioProcessorParameter* parameter : parameters)
                if (!HostedEditController::IsHoldButton(*parameter))
                    continue;
                else if (direct)
                    controller->setParamNormalized(HostedEditController::IdOf(*parameter), 0.0);
                else
                    parameter->setValue(0.0f);
            const Steinberg::Vst::ParamID id = HostedEditController::IdOf(*next);
            controller->setParamNormalized(id, 1.0);
            controller->setParamNormalized(id, 0.0);
            burst = true;
        });
        PumpUntil([&] { return burst.load(); }, 60000);
        host.join();
        if (latch)
        {
            ASSERT_TRUE(PumpUntil([&] { return latch->HeldAt().has_value(); }, kSettleMs))
                << "a load under way after " << loadsTaken() - taken << " taken";
            if (moment == kHeldTaken)
            {
                // Another press waits behind the load taken.
                const Steinberg::Vst::ParamID id = HostedEditController::IdOf(*next);
                controller->setParamNormalized(id, 1.0);
                controller->setParamNormalized(id, 0.0);
                Pump(20);
            }
            if (moment == kHeldApplying)
            {
                // From where it took the load to where its values go over,
                // nothing goes into force: the state stays the same.
                // (a load that gives way to a newer one puts in nothing either).
                const std::string atTaken = StateBytes(plugin);
                ASSERT_TRUE(PumpUntil(
                    [&] {
                        const std::optional<LoadStep> at = latch->HeldAt();
                        if (at == LoadStep::kTaken)
                            latch->Release();
                        return at == LoadStep::kApplying;
                    },
                    kSettleMs));
                const std::string atApplying = StateBytes(plugin);
                EXPECT_TRUE(atApplying == atTaken)
                    << "before its values went over: "
                    << ComponentStatesApart(juce::MemoryBlock(atTaken.data(), atTaken.size()),
                                            juce::MemoryBlock(atApplying.data(), atApplying.size()));
            }
            if (moment == kHandingOver)
                latch->Stop();
        }

        const std::string saved = StateBytes(plugin);
        const juce::MemoryBlock savedBlock(saved.data(), saved.size());
        EXPECT_TRUE(InterfaceState(savedBlock, "IComponent") == InterfaceState(savedBlock, "IEditController"))
            << "one save, two states";
        plugin.setStateInformation(saved.data(), static_cast<int>(saved.size()));
        const std::string inTurn = StateBytes(plugin);
        if (latch)
        {
            latch->Stop();
            probe.Observe(nullptr);
        }
        ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));
        const std::string settled = StateOnceItIs(plugin, saved);
        EXPECT_TRUE(settled == saved) << ComponentStatesApart(savedBlock,
                                                              juce::MemoryBlock(settled.data(), settled.size()));
        EXPECT_TRUE(inTurn == settled) << "read in the restore's turn: "
                                       << ComponentStatesApart(juce::MemoryBlock(inTurn.data(), inTurn.size()),
                                                               juce::MemoryBlock(settled.data(), settled.size()));
    }
}

TEST_F(ProductHostThreads, ADamagedStateRestoredWhileALoadIsUnderWayIsReadInTheRestoresTurnAsItSettles)
{
    // A project's damaged state restored while "Next Preset" has a load
    // under way, the loader's worker held where it takes the load or where
    // its values are about to go over, the host's audio stopped or playing
    // held notes: the state read in the restore's own turn is, byte for
    // byte, the one read once the loader is idle and the host's loop ran,
    // the macro internals the mapping load derives included.
    ASSERT_NO_FATAL_FAILURE(OpenAndBrowseOnce());
    juce::AudioPluginInstance& plugin = mSession->Plugin();
    const HostedEditController& controller = *mController;
    HostedLoadProbe& probe = *mProbe;
    const std::string base = SettledState(plugin);
    const juce::MemoryBlock baseBlock(base.data(), base.size());
    const std::string archive = ComponentState(baseBlock);
    for (const char* key : {"Rack_Osc1", "Filter3_KeyFollow", "__Macro1_Env1_X1", "__Macro3_Max1", "Amp1_AMAmount"})
        ASSERT_FALSE(ArchivedValue(archive, key).empty()) << key;

    Corvane::JuceCorvaneLib::PresetData restored;
    Corvane::JuceCorvaneLib::PresetArchive::Read(archive, restored);
    const std::string restoredName = restored.id.name;
    const Steinberg::Vst::ParamID id = HostedEditController::IdOf(*mNext);
    for (const bool playing : {false, true})
    {
        std::optional<HostAudioThread> audio;
        if (playing)
            audio.emplace(*mSession, 2);
        for (const LoadStep held : {LoadStep::kTaken, LoadStep::kApplying})
            for (const DamagedChunk& chunk : DamagedChunks())
            {
                SCOPED_TRACE(std::string(chunk.mName) +
                             (held == LoadStep::kTaken ? ", the load just taken" : ", its values about to go over") +
                             (playing ? ", playing" : ", stopped"));
                LoaderLatch latch({held});
                probe.Observe(&latch);
                // Up first: the host's own presses may have left the button down.
                controller->setParamNormalized(id, 0.0);
                controller->setParamNormalized(id, 1.0);
                controller->setParamNormalized(id, 0.0);
                ASSERT_TRUE(PumpUntil([&] { return latch.HeldAt() == held; }, kSettleMs)) << "a load under way";
                const juce::MemoryBlock blob = BlobWith(baseBlock, chunk.mDamage(archive));
                plugin.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
                const std::string inTurn = StateBytes(plugin);
                latch.Stop();
                probe.Observe(nullptr);
                ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));
                const std::string settled = StateOnceItIs(plugin, inTurn);
                const juce::MemoryBlock settledBlock(settled.data(), settled.size());
                EXPECT_TRUE(inTurn == settled)
                    << ComponentStatesApart(juce::MemoryBlock(inTurn.data(), inTurn.size()), settledBlock);
                // The restore, not the load it came during, is in force.
                Corvane::JuceCorvaneLib::PresetData record;
                Corvane::JuceCorvaneLib::PresetArchive::Read(ComponentState(settledBlock), record);
                EXPECT_EQ(record.id.name, restoredName);
            }
    }
}

namespace
{
/** Threads that keep every core they get busy while the case runs, as a
    loaded machine's builds do. */
class BusyThreads
{
public:
    explicit BusyThreads(int count)
    {
        for (int i = 0; i < count; ++i)
            mThreads.emplace_back([this] {
                while (!mStop.load(std::memory_order_relaxed))
                    mSpins.fetch_add(1, std::memory_order_relaxed);
            });
    }
    ~BusyThreads()
    {
        mStop = true;
        for (std::thread& thread : mThreads)
            thread.join();
    }
    BusyThreads(const BusyThreads&) = delete;
    BusyThreads& operator=(const BusyThreads&) = delete;

private:
    std::atomic<bool> mStop{false};
    std::atomic<std::uint64_t> mSpins{0};
    std::vector<std::thread> mThreads;
};

/** The parameter values the instrument's state names, by name. */
std::map<std::string, float> StateValues(const std::string& state)
{
    Corvane::JuceCorvaneLib::PresetData record;
    Corvane::JuceCorvaneLib::PresetArchive::Read(state, record);
    return record.floatValues;
}

/** The state's name of each control whose value goes in as it stands: a
    state whose every value is its own is restored, and a control answering
    one of them is named by it. The instance is restored to its state after. */
std::map<Steinberg::Vst::ParamID, std::string> StateNames(juce::AudioPluginInstance& plugin,
                                                          const HostedEditController& controller)
{
    juce::MemoryBlock blob;
    plugin.getStateInformation(blob);
    Corvane::JuceCorvaneLib::PresetData record;
    Corvane::JuceCorvaneLib::PresetArchive::Read(ComponentState(blob), record);
    std::map<float, std::string> keys;
    const auto count = static_cast<float>(record.floatValues.size() + 1);
    for (auto& [name, value] : record.floatValues)
    {
        value = (static_cast<float>(keys.size()) + 0.37f) / count;
        keys[value] = name;
    }
    const std::string archive = Corvane::JuceCorvaneLib::PresetArchive::Write(record);
    juce::MemoryBlock bytes(archive.data(), archive.size());
    const std::unique_ptr<juce::XmlElement> xml =
        juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
    for (const char* name : {"IComponent", "IEditController"})
        if (juce::XmlElement* part = xml->getChildByName(name))
        {
            part->deleteAllTextElements();
            part->addTextElement(bytes.toBase64Encoding());
        }
    juce::MemoryBlock crafted;
    juce::AudioProcessor::copyXmlToBinary(*xml, crafted);
    plugin.setStateInformation(crafted.getData(), static_cast<int>(crafted.getSize()));
    std::map<Steinberg::Vst::ParamID, std::string> names;
    for (const Steinberg::Vst::ParamID id : ControlIds(controller))
        if (const auto key = keys.find(static_cast<float>(controller->getParamNormalized(id))); key != keys.end())
            names[id] = key->second;
    plugin.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    return names;
}

/** One step of the trace: the state read as a host reads it (which hands
    on the host's waiting values first), then every parameter's value as the
    host keeps it and as the instrument answers it, and every control's
    value in that state. Where they part, in words; how many controls the
    state named. */
std::string TraceStep(juce::AudioPluginInstance& plugin, const HostedEditController& controller,
                      const std::map<Steinberg::Vst::ParamID, std::string>& controls, std::size_t& named)
{
    juce::MemoryBlock blob;
    plugin.getStateInformation(blob);
    const std::map<std::string, float> state = StateValues(ComponentState(blob));
    std::string apart;
    int count = 0;
    const auto note = [&](const std::string& what) {
        if (count++ < 5)
            apart += what + "; ";
    };
    named = 0;
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
    {
        const Steinberg::Vst::ParamID id = HostedEditController::IdOf(*parameter);
        const double host = parameter->getValue();
        const double instrument = controller.Answer(*parameter);
        const std::string name = parameter->getName(128).toStdString();
        if (std::abs(host - instrument) > 1e-6)
            note(name + ": host " + std::to_string(host) + ", instrument " + std::to_string(instrument));
        if (controls.count(id) == 0)
            continue;
        const auto saved = state.find(controls.at(id));
        if (saved == state.end())
            continue;
        ++named;
        if (std::abs(static_cast<double>(saved->second) - instrument) > 1e-6)
            note(name + ": state " + std::to_string(saved->second) + ", instrument " + std::to_string(instrument));
    }
    return count == 0 ? std::string() : std::to_string(count) + " apart: " + apart;
}
} // namespace

TEST_F(ProductHostThreads, UnderBusyThreadsTheHostTheInstrumentAndTheStateAgreeThroughABurstWhoseLoadsCollapse)
{
    // Eight threads keep the machine busy. A host's thread sets every
    // parameter (the preset navigation, validation and filter buttons
    // included) to a random value through the host's parameters, 10 ms
    // apart, with the editor open; after each round, and at each turn of
    // the host's loop after the burst until the loads ended, the trace
    // reads the state, the host's values and the instrument's: they agree
    // at every step. After the burst's last value at most the load being
    // applied and the burst's last target are applied.
    ASSERT_NO_FATAL_FAILURE(OpenAndBrowseOnce());
    juce::AudioPluginInstance& plugin = mSession->Plugin();
    const HostedEditController& controller = *mController;
    const HostedLoadProbe& probe = *mProbe;
    const std::map<Steinberg::Vst::ParamID, std::string> controls = StateNames(plugin, controller);
    ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));
    const juce::Array<juce::AudioProcessorParameter*> parameters = plugin.getParameters();
    std::size_t named = 0;
    std::string before;
    PumpUntil([&] { return (before = TraceStep(plugin, controller, controls, named)).empty(); }, kSettleMs);
    ASSERT_EQ(before, "") << "before the burst, once the host read the instrument back";
    ASSERT_GT(named, 500u) << "the state names the controls";

    const BusyThreads busy(8);
#if defined(__SANITIZE_THREAD__)
    constexpr int kRounds = 20;
#else
    constexpr int kRounds = 60;
#endif
    std::atomic<int> roundsSet{0};
    std::atomic<int> roundsTraced{0};
    std::thread host([&] {
        juce::Random random(0x210f2);
        for (int round = 0; round < kRounds; ++round)
        {
            for (juce::AudioProcessorParameter* parameter : parameters)
                parameter->setValue(random.nextFloat());
            roundsSet = round + 1;
            // The trace reads the instance with the host's thread between two rounds.
            while (roundsTraced.load() <= round)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const std::int64_t appliedBefore = probe.Count(LoadStep::kApplied);
    int step = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        if (!PumpUntil([&] { return roundsSet.load() > round; }, 60000))
            break;
        EXPECT_EQ(TraceStep(plugin, controller, controls, named), "") << "step " << step << ", round " << round;
        ++step;
        roundsTraced = round + 1;
    }
    // A round that never came lets the host's thread go all the same.
    EXPECT_EQ(roundsTraced.load(), kRounds) << "every round reached the instrument";
    roundsTraced = kRounds;
    host.join();
    // The burst's last values reached the instrument in the last step's read.
    const std::int64_t appliedAtTheEnd = probe.Count(LoadStep::kApplied);
    EXPECT_GT(appliedAtTheEnd - appliedBefore, 0) << "the burst loaded presets";
    std::string state = StateBytes(plugin);
    for (int still = 0, turn = 0; still < 10 && turn < 1500; ++turn, ++step)
    {
        Pump(20);
        EXPECT_EQ(TraceStep(plugin, controller, controls, named), "") << "step " << step << ", after the burst";
        std::string now = StateBytes(plugin);
        still = now == state && probe.IsIdle() ? still + 1 : 0;
        state = std::move(now);
    }
    EXPECT_TRUE(probe.IsIdle());
    EXPECT_LE(probe.Count(LoadStep::kApplied) - appliedAtTheEnd, 2) << "loads applied after the burst's last value";
}

TEST_F(ProductHostThreads, AStateReadAtOnceAfterABurstIsWhatTwentyRestoresOfItSave)
{
    // A host's thread sets every parameter, the preset navigation included,
    // with the editor open, and a state is read at once, loads in flight;
    // it is restored twenty times, the host's loop run to the loader's end
    // after each: every time the instrument saves it byte for byte, the
    // preset's identity, its metadata and its macros as well as its values.
    // Runs with eight busy threads beside too, while the host's audio
    // thread plays, and restored from a host's worker, where the state read
    // in the restore's own turn is it already.
    ASSERT_NO_FATAL_FAILURE(OpenAndBrowseOnce());
    juce::AudioPluginInstance& plugin = mSession->Plugin();
    const HostedEditController& controller = *mController;
    HostedLoadProbe& probe = *mProbe;
    const juce::Array<juce::AudioProcessorParameter*> parameters = plugin.getParameters();
#if defined(__SANITIZE_THREAD__)
    constexpr int kRuns = 2;
    constexpr int kRestores = 4;
#else
    constexpr int kRuns = 20;
    constexpr int kRestores = 20;
#endif
    juce::Random random(0x217a2);
    for (int run = 0; run < kRuns; ++run)
    {
        const bool busy = run % 2 == 1;
        const bool fromWorker = run % 4 >= 2;
        const bool playing = run % 8 >= 4;
        SCOPED_TRACE("run " + std::to_string(run) + (busy ? ", busy threads beside" : "") +
                     (fromWorker ? ", restored from a host worker" : "") + (playing ? ", playing" : ""));
        std::optional<BusyThreads> threads;
        if (busy)
            threads.emplace(8);
        std::optional<HostAudioThread> audio;
        if (playing)
            audio.emplace(*mSession, 2);
        std::atomic<bool> burst{false};
        std::thread host([&] {
            for (int round = 0; round < 3; ++round)
            {
                for (juce::AudioProcessorParameter* parameter : parameters)
                    parameter->setValue(random.nextFloat());
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            for (juce::AudioProcessorParameter* parameter : parameters)
                if (HostedEditController::IsHoldButton(*parameter))
                    parameter->setValue(0.0f);
            const Steinberg::Vst::ParamID id = HostedEditController::IdOf(*mNext);
            controller->setParamNormalized(id, 1.0);
            controller->setParamNormalized(id, 0.0);
            burst = true;
        });
        PumpUntil([&] { return burst.load(); }, 60000);
        host.join();
        const std::string saved = StateBytes(plugin);
        const juce::MemoryBlock savedBlock(saved.data(), saved.size());
        for (int restore = 0; restore < kRestores; ++restore)
        {
            SCOPED_TRACE("restore " + std::to_string(restore));
            if (fromWorker)
            {
                std::atomic<bool> restored{false};
                std::string inTurn;
                std::thread worker([&] {
                    plugin.setStateInformation(saved.data(), static_cast<int>(saved.size()));
                    inTurn = StateBytes(plugin);
                    restored = true;
                });
                PumpUntil([&] { return restored.load(); }, kSettleMs);
                worker.join();
                EXPECT_TRUE(inTurn == saved) << "read in the restore's turn: "
                                             << ComponentStatesApart(savedBlock,
                                                                     juce::MemoryBlock(inTurn.data(), inTurn.size()));
            }
            else
            {
                plugin.setStateInformation(saved.data(), static_cast<int>(saved.size()));
            }
            ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));
            const std::string now = StateOnceItIs(plugin, saved);
            ASSERT_TRUE(now == saved) << ComponentStatesApart(savedBlock, juce::MemoryBlock(now.data(), now.size()));
        }
    }
}

/** The name of the preset a host state names. */
std::string PresetNameOf(const std::string& state)
{
    Corvane::JuceCorvaneLib::PresetData record;
    Corvane::JuceCorvaneLib::PresetArchive::Read(ComponentState(juce::MemoryBlock(state.data(), state.size())), record);
    return record.id.name;
}

/** Param: the burst sets the preset navigation and the hardware controls
    too. */
class ProductHostThreadsBurst : public ProductHostThreads, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ProductHostThreadsBurst, TheSameBurstEndsInTheSameStateWithTheEditorOpen)
{
    // One state restored before each run, then the same seeded burst: every
    // parameter the state holds set three times, 10 ms apart, from a host's
    // thread, with the editor open; eight busy threads beside in every other
    // run. Each run ends in the same state, byte for byte, once it stands
    // still: the editor's frames, which reach the widgets when the machine
    // lets them, write nothing of their own (a module a host's value takes
    // out of the rack keeps its cables, as with the editor closed).
    // With the navigation, each round sets it first: the loads it asks give
    // way to the instrument's values set after them. The MIDI helpers stay
    // out (they are not saved, so a restore does not set them back), and so
    // do the hold buttons (a press held acts a second later, and its
    // release loads the browsed preset: a host's later action of its own).
    // The values go to the instrument's controller in the order the host's
    // thread sets them: JUCE's parameter objects hand them on from its own
    // timer in index order, dropping those replaced meanwhile, so that a
    // macro's destination could be told before the macro's earlier value.
    const bool navigation = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenAndBrowseOnce());
    juce::AudioPluginInstance& plugin = mSession->Plugin();
    const HostedEditController& controller = *mController;
    const HostedLoadProbe& probe = *mProbe;
    const std::map<Steinberg::Vst::ParamID, std::string> held = StateNames(plugin, controller);
    ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));
    std::vector<Steinberg::Vst::ParamID> ids;
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
    {
        const Steinberg::Vst::ParamID id = HostedEditController::IdOf(*parameter);
        if (held.count(id) != 0 || (navigation && !parameter->getName(64).startsWith("MIDI CC helper") &&
                                    !HostedEditController::IsHoldButton(*parameter)))
            ids.push_back(id);
    }
    ASSERT_GT(ids.size(), 500u) << "the state holds the instrument's controls";
    if (navigation)
        std::reverse(ids.begin(), ids.end());
    const std::string start = SettledState(plugin);
    const std::string startPreset = PresetNameOf(start);
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    constexpr int kRuns = 4;
#else
    constexpr int kRuns = 20;
#endif
    std::string first;
    for (int run = 0; run < kRuns; ++run)
    {
        const bool busy = run % 2 == 1;
        SCOPED_TRACE("run " + std::to_string(run) + (busy ? ", busy threads beside" : ""));
        plugin.setStateInformation(start.data(), static_cast<int>(start.size()));
        ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));
        std::optional<BusyThreads> threads;
        if (busy)
            threads.emplace(8);
        std::map<Steinberg::Vst::ParamID, float> last;
        std::atomic<bool> burst{false};
        std::thread host([&] {
            juce::Random random(0x4ab5);
            for (int round = 0; round < 3; ++round)
            {
                for (const Steinberg::Vst::ParamID id : ids)
                {
                    const float value = random.nextFloat();
                    last[id] = value;
                    controller->setParamNormalized(id, value);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            burst = true;
        });
        PumpUntil([&] { return burst.load(); }, 60000);
        host.join();
        threads.reset();
        ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));
        const std::string end = SettledState(plugin);
        ASSERT_FALSE(end == start) << "the burst changed the state";
        if (navigation)
        {
            EXPECT_NE(PresetNameOf(end), startPreset) << "the navigation loaded a preset";
            // The host's last values stand over the preset it loaded, but
            // where a macro set after them moved its destinations.
            std::size_t standing = 0;
            for (const auto& [id, name] : held)
                standing += std::abs(controller->getParamNormalized(id) - last[id]) <= 1e-6 ? 1 : 0;
            EXPECT_GE(standing, held.size() * 98 / 100) << "of " << held.size() << " values";
        }
        if (run == 0)
            first = end;
        else
            EXPECT_TRUE(end == first) << ComponentStatesApart(juce::MemoryBlock(first.data(), first.size()),
                                                              juce::MemoryBlock(end.data(), end.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ProductHostThreadsBurst, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithTheNavigation") : std::string("TheInstruments");
                         });

INSTANTIATE_TEST_SUITE_P(Audio, ProductHostThreadsRestore, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WhilePlaying") : std::string("Stopped");
                         });

} // namespace
} // namespace Corvane::Tools::Test


// Presets loaded while the product's editor is open, through the built
// bundle in JUCE's VST3 hosting: the top bar's arrow and the host's "Next
// Preset" from the message thread and from another thread step through the
// factory presets, the editor follows on its own thread only, and a load or
// a restore under the open editor logs no error; a burst of presses loads
// its last target and at most the preset being loaded, and a state read at
// any step of the loader restores to itself.

#include "tools/trellion_render/tests/HostedEditController.h"
#include "tools/trellion_render/tests/HostedLoadProbe.h"
#include "tools/trellion_render/tests/InstrumentAnswers.h"
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"


#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::Tools::Test
{
namespace
{
namespace fs = std::filesystem;

constexpr int kSettleMs = 30000;
/** What the GUI library logs when it is called off the message thread. */
constexpr const char* kBreach = "GUI called off the message thread";

/** The factory presets' names (their files' names). */
std::vector<std::string> FactoryNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(TRELLION_FACTORY_PRESETS) / "Trellion 3/Factory/Essentials"))
        names.push_back(entry.path().filename().string());
    return names;
}

class ProductPresetLoad : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor: " << sLayout->errors;
        mNames = FactoryNames();
        ASSERT_EQ(mNames.size(), 13u);
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
        mPresses = std::make_unique<HostedLoadProbe>(mSession->Plugin());
        ASSERT_TRUE(mPresses->IsReady());
    }
    void TearDown() override
    {
        // What the instrument did, for a case that failed on another machine.
        const std::vector<std::string> lines = PluginLogLines();
        mPresses.reset();
        mSession.reset();
        if (HasFailure() && !lines.empty())
        {
            std::string tail;
            for (std::size_t i = lines.size() > 80 ? lines.size() - 80 : 0; i < lines.size(); ++i)
                tail += lines[i] + "\n";
            ADD_FAILURE() << "the instrument's log ends:\n" << tail;
        }
    }

    /** The preset the instance holds: the first text of its saved state's
        record (its name; tags and subtypes come later, and may repeat
        another preset's name). Empty when it is none of the factory ones. */
    std::string CurrentPreset() const
    {
        juce::MemoryBlock state;
        mSession->Plugin().getStateInformation(state);
        // The host keeps the instrument's state as base64 in an XML of its own.
        const std::unique_ptr<juce::XmlElement> xml =
            juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
        const juce::XmlElement* component = xml != nullptr ? xml->getChildByName("IComponent") : nullptr;
        juce::MemoryBlock archive;
        if (component == nullptr || !archive.fromBase64Encoding(component->getAllSubText()))
            return {};
        const std::string bytes(static_cast<const char*>(archive.getData()), archive.getSize());
        std::string found;
        std::size_t first = std::string::npos;
        for (const std::string& name : mNames)
        {
            const std::size_t at = bytes.find(" " + std::to_string(name.size()) + " " + name + " ");
            if (at < first)
            {
                first = at;
                found = name;
            }
        }
        return found;
    }

    /** A press of the host's "Next Preset", as a controller's button gives
        it: down, then up once the instrument took the press. The host sends
        a parameter's latest value when its timer comes, which a busy
        machine delays: let go before that, the press would never arrive. */
    void PressNext(juce::AudioProcessorParameter& next)
    {
        const std::int64_t queued = mPresses->Count(LoadStep::kQueued);
        next.setValueNotifyingHost(1.0f);
        EXPECT_TRUE(PumpUntil([&] { return mPresses->Count(LoadStep::kQueued) > queued; }, kSettleMs))
            << "the press reached the instrument";
        next.setValueNotifyingHost(0.0f);
    }
    /** The same from a thread of the host's other than its message thread,
        straight to the instrument as such a host sends it. */
    static void PressNextFromAnotherThread(const HostedEditController& controller,
                                           const juce::AudioProcessorParameter& next)
    {
        const Steinberg::Vst::ParamID id = HostedEditController::IdOf(next);
        controller->setParamNormalized(id, 1.0);
        controller->setParamNormalized(id, 0.0);
    }

    /** The browser's order of the presets, stepping once from the current one
        and waiting for each load. */
    std::vector<std::string> LearnOrder(juce::AudioProcessorParameter& next)
    {
        std::vector<std::string> order{CurrentPreset()};
        for (std::size_t step = 1; step < mNames.size(); ++step)
        {
            PressNext(next);
            const std::string previous = order.back();
            EXPECT_TRUE(PumpUntil([&] { return !CurrentPreset().empty() && CurrentPreset() != previous; }, kSettleMs))
                << "step " << step << " from " << previous;
            order.push_back(CurrentPreset());
        }
        PressNext(next);
        EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == order.front(); }, kSettleMs)) << "the list wraps";
        return order;
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    /** Counts the loads the presses ask for. */
    std::unique_ptr<HostedLoadProbe> mPresses;
    std::vector<std::string> mNames;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductPresetLoad::sLayout;

TEST_F(ProductPresetLoad, BrowsingWithTheEditorOpenEndsOnTheLastPresetAskedForAndTouchesTheGuiOnItsThreadOnly)
{
    ASSERT_TRUE(mSession->OpenEditor());
    juce::AudioProcessorParameter* next = mSession->Param("Next Preset");
    ASSERT_NE(next, nullptr);
    const ProbedWidget* arrow = sLayout->Find("Toolbar_Preset_Next");
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !CurrentPreset().empty(); }, kSettleMs)) << "the default preset";
    const std::vector<std::string> order = LearnOrder(*next);
    ASSERT_EQ(order.size(), mNames.size());
    const auto neighbour = [&](std::size_t steps) { return order[steps % order.size()]; };

    // The user: the top bar's arrow, 30 clicks 300 ms apart.
    for (int click = 0; click < 30; ++click)
    {
        mSession->Click(mSession->ScreenCentre(*arrow));
        Pump(50);
    }
    EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == neighbour(30); }, kSettleMs)) << CurrentPreset();

    // The host on its message thread, 100 to 200 ms apart.
    for (int press = 0; press < 50; ++press)
    {
        PressNext(*next);
        Pump(40 + (press % 5) * 25);
    }
    EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == neighbour(80); }, kSettleMs)) << CurrentPreset();

    // The host from another thread, while this one runs the host's loop.
    const HostedEditController controller(mSession->Plugin());
    ASSERT_TRUE(controller.IsReady());
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int press = 0; press < 50; ++press)
        {
            PressNextFromAnotherThread(controller, *next);
            std::this_thread::sleep_for(std::chrono::milliseconds(100 + (press % 5) * 25));
        }
        done.store(true);
    });
    PumpUntil([&] { return done.load(); }, 60000);
    host.join();
    EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == neighbour(130); }, kSettleMs)) << CurrentPreset();

    // Only the loader's worker could still touch the GUI off its thread:
    // the log is read once it is idle.
    HostedLoadProbe probe(mSession->Plugin());
    ASSERT_TRUE(probe.IsReady());
    EXPECT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs)) << "the loader idle after the presses";
    mSession->CloseEditor();
    const std::vector<std::string> breaches = PluginLogLinesWith(kBreach);
    EXPECT_TRUE(breaches.empty()) << breaches.size() << " GUI calls off the message thread:\n" << FirstLinesJoined(breaches);
}

TEST_F(ProductPresetLoad, ALoadAndARestoreUnderTheOpenEditorLogNoError)
{
    ASSERT_TRUE(mSession->OpenEditor());
    HostedLoadProbe probe(mSession->Plugin());
    ASSERT_TRUE(probe.IsReady());
    ASSERT_TRUE(PumpUntil([&] { return !CurrentPreset().empty(); }, kSettleMs)) << "the default preset";
    const std::size_t before = PluginLogLines().size();

    const fs::path bank = fs::path(TRELLION_FACTORY_PRESETS) / "Trellion 3/Factory/Essentials";
    ASSERT_TRUE(mSession->LoadPresetFile((bank / "Delay Pluck").string()));
    ASSERT_TRUE(PumpUntil([&] { return CurrentPreset() == "Delay Pluck"; }, kSettleMs)) << CurrentPreset();
    juce::MemoryBlock state;
    mSession->Plugin().getStateInformation(state);
    ASSERT_TRUE(mSession->LoadPresetFile((bank / "Warm Bass").string()));
    ASSERT_TRUE(PumpUntil([&] { return CurrentPreset() == "Warm Bass"; }, kSettleMs)) << CurrentPreset();
    mSession->Plugin().setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == "Delay Pluck"; }, kSettleMs)) << CurrentPreset();
    // The restore's last steps, and what they could log, are done once the loader is idle.
    EXPECT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs)) << "the loader idle after the restore";

    const std::vector<std::string> errors = PluginLogLinesWith("| error |", before);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines:\n" << FirstLinesJoined(errors);
}

TEST_F(ProductPresetLoad, NinePressesWithinATenthOfASecondLoadAtMostTwoPresetsAndEndOnTheNinth)
{
    juce::AudioProcessorParameter* next = mSession->Param("Next Preset");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !CurrentPreset().empty(); }, kSettleMs)) << "the default preset";
    const std::vector<std::string> order = LearnOrder(*next);
    ASSERT_EQ(order.size(), mNames.size());
    const auto neighbour = [&](std::size_t steps) { return order[steps % order.size()]; };
    const HostedEditController controller(mSession->Plugin());
    HostedLoadProbe probe(mSession->Plugin());
    ASSERT_TRUE(controller.IsReady() && probe.IsReady());
    ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));

    // Presses from a host thread, a pause between two, while this thread
    // runs the host's loop.
    const auto pressFromAHostThread = [&](int presses, int pauseMs) {
        std::atomic<bool> done{false};
        std::thread host([&] {
            for (int press = 0; press < presses; ++press)
            {
                PressNextFromAnotherThread(controller, *next);
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
            done.store(true);
        });
        PumpUntil([&] { return done.load(); }, 60000);
        host.join();
    };

    // Presses that come while a load is being applied move the target: with
    // the worker held where it hands the first press's values over, the
    // eight presses after it leave one load waiting, for the ninth neighbour.
    {
        LoaderLatch latch({LoadStep::kApplying});
        probe.Observe(&latch);
        const std::int64_t taken = probe.Count(LoadStep::kTaken);
        const std::int64_t applied = probe.Count(LoadStep::kApplied);
        const std::int64_t queued = probe.Count(LoadStep::kQueued);
        PressNextFromAnotherThread(controller, *next);
        ASSERT_TRUE(PumpUntil([&] { return latch.HeldAt() == LoadStep::kApplying; }, kSettleMs));
        pressFromAHostThread(8, 1);
        EXPECT_TRUE(PumpUntil([&] { return probe.Count(LoadStep::kQueued) == queued + 9; }, kSettleMs))
            << "the presses are not held back by the load";
        latch.Stop();
        probe.Observe(nullptr);
        ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle() && CurrentPreset() == neighbour(9); }, kSettleMs))
            << CurrentPreset();
        EXPECT_EQ(probe.Count(LoadStep::kTaken) - taken, 2);
        EXPECT_EQ(probe.Count(LoadStep::kApplied) - applied, 2);
    }

    // Nine presses, 10 ms apart, as they come: a load the worker took gives
    // way, before its values go in, to a newer press waiting behind it.
    const std::int64_t taken = probe.Count(LoadStep::kTaken);
    const std::int64_t applied = probe.Count(LoadStep::kApplied);
    pressFromAHostThread(9, 10);
    ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle() && CurrentPreset() == neighbour(18); }, kSettleMs))
        << CurrentPreset();
    const std::int64_t loads = probe.Count(LoadStep::kApplied) - applied;
    EXPECT_GE(loads, 1);
    EXPECT_LE(loads, 2) << "the preset being applied, if any, and the last target";
    // Every press was taken: nothing of the burst starts a load later. A
    // state read from this thread passes through the instrument's queue,
    // so a press still waiting there has started its load once it returns.
    const std::int64_t takenByTheBurst = probe.Count(LoadStep::kTaken) - taken;
    EXPECT_LE(takenByTheBurst, 9);
    ASSERT_EQ(CurrentPreset(), neighbour(18));
    EXPECT_TRUE(probe.IsIdle());
    EXPECT_EQ(probe.Count(LoadStep::kTaken), taken + takenByTheBurst);

    // Twenty presses, 200 ms apart: each steps on.
    pressFromAHostThread(20, 200);
    EXPECT_TRUE(PumpUntil([&] { return probe.IsIdle() && CurrentPreset() == neighbour(38); }, kSettleMs))
        << CurrentPreset();
}

TEST_F(ProductPresetLoad, AHostsValueGivesWayToALoadAskedAfterItAndStaysOverOneAskedBefore)
{
    // A host's thread presses "Next Preset" while the worker holds the first
    // load, sets a filter's resonance, presses again, then sets the tune:
    // the second load was asked after the resonance and lands over it, the
    // tune was asked after both and stays.
    juce::AudioProcessorParameter* next = mSession->Param("Next Preset");
    juce::AudioProcessorParameter* resonance = mSession->Param("Filter 1 Resonance");
    juce::AudioProcessorParameter* tune = mSession->Param("Master Tune");
    ASSERT_TRUE(next != nullptr && resonance != nullptr && tune != nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !CurrentPreset().empty(); }, kSettleMs)) << "the default preset";
    const std::vector<std::string> order = LearnOrder(*next);
    ASSERT_EQ(order.size(), mNames.size());
    const HostedEditController controller(mSession->Plugin());
    HostedLoadProbe probe(mSession->Plugin());
    ASSERT_TRUE(controller.IsReady() && probe.IsReady());
    ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));
    const auto fromAHostThread = [&](const std::function<void()>& call) {
        std::thread host(call);
        host.join();
    };
    constexpr double kResonance = 0.0123;
    constexpr double kTune = 0.4567;
    {
        LoaderLatch latch({LoadStep::kTaken});
        probe.Observe(&latch);
        const std::int64_t queued = probe.Count(LoadStep::kQueued);
        fromAHostThread([&] { PressNextFromAnotherThread(controller, *next); });
        ASSERT_TRUE(PumpUntil([&] { return latch.HeldAt() == LoadStep::kTaken; }, kSettleMs));
        fromAHostThread([&] { controller->setParamNormalized(HostedEditController::IdOf(*resonance), kResonance); });
        Pump(50);
        fromAHostThread([&] { PressNextFromAnotherThread(controller, *next); });
        ASSERT_TRUE(PumpUntil([&] { return probe.Count(LoadStep::kQueued) == queued + 2; }, kSettleMs));
        fromAHostThread([&] { controller->setParamNormalized(HostedEditController::IdOf(*tune), kTune); });
        Pump(50);
        latch.Stop();
        probe.Observe(nullptr);
    }
    ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle() && CurrentPreset() == order[2]; }, kSettleMs)) << CurrentPreset();
    // The instrument answers the values it still holds back as they will be
    // once in force: with the loader idle, its answers are final.
    EXPECT_NEAR(controller.Answer(*tune), kTune, 1e-6) << "asked after both loads";
    const double landed = controller.Answer(*resonance);
    EXPECT_GT(std::abs(landed - kResonance), 1e-4) << "the second load was asked after it";

    // The preset's own value: what a load of it alone gives.
    const fs::path bank = fs::path(TRELLION_FACTORY_PRESETS) / "Trellion 3/Factory/Essentials";
    ASSERT_TRUE(mSession->LoadPresetFile((bank / order[0]).string()));
    ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle() && CurrentPreset() == order[0]; }, kSettleMs));
    ASSERT_TRUE(mSession->LoadPresetFile((bank / order[2]).string()));
    ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle() && CurrentPreset() == order[2]; }, kSettleMs));
    EXPECT_NEAR(landed, controller.Answer(*resonance), 1e-6);
}

TEST_F(ProductPresetLoad, AStateReadAtEveryStepOfTheLoaderIsWhatTheInstrumentAnswersAndRestoresToItself)
{
    juce::AudioProcessorParameter* next = mSession->Param("Next Preset");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !CurrentPreset().empty(); }, kSettleMs)) << "the default preset";
    juce::AudioPluginInstance& plugin = mSession->Plugin();
    const HostedEditController controller(plugin);
    HostedLoadProbe probe(plugin);
    ASSERT_TRUE(controller.IsReady() && probe.IsReady());
    ASSERT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, kSettleMs));
    const std::vector<Steinberg::Vst::ParamID> controls = ControlIds(controller);

    // Read with the worker held where it takes a load, before it hands the
    // values over and once it is idle, and at once after a burst of presses
    // (and a control set after them) that comes while the first load is
    // being applied.
    LoaderLatch latch({LoadStep::kTaken, LoadStep::kApplying, LoadStep::kIdle});
    probe.Observe(&latch);
    std::vector<InstrumentAnswers> readings;
    std::vector<std::string> steps;
    const auto read = [&](const std::string& when) {
        readings.push_back(ReadAnswers(plugin, controller));
        steps.push_back(when);
    };
    juce::AudioProcessorParameter* tune = mSession->Param("Master Tune");
    ASSERT_NE(tune, nullptr);
    // Presses, and a control set after them: it waits for the loads' end.
    const auto press = [&](int presses) {
        std::thread host([&] {
            for (int n = 0; n < presses; ++n)
                PressNextFromAnotherThread(controller, *next);
            controller->setParamNormalized(HostedEditController::IdOf(*tune), 0.37 + 0.01 * presses);
        });
        host.join();
    };
    const auto heldAt = [&](LoadStep step) {
        return PumpUntil([&] { return latch.HeldAt() == step; }, kSettleMs);
    };
    press(1);
    ASSERT_TRUE(heldAt(LoadStep::kTaken));
    read("the first load taken");
    latch.Release();
    ASSERT_TRUE(heldAt(LoadStep::kApplying));
    read("the first load about to be applied");
    press(8);
    read("at once after the burst");
    latch.Release();
    for (;;)
    {
        ASSERT_TRUE(PumpUntil([&] { return latch.HeldAt().has_value() || probe.IsIdle(); }, kSettleMs));
        const std::optional<LoadStep> held = latch.HeldAt();
        if (!held)
            break;
        read("held at step " + std::to_string(static_cast<int>(*held)));
        latch.Release();
    }
    latch.Stop();
    probe.Observe(nullptr);
    EXPECT_EQ(steps.size(), 6u) << "the last target taken, applied, and the loader idle";
    // What the instrument answered with each state is what restoring it
    // gives, and it saves the same bytes again.
    for (std::size_t n = 0; n < readings.size(); ++n)
    {
        SCOPED_TRACE(steps[n]);
        plugin.setStateInformation(readings[n].blob.getData(), static_cast<int>(readings[n].blob.getSize()));
        // The host takes the restored values in when the instrument tells it to read them again.
        EXPECT_TRUE(PumpUntil(
            [&] { return probe.IsIdle() && AnswersApart(ReadAnswers(plugin, controller), readings[n], controls).empty(); },
            kSettleMs))
            << "the restore in force and read by the host";
        EXPECT_EQ(AnswersApart(ReadAnswers(plugin, controller), readings[n], controls), "");
    }
}

} // namespace
} // namespace Corvane::Tools::Test

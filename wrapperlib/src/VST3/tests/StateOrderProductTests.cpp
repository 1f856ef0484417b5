// The product's writers in one order: a preset load held on the loader's
// worker (where it waits for the audio's fade) while a restore or a user's
// edit comes on the message thread. The later writer wins, and the sound
// never passes through what it replaced.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/IEngineValueProbe.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PresetManager.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

using JuceCorvaneLib::PresetLoadOutcome;

/** A factory preset of the essentials bank. */
std::string Essential(const std::string& name)
{
    return std::string(TRELLION_FACTORY_PRESETS) + "/Trellion 3/Factory/Essentials/" + name;
}

/** Every preset the manager made current, in order. */
class CurrentPresets : public JuceCorvaneLib::IPresetManager::IListener
{
public:
    explicit CurrentPresets(PresetManager& presets) : mPresets(presets) {}
    void OnCurrentPresetChanged() override { mNames.push_back(mPresets.GetCurrentPresetId().name); }
    PresetManager& mPresets;
    std::vector<std::string> mNames;
};

/** Holds the loader's worker at its n-th pause (the first comes as it takes
    the load, later ones while it waits for the slots' fade) until released. */
class WorkerHold
{
public:
    explicit WorkerHold(RigController& controller, int pause) : mPause(pause)
    {
        controller.mOnWaitPause = [this] {
            if (!AsyncPresetLoader::IsLoaderThread())
                return;
            std::unique_lock<std::mutex> lock(mMutex);
            if (!mArmed || ++mPauses != mPause)
                return;
            mHeld = true;
            mReleased.wait(lock, [this] { return !mArmed; });
            mHeld = false;
        };
    }
    void Arm()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mArmed = true;
        mPauses = 0;
    }
    bool IsHeld()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mHeld;
    }
    void Release()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mArmed = false;
        }
        mReleased.notify_all();
    }

private:
    const int mPause;
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mArmed = false;
    bool mHeld = false;
    int mPauses = 0;
};

class StateOrderProduct : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRig.IsReady());
        mPresets = dynamic_cast<PresetManager*>(mRig.Controller().GetPresetManager());
        ASSERT_NE(mPresets, nullptr);
        mHold.emplace(mRig.Rig(), GetParam());
        // Once the audio has run, loads are the worker's, which waits for the
        // slots' fade: no block comes while it is held.
        ASSERT_TRUE(mRig.Automate({}));
    }
    void TearDown() override
    {
        mHold->Release();
        mRig.Rig().mOnWaitPause = nullptr;
    }

    /** Runs the loop until the predicate holds, 30 s at most (a bound for a
        loaded machine, not a timing check). */
    template <typename Predicate>
    static bool Pump(Predicate predicate)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!predicate())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        }
        return true;
    }
    /** Asks for a load on the loader's worker and waits until the worker is
        held in it. */
    void AskHeldLoad(const std::string& name)
    {
        mHold->Arm();
        JuceCorvaneLib::PresetLoadRequest request;
        request.path = Essential(name);
        request.instrumentType = 2;
        request.async = 1;
        request.done = [this](PresetLoadOutcome outcome) { mOutcome = outcome; };
        mPresets->LoadPreset(request);
        ASSERT_TRUE(Pump([this] { return mHold->IsHeld(); }));
    }
    /** Lets the held load go on and waits until everything in flight ended. */
    void ReleaseAndSettle()
    {
        mHold->Release();
        ASSERT_TRUE(Pump([this] { return mOutcome.has_value() && mRig.Controller().GetProbes().IsPresetLoaderIdle() != 0; }));
    }
    std::string Current() const { return mPresets->GetCurrentPresetId().name; }
    /** The state of "Warm Bass", saved before "FM Bell" is loaded over it;
        its cutoff in `cutoff`. */
    std::string SaveWarmBassUnderFmBell(float& cutoff)
    {
        if (!mRig.LoadPreset(Essential("Warm Bass")))
            return {};
        std::string saved = mRig.SaveState();
        JuceCorvaneLib::PresetData state;
        JuceCorvaneLib::PresetArchive::Read(saved, state);
        cutoff = state.floatValues.at("Filter1_Cutoff");
        return mRig.LoadPreset(Essential("FM Bell")) ? saved : std::string();
    }
    /** Restores the state from a host's worker and waits until the loader's
        worker is held in it. */
    void RestoreHeldFromAWorker(const std::string& saved)
    {
        mHold->Arm();
        std::atomic<bool> restored{false};
        // From a host's worker the restore waits as read; the message thread
        // grants it the lock as it pumps.
        std::thread host([&] { restored = mRig.RestoreState(saved); });
        const bool held = Pump([&] { return restored.load() && mHold->IsHeld(); });
        host.join();
        ASSERT_TRUE(held);
    }
    float Value(const char* name)
    {
        return static_cast<float>(mRig.Controller().getParamNormalized(*ProductInstrumentRig::ParamId(name)));
    }

    ProductInstrumentRig mRig;
    PresetManager* mPresets = nullptr;
    std::optional<WorkerHold> mHold;
    std::optional<PresetLoadOutcome> mOutcome;
};

TEST_P(StateOrderProduct, ALoadAskedBeforeARestoreLandsNothingAndOneAskedAfterItLands)
{
    ASSERT_TRUE(mRig.LoadPreset(Essential("Warm Bass")));
    const std::string saved = mRig.SaveState();
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(mRig.LoadPreset(Essential("FM Bell")));

    CurrentPresets current(*mPresets);
    mPresets->AddListener(&current);
    AskHeldLoad("Formant Voice");
    ASSERT_TRUE(mRig.RestoreState(saved));
    ReleaseAndSettle();
    mPresets->RemoveListener(&current);

    EXPECT_EQ(mOutcome, PresetLoadOutcome::kSuperseded);
    EXPECT_EQ(Current(), "Warm Bass");
    EXPECT_EQ(mRig.SaveState(), saved) << "identity, metadata and macro tables as saved";
    for (const std::string& name : current.mNames)
        EXPECT_NE(name, "Formant Voice") << "the older load was never in force";

    // The later writer wins the other way round too.
    ASSERT_TRUE(mRig.LoadPreset(Essential("Formant Voice")));
    EXPECT_EQ(Current(), "Formant Voice");
}

TEST_P(StateOrderProduct, AnEditMadeWhileALoadIsOnItsWayStaysAndOneMadeBeforeItGoes)
{
    JuceCorvaneLib::PresetData preset;
    ASSERT_TRUE(JuceCorvaneLib::PresetData::ReadPresetFile(Essential("Formant Voice"), preset, 1));
    const float presets = preset.floatValues.at("Filter1_Cutoff");
    const float edited = presets > 0.5f ? 0.25f : 0.75f;
    const std::uint32_t cutoff = *ProductInstrumentRig::ParamId("Filter1_Cutoff");
    const std::uint32_t resonance = *ProductInstrumentRig::ParamId("Filter1_Resonance");
    const float presetsResonance = preset.floatValues.at("Filter1_Resonance");
    const float editedResonance = presetsResonance > 0.5f ? 0.2f : 0.8f;
    ASSERT_TRUE(mRig.LoadPreset(Essential("FM Bell")));

    // Before the load is asked: the preset's value replaces it.
    mRig.Controller().SetParamValue(ParamOrigin::kFirstEditor, resonance, ParamValue(editedResonance));
    AskHeldLoad("Formant Voice");
    // While it waits for the fade: the user's edit is the later.
    mRig.Controller().SetParamValue(ParamOrigin::kFirstEditor, cutoff, ParamValue(edited));
    ReleaseAndSettle();

    EXPECT_EQ(mOutcome, PresetLoadOutcome::kApplied);
    EXPECT_EQ(Current(), "Formant Voice");
    EXPECT_FLOAT_EQ(Value("Filter1_Cutoff"), edited);
    EXPECT_FLOAT_EQ(Value("Filter1_Resonance"), presetsResonance);
    EXPECT_TRUE(mPresets->IsModified()) << "the preset in force is not the file";
    // Saved as in force.
    ASSERT_TRUE(mRig.RestoreState(mRig.SaveState()));
    ASSERT_TRUE(Pump([this] { return mRig.Controller().GetProbes().IsPresetLoaderIdle() != 0; }));
    EXPECT_FLOAT_EQ(Value("Filter1_Cutoff"), edited);
}

TEST_P(StateOrderProduct, ARestoreOnItsWayAnswersTheLiveValueOfAParameterItLacks)
{
    const std::uint32_t drift = *ProductInstrumentRig::ParamId("Global_Drift");
    JuceCorvaneLib::PresetData state;
    JuceCorvaneLib::PresetArchive::Read(mRig.SaveState(), state);
    ASSERT_EQ(state.floatValues.erase("Global_Drift"), 1u);
    state.floatValues["Global_MasterTune"] = 0.25f;
    // Edited after the state was taken: the state says nothing of it.
    mRig.Controller().SetParamValue(ParamOrigin::kFirstEditor, drift, ParamValue(0.6f));

    // The restore waits for the slots' fade on the worker, held there.
    mHold->Arm();
    ASSERT_TRUE(mRig.RestoreState(JuceCorvaneLib::PresetArchive::Write(state)));
    ASSERT_TRUE(Pump([this] { return mHold->IsHeld(); }));
    JuceCorvaneLib::PresetData waiting;
    JuceCorvaneLib::PresetArchive::Read(mRig.SaveState(), waiting);
    EXPECT_FLOAT_EQ(waiting.floatValues.at("Global_Drift"), 0.6f) << "what it will hold";
    EXPECT_FLOAT_EQ(waiting.floatValues.at("Global_MasterTune"), 0.25f);
    mHold->Release();
    ASSERT_TRUE(Pump([this] { return mRig.Controller().GetProbes().IsPresetLoaderIdle() != 0; }));
    EXPECT_FLOAT_EQ(Value("Global_Drift"), 0.6f);
    EXPECT_FLOAT_EQ(Value("Global_MasterTune"), 0.25f);
}

TEST_P(StateOrderProduct, AnEditMadeWhileARestoreWaitsForTheFadeStays)
{
    float savedCutoff = 0.0f;
    const std::string saved = SaveWarmBassUnderFmBell(savedCutoff);
    ASSERT_FALSE(saved.empty());
    const std::uint32_t cutoff = *ProductInstrumentRig::ParamId("Filter1_Cutoff");
    const float edited = savedCutoff > 0.5f ? 0.25f : 0.75f;

    ASSERT_NO_FATAL_FAILURE(RestoreHeldFromAWorker(saved));
    mRig.Controller().SetParamValue(ParamOrigin::kFirstEditor, cutoff, ParamValue(edited));
    mHold->Release();
    ASSERT_TRUE(Pump([this] { return mRig.Controller().GetProbes().IsPresetLoaderIdle() != 0; }));

    EXPECT_EQ(Current(), "Warm Bass");
    EXPECT_FLOAT_EQ(Value("Filter1_Cutoff"), edited) << "the edit came after the restore";
    JuceCorvaneLib::PresetData now;
    JuceCorvaneLib::PresetArchive::Read(mRig.SaveState(), now);
    EXPECT_FLOAT_EQ(now.floatValues.at("Filter1_Cutoff"), edited);
}

TEST_P(StateOrderProduct, TheEngineValueProbeTellsWhatTheEnginePlaysNotWhatTheControllerAnswers)
{
    // A restore on its way from a host's worker: the controller answers its
    // value at once, while the engine plays the old one until the restore
    // is applied and a block rendered.
    float savedCutoff = 0.0f;
    const std::string saved = SaveWarmBassUnderFmBell(savedCutoff);
    ASSERT_FALSE(saved.empty());
    const std::uint32_t cutoff = *ProductInstrumentRig::ParamId("Filter1_Cutoff");
    const double restoredValue = savedCutoff;
    IEngineValueProbe& probe = mRig.Controller().GetProbes();
    ASSERT_EQ(probe.WatchEngineValue(cutoff), Steinberg::kResultOk);
    Steinberg::Vst::ParamValue engine = -1.0;
    EXPECT_NE(probe.GetEngineValue(cutoff, &engine), Steinberg::kResultOk) << "no block read it yet";
    EXPECT_NE(probe.WatchEngineValue(*ProductInstrumentRig::ParamId("Next Preset")), Steinberg::kResultOk)
        << "a parameter of the controller alone has no engine value";
    ASSERT_TRUE(mRig.Automate({}) && mRig.Automate({}));
    ASSERT_EQ(probe.GetEngineValue(cutoff, &engine), Steinberg::kResultOk);
    const double before = Value("Filter1_Cutoff");
    ASSERT_GT(std::abs(before - restoredValue), 0.01) << "the two presets' cutoffs differ";
    EXPECT_NEAR(engine, before, 1e-4);

    ASSERT_NO_FATAL_FAILURE(RestoreHeldFromAWorker(saved));
    EXPECT_NEAR(Value("Filter1_Cutoff"), restoredValue, 1e-6) << "the controller answers the restore";
    ASSERT_EQ(probe.GetEngineValue(cutoff, &engine), Steinberg::kResultOk);
    EXPECT_NEAR(engine, before, 1e-4) << "the engine still plays the old value";

    mHold->Release();
    ASSERT_TRUE(Pump([this] { return mRig.Controller().GetProbes().IsPresetLoaderIdle() != 0; }));
    ASSERT_TRUE(mRig.Automate({}) && mRig.Automate({}));
    ASSERT_EQ(probe.GetEngineValue(cutoff, &engine), Steinberg::kResultOk);
    EXPECT_NEAR(engine, restoredValue, 1e-4) << "the engine plays the restored value";
}

TEST_P(StateOrderProduct, ARestoredMidiMappingActsOnTheSoundOnlyAfterTheFade)
{
    BaseController& controller = mRig.Controller();
    const std::uint32_t cutoff = *ProductInstrumentRig::ParamId("Filter1_Cutoff");
    const std::uint32_t resonance = *ProductInstrumentRig::ParamId("Filter1_Resonance");
    // Saved with controller 20 on the cutoff, which then moves to the resonance.
    ASSERT_TRUE(controller.SetMIDICCAssigned(cutoff, 20, 0, 0, false));
    const std::string saved = mRig.SaveState();
    ASSERT_TRUE(controller.SetMIDICCAssigned(resonance, 20, 0, 0, false));
    Steinberg::Vst::ParamID helper = 0;
    ASSERT_EQ(controller.getMidiControllerAssignment(0, 0, 20, helper), Steinberg::kResultOk);
    IEngineValueProbe& probe = controller.GetProbes();
    Steinberg::Vst::ParamValue engine = -1.0;

    mHold->Arm();
    ASSERT_TRUE(mRig.RestoreState(saved));
    ASSERT_TRUE(Pump([this] { return mHold->IsHeld(); }));
    // The old sound plays out under the old mapping.
    ASSERT_EQ(probe.WatchEngineValue(resonance), Steinberg::kResultOk);
    ASSERT_TRUE(mRig.Automate({{helper, 0.9}}) && mRig.Automate({}));
    ASSERT_EQ(probe.GetEngineValue(resonance, &engine), Steinberg::kResultOk);
    EXPECT_NEAR(engine, 0.9, 1e-3) << "controller 20 still drives the resonance";

    mHold->Release();
    ASSERT_TRUE(Pump([this] { return mRig.Controller().GetProbes().IsPresetLoaderIdle() != 0; }));
    // The restore's own values reach the engine first.
    ASSERT_TRUE(mRig.Automate({}) && mRig.Automate({}));
    ASSERT_EQ(probe.WatchEngineValue(cutoff), Steinberg::kResultOk);
    ASSERT_TRUE(mRig.Automate({{helper, 0.1}}) && mRig.Automate({}));
    ASSERT_EQ(probe.GetEngineValue(cutoff, &engine), Steinberg::kResultOk);
    EXPECT_NEAR(engine, 0.1, 1e-3) << "the restored mapping drives the cutoff";
}

// Held as it takes the load, and while it waits for the slots' fade.
INSTANTIATE_TEST_SUITE_P(WorkerHeld, StateOrderProduct, ::testing::Values(1, 12),
                         [](const auto& info) { return info.param == 1 ? "AsItTakesTheLoad" : "WhileTheSlotsFade"; });

} // namespace
} // namespace Corvane::WrapperLib::Test

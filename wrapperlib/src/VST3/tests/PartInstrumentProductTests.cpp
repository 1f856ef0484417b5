// The whole road of a part's instrument: the product initialised over its own
// resources, with a second instrument (its parameter file, its actions file
// and a trellionEngine of its own) beside them, loads a two-part preset whose
// part 1 plays that instrument, synchronously and in the background.

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"
#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IAudioMappingManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ParameterMirrors.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/tests/PartInstrumentContent.h"

#include <juce_events/juce_events.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
namespace fs = std::filesystem;

/** The product's files, its engine and the second instrument, once per
    process: the content description is read once per process and path. */
std::string SharedDataRoot()
{
    static const Corvane::Test::TempFolder folder;
    static const bool written = [] {
        WritePartInstrumentContent(folder, "");
        return true;
    }();
    (void)written;
    return folder.Path();
}

/** The product whose next load on the loader's thread stops where it takes
    part 1's slot until the message thread, asked to, has checked once
    whether values must be queued: a load's hold then crosses a value sent
    straight to a stopped engine, in the one order that could hang. A pause
    of the message thread for the slot the load holds is that hang; this
    controller leaves it by throwing. */
class HeldLoadController : public BaseController
{
public:
    void HoldNextLoad() { mHold = true; }
    void CrossAtNextCheck() { mCross = true; }
    bool IsLoadHeld() const { return mHeld.load(); }
    bool Crossed() const { return mCrossed.load(); }
    bool PausedForTheLoad() const { return mPausedForTheLoad.load(); }
    /** Lets a held load go on (once). */
    void ReleaseLoad() const
    {
        if (!mReleased.exchange(true))
            mRelease.set_value();
    }

    void LockSlotsForLoad(bool lock, std::uint32_t slot) override
    {
        if (lock && slot == 1 && !PluginMessageThread::IsOnMessageThread() && mHold.exchange(false))
        {
            const std::future<void> released = mRelease.get_future();
            mHeld = true;
            released.wait();
        }
        BaseController::LockSlotsForLoad(lock, slot);
        if (!lock && slot == 1)
            mHeld = false;
    }
    bool IsAudioRunning() const override
    {
        const bool running = BaseController::IsAudioRunning();
        if (mHeld.load() && PluginMessageThread::IsOnMessageThread() && mCross.exchange(false))
        {
            // Answered: the load takes its slot before the asker goes on.
            ReleaseLoad();
            EXPECT_TRUE(Corvane::Test::WaitUntil([this] { return GetPlugInsManager()->mSlotLocks[1].load() == 2; }));
            mCrossed = true;
        }
        return running;
    }

protected:
    void WaitPause() override
    {
        if (mHeld.load() && PluginMessageThread::IsOnMessageThread() &&
            GetPlugInsManager()->mSlotLocks[1].load() == 2)
        {
            mPausedForTheLoad = true;
            throw std::runtime_error("the message thread waits for the slot a load holds");
        }
        BaseController::WaitPause();
    }

private:
    std::atomic<bool> mHold{false};
    std::atomic<bool> mHeld{false};
    mutable std::atomic<bool> mCross{false};
    mutable std::atomic<bool> mCrossed{false};
    std::atomic<bool> mPausedForTheLoad{false};
    mutable std::atomic<bool> mReleased{false};
    mutable std::promise<void> mRelease;
};

class PartInstrumentRoad : public ::testing::Test
{
protected:
    PartInstrumentRoad()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        ::setenv("XDG_DATA_HOME", (mUser.Path() + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mUser.Path() + "/config").c_str(), 1);
        Resources::GetInstance().SetSharedDataRoot(SharedDataRoot());
        Resources::GetInstance().SetResourcesFolder("");
        CLog::GetInstance().SetCategoryLevel("description", CLog::kNotice);

        JuceCorvaneLib::PresetData duo;
        duo.id.name = "Duo";
        duo.id.pack = "Bank";
        duo.id.instrumentType = 60;
        duo.id.mode = JuceCorvaneLib::PresetDataId::kModeMulti;
        duo.id.SetPartInstrument(1, kPartInstrument);
        duo.floatValues["_Slot1_Part_Cutoff"] = 0.3f;
        mDuo = mUser.Path() + "/Duo";
        EXPECT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(mDuo, duo));

        JuceCorvaneLib::PresetData solo;
        solo.id.name = "Solo";
        solo.id.pack = "Bank";
        solo.id.instrumentType = 2;
        solo.id.version = "3.0.0";
        solo.floatValues["Global_MasterTune"] = 0.8f;
        mSolo = mUser.Path() + "/Solo";
        EXPECT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(mSolo, solo));

        JuceCorvaneLib::PresetData part;
        part.id.name = "Lead";
        part.id.pack = "Bank";
        part.id.instrumentType = kPartInstrument;
        part.floatValues["Part_Cutoff"] = 0.3f;
        mPart = mUser.Path() + "/Lead";
        EXPECT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(mPart, part));
    }
    ~PartInstrumentRoad() override
    {
        for (auto& controller : mControllers)
            controller->terminate();
        mControllers.clear();
        CLog::GetInstance().SetCategoryLevel("description", CLog::kWarning);
    }

    BaseController& NewInstance() { return Adopt(std::make_unique<BaseController>()); }
    template <typename Controller>
    Controller& Adopt(std::unique_ptr<Controller> controller)
    {
        Controller& adopted = *controller;
        mControllers.push_back(std::move(controller));
        EXPECT_EQ(adopted.initialize(&mHost), Steinberg::kResultOk);
        return adopted;
    }

    /** Loads a preset file as the browser does: on the calling (message)
        thread, or queued for the loader's thread while the message loop runs. */
    static void Load(BaseController& controller, const std::string& path, bool background)
    {
        JuceCorvaneLib::IPresetManager& presets = *controller.GetPresetManager();
        JuceCorvaneLib::PresetLoadRequest request;
        request.path = path;
        request.instrumentType = 2;
        request.async = background ? 1 : 0;
        const auto& loader = dynamic_cast<const AsyncPresetLoader&>(presets.GetLoader());
        presets.LoadPreset(request);
        const std::string name = fs::path(path).filename().string();
        // The load ends once "current preset changed" went out. The same
        // preset may be current already: a queued request is not yet served.
        EXPECT_TRUE(Corvane::Test::WaitUntil([&] {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
            return presets.GetCurrentPresetId().name == name && loader.GetQueuedCount() == 0 && !loader.IsLoading() &&
                   !controller.IsPresetLoading();
        }, std::chrono::seconds(30))) << "the load of " << name << " ended";
    }

    /** Loads a single preset into part 1 on the loader's thread, as the
        browser does for a part, and waits until it is announced. */
    static void LoadIntoPartOne(BaseController& controller, const std::string& path)
    {
        AskForPartOne(controller, path);
        WaitForLoads(controller);
    }
    static void AskForPartOne(BaseController& controller, const std::string& path)
    {
        JuceCorvaneLib::PresetLoadRequest request;
        request.path = path;
        request.instrumentType = 2;
        request.slot = 1;
        request.async = 1;
        controller.GetPresetManager()->LoadPreset(request);
    }
    static void WaitForLoads(BaseController& controller)
    {
        const auto& loader = dynamic_cast<const AsyncPresetLoader&>(controller.GetPresetManager()->GetLoader());
        EXPECT_TRUE(Corvane::Test::WaitUntil([&] {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
            return loader.GetQueuedCount() == 0 && !loader.IsLoading() && !controller.IsPresetLoading();
        }, std::chrono::seconds(30))) << "the loads ended";
    }

    /** Part 1 plays the second instrument: its parameters with the preset's
        value, its forcer and its own engine. */
    static void ExpectPartInPlace(BaseController& controller)
    {
        const InstrumentSlot& part = controller.GetLiveSet().GetSlot(1);
        ASSERT_EQ(part.mInstrumentId, kPartInstrument);
        const auto cutoff = GetParamIdFromName(kPartInstrument, 1, "Part_Cutoff");
        const auto hold = GetParamIdFromName(kPartInstrument, 1, "Part_Hold");
        ASSERT_TRUE(cutoff && hold);
        EXPECT_FLOAT_EQ(controller.GetParamFloatValue(*cutoff), 0.3f);
        EXPECT_EQ(part.mActions.size(), 1u);
        controller.SetParamValue(ParamOrigin::kSystem, *hold, ParamValue(0.2f));
        EXPECT_EQ(controller.GetParamFloatValue(*hold), 1.0f) << "the forcer holds it";

        // The mapping index built for the part is the one in service.
        const MappingSlot& mapping = dynamic_cast<ParamMappingMgr&>(controller.GetParamMappingManager()).GetSlot(1);
        EXPECT_EQ(mapping.mInstrumentType, kPartInstrument);

        const PlugInsManager& engines = *controller.GetPlugInsManager();
        ASSERT_EQ(engines.mActiveSlots.size(), 3u);
        EXPECT_TRUE(engines.mActiveSlots[1].HoldsEngine());
        EXPECT_EQ(engines.mActiveSlots[1].mProcessorId, 1);
        EXPECT_FALSE(engines.mActiveSlots[1].mNeedsBinding);
        EXPECT_FALSE(engines.mStagedSlots[1].HoldsEngine());
    }

    /** Part 1 loaded again and again, in the background and on the message
        thread (a part, then a single preset or a two-part one), while a
        host's thread makes the call (given its round) until the loads end. */
    void LoadPartsWhileAHostThreadCalls(BaseController& controller, const std::function<bool(int)>& call)
    {
        Load(controller, mDuo, false);
        std::atomic<bool> stop{false};
        std::atomic<int> answered{0};
        std::thread host([&] {
            for (int round = 0; !stop.load(); ++round)
                answered += call(round) ? 1 : 0;
        });
        for (int load = 0; load < 6; ++load)
        {
            LoadIntoPartOne(controller, mPart);
            Load(controller, load % 2 == 0 ? mSolo : mDuo, false);
        }
        LoadIntoPartOne(controller, mPart);
        stop = true;
        host.join();
        EXPECT_GT(answered.load(), 0);
        ExpectPartInPlace(controller);
    }

    long ParameterFileReads() const
    {
        const auto lines = mLog.Lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Parsing processor contents file ") != std::string::npos &&
                   line.find(std::string(kPartName) + ".xml") != std::string::npos;
        });
    }

    Corvane::Test::TempFolder mUser;
    Corvane::Test::CapturingLogSink mLog;
    Steinberg::Vst::HostApplication mHost;
    std::vector<std::unique_ptr<BaseController>> mControllers;
    std::string mDuo;
    std::string mSolo;
    std::string mPart;
};

TEST_F(PartInstrumentRoad, APresetPutsASecondInstrumentIntoPartOne)
{
    BaseController& controller = NewInstance();
    // A content with parts: the part runs, the idle record and three slots' queues.
    EXPECT_EQ(controller.GetMixer()->CountRunRecords(), 4u);
    EXPECT_EQ(controller.GetProcessDataManager()->CountSlotQueues(), 3u);
    Load(controller, mDuo, false);
    ExpectPartInPlace(controller);

    Load(controller, mSolo, false);
    EXPECT_EQ(controller.GetLiveSet().GetSlot(1).mInstrumentId, 0) << "a single preset empties the parts";
    EXPECT_EQ(dynamic_cast<ParamMappingMgr&>(controller.GetParamMappingManager()).GetSlot(1).mInstrumentType, 0);
    EXPECT_FALSE(controller.GetPlugInsManager()->mActiveSlots[1].HoldsEngine());

    Load(controller, mDuo, true);
    ExpectPartInPlace(controller);

    BaseController& second = NewInstance();
    Load(second, mDuo, false);
    ExpectPartInPlace(second);
    EXPECT_EQ(ParameterFileReads(), 1) << "one read for the process";
}

TEST_F(PartInstrumentRoad, ALoadRunsItsOnLoadResetsAndLeavesThePresetUnmodified)
{
    BaseController& controller = NewInstance();
    const auto tune = GetParamIdFromName(controller.GetSlotInstrument(0), 0, "Global_MasterTune");
    ASSERT_TRUE(tune);
    for (const bool background : {false, true})
    {
        SCOPED_TRACE(background ? "background load" : "load on the message thread");
        controller.GetPresetManager()->SetModified(true);
        Load(controller, mSolo, background);
        EXPECT_FLOAT_EQ(controller.GetParamFloatValue(*tune), 0.5f) << "the preset's 0.8, reset while loading";
        EXPECT_FALSE(controller.GetPresetManager()->IsModified());
        EXPECT_FALSE(controller.IsPresetLoading());
    }
}

TEST_F(PartInstrumentRoad, APartLoadedInTheBackgroundIsBuiltAsideAndThenGoesLive)
{
    BaseController& controller = NewInstance();
    Load(controller, mSolo, false);
    ASSERT_EQ(controller.GetLiveSet().GetSlot(1).mInstrumentId, 0);

    LoadIntoPartOne(controller, mPart);
    ExpectPartInPlace(controller);
    EXPECT_EQ(controller.GetLoadingSet().GetSlot(1).mInstrumentId, 0) << "the former, empty part waits aside";

    // The same instrument again: the load writes new parameters, never the
    // ones the host, the editor and the engine use meanwhile.
    const auto cutoff = GetParamIdFromName(kPartInstrument, 1, "Part_Cutoff");
    ASSERT_TRUE(cutoff);
    controller.SetParamValue(ParamOrigin::kSystem, *cutoff, ParamValue(0.9f));
    const std::size_t index = GetIdInInstrument(*cutoff);
    const BaseParameter* played = controller.GetLiveSet().GetSlot(1).mVstParameters.at(index).get();
    LoadIntoPartOne(controller, mPart);
    ExpectPartInPlace(controller);
    EXPECT_NE(controller.GetLiveSet().GetSlot(1).mVstParameters.at(index).get(), played);
    ASSERT_EQ(controller.GetLoadingSet().GetSlot(1).mVstParameters.at(index).get(), played);
    EXPECT_FLOAT_EQ(played->GetValue().GetFloat(), 0.9f) << "the live part was not written by the load";
}

TEST_F(PartInstrumentRoad, AnEditSentStraightToAStoppedPartReturnsWhileALoadTakesThePartAndTheLoadCompletes)
{
    HeldLoadController& controller = Adopt(std::make_unique<HeldLoadController>());
    Load(controller, mDuo, false); // part 1 plays the second instrument's engine
    const auto cutoff = GetParamIdFromName(kPartInstrument, 1, "Part_Cutoff");
    ASSERT_TRUE(cutoff);

    controller.HoldNextLoad();
    AskForPartOne(controller, mPart);
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        return controller.IsLoadHeld();
    }, std::chrono::seconds(30))) << "the load held";
    // No block runs: the editor's value goes straight to part 1's engine,
    // unless the load has the slot.
    controller.CrossAtNextCheck();
    bool returned = false;
    try
    {
        returned = controller.SetParamValue(ParamOrigin::kFirstEditor, *cutoff, ParamValue(0.6f));
    }
    catch (const std::exception& e)
    {
        ADD_FAILURE() << e.what();
    }
    controller.ReleaseLoad();
    EXPECT_TRUE(controller.Crossed()) << "the load took the slot between the check and the edit's turn";
    EXPECT_TRUE(returned);
    EXPECT_FALSE(controller.PausedForTheLoad());

    WaitForLoads(controller);
    ExpectPartInPlace(controller);
}

// A host's thread calls the controller again and again while the user's
// loads rebuild part 1, in the background and on the message thread: under
// the sanitizers, no read of a slot's parameters or engines meets their
// rebuild.
TEST_F(PartInstrumentRoad, PartLoadsWhileAHostThreadSavesStatesFreeNothingItReads)
{
    BaseController& controller = NewInstance();
    LoadPartsWhileAHostThreadCalls(controller, [&controller](int) {
        Steinberg::MemoryStream state;
        return controller.getState(&state) == Steinberg::kResultOk && state.getSize() > 0;
    });
}

TEST_F(PartInstrumentRoad, PartLoadsWhileAHostThreadSetsProcessingUpMeetNoneOfItsReads)
{
    BaseController& controller = NewInstance();
    LoadPartsWhileAHostThreadCalls(controller, [&controller](int round) {
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512,
                                           round % 2 == 0 ? 48000.0 : 44100.0};
        return controller.setupProcessing(setup) == Steinberg::kResultOk;
    });
}

TEST_F(PartInstrumentRoad, APresetWithoutMacrosGetsTheDefaultsWhichTheHostPlays)
{
    BaseController& controller = NewInstance();
    Load(controller, mSolo, false);
    const std::int32_t product = controller.GetSlotInstrument(0);
    const auto id = [product](const char* name) { return GetParamIdFromName(product, 0, name).value(); };
    const auto bytes = [&controller](std::uint32_t param) {
        const void* data = nullptr;
        std::size_t size = 0;
        controller.GetParamInterface(param).GetValue().GetData(data, size);
        return std::string(static_cast<const char*>(data), size);
    };
    const auto holder = [&bytes](std::uint32_t param) {
        const std::string data = bytes(param);
        std::int32_t value = -1;
        if (data.size() >= sizeof(value))
            std::memcpy(&value, data.data(), sizeof(value));
        return value;
    };
    EXPECT_EQ(std::string(bytes(id("__Macro1_Name")).c_str()), "Brightness");
    EXPECT_EQ(std::string(bytes(id("__Macro4_Name")).c_str()), "Movement");
    EXPECT_EQ(holder(id("Macro1_Mapped1")), static_cast<std::int32_t>(id("Filter1_Cutoff")));
    EXPECT_EQ(holder(id("Macro1_Mapped2")), static_cast<std::int32_t>(id("Filter2_Cutoff")));
    EXPECT_EQ(holder(id("Macro1_Mapped3")), -1);
    EXPECT_FALSE(mLog.Contains("macro parameters defined in the XML")) << "the content's macros are the four named";

    // The audio side holds the loaded mappings before any other parameter
    // changes: the host's first automation of the macro reaches the cutoff.
    {
        const InstrumentParamDesc& descriptors = *FindInstrumentParamDesc(product);
        ParameterMirrors mirrors;
        mirrors.Resize(0, descriptors.mVstParamDescriptors.size(), descriptors.mInternalParamDescriptors.size());
        MappedChangeList sources;
        MappedChangeList changes;
        sources.reserve(256);
        changes.reserve(256);
        MappingScratchMap first;
        MappingScratchMap second;
        IAudioMappingManager& audio = *controller.GetAudioMappingManager();
        audio.TakeMappingsChanged();
        audio.CopySourceList(sources);
        audio.ComputeMappedChanges(id("__Macro1"), 1.0f, mirrors, changes, sources, first, second);
        EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                                [&](const MappedChange& change) { return change.mId == id("Filter1_Cutoff"); }));
    }

    // The host's macro moves the cutoff with it (the engine hears the cutoff only).
    controller.SetParamValue(ParamOrigin::kHost, id("__Macro1"), ParamValue(1.0f));
    const float opened = controller.GetParamFloatValue(id("Filter1_Cutoff"));
    controller.SetParamValue(ParamOrigin::kHost, id("__Macro1"), ParamValue(0.0f));
    EXPECT_LT(controller.GetParamFloatValue(id("Filter1_Cutoff")), opened - 0.1f);
}

TEST_F(PartInstrumentRoad, AClickInAssignModeJoinsAControlToTheEditedMacro)
{
    BaseController& controller = NewInstance();
    Load(controller, mSolo, false);
    const std::int32_t product = controller.GetSlotInstrument(0);
    const auto id = [product](const char* name) { return GetParamIdFromName(product, 0, name).value(); };
    const auto holder = [&controller](std::uint32_t param) {
        const void* data = nullptr;
        std::size_t size = 0;
        controller.GetParamInterface(param).GetValue().GetData(data, size);
        std::int32_t value = -1;
        if (data != nullptr && size >= sizeof(value))
            std::memcpy(&value, data, sizeof(value));
        return value;
    };
    auto& manager = dynamic_cast<ParamMappingMgr&>(controller.GetParamMappingManager());
    // "Movement" moves LFO 1's rate only: its second place is free.
    manager.SetEditedMacroIndex(3);
    ASSERT_EQ(holder(id("Macro4_Mapped2")), -1);

    // Neither a macro nor a MIDI helper joins it.
    manager.SetMappingMode(true);
    controller.SetLastSelectedParameterId(id("__Macro1"), false, false);
    controller.SetLastSelectedParameterId(id("VST3_CtrlModWheel"), false, false);
    EXPECT_EQ(holder(id("Macro4_Mapped2")), -1);
    EXPECT_TRUE(manager.IsAssignModeOn());

    controller.SetLastSelectedParameterId(id("Lfo2_Rate"), false, false);
    EXPECT_EQ(holder(id("Macro4_Mapped2")), static_cast<std::int32_t>(id("Lfo2_Rate")));
    EXPECT_FALSE(manager.IsAssignModeOn()) << "one click, one destination";

    const float rate = controller.GetParamFloatValue(id("Lfo2_Rate"));
    controller.SetParamValue(ParamOrigin::kHost, id("__Macro4"), ParamValue(1.0f));
    EXPECT_GT(controller.GetParamFloatValue(id("Lfo2_Rate")), rate + 0.1f) << "the macro now moves it";
}

TEST_F(PartInstrumentRoad, APartsOwnMacroMovesThePartInTheControllerAndItsEngine)
{
    BaseController& controller = NewInstance();
    Load(controller, mDuo, false); // two parts; the second instrument's descriptors are read
    const auto macro = GetParamIdFromName(kPartInstrument, 1, "__Macro1");
    const auto holder = GetParamIdFromName(kPartInstrument, 1, "Macro1_Mapped1");
    const auto cutoff = GetParamIdFromName(kPartInstrument, 1, "Part_Cutoff");
    ASSERT_TRUE(macro && holder && cutoff);

    // A part's preset keeps its macro's destination as the part's own id.
    JuceCorvaneLib::PresetData part;
    part.id.name = "Lead Macro";
    part.id.pack = "Bank";
    part.id.instrumentType = kPartInstrument;
    part.floatValues["Part_Cutoff"] = 0.3f;
    const auto stored = static_cast<std::int32_t>(*cutoff);
    part.stringValues["Macro1_Mapped1"] = std::string(reinterpret_cast<const char*>(&stored), sizeof(stored));
    const std::string path = mUser.Path() + "/Lead Macro";
    ASSERT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(path, part));

    LoadIntoPartOne(controller, path);
    ExpectPartInPlace(controller);
    EXPECT_FALSE(mLog.Contains("macro parameters defined in the XML")) << "the part declares the product's four";

    // The engine hears what the controller queued in the host's next block.
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, 48000.0};
    ASSERT_EQ(controller.setupProcessing(setup), Steinberg::kResultOk);
    ASSERT_EQ(controller.setActive(true), Steinberg::kResultOk);
    const auto engineCutoff = [&controller]() {
        PlugInHandler& engine = *controller.GetPlugInsManager()->mActiveSlots[1].mHandler;
        const auto id = engine.FindParameterId("FREQ_FILTRE1");
        float value = -1.0f;
        EXPECT_TRUE(id && engine.GetParameter(*id, value));
        return value;
    };
    std::vector<float> left(512);
    std::vector<float> right(512);
    const auto flush = [&] {
        float* channels[] = {left.data(), right.data()};
        Steinberg::Vst::AudioBusBuffers output;
        output.numChannels = 2;
        output.channelBuffers32 = channels;
        Steinberg::Vst::ProcessData data;
        data.numSamples = 512;
        data.numOutputs = 1;
        data.outputs = &output;
        EXPECT_EQ(controller.process(data), Steinberg::kResultOk);
    };
    flush();
    const float before = engineCutoff();

    controller.SetParamValue(ParamOrigin::kFirstEditor, *macro, ParamValue(1.0f));
    const float moved = controller.GetParamFloatValue(*cutoff);
    EXPECT_GT(moved, 0.3f + 0.1f) << "the macro drives the part's cutoff";
    flush();
    EXPECT_GT(engineCutoff(), before + 0.05f) << "and part 1's engine follows";

    controller.SetParamValue(ParamOrigin::kFirstEditor, *macro, ParamValue(0.0f));
    EXPECT_NEAR(controller.GetParamFloatValue(*cutoff), 0.3f, 1e-4f) << "0 restores the base";
    flush();
    EXPECT_NEAR(engineCutoff(), before, 1e-4f);
    controller.setActive(false);
}

} // namespace
} // namespace Corvane::WrapperLib::Test

// The hardware keyboards on a two-part rig: the product's content with the
// second instrument of the part-instrument tests beside it, plus the part
// controls a two-part instrument declares ("MapControllerTab",
// "SplitPointMode", "ControlPartShortcuts"), the product's controllers file
// and a screen file whose held button drives the split and part shortcuts.
// The real shell, bridge, owner adapter, mapping manager and browser
// controller; frames read on recording ports, timers fired by hand.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/VST3/tests/PartInstrumentContent.h"
#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "testsupport/WaitUntil.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/OutputHWManager.h"
#include "wrapperlib/src/Midi/TSE3Browser.h"
#include "wrapperlib/src/Midi/tests/CapturePorts.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/ControllerOutputHWOwner.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PresetManager.h"
#include "wrapperlib/src/VST3/tests/KeyboardPortSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

using Frame = std::vector<std::uint8_t>;
using Selection = std::pair<std::int32_t, std::int32_t>;

// The essential keyboard's values and lights (patchid_setvalues of the
// product's controllers file): its screen buttons' lights 32-35, its part light 36.
constexpr std::uint8_t kEssentialValues = 0x31;
constexpr int kPartLight = 36;
constexpr std::int64_t kClock = 1'000'000'000;

/** The part controls of a two-part instrument, at the end of the product's
    internal section. */
constexpr const char* kPartControls = R"(
    <param name="MapControllerTab" transmittedtoprocessor="0" savedinstate="0" savedinpreset="0"
           notsetmodified="1" ignoreonload="1" defaultvalnorm="0"/>
    <param name="SplitPointMode" transmittedtoprocessor="0" savedinstate="0" savedinpreset="0"
           notsetmodified="1" ignoreonload="1" defaultvalnorm="0"/>
    <param name="ControlPartShortcuts" transmittedtoprocessor="0" savedinstate="0" savedinpreset="0"
           notsetmodified="1" ignoreonload="1" defaultvalnorm="0"/>
)";

/** The third-generation keyboard's screens for a two-part instrument: its
    browser and one screen button which, held, asks for the split point and
    gives the keyboard's shortcuts to part 2. */
constexpr const char* kShortcutScreens = R"xml(<?xml version="1.0" encoding="utf-8"?>
<rootnode>
  <syxcomponents>
    <ts3_browser title="Browser">
      <ts3_button title="ShortcutsButton" index="6" text="SPLIT"/>
    </ts3_browser>
  </syxcomponents>
  <actions>
    <connect signal="ButtonPressed" src="ShortcutsButton" slot="SplitShortcutPressed" dest="Browser"/>
    <connect signal="ButtonPressed" src="ShortcutsButton" slot="PartShortcutPressed(1, $1)" dest="Browser"/>
  </actions>
</rootnode>
)xml";

/** The rig's files, once per process: the content is read once per process
    and path. */
std::string SharedDataRoot()
{
    static const Corvane::Test::TempFolder folder;
    static const bool written = [] {
        const std::string product = WritePartInstrumentContent(folder, kPartControls);
        const std::string resources = TRELLION_RESOURCES_DIR;
        for (const char* midi : {"plugin.prefmidi.xml", "controllers/controllers.prefmidi.xml"})
            folder.WriteFile(product + midi, ReadTextFile(resources + "/" + midi));
        folder.WriteFile(product + "controllers/browser/Tastera mk3-generated.xml", kShortcutScreens);
        return true;
    }();
    (void)written;
    return folder.Path();
}

/** The product's mapping manager, noting every hardware slot selection it receives. */
class SlotSelectionNotingMapping : public ParamMappingMgr
{
public:
    using ParamMappingMgr::ParamMappingMgr;
    void ProcessHwSelectSlotEvent(std::int32_t current, std::int32_t next) override
    {
        mSelections.emplace_back(current, next);
        ParamMappingMgr::ProcessHwSelectSlotEvent(current, next);
    }
    std::vector<Selection> mSelections;
};

/** The controller over recording ports, the keyboards plugged in, the
    bridge on hand-fired timers. */
class PartsRigController : public RigController
{
public:
    PartsRigController()
    {
        auto mapping = std::make_unique<SlotSelectionNotingMapping>(*this, mMidiConfigManager, mDescProxy);
        mMapping = mapping.get();
        mMappingManager = std::move(mapping);
        PrepareAudioMappingManager();
    }

    std::shared_ptr<SentLog> mSent = std::make_shared<SentLog>();
    SlotSelectionNotingMapping* mMapping = nullptr;

protected:
    void AdjustOutputMidiEnvironment(OutputMidiEnvironment& environment) override
    {
        RigController::AdjustOutputMidiEnvironment(environment);
        auto sent = mSent;
        environment.mMakeLibraryFactory =
            [sent](std::function<void(std::uint8_t)>) -> std::unique_ptr<IMidiOutputPortFactory> {
            return std::make_unique<CaptureFactory>(sent);
        };
        environment.mOutputDeviceNames = [] {
            return std::vector<std::string>{"Tastera mk3", "Tastera Essential mk3"};
        };
        environment.mSteadyNanos = [] { return kClock; };
        environment.mManualTimer = true;
    }
    std::unique_ptr<IOutputHWManager> CreateOutputHWManager() override
    {
        OutputHWEnvironment environment;
        environment.mSteadyNanos = [] { return kClock; };
        environment.mManualTimers = true;
        return std::make_unique<OutputHWManager>(std::make_unique<ControllerOutputHWOwner>(*this), environment);
    }
};

class KeyboardParts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Corvane::Test::PrepareXDisplayForJuce();
        ::setenv("XDG_DATA_HOME", (mUser.Path() + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mUser.Path() + "/config").c_str(), 1);
        Resources::GetInstance().SetSharedDataRoot(SharedDataRoot());
        Resources::GetInstance().SetResourcesFolder("");
        // Made once the product's files are found where it looks for them.
        mOwned = std::make_unique<PartsRigController>();
        ASSERT_EQ(Controller().initialize(&mHost), Steinberg::kResultOk);
        mPresets = dynamic_cast<PresetManager*>(Controller().GetPresetManager());
        ASSERT_NE(mPresets, nullptr);
        mBrowser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(mPresets->FindPresetBrowserController());
        ASSERT_NE(mBrowser, nullptr);
        ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return mBrowser->IsPopulationTaskFinished(); }));
        ASSERT_TRUE(ProductInstrumentRig::PumpUntil([&] { return !mBrowser->HasPopulationTask(); }, *mBrowser));
        mBrowser->CheckDatabasePopulated();

        // A user preset whose two parts play the second instrument. The
        // product's browser lists only its own instrument's presets: the
        // keyboard browses an empty list.
        JuceCorvaneLib::PresetData pair;
        pair.id.name = "Pair";
        pair.id.pack = "Bank";
        pair.id.instrumentType = 60;
        pair.id.mode = JuceCorvaneLib::PresetDataId::kModeMulti;
        pair.id.SetPartInstrument(1, kPartInstrument);
        pair.id.SetPartInstrument(2, kPartInstrument);
        const std::string path = pair.id.GetPresetFilePath(
            mPresets->GetPresetsRoot() + JuceCorvaneLib::GetInstrumentFullName(2, true) + "/", false);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(path, pair));
        JuceCorvaneLib::PresetLoadRequest request;
        request.path = path;
        request.instrumentType = 2;
        mPresets->LoadPreset(request);
        const auto& loader = dynamic_cast<const AsyncPresetLoader&>(mPresets->GetLoader());
        ASSERT_TRUE(ProductInstrumentRig::PumpUntil(
            [&] {
                return mPresets->GetCurrentPresetId().name == "Pair" && loader.GetQueuedCount() == 0 &&
                       !loader.IsLoading() && !Controller().IsPresetLoading();
            },
            *mBrowser));
        ASSERT_TRUE(mPresets->GetCurrentPresetId().IsTwoPart());
        ASSERT_EQ(Controller().GetLiveSet().GetSlot(2).mInstrumentId, kPartInstrument);
    }
    void TearDown() override
    {
        if (mOwned != nullptr)
            mOwned->terminate();
    }

    OutputMidiManager& Output() { return *Controller().GetOutputMidi(); }
    OutputHWManager& Bridge() { return dynamic_cast<OutputHWManager&>(*Controller().GetOutputHWManagerPtr()); }
    const std::vector<Selection>& Selections() const { return mOwned->mMapping->mSelections; }

    std::uint32_t Vst(std::string_view name)
    {
        return *Controller().GetReservedVstParamId(FindNameIndex(kReservedVstParamNames, name), 0);
    }
    std::uint32_t Known(std::string_view name)
    {
        const auto id = Controller().GetWellKnownParamIdByName(name, 0);
        EXPECT_TRUE(id.has_value()) << name;
        return id.value_or(0);
    }
    float Value(std::uint32_t id) { return Controller().GetParamInterface(id).GetValue().GetFloat(); }
    /** A screen button pressed and released, as the keyboard's MIDI input makes it. */
    void Press(std::string_view button)
    {
        Hold(button, true);
        Hold(button, false);
    }
    void Hold(std::string_view button, bool down)
    {
        ASSERT_TRUE(Controller().SetParamValue(ParamOrigin::kMidiController, Vst(button), down ? 1.0f : 0.0f));
    }

    void Choose(const std::string& device)
    {
        ASSERT_TRUE(Output().SelectControllerForInputDevice(device));
        ASSERT_EQ(Output().GetCurrentControllerName(), device);
        ASSERT_TRUE(Output().HasOpenOutputPort());
    }

    /** The frames sent since the last call, the bridge's light refresh run first. */
    std::vector<Frame> Sent()
    {
        if (Bridge().IsTimerActive(OutputHWManager::kLedsTimer))
            Bridge().timerCallback(OutputHWManager::kLedsTimer);
        return DrainFrames(Bridge(), Output(), *Controller().mSent);
    }
    /** The light frames to the device (its values' sub-command 10): (item, value) each. */
    static std::vector<std::pair<int, int>> Lights(const std::vector<Frame>& frames, std::uint8_t device)
    {
        std::vector<std::pair<int, int>> lights;
        for (const Frame& frame : frames)
            if (frame.size() == 12 && frame[4] == 0x7F && frame[5] == 0x42 && frame[6] == 0x02 && frame[7] == device &&
                frame[8] == 0x10)
                lights.emplace_back(frame[9], frame[10]);
        return lights;
    }
    /** The part light's last state on the port, -1 without a frame. */
    static int PartLight(const std::vector<Frame>& frames)
    {
        int state = -1;
        for (const auto& [item, value] : Lights(frames, kEssentialValues))
            if (item == kPartLight)
                state = value;
        return state;
    }
    /** The part light's state as the instrument holds it (7 items). */
    int PartLightValue() { return static_cast<int>(std::lround(Value(Known("HardwarePartLEDControl")) * 7.0f)); }

    Corvane::Test::TempFolder mUser;
    Steinberg::Vst::HostApplication mHost;
    std::unique_ptr<PartsRigController> mOwned;
    PartsRigController& Controller() { return *mOwned; }
    PresetManager* mPresets = nullptr;
    JuceCorvaneLib::PresetBrowserController* mBrowser = nullptr;
};

TEST_F(KeyboardParts, AddingOrReplacingAPartSelectsItsSlotForTheMappingAndTheLightFollows)
{
    Choose("Tastera Essential mk3");
    Sent();

    // The keyboard's controls drive part 2: the tab follows, and the
    // essential keyboard controls that part.
    const std::uint32_t tab = Known("MapControllerTab");
    Bridge().SetControlledSlot(2);
    EXPECT_NEAR(Value(tab), 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(Bridge().GetEssentialStateId(), TSE3Browser::kControllingPart);
    EXPECT_EQ(PartLight(Sent()), 3) << "full multi, part 2 controlled";
    EXPECT_TRUE(Selections().empty());

    // "P2": adding or replacing part 2 selects its slot for the mapping. The
    // product's browser controller declines the selection: the tab stays.
    Press("HardwareDisplayControl2");
    EXPECT_EQ(Bridge().GetEssentialStateId(), TSE3Browser::kAddingOrReplacingPart);
    EXPECT_EQ(Selections(), (std::vector<Selection>{{2, 2}}));
    EXPECT_NEAR(Value(tab), 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(PartLight(Sent()), 4) << "a part being chosen";
    EXPECT_EQ(PartLightValue(), 4);

    // Back to browsing presets: the selection is released.
    Press("HardwareDisplayControl2");
    EXPECT_EQ(Bridge().GetEssentialStateId(), TSE3Browser::kBrowsingPresets);
    EXPECT_EQ(Selections(), (std::vector<Selection>{{2, 2}, {0, 0}}));
    EXPECT_EQ(PartLight(Sent()), 3);
    EXPECT_EQ(PartLightValue(), 3);

    // Part 1, then part 2 again, and "P2": the first screen button then
    // opens the filters for that part, which keep its slot selected, and
    // lights the four buttons.
    Bridge().SetControlledSlot(1);
    Bridge().SetControlledSlot(2);
    ASSERT_EQ(Bridge().GetEssentialStateId(), TSE3Browser::kControllingPart);
    Press("HardwareDisplayControl2");
    ASSERT_EQ(Bridge().GetEssentialStateId(), TSE3Browser::kAddingOrReplacingPart);
    Sent();
    Press("HardwareDisplayControl1");
    EXPECT_EQ(Bridge().GetEssentialStateId(), TSE3Browser::kBrowsingFilters);
    EXPECT_EQ(Selections(), (std::vector<Selection>{{2, 2}, {0, 0}, {2, 2}}));
    const std::vector<std::pair<int, int>> lights = Lights(Sent(), kEssentialValues);
    for (int item = 32; item <= 35; ++item)
        EXPECT_NE(std::find(lights.begin(), lights.end(), std::make_pair(item, 1)), lights.end()) << item;
    EXPECT_NE(std::find(lights.begin(), lights.end(), std::make_pair(32, 2)), lights.end()) << "held while pressed";
}

TEST_F(KeyboardParts, AHeldScreenButtonAsksForTheSplitPointAndGivesTheShortcutsToAPart)
{
    Choose("Tastera mk3");
    ASSERT_NE(Bridge().GetSysexBrowser(), nullptr) << "the fixture's screen file reads";
    const std::uint32_t split = Known("SplitPointMode");
    const std::uint32_t shortcuts = Known("ControlPartShortcuts");
    ASSERT_EQ(Value(split), 0.0f);
    ASSERT_EQ(Value(shortcuts), 0.0f);

    Hold("HardwareDisplayControl7", true);
    EXPECT_EQ(Value(split), 1.0f);
    EXPECT_EQ(Value(shortcuts), 1.0f);
    Hold("HardwareDisplayControl7", false);
    EXPECT_EQ(Value(split), 0.0f);
    EXPECT_EQ(Value(shortcuts), 0.0f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test

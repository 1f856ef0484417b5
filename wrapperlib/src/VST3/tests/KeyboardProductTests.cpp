// The hardware keyboards as the product drives them: the product's content,
// controllers file and screen file, the factory presets in a fresh library,
// the shell's own bridge and output manager over recording ports, and what
// reaches each keyboard's port as SysEx frames. Timers are fired by hand.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "jucecorvanelib/src/PresetBrowser/NavigationNode.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SaveRequest.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/WaitUntil.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3BrowseFiltersScreen.h"
#include "wrapperlib/src/Midi/OutputHWManager.h"
#include "wrapperlib/src/Midi/tests/CapturePorts.h"
#include "wrapperlib/src/VST3/tests/KeyboardPortSupport.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/ControllerOutputHWOwner.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PresetManager.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

using Frame = std::vector<std::uint8_t>;
using JuceCorvaneLib::NavigationNode;

// The device bytes of the product's controllers file: its displays
// (patchid_global) and its values and lights (patchid_setvalues).
constexpr std::uint8_t kTastera = 0x22;
constexpr std::uint8_t kTasteraValues = 0x21;
constexpr std::uint8_t kEssentialValues = 0x31;
constexpr std::uint8_t kPocketa = 0x42;
constexpr std::int64_t kClock = 1'000'000'000;

/** The product's controller over recording ports, the keyboards plugged in,
    and the bridge on hand-fired timers. */
class KeyboardRigController : public RigController
{
public:
    std::shared_ptr<SentLog> mSent = std::make_shared<SentLog>();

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
            return std::vector<std::string>{"Tastera mk3", "Tastera Essential mk3", "Pocketa 3"};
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

class KeyboardProduct : public ::testing::Test
{
protected:
    KeyboardProduct() : mRig(false)
    {
        mRig.mMakeController = [] { return std::make_unique<KeyboardRigController>(); };
    }

    void SetUp() override
    {
        ASSERT_TRUE(mRig.Start());
        mPresets = dynamic_cast<PresetManager*>(Controller().GetPresetManager());
        ASSERT_NE(mPresets, nullptr);
        mBrowser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(mPresets->FindPresetBrowserController());
        ASSERT_NE(mBrowser, nullptr);
        ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return mBrowser->IsPopulationTaskFinished(); }));
        ASSERT_TRUE(PumpUntil([&] { return !mBrowser->HasPopulationTask(); }));
        mBrowser->CheckDatabasePopulated();
        ASSERT_EQ(Current(), "Init");
    }

    template <typename Predicate>
    bool PumpUntil(Predicate predicate)
    {
        return ProductInstrumentRig::PumpUntil(predicate, *mBrowser);
    }

    /** An empty file of the user's bank in the library, as a save leaves
        one there (the browser lists only files inside the library). */
    std::string LibraryFile(const std::string& name)
    {
        return mRig.Folder().WriteFile("user/Corvane/" + Resources::GetInstance().GetModuleBaseName() +
                                           "/preset/Trellion 3/User/" + name,
                                       "");
    }
    BaseController& Controller() { return mRig.Controller(); }
    KeyboardRigController& Keys() { return static_cast<KeyboardRigController&>(mRig.Controller()); }
    OutputMidiManager& Output() { return *Keys().GetOutputMidi(); }
    OutputHWManager& Bridge() { return dynamic_cast<OutputHWManager&>(*Controller().GetOutputHWManagerPtr()); }
    std::string Current() const { return mPresets->GetCurrentPresetId().name; }
    bool Idle() const
    {
        return mPresets->GetAsyncLoader().GetQueuedCount() == 0 && !mPresets->GetLoader().IsLoading() &&
               !mPresets->IsFinishingApplication();
    }

    std::uint32_t Vst(std::string_view name)
    {
        return *Controller().GetReservedVstParamId(FindNameIndex(kReservedVstParamNames, name), 0);
    }
    std::uint32_t Internal(std::string_view name)
    {
        return *Controller().GetReservedInternalParamId(FindNameIndex(kReservedInternalParamNames, name), 0);
    }
    std::uint32_t Known(std::string_view name) { return *Controller().GetWellKnownParamIdByName(name, 0); }
    /** A change as the keyboard's MIDI input makes it. */
    void Change(std::uint32_t id, float value)
    {
        ASSERT_TRUE(Controller().SetParamValue(ParamOrigin::kMidiController, id, value)) << id;
    }
    float Value(std::uint32_t id) { return Controller().GetParamInterface(id).GetValue().GetFloat(); }
    void Press(std::string_view button)
    {
        Change(Vst(button), 1.0f);
        Change(Vst(button), 0.0f);
    }
    void BrowseOneStep() { Change(Vst("Browse Preset"), 65.0f / 127.0f); }

    /** The keyboard, found by its device name, becomes the current one. */
    void Choose(const std::string& device)
    {
        ASSERT_TRUE(Output().SelectControllerForInputDevice(device));
        ASSERT_EQ(Output().GetCurrentControllerName(), device);
        ASSERT_TRUE(Output().HasOpenOutputPort());
    }
    /** The keyboard says it is there. */
    void SoftConnect()
    {
        Change(Internal("HardwareReceiveSoftConnect"), 1.0f);
        Change(Internal("HardwareReceiveSoftConnect"), 0.0f);
    }

    std::vector<Frame> Sent() { return DrainFrames(Bridge(), Output(), *Keys().mSent); }

    /** The display message of an lcd frame to that device. */
    static std::optional<Frame> Message(const Frame& frame, std::uint8_t device)
    {
        const Frame header{0xF0, 0x7D, 0x00, 0x00, 0x7F, 0x42, 0x00, device, 0x04};
        if (frame.size() < header.size() + 1 || !std::equal(header.begin(), header.end(), frame.begin()) ||
            frame.back() != 0xF7)
            return std::nullopt;
        return Frame(frame.begin() + static_cast<std::ptrdiff_t>(header.size()), frame.end() - 1);
    }
    /** The text of a field of a message (its number, its data, 00). */
    static std::optional<std::string> Field(const Frame& message, std::uint8_t number)
    {
        for (std::size_t i = 1; i < message.size(); ++i)
        {
            if (message[i] != number || (i > 1 && message[i - 1] != 0))
                continue;
            const auto end = std::find(message.begin() + static_cast<std::ptrdiff_t>(i) + 1, message.end(),
                                       std::uint8_t{0});
            return std::string(message.begin() + static_cast<std::ptrdiff_t>(i) + 1, end);
        }
        return std::nullopt;
    }
    /** The names the third-generation keyboard's preset screens show, in order. */
    static std::vector<std::string> PresetScreens(const std::vector<Frame>& frames)
    {
        std::vector<std::string> names;
        for (const Frame& frame : frames)
            if (const auto message = Message(frame, kTastera))
                if (!message->empty() && ((*message)[0] == 12 || (*message)[0] == 16 || (*message)[0] == 17) &&
                    message->size() > 2 && (*message)[1] == 0)
                    names.push_back(*Field(*message, 0));
        return names;
    }
    /** The name of the first preset screen, "<none>" without one. */
    static std::string FirstScreen(const std::vector<Frame>& frames)
    {
        const std::vector<std::string> names = PresetScreens(frames);
        return names.empty() ? "<none>" : names.front();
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
    /** The numbered texts of a display payload (number, text, 00 each). */
    static std::map<int, std::string> Texts(const Frame& message)
    {
        std::map<int, std::string> texts;
        for (auto at = message.begin(); at != message.end();)
        {
            const auto end = std::find(at, message.end(), std::uint8_t{0});
            if (end == at)
                break;
            texts[*at] = std::string(at + 1, end);
            at = end == message.end() ? end : end + 1;
        }
        return texts;
    }
    /** The list items the third-generation keyboard's list frames carry. */
    static std::vector<std::string> ListItems(const std::vector<Frame>& frames)
    {
        std::vector<std::string> items;
        for (const Frame& frame : frames)
            if (const auto message = Message(frame, kTastera))
                if (!message->empty() && ((*message)[0] == 21 || (*message)[0] == 22))
                    for (const auto& [number, text] : AllTexts(*message))
                        items.push_back(text);
        return items;
    }
    /** Every text of a screen message, whatever its field number. */
    static std::vector<std::pair<int, std::string>> AllTexts(const Frame& message)
    {
        std::vector<std::pair<int, std::string>> texts;
        for (std::size_t i = 1; i + 1 < message.size();)
        {
            const auto end = std::find(message.begin() + static_cast<std::ptrdiff_t>(i) + 1, message.end(),
                                       std::uint8_t{0});
            texts.emplace_back(message[i], std::string(message.begin() + static_cast<std::ptrdiff_t>(i) + 1, end));
            i = static_cast<std::size_t>(end - message.begin()) + 1;
        }
        return texts;
    }

    /** The last style code each screen button of the third-generation
        keyboard was drawn with (message id index + 1, field 0; 0 cleared). */
    static std::map<int, int> ButtonCodes(const std::vector<Frame>& frames)
    {
        std::map<int, int> codes;
        for (const Frame& frame : frames)
            if (const auto message = Message(frame, kTastera))
                if (message->size() > 3 && (*message)[0] >= 1 && (*message)[0] <= 8 && (*message)[1] == 0)
                    codes[(*message)[0] - 1] = (*message)[2];
        return codes;
    }
    /** The last light each of the essential keyboard's screen buttons 0-3 got. */
    static std::map<int, int> ButtonLights(const std::vector<Frame>& frames)
    {
        std::map<int, int> last;
        for (const auto& [item, value] : Lights(frames, kEssentialValues))
            if (item >= 32 && item <= 35)
                last[item - 32] = value;
        return last;
    }

    /** The playlist "Live": one song with those factory presets, in order. */
    JuceCorvaneLib::PlaylistController* MakePlaylist(const std::vector<std::string>& names)
    {
        auto* playlists = dynamic_cast<JuceCorvaneLib::PlaylistController*>(mBrowser->GetPlaylistController());
        if (playlists == nullptr)
            return nullptr;
        const JuceCorvaneLib::PresetBrowserModel* model = mBrowser->GetModel();
        std::vector<std::int32_t> rows;
        for (const std::string& name : names)
        {
            const auto found = std::find_if(model->results.begin(), model->results.end(),
                                            [&](const auto& entry) { return entry.id.name == name; });
            EXPECT_NE(found, model->results.end()) << name;
            rows.push_back(static_cast<std::int32_t>(found - model->results.begin()));
        }
        std::string playlist = "Live";
        std::string error;
        EXPECT_TRUE(playlists->CreatePlaylist(playlist, error, false, {})) << error;
        playlists->AddPresetFilesToPlaylist(mBrowser->GetModel()->GetPresetPaths(rows), playlist);
        return playlists;
    }

    void Load(const std::string& name)
    {
        const JuceCorvaneLib::PresetBrowserModel* model = mBrowser->GetModel();
        ASSERT_NE(model, nullptr);
        const auto found = std::find_if(model->results.begin(), model->results.end(),
                                        [&](const auto& entry) { return entry.id.name == name; });
        ASSERT_NE(found, model->results.end()) << name;
        ASSERT_TRUE(mBrowser->LoadResultAtIndex(static_cast<std::int32_t>(found - model->results.begin())));
        ASSERT_TRUE(PumpUntil([&] { return Idle() && Current() == name; })) << name;
    }
    std::string SavedState()
    {
        auto stream = Steinberg::owned(new Steinberg::MemoryStream);
        EXPECT_EQ(Controller().getState(stream), Steinberg::kResultOk);
        return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
    }
    void Restore(const std::string& state)
    {
        auto stream = Steinberg::owned(new Steinberg::MemoryStream);
        stream->write(const_cast<char*>(state.data()), static_cast<Steinberg::int32>(state.size()), nullptr);
        stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ(Controller().setState(stream), Steinberg::kResultOk);
        ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
    }

    ProductInstrumentRig mRig;
    PresetManager* mPresets = nullptr;
    JuceCorvaneLib::PresetBrowserController* mBrowser = nullptr;
};

TEST_F(KeyboardProduct, BackShowsTheLoadedPresetAgainAndLeavesTheKeyboardConnected)
{
    Choose("Tastera mk3");
    SoftConnect();
    Sent();
    const std::uint32_t connected = Internal("HardwareSendSoftConnect");
    ASSERT_EQ(Value(connected), 1.0f);

    // Browsed, not loaded: Back shows the loaded preset again, and the next
    // step starts from it.
    BrowseOneStep();
    ASSERT_EQ(FirstScreen(Sent()), "Noise Hit");
    Press("HardwareBackControl");
    EXPECT_EQ(FirstScreen(Sent()), "Init");
    EXPECT_EQ(Value(connected), 1.0f);
    BrowseOneStep();
    EXPECT_EQ(FirstScreen(Sent()), "Noise Hit");
    EXPECT_EQ(Value(connected), 1.0f);

    // The highlighted preset is validated: nothing is highlighted, and Back
    // lets the keyboard go.
    Bridge().ValidateHighlightedPreset(0);
    EXPECT_FALSE(Bridge().IsTimerActive(OutputHWManager::kLoadTimer));
    ASSERT_TRUE(PumpUntil([&] { return Idle() && Current() == "Noise Hit"; }));
    Sent();
    Press("HardwareBackControl");
    EXPECT_TRUE(PresetScreens(Sent()).empty());
    EXPECT_EQ(Value(connected), 0.0f);
}

TEST_F(KeyboardProduct, TheScreenButtonsOpenEachFilterCategoryWithItsTitleAndFiltersReopensTheLastOne)
{
    Choose("Tastera mk3");
    SoftConnect();
    MidiControllerBrowser* screens = Bridge().GetSysexBrowser();
    ASSERT_NE(screens, nullptr);
    Sent();
    const auto titles = [this] {
        std::vector<std::string> shown;
        for (const Frame& frame : Sent())
            if (const auto message = Message(frame, kTastera))
                if (!message->empty() && ((*message)[0] == 20 || (*message)[0] == 40))
                    shown.push_back(Field(*message, 0).value_or(""));
        return shown;
    };
    // The preset page's FILTERS (screen button 2) opens the filter page.
    Corvane::Test::CapturingLogSink log;
    Press("HardwareDisplayControl2");
    EXPECT_EQ(screens->GetState(), 1);
    EXPECT_EQ(mBrowser->GetCurrentFilterNodeKind(), std::optional<std::int32_t>(NavigationNode::kTypes));
    titles();

    struct Case
    {
        const char* button;
        std::int32_t node;
        const char* label;
        const char* title;
    };
    // The filter page's buttons 1-4: types, instruments, genres, banks.
    const Case cases[] = {{"HardwareDisplayControl2", NavigationNode::kInstruments, "Instruments", "INSTRUMENTS"},
                          {"HardwareDisplayControl3", NavigationNode::kCharacteristics, "Genres", "GENRES"},
                          {"HardwareDisplayControl4", NavigationNode::kSoundBanks, "Sound Banks", "BANKS"},
                          {"HardwareDisplayControl1", NavigationNode::kTypes, "Types", "TYPES"},
                          {"HardwareDisplayControl2", NavigationNode::kInstruments, "Instruments", "INSTRUMENTS"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        Press(c.button);
        EXPECT_EQ(mBrowser->GetCurrentFilterNodeKind(), std::optional<std::int32_t>(c.node));
        EXPECT_EQ(mBrowser->GetCurrentNavigationEntry().categoryName, c.label);
        const std::vector<std::string> shown = titles();
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.title), shown.end());
    }
    // The instrument's own entry lists its presets.
    EXPECT_EQ(mBrowser->GetCurrentNavigationEntry().text, "Trellion");
    EXPECT_FALSE(log.Contains("Subvisitable not found"));

    // Back at the category's top leaves for the preset page (the state
    // history); FILTERS opens the category chosen last.
    Press("HardwareBackControl");
    ASSERT_EQ(screens->GetState(), 0);
    Press("HardwareDisplayControl2");
    EXPECT_EQ(screens->GetState(), 1);
    EXPECT_EQ(mBrowser->GetCurrentFilterNodeKind(), std::optional<std::int32_t>(NavigationNode::kInstruments));

    // An unknown category stays refused, by the bridge and the browser alike.
    Corvane::Test::CapturingLogSink refused;
    const auto before = mBrowser->GetCurrentFilterNodeKind();
    Bridge().SetFilterCategory(4);
    EXPECT_EQ(mBrowser->GetCurrentFilterNodeKind(), before);
    EXPECT_TRUE(refused.Contains("OutputHWManager - Filter category not implemented : 4"));
    mBrowser->SetHardwareBrowseCategory(2);
    EXPECT_EQ(mBrowser->GetCurrentFilterNodeKind(), std::optional<std::int32_t>(NavigationNode::kSoundBanks));
}

TEST_F(KeyboardProduct, ALikeFromTheKeyboardIsReadBackByANewBrowserOverTheSameLibrary)
{
    Choose("Tastera mk3");
    SoftConnect();
    Sent();
    ASSERT_FALSE(mPresets->GetCurrentPresetId().liked);
    // The preset page's seventh screen button likes the preset shown.
    Press("HardwareDisplayControl7");
    ASSERT_TRUE(PumpUntil([&] { return mPresets->GetCurrentPresetId().liked; }));

    // The next instance's browser opens the same library.
    JuceCorvaneLib::PresetBrowserController reader(mBrowser->GetModel()->GetDatabasePath(), mPresets,
                                                   {"Trellion 3"});
    reader.Init(false);
    reader.RefreshPresetList();
    const JuceCorvaneLib::PresetBrowserModel* model = reader.GetModel();
    ASSERT_NE(model, nullptr);
    const auto found = std::find_if(model->results.begin(), model->results.end(),
                                    [](const auto& entry) { return entry.id.name == "Init"; });
    ASSERT_NE(found, model->results.end());
    EXPECT_TRUE(found->id.liked) << "the like is in the library";

    Press("HardwareDisplayControl7");
    ASSERT_TRUE(PumpUntil([&] { return !mPresets->GetCurrentPresetId().liked; })) << "a second press takes it back";
}

TEST_F(KeyboardProduct, ALikeInTheEditorShowsOnThePocketKeyboard)
{
    Choose("Pocketa 3");
    Load("Warm Bass");
    Sent();
    mBrowser->SetCurrentPresetFavorite(true);
    std::optional<std::map<int, std::string>> shown;
    for (const Frame& frame : Sent())
        if (const auto message = Message(frame, kPocketa))
            shown = Texts(*message);
    ASSERT_TRUE(shown.has_value()) << "the preset frame again";
    EXPECT_EQ((*shown)[4], "F ");

    // "Validate Preset" held (its press timer fired by hand) toggles the like
    // of the preset browsed; the release then loads nothing.
    mBrowser->SetCurrentPresetFavorite(false);
    Sent();
    Change(Vst("Validate Preset"), 1.0f);
    EXPECT_FALSE(Controller().HandleHardwareLongPress(true)) << "the like was toggled";
    shown.reset();
    for (const Frame& frame : Sent())
        if (const auto message = Message(frame, kPocketa))
            shown = Texts(*message);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, (std::map<int, std::string>{{1, "Liked Warm Bass"}, {2, ""}, {3, "Liked Warm Bass"}}));
    Change(Vst("Validate Preset"), 0.0f);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(mPresets->GetAsyncLoader().GetQueuedCount(), 0u);
    EXPECT_EQ(Current(), "Warm Bass");
    const JuceCorvaneLib::PresetBrowserModel* model = mBrowser->GetModel();
    const auto entry = std::find_if(model->results.begin(), model->results.end(),
                                    [](const auto& row) { return row.id.name == "Warm Bass"; });
    ASSERT_NE(entry, model->results.end());
    EXPECT_TRUE(entry->id.liked);
}

TEST_F(KeyboardProduct, TheFilterScreenListsATypeASavedPresetBrought)
{
    Choose("Tastera mk3");
    SoftConnect();
    MidiControllerBrowser* screens = Bridge().GetSysexBrowser();
    ASSERT_NE(screens, nullptr);
    screens->SetState(1, false);
    Bridge().SetFilterCategory(0);
    std::vector<std::string> items = ListItems(Sent());
    ASSERT_FALSE(items.empty());
    ASSERT_EQ(std::find(items.begin(), items.end(), "Organ"), items.end());

    // A preset of a type no other has reaches the library, as a save puts it there.
    JuceCorvaneLib::PresetDataId saved = mPresets->GetCurrentPresetId();
    saved.name = "Chapel";
    saved.factory = false;
    saved.SetType("Organ");
    const std::string path = LibraryFile("Chapel");
    ASSERT_NE(mBrowser->AddOrUpdatePreset(saved, path, 1, true), 0);
    mBrowser->UpdateSmartFilledControllers(true);
    items = ListItems(Sent());
    EXPECT_NE(std::find(items.begin(), items.end(), "Organ"), items.end());
}

TEST_F(KeyboardProduct, AProjectRestoreShowsItsPresetOnTheKeyboard)
{
    Choose("Tastera mk3");
    SoftConnect();
    Load("Warm Bass");
    const std::string saved = SavedState();
    Load("Noise Hit");
    Sent();
    Restore(saved);
    ASSERT_EQ(Current(), "Warm Bass");
    std::vector<std::string> shown = PresetScreens(Sent());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Warm Bass");

    // Saved modified: the restored preset shows its mark.
    Load("Warm Bass");
    ASSERT_TRUE(Controller().SetParamValue(ParamOrigin::kFirstEditor, *ProductInstrumentRig::ParamId("Filter1_Cutoff"),
                                           0.25f));
    ASSERT_TRUE(mPresets->IsModified());
    const std::string modified = SavedState();
    Load("Noise Hit");
    Sent();
    Restore(modified);
    ASSERT_TRUE(mPresets->IsModified());
    shown = PresetScreens(Sent());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Warm Bass*");
}

TEST_F(KeyboardProduct, TheProductsControllersReadWholeWithTheirLightsAndOpenTheirPorts)
{
    EXPECT_EQ(Output().GetControllerNames(),
              (std::vector<std::string>{"Trellion Control 49", "Tastera mk3", "Tastera Essential mk3", "Pocketa 3",
                                        "Generic MIDI Controller"}));
    // Every light the files bind is a parameter of the instrument.
    for (const char* light : {"HardwareSaveLEDControl", "HardwareUndoLEDControl", "HardwareRedoLEDControl",
                              "HardwareDisplayLEDControl1", "HardwareDisplayLEDControl2", "HardwareDisplayLEDControl3",
                              "HardwareDisplayLEDControl4", "HardwarePartLEDControl"})
        EXPECT_TRUE(Controller().GetWellKnownParamIdByName(light, 0).has_value()) << light;
    const std::vector<std::pair<const char*, std::size_t>> bound = {
        {"Tastera mk3", 3}, {"Tastera Essential mk3", 5}, {"Pocketa 3", 0}};
    for (const auto& [device, lights] : bound)
    {
        SCOPED_TRACE(device);
        Choose(device);
        std::size_t ledActions = 0;
        for (const auto& [id, action] : Output().FindController(device).mParamActions)
            if (action.mDiscreteCount > 0)
                ++ledActions;
        EXPECT_EQ(ledActions, lights);
    }
    EXPECT_EQ(Keys().mSent->Events().front(), "open 0");
}

TEST_F(KeyboardProduct, TheEssentialKeyboardsFirstScreenButtonOpensTheFiltersAndLightsItsButtons)
{
    Choose("Tastera Essential mk3");
    Sent();
    Press("HardwareDisplayControl1");
    EXPECT_EQ(Bridge().GetEssentialStateId(), TSE3Browser::kBrowsingFilters);
    // The four buttons available (state 1), the pressed one selected (2) while held.
    const std::vector<std::pair<int, int>> lights = Lights(Sent(), kEssentialValues);
    for (int item = 32; item <= 35; ++item)
        EXPECT_NE(std::find(lights.begin(), lights.end(), std::make_pair(item, 1)), lights.end()) << item;
    EXPECT_NE(std::find(lights.begin(), lights.end(), std::make_pair(32, 2)), lights.end());
}

TEST_F(KeyboardProduct, AnEditInTheEditorLightsTheUndoButtonAndItsUndoPutsItOut)
{
    constexpr int kUndoLight = 49;
    constexpr int kRedoLight = 50;
    // Far past the history's last clearing, whichever clock timed it.
    std::int64_t now = std::numeric_limits<std::int64_t>::max() / 2;
    Controller().GetUndoHistory().SetClock([&] { return now; });
    Choose("Tastera mk3");
    Sent();
    const std::optional<std::uint32_t> cutoff = ProductInstrumentRig::ParamId("Filter1_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    ASSERT_TRUE(Controller().SetParamValue(ParamOrigin::kFirstListener, *cutoff, 0.3f));
    ASSERT_TRUE(Controller().GetUndoHistory().CanUndo());
    std::vector<std::pair<int, int>> lights = Lights(Sent(), kTasteraValues);
    EXPECT_NE(std::find(lights.begin(), lights.end(), std::make_pair(kUndoLight, 1)), lights.end());

    // The editor's undo button presses and releases the undo control.
    Controller().SetParamValue(ParamOrigin::kFirstListener, Vst("HardwareUndoControl"), 1.0f);
    Controller().SetParamValue(ParamOrigin::kFirstListener, Vst("HardwareUndoControl"), 0.0f);
    EXPECT_FALSE(Controller().GetUndoHistory().CanUndo());
    lights = Lights(Sent(), kTasteraValues);
    EXPECT_NE(std::find(lights.begin(), lights.end(), std::make_pair(kUndoLight, 2)), lights.end()) << "held";
    EXPECT_NE(std::find(lights.begin(), lights.end(), std::make_pair(kRedoLight, 1)), lights.end());
    const auto lastUndo =
        std::find_if(lights.rbegin(), lights.rend(), [](const auto& light) { return light.first == kUndoLight; });
    ASSERT_NE(lastUndo, lights.rend());
    EXPECT_EQ(lastUndo->second, 0) << "nothing left to undo";
}

TEST_F(KeyboardProduct, BackOnAFilterScreenWithoutPresetsClearsTheFiltersAndStaysConnected)
{
    Choose("Tastera mk3");
    SoftConnect();
    MidiControllerBrowser* screens = Bridge().GetSysexBrowser();
    ASSERT_NE(screens, nullptr);
    mBrowser->SetSearchText("Bass");
    ASSERT_TRUE(PumpUntil([&] { return mBrowser->HasActiveFilters(); }));
    screens->SetState(1, false);
    Sent();

    // A saved preset brought a type with no sub-types: opening it, as the
    // browser reports it, leaves the filter screen nothing to list.
    JuceCorvaneLib::PresetDataId saved = mPresets->GetCurrentPresetId();
    saved.name = "Chapel";
    saved.factory = false;
    saved.SetType("Organ");
    saved.SetSubtype("");
    ASSERT_NE(mBrowser->AddOrUpdatePreset(saved, LibraryFile("Chapel"), 1, true), 0);
    mBrowser->UpdateSmartFilledControllers(true);
    Sent();
    JuceCorvaneLib::BrowseDisplayRecord organ;
    organ.mTitle = "Organ";
    Bridge().ShowBrowseRecord(organ);
    bool told = false;
    for (const Frame& frame : Sent())
        if (const auto message = Message(frame, kTastera))
            if (!message->empty() && (*message)[0] == 13)
                told = Field(*message, 0) == std::optional<std::string>("No presets found");
    ASSERT_TRUE(told);

    Press("HardwareBackControl");
    EXPECT_EQ(FirstScreen(Sent()), "Init");
    EXPECT_EQ(Value(Internal("HardwareSendSoftConnect")), 1.0f);
    EXPECT_FALSE(mBrowser->HasActiveFilters()) << "the screen's second line: the filters are cleared";
    EXPECT_EQ(screens->GetState(), 0);
}

TEST_F(KeyboardProduct, ATypeBroughtByASaveInTheEditorIsListedOnTheKeyboardsTypesPage)
{
    Choose("Tastera mk3");
    SoftConnect();
    // FILTERS, then the types category, as the keyboard sends them.
    Press("HardwareDisplayControl2");
    Press("HardwareDisplayControl1");
    ASSERT_EQ(mBrowser->GetCurrentFilterNodeKind(), std::optional<std::int32_t>(NavigationNode::kTypes));
    std::vector<std::string> items = ListItems(Sent());
    ASSERT_FALSE(items.empty());
    ASSERT_EQ(std::find(items.begin(), items.end(), "Organ"), items.end());

    // The editor's "Save Preset As...": the request prepared from the loaded
    // preset, the save popup's fields, then the save of the whole preset.
    JuceCorvaneLib::SaveRequest request{true, 0};
    JuceCorvaneLib::PresetDataId identity;
    mBrowser->PrepareSave(identity, request);
    identity.name = "Chapel";
    identity.pack = "Sunday";
    identity.factory = false;
    identity.SetType("Organ");
    identity.SetSubtype("Church");
    ASSERT_TRUE(mBrowser->SavePresetPart(identity, static_cast<std::uint32_t>(request.partIndex)));
    ASSERT_EQ(Current(), "Chapel");

    items = ListItems(Sent());
    EXPECT_NE(std::find(items.begin(), items.end(), "Organ"), items.end());
    EXPECT_EQ(Bridge().GetSysexBrowser()->GetState(), 1) << "the keyboard stays on its filter page";
}

TEST_F(KeyboardProduct, OpeningAPlaylistAndLeavingItResyncsWhatTheKeyboardsShow)
{
    JuceCorvaneLib::PlaylistController* playlists = MakePlaylist({"Noise Hit", "Pluck"});
    ASSERT_NE(playlists, nullptr);
    Choose("Tastera mk3");
    SoftConnect();
    Load("Warm Bass");
    Sent();

    // The editor's playlists menu opens it: the playlist's first preset is
    // highlighted and shown, the loaded one stays.
    playlists->OpenPlaylistByName("Live");
    ASSERT_TRUE(mBrowser->IsPlaylistMode());
    ASSERT_EQ(playlists->entries.size(), 3u) << "a song and its two presets";
    EXPECT_EQ(FirstScreen(Sent()), "Noise Hit");
    EXPECT_EQ(Current(), "Warm Bass");
    BrowseOneStep();
    EXPECT_EQ(FirstScreen(Sent()), "Pluck") << "the keyboard steps through the playlist";

    // Back to the library: the list's current preset, the loaded one, not
    // the list's first.
    playlists->LeavePlaylistMode();
    ASSERT_FALSE(mBrowser->IsPlaylistMode());
    EXPECT_EQ(FirstScreen(Sent()), "Warm Bass");
    BrowseOneStep();
    EXPECT_EQ(FirstScreen(Sent()), "Arpeggio") << "the next step starts from it (the list wraps)";
}

TEST_F(KeyboardProduct, TheEssentialKeyboardsPresetButtonsLightAsTheirPageSays)
{
    JuceCorvaneLib::PlaylistController* playlists = MakePlaylist({"Warm Bass"});
    ASSERT_NE(playlists, nullptr);
    Choose("Tastera Essential mk3");
    Sent();
    using Lit = std::map<int, int>;
    // Types and like available, previous and next available.
    mPresets->UpdateHardwareLeds();
    EXPECT_EQ(ButtonLights(Sent()), (Lit{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));

    // The like button: selected while the preset shown is liked.
    Press("HardwareDisplayControl2");
    ASSERT_TRUE(PumpUntil([&] { return mPresets->GetCurrentPresetId().liked; }));
    EXPECT_EQ(ButtonLights(Sent())[1], 2);
    Press("HardwareDisplayControl2");
    ASSERT_TRUE(PumpUntil([&] { return !mPresets->GetCurrentPresetId().liked; }));
    EXPECT_EQ(ButtonLights(Sent())[1], 1);

    // A playlist open: types and like have no function there.
    playlists->OpenPlaylistByName("Live");
    ASSERT_TRUE(mBrowser->IsPlaylistMode());
    Lit lit = ButtonLights(Sent());
    EXPECT_EQ(lit[0], 0);
    EXPECT_EQ(lit[1], 0);
    EXPECT_EQ(lit[2], 1);
    EXPECT_EQ(lit[3], 1);
    playlists->LeavePlaylistMode();
    lit = ButtonLights(Sent());
    EXPECT_EQ(lit[0], 1);
    EXPECT_EQ(lit[1], 1);
    EXPECT_EQ(Bridge().GetEssentialStateId(), TSE3Browser::kBrowsingPresets);
}

TEST_F(KeyboardProduct, TheFilterPageLightsTheCategoryChosenOnTheKeyboard)
{
    Choose("Tastera mk3");
    SoftConnect();
    Sent();
    // FILTERS draws the filter page's four category buttons ("active-tab":
    // 7 on, 5 off), the category chosen last (types at first) on, and puts
    // out the preset page's like and edit buttons (cleared: 0).
    Press("HardwareDisplayControl2");
    std::map<int, int> codes = ButtonCodes(Sent());
    EXPECT_EQ(codes, (std::map<int, int>{{0, 7}, {1, 5}, {2, 5}, {3, 5}, {6, 0}, {7, 0}}));
    const std::pair<const char*, int> cases[] = {{"HardwareDisplayControl3", 2},
                                                 {"HardwareDisplayControl4", 3},
                                                 {"HardwareDisplayControl1", 0},
                                                 {"HardwareDisplayControl2", 1}};
    for (const auto& [button, index] : cases)
    {
        SCOPED_TRACE(index);
        Press(button);
        for (const auto& [at, code] : ButtonCodes(Sent()))
            codes[at] = code;
        for (int at = 0; at < 4; ++at)
            EXPECT_EQ(codes[at], at == index ? 7 : 5) << at;
    }
}

/** The keyboard's filter screen in the bridge's screen tree. */
TS3BrowseFiltersScreen* FilterScreen(const SysexComponent& component)
{
    for (const auto& child : component.GetChildren())
    {
        if (auto* screen = dynamic_cast<TS3BrowseFiltersScreen*>(child.get()))
            return screen;
        if (TS3BrowseFiltersScreen* found = FilterScreen(*child))
            return found;
    }
    return nullptr;
}

TEST_F(KeyboardProduct, BackOnTheFilterPageStepsUpALevelThenLeavesWithTheChosenFilterAsTheKeyboardSendsIt)
{
    Choose("Tastera mk3");
    SoftConnect();
    MidiControllerBrowser* screens = Bridge().GetSysexBrowser();
    ASSERT_NE(screens, nullptr);
    TS3BrowseFiltersScreen* screen = FilterScreen(*screens);
    ASSERT_NE(screen, nullptr);
    Sent();
    Corvane::Test::CapturingLogSink log;
    // What the screen shows is what the encoder browses: the list of the
    // browser's current level and its entry.
    const auto showsWhatIsBrowsed = [&](const std::string& title, const std::string& item) {
        const JuceCorvaneLib::NavigationEntry entry = mBrowser->GetCurrentNavigationEntry();
        SCOPED_TRACE(title + " / " + item);
        EXPECT_EQ(screen->GetShownTitle(), title);
        EXPECT_EQ(screen->GetShownItem(), item);
        EXPECT_EQ(entry.text, item) << "the encoder's entry";
    };
    const auto typeOf = [](const JuceCorvaneLib::PresetDataId& preset) { return preset.GetType(); };

    // FILTERS opens the types; Back at their top leaves the page at once.
    Press("HardwareDisplayControl2");
    ASSERT_EQ(screens->GetState(), 1);
    showsWhatIsBrowsed("TYPES", "Bass");
    Press("HardwareBackControl");
    EXPECT_EQ(screens->GetState(), 0) << "Back at the top leaves the filter page";

    // Again: the encoder to Keys and a press enters its sub-types, choosing Keys.
    Press("HardwareDisplayControl2");
    ASSERT_EQ(screens->GetState(), 1);
    BrowseOneStep();
    showsWhatIsBrowsed("TYPES", "Keys");
    Press("Validate Preset");
    showsWhatIsBrowsed("Keys", "Bell");
    // A sub-type chosen: the screen stays on its list.
    BrowseOneStep();
    Press("Validate Preset");
    showsWhatIsBrowsed("Keys", "Pluck");

    // Back steps up to the types, Keys still chosen; Back again leaves the
    // page, the filters kept.
    Press("HardwareBackControl");
    EXPECT_EQ(screens->GetState(), 1);
    showsWhatIsBrowsed("TYPES", "Keys");
    Press("HardwareBackControl");
    EXPECT_EQ(screens->GetState(), 0);
    Sent();
    for (int step = 0; step < 3; ++step)
    {
        BrowseOneStep();
        const JuceCorvaneLib::PresetDataId shown = mBrowser->GetRelativePreset(JuceCorvaneLib::BrowseMovement{});
        EXPECT_EQ(typeOf(shown), "Keys") << "the encoder browses the chosen filter's presets: " << shown.name;
        EXPECT_EQ(FirstScreen(Sent()), shown.name) << "the keyboard shows the preset browsed";
    }
    EXPECT_FALSE(log.Contains("Cannot set filtering mode"));
    EXPECT_FALSE(log.Contains("not found in list view"));
}

TEST_F(KeyboardProduct, AfterStartUpTheKeyboardShowsTheLoadedInitAndItsFilterPageOpensWithoutAnError)
{
    Choose("Tastera mk3");
    SoftConnect();
    Sent();
    Bridge().ResyncBrowsingDisplay();
    EXPECT_EQ(FirstScreen(Sent()), "Init") << "the browser knows the loaded preset from the start";
    Corvane::Test::CapturingLogSink log;
    Press("HardwareDisplayControl2");
    ASSERT_EQ(Bridge().GetSysexBrowser()->GetState(), 1);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("| error |"), std::string::npos) << line;
}

} // namespace
} // namespace Corvane::WrapperLib::Test


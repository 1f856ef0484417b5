// The screen keyboard as the plug-in drives it: the product's controllers
// file and screen file read through the shell, the real output manager
// over recording ports, and what reaches the keyboard's port as SysEx frames.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Browser.h"
#include "wrapperlib/src/Midi/OutputHWManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Midi/tests/CapturePorts.h"
#include "wrapperlib/src/VST3/tests/KeyboardPortSupport.h"
#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

#include <boost/any.hpp>
#include <juce_events/juce_events.h>

namespace Corvane::WrapperLib::Test
{
namespace
{

using Frame = std::vector<std::uint8_t>;
using ParamOrigin::kMidiController;

constexpr std::int32_t kKeyboardInstrument = 41;
const std::string kResources = std::string(TRELLION_RESOURCES_DIR) + "/";
// The product's element: patchid_global 0x22, the lcd action's sub-command 0x04.
constexpr std::uint8_t kDevice = 0x22;
constexpr std::uint8_t kLcd = 0x04;

/** The hardware fixture instrument with the parameters the product's
    controllers file names for its other keyboards, so the whole file reads. */
void KeyboardInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kKeyboardInstrument))
        return;
    registry.CreateInstrumentDesc(kKeyboardInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kKeyboardInstrument);
    DescribeHardwareParams(desc);
    for (const char* name :
         {"Filter1_Cutoff", "Filter1_Resonance", "EnvVCA1_Attack", "EnvVCA1_Decay", "EnvVCA1_Release"})
        Described(desc, name, false, 0.5f);
    Listed(desc, "HardwareSaveLEDControl", true, {"Off", "On", "Held"});
    Listed(desc, "HardwarePartLEDControl", true, Numbered("State ", 0, 6));
}

/** The fixture controller with the shell's own output manager, whose ports
    record what they send; the keyboard is plugged in as "Tastera mk3". */
class PortController : public TestController
{
public:
    OutputMidiManager& Output() { return dynamic_cast<OutputMidiManager&>(*mOutputMidiManager); }

    std::shared_ptr<SentLog> mSent = std::make_shared<SentLog>();

protected:
    std::unique_ptr<IOutputMidiManager> CreateOutputMidiManager() override
    {
        return BaseController::CreateOutputMidiManager();
    }
    void AdjustOutputMidiEnvironment(OutputMidiEnvironment& environment) override
    {
        auto sent = mSent;
        environment.mMakeLibraryFactory =
            [sent](std::function<void(std::uint8_t)>) -> std::unique_ptr<IMidiOutputPortFactory> {
            return std::make_unique<CaptureFactory>(sent);
        };
        environment.mOutputDeviceNames = [] { return std::vector<std::string>{"Other", "Tastera mk3"}; };
        environment.mSteadyNanos = [] { return std::int64_t{1'000'000'000}; };
        environment.mManualTimer = true;
        environment.mPerInstrumentFile.clear();
    }
};

class ScreenKeyboardPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KeyboardInstrument();
        Resources::GetInstance().SetResourcesFolder(kResources);
        mController.mRealHardwareBridge = true;
        mController.AttachMessageListener();
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kKeyboardInstrument);
        mController.JoinReservedParams();
        mController.setComponentHandler(&mHost);
        mController.Browser().mList = {FakeBrowser::Preset("Alpha"), FakeBrowser::Preset("Bravo"),
                                       FakeBrowser::Preset("Charlie")};

        // As initialisation does: the product's controllers file read, and
        // the manager hears the parameters its actions name.
        IOutputMidiManager& output = *mController.mOutputMidiManager;
        output.LoadControllers(kResources + "controllers/controllers.prefmidi.xml");
        ASSERT_TRUE(output.HasController());
        for (const std::uint32_t id : output.CollectControllerParamIds())
            mController.GetParameterNotifier().AddListener(id, output.GetParamListener(), false);
    }
    void TearDown() override { mController.setComponentHandler(nullptr); }

    std::uint32_t Vst(std::string_view name) const
    {
        return *mController.GetReservedVstParamId(FindNameIndex(kReservedVstParamNames, name), 0);
    }
    std::uint32_t Internal(std::string_view name) const
    {
        return *mController.GetReservedInternalParamId(FindNameIndex(kReservedInternalParamNames, name), 0);
    }
    void Change(std::uint32_t id, float value)
    {
        ASSERT_TRUE(mController.SetParamValue(kMidiController, id, value)) << id;
    }
    OutputHWManager& Bridge() { return dynamic_cast<OutputHWManager&>(*mController.GetOutputHWManagerPtr()); }

    /** The keyboard's choice in the controller list, as the MIDI input makes it. */
    void ChooseTheKeyboard() { Change(Internal("MIDI Controller"), 0.5f); }
    /** The keyboard says it is there (its soft connect message). */
    void SoftConnect()
    {
        Change(Internal("HardwareReceiveSoftConnect"), 1.0f);
        Change(Internal("HardwareReceiveSoftConnect"), 0.0f);
    }

    std::vector<Frame> Sent() { return DrainFrames(Bridge(), mController.Output(), *mController.mSent); }

    /** F0, the manufacturer id, the display command to this keyboard. */
    static const Frame& Header()
    {
        static const Frame header{0xF0, 0x7D, 0x00, 0x00, 0x7F, 0x42, 0x00, kDevice, kLcd};
        return header;
    }
    /** A display message in the lcd frame of this keyboard. */
    static Frame LcdFrame(const Frame& message)
    {
        Frame frame = Header();
        for (const std::uint8_t byte : message)
            frame.push_back(byte);
        frame.push_back(0xF7);
        return frame;
    }
    /** The frame's display message, or nothing when it is no lcd frame. */
    static std::optional<Frame> Message(const Frame& frame)
    {
        const Frame& header = Header();
        if (frame.size() < header.size() + 1 || !std::equal(header.begin(), header.end(), frame.begin()) ||
            frame.back() != 0xF7)
            return std::nullopt;
        return Frame(frame.begin() + static_cast<std::ptrdiff_t>(header.size()), frame.end() - 1);
    }
    /** Field 0 of a message as text (a field: its number, its data, 00). */
    static std::string FirstField(const Frame& message)
    {
        if (message.size() < 2 || message[1] != 0)
            return "<none>";
        const auto end = std::find(message.begin() + 2, message.end(), std::uint8_t{0});
        return std::string(message.begin() + 2, end);
    }
    static bool IsPresetScreen(const Frame& message)
    {
        return !message.empty() && (message[0] == 12 || message[0] == 16 || message[0] == 17);
    }

    /** The eight screen buttons cleared, then the screens: every frame an
        lcd frame of this keyboard, and the preset screen among them. */
    void ExpectClearedButtonsThenThePresetScreen(const std::vector<Frame>& frames, const std::string& shown)
    {
        ASSERT_GE(frames.size(), 9u);
        for (std::uint8_t id = 1; id <= 8; ++id)
            EXPECT_EQ(frames[id - 1u], LcdFrame({id, 0x00, 0x00, 0x00})) << "button " << int(id);
        int presetScreens = 0;
        for (std::size_t i = 8; i < frames.size(); ++i)
        {
            const auto message = Message(frames[i]);
            ASSERT_TRUE(message.has_value()) << "frame " << i << " is no lcd frame of the keyboard";
            if (IsPresetScreen(*message))
            {
                ++presetScreens;
                EXPECT_EQ(FirstField(*message), shown);
            }
        }
        EXPECT_EQ(presetScreens, 1);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    PortController mController;
    RecordingComponentHandler mHost;
    Corvane::Test::CapturingLogSink mLog;
};

TEST_F(ScreenKeyboardPortTest, TheKeyboardsScreensReachItsPortAsLcdFramesFromTheProductFiles)
{
    ChooseTheKeyboard();
    ASSERT_EQ(mController.Output().GetCurrentControllerName(), "Tastera mk3");
    ASSERT_TRUE(mController.Output().HasOpenOutputPort());
    EXPECT_NE(dynamic_cast<TS3Browser*>(Bridge().GetSysexBrowser()), nullptr);
    EXPECT_FALSE(mLog.Contains("[SYXML]"));
    Sent();

    SoftConnect();
    ExpectClearedButtonsThenThePresetScreen(Sent(), "Browse to load");

    // Each step of the encoder: the preset screen names the next preset in
    // the first frame; the browser then draws its visible screens again (the
    // screen's second frame is held to the end of its display window).
    for (const char* next : {"Bravo", "Charlie"})
    {
        SCOPED_TRACE(next);
        Change(Vst("Browse Preset"), 65.0f / 127.0f);
        const std::vector<Frame> frames = Sent();
        ASSERT_FALSE(frames.empty());
        for (std::size_t i = 0; i < frames.size(); ++i)
        {
            const auto message = Message(frames[i]);
            ASSERT_TRUE(message.has_value()) << "frame " << i << " is no lcd frame of the keyboard";
            if (i == 0)
            {
                EXPECT_TRUE(IsPresetScreen(*message)) << int((*message)[0]);
            }
            if (IsPresetScreen(*message))
            {
                EXPECT_EQ(FirstField(*message), next);
            }
        }
    }

    // The editor opened later builds the same file again.
    ASSERT_TRUE(Bridge().BuildSysexBrowser("", true));
    EXPECT_NE(dynamic_cast<TS3Browser*>(Bridge().GetSysexBrowser()), nullptr);
    EXPECT_EQ(Bridge().GetSysexComponent()->GetTitle(), "Tastera mk3");
    Sent();
    SoftConnect();
    ExpectClearedButtonsThenThePresetScreen(Sent(), "Charlie");
    EXPECT_FALSE(mLog.Contains("[SYXML]"));
}

TEST_F(ScreenKeyboardPortTest, AnEditorOpenedAfterAFailedBuildGivesTheKeyboardItsScreens)
{
    // When the keyboard is chosen its screen file does not read.
    const Corvane::Test::TempFolder broken;
    broken.WriteFile("controllers/browser/Tastera mk3-generated.xml", "<ts3_browser title=");
    Resources::GetInstance().SetResourcesFolder(broken.Path() + "/");
    ChooseTheKeyboard();
    ASSERT_EQ(mController.Output().GetCurrentControllerName(), "Tastera mk3");
    EXPECT_EQ(Bridge().GetSysexBrowser(), nullptr);
    Sent();

    Resources::GetInstance().SetResourcesFolder(kResources);
    ASSERT_TRUE(Bridge().BuildSysexBrowser("", true));
    EXPECT_NE(dynamic_cast<TS3Browser*>(Bridge().GetSysexBrowser()), nullptr);
    Sent();
    SoftConnect();
    ExpectClearedButtonsThenThePresetScreen(Sent(), "Browse to load");
}

TEST_F(ScreenKeyboardPortTest, AnInternalParametersItemsAreCountedForTheControllersFile)
{
    // A light bound to an internal parameter, sending its item index.
    const Corvane::Test::TempFolder folder;
    const std::string path = folder.WriteFile(
        "controllers.prefmidi.xml",
        "<rootnode><defaultcontroller name=\"Keys\"/><controller name=\"Keys\" midiname=\"Tastera mk3\">"
        "<action type=\"set_led\" version=\"2\" param=\"HardwareUndoLEDControl\" itemid=\"5\" "
        "senddiscreteval=\"1\"/></controller></rootnode>");
    IOutputMidiManager& output = *mController.mOutputMidiManager;
    output.LoadControllers(path);
    ASSERT_TRUE(output.HasController()) << "the file was refused";
    const std::uint32_t undo = *mController.GetWellKnownParamIdByName("HardwareUndoLEDControl", 0);
    const auto& actions = mController.Output().FindController("Keys").mParamActions;
    const auto light = actions.find(static_cast<std::int32_t>(undo));
    ASSERT_NE(light, actions.end());
    EXPECT_EQ(light->second.mDiscreteCount, 3);
}

TEST_F(ScreenKeyboardPortTest, TheKeyboardsSplitShortcutReachesTheMappingManager)
{
    ChooseTheKeyboard();
    MidiControllerBrowser* browser = Bridge().GetSysexBrowser();
    ASSERT_NE(browser, nullptr);
    JuceCorvaneLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(browser->GetSlot("SplitShortcutPressed", entry));
    const auto press = boost::any_cast<std::function<void(int)>>(entry.holder);
    for (const int value : {1, 0, 2, -1})
        press(value);
    EXPECT_EQ(mController.Mapping().mSplitPointModes, (std::vector<bool>{true, false, true, false}));
}

} // namespace
} // namespace Corvane::WrapperLib::Test

// The editor view over a controller with a fixture instrument: its host
// calls, the key commands, the notifier, the root's signals and sizing, and
// the editor's UI builder.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

#include "jucecorvanelib/src/MultiColumnBrowser/MCBDispatcher.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowser.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBToolbarBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"

#include "basictools/resources/Resources.h"
#include "testsupport/ExceptionMessage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Corvane::WrapperLib::Test
{
namespace
{

using JuceCorvaneLib::DeclarativeUI::SmartComponent;

/** The debug window goes on the desktop: the display is made safe for the
    GUI library before any test opens it. */
class SafeDisplay : public ::testing::Environment
{
public:
    void SetUp() override { Corvane::Test::PrepareXDisplayForJuce(); }
};
// Registered while the program's statics are initialised, before the tests run. GoogleTest takes
// ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kSafeDisplay = ::testing::AddGlobalTestEnvironment(new SafeDisplay);

// Logs each command as text in one list, so tests can check the order of calls as well as the
// calls. The editor's commands come from the second base, which a plain RecordingBrowserController
// does not have.
class EditorBrowser : public RecordingBrowserController, public JuceCorvaneLib::IEditorBrowserCommands
{
public:
    EditorBrowser() : RecordingBrowserController("db.db3", {}) {}
    void OpenBrowser() override { calls.push_back("open"); }
    void FocusSearch() override { calls.push_back("search"); }
    void SetBrowserMode(int mode) override { calls.push_back("mode " + std::to_string(mode)); }
    void ShowTagPanel() override { calls.push_back("tags"); }
    // Indices start at 0, so with four tags index 3 is the last one accepted.
    bool HasTag(int index) override { return index < tags; }
    void SelectTag(int index) override { calls.push_back("tag " + std::to_string(index)); }
    void LoadByIndex(bool shift) override { calls.push_back(shift ? "load shift" : "load"); }
    void SetBrowserVisible(bool visible) override { calls.push_back(visible ? "shown" : "hidden"); }
    void RefreshPresetList() override { calls.push_back("refresh"); }
    std::vector<std::string> calls;
    int tags = 4;
};

/** The message bar. */
class StatusBar : public JuceCorvaneLib::MessageManager
{
public:
    StatusBar() : MessageManager("Message Manager") {}
    /** The hold timer's interval, 0 when it is not running. */
    int Held() const { return isTimerRunning(kHoldTimer) ? getTimerInterval(kHoldTimer) : 0; }
};

// The using-declarations make these builder members callable from the tests, and the base's
// constructors are inherited. No behaviour is overridden.
class BuilderHooks : public JucedUIBuilder
{
public:
    using JucedUIBuilder::CreateCustomComponent;
    using JucedUIBuilder::CreateSlotCustomComponent;
    using JucedUIBuilder::GetParamIdFromName;
    using JucedUIBuilder::JucedUIBuilder;
};

// SetUp prepares the browser, the root and the builder but opens no view. Tests call OpenView
// themselves, so they can first set what the view should find, such as the host's name.
class EditorView : public HardwareTest
{
protected:
    void SetUp() override
    {
        HardwareTest::SetUp();
        auto browser = std::make_unique<EditorBrowser>();
        // The controller takes ownership on the next line. This raw pointer is valid for as long
        // as the controller keeps that browser, so a test that replaces the browser must not use
        // it afterwards.
        mBrowser = browser.get();
        mController.Presets().SetPresetBrowserController(std::move(browser));
        mRoot.setSize(400, 300);
        mRoot.addAndMakeVisible(mStatus);
        mBuilder = std::make_unique<BuilderHooks>(mController, &mRoot, 0);
        // The zoom commands step through this list in order: from "75%", one step in gives a width
        // of 400 and one step out returns to 300.
        mBuilder->GetContext().resolutions = {{"75%", "75%", 300, 200}, {"100%", "100%", 400, 300}};
        mBuilder->SetResolution("75%");
    }
    void TearDown() override
    {
        // The view holds plain pointers to the builder and the root, so it goes before the builder
        // does.
        CloseView();
        mBuilder.reset();
        HardwareTest::TearDown();
    }
    JucedBaseView& OpenView()
    {
        // The view is reference counted and starts with one reference, owned by the fixture.
        // CloseView gives it back with release, so the view must not be deleted directly.
        mView = new JucedBaseView(mController, Steinberg::ViewRect(0, 0, mRoot.getWidth(), mRoot.getHeight()),
                                  mBuilder.get(), &mRoot, true);
        // The root's named slots reach the editor through this pointer.
        mRoot.SetBaseView(mView);
        return *mView;
    }
    void CloseView()
    {
        // Lets TearDown call this again after a test has closed its own view, or when none was
        // opened.
        if (mView == nullptr)
            return;
        // The root lets go of the view first and the view of its GUI next. The release comes last,
        // because the view may be gone after it.
        mRoot.SetBaseView(nullptr);
        mView->ForgetGui();
        mView->release();
        mView = nullptr;
    }
    // Sends a key straight to the view's handler and returns whether it was used; false leaves the
    // key to the host. The scan code is worked out from the key code.
    bool Key(int code, int modifiers, juce::juce_wchar character = 0)
    {
        return mView->HandleKey(EditorKeyEvent{code, EditorKeyEvent::ScanCodeOf(code), modifiers, character});
    }

    EditorBrowser* mBrowser = nullptr;
    JucedViewComp mRoot;
    StatusBar mStatus;
    std::unique_ptr<BuilderHooks> mBuilder;
    JucedBaseView* mView = nullptr;
};

constexpr int kCtrl = EditorKeyEvent::kCtrl;
constexpr int kShift = EditorKeyEvent::kShift;
constexpr int kAlt = EditorKeyEvent::kAlt;

TEST_F(EditorView, PlatformAndHostCalls)
{
    JucedBaseView& view = OpenView();
    EXPECT_EQ(view.isPlatformTypeSupported("X11EmbedWindowID"), Steinberg::kResultTrue);
    // The type must match in full and in case: a longer name, a lower-case one and null are all
    // refused.
    for (const char* type : {"HWND", "X11EmbedWindowIDs", "x11embedwindowid", static_cast<const char*>(nullptr)})
        EXPECT_EQ(view.isPlatformTypeSupported(type), Steinberg::kResultFalse) << (type ? type : "null");
    EXPECT_EQ(view.attached(nullptr, "X11EmbedWindowID"), Steinberg::kResultFalse);
    EXPECT_TRUE(mLog.Contains("JucedBaseView::attached called with a null parent."));
    EXPECT_EQ(view.canResize(), Steinberg::kResultFalse);

    Steinberg::ViewRect size;
    ASSERT_EQ(view.getSize(&size), Steinberg::kResultOk);
    // The size comes from the "75%" resolution set in SetUp.
    EXPECT_EQ(size.getWidth(), 300);
    EXPECT_EQ(size.getHeight(), 200);
    // The constraint keeps the top left corner and replaces the far edges: 10 + 300 = 310 and 20 +
    // 200 = 220.
    Steinberg::ViewRect wanted(10, 20, 999, 999);
    ASSERT_EQ(view.checkSizeConstraint(&wanted), Steinberg::kResultOk);
    EXPECT_EQ(wanted.right, 310);
    EXPECT_EQ(wanted.bottom, 220);
    EXPECT_EQ(view.getSize(nullptr), Steinberg::kResultFalse);
}

TEST_F(EditorView, BrowserAndZoomCommands)
{
    OpenView();
    EXPECT_TRUE(Key('f', kCtrl));
    // The browser has to be open before its search field can take the focus, so the order counts.
    EXPECT_EQ(mBrowser->calls, (std::vector<std::string>{"open", "search"}));
    mBrowser->calls.clear();
    EXPECT_TRUE(Key('L', kCtrl | kAlt));
    EXPECT_TRUE(Key('3', kCtrl | kAlt));
    EXPECT_TRUE(Key('s', kCtrl | kAlt | kShift));
    // The calls of all three keys in one list. Digit keys count from 1 and tags from 0, so '3'
    // selects tag 2. Shift is passed through to the load.
    EXPECT_EQ(mBrowser->calls, (std::vector<std::string>{"open", "mode 1", "tags", "refresh", "open", "mode 2",
                                                         "tag 2", "refresh", "load shift"}));

    // Keys the product has nothing for are the host's: a Ctrl key no
    // command takes, a tag the list does not have.
    mBrowser->calls.clear();
    EXPECT_FALSE(Key('k', kCtrl));
    EXPECT_FALSE(Key('9', kCtrl | kAlt));
    // A refused key must leave no trace: '9' asks for index 8 of four tags and is turned down
    // before the browser is opened.
    EXPECT_TRUE(mBrowser->calls.empty());
    // The host asks the view through onKeyDown (the SDK's modifier 4 is Ctrl).
    EXPECT_EQ(mView->onKeyDown('k', 0, 4), Steinberg::kResultFalse);
    EXPECT_EQ(mView->onKeyDown('f', 0, 4), Steinberg::kResultTrue);

    EXPECT_TRUE(Key('+', kCtrl));
    EXPECT_EQ(mRoot.getWidth(), 400) << "the next resolution";
    EXPECT_TRUE(Key('-', kCtrl));
    EXPECT_EQ(mRoot.getWidth(), 300);
    // On a US keyboard plus is Shift and '=', so this combination has to zoom in as '+' does.
    EXPECT_TRUE(Key('=', kCtrl | kShift));
    EXPECT_EQ(mRoot.getWidth(), 400);

    int escapes = 0;
    mRoot.keyPressedEchap.connect([&escapes] { ++escapes; });
    EXPECT_TRUE(Key(27, 0, 27));
    // Shift makes it another key: it goes to the host and the signal stays at one call.
    EXPECT_FALSE(Key(27, kShift, 27));
    EXPECT_EQ(escapes, 1);

    // A GUI without a browser has nothing for the browser's keys.
    mController.Presets().SetPresetBrowserController(std::make_unique<RecordingBrowserController>("db.db3", std::vector<std::string>{}));
    // The fixture's browser has just been replaced, so its pointer is cleared.
    mBrowser = nullptr;
    // The new controller records but does not implement IEditorBrowserCommands, so each of these
    // keys must be left to the host.
    for (const auto& [code, modifiers] : std::vector<std::pair<int, int>>{
             {'f', kCtrl}, {'l', kCtrl | kAlt}, {'1', kCtrl | kAlt}, {'s', kCtrl | kAlt}})
        EXPECT_FALSE(Key(code, modifiers)) << static_cast<char>(code) << " " << modifiers;
}

TEST_F(EditorView, NamedSlotsActOnlyOnThePluginsOwnEditor)
{
    // Looks a slot up by name and calls it as a connected signal would. The any_cast throws if the
    // slot was registered with another signature, so the type is tested too. A failed ASSERT
    // leaves just this lambda.
    const auto call = [this](const char* name) {
        JuceCorvaneLib::DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(mRoot.GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void()>>(entry.holder)();
    };
    const auto callAll = [&call] {
        call("ZoomIn");
        call("FocusSearchBar");
    };
    // Starting at the smaller resolution makes an unwanted zoom visible as a width of 400.
    mRoot.setSize(300, 200);
    callAll();
    EXPECT_EQ(mRoot.getWidth(), 300) << "no editor";
    {
        // A view of the base class is attached in place of the plug-in's own, so the slots must
        // check the kind of view and not just that there is one.
        JuceCorvaneLib::DeclarativeUI::BaseView foreign(mBuilder.get(), &mRoot, true);
        mRoot.SetBaseView(&foreign);
        callAll();
        EXPECT_EQ(mRoot.getWidth(), 300) << "another kind of view";
        // The foreign view lives in this block, so the root must drop it before the block ends.
        mRoot.SetBaseView(nullptr);
    }
    EXPECT_TRUE(mBrowser->calls.empty());

    OpenView();
    call("ZoomIn");
    EXPECT_EQ(mRoot.getWidth(), 400) << "the next resolution";
    call("ZoomOut");
    EXPECT_EQ(mRoot.getWidth(), 300);
    call("FocusSearchBar");
    EXPECT_EQ(mBrowser->calls, (std::vector<std::string>{"open", "search"})) << "the search shortcut, control-F";
}

TEST_F(EditorView, UndoIsTheStandaloneApplicationsOnly)
{
    // The two lengths sit on either side of the notice's limit. A name of 149 characters is shown
    // whole, while one of 160 is cut to 146 and three dots, which is 149 again.
    const std::string longName(160, 'x');
    const std::string fitting(149, 'y');
    auto& history = mController.GetUndoHistory();
    history.SetEnabled(true);
    // The long name is recorded first and is therefore undone second.
    for (const std::string& name : {longName, fitting})
    {
        history.BeginTransaction(name, false);
        // The changes do nothing but report success, since this test is about the keys and
        // notices.
        history.AddLambdaChange([] { return true; }, [] { return true; }, name);
        history.EndTransaction(false);
    }
    ASSERT_EQ(history.GetTransactionCount(), 2u);

    mController.mHostName = "Reaper";
    OpenView();
    // Two steps are waiting in the history, so the refusal comes from the host's name and not from
    // an empty history.
    EXPECT_FALSE(Key('z', kCtrl)) << "the host keeps its own undo";
    EXPECT_FALSE(Key('R', kShift)) << "no developer marker";
    EXPECT_FALSE(Key('D', kShift));
    CloseView();

    mController.mHostName = "Standalone Corvane";
    OpenView();
    EXPECT_TRUE(Key('z', kCtrl));
    EXPECT_EQ(mStatus.GetDescriptionText(), "\"" + fitting + "\" Undone !");
    // The notice is held for 2000 ms.
    EXPECT_EQ(mStatus.Held(), 2000);
    EXPECT_TRUE(Key('z', kCtrl));
    EXPECT_EQ(mStatus.GetDescriptionText(), "\"" + longName.substr(0, 146) + "...\" Undone !")
        << "a second notice replaces the held one";
    EXPECT_EQ(mStatus.Held(), 2000);
    EXPECT_FALSE(Key('z', kCtrl)) << "nothing left to undo";
    // Redo takes the step undone last, which is the long name.
    EXPECT_TRUE(Key('y', kCtrl));
    const std::string redone = "\"" + longName.substr(0, 146) + "...\" Redone !";
    EXPECT_EQ(mStatus.GetDescriptionText(), redone);

    // Hover help cannot replace a held notice; its end clears the bar.
    mStatus.SetDescriptionText("Cutoff");
    EXPECT_EQ(mStatus.GetDescriptionText(), redone);
    // The timer's callback is called by hand to end the hold without waiting two seconds.
    mStatus.timerCallback(JuceCorvaneLib::MessageManager::kHoldTimer);
    EXPECT_EQ(mStatus.GetDescriptionText(), "");
    EXPECT_EQ(mStatus.Held(), 0);
}

TEST_F(EditorView, AnUndoThatFailsSaysSoInTheMessageBarAndTheHistoryStays)
{
    auto& history = mController.GetUndoHistory();
    int tries = 0;
    history.BeginTransaction("Swap Engines", false);
    // The first function redoes the change and the second undoes it. The undo throws on its first
    // try and succeeds on the next, so the same step can be tried twice.
    history.AddLambdaChange([] { return true; },
                            [&tries]() -> bool {
                                if (++tries == 1)
                                    throw std::runtime_error("engine gone");
                                return true;
                            },
                            "Swap Engines");
    history.EndTransaction(false);
    ASSERT_EQ(history.GetPosition(), 1u);

    mController.mHostName = "Standalone Corvane";
    OpenView();
    mController.mPlugView = mView;
    // The key counts as used even when the undo fails, so the host does not act on it as well.
    EXPECT_TRUE(Key('z', kCtrl));
    EXPECT_EQ(mStatus.GetDescriptionText(), "\"Swap Engines\" could not be undone");
    EXPECT_EQ(history.GetPosition(), 1u) << "the history does not move";
    // The exception must not leave the history marked busy, or the retry below could be refused.
    EXPECT_FALSE(history.IsBusy());

    EXPECT_TRUE(Key('z', kCtrl)) << "the next undo works";
    EXPECT_EQ(mStatus.GetDescriptionText(), "\"Swap Engines\" Undone !");
    EXPECT_EQ(history.GetPosition(), 0u);
    // The controller's pointer is cleared before TearDown releases the view it refers to.
    mController.mPlugView = nullptr;
}

TEST_F(EditorView, AltLActivatesTheSessionLog)
{
    // The desktop folder is redirected to a temporary one for the length of the test, so nothing
    // is written to the user's own.
    Corvane::Test::TempFolder desktop;
    ::setenv("XDG_DESKTOP_DIR", desktop.Path().c_str(), 1);
    OpenView();
    EXPECT_TRUE(Key('l', kAlt));
    EXPECT_TRUE(mLog.Contains("Activate Logs for this session"));
    EXPECT_EQ(mStatus.GetDescriptionText(), "Logs activated on this session.");
    // The notice uses the same two-second hold as the undo messages.
    EXPECT_EQ(mStatus.Held(), 2000);
    const std::string logFile = Resources::GetInstance().GetUserLogFolder() + "Trellion 3_Log.txt";
    CLog::GetInstance().SetOutputFile("");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(logFile))) << logFile;
    ::unsetenv("XDG_DESKTOP_DIR");
}

TEST_F(EditorView, AltLInAHomeWhoseLogFolderCannotBeMadeSaysSoAndClaimsNoLog)
{
    Corvane::Test::TempFolder desktop;
    ::setenv("XDG_DESKTOP_DIR", desktop.Path().c_str(), 1);
    // The log folder is shared by the whole process, so it is remembered here and put back at the
    // end for the tests that follow.
    const std::string before = CLog::GetLogFolder();
    const Corvane::Test::TempFolder home;
    // A plain file already has the folder's name, so creating the folder fails whatever rights the
    // user running the test has.
    home.WriteFile("logs", "a file where the folder would be");
    CLog::SetLogFolder(home / "logs");
    OpenView();
    EXPECT_TRUE(Key('l', kAlt));
    EXPECT_EQ(mStatus.GetDescriptionText(), "The session's log cannot be written in " + home.Path() + "/logs/");
    // The line that announces an active log must be missing, as no log could be opened.
    EXPECT_FALSE(mLog.Contains("Activate Logs for this session"));
    CLog::GetInstance().SetOutputFile("");
    CLog::SetLogFolder(before);
    ::unsetenv("XDG_DESKTOP_DIR");
}

TEST_F(EditorView, ComputerKeyboardPlaysTheKeyboardNotesInTheStandaloneApplication)
{
    mController.mHostName = "Standalone Corvane";
    OpenView();
    // KeyboardNote1 stands for note 0 and the ids follow one another, so adding 60 gives the
    // parameter of note 60, which K plays at octave 0.
    const std::uint32_t note60 = Known("KeyboardNote1") + 60;
    EXPECT_TRUE(Key('K', 0));
    // A key press sets velocity 100 of 127, about 0.787 as a normalised value.
    EXPECT_NEAR(Value(note60), 100.0f / 127.0f, 1e-6f);
    EXPECT_FALSE(Key('K', kCtrl)) << "held modifiers leave the key to the commands";
}

TEST_F(EditorView, RebuildWithoutBrowserControllerThrowsAndClearsTheLoadingMark)
{
    OpenView();
    mController.Presets().SetPresetBrowserController(nullptr);
    EXPECT_EQ(Corvane::Test::MessageOf<std::runtime_error>([this] { mView->RebuildGui(); }),
              "The preset Browser Controller hasn't been created yet");
    // The exception leaves RebuildGui half way, and the mark must still be taken back, or the
    // controller would go on reporting a preset load that has ended.
    EXPECT_FALSE(mController.IsPresetLoading());
}

TEST_F(EditorView, TheEditorsBuilderPlacesTheColumnBrowsersUnderTheirDispatcher)
{
    Corvane::Test::TempFolder folder;
    // The resources folder is global to the process, so it is set again at the end of the test,
    // before the temporary folder is deleted.
    Corvane::Resources::GetInstance().SetResourcesFolder(folder.Path() + "/");
    // A real browser controller replaces the recording one, with its database in the temporary
    // folder.
    mController.Presets().SetPresetBrowserController(std::make_unique<JuceCorvaneLib::PresetBrowserController>(
        folder / "db.db3", &mController.Presets(), std::vector<std::string>{"Trellion 3"},
        JuceCorvaneLib::PresetBrowserServices{}));
    // Component names are unique in a GUI: each browser's own columns and row.
    const auto columns = [](const std::string& prefix) {
        // The text begins with attributes, closes the opening tag and then adds the children, so
        // it must be inserted while the browser's tag is still open. With the prefix "F " the
        // names are "F LT", "F IT" and "F L0".
        return " list-template=\"" + prefix + "LT\" item-template=\"" + prefix +
               "IT\" animation-duration-ms=\"0\"><MCBBrowsertextitem title=\"" + prefix +
               "IT\" x=\"0\" y=\"0\" w=\"100\" h=\"20\" list-names=\"none\"/><MCBBrowserlistcontainer title=\"" +
               prefix + "L0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/><MCBBrowserlistcontainer title=\"" + prefix +
               "LT\" x=\"100\" y=\"0\" w=\"100\" h=\"200\"/>";
    };
    // Gives the file browser's root folder, Samples, one file with the extension it lists.
    folder.WriteFile("Samples/Factory/Kick.wav", "");
    const std::string gui =
        "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
        "<MCBDispatcher title=\"D\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" default-browser=\"FB\">"
        "<MCBFileBrowser title=\"FB\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" root-folder=\"Samples\" "
        "extensions=\".wav\"" + columns("F ") + "</MCBFileBrowser>"
        "<MCBToolbarPresetBrowser title=\"TB\" x=\"0\" y=\"0\" w=\"300\" h=\"200\"" + columns("T ") +
        "</MCBToolbarPresetBrowser></MCBDispatcher>"
        "<message-popup title=\"MessagePopup\" x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
        "<smartcomponent title=\"MessagePopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
        "<smartcomponent title=\"MessagePopup Message\" x=\"0\" y=\"40\" w=\"300\" h=\"100\"/>"
        "<button title=\"MessagePopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
        "<button title=\"MessagePopup Buttons 2\" x=\"100\" y=\"160\" w=\"90\" h=\"30\"/>"
        "<button title=\"MessagePopup Buttons 3\" x=\"200\" y=\"160\" w=\"90\" h=\"30\"/>"
        "</message-popup>"
        "<text-input-popup title=\"TextInputPopup\" x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
        "<smartcomponent title=\"TextInputPopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
        "<smartcomponent title=\"TextInputPopup Message\" x=\"0\" y=\"40\" w=\"300\" h=\"60\"/>"
        "<textbox title=\"TextInputPopup Text Entry\" x=\"20\" y=\"110\" w=\"260\" h=\"20\" editable=\"1\"/>"
        "<button title=\"TextInputPopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
        "<button title=\"TextInputPopup Buttons 2\" x=\"100\" y=\"160\" w=\"90\" h=\"30\"/>"
        "</text-input-popup></components></gui>";
    const bool built = mBuilder->BuildUI(folder.WriteFile("gui_xml/main.xml", gui));
    EXPECT_TRUE(built) << mBuilder->GetLastError();
    auto* dispatcher = dynamic_cast<JuceCorvaneLib::MCBDispatcher*>(mBuilder->FindComponent("D"));
    ASSERT_NE(dispatcher, nullptr);
    ASSERT_EQ(dispatcher->GetBrowsers().size(), 2u);
    // The browsers keep the order of the XML, and the tag MCBToolbarPresetBrowser creates an
    // MCBToolbarBrowser.
    EXPECT_NE(dynamic_cast<JuceCorvaneLib::MCBFileBrowser*>(dispatcher->GetBrowsers()[0]), nullptr);
    EXPECT_NE(dynamic_cast<JuceCorvaneLib::MCBToolbarBrowser*>(dispatcher->GetBrowsers()[1]), nullptr);
    // The first browser is active because default-browser names "FB".
    EXPECT_EQ(dispatcher->GetActiveBrowser(), dispatcher->GetBrowsers()[0]);
    // The widgets go first, while the browser controller and the folder they were built over still
    // exist.
    mRoot.DeleteAllNamedChildren();
    mController.Presets().SetPresetBrowserController(nullptr);
    Corvane::Resources::GetInstance().SetResourcesFolder("");
}

TEST_F(EditorView, ShiftDOpensAndClosesTheDebugWindowOnlyWithTheDeveloperMarker)
{
    namespace fs = std::filesystem;
    OpenView();
    // The view is already open here and stays open when the marker is written, so the marker has
    // to be looked for at the key press and not when the view is created.
    EXPECT_FALSE(Key('D', kShift)) << "no developer marker: the host gets the key";
    EXPECT_EQ(mBuilder->GetDebugWindow(), nullptr);

    const Corvane::Test::TempFolder shared;
    // The shared data root is global as well: it is saved here and restored in the last line.
    const std::string previous = Resources::GetInstance().GetSharedDataRoot();
    Resources::GetInstance().SetSharedDataRoot(shared.Path());
    const std::string folder = Resources::GetInstance().GetMakerFolder();
    fs::create_directories(fs::u8path(folder));
    // The temporary stream closes at the end of the statement, so the marker is on disk before the
    // next key is sent.
    std::ofstream(fs::u8path(folder + "debugmode.txt")) << "1";
    EXPECT_TRUE(Key('D', kShift));
    juce::DocumentWindow* window = mBuilder->GetDebugWindow();
    EXPECT_NE(window, nullptr);
    // An ASSERT would return here and leave the shared data root pointing at a deleted folder, so
    // the null case is skipped instead.
    if (window != nullptr)
    {
        EXPECT_EQ(window->getName(), "Debug Tool Window");
    }
    EXPECT_TRUE(Key('D', kShift)) << "a second Shift+D closes it";
    EXPECT_EQ(mBuilder->GetDebugWindow(), nullptr);
    Resources::GetInstance().SetSharedDataRoot(previous);
}

TEST_F(EditorView, ViewIsANotifierThatEnablesTheAudioSettings)
{
    JucedBaseView& view = OpenView();
    std::vector<int> enabled;
    mRoot.setAudioSettingsEnabled.connect([&enabled](int on) { enabled.push_back(on); });
    // Both states are sent while nobody listens.
    view.SendOutputEnabled(1);
    view.SendOutputEnabled(0);
    RecordingHostListener application;
    view.SetListener(&application);
    // A listener that arrives late gets one event, carrying the last state sent, 0, and not one
    // event for each send.
    ASSERT_EQ(application.Codes(), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(application.events[0].payload, (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(enabled, (std::vector<int>{1}));
    // The listener is a local object that ends before TearDown closes the view, so the view has to
    // let go of it here.
    view.DetachListener();
}

TEST_F(EditorView, RootSignalsAndSizing)
{
    std::vector<int> arrows;
    std::vector<std::string> splash;
    mRoot.upOrDownArrowKeyPressed.connect([&arrows](int v) { arrows.push_back(v); });
    // Adding 10 keeps the horizontal arrows apart from the vertical ones in the shared list.
    mRoot.leftOrRightArrowKeyPressed.connect([&arrows](int v) { arrows.push_back(10 + v); });
    mRoot.currentGuiVariation.connect([&splash](const std::string& s) { splash.push_back(s); });
    const auto shift = juce::ModifierKeys::shiftModifier;
    EXPECT_TRUE(mRoot.keyPressed(juce::KeyPress(juce::KeyPress::upKey, shift, 0)));
    EXPECT_TRUE(mRoot.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(mRoot.keyPressed(juce::KeyPress(juce::KeyPress::leftKey, shift, 0)));
    EXPECT_TRUE(mRoot.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    // Up sends 1 and down 0, left 0 and right 1. Shift on the first and third keys changes
    // nothing.
    EXPECT_EQ(arrows, (std::vector<int>{1, 0, 10, 11}));
    mRoot.ShowSplashImage("x");
    mRoot.ShowSplashImage("");
    EXPECT_EQ(splash, (std::vector<std::string>{"images/instrument_splash/x.jpg", ""}));

    // Outside hosts that resize the editor the height is never below the
    // floor of 1150 at the view's scale (75 % here).
    std::optional<juce::Rectangle<int>> area = juce::Rectangle<int>(0, 0, 1280, 300);
    // The first function captures area by reference, so a new value assigned to it later is what
    // the root sees at its next query.
    mRoot.SetDisplaySources([&area](juce::Point<int>) { return area; }, [](juce::Point<int>) { return 1.0; });
    // 1150 * 0.75 is 862.5, cut to 862. The display offers just 300, so the floor decides.
    EXPECT_EQ(mRoot.GetAvailableHeight(), 862);

    JucedBaseView& view = OpenView();
    view.setVisible(true);
    EXPECT_NE(mRoot.GetSizeUpdater(), nullptr);
    mRoot.SetNksHost(true);
    // Asks for more height than either case below allows, so the limit is what shows.
    mRoot.SetSize(400, 1000);
    for (const auto& [available, limit] : std::vector<std::pair<int, int>>{{300, 500}, {900, 900}})
    {
        // Adds back what the root takes off the display's height, 68 and the view's own top edge,
        // so that exactly the wanted height is left.
        area = juce::Rectangle<int>(0, 0, 1280, available + 68 + view.getScreenY());
        mRoot.UpdateSize();
        // With 300 available the height stops at a floor of 500. The second case then grows from
        // 500 to 900, so the limit is not worked out from the height already reduced.
        EXPECT_EQ(mRoot.getHeight(), limit) << available;
    }
    CloseView();
    // The size updater exists while a view is attached and goes with it.
    EXPECT_EQ(mRoot.GetSizeUpdater(), nullptr);
}

TEST_F(EditorView, TheViewsTickRunsItsWatchAndTheSizePollWhichPausesAfterALayoutChange)
{
    JucedBaseView& view = OpenView();
    SizeUpdaterTimer* sizes = mRoot.GetSizeUpdater();
    ASSERT_NE(sizes, nullptr);
    ASSERT_TRUE(sizes->IsPolling());
    EXPECT_FALSE(sizes->isTimerRunning(SizeUpdaterTimer::kPauseTimer)) << "polling needs no timer of its own";
    ASSERT_TRUE(view.IsHostWindowVisible());

    // The tick is called directly, so the counts below do not depend on real time.
    view.WatchTick();
    EXPECT_EQ(sizes->GetTickCount(), 1);
    EXPECT_FALSE(view.IsHostWindowVisible()) << "the same tick watched the window (none here)";

    // In hosts that resize the editor, a layout change pauses the poll for
    // its one-shot pause; the view's ticks meanwhile only watch.
    mRoot.SetNksHost(true);
    // The pause starts with this call, and the two ticks after it must leave the count at 1.
    mRoot.UpdateChildrenBounds();
    EXPECT_TRUE(sizes->isTimerRunning(SizeUpdaterTimer::kPauseTimer));
    view.WatchTick();
    view.WatchTick();
    EXPECT_EQ(sizes->GetTickCount(), 1);
    // Ends the pause by hand. The timer must stop itself here, or it would fire again, and the
    // next tick counts once more.
    sizes->timerCallback(SizeUpdaterTimer::kPauseTimer);
    EXPECT_FALSE(sizes->isTimerRunning(SizeUpdaterTimer::kPauseTimer));
    view.WatchTick();
    EXPECT_EQ(sizes->GetTickCount(), 2);
}

TEST_F(EditorView, BuilderResolvesTheSlotsParameterNames)
{
    mController.BuildLiveSlot(2, kHardwareInstrument);
    BuilderHooks slot2(mController, nullptr, 2);
    bool internal = false;
    // An id in a slot is the slot number times 1000000 plus the instrument's own id: in slot 2, a
    // local id of 5 would become 2000005.
    EXPECT_EQ(slot2.GetParamIdFromName("C", "Drive", internal),
              static_cast<int>(2000000 + *GetParamIdFromName(kHardwareInstrument, "Drive")));

    // Under strict binding an unknown name throws, and the message names the component and the
    // parameter.
    slot2.SetBuildFlags(JuceCorvaneLib::DeclarativeUI::UIBuilder::kStrictBinding);
    EXPECT_EQ(Corvane::Test::MessageOf([&] { slot2.GetParamIdFromName("C", "foo", internal); }),
              "Vst Parameter (name:foo,idx:-1) not defined for component C");
    // The flag is read as well as written: on the way in it decides whether the message speaks of
    // an internal or a Vst parameter.
    internal = true;
    EXPECT_EQ(Corvane::Test::MessageOf([&] { slot2.GetParamIdFromName("C", "foo", internal); }),
              "Internal Parameter (name:foo,idx:-1) not defined for component C");
    // Reset so that the true found afterwards can come from nothing but the lookup of "MIDI
    // Assign".
    internal = false;
    const int midiAssign = slot2.GetParamIdFromName("C", "MIDI Assign", internal);
    EXPECT_TRUE(internal) << midiAssign;

    mBuilder->SetBuildFlags(0);
    // Without strict binding the same unknown name gives -1 and no exception.
    EXPECT_EQ(mBuilder->GetParamIdFromName("C", "foo", internal), -1);

    XmlDocument document("<r><param-selector/><macro-content-panel/><other/></r>", XmlParseMode::kDefault, "t");
    XmlNode* selector = document.Root()->first_node();
    bool children = false;
    EXPECT_NE(mBuilder->CreateCustomComponent(*selector, "s", children), nullptr);
    EXPECT_NE(mBuilder->CreateSlotCustomComponent(*selector, "s"), nullptr);
    EXPECT_NE(mBuilder->CreateSlotCustomComponent(*selector->next_sibling(), "m"), nullptr);
    // A tag the builder does not know gives null, where the two before it give a component.
    EXPECT_EQ(mBuilder->CreateSlotCustomComponent(*selector->next_sibling()->next_sibling(), "o"), nullptr);
}

TEST_F(EditorView, ParameterDumpListsEveryParameter)
{
    Corvane::Test::TempFolder desktop;
    ::setenv("XDG_DESKTOP_DIR", desktop.Path().c_str(), 1);
    // The folder variable is needed during this call alone: the file is read back below through
    // the temporary folder's own path.
    mBuilder->DumpParametersInfo(0);
    ::unsetenv("XDG_DESKTOP_DIR");
    const std::string text = Corvane::Test::TempFolder::ReadFile(desktop / "param.txt");
    std::size_t lines = 0;
    // Counts the entries by their marker, searching on from one character past each find so that
    // the loop moves forward.
    for (std::size_t at = text.find("Param: "); at != std::string::npos; at = text.find("Param: ", at + 1))
        ++lines;
    // Both kinds of parameter must be in the dump, the host's and the internal ones, each listed
    // once.
    EXPECT_EQ(lines, GetVstParamCount(kHardwareInstrument) + GetInternalParamCount(kHardwareInstrument));
    EXPECT_NE(text.find("Param: Drive"), std::string::npos);
    EXPECT_NE(text.find(" ---- "), std::string::npos) << "list parameters write their items";
}

} // namespace
} // namespace Corvane::WrapperLib::Test

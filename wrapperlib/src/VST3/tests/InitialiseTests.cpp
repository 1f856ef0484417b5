// initialize and terminate over a product tree in a temporary folder: the
// content description, the GUI file and the MIDI configuration file of this
// test program's module name, and a user data folder of its own.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "basictools/resources/Resources.h"
#include "platform/nks/INKSHostExtension.h"
#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/ToolbarPlacement.h"
#include "wrapperlib/src/VST3/AccessibilityStateFile.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/GuiRegistration.h"
#include "wrapperlib/src/VST3/GuiVersionCheck.h"
#include "wrapperlib/src/VST3/NKSColorUpdaterTimer.h"
#include "wrapperlib/src/VST3/HostDetection.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"
#include "wrapperlib/src/VST3/tests/ProductTreeSupport.h"
#include "wrapperlib/src/VST3/tests/QueuedXEvents.h"
#include "wrapperlib/src/VST3/tests/TestRunLoopFrame.h"

#include "basictools/log/CLog.h"
#include "testsupport/CapturingLogSink.h"

#include <public.sdk/source/common/pluginview.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <memory>
#include <string>

namespace Corvane::WrapperLib::Test
{
namespace
{
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

/** A host application with a name of the test's choosing. */
class NamedHost : public Steinberg::Vst::HostApplication
{
public:
    explicit NamedHost(std::u16string name) : mName(std::move(name)) {}
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        // The copy has no bound of its own. String128 holds 128 characters with the end mark, so a
        // test's name may have at most 127.
        std::copy(mName.begin(), mName.end(), name);
        // The copied range stops before the string's terminator, so the end mark is set by hand.
        name[mName.size()] = 0;
        return kResultOk;
    }

private:
    std::u16string mName;
};

/** A host context that offers the NKS vendor extension. */
class NksHost : public NamedHost, public nks::INKSHostExtension
{
public:
    NksHost() : NamedHost(u"Nks Host") {}
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        // Answers the extension's id here and leaves other ids to the plain host. This one answer
        // is what makes a controller take the host for an NKS host.
        if (Steinberg::FUnknownPrivate::iidEqual(iid, nks::INKSHostExtension::iid))
        {
            // The caller receives a counted reference, as the interface rules demand. The cast
            // matters because obj is untyped: it must hold the address of the extension's part of
            // the object, not that of the first base.
            addRef();
            *obj = static_cast<nks::INKSHostExtension*>(this);
            return kResultOk;
        }
        return NamedHost::queryInterface(iid, obj);
    }
    // Both bases declare addRef and release. Forwarding the two to NamedHost gives the object one
    // way of counting, whichever interface the caller holds.
    Steinberg::uint32 PLUGIN_API addRef() override { return NamedHost::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return NamedHost::release(); }
    // Answers 1 to any request without looking at it, which is enough for tests that only need the
    // extension to be there.
    Steinberg::TPtrInt PLUGIN_API vendorSpecific(Steinberg::int32, Steinberg::TPtrInt, void*, float) override
    {
        return 1;
    }
};

/** The product tree and the user folders, set up once for the program: the
    content description is read once per process, like in a host. */
class ProductTree : public ::testing::Environment
{
public:
    // GoogleTest calls this once, before the first test. The user and configuration folders point
    // into the temporary tree, so no test touches the real ones of the account that runs it.
    void SetUp() override
    {
        Corvane::Test::PrepareXDisplayForJuce();
        ::setenv("XDG_DATA_HOME", (sFolder->Path() + "/user").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (sFolder->Path() + "/config").c_str(), 1);
        // The product files are looked up under the name of the running module, so the tree is
        // built with the test program's own name instead of a fixed one.
        const std::string product = "shared/Corvane/" + Resources::GetInstance().GetModuleBaseName() + "/";
        const std::string base = Resources::GetInstance().GetModuleBaseName();
        sFolder->WriteFile(product + base + ".xml", kMinimalContent);
        sFolder->WriteFile(product + "controllers/controllers.prefmidi.xml", "<rootnode/>");
        WriteGui("<rootnode/>");
        // The second tree has the same product folder but no content description. That lets a test
        // see the description missing rather than the folder.
        sFolder->WriteFile("empty/Corvane/" + base + "/readme.txt", "no content here");
        for (const char* category : {"init", "description", "midi", "parameters"})
            CLog::GetInstance().SetCategoryLevel(category, CLog::kDebug);
    }

    static void WriteGui(const std::string& text)
    {
        // There is one GUI file for the whole program, and each call overwrites it. A test with a
        // GUI of its own has to write it before the controller reads it.
        const std::string base = Resources::GetInstance().GetModuleBaseName();
        sFolder->WriteFile("shared/Corvane/" + base + "/" + base + "_gui.xml", text);
    }
    /** The shared data root the next controller finds its files in. */
    static void UseTree(bool withContent)
    {
        // Resources is a singleton, so the choice holds for the process until the next call. The
        // fixture sets it back to the full tree before each of its tests.
        Resources::GetInstance().SetSharedDataRoot(sFolder->Path() + (withContent ? "/shared" : "/empty"));
        Resources::GetInstance().SetResourcesFolder("");
    }

    static inline std::unique_ptr<Corvane::Test::TempFolder> sFolder = std::make_unique<Corvane::Test::TempFolder>();
};

// The pointer is kept just so that the registration runs during static initialisation. GoogleTest
// owns the environment and deletes it.
[[maybe_unused]] const auto* const kTree = ::testing::AddGlobalTestEnvironment(new ProductTree);

/** A 320 × 200 host window on the desktop with a frame whose run loop the
    test turns. */
struct HostWindow
{
    // The window has to be on the desktop before Attach, because a component has no native handle
    // until then.
    HostWindow()
    {
        window.setSize(320, 200);
        window.addToDesktop(0);
        window.setVisible(true);
    }
    /** Frame first, then the window, as hosts do. */
    Steinberg::tresult Attach(Steinberg::IPlugView& view)
    {
        // The view reaches the host's run loop through its frame. Attached without one, it would
        // have nowhere to register its descriptors and timer.
        view.setFrame(&frame);
        return view.attached(window.getWindowHandle(), "X11EmbedWindowID");
    }
    juce::Component window;
    TestFrame frame;
};

/** Controllers made over the full product tree, with the MIDI output naming
    three controllers and none connected. */
class InitialiseTest : public ::testing::Test
{
protected:
    // Tests change the GUI file and the data root, both shared by the program. Resetting them here
    // keeps one test's choice out of the next.
    void SetUp() override
    {
        ProductTree::WriteGui("<rootnode/>");
        ProductTree::UseTree(true);
    }

    std::unique_ptr<TestController> Make()
    {
        // The controller is returned before initialize, so a test can still change what initialize
        // will read, such as a stored controller name or the host.
        auto controller = std::make_unique<TestController>();
        controller->mControllerNamesToParse = {"Pocketa 3", "Generic MIDI Controller", "Generic 9 Knobs"};
        return controller;
    }

    // Belongs to the fixture, so it outlives the controllers, which are locals of the tests and
    // keep the host as their context.
    NamedHost mHost{u"Test Host"};
};

TEST_F(InitialiseTest, BuildsTheInstrumentAndTellsThePresetManager)
{
    auto controller = Make();
    // Set before initialize, which chooses the MIDI controller. The checks below show that the
    // stored name does not win when that device is not connected.
    controller->GetLiveSet().GetSlot(0).mStringValues["MidiController"] = "Pocketa 3";
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    EXPECT_TRUE(controller->IsInitialised());
    EXPECT_EQ(controller->GetHostName(), "Test Host");
    EXPECT_EQ(GuiRegistration::GetRegisteredCount(), 1u);

    const InstrumentSlot& slot = controller->GetLiveSet().GetSlot(0);
    EXPECT_EQ(slot.mInstrumentId, 2);
    const auto& descriptors = CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(2);
    // The host is told of the VST parameters alone. The internal ones are counted separately in
    // the slot and do not show up in getParameterCount.
    EXPECT_EQ(controller->getParameterCount(), static_cast<Steinberg::int32>(descriptors.mVstParamDescriptors.size()));
    EXPECT_EQ(slot.mInternalParameters.size(), descriptors.mInternalParamDescriptors.size());
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(1)), 0.5f);

    RecordingPresetManager& presets = controller->Presets();
    EXPECT_TRUE(presets.HasListeners());
    EXPECT_EQ(presets.mStartTimes, std::vector<double>{0.0});
    // The folder's text ends with a slash, which is why the names below are appended directly.
    const std::string userData = Resources::GetInstance().GetUserDataFolder();
    EXPECT_EQ(presets.GetPresetFolder(), userData + "preset/");
    EXPECT_TRUE(std::filesystem::is_directory(userData + "tmp"));
    const auto& browser = controller->Browser();
    EXPECT_EQ(browser.mDatabasePath, userData + "preset/db.db3");
    EXPECT_EQ(browser.mInstrumentNames, std::vector<std::string>{"Trellion"});
    EXPECT_EQ(browser.mStarts, (std::vector<std::pair<bool, bool>>{{true, true}}));
    // Recorded when the browser was made: at that time the database file had not been created yet.
    EXPECT_FALSE(browser.mDatabaseFileExists);

    // No controller connected and a stored name of another model.
    const auto midiController = controller->GetReservedInternalParamId(7, 0);
    ASSERT_TRUE(midiController);
    // 0.5 belongs to the middle one of the three names, which the next check shows as the default
    // selection.
    EXPECT_FLOAT_EQ(controller->GetParamFloatValue(*midiController), 0.5f);
    EXPECT_EQ(controller->mFakeMidi.mDefaultSelections, std::vector<std::string>{"Generic MIDI Controller"});
    EXPECT_EQ(controller->mFakeMidi.mLoaded.size(), 1u) << "no user configuration file";
    EXPECT_TRUE(controller->mFakeMidi.IsOn());
    EXPECT_TRUE(controller->mFakeMidi.IsReady());

    // The whole object is compared, so an extra key fails as much as a missing one. "wrapper" is
    // the name the host gave, while "host" is the running test program.
    const nlohmann::json expected = {{"AppName", "Trellion 3"},
                                     {"Version_Id", "3.0.0.0"},
                                     {"wrapper", "Test Host"},
                                     {"host", "wrapper_vst3_init_tests"},
                                     {"controller", "Generic MIDI Controller"},
                                     {"rev", 2}};
    EXPECT_EQ(presets.mSessionData, expected);
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST_F(InitialiseTest, PreferencesFileTooDeepIsIgnoredAndTheInstrumentStillLoads)
{
    // A hundred thousand tags are opened and none of them closed. The parser has to stop at its
    // depth limit, well before it could notice the missing ends or run out of stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<p>";
    // The temporary folder may not exist yet, since a controller creates it in initialize. The
    // file has to be there before that call.
    const std::string file = Resources::GetInstance().GetUserDataFolder() + "tmp/plugin.pref.xml";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << "<rootnode>" << deep << "</rootnode>";
    Corvane::Test::CapturingLogSink log;
    auto controller = Make();
    EXPECT_EQ(controller->initialize(&mHost), kResultOk);
    EXPECT_TRUE(controller->IsInitialised());
    EXPECT_TRUE(log.Contains("[XML] Error on parse preferences file " + file + " XML document too deeply nested: " +
                             file));
    // Nothing read before the error is kept: the preferences are empty, not half filled.
    EXPECT_TRUE(controller->GetLiveSet().GetSlot(0).mPreferences.GetFloatPreferences().empty());
    EXPECT_EQ(controller->terminate(), kResultOk);
    // The user folder is shared by the tests of this program, so the broken file would be read by
    // the next controller too.
    std::filesystem::remove(file);
}

TEST_F(InitialiseTest, PreferencesWithoutAFolderToBeKeptInAreSaidToBeLost)
{
    const std::string tmp = Resources::GetInstance().GetUserDataFolder() + "tmp";
    {
        auto controller = Make();
        ASSERT_EQ(controller->initialize(&mHost), kResultOk);
        // The usual case first, in a block of its own, so this controller is gone before its
        // folder is taken away.
        EXPECT_TRUE(controller->KeepsPreferences());
        EXPECT_EQ(controller->terminate(), kResultOk);
    }
    // A file in the folder's place: the first-run tours' mark would be lost.
    std::filesystem::remove_all(tmp);
    // A plain file with the folder's name keeps the folder from being created. The stream is a
    // temporary, so the file is written and closed by the end of the statement.
    std::ofstream(tmp) << "not a folder";
    auto controller = Make();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    // The loss is reported through this flag alone. initialize still succeeds, because an
    // instrument without stored preferences can be played.
    EXPECT_FALSE(controller->KeepsPreferences());
    EXPECT_EQ(controller->terminate(), kResultOk);
    // Clears the way for later controllers, which need to create a folder of this name.
    std::filesystem::remove(tmp);
}

TEST_F(InitialiseTest, RegularHostSecondCallDoesNothing)
{
    auto controller = Make();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    // The address is remembered to show that the second call did not build a new preset manager in
    // place of the first.
    JuceCorvaneLib::IPresetManager* presets = controller->mPresetManager.get();
    EXPECT_EQ(controller->initialize(&mHost), kResultOk);
    EXPECT_EQ(controller->mPresetManager.get(), presets);
    EXPECT_EQ(GuiRegistration::GetRegisteredCount(), 1u);
    controller->terminate();
}

TEST_F(InitialiseTest, WrapperHostSecondCallRunsTheFirstStepsThenFails)
{
    // This name makes IsRegularVST3Host false, so the second initialize is not ended early as it
    // is for other hosts.
    NamedHost wrapper(u"VST2 Wrapper");
    auto controller = Make();
    ASSERT_EQ(controller->initialize(&wrapper), kResultOk);
    EXPECT_FALSE(controller->IsRegularVST3Host());
    EXPECT_EQ(controller->initialize(&wrapper), kResultFalse) << "the host context is already stored";
    // The registration comes before the step that fails, so the count goes from 1 to 2 for a
    // single controller.
    EXPECT_EQ(GuiRegistration::GetRegisteredCount(), 2u) << "the GUI registration ran again";
    controller->terminate();
    // One terminate does not balance two registrations. The count belongs to the process, so a
    // leftover would upset the checks of later tests.
    GuiRegistration::UnregisterInstance(controller.get());
    EXPECT_EQ(GuiRegistration::GetRegisteredCount(), 0u);
}

TEST_F(InitialiseTest, MissingContentDescriptionFails)
{
    // Has to come after the fixture's SetUp, which chose the full tree, and before the controller
    // looks for its files.
    ProductTree::UseTree(false);
    auto controller = Make();
    EXPECT_EQ(controller->initialize(&mHost), kResultFalse);
    EXPECT_FALSE(controller->IsInitialised());
    EXPECT_EQ(controller->getParameterCount(), 0);
    // terminate also follows a failed initialize, so it has to cope with a controller that was
    // never fully built.
    controller->terminate();
}

TEST_F(InitialiseTest, UnknownInstrumentInTheGuiFileIsReported)
{
    // One known and one unknown name: a single unknown one is enough to fail the whole initialize,
    // and the known one is not used alone.
    ProductTree::WriteGui(R"(<rootnode><database instruments="Trellion 3, Xyz"/></rootnode>)");
    auto controller = Make();
    Corvane::Test::CapturingLogSink log;
    EXPECT_EQ(controller->initialize(&mHost), kResultFalse);
    EXPECT_FALSE(controller->IsInitialised());
    // Contains looks for a part of the log, so whatever follows the opening bracket is left open.
    EXPECT_TRUE(log.Contains("assert fail  => Error: Unknown instrument name 'Xyz' in gui xml. ("));
    controller->terminate();
}

TEST_F(InitialiseTest, GuiDatabaseElementNamesTheBrowsedInstruments)
{
    // The two spaces before the second name are on purpose. The names are trimmed and keep their
    // order in the file.
    ProductTree::WriteGui(R"(<rootnode><database instruments="Trellion 3,  Trellion"/></rootnode>)");
    auto controller = Make();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    EXPECT_EQ(controller->Browser().mInstrumentNames, (std::vector<std::string>{"Trellion 3", "Trellion"}));
    std::vector<std::int32_t> ids;
    EXPECT_TRUE(controller->InitDatabaseAndBrowser(ids));
    // Both names belong to instrument 2. The ids run in parallel to the names, so the repeated id
    // is not dropped.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 2}));
    controller->terminate();
}

TEST_F(InitialiseTest, TerminateThenInitializeBuildsEverythingAgain)
{
    auto controller = Make();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    // Remembered so that the second initialize can be measured against the first. Parameters left
    // over or added twice would change the count.
    const Steinberg::int32 count = controller->getParameterCount();
    ASSERT_EQ(controller->terminate(), kResultOk);
    EXPECT_FALSE(controller->IsInitialised());
    EXPECT_EQ(controller->mPresetManager, nullptr);
    EXPECT_EQ(controller->getParameterCount(), 0);
    // Instrument id 0 means an empty slot. terminate has to reset it along with the parameters, or
    // the next initialize would start from a slot that looks filled.
    EXPECT_EQ(controller->GetLiveSet().GetSlot(0).mInstrumentId, 0);
    EXPECT_EQ(GuiRegistration::GetRegisteredCount(), 0u);

    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    EXPECT_NE(controller->mPresetManager, nullptr);
    EXPECT_EQ(controller->getParameterCount(), count);
    EXPECT_EQ(GuiRegistration::GetRegisteredCount(), 1u);
    // Writing and reading a value shows that the rebuilt parameters work and are not just counted.
    EXPECT_EQ(controller->setParamNormalized(0, 0.75), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(0)), 0.75f);
    controller->terminate();
}

TEST_F(InitialiseTest, TerminateReleasesTheViewOnceAndForgetsIt)
{
    auto controller = Make();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    // A new CPluginView starts with one reference, which plays the host's. With the addRef below
    // the count is 2.
    auto* view = new Steinberg::CPluginView(nullptr); // the host's reference
    view->addRef();                                   // the controller's
    controller->mPlugView = view;
    // The flag tells terminate that the controller holds a reference it must give back. The stored
    // pointer alone does not say so.
    controller->mPlugViewReferenced = true;
    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(controller->mPlugView, nullptr);
    // terminate brought the count from 2 to 1 and this addRef makes it 2 again. The releases below
    // then give 1 and 0; a second release inside terminate would have destroyed the view already.
    EXPECT_EQ(view->addRef(), 2u) << "the host's reference is untouched";
    view->release();
    EXPECT_EQ(view->release(), 0u);
}

TEST_F(InitialiseTest, EditorViewRunsThroughTheHostsRunLoopAndIsDestroyedOnce)
{
    // A GUI with one label, 320 by 200 units large. The view takes its size from it, and the host
    // window has the same size.
    ProductTree::WriteGui("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"320\" h=\"200\">"
                          "<label title=\"Back\" x=\"0\" y=\"0\" w=\"320\" h=\"200\" bg-color=\"#FF204060\"/>"
                          "</components></gui>");
    auto controller = Make();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(JucedBaseView::GetInstanceCount(), 1);
    EXPECT_EQ(controller->mPlugView, view);
    Steinberg::ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 320);
    EXPECT_EQ(size.getHeight(), 200);

    HostWindow host;
    TestFrame& frame = host.frame;
    ASSERT_EQ(host.Attach(*view), kResultOk);
    // The descriptors are registered with the frame during attached. On Linux a plug-in has no
    // event loop of its own and depends on the host's.
    EXPECT_FALSE(frame.handlers.empty()) << "the GUI library's descriptors are the host's to watch";
    ASSERT_EQ(frame.timers.size(), 1u);
    EXPECT_EQ(frame.lastTimerInterval, 10u) << "a fast poll until the host has served a descriptor";

    JucedViewComp* root = controller->GetRootViewComponent();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetSizeUpdater(), nullptr);
    // The size updater's timer (100 ms) runs only through the turns of the
    // host's loop; the bound is generous.
    for (int turn = 0; turn < 2000 && root->GetSizeUpdater()->GetTickCount() <= 10; ++turn)
        frame.Turn();
    // More than ten ticks of a 100 ms timer mean that over a second passed in the loop. The bound
    // of 2000 turns just keeps a broken run loop from hanging the test.
    EXPECT_GT(root->GetSizeUpdater()->GetTickCount(), 10);
    // Still one timer: the slow poll replaced the fast one. If the old registration had stayed,
    // the host would call the view twice as often as needed.
    EXPECT_EQ(frame.timers.size(), 1u);
    EXPECT_EQ(frame.lastTimerInterval, 250u) << "a host that serves the descriptors needs only a slow poll";

    // Handlers and timers have to leave the frame here. The host's loop runs on after the view is
    // gone and would otherwise call into freed memory.
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_TRUE(frame.handlers.empty());
    EXPECT_TRUE(frame.timers.empty());
    EXPECT_EQ(view->release(), 0u) << "removed gave the controller's reference back: the host's release ends it";
    EXPECT_EQ(JucedBaseView::GetInstanceCount(), 0);
    EXPECT_EQ(controller->mPlugView, nullptr);
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST_F(InitialiseTest, InputTheXLibraryHasAlreadyReadIsDeliveredWithoutWaitingForMore)
{
    // A round trip in a timer or a paint leaves the server's events in the X
    // library's queue with the connection quiet: the host calls back for
    // another descriptor or the poll comes, and a release must not wait for
    // the next pointer move.
    ProductTree::WriteGui("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"320\" h=\"200\">"
                          "<label title=\"Back\" x=\"0\" y=\"0\" w=\"320\" h=\"200\"/></components></gui>");
    auto controller = Make();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    HostWindow host;
    ASSERT_EQ(host.Attach(*view), kResultOk);
    JucedViewComp* root = controller->GetRootViewComponent();
    ASSERT_NE(root, nullptr);
    juce::ComponentPeer* peer = root->getPeer();
    ASSERT_NE(peer, nullptr);
    // The connection to the X server is one of the watched descriptors. The test needs the other
    // one, to show that a callback for it delivers X events as well.
    const int connection = ConnectionDescriptor();
    const auto other = std::find_if(host.frame.handlers.begin(), host.frame.handlers.end(),
                                    [connection](const auto& entry) { return entry.second != connection; });
    ASSERT_NE(other, host.frame.handlers.end()) << "the message queue's descriptor is the host's to watch";
    const juce::MouseInputSource mouse = juce::Desktop::getInstance().getMainMouseSource();

    // One way the host can reach the view, with the point to click for it.
    struct Path
    {
        const char* name;
        std::function<void()> call;
        juce::Point<int> at;
    };
    // The two paths click at different points. If the second delivered nothing, the position left
    // by the first click would not pass for its own.
    const Path paths[] = {
        {"the host calls back for the message queue", [&] { other->first->onFDIsSet(other->second); }, {40, 30}},
        {"the safety poll", [&] { host.frame.timers.front()->onTimer(); }, {120, 90}},
    };
    for (const Path& path : paths)
    {
        ASSERT_TRUE(QueueClick(*peer, path.at));
        // At least the press and the release are now held by the X library, with nothing left to
        // arrive on the connection. Waiting for the descriptor would not wake anybody.
        ASSERT_GE(QueuedEventCount(), 2);
        path.call();
        // One call has to empty the queue. Handling a single event per call would leave the
        // release behind, and the button would seem to be held down.
        EXPECT_EQ(QueuedEventCount(), 0) << path.name;
        // The click was given relative to the window, but the mouse source reports desktop
        // coordinates. Both are rounded, so fractions from the conversion do not count.
        EXPECT_EQ(mouse.getLastMouseDownPosition().roundToInt(), peer->localToGlobal(path.at.toFloat()).roundToInt())
            << path.name;
        EXPECT_FALSE(mouse.isDragging()) << path.name << ": the release came with the press";
    }

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->release(), 0u);
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST_F(InitialiseTest, AViewAttachedAgainAfterItsRemovalIsHeldAgain)
{
    ProductTree::WriteGui("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"320\" h=\"200\">"
                          "<label title=\"Back\" x=\"0\" y=\"0\" w=\"320\" h=\"200\"/></components></gui>");
    auto controller = Make();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    HostWindow host;
    // The same view goes through two rounds. attached takes a reference for the controller and
    // removed gives it back, and the second round must do both again.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ(host.Attach(*view), kResultOk);
        EXPECT_TRUE(controller->mPlugViewReferenced) << round;
        ASSERT_EQ(view->removed(), kResultOk);
        EXPECT_FALSE(controller->mPlugViewReferenced) << round;
    }
    // The pair leaves the count as it was and serves to read it: 1 means the host's reference
    // alone. A reference leaked in either round would show as a higher number.
    view->addRef();
    EXPECT_EQ(view->release(), 1u) << "the host's reference alone";
    EXPECT_EQ(view->release(), 0u);
    EXPECT_EQ(controller->mPlugView, nullptr);
    EXPECT_EQ(controller->terminate(), kResultOk);
}

// Several host types that share one category.
struct CategoryCase
{
    std::vector<std::uint8_t> hostTypes;
    std::int32_t category;
};

TEST(HostCategory, FromTheHostType)
{
    // Types that sit together need not be neighbours in the numbering: 16 is category 9 and 18 is
    // category 8. The last row holds types that have no category and give 0.
    const CategoryCase cases[] = {{{1, 2, 3, 4}, 1},  {{7}, 2},     {{15}, 3},          {{22, 23, 24, 25, 26, 27}, 4},
                                  {{11, 12}, 5},      {{38}, 6},    {{13}, 7},          {{18}, 8},
                                  {{16}, 9},          {{21}, 10},   {{14}, 11},         {{0, 5, 10, 28, 37, 47}, 0}};
    for (const CategoryCase& c : cases)
        for (const std::uint8_t type : c.hostTypes)
            EXPECT_EQ(GetHostCategory(type), c.category) << static_cast<int>(type);
}

//--- The editor's lifecycle ---------------------------------------------------------

/** Reaches the editor's own members. */
class EditorController : public TestController
{
public:
    using BaseController::mEditorOpen;
    using BaseController::mEditor;
};

// Adds a controller that opens the editor's protected members. The tree, the host and the reset
// before each test come from InitialiseTest.
class EditorLifecycleTest : public InitialiseTest
{
protected:
    std::unique_ptr<EditorController> MakeEditorController()
    {
        auto controller = std::make_unique<EditorController>();
        // A single name, so the choice of MIDI controller plays no part in the editor tests.
        controller->mControllerNamesToParse = {"Generic MIDI Controller"};
        return controller;
    }
};

/** The controller's own size hook, not the recording one. */
class SizingController : public EditorController
{
public:
    // The qualified name calls the base version directly. A plain call would be dispatched to the
    // override that merely records the size.
    void ApplyOwnGuiSize(const std::string& resolution) { BaseController::ApplyGuiSize(resolution); }
};

TEST_F(EditorLifecycleTest, AGuiSizeSelectsTheResolutionAndResizesTheOpenView)
{
    // The two resolutions differ by a plain factor: 75% of 320 by 200 is 240 by 150. The label
    // uses the scale as well.
    ProductTree::WriteGui(R"(<rootnode syntax_version="2"><resolutions>)"
                          R"(<resolution name="75%" w="240" h="150"/><resolution name="100%" w="320" h="200"/>)"
                          R"(</resolutions><components x="0" y="0" w="320" h="200">)"
                          R"(<label title="Back" x="0" y="0" w="320" h="200" using-scale="1"/></components></rootnode>)");
    auto controller = std::make_unique<SizingController>();
    controller->mControllerNamesToParse = {"Generic MIDI Controller"};
    controller->ApplyOwnGuiSize("75%"); // no GUI yet: nothing to size
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    JucedViewComp* root = controller->GetRootViewComponent();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetJucedBaseView(), nullptr);

    // From here the view is open, so the root and the view around it must both change. Going back
    // to 100% shows that the second size is not worked out from the first.
    controller->ApplyOwnGuiSize("75%");
    EXPECT_EQ(root->getBounds(), juce::Rectangle<int>(0, 0, 240, 150));
    EXPECT_EQ(root->GetJucedBaseView()->getBounds().getHeight(), 150) << "the open view follows";
    controller->ApplyOwnGuiSize("100%");
    EXPECT_EQ(root->getBounds(), juce::Rectangle<int>(0, 0, 320, 200));
    EXPECT_EQ(root->GetJucedBaseView()->getBounds().getHeight(), 200);

    // The view was never attached, so removed is not called. The controller still holds its own
    // reference, and terminate gives that one back.
    view->release();
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST_F(EditorLifecycleTest, LoadingTheGuiWithAnOpenViewShowsTheNewRootInIt)
{
    ProductTree::WriteGui("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"320\" h=\"200\">"
                          "<label title=\"Back\" x=\"0\" y=\"0\" w=\"320\" h=\"200\" bg-color=\"#FF204060\"/>"
                          "</components></gui>");
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    HostWindow host;
    TestFrame& frame = host.frame;
    ASSERT_EQ(host.Attach(*view), kResultOk);
    // The host sees just the interface. The checks on root and builder need the concrete view
    // behind it.
    auto* editor = dynamic_cast<JucedBaseView*>(view);
    ASSERT_NE(editor, nullptr);
    // Kept for comparing addresses alone. The first reload destroys the root it points to, so it
    // must not be used to reach the component.
    const JucedViewComp* before = controller->GetRootViewComponent();

    for (int reload = 0; reload < 3; ++reload)
    {
        // The view stays open and attached while its content is replaced. The root, its parent,
        // its back pointer and the builder all have to be linked anew, or the view would keep
        // pointers into the old tree.
        EXPECT_TRUE(controller->LoadGUI(false));
        JucedViewComp* root = controller->GetRootViewComponent();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(editor->GetRoot(), root) << "the view shows the new root, never the destroyed one";
        EXPECT_EQ(root->getParentComponent(), editor);
        EXPECT_EQ(root->GetJucedBaseView(), editor);
        EXPECT_TRUE(root->isVisible());
        EXPECT_EQ(editor->GetBuilder(), controller->GetEditorUIBuilder());
        // Layout, painting and the host's loop all reach the new tree.
        Steinberg::ViewRect size;
        ASSERT_EQ(view->getSize(&size), kResultOk);
        EXPECT_EQ(size.getWidth(), 320);
        // Painting into an image goes through the components at once instead of waiting for the
        // window to ask. A pointer left to the old tree would be followed here.
        juce::Image image(juce::Image::ARGB, 320, 200, true);
        juce::Graphics g(image);
        editor->paintEntireComponent(g, false);
        // The turns let timers and queued messages run that were started by the old tree or by the
        // new one.
        for (int turn = 0; turn < 20; ++turn)
            frame.Turn();
    }
    EXPECT_NE(controller->GetRootViewComponent(), before);

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->release(), 0u);
    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(JucedBaseView::GetInstanceCount(), 0);
}

TEST_F(EditorLifecycleTest, ASecondViewReusesTheGuiAndEachViewEndsOnce)
{
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    Steinberg::IPlugView* first = controller->createView("editor");
    ASSERT_NE(first, nullptr);
    JucedViewComp* root = controller->GetRootViewComponent();
    EXPECT_FALSE(controller->IsGuiLoading(0)) << "cleared on the way out";

    Steinberg::IPlugView* second = controller->createView("editor");
    ASSERT_NE(second, nullptr);
    // The controller keeps track of one view, the newest. Making the second one replaced the first
    // in the record, and its reference to the first was given back then.
    EXPECT_EQ(controller->mPlugView, second);
    EXPECT_EQ(controller->GetRootViewComponent(), root) << "the GUI is built once";
    EXPECT_EQ(JucedBaseView::GetInstanceCount(), 2);
    {
        Corvane::Test::CapturingLogSink log;
        EXPECT_EQ(first->release(), 0u) << "the controller let go of the replaced view";
        EXPECT_FALSE(log.Contains("mPlugView")) << "a replaced view's end only traces";
    }
    // The end of the replaced view must not clear the record, which already belongs to the second
    // one.
    EXPECT_EQ(controller->mPlugView, second);
    EXPECT_EQ(JucedBaseView::GetInstanceCount(), 1);

    // The count stays at 1 because the controller still holds the current view. terminate is what
    // destroys it, as the instance count after it shows.
    EXPECT_EQ(second->release(), 1u);
    {
        Corvane::Test::CapturingLogSink log;
        EXPECT_EQ(controller->terminate(), kResultOk);
        EXPECT_FALSE(log.Contains("mPlugView already destroyed and null"));
    }
    EXPECT_EQ(JucedBaseView::GetInstanceCount(), 0);
    EXPECT_EQ(controller->mPlugView, nullptr);
}

TEST_F(EditorLifecycleTest, NullDestructionClearsTheRecordAndASecondOneIsReported)
{
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    {
        Corvane::Test::CapturingLogSink log;
        // A null view is taken as the end of whatever view is on record: the controller logs it,
        // gives back its reference and clears the pointer. The view object lives on with the
        // host's reference.
        controller->editorDestroyed(nullptr);
        EXPECT_TRUE(log.Contains("inView is null"));
        EXPECT_TRUE(log.Contains("mPlugView != null but inView == null -> we delete mPlugView anyway"));
        EXPECT_EQ(controller->mPlugView, nullptr);
        EXPECT_EQ(JucedBaseView::GetInstanceCount(), 1) << "the host still holds the view";
    }
    {
        Corvane::Test::CapturingLogSink log;
        // With the record empty there is nothing to give back. A second release here would take
        // the host's reference instead.
        controller->editorDestroyed(nullptr);
        EXPECT_TRUE(log.Contains("mPlugView already destroyed and null"));
    }
    EXPECT_EQ(view->release(), 0u) << "the controller gave its reference back with the record";
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST_F(EditorLifecycleTest, DeferredCallsRunOnceInOrderAndTheirFailuresAreLogged)
{
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    std::vector<int> order;
    bool loadingDuringCall = false;
    // Deferred calls wait in a queue until createView runs them. This one also notes the loading
    // flag, to show that they run while slot 0 still counts as loading.
    controller->DeferUntilEditor([&](BaseController& c) {
        order.push_back(1);
        loadingDuringCall = c.IsGuiLoading(0);
    });
    controller->DeferUntilEditor([&](BaseController&) {
        order.push_back(2);
        // The exception ends the run for this createView, so the third call stays queued. The view
        // is returned all the same.
        throw std::runtime_error("no popup");
    });
    controller->DeferUntilEditor([&](BaseController&) { order.push_back(3); });
    std::vector<Steinberg::IPlugView*> views;
    {
        Corvane::Test::CapturingLogSink log;
        views.push_back(controller->createView("editor"));
        EXPECT_NE(views.back(), nullptr) << "the view is still given";
        EXPECT_TRUE(log.Contains("exception caught when creating view :no popup"));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(loadingDuringCall);
    // The flag has to be cleared on the way out of a failed run as well, or the controller would
    // count as loading for good.
    EXPECT_FALSE(controller->IsGuiLoading(0));

    // An int is not a std::exception, so it takes the other catch branch. It is queued behind call
    // 3, which therefore runs before the throw.
    controller->DeferUntilEditor([&](BaseController&) { throw 42; });
    {
        Corvane::Test::CapturingLogSink log;
        views.push_back(controller->createView("editor"));
        EXPECT_NE(views.back(), nullptr);
        EXPECT_TRUE(log.Contains("non std exception caught when creating view"));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "the rest ran with the next view, each once";
    // A call leaves the queue even when it throws. The third view finds nothing to run, and the
    // failed calls are not tried again.
    views.push_back(controller->createView("editor"));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // This drops the host's references to three views. The first two were already let go by the
    // controller when they were replaced, and terminate ends the last one.
    for (Steinberg::IPlugView* view : views)
        view->release();
    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(JucedBaseView::GetInstanceCount(), 0);
}

TEST_F(EditorLifecycleTest, TheStandaloneApplicationLearnsTheEditorsSizeWhenAViewIsMade)
{
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    RecordingHostListener listener;
    controller->SetListener(&listener);
    for (const char* host : {"Some Host", "Standalone Corvane"})
    {
        SCOPED_TRACE(host);
        // initialize has already stored the real host's name. Overwriting it lets one controller
        // play both cases.
        controller->mHostName = host;
        // The listener collects events across both rounds, so what came before this view has to be
        // cleared first.
        listener.events.clear();
        Steinberg::IPlugView* view = controller->createView("editor");
        ASSERT_NE(view, nullptr);
        // Other messages of the editor's opening are not this test's.
        std::vector<RecordingHostListener::Received> sized;
        for (const auto& event : listener.events)
            if (event.code == 17 || event.code == 18 || event.code == 0)
                sized.push_back(event);
        if (controller->mHostName == "Some Host")
        {
            EXPECT_TRUE(sized.empty());
        }
        else
        {
            // Width under code 17, height under 18, then 0 to close the group. The order matters,
            // as the receiver gets three separate messages and no common one.
            ASSERT_EQ(sized.size(), 3u);
            EXPECT_EQ(sized[0].code, 17);
            EXPECT_EQ(sized[1].code, 18);
            EXPECT_EQ(sized[2].code, 0);
            EXPECT_EQ(RecordingHostListener::As<std::int32_t>(sized[0]), controller->GetRootViewComponent()->getWidth());
            EXPECT_EQ(RecordingHostListener::As<std::int32_t>(sized[1]), controller->GetRootViewComponent()->getHeight());
            EXPECT_FALSE(sized[2].hasPayload) << "message 0 carries nothing";
        }
        view->release();
    }
    // The listener is declared after the controller and so is destroyed before it. Without this
    // call the controller would keep a pointer to a dead object.
    controller->SetListener(nullptr);
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST_F(EditorLifecycleTest, OnAnNksHostTheKeyColoursFollowOnceAfterHalfASecond)
{
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    EXPECT_FALSE(controller->GetNksHostNotifier().IsNKSHost());
    Steinberg::IPlugView* plain = controller->createView("editor");
    EXPECT_EQ(controller->mEditor.NksColourTimer(), nullptr) << "not an NKS host";
    plain->release();
    EXPECT_EQ(controller->terminate(), kResultOk);

    // Declared before its controller, so it is still alive when that controller is destroyed.
    NksHost nksHost;
    auto nks = MakeEditorController();
    // NksHost has two bases that both lead to FUnknown, so a direct conversion is ambiguous. The
    // cast picks the path through NamedHost.
    ASSERT_EQ(nks->initialize(static_cast<NamedHost*>(&nksHost)), kResultOk);
    EXPECT_TRUE(nks->GetNksHostNotifier().IsNKSHost()) << "the host answers the extension's id";
    Steinberg::IPlugView* view = nks->createView("editor");
    ASSERT_NE(nks->mEditor.NksColourTimer(), nullptr);
    EXPECT_TRUE(nks->GetRootViewComponent()->IsNksHost());
    EXPECT_TRUE(nks->mEditor.NksColourTimer()->isTimerRunning());
    EXPECT_EQ(nks->mEditor.NksColourTimer()->getTimerInterval(), 500);
    // Called by hand, so the test need not wait for the 500 ms. The callback itself stops the
    // timer, which is why it fires once.
    nks->mEditor.NksColourTimer()->timerCallback();
    EXPECT_FALSE(nks->mEditor.NksColourTimer()->isTimerRunning()) << "it fires once";
    view->release();
    EXPECT_EQ(nks->terminate(), kResultOk);
    EXPECT_FALSE(nks->GetNksHostNotifier().IsNKSHost()) << "terminate lets go of the host";
}

TEST_F(EditorLifecycleTest, TheFirstEditorOfTheProcessIsTimedOnce)
{
    auto first = MakeEditorController();
    auto second = MakeEditorController();
    ASSERT_EQ(first->initialize(&mHost), kResultOk);
    ASSERT_EQ(second->initialize(&mHost), kResultOk);
    // The order counts: the first controller's view is made before the second's, so the second can
    // never hold the first editor of the process, whichever tests ran earlier.
    Steinberg::IPlugView* a = first->createView("editor");
    Steinberg::IPlugView* b = second->createView("editor");
    std::string unit;
    float value = 0.0f;
    EXPECT_FALSE(second->GetPerformanceManager().GetNamedValue("First CreateView finished", unit, value))
        << "an earlier editor of the process was timed";
    // This time is taken for later editors as well. GetNamedValue fills unit and value and tells
    // by its result whether the name is known.
    ASSERT_TRUE(second->GetPerformanceManager().GetNamedValue("BaseController::createView", unit, value));
    EXPECT_EQ(unit, "ms");
    a->release();
    b->release();
    first->terminate();
    second->terminate();
}

TEST_F(EditorLifecycleTest, EditorOpenBeforeInitialiseChangesOnlySlotZero)
{
    auto controller = MakeEditorController();
    // SetEditorOpen returns the flag as it was before the call: false the first time, true the
    // second, although both calls set true.
    EXPECT_FALSE(controller->SetEditorOpen(true));
    EXPECT_TRUE(controller->SetEditorOpen(true)) << "the previous flag";
    EXPECT_TRUE(controller->IsSlotEditorVisible(0));
    EXPECT_FALSE(controller->IsSlotEditorVisible(1));
    EXPECT_FALSE(controller->IsSlotEditorVisible(2));
    // A host may report the removal without a view at hand. The null pointer still closes the
    // editor of slot 0.
    controller->editorRemoved(nullptr);
    EXPECT_FALSE(controller->IsSlotEditorVisible(0));
}

TEST_F(EditorLifecycleTest, AGuiBuiltIntoAnySlotCountsAsLoading)
{
    auto controller = MakeEditorController();
    EXPECT_FALSE(controller->IsLoading());
    // Slot 2 is set directly, without building a GUI. IsLoading has to look beyond slot 0 to see
    // it.
    controller->mEditor.GuiLoadingFlag(2).store(true);
    EXPECT_TRUE(controller->IsLoading());
    // Cleared again, so that the last check can be true through SetGuiLoading alone.
    controller->mEditor.GuiLoadingFlag(2).store(false);
    controller->SetGuiLoading(true);
    EXPECT_TRUE(controller->IsLoading());
}

TEST_F(EditorLifecycleTest, MissingGuiFileStillOpensAnEditorThatShowsTheFailure)
{
    const std::string base = Resources::GetInstance().GetModuleBaseName();
    // The file is removed before initialize, which still succeeds: the GUI is needed no earlier
    // than createView. The next SetUp writes the file anew.
    std::filesystem::remove(ProductTree::sFolder->Path() + "/shared/Corvane/" + base + "/" + base + "_gui.xml");
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    Corvane::Test::CapturingLogSink log;
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(log.Contains("[XML] File not found " + base + "_gui.xml"));
    // The keyboard focus timer starts with this editor too, although it has no GUI of the
    // instrument to show.
    EXPECT_TRUE(controller->IsTimerRunning(BaseControllerMessageListener::kKeyboardFocusTimer));
    view->release();
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST_F(EditorLifecycleTest, ResourcesOfAnotherVersionGiveTheErrorText)
{
    // The test content names no version of its own.
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    // The text is made with the slot's builder, and createView is what provides the one for slot
    // 0.
    EXPECT_THROW(controller->GetGUIErrorText(0), std::runtime_error) << "no builder before the first editor";
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    // rfind with position 0 can match at the very beginning alone, so this reads as "starts with".
    // The empty brackets stand for resources that name no version.
    EXPECT_EQ(controller->GetGUIErrorText(0).rfind("The instrument version (3.0.0.0) does not match its resources "
                                                   "version ().\n\nTo resolve this issue:\n",
                                                   0),
              0u);
    // Written out as try and catch to compare the message as well. ADD_FAILURE is reached just
    // when nothing was thrown.
    try
    {
        controller->GetGUIErrorText(2);
        ADD_FAILURE() << "slot 2 has no builder";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "No UI builder available for this slot idx: 2");
    }
    view->release();
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST_F(EditorLifecycleTest, KeyboardFocusTimerStopsWithoutAGui)
{
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    // The result says whether the timer should go on asking. Without a GUI there is nothing to
    // focus, so it is false and the timer can stop.
    EXPECT_FALSE(controller->TakeKeyboardFocus());
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(controller->IsTimerRunning(BaseControllerMessageListener::kKeyboardFocusTimer));
    // Not on the desktop, the root cannot take the focus: the timer keeps asking.
    EXPECT_TRUE(controller->TakeKeyboardFocus());
    view->release();
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST_F(EditorLifecycleTest, ParameterNamesGoToTheDesktopUnderTheInstrumentsName)
{
    Corvane::Test::TempFolder desktop;
    const char* previous = std::getenv("XDG_DESKTOP_DIR");
    // The value is copied before setenv, which may invalidate the pointer from getenv. The
    // optional keeps "not set" apart from "set to nothing", so the end of the test can restore
    // either.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("XDG_DESKTOP_DIR", desktop.Path().c_str(), 1);
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    // Slot index 3 is refused before a file is created, which the empty folder proves.
    EXPECT_FALSE(controller->ExportParamNames("", 3));
    EXPECT_TRUE(std::filesystem::is_empty(desktop.Path()));
    // With an empty name, the instrument in slot 0 gives the file its name, followed by
    // _ParamNames.xml.
    EXPECT_TRUE(controller->ExportParamNames("", 0));
    std::ifstream file(desktop.Path() + "/Trellion 3_ParamNames.xml");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<param name=\"Cutoff\""), std::string::npos) << text;
    EXPECT_FALSE(controller->SetMonoIO(true, false)) << "the test instrument has no mono switches";
    EXPECT_EQ(controller->terminate(), kResultOk);
    // The environment belongs to the process, so later tests would otherwise write to a folder of
    // this test.
    if (saved)
        ::setenv("XDG_DESKTOP_DIR", saved->c_str(), 1);
    else
        ::unsetenv("XDG_DESKTOP_DIR");
}

TEST_F(EditorLifecycleTest, SelectingAPartBuildsItsGuiOrReportsWhyNot)
{
    auto controller = MakeEditorController();
    ASSERT_EQ(controller->initialize(&mHost), kResultOk);
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    JuceCorvaneLib::PresetData preset;
    // Parts count from 1 while the children count from 0: part 1 is child 0 with instrument 2, and
    // part 2 is child 1, which is left without an instrument.
    preset.children.resize(2);
    preset.children[0].instrumentType = 2;
    controller->mPresetManager->SetCurrentPreset(preset);
    std::vector<std::string> events;
    JucedViewComp& root = *controller->GetRootViewComponent();
    // The scoped connections end with the test, before the events vector they write to is
    // destroyed.
    const boost::signals2::scoped_connection edited =
        root.currentSlotEdited.connect([&](int part) { events.push_back("CurrentSlotEdited " + std::to_string(part)); });
    const boost::signals2::scoped_connection loaded = root.slotLoaded.connect([&] { events.push_back("SlotLoaded"); });
    const boost::signals2::scoped_connection invalid =
        root.currentGuiBuildInvalid.connect([&] { events.push_back("CurrentGuiBuildInvalid"); });
    {
        Corvane::Test::CapturingLogSink log;
        controller->mPresetManager->SelectPart(1);
        EXPECT_TRUE(log.Contains("Building gui failed for Trellion 3")) << "no GUI file for the instrument";
    }
    // The order is part of the contract: the selection is told first, then that the slot is
    // loaded, and last that its GUI could not be built.
    EXPECT_EQ(events, (std::vector<std::string>{"CurrentSlotEdited 1", "SlotLoaded", "CurrentGuiBuildInvalid"}));
    // A failed build must clear the slot's loading flag and leave no half-made builder behind.
    EXPECT_FALSE(controller->IsGuiLoading(1));
    EXPECT_EQ(controller->GetPartUIBuilder(1), nullptr);

    const std::string base = Resources::GetInstance().GetModuleBaseName();
    const std::string instrumentGui = "shared/Corvane/" + base + "/Trellion 3_gui.xml";
    // Now the file exists but holds an empty root, so the build gets further and fails for a
    // different reason with its own message.
    ProductTree::sFolder->WriteFile(instrumentGui, "<rootnode/>");
    {
        Corvane::Test::CapturingLogSink log;
        controller->LoadPartSlotGUI(1);
        EXPECT_TRUE(log.Contains("The GUI file does not contain any instrument View"));
    }
    // Other tests count on the instrument having no GUI file of its own, and SetUp does not remove
    // this one.
    std::filesystem::remove(ProductTree::sFolder->Path() + "/" + instrumentGui);

    // Cleared so that events of part 1 are not taken for those of part 2. Selecting a part without
    // an instrument sends none of the three signals.
    events.clear();
    controller->mPresetManager->SelectPart(2);
    EXPECT_TRUE(events.empty()) << "part 2 has no instrument";

    // Without a browser controller the load throws instead of logging, unlike the two failures
    // above.
    controller->mPresetManager->SetPresetBrowserController(nullptr);
    try
    {
        controller->LoadPartSlotGUI(1);
        ADD_FAILURE() << "no browser controller";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
    }
    // A browser is put back before the shutdown, which then runs with a complete preset manager.
    controller->mPresetManager->SetPresetBrowserController(
        std::make_unique<FakeBrowser>("db.db3", std::vector<std::string>{}));
    view->release();
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST(AccessibilityStateFile, ReadsOnlyAFirstLineOfOneAsOn)
{
    Corvane::Test::TempFolder folder;
    struct Case
    {
        const char* content;
        bool on;
    };
    // The first line has to be exactly "1". What follows the line end does not count, but a space
    // before the digit does, and the word "true" is not understood.
    const Case cases[] = {{"1\nx", true}, {"1", true}, {" 1", false}, {"true", false}, {"", false}, {"0", false}};
    for (const Case& c : cases)
    {
        folder.WriteFile("state.txt", c.content);
        const std::optional<bool> read = AccessibilityStateFile::Read(folder.Path() + "/state.txt");
        // An empty file is a readable one that says off. nullopt is left for a file that cannot be
        // read, so callers can tell "off" from "never saved".
        ASSERT_TRUE(read) << c.content;
        EXPECT_EQ(*read, c.on) << c.content;
    }
    EXPECT_FALSE(AccessibilityStateFile::Read(folder.Path() + "/missing.txt"));
}

TEST(AccessibilityStateFile, SavesWithoutLineEndAndAFailedWriteStillSetsTheFlag)
{
    Corvane::Test::TempFolder folder;
    const std::string path = folder.Path() + "/state.txt";
    EXPECT_TRUE(AccessibilityStateFile::Save(path, true));
    std::ifstream file(path, std::ios::binary);
    // The file holds the single character and no line end, so the whole content is compared and
    // not just the first line.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), "1");
    EXPECT_TRUE(BaseController::IsAccessibilityOn());
    // The parent folder does not exist, so the write fails and Save gives false. The flag in
    // memory still follows, and the user's choice holds for this session.
    EXPECT_FALSE(AccessibilityStateFile::Save(folder.Path() + "/no/such/folder/state.txt", false));
    EXPECT_FALSE(BaseController::IsAccessibilityOn());
    // The same failure with the other value shows that the flag follows the argument and is not
    // just cleared on an error.
    EXPECT_FALSE(AccessibilityStateFile::Save(folder.Path() + "/no/such/folder/state.txt", true));
    EXPECT_TRUE(BaseController::IsAccessibilityOn());
}

TEST(GuiVersionCheck, ComparesTheTextsExactly)
{
    const std::string plugin = BaseController::GetPluginVersionText();
    EXPECT_EQ(plugin, "3.0.0.0");
    // An empty text means the versions match, so the caller can test for that instead of comparing
    // again.
    EXPECT_EQ(GuiVersionCheck::MismatchText(plugin, plugin), "");
    // Two near misses: a missing last part and a space at the end. The texts are not read as
    // numbers, so 3.0.0 is not taken as equal to 3.0.0.0.
    for (const std::string resources : {"3.0.0", "3.0.0.0 "})
    {
        const std::string text = GuiVersionCheck::MismatchText(plugin, resources);
        EXPECT_EQ(text.rfind("The instrument version (" + plugin + ") does not match its resources version (" +
                                 resources + ").\n\nTo resolve this issue:\n",
                             0),
                  0u);
        EXPECT_NE(text.find("- Make sure the VST paths matches the plugin folder defined in your DAW.\n"),
                  std::string::npos);
    }
}

TEST(ToolbarPlacement, NarrowsRightAlignsAndCentresTheToolbar)
{
    struct Case
    {
        int width;
        bool namedChild;
        bool fits;
        juce::Rectangle<int> bounds;
    };
    // The place is 300 by 50. The named child ends at 20 + 100 = 120, which becomes the toolbar's
    // width; x is 300 - 120 - 10 = 170 and y is (50 - 40) / 2 = 5. Without that child the width is
    // 0 and x is 290. Widths up to 300 fit.
    const Case cases[] = {{200, true, true, {170, 5, 120, 40}},
                          {300, true, true, {170, 5, 120, 40}},
                          {301, true, false, {170, 5, 120, 40}},
                          {200, false, true, {290, 5, 0, 40}}};
    for (const Case& c : cases)
    {
        juce::Component place;
        place.setSize(300, 50);
        juce::Component toolbar;
        toolbar.setSize(c.width, 40);
        juce::Component named("Preset Name");
        juce::Component unnamed;
        named.setBounds(20, 0, 100, 40);
        // This child reaches to 180, further than the named one. The expected width of 120 shows
        // that it is not counted.
        unnamed.setBounds(0, 0, 180, 40);
        // Added without being made visible, so the width comes from the child's name and bounds,
        // not from its visibility.
        if (c.namedChild)
            toolbar.addChildComponent(named);
        toolbar.addChildComponent(unnamed);
        Corvane::Test::CapturingLogSink log;
        EXPECT_EQ(ToolbarPlacement::Place(toolbar, place, "Error when loading specific toolbar - w:"), c.fits)
            << c.width;
        EXPECT_EQ(toolbar.getBounds(), c.bounds) << c.width;
        EXPECT_EQ(toolbar.getParentComponent(), &place) << "placed whatever the width";
        EXPECT_TRUE(toolbar.isVisible());
        // The message has to appear for 301 and stay away for the other widths, so both sides of
        // the condition are checked at once.
        EXPECT_EQ(log.Contains("Error when loading specific toolbar - w:301 must be < 300"), c.width == 301);
    }
}

TEST(Variations, TheValueSelectsTheIndexBelowIt)
{
    struct Case
    {
        std::size_t count;
        float value;
        std::int32_t index;
    };
    // The value is spread over the steps between the variations and rounded down: with 5 of them,
    // 4 * 0.99 = 3.96 gives index 3, and the last index needs the full 1.0. A single variation
    // gives 0 whatever the value.
    const Case cases[] = {{5, 1.0f, 4}, {5, 0.99f, 3}, {5, 0.0f, 0}, {1, 1.0f, 0}, {1, 0.5f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BaseController::VariationIndex(c.count, c.value), c.index) << c.count << " " << c.value;
}

} // namespace
} // namespace Corvane::WrapperLib::Test

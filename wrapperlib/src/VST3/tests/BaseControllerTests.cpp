/*
 * Runs a real BaseController through product file lookup, construction, destruction and the
 * plug-in factory, then checks the shared GUI setup of GuiRegistration. The lookup tests write
 * small XML files under a temporary data root, call LocateProductFiles and compare the resulting
 * paths and log lines. Resources, the log, the live controller count and the JUCE message manager
 * are shared by the whole process, so one test can affect the next. The fixture therefore puts the
 * data root back, and the lifetime tests rely on no controller being left alive from an earlier
 * test.
 */
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/GuiRegistration.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/singleton/CSingleton.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/PostedMessages.h"
#include "testsupport/TempFolder.h"
#include "testsupport/IsolatedEnvironment.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Corvane;
using namespace Corvane::WrapperLib;

namespace
{
// The product files of "Trellion 3" in a temporary shared data root, found
// through the maker's folder of this test program.
class ProductFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Resources& resources = Resources::GetInstance();
        // The root belongs to a singleton that outlives the test, so it has to be read before the
        // next line replaces it; TearDown puts it back.
        mPreviousRoot = resources.GetSharedDataRoot();
        resources.SetSharedDataRoot(mTree.Path());
        // Starting from an empty folder lets a test tell whether the lookup itself set it.
        resources.SetResourcesFolder("");
        // The folder name comes from this program's own module name, so files written here lie
        // where the controller looks for them.
        mProductFolder = "Corvane/" + resources.GetModuleBaseName() + "/";
        CLog::GetInstance().SetCategoryLevel("description", CLog::kDebug);
    }
    void TearDown() override
    {
        Resources& resources = Resources::GetInstance();
        resources.SetSharedDataRoot(mPreviousRoot);
        resources.SetResourcesFolder("");
    }

    // Returns the path of the written file, which the tests compare with the path the controller
    // found. A bare root element is enough because the tests check where files are found, not what
    // they hold.
    std::string Write(const std::string& name) { return mTree.WriteFile(mProductFolder + name, "<rootnode/>"); }

    Corvane::Test::TempFolder mTree;
    std::string mProductFolder;
    std::string mPreviousRoot;
    // As a fixture member it is constructed before SetUp changes the data root and destroyed after
    // TearDown restores it. The product paths therefore depend on the LocateProductFiles call
    // inside each test, not on construction.
    BaseController mController;
};
} // namespace

TEST_F(ProductFiles, MissingContentDescriptionIsReportedAndLeavesPathsEmpty)
{
    // The sink must exist before the lookup, since the checks below read what was logged during
    // that call.
    Corvane::Test::CapturingLogSink log;
    mController.LocateProductFiles("Trellion 3");
    EXPECT_TRUE(log.Contains("Condition failed  => fileStatus"));
    EXPECT_TRUE(log.Contains("[XML] File not found, unlock and exit.\n[LOG] ## filename = Trellion 3.xml\n"
                             "[LOG] ## mParamXML = \n"));
    // Without a GUI file the instrument runs without an editor: no error.
    EXPECT_TRUE(log.Contains("There's no GUI XML: the instrument opens no editor."));
    // A missing GUI file is an allowed state, so its name must not show up in the log the way the
    // missing content description does.
    EXPECT_FALSE(log.Contains("filename_gui"));
    EXPECT_TRUE(log.Contains("There's no parameter actions XML."));
    EXPECT_EQ(mController.GetProductPaths().mParamXML, "");
    EXPECT_EQ(mController.GetProductPaths().mMidiConfigXML, "");
    // Still the value from SetUp: a failed lookup leaves the resources folder alone.
    EXPECT_EQ(Resources::GetInstance().GetResourcesFolder(), "");
}

TEST_F(ProductFiles, FoundFilesSetPathsAndResourcesFolder)
{
    const std::string content = Write("Trellion 3.xml");
    const std::string actions = Write("Trellion 3_actions.xml");
    const std::string gui = Write("Trellion 3_gui.xml");
    Corvane::Test::CapturingLogSink log;
    mController.LocateProductFiles("Trellion 3");
    EXPECT_EQ(mController.GetProductPaths().mParamXML, content);
    EXPECT_EQ(mController.GetProductPaths().mActionsXML, actions);
    EXPECT_EQ(mController.GetProductPaths().mGUIXML, gui);
    // The optional MIDI configuration stays empty even when the other three files are found.
    EXPECT_EQ(mController.GetProductPaths().mMidiConfigXML, "") << "neither controllers file exists";
    // The temporary path has no trailing slash and mProductFolder ends with one, so the expected
    // folder ends with a slash too.
    const std::string folder = mTree.Path() + "/" + mProductFolder;
    EXPECT_EQ(Resources::GetInstance().GetResourcesFolder(), folder);
    EXPECT_TRUE(log.Contains("Set Resources Folder to : " + folder));
    EXPECT_FALSE(log.Contains("Condition failed"));
}

TEST_F(ProductFiles, MidiConfigurationPrefersTheControllersFile)
{
    Write("Trellion 3.xml");
    // With the common file alone present, the lookup falls back to it.
    const std::string common = Write("controllers/controllers-common.prefmidi.xml");
    mController.LocateProductFiles("Trellion 3");
    EXPECT_EQ(mController.GetProductPaths().mMidiConfigXML, common);

    // Both files now exist. The second lookup on the same controller must replace the path stored
    // by the first, so the order of preference shows and no old result sticks.
    const std::string own = Write("controllers/controllers.prefmidi.xml");
    mController.LocateProductFiles("Trellion 3");
    EXPECT_EQ(mController.GetProductPaths().mMidiConfigXML, own);
}

TEST_F(ProductFiles, UserFilesLieInTheUserDataFolder)
{
    const std::string userData = Resources::GetInstance().GetUserDataFolder();
    // Stops here if the folder is empty, because the comparisons below would then pass on bare
    // relative names.
    ASSERT_FALSE(userData.empty());
    EXPECT_EQ(mController.GetLiveSet().GetSlot(0).mPreferences.GetFilePath(), userData + "tmp/plugin.pref.xml");
    // The live and the loading set name the same preferences file, so a change of this path has to
    // reach both.
    EXPECT_EQ(mController.GetLoadingSet().GetSlot(0).mPreferences.GetFilePath(), userData + "tmp/plugin.pref.xml");
    EXPECT_EQ(mController.GetProductPaths().mAccessibilityPath, userData + "AccessibilityState.txt");
    // Test programs never reach the real user's folders.
    EXPECT_EQ(userData.rfind(Corvane::Test::IsolatedEnvironment::HomePath() + "/", 0), 0u) << userData;
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // path starts with the isolated home folder.
    EXPECT_EQ(Resources::GetInstance().GetUserConfigFolder().rfind(Corvane::Test::IsolatedEnvironment::HomePath() + "/", 0), 0u);
}

TEST(BaseControllerLifetime, FirstObjectMakesTheMessageManagerAndTheLastDeletesIt)
{
    // Precondition of the test: no controller is alive yet. The query does not create a manager,
    // so asking leaves the state as it was.
    EXPECT_EQ(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
    {
        BaseController first;
        EXPECT_TRUE(CSingleton<InstrumentParamDescArray>::GetInstance().HasInstrument(2));
        // Held by pointer so that it can be destroyed before the first one, which lives until the
        // end of the block.
        auto second = std::make_unique<BaseController>();
        EXPECT_EQ(BaseControllerInitFirst::GetLiveCount(), 2);
        // Has to come before getInstance(), which would create a missing manager and so hide the
        // failure.
        ASSERT_NE(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
        EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
        second.reset();
        // The count went from 2 to 1, and one remaining controller is enough to keep the manager.
        EXPECT_NE(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
    }
    EXPECT_EQ(BaseControllerInitFirst::GetLiveCount(), 0);
    EXPECT_EQ(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
}

TEST(BaseControllerLifetime, FirstObjectRecordsTheBootMessage)
{
    BaseController controller;
    std::string unit;
    float value = 0.0f;
    // Nothing has dispatched messages yet, so the value must still be absent right after
    // construction.
    EXPECT_FALSE(controller.GetPerformanceManager().GetNamedValue("Boot first message", unit, value));
    // Recorded by a message the first object posted.
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "the posted messages ran";
    // An assertion rather than an expectation, because unit and value mean something only when the
    // name was found.
    ASSERT_TRUE(controller.GetPerformanceManager().GetNamedValue("Boot first message", unit, value));
    EXPECT_EQ(unit, "s");
    EXPECT_GT(value, 0.0f);
}

namespace
{
// Reaches destruction with mPlugView still set, the state the destructor has to report.
class ControllerWithView : public BaseController
{
public:
    ControllerWithView()
    {
        // Only a non-null address that stays valid is needed. There is no view object behind it,
        // so the pointer may be compared but not called through.
        static int view;
        mPlugView = reinterpret_cast<Steinberg::IPlugView*>(&view);
    }
};

class ThrowingController : public BaseController
{
public:
    // The BaseController part is complete when this throws, so its destructor runs during
    // unwinding and takes the live count back down.
    ThrowingController() { throw std::runtime_error("broken content"); }
};
} // namespace

TEST(BaseControllerLifetime, ViewLeftAtDestructionIsReportedAndDestructionCompletes)
{
    // Stays alive throughout, so the inner controller is not the last one and the count is
    // expected to end at 1, not 0.
    BaseController keepsTheLogger;
    Corvane::Test::CapturingLogSink log;
    {
        ControllerWithView controller;
    }
    EXPECT_TRUE(log.Contains("Condition failed  => mPlugView == 0\nin file : BaseController.cpp:"));
    EXPECT_TRUE(log.Contains("PlugView should have been reset in terminate"));
    // Back from 2 to 1: the report did not cut the destructor short.
    EXPECT_EQ(BaseControllerInitFirst::GetLiveCount(), 1);
}

TEST(BaseControllerLifetime, ThrowingConstructorGivesNullAndLeavesNothingBehind)
{
    BaseController keepsTheLogger;
    Corvane::Test::CapturingLogSink log;
    // The exception must not leave CreateInstanceOf; the caller sees a null pointer and the log
    // gets one error line.
    EXPECT_EQ(BaseController::CreateInstanceOf([] { return new ThrowingController(); }), nullptr);
    EXPECT_TRUE(log.Contains("| internal | error | could not create instance of controller\n"));
    EXPECT_EQ(BaseControllerInitFirst::GetLiveCount(), 1);

    Steinberg::FUnknown* made = BaseController::createInstance(nullptr);
    ASSERT_NE(made, nullptr);
    Steinberg::Vst::IEditController* controller = nullptr;
    EXPECT_EQ(made->queryInterface(Steinberg::Vst::IEditController::iid, reinterpret_cast<void**>(&controller)),
              Steinberg::kResultOk);
    // Compared as void pointers because, with several base classes, one object can have different
    // addresses per interface. Equality shows that the returned pointer is already the
    // IEditController one.
    EXPECT_EQ(static_cast<void*>(controller), static_cast<void*>(made)) << "made as its IEditController";
    controller->release();
    // Two references were held, one from createInstance and one from queryInterface. The line
    // above gives back the second, so this release must reach 0.
    EXPECT_EQ(made->release(), 0u);
}

TEST(GuiRegistration, FirstRegistrationSetsUpAndLastReleases)
{
    BaseController keepsTheLogger;
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kDebug);
    Corvane::Test::CapturingLogSink log;
    // The registration is given addresses as identities, so two plain integers can play two
    // instances.
    int first = 0;
    int second = 0;
    GuiRegistration::RegisterInstance(&first);
    // Registering reaches no display: the first editor prepares it.
    EXPECT_FALSE(JuceCorvaneLib::ZLookAndFeel::IsCreated());
    EXPECT_FALSE(GuiRegistration::IsPreparedForEditor());
    GuiRegistration::PrepareForEditor();
    EXPECT_TRUE(JuceCorvaneLib::ZLookAndFeel::IsCreated());
    EXPECT_EQ(&juce::Desktop::getInstance().getDefaultLookAndFeel(),
              static_cast<juce::LookAndFeel*>(&JuceCorvaneLib::ZLookAndFeel::GetInstance()));
    // Creates the image manager on purpose, so that the check after the last unregistration has
    // something to see released.
    JuceCorvaneLib::CorvaneImageManager::GetInstance();
    GuiRegistration::RegisterInstance(&second);
    GuiRegistration::PrepareForEditor();
    // One instance is still registered, so the look and feel must survive this call.
    GuiRegistration::UnregisterInstance(&first);
    EXPECT_TRUE(JuceCorvaneLib::ZLookAndFeel::IsCreated());
    GuiRegistration::UnregisterInstance(&second);
    EXPECT_FALSE(JuceCorvaneLib::ZLookAndFeel::IsCreated());
    EXPECT_FALSE(JuceCorvaneLib::CorvaneImageManager::IsCreated());
    EXPECT_EQ(GuiRegistration::GetRegisteredCount(), 0u);
    EXPECT_FALSE(GuiRegistration::IsPreparedForEditor()) << "the next editor prepares again";
    // The look and feel's font lookups log too; only the registration's lines count here.
    std::vector<std::string> registration;
    // Keeps the messages that begin with "JUCE ", so the exact comparison below is not upset by
    // unrelated lines. Two registrations and two removals give four lines in order.
    for (const std::string& message : log.Messages())
        if (message.rfind("JUCE ", 0) == 0)
            registration.push_back(message);
    EXPECT_EQ(registration, (std::vector<std::string>{"JUCE INITIALIZE GUI", "JUCE already initialized, 1 running.",
                                                      "JUCE shutdowned asked, still 1 running.",
                                                      "JUCE SHUTDOWN GUI 0 instance"}));
    // A second instance's start and stop are normal: info, not error.
    EXPECT_TRUE(log.Contains("| info | JUCE already initialized, 1 running."));
    EXPECT_TRUE(log.Contains("| info | JUCE shutdowned asked, still 1 running."));
    EXPECT_FALSE(log.Contains("| gui | error |"));
}

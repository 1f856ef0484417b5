// The GUIs of the part instruments inside an open editor: what they lend the
// main GUI, what they give back, and the operations around them, over a
// product tree in a temporary folder.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/panels/BaseViewOpenGLAdapter.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XScreenCapture.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"
#include "wrapperlib/src/VST3/tests/ProductTreeSupport.h"
#include "wrapperlib/src/VST3/tests/TestRunLoopFrame.h"

#include "basictools/log/CLog.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
using JuceCorvaneLib::DeclarativeUI::SmartComponent;
using Steinberg::kResultOk;

/** The main GUI: the places a part GUI fills (toolbar place 300 × 50). */
const char* const kMainGui = R"(<rootnode syntax_version="2">
  <components x="0" y="0" w="960" h="600">
    <smartcomponent title="Slot 1 View" x="0" y="100" w="400" h="300"/>
    <smartcomponent title="Slot 1 Toolbar_Specific" x="0" y="0" w="300" h="50"/>
    <smartcomponent title="Slot 1 Toolbar_bottom_Specific" x="0" y="550" w="300" h="50"/>
    <smartcomponent title="settingsPanel" x="500" y="0" w="400" h="400">
      <smartcomponent title="Settings Slot 1 Content" x="0" y="0" w="400" h="100"/>
    </smartcomponent>
    <button title="Close Instrument View 1" x="900" y="0" w="40" h="40"/>
  </components>
</rootnode>)";

// Describes one variant of the part GUI. The defaults give a GUI that builds without a message, so
// a test changes a single field and knows what caused the difference. The colours are raw XML that
// goes into the constants as it stands.
struct PartGuiFile
{
    std::string colours = R"(<color name="BROWSER_SPEC_COLOR_1" value="#FF112233"/>
                             <color name="BROWSER_SPEC_COLOR_2" value="#FF445566"/>)";
    // The declared width is larger than the 120 its children reach, so a toolbar that ends up 120
    // wide must have been narrowed. This declared width is also what the limit of the 300 wide
    // place is tested with.
    int toolbarWidth = 200;
    // Without it the holder "toolbarfile" is still there but empty, which is the case of a GUI
    // that has no toolbar to lend.
    bool withToolbar = true;
};

/** The part instrument's GUI: a toolbar whose named children reach x = 120,
    a bottom toolbar, a settings panel and a label the main GUI's
    "SlotLoaded" disables. */
std::string PartGui(const PartGuiFile& file)
{
    const std::string toolbar =
        file.withToolbar ? R"(<smartcomponent title="Toolbar_Specific" x="0" y="0" w=")" +
                               std::to_string(file.toolbarWidth) + R"(" h="40">
                                <button title="Part Button" x="20" y="0" w="100" h="40"/>
                              </smartcomponent>)"
                         : std::string();
    // Sizes and parents are chosen so that moves can be seen. The settings panel is 120 high while
    // its place in the main GUI is 100. The bottom toolbar starts under "Toolbar_bottom_BG", not
    // under "bottomtoolbarfile", so finding it in the latter proves that it was put there.
    return R"(<rootnode syntax_version="2">
  <constants>)" + file.colours +
           R"(</constants>
  <components x="0" y="0" w="400" h="300">
    <smartcomponent title="toolbarfile" x="0" y="0" w="400" h="50">)" +
           toolbar + R"(</smartcomponent>
    <smartcomponent title="bottomtoolbarfile" x="0" y="250" w="400" h="10"/>
    <smartcomponent title="Toolbar_bottom_BG" x="0" y="260" w="400" h="40">
      <smartcomponent title="Toolbar_bottom_Specific" x="0" y="0" w="100" h="20">
        <label title="Bottom Label" x="0" y="0" w="60" h="20"/>
      </smartcomponent>
    </smartcomponent>
    <smartcomponent title="Settings_Content_Fixed" x="0" y="60" w="400" h="150">
      <smartcomponent title="settingsPanel" x="0" y="0" w="400" h="120"/>
    </smartcomponent>
    <label title="Part Label" x="0" y="220" w="50" h="20"/>
  </components>
  <actions>
    <connect src="View Component" signal="SlotLoaded" dest="Part Label" slot="SetDisabledVoid"/>
  </actions>
</rootnode>)";
}

// The using declarations make these members of the base callable from the tests; nothing is
// overridden, so the tests run the base's own code.
class PartGuiController : public TestController
{
public:
    using BaseController::HideEditorTooltips;
    using BaseController::UnloadSlotGUI;
};

/** The product tree and the user's folders, set up once for the program:
    the content description is read once per process, like in a host. */
class ProductTree : public ::testing::Environment
{
public:
    // Google Test runs this before the first test, so the folders, the content file and the
    // resource roots are in place before a controller is initialised. The base name of the module
    // names both the product folder and the files in it.
    void SetUp() override
    {
        Corvane::Test::PrepareXDisplayForJuce();
        ::setenv("XDG_DATA_HOME", (sFolder->Path() + "/user").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (sFolder->Path() + "/config").c_str(), 1);
        const std::string base = Resources::GetInstance().GetModuleBaseName();
        // Resources of the plug-in's own version: the editor shows no mismatch over the GUI.
        std::string content = kMinimalContent;
        const std::string root = "<rootnode version=\"1.0.0\"";
        // Puts the version attribute directly behind the opening of the root node. kMinimalContent
        // must contain exactly this opening: if it did not, find would give npos and replace would
        // throw std::out_of_range.
        content.replace(content.find(root), root.size(),
                        root + " instrument_version_generated=\"" + BaseController::GetPluginVersionText() + "\"");
        sFolder->WriteFile(Folder() + base + ".xml", content);
        sFolder->WriteFile(Folder() + "controllers/controllers.prefmidi.xml", "<rootnode/>");
        Resources::GetInstance().SetSharedDataRoot(sFolder->Path() + "/shared");
        Resources::GetInstance().SetResourcesFolder("");
    }
    // Relative to the temporary folder. It starts with "shared" because SetUp makes that subfolder
    // the shared data root, so what a test writes here is what the resources find.
    static std::string Folder() { return "shared/Corvane/" + Resources::GetInstance().GetModuleBaseName() + "/"; }

    // Static, so that the fixture's static writers can reach it without the environment object,
    // and alive until the program ends, after the last controller that reads from it.
    static inline std::unique_ptr<Corvane::Test::TempFolder> sFolder = std::make_unique<Corvane::Test::TempFolder>();
};

// The variable exists for its initialiser, which registers the environment before main starts.
// Google Test takes ownership of the object and deletes it, so nothing here may do so.
[[maybe_unused]] const auto* const kTree = ::testing::AddGlobalTestEnvironment(new ProductTree);

/** Controllers with an open editor over the main GUI and instrument 2's GUI. */
class PartGuiTest : public ::testing::Test
{
protected:
    // The folder is shared by the whole program, so the GUI files are written again for each test;
    // otherwise a test would start with the variant that the one before it left behind.
    void SetUp() override
    {
        WriteMainGui(kMainGui);
        WritePartGui(PartGui({}));
    }

    // The view is released before its controller is terminated. Both pointers may be null: some
    // tests open no view, and others have closed it and cleared the pointer. A test may also call
    // this itself if it clears both pointers afterwards.
    void TearDown() override
    {
        if (mView != nullptr)
        {
            mView->release();
        }
        if (mController != nullptr)
        {
            EXPECT_EQ(mController->terminate(), kResultOk);
        }
    }

    static void WriteMainGui(const std::string& text)
    {
        const std::string base = Resources::GetInstance().GetModuleBaseName();
        ProductTree::sFolder->WriteFile(ProductTree::Folder() + base + "_gui.xml", text);
    }
    /** The GUI of instrument 2 ("Trellion 3"). */
    static void WritePartGui(const std::string& text)
    {
        ProductTree::sFolder->WriteFile(ProductTree::Folder() + "Trellion 3_gui.xml", text);
    }

    /** An initialised controller with an open editor and a preset whose first part holds instrument 2. */
    PartGuiController& OpenEditor()
    {
        mController = std::make_unique<PartGuiController>();
        mController->mControllerNamesToParse = {"Generic MIDI Controller"};
        EXPECT_EQ(mController->initialize(&mHost), kResultOk);
        mView = mController->createView("editor");
        EXPECT_NE(mView, nullptr);
        JuceCorvaneLib::PresetData preset;
        // Parts count from 1 and children from 0, so children[0] belongs to part 1. Part 2 keeps
        // the default content of a child, and part 0 stands for the main slot.
        preset.children.resize(2);
        preset.children[0].instrumentType = 2;
        mController->mPresetManager->SetCurrentPreset(preset);
        return *mController;
    }

    // Asks the controller for its builder on each call, so after a reload it searches the new GUI.
    // It needs an open editor, as the builder is used without a check.
    SmartComponent* FindInMain(const std::string& name)
    {
        return mController->GetEditorUIBuilder()->FindComponent(name);
    }

    // Declared before the controller, which is given its address, so it is destroyed after the
    // controller.
    Steinberg::Vst::HostApplication mHost;
    std::unique_ptr<PartGuiController> mController;
    // The reference that createView returned belongs to the test. Whoever releases it outside
    // TearDown must clear or replace the pointer, or it would be released twice.
    Steinberg::IPlugView* mView = nullptr;
};

TEST_F(PartGuiTest, APartGuiLendsItsToolbarsAndSettingsAndTheirPlacesEmptyWhenItGoes)
{
    PartGuiController& controller = OpenEditor();
    std::vector<std::string> events;
    JucedViewComp& root = *controller.GetRootViewComponent();
    // The scoped connections are declared after the vector their callbacks write to, so they are
    // cut before the vector is destroyed.
    const boost::signals2::scoped_connection edited =
        root.currentSlotEdited.connect([&](int part) { events.push_back("CurrentSlotEdited " + std::to_string(part)); });
    const boost::signals2::scoped_connection loaded = root.slotLoaded.connect([&] { events.push_back("SlotLoaded"); });
    const boost::signals2::scoped_connection invalid =
        root.currentGuiBuildInvalid.connect([&] { events.push_back("CurrentGuiBuildInvalid"); });
    {
        Corvane::Test::CapturingLogSink log;
        controller.mPresetManager->SelectPart(1);
        EXPECT_FALSE(log.Contains("Building gui failed"));
        EXPECT_FALSE(log.Contains("constant is missing"));
    }
    // The exact list checks three things at once: the edited part is announced before the loading
    // is, each signal comes once, and the build is not reported as invalid.
    EXPECT_EQ(events, (std::vector<std::string>{"CurrentSlotEdited 1", "SlotLoaded"}));
    const auto& usage = controller.Presets().mStatistics;
    EXPECT_EQ(std::count(usage.begin(), usage.end(), std::make_pair(std::string("GUI"), std::string("Open Instrument"))),
              1);
    JucedUIBuilder* part = controller.GetPartUIBuilder(1);
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(controller.IsGuiLoading(1));
    EXPECT_EQ(controller.GetGUIErrorText(1), "") << "the part's builder answers for its slot";
    // Part 2 has no builder that could answer, and that is an exception and not an empty text,
    // which would mean that there is no error.
    EXPECT_THROW(controller.GetGUIErrorText(2), std::runtime_error);

    SmartComponent* toolbar = part->FindComponent("Toolbar_Specific");
    ASSERT_NE(toolbar, nullptr);
    SmartComponent* place = FindInMain("Slot 1 Toolbar_Specific");
    EXPECT_EQ(toolbar->getParentComponent(), place);
    // The width is the right edge of the button, 20 + 100 = 120. A quarter of the height, 40 / 4 =
    // 10, stays free on the right, so x = 300 - 10 - 120 = 170, and y = (50 - 40) / 2 = 5.
    EXPECT_EQ(toolbar->getBounds(), juce::Rectangle<int>(170, 5, 120, 40)) << "narrowed, right-aligned, centred";
    EXPECT_EQ(part->FindComponent("Part Button")->getBounds(), juce::Rectangle<int>(20, 0, 100, 40));
    EXPECT_EQ(place->GetNamedChildCount(), 1u);
    // The holder has lent its content away and is hidden, so that it does not cover the part GUI
    // as an empty strip.
    EXPECT_FALSE(part->FindComponent("toolbarfile")->isVisible());
    EXPECT_EQ(part->FindComponent("Toolbar_bottom_Specific")->getParentComponent(),
              FindInMain("Slot 1 Toolbar_bottom_Specific"));
    EXPECT_FALSE(part->FindComponent("bottomtoolbarfile")->isVisible());
    SmartComponent* settingsPlace = FindInMain("Settings Slot 1 Content");
    EXPECT_EQ(part->FindComponent("settingsPanel")->getParentComponent(), settingsPlace);
    EXPECT_EQ(settingsPlace->getHeight(), 120) << "the place takes the panel's height";
    SmartComponent* adapter = FindInMain("Slot 1 View")->FindChildRecursive("Slot 1 View Comp", false);
    ASSERT_NE(adapter, nullptr);
    EXPECT_NE(dynamic_cast<JuceCorvaneLib::BaseViewOpenGLAdapter*>(adapter), nullptr)
        << "tells a late part GUI that the context exists";
    EXPECT_EQ(part->GetRootComponent(), adapter);
    // The connection is declared in the part's XML with the main GUI's view as its source, so a
    // disabled label proves that SlotLoaded crossed from one GUI to the other.
    EXPECT_FALSE(part->FindComponent("Part Label")->isEnabled()) << "the part GUI follows the main GUI's signals";

    // The slot view is in place here, so the whole part GUI is deleted. The pointers to its
    // builder, toolbar and adapter are invalid from here on, and the checks below ask the main GUI
    // alone.
    controller.UnloadSlotGUI(1, true);
    EXPECT_EQ(controller.GetPartUIBuilder(1), nullptr);
    for (const char* name : {"Slot 1 Toolbar_Specific", "Slot 1 Toolbar_bottom_Specific", "Settings Slot 1 Content",
                             "Slot 1 View"})
    {
        // The named children and the JUCE children are counted separately, so a component that was
        // taken out of just one of the two lists is still noticed.
        EXPECT_EQ(FindInMain(name)->GetNamedChildCount(), 0u) << name;
        EXPECT_EQ(FindInMain(name)->getNumChildComponents(), 0) << name;
    }
    for (const auto& record : root.GetConnections())
        EXPECT_FALSE(record.second.connected()) << record.first.signalName << " still reaches the part GUI";
    root.slotLoaded(); // reaches nothing of the deleted GUI
}

TEST_F(PartGuiTest, WithoutItsSlotViewAPartGuiKeepsItsBuilderAndGetsItsToolbarsBack)
{
    PartGuiController& controller = OpenEditor();
    controller.mPresetManager->SelectPart(1);
    JucedUIBuilder* part = controller.GetPartUIBuilder(1);
    ASSERT_NE(part, nullptr);
    SmartComponent* slotView = FindInMain("Slot 1 View");
    auto* parent = dynamic_cast<SmartComponent*>(slotView->getParentComponent());
    ASSERT_NE(parent, nullptr);
    // Detaching hands the slot view to the test, which keeps it alive along with the part GUI
    // inside it. The main GUI can no longer find the view by name, and that is the situation the
    // unloading has to cope with.
    std::unique_ptr<SmartComponent> detached(parent->DetachChildRecursive("Slot 1 View", false));

    controller.UnloadSlotGUI(1, true);
    EXPECT_EQ(controller.GetPartUIBuilder(1), part) << "the builder stays";
    // The lent components return to holders in their own GUI even though the GUI itself is not
    // deleted, so the places in the main GUI are free again.
    EXPECT_EQ(part->FindComponent("Toolbar_Specific")->getParentComponent(), part->FindComponent("toolbarfile"));
    EXPECT_EQ(part->FindComponent("Toolbar_bottom_Specific")->getParentComponent(),
              part->FindComponent("bottomtoolbarfile"));
    EXPECT_EQ(part->FindComponent("settingsPanel")->getParentComponent(),
              part->FindComponent("Settings_Content_Fixed"));
    SmartComponent* label = part->FindComponent("Part Label");
    // SlotLoaded disabled the label when the part was opened. It is enabled by hand, so that a
    // connection still alive would show by disabling it again.
    label->setEnabled(true);
    controller.GetRootViewComponent()->slotLoaded();
    EXPECT_TRUE(label->isEnabled()) << "the main GUI's signals no longer reach the part GUI";

    // The builder goes before the detached view that holds its components.
    controller.DestroyPartSlotGUIs();
    EXPECT_EQ(controller.GetPartUIBuilder(1), nullptr);
}

TEST_F(PartGuiTest, FaultsOfAPartGuiAreLoggedAndKeepWhatWasBuilt)
{
    // One fault and what follows from it: the text expected in the log, empty if there is none to
    // look for, and whether the build is reported as invalid. A missing colour is logged but does
    // not make the build invalid.
    struct Case
    {
        const char* what;
        PartGuiFile file;
        const char* log;
        bool invalid;
    };
    PartGuiFile noSecondColour;
    noSecondColour.colours = R"(<color name="BROWSER_SPEC_COLOR_1" value="#FF112233"/>)";
    // 301 against the place's 300 is the smallest width that is refused; the next variant has
    // exactly 300 and must still pass. The two together pin the limit to the pixel.
    PartGuiFile tooWide;
    tooWide.toolbarWidth = 301;
    PartGuiFile asWide;
    asWide.toolbarWidth = 300;
    PartGuiFile noToolbar;
    noToolbar.withToolbar = false;
    const Case cases[] = {
        {"missing colour", noSecondColour, "Colour constant is missing : BROWSER_SPEC_COLOR_2", false},
        {"as wide as the place", asWide, "", false},
        {"one pixel wider", tooWide, "Error when loading specific toolbar - w:301 must be < 300", true},
        {"no toolbar", noToolbar, "Cannot find Toolbar_Specific component on slot 1", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The file is written before the editor opens, and each case gets a new controller, so
        // nothing built for one case reaches the next.
        WritePartGui(PartGui(c.file));
        PartGuiController& controller = OpenEditor();
        bool invalid = false;
        const boost::signals2::scoped_connection connection =
            controller.GetRootViewComponent()->currentGuiBuildInvalid.connect([&] { invalid = true; });
        Corvane::Test::CapturingLogSink log;
        controller.mPresetManager->SelectPart(1);
        if (*c.log != '\0')
        {
            EXPECT_TRUE(log.Contains(c.log));
        }
        EXPECT_EQ(invalid, c.invalid);
        EXPECT_EQ(log.Contains("Building gui failed for Trellion 3"), c.invalid);
        if (!c.invalid)
        {
            EXPECT_EQ(FindInMain("Slot 1 Toolbar_Specific")->GetNamedChildCount(), 1u) << "the toolbar stays placed";
        }
        // Runs the fixture's clean-up by hand and clears both pointers, so the next case starts
        // fresh and the regular TearDown finds nothing left to release. The scoped connection ends
        // after the controller is gone, which signals2 allows, as a connection does not keep its
        // signal alive.
        TearDown();
        mView = nullptr;
        mController.reset();
    }
}

// Inserts the message bar right behind the root tag. The text must contain exactly this tag, or
// replace would throw std::out_of_range. The parameter is a copy, so the shared constant stays
// unchanged.
std::string WithMessageBar(std::string gui)
{
    const std::string root = "<rootnode syntax_version=\"2\">";
    return gui.replace(gui.find(root), root.size(), root + "<sharedcomponents><messagemanager/></sharedcomponents>");
}

// Gives null if the builder's GUI has no message bar or one of another type, so callers check the
// result before using it.
JuceCorvaneLib::MessageManager* MessageBarOf(const JuceCorvaneLib::DeclarativeUI::UIBuilder* builder)
{
    return dynamic_cast<JuceCorvaneLib::MessageManager*>(builder->GetContext().messageManagerComponent);
}

TEST_F(PartGuiTest, APartGuisMessagesShowInTheMainBarAndEveryBarHidesItsHelp)
{
    // Replaces the files that SetUp wrote, and has to do so before the editor opens and reads
    // them.
    WriteMainGui(WithMessageBar(kMainGui));
    WritePartGui(WithMessageBar(PartGui({})));
    PartGuiController& controller = OpenEditor();
    controller.mPresetManager->SelectPart(1);
    JuceCorvaneLib::MessageManager* mainBar = MessageBarOf(controller.GetEditorUIBuilder());
    JuceCorvaneLib::MessageManager* partBar = MessageBarOf(controller.GetPartUIBuilder(1));
    ASSERT_NE(mainBar, nullptr);
    ASSERT_NE(partBar, nullptr);
    EXPECT_EQ(&partBar->Target(), mainBar);

    // Both timers are started by hand, so that their stopping can be seen; a single call on the
    // controller has to reach the main bar and the part's bar.
    mainBar->RestartPopupTimer(1000);
    partBar->RestartPopupTimer(1000);
    controller.HideEditorTooltips();
    EXPECT_FALSE(mainBar->IsPopupTimerRunning());
    EXPECT_FALSE(partBar->IsPopupTimerRunning());

    // Taken out while its slot view is away, the part GUI keeps its own bar.
    SmartComponent* slotView = FindInMain("Slot 1 View");
    std::unique_ptr<SmartComponent> detached(
        dynamic_cast<SmartComponent*>(slotView->getParentComponent())->DetachChildRecursive("Slot 1 View", false));
    controller.UnloadSlotGUI(1, true);
    // The builder stays when the slot view is missing, so the part's bar still exists and may be
    // asked. Its target has changed from the main bar to itself. The builder is then destroyed
    // explicitly, while the detached view is still alive.
    EXPECT_EQ(&partBar->Target(), partBar);
    controller.DestroyPartSlotGUIs();
}

TEST_F(PartGuiTest, AMainGuiWithoutSlotViewBuildsNoPartGui)
{
    WriteMainGui(R"(<rootnode syntax_version="2"><components x="0" y="0" w="960" h="600"/></rootnode>)");
    PartGuiController& controller = OpenEditor();
    Corvane::Test::CapturingLogSink log;
    controller.mPresetManager->SelectPart(1);
    EXPECT_TRUE(log.Contains("The GUI file does not contain any instrument View"));
    EXPECT_TRUE(log.Contains("Building gui failed for Trellion 3"));
    EXPECT_EQ(controller.GetPartUIBuilder(1), nullptr);
    // The failed build must also end the loading state, or the part would look as if it were still
    // loading.
    EXPECT_FALSE(controller.IsGuiLoading(1));
}

TEST_F(PartGuiTest, ReloadingTheGuiTakesThePartGuisOutFirst)
{
    PartGuiController& controller = OpenEditor();
    controller.mPresetManager->SelectPart(1);
    ASSERT_NE(controller.GetPartUIBuilder(1), nullptr);
    // Kept for comparing addresses only; it is not used to reach the component after the reload.
    JucedViewComp* oldRoot = controller.GetRootViewComponent();

    EXPECT_TRUE(controller.ReloadGUI());
    EXPECT_NE(controller.GetRootViewComponent(), oldRoot);
    EXPECT_EQ(controller.GetPartUIBuilder(1), nullptr);
    EXPECT_FALSE(controller.IsGuiLoading(0));

    // Part 1 is already the current part. Selecting it again still builds its GUI, because the
    // reload took the builder away.
    controller.mPresetManager->SelectPart(1);
    EXPECT_NE(controller.GetPartUIBuilder(1), nullptr) << "the part GUI is built again into the new main GUI";
    controller.HideEditorTooltips(); // reaches the main and the part builders
}

TEST_F(PartGuiTest, ReloadingWithoutAnEditorDoesNothing)
{
    // No view is created, so there is no editor to reload. The controller is stored in the fixture
    // all the same, so that TearDown terminates it.
    mController = std::make_unique<PartGuiController>();
    mController->mControllerNamesToParse = {"Generic MIDI Controller"};
    ASSERT_EQ(mController->initialize(&mHost), kResultOk);
    EXPECT_FALSE(mController->ReloadGUI());
    EXPECT_EQ(mController->GetRootViewComponent(), nullptr);
}

TEST_F(PartGuiTest, CaseCheckingIsOnOnlyForABuildThatAskedForIt)
{
    mController = std::make_unique<PartGuiController>();
    mController->mControllerNamesToParse = {"Generic MIDI Controller"};
    ASSERT_EQ(mController->initialize(&mHost), kResultOk);
    PartGuiController& controller = *mController;
    // Both managers are single instances for the whole process, so a check left switched on would
    // carry over into later builds. That is why they are asked again after each build.
    auto& images = JuceCorvaneLib::CorvaneImageManager::GetInstance();
    auto& fonts = JuceCorvaneLib::ZFont::GetInstance();
    EXPECT_TRUE(controller.LoadGUI(false));
    EXPECT_FALSE(images.IsEnabled());
    EXPECT_EQ(controller.GetEditorUIBuilder()->GetBuildFlags(), 2u);

    EXPECT_TRUE(controller.LoadGUI(true));
    // 6 = 2 + 4: the value 2 is there in the plain build as well, and asking for the case check
    // adds 4.
    EXPECT_EQ(controller.GetEditorUIBuilder()->GetBuildFlags(), 6u) << "the strict and the checking bits";
    EXPECT_FALSE(images.IsEnabled());
    EXPECT_FALSE(fonts.IsEnabled());

    EXPECT_TRUE(controller.BuildSlotGUI(1, "Trellion 3", true));
    // The part is built after a main GUI with the check, yet has 2 and not 6: it does not inherit
    // the check from that build.
    EXPECT_EQ(controller.GetPartUIBuilder(1)->GetBuildFlags(), 2u);
    EXPECT_FALSE(images.IsEnabled());
    EXPECT_FALSE(fonts.IsEnabled());
}

TEST_F(PartGuiTest, ApplyingAPresetShowsThePartThatHoldsAnInstrument)
{
    PartGuiController& controller = OpenEditor();
    struct Case
    {
        std::int32_t first;
        std::int32_t second;
        std::int32_t edited;
        std::int32_t shown;
    };
    // With an instrument in both parts the edited one stays. In {2, 0, 2, 1} the edited part 2 is
    // empty and part 1 holds an instrument, so part 1 is shown; {0, 2, 1, 2} is the mirror case.
    // With both parts empty the edited part 1 stays.
    const Case cases[] = {{2, 2, 2, 2}, {2, 0, 2, 1}, {0, 2, 1, 2}, {0, 0, 1, 1}};
    for (const Case& c : cases)
    {
        JuceCorvaneLib::PresetData preset;
        preset.children.resize(2);
        preset.children[0].instrumentType = c.first;
        preset.children[1].instrumentType = c.second;
        controller.mPresetManager->SetCurrentPreset(preset);
        // Sets the edited part anew for each case, since the controller is shared and the case
        // before may have left another part current.
        controller.mPresetManager->SelectPart(c.edited);
        controller.ApplyPresetSlots(1);
        EXPECT_EQ(controller.mPresetManager->GetCurrentPart(), c.shown)
            << c.first << " " << c.second << " edited " << c.edited;
    }
}

TEST_F(PartGuiTest, ApplyingAPresetOfOnePartWhileAPartIsEditedThrowsOutOfRange)
{
    PartGuiController& controller = OpenEditor();
    controller.mPresetManager->SelectPart(2);
    JuceCorvaneLib::PresetData preset;
    preset.children.resize(1);
    preset.children[0].instrumentType = 2;
    controller.mPresetManager->SetCurrentPreset(preset);
    // Part 2 is still the edited one, but the new preset has a single child, so reading the entry
    // for part 2 goes beyond the list.
    EXPECT_THROW(controller.ApplyPresetSlots(1), std::out_of_range);

    controller.mPresetManager->SelectPart(0);
    EXPECT_NO_THROW(controller.ApplyPresetSlots(1)) << "part 0 edited: the list is not read";
    // Without a browser, applying fails with another type of exception, which keeps the two causes
    // apart. A fake browser is put in afterwards, before TearDown terminates the controller.
    controller.mPresetManager->SetPresetBrowserController(nullptr);
    EXPECT_THROW(controller.ApplyPresetSlots(1), std::runtime_error);
    controller.mPresetManager->SetPresetBrowserController(
        std::make_unique<FakeBrowser>("db.db3", std::vector<std::string>{}));
}

TEST_F(PartGuiTest, TakeoverStateIsForgottenOnlyWhenTheMainSlotsPresetIsApplied)
{
    PartGuiController& controller = OpenEditor();
    // The part is applied first, so the counter must still be 0, and the main slot after it. In
    // the reverse order a wrong reset by the part would have to be told apart from the right one.
    controller.ApplyPresetSlots(1);
    EXPECT_EQ(controller.mFakeMidi.mTakeoverResets, 0);
    controller.ApplyPresetSlots(0);
    EXPECT_EQ(controller.mFakeMidi.mTakeoverResets, 1);
}

//--- In a host's window --------------------------------------------------------------

/** The main GUI over a backdrop, and a part toolbar that shows its colours. */
const char* const kPaintedMainGui = R"(<rootnode syntax_version="2">
  <components x="0" y="0" w="480" h="320">
    <label title="Backdrop" x="0" y="0" w="480" h="320" bg-color="#FF20242C"/>
    <smartcomponent title="Slot 1 View" x="0" y="60" w="480" h="260"/>
    <smartcomponent title="Slot 1 Toolbar_Specific" x="0" y="0" w="300" h="50"/>
  </components>
</rootnode>)";

// Large areas of one colour each, so that a single pixel tells which component is seen. The
// toolbar is declared 200 wide with a content of 120, so the picture also shows the narrowing.
const char* const kPaintedPartGui = R"(<rootnode syntax_version="2">
  <constants>
    <color name="BROWSER_SPEC_COLOR_1" value="#FF112233"/>
    <color name="BROWSER_SPEC_COLOR_2" value="#FF445566"/>
  </constants>
  <components x="0" y="0" w="480" h="260">
    <label title="Part Back" x="0" y="0" w="480" h="260" bg-color="#FF3A6EA5"/>
    <smartcomponent title="toolbarfile" x="0" y="0" w="400" h="50">
      <smartcomponent title="Toolbar_Specific" x="0" y="0" w="200" h="40">
        <label title="Part Tool" x="0" y="0" w="120" h="40" bg-color="#FFC0504D"/>
      </smartcomponent>
    </smartcomponent>
  </components>
</rootnode>)";

// These must equal the bg-color values in the two GUIs above. They are opaque, so a captured pixel
// can be compared directly with them.
constexpr std::uint32_t kBackdrop = 0xFF20242C;
constexpr std::uint32_t kPartBack = 0xFF3A6EA5;
constexpr std::uint32_t kPartTool = 0xFFC0504D;

/** A window of the host with its frame and run loop, holding one editor at a time. */
class HostWindow
{
public:
    HostWindow()
    {
        // The size is that of the painted main GUI, so a position in the GUI is the same position
        // in the captured picture.
        mWindow.setBounds(40, 40, 480, 320);
        // Creates the native window. The view is attached to its handle, so this has to happen
        // before Open.
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
    }
    // The frame is set before the view is attached, because a VST3 view on Linux gets the host's
    // run loop through its frame. A failed assertion leaves only this method, not the test that
    // called it.
    void Open(Steinberg::IPlugView& view)
    {
        ASSERT_EQ(view.setFrame(&mFrame), kResultOk);
        ASSERT_EQ(view.attached(mWindow.getWindowHandle(), "X11EmbedWindowID"), kResultOk);
    }
    // Takes the view out of the window and then gives up the reference, so the caller must replace
    // or clear its pointer.
    static void Close(Steinberg::IPlugView& view)
    {
        EXPECT_EQ(view.removed(), kResultOk);
        view.release();
    }
    // Reads the screen and not the component, so the picture contains what the embedded editor has
    // really drawn within the window's area.
    Corvane::Test::CapturedPixels Capture() const
    {
        const juce::Rectangle<int> area = mWindow.getScreenBounds();
        return Corvane::Test::CaptureScreenArea(area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }
    /** Turns the host's loop until the window shows what the test waits for (bounded turns). */
    Corvane::Test::CapturedPixels TurnUntil(const std::function<bool(const Corvane::Test::CapturedPixels&)>& shows)
    {
        Corvane::Test::CapturedPixels pixels;
        // Ends early once the picture fits. After 500 turns the last picture is returned even if
        // it does not, so callers have to check the result themselves. The width is tested first,
        // as an empty capture has no pixels to look at.
        for (int turn = 0; turn < 500; ++turn)
        {
            mFrame.Turn();
            pixels = Capture();
            if (pixels.width > 0 && shows(pixels))
                break;
        }
        return pixels;
    }

private:
    juce::Component mWindow;
    TestFrame mFrame;
};

TEST_F(PartGuiTest, InAHostWindowThePartToolbarShowsInItsPlaceAfterReopeningAndReloading)
{
    WriteMainGui(kPaintedMainGui);
    WritePartGui(kPaintedPartGui);
    PartGuiController& controller = OpenEditor();
    HostWindow host;
    host.Open(*mView);
    // The point lies right of the toolbar's place, which ends at x = 300, and above the slot view,
    // which starts at y = 60, so it shows the backdrop with or without a part GUI.
    auto showsBackdrop = [](const Corvane::Test::CapturedPixels& p) { return p.At(400, 20) == kBackdrop; };
    EXPECT_TRUE(showsBackdrop(host.TurnUntil(showsBackdrop)));

    // Closed and opened again: the same GUI in a new view.
    HostWindow::Close(*mView);
    mView = controller.createView("editor");
    ASSERT_NE(mView, nullptr);
    host.Open(*mView);
    controller.mPresetManager->SelectPart(1);
    EXPECT_TRUE(controller.ReloadGUI());
    EXPECT_EQ(controller.GetPartUIBuilder(1), nullptr) << "the reload takes the part GUI out";
    controller.mPresetManager->SelectPart(1);
    ASSERT_NE(controller.GetPartUIBuilder(1), nullptr);
    EXPECT_EQ(controller.GetPartUIBuilder(1)->FindComponent("Toolbar_Specific")->getParentComponent(),
              FindInMain("Slot 1 Toolbar_Specific"));

    // The toolbar (120 wide, content only) is right-aligned in its 300 × 50 place: x 170..290, y 5..45.
    auto showsPart = [](const Corvane::Test::CapturedPixels& p) {
        // The first point is inside the toolbar and the second in the slot view below it; waiting
        // for both means that the main GUI and the part GUI have been drawn.
        return p.At(200, 20) == kPartTool && p.At(240, 200) == kPartBack;
    };
    const Corvane::Test::CapturedPixels shown = host.TurnUntil(showsPart);
    // The size is asserted before single pixels are read, because the positions below are valid
    // only in a full picture.
    ASSERT_EQ(shown.width, 480);
    ASSERT_EQ(shown.height, 320);
    // 172 and 288 lie 2 pixels inside the toolbar's edges at 170 and 290, so a toolbar that is
    // shifted or has another width fails at one of the two. 100 and 295 do the same from outside.
    EXPECT_EQ(shown.At(172, 20), kPartTool);
    EXPECT_EQ(shown.At(288, 20), kPartTool) << "the content keeps its width";
    EXPECT_EQ(shown.At(100, 20), kBackdrop) << "left of the toolbar";
    EXPECT_EQ(shown.At(295, 20), kBackdrop) << "the quarter-height margin";
    EXPECT_EQ(shown.At(240, 200), kPartBack);

    // Stored picture: written by this test with TRELLION_WRITE_PART_GUI_REFERENCE=1 under scripts/xvfb-test.sh.
    const std::string reference = TRELLION_PART_GUI_REFERENCE;
    juce::Image picture(juce::Image::ARGB, shown.width, shown.height, false);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            picture.setPixelAt(x, y, juce::Colour(shown.At(x, y)));
    // With the variable set, the new picture is stored first and then compared like any other, so
    // that run checks the writing and reading of the file.
    if (std::getenv("TRELLION_WRITE_PART_GUI_REFERENCE") != nullptr)
    {
        juce::File file(reference);
        // A JUCE FileOutputStream continues at the end of an existing file, so the old picture has
        // to go first. The stream is closed at the end of this block, before the file is loaded
        // below.
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(picture, out);
    }
    const juce::Image expected = juce::ImageFileFormat::loadFrom(juce::File(reference));
    ASSERT_TRUE(expected.isValid()) << reference;
    // Equal sizes are required first, because the comparison below looks up the same x and y in
    // both pictures.
    ASSERT_EQ(expected.getWidth(), shown.width);
    ASSERT_EQ(expected.getHeight(), shown.height);
    const long matching = Corvane::Test::CountPixelsNear(
        shown, [&](int x, int y) { return expected.getPixelAt(x, y).getARGB(); }, 8);
    // 480 × 320 gives 153600 pixels, of which at least 152064 must match. Multiplying both sides
    // avoids the rounding of a percentage.
    EXPECT_GE(matching * 100, 99L * shown.width * shown.height) << matching << " matching pixels";

    // The view is closed while the window still exists. With the pointer cleared, TearDown skips
    // the release and just terminates the controller.
    HostWindow::Close(*mView);
    mView = nullptr;
}

} // namespace
} // namespace Corvane::WrapperLib::Test

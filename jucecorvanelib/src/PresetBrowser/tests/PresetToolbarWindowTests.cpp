/*
 * Tests a preset toolbar on a host window that is really on the desktop: the tool windows it
 * opens, the entries of its settings menu and its keyboard focus. SetUp puts the host on screen
 * and installs a window factory that notes the requested size and a self-clearing pointer for each
 * window. A test then builds a toolbar, drives it through direct calls, slots or key presses, and
 * checks the windows, bounds or focus that result. The factory and the tutorial editor are reached
 * through static or free functions and would outlast a test, so TearDown undoes both.
 */
#include "PresetToolbarTestSupport.h"

#include "jucecorvanelib/src/Tutorials/Editor/OpenTutorialEditor.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorWindow.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlFiles.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

/** The toolbar on a desktop window of a 1920 × 1080 virtual screen, where
    tool windows open on the primary display and the focus moves as for the
    user. */
class ToolbarWindowTest : public PresetToolbarTest
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before the next line starts JUCE's GUI, which connects to
        // it. JUCE is started once for the suite, not per test.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        PresetToolbarTest::SetUp();
        host.setTopLeftPosition(100, 100);
        // Being on the desktop and visible gives the host a native peer. JUCE grants keyboard
        // focus only to components that are showing, and the arrow key test sends its key through
        // that peer.
        host.addToDesktop(0);
        host.setVisible(true);
        // Each factory records the windows it makes.
        const auto factory = [this](std::vector<juce::Component::SafePointer<ToolWindow>>& made, const char* title) {
            // The lambda keeps this fixture and one of its vectors by reference while it is stored
            // statically, so it must not be called after the test. The vector receives a
            // SafePointer and the caller receives the ownership.
            return [this, &made, title](IPresetManager* manager, int width, int height) {
                EXPECT_EQ(manager, &mManager);
                sizes.emplace_back(width, height);
                auto window = std::make_unique<ToolWindow>(title);
                made.emplace_back(window.get());
                return window;
            };
        };
        BrowserToolbarPreset::SetSoundDesignerWindowFactory(factory(designerWindows, "Sound Design Manager"));
    }
    void TearDown() override
    {
        // The order matters: the editor works on the tutorials object, so it closes first, then
        // the builder's raw pointer is cleared, and only then is the object destroyed. The builder
        // may be null when a test built no GUI.
        TutoEditor::CloseTutorialEditor();
        if (builder != nullptr && builder->tutorialAction == tutorials.get())
            builder->tutorialAction = nullptr;
        tutorials.reset();
        // A marker left on disk would make the menu test's first check, which expects no entry,
        // fail on a later run in the same folder.
        if (!marker.empty())
            std::filesystem::remove(marker);
        BrowserToolbarPreset::SetSoundDesignerWindowFactory({});
        PresetToolbarTest::TearDown();
        host.removeFromDesktop();
    }
    /** The GUI's tutorial engine, as a "tuto_action" element makes it. */
    void GiveTheGuiTutorials()
    {
        const std::unique_ptr<XmlDocument> element =
            ParseXmlString("<tuto_action title=\"Tutorial\" launch-first-time=\"0\"/>");
        ASSERT_NE(element, nullptr);
        tutorials = TutorialAction::Create(*element->FirstNode(), "Tutorial", &mManager, builder->GetContext());
        ASSERT_NE(tutorials, nullptr);
        tutorials->SetBuilder(builder.get());
        // The builder gets a plain pointer while the fixture keeps the ownership, which is why
        // TearDown clears it.
        builder->tutorialAction = tutorials.get();
    }
    /** The developer's marker file that offers the tutorial editor. */
    void OfferTheTutorialEditor()
    {
        const std::string folder = Resources::GetInstance().GetMakerFolder();
        // Stops before anything is written unless the folder lies in a test home. A failed ASSERT
        // leaves only this helper, with the marker path still empty, so TearDown then removes
        // nothing.
        ASSERT_NE(folder.find("corvane-test-"), std::string::npos) << "inside the test's home: " << folder;
        std::filesystem::create_directories(std::filesystem::u8path(folder));
        // Plain concatenation: the folder string has to end in a separator.
        marker = std::filesystem::u8path(folder + "tutoeditormode.txt");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a menu looks for it.
        std::ofstream(marker) << "1";
    }
    /** Whether the settings menu offers the tutorial editor; chooses it when asked. */
    bool SettingsOfferTheTutorialEditor(BrowserToolbarPreset& toolbar, bool choose)
    {
        DeclarativeUI::Test::SlotFunctionCall<void()>(toolbar, "OpenSettingsMenu");
        // The match is exact, including the trailing space in the entry's text. Whichever way the
        // function returns, the menu has been answered once; 0 is JUCE's result for a menu
        // dismissed without a choice.
        for (const MenuEntry& entry : menus.Items())
            if (entry.text == "Open Tuto Editor Window ")
            {
                menus.Answer(choose ? entry.id : 0);
                return true;
            }
        menus.Answer(0);
        return false;
    }

    MenuCapture menus;
    // Each SafePointer turns null when its window is deleted, so a test can see that a window is
    // gone without owning it.
    std::vector<juce::Component::SafePointer<ToolWindow>> designerWindows;
    std::unique_ptr<TutorialAction> tutorials;
    std::filesystem::path marker;
    std::vector<std::pair<int, int>> sizes;
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> ToolbarWindowTest::sInitialiser;

TEST_F(ToolbarWindowTest, TheSoundDesignerWindowIsPlacedOnThePrimaryDisplayAndReplacedAtEachOpening)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->totalArea.getWidth(), 1920);
    ASSERT_EQ(display->totalArea.getHeight(), 1080);

    toolbar->OpenSoundDesignerWindow();
    ASSERT_NE(toolbar->GetSoundDesignerWindow(), nullptr);
    // The factory is told the size of the whole display, 1920 by 1080, not that of the window.
    EXPECT_EQ(sizes.back(), (std::pair<int, int>{1920, 1080}));
    // The window takes 3/8 of the width (720) and 7/8 of the height (945), centred: (1920 - 720) /
    // 2 = 600, and (1080 - 945) / 2 = 67.5, rounded to 68.
    EXPECT_EQ(toolbar->GetSoundDesignerWindow()->getBounds(), juce::Rectangle<int>(600, 68, 720, 945));
    EXPECT_TRUE(toolbar->GetSoundDesignerWindow()->isVisible());

    toolbar->OpenSoundDesignerWindow();
    ASSERT_EQ(designerWindows.size(), 2u);
    EXPECT_EQ(designerWindows[0], nullptr) << "the first window went";
    EXPECT_EQ(toolbar->GetSoundDesignerWindow(), designerWindows[1].getComponent());

    // Closing deletes the window at once, with no message loop run in between, and the toolbar's
    // getter must turn null too.
    designerWindows[1]->closeButtonPressed();
    EXPECT_EQ(designerWindows[1], nullptr);
    EXPECT_EQ(toolbar->GetSoundDesignerWindow(), nullptr);
}

TEST_F(ToolbarWindowTest, TheSettingsMenuOpensTheGuisTutorialEditorOnceWhereTheMarkerAndTutorialsAre)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    EXPECT_FALSE(SettingsOfferTheTutorialEditor(*toolbar, false)) << "no marker file";
    OfferTheTutorialEditor();
    EXPECT_FALSE(SettingsOfferTheTutorialEditor(*toolbar, false)) << "a GUI without tutorials";
    // Calls the opener directly, past the menu: it must refuse by itself when the GUI has no
    // tutorials.
    toolbar->OpenTutorialEditor();
    EXPECT_EQ(TutoEditor::GetTutorialEditorWindow(), nullptr) << "nothing to edit";

    GiveTheGuiTutorials();
    ASSERT_TRUE(SettingsOfferTheTutorialEditor(*toolbar, true));
    TutoEditor::TutoEditorWindow* window = TutoEditor::GetTutorialEditorWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Tutorial Editor");
    EXPECT_TRUE(window->isOnDesktop());
    // Three quarters of the width and four fifths of the height. It is centred across, (1920 -
    // 1440) / 2 = 240, but its top is at 68, where vertical centring would give 108.
    EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(240, 68, 1440, 864));
    EXPECT_EQ(window->GetController().GetTutorialAction(), tutorials.get()) << "it edits the GUI's tutorials";

    // The editor's opener owns the one window: the entry again opens none.
    ASSERT_TRUE(SettingsOfferTheTutorialEditor(*toolbar, true));
    EXPECT_EQ(TutoEditor::GetTutorialEditorWindow(), window);
    TutoEditor::CloseTutorialEditor();
    EXPECT_EQ(TutoEditor::GetTutorialEditorWindow(), nullptr);
    ASSERT_TRUE(SettingsOfferTheTutorialEditor(*toolbar, true));
    EXPECT_NE(TutoEditor::GetTutorialEditorWindow(), nullptr) << "opens again once closed";
}

TEST_F(ToolbarWindowTest, WithoutAFactoryNoSoundDesignerWindowOpens)
{
    // Takes away the factory that SetUp installed; opening must then do nothing rather than call
    // an empty function.
    BrowserToolbarPreset::SetSoundDesignerWindowFactory({});
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    toolbar->OpenSoundDesignerWindow();
    EXPECT_EQ(toolbar->GetSoundDesignerWindow(), nullptr);
}

TEST_F(ToolbarWindowTest, FocusToolbarGivesTheFocusToTheLibraryButton)
{
    const std::string children =
        ToolbarButtons() + "<button title=\"Toolbar_Preset_Lib\" x=\"300\" y=\"0\" w=\"30\" h=\"30\"/>";
    BrowserToolbarPreset* toolbar = BuildToolbar(ToolbarXml({}, children));
    ASSERT_NE(toolbar, nullptr) << Error();
    auto* library = dynamic_cast<Button*>(Find("Toolbar_Preset_Lib"));
    ASSERT_NE(library, nullptr);
    // JUCE components refuse keyboard focus by default, so without this the slot could not move
    // the focus here.
    library->setWantsKeyboardFocus(true);
    DeclarativeUI::Test::SlotFunctionCall<void()>(*toolbar, "FocusToolbar");
    EXPECT_TRUE(library->hasKeyboardFocus(false));
}

TEST_F(ToolbarWindowTest, ArrowKeysOnTheFocusedToolbarStepThroughThePresets)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    toolbar->setWantsKeyboardFocus(true);
    toolbar->grabKeyboardFocus();
    ASSERT_TRUE(toolbar->hasKeyboardFocus(false));
    MakeCurrentPreset(Preset(0));
    // Brings the list to preset 0, so that one step down has a known start and lands on "P1".
    page->SyncResultListToCurrentPreset();
    // The key enters at the native window and travels to the focused component, as a real one
    // would. True means that something consumed it.
    EXPECT_TRUE(host.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), "P1");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

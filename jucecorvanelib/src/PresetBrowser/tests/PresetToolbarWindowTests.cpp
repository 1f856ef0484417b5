#include "PresetToolbarTestSupport.h"

#include "jucecorvanelib/src/widgets/Button.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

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
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        PresetToolbarTest::SetUp();
        host.setTopLeftPosition(100, 100);
        host.addToDesktop(0);
        host.setVisible(true);
        // Each factory records the windows it makes.
        const auto factory = [this](std::vector<juce::Component::SafePointer<ToolWindow>>& made, const char* title) {
            return [this, &made, title](IPresetManager* manager, int width, int height) {
                EXPECT_EQ(manager, &mManager);
                sizes.emplace_back(width, height);
                auto window = std::make_unique<ToolWindow>(title);
                made.emplace_back(window.get());
                return window;
            };
        };
        BrowserToolbarPreset::SetSoundDesignerWindowFactory(factory(designerWindows, "Sound Design Manager"));
        BrowserToolbarPreset::SetTutorialEditorFactory(factory(tutorialWindows, "Tutorial Editor"));
    }
    void TearDown() override
    {
        BrowserToolbarPreset::SetSoundDesignerWindowFactory({});
        BrowserToolbarPreset::SetTutorialEditorFactory({});
        PresetToolbarTest::TearDown();
        host.removeFromDesktop();
    }

    std::vector<juce::Component::SafePointer<ToolWindow>> designerWindows;
    std::vector<juce::Component::SafePointer<ToolWindow>> tutorialWindows;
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
    EXPECT_EQ(sizes.back(), (std::pair<int, int>{1920, 1080}));
    EXPECT_EQ(toolbar->GetSoundDesignerWindow()->getBounds(), juce::Rectangle<int>(600, 68, 720, 945));
    EXPECT_TRUE(toolbar->GetSoundDesignerWindow()->isVisible());

    toolbar->OpenSoundDesignerWindow();
    ASSERT_EQ(designerWindows.size(), 2u);
    EXPECT_EQ(designerWindows[0], nullptr) << "the first window went";
    EXPECT_EQ(toolbar->GetSoundDesignerWindow(), designerWindows[1].getComponent());

    designerWindows[1]->closeButtonPressed();
    EXPECT_EQ(designerWindows[1], nullptr);
    EXPECT_EQ(toolbar->GetSoundDesignerWindow(), nullptr);
}

TEST_F(ToolbarWindowTest, TheTutorialEditorOpensOnceUntilItIsClosed)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    toolbar->OpenTutorialEditor();
    toolbar->OpenTutorialEditor();
    ASSERT_EQ(tutorialWindows.size(), 1u);
    ASSERT_NE(toolbar->GetTutorialEditorWindow(), nullptr);
    EXPECT_EQ(toolbar->GetTutorialEditorWindow()->getBounds(), juce::Rectangle<int>(240, 68, 1440, 864));

    tutorialWindows[0]->closeButtonPressed();
    EXPECT_EQ(toolbar->GetTutorialEditorWindow(), nullptr);
    EXPECT_EQ(tutorialWindows[0], nullptr);
    toolbar->OpenTutorialEditor();
    EXPECT_EQ(tutorialWindows.size(), 2u);
}

TEST_F(ToolbarWindowTest, WithoutAFactoryNothingOpens)
{
    BrowserToolbarPreset::SetSoundDesignerWindowFactory({});
    BrowserToolbarPreset::SetTutorialEditorFactory({});
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    toolbar->OpenSoundDesignerWindow();
    toolbar->OpenTutorialEditor();
    EXPECT_EQ(toolbar->GetSoundDesignerWindow(), nullptr);
    EXPECT_EQ(toolbar->GetTutorialEditorWindow(), nullptr);
}

TEST_F(ToolbarWindowTest, FocusToolbarGivesTheFocusToTheLibraryButton)
{
    const std::string children =
        ToolbarButtons() + "<button title=\"Toolbar_Preset_Lib\" x=\"300\" y=\"0\" w=\"30\" h=\"30\"/>";
    BrowserToolbarPreset* toolbar = BuildToolbar(ToolbarXml({}, children));
    ASSERT_NE(toolbar, nullptr) << Error();
    auto* library = dynamic_cast<Button*>(Find("Toolbar_Preset_Lib"));
    ASSERT_NE(library, nullptr);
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
    page->SyncResultListToCurrentPreset();
    EXPECT_TRUE(host.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), "P1");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

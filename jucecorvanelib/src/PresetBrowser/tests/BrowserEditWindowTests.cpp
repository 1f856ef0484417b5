#include "PresetEditTestSupport.h"

#include "jucecorvanelib/src/widgets/ButtonBase.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

/** The comboboxes and the save popup on a desktop window, where keys,
    synthetic clicks and the keyboard focus act as for the user. */
class BrowserEditWindowTest : public PresetEditTest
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
        PresetEditTest::SetUp();
        host.setTopLeftPosition(100, 100);
        host.addToDesktop(0);
        host.setVisible(true);
    }
    void TearDown() override
    {
        PresetEditTest::TearDown();
        host.removeFromDesktop();
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> BrowserEditWindowTest::sInitialiser;

TEST_F(BrowserEditWindowTest, DownPressesTheButtonUnlessAModifierIsHeld)
{
    MakeBrowser();
    BrowserCombobox* box = BuildCombobox("item-type=\"Packs\"");
    ASSERT_NE(box, nullptr) << Error();
    MenuCapture menus;
    EXPECT_TRUE(box->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_EQ(menus.targets[0], box);
    menus.Answer(0);
    box->keyPressed(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ(menus.menus.size(), 1u);
    EXPECT_TRUE(box->onSmartComponentArrowKey(box->GetButton(), false)) << "Down on the button presses it";
    EXPECT_EQ(menus.menus.size(), 2u);
    EXPECT_FALSE(box->onSmartComponentArrowKey(box->GetButton(), true));
}

TEST_F(BrowserEditWindowTest, ANewSubtypeGetsAnEmptyFocusedText)
{
    MakeBrowser();
    UseSmallVocabulary();
    BrowserCombobox* box = BuildCombobox("item-type=\"Types\"");
    ASSERT_NE(box, nullptr) << Error();
    MenuCapture menus;
    ClickChild(*box, *box->GetButton());
    menus.Answer(4);
    EXPECT_TRUE(box->GetTextBox()->EditorHasFocus());
    EXPECT_EQ(box->GetTextBox()->GetEditor().getText(), "");
}

TEST_F(BrowserEditWindowTest, TheSavePopupsTimerPutsTheFocusInTheNameWithItsTextSelected)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    popup->ShowForPreset(Preset(1), nullptr, 0);
    popup->Show();
    ASSERT_TRUE(popup->IsFocusPending());
    popup->timerCallback();
    EXPECT_FALSE(popup->IsFocusPending());
    TextBox* name = popup->GetNameEditor();
    EXPECT_TRUE(name->EditorHasFocus());
    EXPECT_EQ(name->GetEditor().getHighlightedText(), "P1");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

/*
 * Runs the browser's comboboxes and save popup inside a host component that sits on a real desktop
 * window, since keyboard focus needs one. A test builds a control through the fixture, acts on it
 * with key presses, clicks or a direct timerCallback, and then reads the captured menus, the
 * editors or the save recorder. The popup sets its focus later, from its timer, so tests call that
 * timer by hand between showing the popup and checking focus. One JUCE initialiser serves the
 * whole suite.
 */
#include "PresetEditTestSupport.h"

#include "jucecorvanelib/src/dialogs/MessagePopup.h"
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
    // The display is prepared first because JUCE's GUI start on Linux connects to the X server.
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
    // The base fixture is torn down while the host still has its window, the reverse of the order
    // in SetUp.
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
    // Shift+Down must leave the count at 1, so no second menu opens.
    box->keyPressed(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ(menus.menus.size(), 1u);
    EXPECT_TRUE(box->onSmartComponentArrowKey(box->GetButton(), false)) << "Down on the button presses it";
    EXPECT_EQ(menus.menus.size(), 2u);
    // With true, the other direction, the button leaves the key unhandled.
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
    // Show only marks the focus as pending; the timer call below moves it and clears the mark.
    ASSERT_TRUE(popup->IsFocusPending());
    popup->timerCallback();
    EXPECT_FALSE(popup->IsFocusPending());
    TextBox* name = popup->GetNameEditor();
    EXPECT_TRUE(name->EditorHasFocus());
    EXPECT_EQ(name->GetEditor().getHighlightedText(), "P1");
}

TEST_F(BrowserEditWindowTest, OnceTheReasonOfAFailedSaveIsClosedTheBoxTheUserLeftEditsOnWhereTheyLeftIt)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    MessagePopup* messages = Messages();
    ASSERT_NE(messages, nullptr);
    SaveRecorder recorder;
    // With writes off the recorder still notes the save, but the message opens and the popup stays
    // up.
    recorder.writes = false;
    mManager.saveProblem = "Cannot save the preset: the file could not be written (No space left on device)";
    popup->ShowForPreset(Preset(1), &recorder, 0);
    popup->Show();
    // This puts the focus in the name with "P1" selected, so the text inserted below replaces it
    // and gives "Renamed", not "P1Renamed".
    popup->timerCallback();
    TextBox* name = popup->GetNameEditor();
    TextBox* comment = popup->GetCommentEditor();
    // Calls the panel's click handler directly, so one helper serves both the save popup and the
    // message popup.
    const auto pressOk = [](ZTopLevelComponent& panel, DeclarativeUI::SmartComponent& button) {
        panel.onSmartComponentClicked(&button, DeclarativeUI::MakeMouseEvent({0.0f, 0.0f, &button}));
    };
    auto* ok = popup->FindChildRecursive("SP Save Buttons Ok", true);
    ASSERT_NE(ok, nullptr);

    // A name typed over the selected one, then Ok; the reason comes above
    // the popup, which takes the keyboard from the name.
    name->GetEditor().insertTextAtCaret("Renamed");
    pressOk(*popup, *ok);
    ASSERT_EQ(recorder.saved.size(), 1u);
    ASSERT_TRUE(messages->isVisible());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(name->EditorHasFocus());

    pressOk(*messages, *messages->GetButtonSlot(0).button);
    EXPECT_FALSE(messages->isVisible());
    // The click that closed the reason is over before the name edits again.
    ASSERT_TRUE(popup->IsFocusPending());
    popup->timerCallback();
    EXPECT_TRUE(name->EditorHasFocus()) << "typing goes on in the name";
    EXPECT_TRUE(name->IsEditing());
    EXPECT_EQ(name->GetEditor().getText(), "Renamed");
    EXPECT_TRUE(name->GetEditor().getHighlightedRegion().isEmpty()) << "the typed name is not replaced by the next key";
    // "Renamed" has seven letters, so 7 is the end of the text, where typing stopped.
    EXPECT_EQ(name->GetEditor().getCaretPosition(), 7);

    // The comment edited last: the keyboard comes back there.
    comment->StartEditing();
    // Editing the comment makes it the box to return to, so the second failed save must not send
    // the focus back to the name.
    comment->GetEditor().insertTextAtCaret(" more");
    pressOk(*popup, *ok);
    ASSERT_TRUE(messages->isVisible());
    pressOk(*messages, *messages->GetButtonSlot(0).button);
    popup->timerCallback();
    EXPECT_TRUE(comment->EditorHasFocus());
    EXPECT_EQ(comment->GetEditor().getHighlightedText(), "");
    EXPECT_FALSE(name->EditorHasFocus());
    EXPECT_EQ(recorder.closed, 0) << "the popup never closed";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

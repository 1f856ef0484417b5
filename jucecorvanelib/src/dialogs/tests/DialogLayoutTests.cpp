// The dialogs without a window: the button row, the inputs, the name rule
// on "Ok", the error style, the keys of the ok/cancel dialog and the XML
// rows' attributes and errors.

#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The toolkit's command id through which an editor reports a text change.
constexpr int kTextChangeCommand = 0x10003001;

// Delivers the change synchronously, so the tests that use it need no running message loop.
void TextChanged(juce::TextEditor& editor)
{
    static_cast<juce::Component&>(editor).handleCommandMessage(kTextChangeCommand);
}

// Pins the pixel geometry of the button row: 32 pixels at the bottom, kept free even when the
// dialog has no button. The description of the empty dialog is therefore 100 - 32 - 5 = 63 high.
TEST(DialogLayout, TheButtonRowStaysReservedAndNarrowsItsButtonsWhenTheyDoNotFit)
{
    CorvaneDialog empty("D", 400, 100, nullptr, false);
    empty.SetDescription("text");
    EXPECT_EQ(empty.GetDescription().getBounds(), juce::Rectangle<int>(10, 5, 380, 100 - 32 - 5));

    CorvaneDialog dialog("D", 400, 100, nullptr, false);
    // At the usual spacing of 100, five buttons would need 500 of the 400 pixels. The spacing
    // drops to 400 / 5 = 80 and the width to 60, which puts the buttons at x = 0, 80, 160, 240 and
    // 320.
    for (int i = 0; i < 5; ++i)
        dialog.AddButton("B" + std::to_string(i), [](CorvaneDialog&) { return true; });
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog.GetButton(static_cast<std::size_t>(i)).getBounds(),
                  juce::Rectangle<int>(400 - 80 * (5 - i), 100 - 32 + 5, 60, 22))
            << i;

    // Two buttons fit, so they keep the full width of 80 and the spacing of 100, aligned to the
    // right at x = 200 and 300. Their callbacks can be empty because nothing clicks them.
    CorvaneDialog two("D", 400, 100, nullptr, false);
    two.AddButton("A", {});
    two.AddButton("B", {});
    EXPECT_EQ(two.GetButton(0).getBounds(), juce::Rectangle<int>(400 - 200, 73, 80, 22));
    EXPECT_EQ(two.GetButton(1).getBounds(), juce::Rectangle<int>(400 - 100, 73, 80, 22));
}

// The first input starts at y = 60, below a description 50 high with a gap of 5 on either side. It
// is 25 high, so the second one starts at 60 + 25 + 5 = 90.
TEST(DialogLayout, InputsStackUnderTheDescriptionWithTheirLabelsAndLengthLimit)
{
    OkCancelDialog dialog("Ask", "Name it", {}, "", "", {}, "");
    juce::TextEditor& first = dialog.AddTextField("name", "Name", "abc");
    juce::TextEditor& second = dialog.AddTextField("other", "Other", "");
    EXPECT_EQ(first.getBounds(), juce::Rectangle<int>(20, 5 + 50 + 5, 600 - 40, 25));
    EXPECT_EQ(second.getY(), first.getBottom() + 5);
    ASSERT_NE(first.getParentComponent(), nullptr);
    EXPECT_EQ(dialog.GetMaximumInputLength(), 32);

    // The text goes in at the caret as typed text would, one character over the limit, so exactly
    // one has to be dropped.
    second.insertTextAtCaret(juce::String::repeatedString("x", 33));
    EXPECT_EQ(second.getText().length(), 32) << "the 33rd character cannot be typed";
}

// Fixes the order of the three buttons, on which the indices used by the other tests depend.
TEST(DialogLayout, TheOkCancelDialogShowsCancelAndOkWithTheHiddenButtonKeepingItsPlace)
{
    OkCancelDialog dialog("Ask", "Sure?", {}, "", "", {}, "");
    EXPECT_EQ(dialog.getWidth(), 600);
    EXPECT_EQ(dialog.getHeight(), 130);
    ASSERT_EQ(dialog.GetButtonCount(), 3u);
    EXPECT_EQ(dialog.GetButton(0).getButtonText(), "Don't show this again");
    EXPECT_FALSE(dialog.GetButton(0).isVisible());
    // The hidden button still counts in the layout: three places of 100 pixels begin at 300, and
    // closing the gap would move this button away from there.
    EXPECT_EQ(dialog.GetButton(0).getX(), 600 - 300);
    EXPECT_EQ(dialog.GetButton(1).getButtonText(), "Cancel");
    EXPECT_EQ(dialog.GetButton(2).getButtonText(), "Ok");
    EXPECT_TRUE(dialog.GetButton(1).isVisible() && dialog.GetButton(2).isVisible());
    EXPECT_EQ(dialog.GetDescription().getText(), "Sure?");
    EXPECT_EQ(dialog.GetDescription().getHeight(), 50);
}

// Walks through a refused "Ok", a correction and an accepted "Ok". The slash in "a/b" is not among
// the characters the message lists, so the first click must not reach the callback.
TEST(DialogLayout, OkFollowsTheNameRuleAndTypingReenablesItButKeepsTheError)
{
    int oks = 0;
    OkCancelDialog dialog("Ask", "Name it", [&oks](CorvaneDialog&) { return ++oks, true; }, "", "", {}, "");
    juce::TextEditor& input = dialog.AddTextField("name", "Name", "a/b");
    // Calls the listener method directly, so the click's effects can be checked on the next line
    // without dispatching messages.
    static_cast<juce::Button::Listener&>(dialog).buttonClicked(&dialog.GetButton(OkCancelDialog::kOk));
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(dialog.GetDescription().getText(),
              "Please use alphanumeric characters or any of ' _-.&(){}[]'");
    EXPECT_FALSE(dialog.GetButton(OkCancelDialog::kOk).isEnabled());
    EXPECT_TRUE(dialog.GetDescription().getFont().isBold());
    EXPECT_EQ(dialog.GetDescription().findColour(juce::Label::textColourId), juce::Colour(0xFFFF0000u));
    // The refused text is stored all the same, because the values are collected before the name is
    // checked.
    EXPECT_EQ(dialog.GetAttributeValue("name"), "a/b") << "Ok collects the values first";

    // The false suppresses the editor's own change notification; TextChanged then delivers exactly
    // one, and that is what enables the button again.
    input.setText("ab", false);
    TextChanged(input);
    EXPECT_TRUE(dialog.GetButton(OkCancelDialog::kOk).isEnabled());
    EXPECT_TRUE(dialog.GetDescription().getFont().isBold()) << "the error stays until the next description";

    static_cast<juce::Button::Listener&>(dialog).buttonClicked(&dialog.GetButton(OkCancelDialog::kOk));
    // A count of one after two clicks shows that only the corrected name got through.
    EXPECT_EQ(oks, 1);
}

TEST(DialogLayout, ANewDescriptionComesBackInThePlainStyle)
{
    CorvaneDialog dialog("D", 400, 100, nullptr, false);
    // Taken before ShowError, which changes the label's colour, so that the last comparison has
    // the original value.
    const juce::Colour plainColour = dialog.GetDescription().findColour(juce::Label::textColourId);
    dialog.ShowError("x");
    EXPECT_EQ(dialog.GetDescription().getHeight(), 30);
    EXPECT_TRUE(dialog.GetDescription().getFont().isBold());
    dialog.SetDescription("y");
    EXPECT_EQ(dialog.GetDescription().getText(), "y");
    EXPECT_FALSE(dialog.GetDescription().getFont().isBold());
    EXPECT_EQ(dialog.GetDescription().findColour(juce::Label::textColourId), plainColour);

    // An empty description gives up its space entirely instead of keeping an empty strip.
    dialog.SetDescription("");
    EXPECT_EQ(dialog.GetDescription().getWidth(), 0);
    EXPECT_EQ(dialog.GetDescription().getHeight(), 0);
}

// Asking for an unknown attribute is not an exception: the caller gets an empty string and the
// only trace is the log line, captured here by the sink.
TEST(DialogLayout, AValueNeverCollectedIsEmptyAndLogged)
{
    CorvaneDialog dialog("D", 400, 100, nullptr, false);
    Corvane::Test::CapturingLogSink log;
    EXPECT_EQ(dialog.GetAttributeValue("n"), "");
    EXPECT_TRUE(log.Contains("Attribute n not found for dialog D"));
}

TEST(DialogLayout, InputCallbacksHearTheBaseDialogsEditorEvents)
{
    CorvaneDialog dialog("D", 400, 200, nullptr, false);
    int calls = 0;
    // The 8 is the length limit, read back at the end of the test. The callback belongs to this
    // editor and counts its change events.
    juce::TextEditor& editor =
        dialog.AddTextEditor("n", "N", "", 25, 8, [&calls](CorvaneDialog&) { return ++calls, true; });
    // Creating the editor with its initial text must not count as a change.
    EXPECT_EQ(calls, 0);
    TextChanged(editor);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialog.GetMaximumInputLength(), 8);
}

class DialogRowTest : public PopupBuilderTest
{
};

// Builds both elements from XML in one parent, then checks that each refuses to build without its
// window title.
TEST_F(DialogRowTest, TheRowsReadTheirAttributesAndRequireAWindowTitle)
{
    ASSERT_TRUE(BuildInParent("<dialog title=\"D\" window-title=\"Settings\" x=\"0\" y=\"0\" w=\"300\" h=\"100\" "
                              "padding-w=\"40\" edit-length=\"12\" modal=\"0\"/>"
                              "<okcanceldialog title=\"Ask\" window-title=\"Question\" label=\"Sure?\" x=\"0\" y=\"0\" w=\"400\" h=\"130\"/>"))
        << Error();
    auto* dialog = Get<CorvaneDialog>("D");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle, "Settings");
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_EQ(dialog->GetMaximumInputLength(), 12);
    // The x and y of 0 in the XML do not decide the position: a 300 by 100 dialog at (100, 150)
    // has its centre at (250, 200).
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(100, 150, 300, 100)) << "centred in its parent";
    // The panel is a child of the dialog's parent, not of the dialog, and stays hidden until the
    // dialog is shown.
    EXPECT_EQ(dialog->GetDarkeningPanel().getParentComponent(), Find("P"));
    EXPECT_FALSE(dialog->GetDarkeningPanel().isVisible());
    auto* ask = Get<OkCancelDialog>("Ask");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->windowTitle, "Question");
    EXPECT_EQ(ask->GetDescription().getText(), "Sure?");
    // This element has no modal attribute, so modal is the default; the first one needed modal="0"
    // to turn it off.
    EXPECT_TRUE(ask->IsModal());

    for (const char* tag : {"dialog", "okcanceldialog"})
    {
        EXPECT_FALSE(BuildInParent(std::string("<") + tag + " title=\"D\" x=\"0\" y=\"0\" w=\"30\" h=\"10\"/>"));
        EXPECT_NE(Message().find("Attribute (window-title) required not defined"), std::string::npos) << Error();
        // A failed build must not leave a dialog behind that can be found by its title.
        EXPECT_EQ(Find("D"), nullptr);
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The popups of particular tasks built from GUI files: the text-input popup
// (its Ok, Return, Escape and delayed editing, the browser's view of it),
// the progress popup's Cancel, their build errors, and the extension helper.

#include "jucecorvanelib/src/dialogs/BrowserComboboxMessagePopup.h"
#include "jucecorvanelib/src/dialogs/GetLowerCaseExtension.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/dialogs/ProgressBarPopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"
#include "jucecorvanelib/src/widgets/meters/IStatusBar.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::SmartComponent;

// The toolkit's command ids through which an editor reports Return and Escape.
constexpr int kReturnKeyCommand = 0x10003002;
constexpr int kEscapeKeyCommand = 0x10003003;

// The popup looks this child up by title and type: MissingMandatoryChildrenFailTheBuild gives a
// plain smartcomponent the same title and the build still fails. Keep the title prefix equal to
// the popup's name.
const std::string kTextEntry =
    "<textbox title=\"TextInputPopup Text Entry\" x=\"20\" y=\"140\" w=\"300\" h=\"20\" editable=\"1\"/>";

// Shared fixture for the popups built here. A helper that builds a popup answers null when the
// build fails, so a test can assert on the pointer first and print Error(), or expect the null and
// look into Message().
class TaskPopupTest : public PopupBuilderTest
{
protected:
    // The default entry gives a complete popup; the build-error test passes an empty or wrong
    // child instead.
    TextInputPopup* TextPopup(const std::string& entry = kTextEntry)
    {
        if (!BuildInParent(
                PopupElement("text-input-popup", "TextInputPopup", PopupParts("TextInputPopup", "12", 200, entry))))
            return nullptr;
        return Get<TextInputPopup>("TextInputPopup");
    }
    // The bar has no default, so a caller states which child the popup gets, even an empty one.
    ProgressBarPopup* ProgressPopup(const std::string& bar)
    {
        if (!BuildInParent(PopupElement("progressbar-popup", "ProgressBarPopup",
                                        PopupParts("ProgressBarPopup", "1", 200, bar))))
            return nullptr;
        return Get<ProgressBarPopup>("ProgressBarPopup");
    }
    // The index is the slot, not a role: slot 0 is Ok and slot 1 Cancel in the text popup, while
    // slot 0 is Cancel in the progress popup. The slot's button is dereferenced unchecked, so ask
    // only for slots the test has built.
    static SmartComponent& Button(IMessagePopup& popup, int index) { return *popup.GetButtonSlot(index).button; }
    /** The editor as a component: its command handler is public there. */
    static juce::Component& Editor(TextInputPopup& popup) { return popup.GetTextBox()->GetEditor(); }
};

// Covers two ways to confirm that differ in what they hand over: a click on Ok trims the text,
// Return passes it with its spaces. In both, the callback's answer decides whether the popup
// closes.
TEST_F(TaskPopupTest, OkPassesTheTrimmedTextAndReturnTheTextAsTyped)
{
    TextInputPopup* popup = TextPopup();
    ASSERT_NE(popup, nullptr) << Error();
    ASSERT_NE(popup->GetTextBox(), nullptr);
    EXPECT_EQ(Button(*popup, 0).GetText(), "Ok");
    EXPECT_EQ(Button(*popup, 1).GetText(), "Cancel");
    EXPECT_TRUE(Button(*popup, 1).isVisible());
    EXPECT_FALSE(popup->HasFlag(ZTopLevelComponent::kCenterOnOpening));

    std::vector<std::string> passed;
    bool answer = false;
    // The comma expression records the text first and then answers with the current value of the
    // captured variable, so one callback serves for both refusal and acceptance.
    popup->SetOkCallback([&](const std::string& text) { return passed.push_back(text), answer; });
    popup->GetTextBox()->SetTextBoxText("  ab ");

    popup->Show();
    Click(*popup, Button(*popup, 0));
    EXPECT_TRUE(popup->isVisible()) << "a false answer keeps it open";
    answer = true;
    Click(*popup, Button(*popup, 0));
    EXPECT_FALSE(popup->isVisible());

    // The accepted Ok has hidden the popup, so it is shown again for the Return half. The box text
    // is not set anew; the last expectation relies on it still being "  ab " here.
    popup->Show();
    answer = false;
    Editor(*popup).handleCommandMessage(kReturnKeyCommand);
    EXPECT_TRUE(popup->isVisible());
    answer = true;
    Editor(*popup).handleCommandMessage(kReturnKeyCommand);
    EXPECT_FALSE(popup->isVisible());
    // Four confirmations in order: refused click, accepted click, refused Return, accepted Return.
    // A refused one still reaches the callback, hence two entries for each way.
    EXPECT_EQ(passed, (std::vector<std::string>{"ab", "ab", "  ab ", "  ab "}));
}

// Goes through three states of the cancel callback: not set yet, set, and replaced by an empty
// function. The popup has to hide in each of them.
TEST_F(TaskPopupTest, EscapeAndCancelHideAndTheCancelCallbackRunsUntilCleared)
{
    TextInputPopup* popup = TextPopup();
    ASSERT_NE(popup, nullptr) << Error();
    // No cancel callback exists yet, so this also checks that Escape copes with an unset one.
    popup->Show();
    Editor(*popup).handleCommandMessage(kEscapeKeyCommand);
    EXPECT_FALSE(popup->isVisible());

    int cancels = 0;
    popup->SetCancelCallback([&cancels] { ++cancels; });
    popup->Show();
    Click(*popup, Button(*popup, 1));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(cancels, 1);

    // An empty function clears the callback. The count staying at 1 after the next Cancel shows
    // that the old one is gone, and the hidden popup that the empty one does no harm.
    popup->SetCancelCallback({});
    popup->Show();
    Click(*popup, Button(*popup, 1));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(cancels, 1);
}

// Showing only queues the start of editing. The test calls timerCallback() itself instead of
// waiting, which makes the states before and after the delay observable without a running message
// loop.
TEST_F(TaskPopupTest, ShowingStartsEditingWithTheCaretAtTheEndOnceTheDelayIsOver)
{
    TextInputPopup* popup = TextPopup();
    ASSERT_NE(popup, nullptr) << Error();
    TextBox& box = *popup->GetTextBox();
    box.SetTextBoxText("name");
    popup->Show();
    EXPECT_TRUE(popup->IsEditStartPending());
    EXPECT_FALSE(box.IsEditing());
    popup->timerCallback();
    EXPECT_FALSE(popup->IsEditStartPending());
    EXPECT_TRUE(box.IsEditing());
    // Caret positions count from 0 before the first character, so 4 is the place behind the last
    // letter of "name".
    EXPECT_EQ(box.GetEditor().getCaretPosition(), 4);

    // The box is still being edited from the first half. Hiding before the new delay is over must
    // therefore both drop the queued start and end the running edit.
    popup->Show();
    popup->Hide();
    EXPECT_FALSE(popup->IsEditStartPending()) << "hiding stops the pending start";
    EXPECT_FALSE(box.IsEditing());
}

// Plays a refused name through two stacked popups: Ok on the name popup opens an error above it,
// closing the error queues a new start of editing, and the timer carries that out.
TEST_F(TaskPopupTest, ARefusalToldAboveItGivesTheBoxBackWithTheCaretAtTheEndOnceItHasClosed)
{
    ASSERT_TRUE(BuildInParent(
        PopupElement("text-input-popup", "TextInputPopup", PopupParts("TextInputPopup", "12", 200, kTextEntry)) +
        PopupElement("message-popup", "MessagePopup", PopupParts("MessagePopup", "1"))))
        << Error();
    auto* popup = Get<TextInputPopup>("TextInputPopup");
    auto* messages = Get<MessagePopup>("MessagePopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(messages, nullptr);
    TextBox& box = *popup->GetTextBox();
    box.SetTextBoxText("taken");
    // Showing the error and answering false belong together: the false answer keeps the name popup
    // open beneath the message.
    popup->SetOkCallback([messages](const std::string&) {
        messages->ShowError("Error", "That name is taken.");
        return false;
    });
    popup->Show();
    // Uses up the start queued by Show(). The pending start asserted further down can then only
    // come from closing the message.
    popup->timerCallback();
    Click(*popup, Button(*popup, 0));
    ASSERT_TRUE(messages->isVisible());
    EXPECT_TRUE(popup->isVisible()) << "refused: the name popup stays under the reason";
    EXPECT_EQ(messages->GetCoveredPanel(), popup);
    // The keyboard left the box for the reason (a display would end the edit so).
    box.SetCurrentlyEditing(false);

    Click(*messages, Button(*messages, 0));
    EXPECT_FALSE(messages->isVisible());
    EXPECT_FALSE(box.IsEditing()) << "not while the click that closed the reason is going on";
    ASSERT_TRUE(popup->IsEditStartPending());
    popup->timerCallback();
    EXPECT_TRUE(box.IsEditing());
    // "taken" has five letters, so the caret stands behind the last one. Together with the empty
    // selection this means that further typing extends the refused name instead of replacing it.
    EXPECT_EQ(box.GetEditor().getCaretPosition(), 5);
    EXPECT_TRUE(box.GetEditor().getHighlightedRegion().isEmpty());
}

// Sets the popup up solely through the ITextInputPopup interface and then checks the effect on the
// concrete popup, so a setter that doesn't reach the real title, icon or buttons shows up here.
TEST_F(TaskPopupTest, TheBrowsersViewConfiguresTheRealPopup)
{
    TextInputPopup* popup = TextPopup();
    ASSERT_NE(popup, nullptr) << Error();
    ITextInputPopup& browser = *popup;
    std::string confirmed;
    int cancelled = 0;
    browser.SetTitle("New bank");
    browser.SetIconText("\xEE\xA8\x92");
    browser.SetInputRestrictions(4, "abc");
    browser.SetText("abcab");
    // Assigns the name, then answers true through the comma operator; without the true answer the
    // click on Ok would leave the popup open.
    browser.SetConfirmHandler([&confirmed](const std::string& name) { return confirmed = name, true; });
    browser.SetCancelHandler([&cancelled] { ++cancelled; });
    browser.Show();
    EXPECT_EQ(popup->GetTitleText(), "New bank");
    EXPECT_EQ(popup->GetTitleIcon()->GetText(), "\xEE\xA8\x92");
    // The letter z is outside the "abc" given as restriction, yet it stays: text set from code
    // bypasses the filter, so callers can't count on it for such text.
    popup->GetTextBox()->GetEditor().setText("zab", true);
    EXPECT_EQ(popup->GetTextBox()->GetEditor().getText(), "zab") << "setText itself is not filtered";
    Click(*popup, Button(*popup, 0));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(confirmed.empty());
    // Confirming has closed the popup, so it has to be shown again before Cancel can be tried.
    browser.Show();
    Click(*popup, Button(*popup, 1));
    EXPECT_EQ(cancelled, 1);
}

// The callback only counts, so the flag and the hiding checked after the click come from the popup
// itself.
TEST_F(TaskPopupTest, CancelInTheProgressPopupSetsCancelledRunsTheCallbackOnceAndHides)
{
    ProgressBarPopup* popup =
        ProgressPopup("<progressbar title=\"ProgressBarPopup ProgressBar\" x=\"0\" y=\"100\" w=\"300\" h=\"10\"/>");
    ASSERT_NE(popup, nullptr) << Error();
    ASSERT_NE(popup->GetProgressBar(), nullptr);
    EXPECT_EQ(Button(*popup, 0).GetText(), "Cancel");
    int calls = 0;
    popup->SetCancelCallback([&calls] { ++calls; });
    popup->Show();
    Click(*popup, Button(*popup, 0));
    EXPECT_TRUE(popup->IsCancelled());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(popup->isVisible());

    {
        struct View : PopupsHelper
        {
        } view;
        // The helper takes its popups from the same builder. It must find the very object the test
        // holds, and give null for the text-input popup, which this build doesn't contain.
        view.Init(*builder);
        EXPECT_EQ(view.GetProgressBarPopup(), popup);
        EXPECT_EQ(view.GetTextInputPopup(), nullptr);
    }
}

// Covers an absent child and one with the right title but the wrong type; both give the same
// message. Message() is read straight after the build it belongs to.
TEST_F(TaskPopupTest, MissingMandatoryChildrenFailTheBuild)
{
    EXPECT_EQ(TextPopup(""), nullptr);
    EXPECT_NE(Message().find("Missing mandatory TextBox in TextInputPopup"), std::string::npos) << Error();
    EXPECT_EQ(TextPopup("<smartcomponent title=\"TextInputPopup Text Entry\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>"),
              nullptr);
    EXPECT_NE(Message().find("Missing mandatory TextBox in TextInputPopup"), std::string::npos) << Error();
    EXPECT_EQ(ProgressPopup(""), nullptr);
    EXPECT_NE(Message().find("Missing mandatory ProgressBar in ProgressBarPopup"), std::string::npos) << Error();
}

// Derives from TaskPopupTest to reuse Button() with another popup type.
class ComboboxPopupTest : public TaskPopupTest
{
protected:
    // The one name serves as the element's title, as the prefix of its parts and as the key of the
    // lookup, so these can't drift apart.
    BrowserComboboxMessagePopup* Popup(const std::string& combobox)
    {
        const std::string name = "BrowserComboboxMessagePopup";
        if (!BuildInParent(PopupElement("combobox-popup", name, PopupParts(name, "12", 200, combobox))))
            return nullptr;
        return Get<BrowserComboboxMessagePopup>(name);
    }
};

const std::string kCombobox = "<test-editable-combobox title=\"BrowserComboboxMessagePopup Save Pack Selector\" "
                              "x=\"20\" y=\"140\" w=\"200\" h=\"20\"/>";

// Confirms three times with growing input: no text and no default, a default only, then a text
// that wins over the default.
TEST_F(ComboboxPopupTest, OkAndReturnPassTheComboTextOrTheDefaultWhenItIsEmpty)
{
    BrowserComboboxMessagePopup* popup = Popup(kCombobox);
    ASSERT_NE(popup, nullptr) << Error();
    EXPECT_TRUE(popup->HasFlag(ZTopLevelComponent::kCloseOnEscape));
    // Relies on kCombobox building a TestCombobox, whose text the test can set directly.
    auto& combo = *dynamic_cast<TestCombobox*>(popup->GetCombobox());
    std::vector<std::string> passed;
    // This callback returns nothing, unlike the text-input popup's, so it can't refuse and each
    // confirmation closes the popup.
    popup->SetOkCallback([&passed](const std::string& text) { passed.push_back(text); });

    popup->Show();
    EXPECT_TRUE(popup->IsEditStartPending());
    Click(*popup, Button(*popup, 0));
    EXPECT_FALSE(popup->isVisible());
    popup->SetDefaultText("Mine");
    popup->Show();
    // A true result is JUCE's way of saying that the key was consumed and goes no further.
    EXPECT_TRUE(popup->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_FALSE(popup->isVisible());
    combo.text = "Pack";
    popup->Show();
    Click(*popup, Button(*popup, 0));
    // The entries come from Ok with nothing to pass, Return with the default "Mine", and Ok with
    // "Pack" while that default is still set.
    EXPECT_EQ(passed, (std::vector<std::string>{"", "Mine", "Pack"}));

    popup->Show();
    EXPECT_TRUE(popup->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->IsEditStartPending());
    EXPECT_EQ(passed.size(), 3u) << "Escape passes nothing";

    popup->Show();
    // Calls the click handler directly with the combo box as the source; a handler that took this
    // for Ok or Cancel would hide the popup.
    popup->onSmartComponentClicked(&combo, DeclarativeUI::Test::EventOn(combo));
    EXPECT_TRUE(popup->isVisible()) << "clicks on the combo box are not the buttons'";
}

TEST_F(ComboboxPopupTest, WithoutItsComboBoxTheBuildFails)
{
    EXPECT_EQ(Popup("<smartcomponent title=\"BrowserComboboxMessagePopup Save Pack Selector\" x=\"0\" y=\"0\" "
                    "w=\"9\" h=\"9\"/>"),
              nullptr);
    EXPECT_NE(Message().find("Missing mandatory BrowserCombobox in BrowserComboboxMessagePopup"), std::string::npos)
        << Error();
}

// The directory /a.b has a dot that must not count, so "/a.b/file" gives an empty extension. Of
// several dots in a file name the last one decides: "Take.Two.Aif" gives ".aif".
TEST(LowerCaseExtension, KeepsTheDotAndLooksOnlyAtTheLastPathElement)
{
    EXPECT_EQ(GetLowerCaseExtension("/a.b/File.WAV"), ".wav");
    EXPECT_EQ(GetLowerCaseExtension("/a.b/file"), "");
    EXPECT_EQ(GetLowerCaseExtension("Take.Two.Aif"), ".aif");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The message popup built from GUI files: its parts found by name, the
// kinds, the button places and clicks, the checkbox, sizing to the message,
// the helper that shows an information popup, and the browser's view of it.

#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::SmartComponent;
using DeclarativeUI::Test::EventOn;

// Builds one message popup per call from GUI text and checks it through its public methods, with
// clicks handed straight to the popup's listener method. Most tests start from the same geometry:
// a popup 200 high holding a message 100 high, so 100 of extra height stays whatever the message
// needs. SetKind acts as the reset between uses, so tests call it first and set buttons, checkbox
// and text after it.
class MessagePopupTest : public PopupBuilderTest
{
protected:
    // Returns null when the build fails or the named component is not a MessagePopup, so callers
    // check it before use. Each call deletes the previous tree and its builder, which leaves
    // pointers from an earlier call dangling. `buttons` lists the digits of the buttons to create:
    // "23" leaves the first place empty.
    MessagePopup* Popup(const std::string& name = "MessagePopup", const std::string& buttons = "123",
                        const std::string& attributes = {}, const std::string& extra = {})
    {
        // The 200 has to match the height PopupElement writes, because PopupParts places the
        // buttons from it: 200 - 40 puts their tops at 160.
        if (!BuildInParent(PopupElement("message-popup", name, PopupParts(name, buttons, 200, extra), attributes)))
            return nullptr;
        return Get<MessagePopup>(name);
    }
    // `index` counts from 0 while the names count from 1, so index 0 is "Buttons 1". The slot's
    // pointer is dereferenced unchecked, so call this only for a button the popup was built with.
    static SmartComponent& Button(MessagePopup& popup, int index)
    {
        return *popup.GetButtonSlot(index).button;
    }
};

TEST_F(MessagePopupTest, PartsAreFoundByThePopupsFullName)
{
    MessagePopup* popup = Popup("Save Preset MessagePopup");
    ASSERT_NE(popup, nullptr) << Error();
    EXPECT_EQ(popup->GetTitle(), Find("Save Preset MessagePopup Title"));
    EXPECT_EQ(popup->GetTitleIcon(), Find("Save Preset MessagePopup Title Icon"));
    EXPECT_EQ(popup->GetMessageComponent(), Find("Save Preset MessagePopup Message"));
    EXPECT_EQ(popup->GetButtonSlot(0).button, Find("Save Preset MessagePopup Buttons 1"));
    // 200 for the popup less 100 for the message in the file. It is still 100 although the popup
    // has already been fitted to an empty message by then.
    EXPECT_EQ(popup->GetExtraHeight(), 100);
    EXPECT_EQ(popup->GetPositionMode(), SmartComponent::kScaled);
    EXPECT_TRUE(popup->HasFlag(ZTopLevelComponent::kDarkeningParent));
    EXPECT_TRUE(popup->HasFlag(ZTopLevelComponent::kCenterOnOpening));
    EXPECT_FALSE(popup->isVisible());

    // This build replaces the tree that `popup` points into, so `popup` must not be used after it.
    EXPECT_NE(Popup("MessagePopupX"), nullptr) << "the type name only has to occur: " << Error();
}

TEST_F(MessagePopupTest, AWrongNameOrAMissingTitleOrMessageFailsTheBuild)
{
    EXPECT_EQ(Popup("Popup"), nullptr);
    EXPECT_NE(Message().find("Popup title must have the format \"<some optional string> MessagePopup\""),
              std::string::npos)
        << Error();

    // The closing quote is part of the search text, so " Title" finds the title itself and not
    // "Title Icon", which is allowed to be absent.
    for (const char* missing : {" Title\"", " Message\""})
    {
        std::string parts = PopupParts("MessagePopup");
        // 12 is the length of "MessagePopup", so the attribute becomes "Other Title" or "Other
        // Message" and the popup no longer finds that part under its own name.
        parts.replace(parts.find(std::string("MessagePopup") + missing), 12, "Other");
        ASSERT_FALSE(BuildInParent(PopupElement("message-popup", "MessagePopup", parts))) << missing;
        EXPECT_NE(Message().find("Missing mandatory component in IMessagePopup"), std::string::npos) << Error();
    }
}

TEST_F(MessagePopupTest, EachKindSetsItsTitleAndIconGlyph)
{
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr) << Error();
    struct Case
    {
        int kind;
        const char* title;
        const char* glyph;
    };
    // Kinds 4, 5, 6 and 2 share one glyph, so the title is what tells an error from a warning or
    // an information. Kind 2 is expected to look just like kind 6.
    const Case cases[] = {{0, "Save", "\xEE\xA8\x9C"},    {1, "Delete", "\xEE\xA8\x8A"}, {4, "Error", "\xEE\xA4\x8E"},
                          {5, "Warning", "\xEE\xA4\x8E"}, {6, "Info", "\xEE\xA4\x8E"},   {2, "Info", "\xEE\xA4\x8E"}};
    for (const Case& c : cases)
    {
        popup->SetKind(c.kind);
        EXPECT_EQ(popup->GetTitleText(), c.title) << c.kind;
        EXPECT_EQ(popup->GetTitleIcon()->GetText(), c.glyph) << c.kind;
    }
}

TEST_F(MessagePopupTest, SetKindLeavesOnlyTheFirstPresentButtonShowingOk)
{
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr) << Error();
    // Puts in place what the reset has to clear: a visible message and a second button with its
    // own text and callback.
    popup->ShowMessage("old");
    popup->SetButton(1, "Retry", [] { return false; });
    popup->SetKind(4);
    EXPECT_TRUE(Button(*popup, 0).isVisible());
    EXPECT_EQ(Button(*popup, 0).GetText(), "Ok");
    EXPECT_FALSE(Button(*popup, 1).isVisible());
    EXPECT_EQ(Button(*popup, 1).GetText(), "");
    EXPECT_FALSE(Button(*popup, 2).isVisible());
    EXPECT_FALSE(popup->GetMessageComponent()->isVisible());
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "");

    // Without "Buttons 1" the slots do not move up: slot 0 stays null and slot 1 is the one left
    // visible. Button(*popup, 0) would dereference null here.
    popup = Popup("MessagePopup", "23");
    ASSERT_NE(popup, nullptr) << Error();
    EXPECT_EQ(popup->GetButtonSlot(0).button, nullptr);
    EXPECT_TRUE(Button(*popup, 1).isVisible()) << "the first present one stays";
    EXPECT_FALSE(Button(*popup, 2).isVisible());
}

TEST_F(MessagePopupTest, AButtonChildOfAnotherClassLeavesItsPlaceEmpty)
{
    // The extra part has the right name but is a plain component. Unlike a missing title or
    // message, this does not fail the build; the slot just stays null.
    MessagePopup* popup =
        Popup("MessagePopup", "1", {},
              "<smartcomponent title=\"MessagePopup Buttons 2\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>");
    ASSERT_NE(popup, nullptr) << Error();
    EXPECT_NE(popup->GetButtonSlot(0).button, nullptr);
    EXPECT_EQ(popup->GetButtonSlot(1).button, nullptr);
}

TEST_F(MessagePopupTest, TheMessageAndPopupFitTheTextAndButtonsKeepTheirDistanceFromTheBottom)
{
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr) << Error();
    SmartComponent& message = *popup->GetMessageComponent();
    // 100 of extra height plus an empty message of 15.
    EXPECT_EQ(popup->getHeight(), 115) << "Init's SetKind sizes it to the empty message";
    popup->ShowMessage("");
    EXPECT_FALSE(message.isVisible());
    EXPECT_EQ(message.getHeight(), 15) << "15 % of the extra height";
    EXPECT_EQ(popup->getHeight(), 115);
    // The file puts the buttons 160 down a popup of 200, which is 40 above the bottom. That
    // distance is kept when the height changes, so at 115 they sit at 75.
    EXPECT_EQ(Button(*popup, 0).getY(), 115 - 40);

    popup->ShowMessage("One line");
    const float line = message.GetTextDrawable().GetFont().getHeight();
    EXPECT_TRUE(message.isVisible());
    EXPECT_EQ(message.GetText(), "One line");
    // Component heights are whole numbers while the text's height is a float, hence the tolerance.
    EXPECT_NEAR(message.getHeight(), 15.0f + line, 1.5f) << "the text's bounding box";
    EXPECT_EQ(popup->getHeight(), 100 + message.getHeight());
    EXPECT_EQ(Button(*popup, 2).getY(), popup->getHeight() - 40);
    EXPECT_EQ(popup->GetExtraHeight(), 100);

    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "word ";
    popup->ShowMessage(longText);
    EXPECT_GT(message.getHeight(), static_cast<int>(15.0f + 2 * line) - 1) << "wraps to several lines";

    // A later layout keeps the recorded geometry.
    const juce::Rectangle<int> before = Button(*popup, 0).getBounds();
    // The layout runs on a popup already fitted to its text. If it recorded distances afresh from
    // the current bounds at a wrong moment, buttons would drift from one layout to the next, so
    // both the bounds and the extra height are compared.
    popup->UpdateChildrenBounds();
    EXPECT_EQ(Button(*popup, 0).getBounds(), before);
    EXPECT_EQ(popup->GetExtraHeight(), 100);
}

TEST_F(MessagePopupTest, TheMessageKeepsItsFontSizeFromMessageToMessage)
{
    // Written out by hand because PopupParts cannot put a font size on the message. The title icon
    // is left out as well, and the build still succeeds.
    const std::string parts = "<smartcomponent title=\"MessagePopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
                              "<smartcomponent title=\"MessagePopup Message\" x=\"0\" y=\"40\" w=\"400\" h=\"100\""
                              " text-fontsize=\"20\"/>"
                              "<button title=\"MessagePopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>";
    ASSERT_TRUE(BuildInParent(PopupElement("message-popup", "MessagePopup", parts))) << Error();
    auto* popup = Get<MessagePopup>("MessagePopup");
    ASSERT_NE(popup, nullptr);
    SmartComponent& message = *popup->GetMessageComponent();
    // Several messages in a row, because each one resizes the message's box: a font size that
    // followed the box would change from one text to the next.
    for (const char* text : {"Are you sure you want to delete 1 preset?", "Another question", "A third one"})
    {
        popup->ShowMessage(text);
        EXPECT_FLOAT_EQ(message.GetTextDrawable().GetFont().getHeight(), 20.0f) << text;
    }
}

TEST_F(MessagePopupTest, DetailsShowBetweenTheMessageAndTheButtonsAndTheFittedPopupGrowsByThem)
{
    // The box sits 5 below the message in the file and is 40 high (inside
    // the popup, over its buttons, as the file has to place it).
    MessagePopup* popup = Popup("MessagePopup", "12", {},
                                "<textbox title=\"MessagePopup_Message_Details\" x=\"0\" y=\"145\" w=\"400\" "
                                "h=\"40\"/>");
    ASSERT_NE(popup, nullptr) << Error();
    // The details are found under a name written with underscores, unlike the other parts.
    TextBox* details = popup->GetDetails();
    ASSERT_NE(details, nullptr);
    SmartComponent& message = *popup->GetMessageComponent();
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(popup->getHeight(), 115) << "no room for hidden details";

    // The 45 is the box's 40 plus the gap of 5 that it had in the file, where the message ends at
    // 140 and the box starts at 145. With a message 35 high the popup is 100 + 35 + 45 = 180 and
    // the buttons start at 140.
    const auto expectLaidOut = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(details->isVisible());
        EXPECT_EQ(details->getY(), message.getBottom() + 5);
        EXPECT_EQ(details->getHeight(), 40);
        EXPECT_EQ(popup->getHeight(), 100 + message.getHeight() + 45);
        for (int button = 0; button < 2; ++button)
        {
            EXPECT_EQ(Button(*popup, button).getY(), popup->getHeight() - 40);
            EXPECT_LE(details->getBottom(), Button(*popup, button).getY()) << "above the buttons";
        }
    };
    popup->ShowMessage("Two presets failed. List of preset in error :");
    popup->ShowDetails("a\nb\n");
    EXPECT_EQ(details->GetText(), "a\nb\n");
    expectLaidOut("details after the message");

    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "word ";
    // A new message while details are open must keep them visible and move them, since their place
    // is counted from the message's bottom.
    popup->ShowMessage(longText);
    expectLaidOut("a longer message pushes them down");
    // Laid out with the details still open on purpose: counting them in would give 145.
    popup->UpdateChildrenBounds();
    EXPECT_EQ(popup->GetExtraHeight(), 100) << "the details are not part of the extra height";

    popup->ShowDetails("");
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(popup->getHeight(), 100 + message.getHeight());
    // Shown again first, so that SetKind has details to hide and text to clear.
    popup->ShowDetails("c\n");
    popup->SetKind(IMessagePopup::kInfo);
    EXPECT_FALSE(details->isVisible()) << "a new use starts without details";
    EXPECT_EQ(details->GetText(), "");
    EXPECT_EQ(popup->getHeight(), 115);
}

TEST_F(MessagePopupTest, WithoutAutoResizeTheSizesStay)
{
    MessagePopup* popup = Popup("MessagePopup", "1", "auto-resize=\"0\"");
    ASSERT_NE(popup, nullptr) << Error();
    // The text is still set; the popup and the message just keep the heights 200 and 100 from the
    // file.
    popup->ShowMessage("x");
    EXPECT_EQ(popup->getHeight(), 200);
    EXPECT_EQ(popup->GetMessageComponent()->getHeight(), 100);
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "x");
}

TEST_F(MessagePopupTest, AClickClosesOnlyWhenTheCallbackAgreesAndTheSlotCloses)
{
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr) << Error();
    int calls = 0;
    struct Case
    {
        bool answer;
        bool closes;
        bool stillOpen;
    };
    // The popup closes only if both answers are true: a callback returning false keeps it open,
    // and so does a slot set not to close.
    for (const Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}})
    {
        // SetKind comes before SetButton because it hides every button but the first and would
        // undo the one set here.
        popup->SetKind(6);
        // `c` is captured by copy so the callback does not depend on the loop variable. The comma
        // counts the call and then returns the answer.
        popup->SetButton(1, "B", [&calls, c] { return ++calls, c.answer; }, c.closes);
        popup->Show();
        Click(*popup, Button(*popup, 1));
        EXPECT_EQ(popup->isVisible(), c.stillOpen) << c.answer << c.closes;
    }
    // One call per click, so the callback also runs for the slot that does not close the popup.
    EXPECT_EQ(calls, 3);
}

TEST_F(MessagePopupTest, TheDarkeningLayerNeverClosesItAndRunsTheCheckboxActionOnlyAsATrigger)
{
    const std::string checkbox =
        "<smartcomponent title=\"MessagePopup Checkbox Container\" x=\"0\" y=\"140\" w=\"200\" h=\"20\">"
        "<button title=\"MessagePopup Checkbox\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>"
        "<smartcomponent title=\"MessagePopup Checkbox Text\" x=\"20\" y=\"0\" w=\"100\" h=\"20\"/>"
        "</smartcomponent>";
    MessagePopup* popup = Popup("MessagePopup", "12", "close-on-click=\"1\"", checkbox);
    ASSERT_NE(popup, nullptr) << Error();
    ASSERT_NE(popup->GetCheckbox(), nullptr);
    int actions = 0;
    // SetKind has to come first, as it turns the checkbox off again. The action then needs three
    // things: the checkbox enabled, its box ticked and the used place listed in `triggers`, where
    // 0 is the first button and 3 the darkening layer.
    const auto configure = [&](std::vector<int> triggers, bool on) {
        popup->SetKind(6);
        popup->SetCheckboxEnabled(true);
        popup->SetCheckboxAction([&actions] { return ++actions, true; });
        popup->SetCheckboxTriggers(std::move(triggers));
        popup->GetCheckbox()->SetToggleState(on);
        popup->Show();
    };
    SmartComponent& layer = popup->GetTransparentPanel();

    configure({3}, true);
    layer.mouseDown(EventOn(layer, 5, 5));
    EXPECT_TRUE(popup->isVisible()) << "close-on-click is ignored";
    EXPECT_EQ(actions, 1);

    configure({3}, false);
    layer.mouseDown(EventOn(layer, 5, 5));
    EXPECT_EQ(actions, 1) << "checkbox off";

    // The layer's click is now ignored, while the first button runs the action and closes the
    // popup.
    configure({0}, true);
    layer.mouseDown(EventOn(layer, 5, 5));
    EXPECT_EQ(actions, 1) << "3 is no trigger";
    Click(*popup, Button(*popup, 0));
    EXPECT_EQ(actions, 2);
    EXPECT_FALSE(popup->isVisible());

    popup->SetKind(6);
    EXPECT_FALSE(popup->GetCheckboxContainer()->isVisible());
    // Ticks the box without enabling the checkbox, so the second click shows that a ticked box
    // alone does not run the action.
    popup->GetCheckbox()->SetToggleState(true);
    popup->Show();
    Click(*popup, Button(*popup, 0));
    EXPECT_EQ(actions, 2) << "SetKind turns the checkbox off";
}

// Adds nothing of its own, so what the test sees is PopupsHelper's behaviour.
class HelperView : public PopupsHelper
{
};

TEST_F(MessagePopupTest, TheHelperShowsAnInformationPopupAndDoesNothingWithoutOne)
{
    // "Other MessagePopup" is a valid name for the popup class, yet the helper does not take it:
    // it wants the popup named exactly "MessagePopup". Showing an information popup must then
    // simply do nothing.
    ASSERT_TRUE(BuildInParent(PopupElement("message-popup", "Other MessagePopup",
                                           PopupParts("Other MessagePopup"))))
        << Error();
    HelperView none;
    none.Init(*builder);
    EXPECT_EQ(none.GetMessagePopup(), nullptr);
    none.ShowInfoPopup("Error", "x");

    // Rebuilding replaces the builder `none` was initialised with, so a fresh helper is made for
    // the new one.
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr) << Error();
    HelperView view;
    view.Init(*builder);
    ASSERT_EQ(view.GetMessagePopup(), popup);
    view.ShowInfoPopup("Error", "Cannot save");
    EXPECT_TRUE(popup->isVisible());
    // The caller's title replaces the "Info" that the kind would give.
    EXPECT_EQ(popup->GetTitleText(), "Error");
    EXPECT_EQ(popup->GetTitleIcon()->GetText(), "\xEE\xA4\x8E");
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Cannot save");
    EXPECT_TRUE(popup->GetMessageComponent()->isVisible());
    // No callback was set for this button, and a click on it still closes the popup.
    Click(*popup, Button(*popup, 0));
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(MessagePopupTest, TheBrowsersViewShowsAnErrorInTheRealPopup)
{
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr) << Error();
    IBrowserMessagePopup& browser = *popup;
    // The kind goes first: it writes its own title and clears the message, so a title or message
    // set before it would be lost.
    browser.SetKind(IBrowserMessagePopup::kErrorKind);
    browser.SetTitle("Cannot create bank");
    browser.ShowMessage("The name is taken");
    browser.Show();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleText(), "Cannot create bank");
    EXPECT_EQ(popup->GetTitleIcon()->GetText(), "\xEE\xA4\x8E");
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "The name is taken");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The modulation-destination button and the button that asks first, built
// from GUI files: their parameter checks, the modulation edit mode, the
// feedback looks and tooltip, and the confirmation through the shared
// message popup.

#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/buttons/ConfirmationButton.h"
#include "jucecorvanelib/src/widgets/buttons/ModulableButton.h"
#include "jucecorvanelib/src/widgets/buttons/tests/ButtonsTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::SignalRecorder;

// Fixture for a button whose child elements bind parameters 1, 2 and 3 in the order on/off value,
// modulation amount, feedback. SetUp gives parameters 2 and 3 the two and four discrete values
// that the build demands, and a test changes them to provoke an error.
class ModulableButtonTest : public ButtonBuildTest
{
protected:
    std::string Element(int params, const std::string& attributes = {})
    {
        std::string children;
        // The ids run from 1 to params, so the count alone decides which roles are filled: 2
        // leaves out the feedback and 1 leaves out the modulation amount as well.
        for (int id = 1; id <= params; ++id)
            children += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        return R"(<modbutton title="B" x="0" y="0" w="20" h="20" )" + attributes + ">" +
               children + "</modbutton>";
    }
    ModulableButton* Build(int params, const std::string& attributes = {})
    {
        auto* button = BuildOne<ModulableButton>(Element(params, attributes));
        // No real pointer is over the button in a test, so the hover is simulated. A failed build
        // returns null, which the tests check before they go on.
        if (button != nullptr)
            button->SetSimulatedHover(true);
        return button;
    }
    void SetUp() override
    {
        ButtonBuildTest::SetUp();
        generator.params[1] = {};
        Discrete(2, 2);
        Discrete(3, 4);
    }
};

TEST_F(ModulableButtonTest, ItsParametersMustBeOnOffModAmountAndFeedback)
{
    EXPECT_FALSE(BuildComponents(Element(1)));
    EXPECT_EQ(BuildError(), "ModulableButton need a param for the on/off value and a param for the modulation.");
    // Three values are one too many for an on/off parameter. The count goes back to 2 further down
    // so that the last build gets past this check and reaches the feedback one.
    Discrete(2, 3);
    EXPECT_FALSE(BuildComponents(Element(2)));
    EXPECT_EQ(BuildError(), "ModulableButton: Mod Amount must be a On/Off parameter.");
    Discrete(2, 2);
    Discrete(3, 3);
    EXPECT_FALSE(BuildComponents(Element(3)));
    EXPECT_EQ(BuildError(), "ModulableButton: Feedback param must have 4 discrete values: Off, Not Assigned Off, "
                            "Note Assigned On, and On.");
}

TEST_F(ModulableButtonTest, FeedbackDisablesTheButtonOutsideTheEditMode)
{
    ModulableButton* button = Build(3);
    ASSERT_NE(button, nullptr) << recording->GetLastError();
    EXPECT_TRUE(button->isEnabled());
    SignalRecorder modulation(*button, "HasModulation");
    // Feedback 1 and 2 disable the button, 0 and 3 enable it. The list ends on 2 so that the
    // button is disabled when the edit mode is entered below.
    for (const auto& [index, enabled] : {std::pair{1, false}, std::pair{2, false}, std::pair{3, true},
                                         std::pair{0, true}, std::pair{2, false}})
    {
        // The value is the middle of the index's quarter of the range, away from the borders
        // between indexes: index 2 gives 2.5 / 4 = 0.625.
        generator.params[3].value = (static_cast<float>(index) + 0.5f) / 4.0f;
        button->UpdateViewFromModel(3);
        EXPECT_EQ(button->isEnabled(), enabled) << index;
    }
    // The modulation amount is on before the edit mode starts, so the first signal must carry 1.
    // Leaving the mode must send 0 although the parameter itself is still at 1.
    generator.params[2].value = 1.0f;
    button->SetModulationEditMode(true);
    EXPECT_TRUE(button->isEnabled()) << "the edit mode enables it";
    EXPECT_EQ(modulation.Values(), (std::vector<std::string>{"1"})) << "entering tells the mod amount";
    button->SetModulationEditMode(false);
    // The feedback is still at index 2, so the button falls back to being disabled as soon as the
    // mode ends.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(modulation.Values(), (std::vector<std::string>{"1", "0"}));
}

TEST_F(ModulableButtonTest, InTheEditModeAClickTogglesOnlyTheModAmount)
{
    ModulableButton* button = Build(2);
    ASSERT_NE(button, nullptr) << recording->GetLastError();
    button->SetAssignMode(true);
    Click(*button);
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"2=1"})) << "no gesture, the value untouched";
    Click(*button);
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"2=0"}));
    button->SetAssignMode(false);
    Click(*button);
    // Outside the mode the click goes to parameter 1, wrapped in a begin and an end. It writes 1,
    // which shows that the two clicks before it left the on/off value at 0.
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"begin 1", "1=1", "end 1"}));
}

TEST_F(ModulableButtonTest, AnAssignedValueHasItsOwnLookAndTooltip)
{
    Write("white.png", PngBytes(juce::Colours::white, 20, 20));
    Write("black.png", PngBytes(juce::Colours::black, 20, 20));
    // The on and off pictures are both black, so a white pixel can come from the assigned look
    // alone.
    ModulableButton* button = Build(3, R"(img-on="black.png" img-off="black.png" img-assigned-on="white.png")");
    ASSERT_NE(button, nullptr) << recording->GetLastError();
    // Of the four feedback values, 0.6 must be read as index 2, the assigned and on state, which
    // the next assertion confirms before the look is tested.
    generator.params[3].value = 0.6f;
    button->UpdateViewFromModel(3);
    ASSERT_EQ(button->GetFeedback(), 2);
    std::vector<DeclarativeUI::ParamInfo> records;
    button->AppendParamInfo(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "On (Controlled by an ASSIGN source)");

    button->SetModulationEditMode(true); // enabled: no disabled veil over the image
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g(image);
        button->Draw(g);
    }
    EXPECT_EQ(image.getPixelAt(10, 10).getRed(), 255) << "img-assigned-on whatever the state";
    button->AppendParamInfo(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "On");
    EXPECT_EQ(records[1].text, "Off") << "the mod amount's record in the edit mode";
}

// Fixture for a button on parameter 1 that opens the shared MessagePopup when pressed. Answer then
// plays the user's reply through the popup's slots, where 0 is Ok and 1 is Cancel.
class ConfirmationButtonTest : public ButtonBuildTest
{
protected:
    ConfirmationButton* Build(const std::string& attributes = {}, bool withPopup = true)
    {
        const std::string popup = withPopup ? PopupElement("message-popup", "MessagePopup", PopupParts("MessagePopup"))
                                            : std::string();
        // The build is expected to succeed exactly when the popup is in the file, so a test of the
        // missing popup can use this same helper.
        EXPECT_EQ(BuildComponents(R"(<confirmationbutton title="B" x="0" y="0" w="20" h="20" bg-color="FF202020" )"
                                  R"(param="1" )" +
                                  attributes + "/>" + popup),
                  withPopup)
            << recording->GetLastError();
        auto* button = dynamic_cast<ConfirmationButton*>(recording->FindComponent("B"));
        if (button != nullptr)
            button->SetSimulatedHover(true);
        return button;
    }
    // The result of the cast is dereferenced unchecked, so call this only after a Build that
    // included the popup.
    MessagePopup& Popup() { return *dynamic_cast<MessagePopup*>(recording->FindComponent("MessagePopup")); }
    void Answer(int slot)
    {
        ButtonSlot& button = Popup().GetButtonSlot(slot);
        ASSERT_TRUE(button.callback);
        // The callback is copied before it runs, so the function being executed stays alive even
        // if the slot is changed during the call. It must return true.
        const ButtonSlot::Callback callback = button.callback;
        EXPECT_TRUE(callback());
    }
};

TEST_F(ConfirmationButtonTest, APressAsksFirstAndOnlyOkActs)
{
    ConfirmationButton* button = Build(R"(info-text="Really?")");
    ASSERT_NE(button, nullptr);
    button->mouseDown(MouseAt(*button));
    button->mouseUp(MouseAt(*button));
    EXPECT_TRUE(generator.edits.empty()) << "the press writes nothing";
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetButtonSlot(0).button->GetText(), "Ok");
    EXPECT_EQ(Popup().GetButtonSlot(1).button->GetText(), "Cancel");
    EXPECT_TRUE(Popup().GetMessageComponent()->isVisible());
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Really?");

    // Cancel must leave both the parameter and the toggle state as they were before the press.
    Answer(1);
    EXPECT_TRUE(generator.edits.empty()) << "Cancel changes nothing";
    EXPECT_FALSE(button->GetToggleState());

    // The press alone brings up the question again, without a release, and Ok then performs the
    // whole edit from begin to end.
    button->mouseDown(MouseAt(*button));
    Answer(0);
    EXPECT_TRUE(button->GetToggleState()) << "Ok toggles the latching button";
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"begin 1", "1=1", "end 1"}));
}

TEST_F(ConfirmationButtonTest, TheLastPressIsTheOneConfirmed)
{
    ConfirmationButton* button = Build();
    ASSERT_NE(button, nullptr);
    // Two presses arrive before any answer. The second replaces the first, so the pending event
    // must hold (7, 9) and not (3, 3).
    button->mouseDown(MouseAt(*button, 3.0f, 3.0f));
    button->mouseDown(MouseAt(*button, 7.0f, 9.0f));
    ASSERT_TRUE(button->HasPendingEvent());
    EXPECT_EQ(button->GetPendingEvent()->position, juce::Point<float>(7.0f, 9.0f));
    EXPECT_FALSE(Popup().GetMessageComponent()->isVisible()) << "no info-text: no message";
    // Confirming uses up the pending event, so nothing is left for a later answer to repeat.
    Answer(0);
    EXPECT_FALSE(button->HasPendingEvent());
}

TEST_F(ConfirmationButtonTest, OkAfterTheButtonWasDeletedOnlyClosesThePopup)
{
    ConfirmationButton* button = Build();
    ASSERT_NE(button, nullptr);
    button->mouseDown(MouseAt(*button));
    // The Ok callback is kept from before the deletion and called after it. It must cope with the
    // button being gone: it still returns true, and no edit is written.
    const ButtonSlot::Callback ok = Popup().GetButtonSlot(0).callback;
    root.DeleteNamedChild(button);
    EXPECT_TRUE(ok());
    EXPECT_TRUE(generator.edits.empty());
}

TEST_F(ConfirmationButtonTest, WithoutTheSharedPopupTheBuildStops)
{
    // The button pointer is of no interest here; the test reads the error left by the stopped
    // build.
    Build({}, false);
    EXPECT_EQ(BuildError(), "Mandatory component MessagePopup not found.");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The combo box that opens a panel of value buttons, built from GUI files
// with a panel "Wave" declared before the box.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"
#include "jucecorvanelib/src/widgets/panels/ComboboxCustom.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::EventOn;
using DeclarativeUI::Test::SlotFunctionCall;

// Lays the buttons out in one column, 10 pixels apart: five names end at y = 50, inside the
// panel's height of 60. Titles are pasted into the XML unescaped, so a name must hold no quotes or
// markup characters.
std::string Buttons(const std::vector<std::string>& names)
{
    std::string xml;
    int y = 0;
    for (const std::string& name : names)
    {
        xml += "<button title=\"" + name + "\" x=\"0\" y=\"" + std::to_string(y) + "\" w=\"40\" h=\"10\"/>";
        y += 10;
    }
    return xml;
}

class ComboboxCustomTest : public InputBuilderTest
{
protected:
    void SetUp() override
    {
        InputBuilderTest::SetUp();
        // Slot 1 is the parameter that the box's param="1" names. Its four values, numbered 0 to 3
        // in this order, are what the item buttons Wave1_Item to Wave4_Item stand for.
        table.params[1] = Discrete("Wave", {"Sine", "Saw", "Square", "Noise"});
    }
    ComboboxCustom* Box(const std::string& attributes,
                        const std::string& buttons = Buttons({"Wave1_Item", "Wave2_Item", "Wave3_Item", "Wave4_Item",
                                                              "Wave_Close"}))
    {
        // A second call in one test starts from an empty root, so two components titled "Wave" or
        // "C" never coexist. Pointers and references taken after an earlier call are dead from
        // here on, which is why the tests assign box again.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        const std::string xml = "<toplevel title=\"Wave\" x=\"0\" y=\"0\" w=\"60\" h=\"60\">" + buttons +
                                "</toplevel><combobox-custom title=\"C\" x=\"100\" y=\"100\" w=\"80\" h=\"20\" "
                                "param=\"1\" custom-comp=\"Wave\" " +
                                attributes + "/>";
        // A null result means a failed build or a "C" of another type. The tests assert on it
        // first and print Error(), which carries the reason.
        if (!Build(DeclarativeUI::Test::Gui(xml)))
            return nullptr;
        return dynamic_cast<ComboboxCustom*>(Find("C"));
    }
    // The cast is dereferenced unchecked, so this needs a successful Box() call before it and a
    // panel that has not been deleted since.
    ZTopLevelComponent& Panel() { return *dynamic_cast<ZTopLevelComponent*>(Find("Wave")); }
    Button& ButtonNamed(const std::string& name) { return *dynamic_cast<Button*>(Find(name)); }
    // Drives the mouse callbacks directly, with no native events. Hover is simulated first because
    // no real pointer is over the component. With clicks == 2 the double-click callback follows a
    // single press and release, so a handler sees one ordinary click before it.
    static void Click(DeclarativeUI::SmartComponent& component, int clicks = 1)
    {
        component.SetSimulatedHover(true);
        component.mouseDown(EventOn(component, 2, 2));
        component.mouseUp(EventOn(component, 2, 2));
        if (clicks == 2)
            component.mouseDoubleClick(EventOn(component, 2, 2));
    }
    // The box opens on the press alone, so no release is sent.
    void Press(ComboboxCustom& box) { box.mouseDown(EventOn(box, 5, 5)); }
};

TEST_F(ComboboxCustomTest, APressOpensThePanelAgainstTheBoxWithTheCurrentValuesButtonOn)
{
    // Four values spread over 0 to 1 lie 1/3 apart, so 1/3 is index 1, "Saw".
    table.params[1].value = 1.0f / 3.0f;
    ComboboxCustom* box = Box("custom-comp-placement=\"BO\"");
    ASSERT_NE(box, nullptr) << Error();
    ASSERT_EQ(box->GetItemButtons().size(), 4u);
    box->UpdateViewFromModel(1);
    EXPECT_FALSE(Panel().isVisible());
    Press(*box);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_TRUE(box->IsOpened());
    // The box's top edge at 100 plus its height of 20.
    EXPECT_EQ(Panel().getY(), 120) << "below the box";
    // The box's centre is 100 + 80 / 2 = 140, less half the panel's width of 60, which gives 110.
    // One pixel of tolerance covers rounding.
    EXPECT_NEAR(Panel().getX(), 140 - 30, 1) << "centred on it";
    // Checks all four buttons, so a second button left on would fail as well as a wrong one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(box->GetItemButtons()[static_cast<std::size_t>(i)]->GetToggleState(), i == 1) << i;
}

TEST_F(ComboboxCustomTest, AClickOnAValueButtonWritesItClosesThePanelAndEmitsClickOnItem)
{
    ComboboxCustom* box = Box("");
    ASSERT_NE(box, nullptr) << Error();
    // Asserted before listening, so an unknown signal name fails here and does not show up later
    // as an empty log.
    ASSERT_TRUE(box->TryRegisterSignal("ClickOnItem"));
    SignalLog signals;
    signals.Listen(*box, "ClickOnItem");
    Press(*box);
    // Drops whatever opening the panel wrote, so the check for a non-empty log sees the click's
    // writes alone.
    table.log.clear();
    Click(ButtonNamed("Wave3_Item"));
    EXPECT_EQ(box->GetParamIdxDisplayed(), 2);
    EXPECT_FALSE(table.log.empty());
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_FALSE(box->IsOpened());
    // The signal carries the zero-based value index, while the button titles count from one:
    // Wave3_Item gives 2.
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"ClickOnItem:2"});

    // The event reaches the button directly even though the panel is hidden. A handler that
    // ignored the closed state would move the index to 0.
    Click(ButtonNamed("Wave1_Item"));
    EXPECT_EQ(box->GetParamIdxDisplayed(), 2) << "a closed panel's buttons do nothing";
}

TEST_F(ComboboxCustomTest, ButtonsNamedByValueTextAndExcludedOrDisabledValues)
{
    // With item-use-text-array the button's title is the panel's title, an underscore and the
    // value's text, in place of a number. Only two of the four values get a button here.
    ComboboxCustom* box = Box("item-use-text-array=\"1\"", Buttons({"Wave_Sine", "Wave_Saw"}));
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_EQ(box->GetItemButtons()[0], Find("Wave_Sine"));
    EXPECT_EQ(box->GetItemButtons()[1], Find("Wave_Saw"));
    EXPECT_EQ(box->GetItemButtons()[2], nullptr) << "missing buttons leave a gap";

    // "Saw" is value 1, so the attribute acts on Wave2_Item. An excluded value's button is hidden,
    // while a disabled one below stays visible but cannot be used.
    box = Box("exclude-elements=\"Saw\"");
    ASSERT_NE(box, nullptr) << Error();
    Press(*box);
    EXPECT_FALSE(ButtonNamed("Wave2_Item").isVisible());
    EXPECT_TRUE(ButtonNamed("Wave3_Item").isVisible());

    box = Box("disable-elements=\"Saw\"");
    ASSERT_NE(box, nullptr) << Error();
    Press(*box);
    EXPECT_FALSE(ButtonNamed("Wave2_Item").isEnabled());
    EXPECT_TRUE(ButtonNamed("Wave2_Item").isVisible());
    EXPECT_TRUE(ButtonNamed("Wave3_Item").isEnabled());
}

TEST_F(ComboboxCustomTest, WithCloseOnDoubleClickASingleClickSelectsAndKeepsThePanelOpen)
{
    ComboboxCustom* box = Box("close-on-double-click=\"1\"");
    ASSERT_NE(box, nullptr) << Error();
    Press(*box);
    // One click writes the value and moves the toggle from Wave1_Item to Wave3_Item, with the
    // panel left open for another choice.
    Click(ButtonNamed("Wave3_Item"));
    EXPECT_EQ(box->GetParamIdxDisplayed(), 2);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_TRUE(ButtonNamed("Wave3_Item").GetToggleState());
    EXPECT_FALSE(ButtonNamed("Wave1_Item").GetToggleState());

    // The press and release select value 3, and the double-click callback that follows closes the
    // panel.
    Click(ButtonNamed("Wave4_Item"), 2);
    EXPECT_EQ(box->GetParamIdxDisplayed(), 3);
    EXPECT_FALSE(Panel().isVisible());
}

TEST_F(ComboboxCustomTest, ClicksOnThePanelCloseItOnlyWithCloseOnClickButTheCloseButtonAlways)
{
    ComboboxCustom* box = Box("close-on-click=\"0\"");
    ASSERT_NE(box, nullptr) << Error();
    Press(*box);
    // This lands on the panel's own surface, not on a button, which is the case that
    // close-on-click governs.
    Click(Panel());
    EXPECT_TRUE(Panel().isVisible());
    Click(ButtonNamed("Wave_Close"));
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_FALSE(box->IsOpened());

    // Without the attribute a click on the panel closes it, so close-on-click is on by default for
    // this box.
    box = Box("");
    ASSERT_NE(box, nullptr);
    Press(*box);
    Click(Panel());
    EXPECT_FALSE(Panel().isVisible());
    // The slots open and close the panel with no mouse event, for use from signal connections.
    SlotFunctionCall<void()>(*box, "OpenCustomCompVoid");
    EXPECT_TRUE(Panel().isVisible());
    SlotFunctionCall<void()>(*box, "CloseCustomComp");
    EXPECT_FALSE(Panel().isVisible());
}

TEST_F(ComboboxCustomTest, AMissingButtonLeavesTheOthersWorking)
{
    // The list is indexed by value, not by the buttons found: slot 1 is null and Wave4_Item still
    // writes 3, not 2.
    ComboboxCustom* box = Box("", Buttons({"Wave1_Item", "Wave3_Item", "Wave4_Item"}));
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_EQ(box->GetItemButtons()[1], nullptr);
    Press(*box);
    Click(ButtonNamed("Wave4_Item"));
    EXPECT_EQ(box->GetParamIdxDisplayed(), 3);
}

TEST_F(ComboboxCustomTest, BuildErrorsNameTheMissingPanel)
{
    struct Case
    {
        std::string xml;
        std::string message;
    };
    // In order: no panel named, a name that nothing carries, a panel nested inside the box and so
    // not yet reachable through the root, and a component of that name which is not a toplevel.
    const Case cases[] = {
        {"<combobox-custom title=\"C\" x=\"0\" y=\"0\" w=\"80\" h=\"20\" param=\"1\"/>",
         "Attribute (custom-comp) required not defined"},
        {"<combobox-custom title=\"C\" x=\"0\" y=\"0\" w=\"80\" h=\"20\" param=\"1\" custom-comp=\"Nope\"/>",
         "The custom component Nope has not been found."},
        {"<combobox-custom title=\"C\" x=\"0\" y=\"0\" w=\"80\" h=\"20\" param=\"1\" custom-comp=\"Wave\">"
         "<toplevel title=\"Wave\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></combobox-custom>",
         "The RootComponent has not yet loaded its children so the custom component Wave cannot be found."},
        {"<smartcomponent title=\"Wave\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
         "<combobox-custom title=\"C\" x=\"0\" y=\"0\" w=\"80\" h=\"20\" param=\"1\" custom-comp=\"Wave\"/>",
         "The window associated to ComboboxCustom C needs to be a ReferencePositionHandler."},
    };
    for (const Case& c : cases)
    {
        // Box() always supplies a valid "Wave" panel, so these cases repeat its reset and build
        // their own XML.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        EXPECT_FALSE(Build(DeclarativeUI::Test::Gui(c.xml))) << c.xml;
        EXPECT_NE(Message().find(c.message), std::string::npos) << Message();
    }
}

TEST_F(ComboboxCustomTest, APanelDeletedWhileOpenLeavesNoPointerBehind)
{
    ComboboxCustom* box = Box("");
    ASSERT_NE(box, nullptr) << Error();
    Press(*box);
    // Deleting the open panel must clear three things in the box: the component pointer, the
    // button list and the opened state.
    root.DeleteNamedChild(&Panel());
    EXPECT_EQ(box->GetCustomComponent(), nullptr);
    EXPECT_TRUE(box->GetItemButtons().empty());
    EXPECT_FALSE(box->IsOpened());
    // Each of these calls would use the panel or its buttons. They have no expectations, as the
    // point is that they return without reaching deleted objects.
    Press(*box);
    SlotFunctionCall<void()>(*box, "CloseCustomComp");
    box->UpdateViewFromModel(1);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

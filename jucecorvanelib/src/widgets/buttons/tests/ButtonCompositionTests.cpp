// The composed buttons of "ibutton" built from GUI files: the type table,
// the increment's steps and errors, the switch knob's placement, the icon
// layout and the mouse-over group's hover.

#include "jucecorvanelib/src/widgets/buttons/Buttons.h"
#include "jucecorvanelib/src/widgets/buttons/tests/ButtonsTestSupport.h"

#include <typeinfo>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Each test writes a one-element GUI string, has the fixture build it, then drives the resulting
// button through direct mouse calls or reads geometry from its feature object. The shared
// generator links the two ends: a test sets up parameter 1 there before the build and afterwards
// finds in it the values the button wrote. Another build clears the root's named children and
// replaces the recorder, so a button pointer is good only until the next build. Tests that loop
// over cases therefore fetch a new button each time round.
class ButtonCompositionTest : public ButtonBuildTest
{
protected:
    // Passing "" as param builds an unbound button. The tag closes itself, so a test that needs
    // child components must write its own element. The title "B" is the name BuildOne looks up by
    // default.
    std::string Element(const std::string& attributes, const std::string& param = R"(param="1")")
    {
        return R"(<ibutton title="B" x="0" y="0" w="40" h="20" )" + param + " " + attributes + "/>";
    }
    // The first value maps to 0 and the last to 1, so index 2 of 5 gives 2/4 = 0.5. n must be at
    // least 2, or the division is by zero.
    static float ValueOf(int index, int n) { return static_cast<float>(index) / static_cast<float>(n - 1); }
};

TEST_F(ButtonCompositionTest, TheTypeChoosesTheClassAndIsRecorded)
{
    // The parameter needs discrete values before the build, because an increment button is refused
    // without them.
    Discrete(1, 4);
    ASSERT_TRUE(BuildComponents(Element("", "") + R"(<ibutton title="I" x="0" y="0" w="40" h="20" param="1"
                                         type="increment"/>)",
                                DeclarativeUI::UIBuilder::kDumpUsedComponents))
        << recording->GetLastError();
    DeclarativeUI::SmartComponent* plain = recording->FindComponent("B");
    ASSERT_NE(plain, nullptr);
    // typeid compares the exact class; a dynamic_cast to IButton would also accept a button
    // derived from it.
    EXPECT_EQ(typeid(*plain), typeid(IButton)) << "no type: the plain button";
    EXPECT_NE(dynamic_cast<IncrementIButton*>(recording->FindComponent("I")), nullptr);
    const auto& used = recording->GetContext().usedNames;
    EXPECT_EQ(used.count("IButton"), 1u);
    EXPECT_EQ(used.count("IButton_increment"), 1u);
    EXPECT_EQ(recording->FindComponent("I")->GetAttributesDescription().Find("type")->value.ToString(), "increment");

    // These three types build without a parameter, hence the empty second argument, while an
    // increment button needs one.
    for (const auto& [type, cls] : {std::pair{"mousegroup", &typeid(MouseGroupIButton)},
                                    std::pair{"toggle-switch", &typeid(ToggleSwitchIButton)},
                                    std::pair{"icon", &typeid(IconIButton)}})
    {
        auto* button = BuildOne<IButton>(Element(std::string("type=\"") + type + "\"", ""));
        ASSERT_NE(button, nullptr) << type;
        EXPECT_EQ(typeid(*button), *cls) << type;
    }
    // Type names are matched by case: "icon" built above, "Icon" is an unknown type.
    EXPECT_FALSE(BuildComponents(Element(R"(type="Icon")")));
    EXPECT_EQ(BuildError(), "IButton: Button unknown type='Icon'");
}

TEST_F(ButtonCompositionTest, IncrementStepsTheDiscreteParameter)
{
    struct Case
    {
        int values;
        int index;
        std::string attributes;
        int written;
    };
    // With 4 values, index 3 wraps to 0, or stays at 3 when wrap is off, and 1 + 5 = 6 wraps to 2.
    // A skipped landing moves on by single places in the step's direction: from 4, a step of -2
    // reaches 2, which "1+1" skips, so 1 is written and not 0.
    for (const Case& c : {Case{4, 3, "", 0}, Case{4, 3, R"(wrap="0")", 3},
                          Case{4, 2, R"(increment="-1" skip-values="1")", 0}, Case{4, 1, R"(increment="5")", 2},
                          Case{5, 4, R"(increment="-2" skip-values="1+1")", 1}})
    {
        // The start value is the middle of the index's band, so it can't fall to a neighbour by
        // rounding: index 3 of 4 starts at 3.5 / 4 = 0.875. Written values use the other scale,
        // where index 3 of 4 is 1.
        Discrete(1, c.values, (static_cast<float>(c.index) + 0.5f) / static_cast<float>(c.values));
        auto* button = BuildOne<IncrementIButton>(Element(R"(type="increment" )" + c.attributes));
        ASSERT_NE(button, nullptr) << c.attributes << recording->GetLastError();
        EXPECT_TRUE(button->IsMonostable());
        // The generator outlives each case, so earlier writes have to go before back() can speak
        // for this click.
        generator.values.clear();
        button->mouseDown(MouseAt(*button));
        EXPECT_TRUE(button->GetToggleState()) << "shows pressed while held";
        button->mouseUp(MouseAt(*button));
        EXPECT_FALSE(button->GetToggleState());
        ASSERT_FALSE(generator.values.empty()) << c.attributes;
        EXPECT_FLOAT_EQ(generator.values.back().value, ValueOf(c.written, c.values)) << c.attributes;
    }

    // 0.1 lies in the first of four bands, so the step goes from index 0 to index 1, written as
    // 1/3.
    Discrete(1, 4, 0.1f);
    auto* onPress = BuildOne<IncrementIButton>(Element(R"(type="increment" trig-on-mouse-down="1")"));
    ASSERT_NE(onPress, nullptr);
    generator.values.clear();
    onPress->mouseDown(MouseAt(*onPress));
    ASSERT_EQ(generator.values.size(), 1u);
    EXPECT_FLOAT_EQ(generator.values[0].value, ValueOf(1, 4)) << "steps on the press";
    // 0.3 is none of the four step values, so finding it as the last write shows that the release
    // sends the current value again, neither stepping nor snapping it.
    generator.params[1].value = 0.3f;
    onPress->mouseUp(MouseAt(*onPress));
    EXPECT_FLOAT_EQ(generator.values.back().value, 0.3f) << "the release leaves the value";
}

TEST_F(ButtonCompositionTest, IncrementRefusesWhatItCannotStep)
{
    struct Case
    {
        int values;
        std::string param;
        std::string attributes;
        std::string error;
    };
    // Valid skip indices for 4 values are 0 to 3, so 4 is the first one out of range. Skipping all
    // of 0 to 3 is refused as well, since no value would be left to land on.
    for (const Case& c :
         {Case{4, "", "", "[WithParamIncrement] B doesn't control any parameter."},
          Case{0, R"(param="1")", "", "[WithParamIncrement] B doesn't control a discrete parameter."},
          Case{4, R"(param="1")", R"(skip-values="4")",
               "[WithParamIncrement] B: invalid skipped value 4. Parameter only has 4 discrete values."},
          Case{4, R"(param="1")", R"(skip-values="0,1,2,3")",
               "[WithParamIncrement] B: all its values are skipped, wtf bro ?"}})
    {
        // Items left by the previous case would make the parameter discrete again and hide the
        // second error.
        generator.params.clear();
        if (c.values > 0)
            Discrete(1, c.values);
        else
            generator.params[1] = {};
        EXPECT_FALSE(BuildComponents(Element(R"(type="increment" )" + c.attributes, c.param)));
        EXPECT_EQ(BuildError(), c.error);
    }
}

TEST_F(ButtonCompositionTest, TheSwitchKnobSitsAtItsSides)
{
    auto* button = BuildOne<ToggleSwitchIButton>(
        Element(R"(type="toggle-switch" switch-w="16" switch-h="16" switch-bg-color="FFFFFFFF")", ""));
    ASSERT_NE(button, nullptr) << recording->GetLastError();
    WithToggleSwitch& feature = button->GetFeature();
    // The 16 by 16 knob in a 40 by 20 button keeps a margin of (20 - 16) / 2 = 2. Off sits at x =
    // 2 and on at 40 - 16 - 2 = 22.
    EXPECT_EQ(feature.GetLook(WithToggleSwitch::kOff).GetDrawingBounds(), juce::Rectangle<float>(2, 2, 16, 16));
    EXPECT_EQ(feature.GetLook(WithToggleSwitch::kOn).GetDrawingBounds(), juce::Rectangle<float>(22, 2, 16, 16));

    struct Case
    {
        int sides;
        juce::Point<float> at;
    };
    // Flag 8 is the right side. Flags 1 and 2 both give y = 2 because the knob leaves only 4 units
    // of height to share. A combination such as 3 names no single side and yields the origin.
    for (const Case& c : {Case{1, {2, 2}}, Case{2, {2, 2}}, Case{4, {2, 2}}, Case{8, {22, 2}}, Case{3, {0, 0}}})
        EXPECT_EQ(WithToggleSwitch::KnobPosition(40, 20, 16, 16, c.sides), c.at) << c.sides;

    EXPECT_FALSE(BuildComponents(Element(R"(type="toggle-switch" switch-pos="tb")", "")));
    EXPECT_NE(BuildError().find("Bad corner flag for drawable"), std::string::npos) << BuildError();
}

TEST_F(ButtonCompositionTest, IconAndTextArePlacedSideBySide)
{
    struct Case
    {
        int side;
        juce::Rectangle<float> icon;
        juce::Rectangle<float> text;
    };
    // Side by side, 12 + 10 + 40 = 62 of 100 is used, so the row starts at (100 - 62) / 2 = 19;
    // with the icon first, the text follows at 19 + 12 + 10 = 41. Stacked, 6 + 10 + 10 = 26 of 30
    // leaves 2 above. Across the layout direction both rectangles take the full size.
    for (const Case& c : {Case{4, {19, 0, 12, 30}, {41, 0, 40, 30}}, Case{8, {69, 0, 12, 30}, {19, 0, 40, 30}},
                          Case{1, {0, 2, 100, 6}, {0, 18, 100, 10}}, Case{2, {0, 22, 100, 6}, {0, 2, 100, 10}}})
    {
        const WithIcon::Placement p = WithIcon::Layout(100, 30, {40, 10}, {12, 6}, 10, c.side);
        EXPECT_EQ(p.icon, c.icon) << c.side;
        EXPECT_EQ(p.text, c.text) << c.side;
    }
    // The attribute takes a letter; the numeric flag that Layout uses is refused here.
    EXPECT_FALSE(BuildComponents(Element(R"(type="icon" icon-auto-position="1")", "")));
    EXPECT_EQ(BuildError(), "[WithIcon] Cannot use '1' as a valid icon-auto-position. Must either be 't', 'b', 'l' "
                            "or 'r'.");
    auto* icon = BuildOne<IconIButton>(Element(R"(type="icon" icon-auto-position="r" text-color="FF112233")", ""));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetFeature().GetAutoPosition(), 8);
    juce::Image image(juce::Image::ARGB, 40, 20, true);
    juce::Graphics g(image);
    // The inherited colour is read after PreDraw alone, so it has to be handed to the icon's look
    // before any actual drawing.
    icon->PreDraw(g);
    EXPECT_EQ(icon->GetFeature().GetLook(WithIcon::kOff).GetInheritedTextColour(), juce::Colour(0xFF112233u))
        << "the icon takes the text's colour";
}

TEST_F(ButtonCompositionTest, TheMouseGroupHoldsTheHoverOverChildren)
{
    ASSERT_TRUE(BuildComponents(R"(<ibutton title="B" x="0" y="0" w="40" h="20" type="mousegroup">
                                     <smartcomponent title="C" x="5" y="5" w="10" h="10"/></ibutton>)"));
    auto* button = dynamic_cast<MouseGroupIButton*>(recording->FindComponent("B"));
    ASSERT_NE(button, nullptr);
    WithMouseOverGroup::MouseOverListener* group = button->GetFeature().GetListener();
    ASSERT_NE(group, nullptr);
    const juce::MouseEvent e = MouseAt(*button);
    // The group callbacks are called directly, so the hover state is tested without a real pointer
    // or window.
    group->OnMouseEnterGroup(e);
    EXPECT_TRUE(button->IsHovered());
    group->OnMouseExitGroup(e);
    EXPECT_FALSE(button->IsHovered());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

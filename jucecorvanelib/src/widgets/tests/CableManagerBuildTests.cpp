// The cable manager and its jacks built by the UI builder from a GUI file:
// the widget factory's rows, the sub-menu children left to the manager, and
// the jacks found after the children are built.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableManager.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

TEST_F(BuilderTest, AGuiFileBuildsTheManagerWithItsJacksAndMenus)
{
    // Both parameters offer the same three values, and their positions (None 0, Osc 1, Noise 2)
    // are the indexes that outputs and bypass refer to.
    MakeBuilder().items = {{1, {"None", "Osc", "Noise"}}, {2, {"None", "Osc", "Noise"}}};
    ASSERT_TRUE(Build(Gui(R"(
      <cablemanager title="CM" x="0" y="0" w="300" h="200" nb-inputs="2" nb-outputs="2" none-index="0">
        <multiple_params param="1"/><multiple_params param="2"/>
        <input-submenu title="Inputs" display-order="1_0"/>
        <component title="Panel" x="10" y="10" w="100" h="100">
          <cableinput title="CM In 1" x="0" y="0" w="12" h="12" param="2" none-index="0" bypass-index="1"/>
          <cableinput title="CM In 2" x="0" y="40" w="12" h="12" param="1"/>
        </component>
        <cableoutput title="CM Out 1" x="200" y="10" w="12" h="12" out-target="Noise" cable-color="FF00FF00"/>
        <cableoutput title="CM Out 2" x="200" y="40" w="12" h="12" out-target="Osc"/>
      </cablemanager>)")))
        << Error();
    auto* manager = dynamic_cast<CableManager*>(Find("CM"));
    ASSERT_NE(manager, nullptr);
    // Inputs are indexed by the order of the multiple_params children, not by title or position in
    // the file. "CM In 1" names parameter 2, the second in that list, so it is input 1, and "CM In
    // 2" is input 0.
    EXPECT_EQ(manager->GetInput(1), Find("CM In 1"));
    EXPECT_EQ(manager->GetInput(0), Find("CM In 2"));
    // Outputs are indexed by where their target stands in the parameter's values: "Noise" is value
    // 2 and "Osc" value 1, whatever number the title carries.
    EXPECT_EQ(manager->GetOutput(2), Find("CM Out 1"));
    EXPECT_EQ(manager->GetOutput(1), Find("CM Out 2"));
    EXPECT_EQ(dynamic_cast<CableOutput*>(Find("CM Out 1"))->GetCableColour(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(dynamic_cast<CableInput*>(Find("CM In 1"))->GetBypassIndex(), 1);
    // The input-submenu child is not a widget of its own; it reaches the manager as an entry of
    // its sub-menu list.
    ASSERT_EQ(manager->GetInputSubMenus().size(), 1u);
    // The cable thickness comes from the jacks, which are 12 wide here.
    EXPECT_EQ(manager->GetCurrentCable().GetStyle().GetThickness(), 12);
}

TEST_F(BuilderTest, CountsAndIndexesThatAreNotWholeNumbersInRangeRefuseTheFile)
{
    presetManager.paramIds = {1, 2};
    struct Case
    {
        std::string manager; // the manager's count and index attributes
        std::string jack;    // the first input's index attributes
        // A part of the error text that identifies which value was refused and why.
        std::string message;
    };
    // Each case spoils one attribute and keeps the others valid, so the refusal can be traced to
    // it. The count of 3 is a proper number but exceeds the two parameters listed, and the forty
    // nines are all digits but do not fit an index.
    const std::vector<Case> cases{
        {R"(nb-inputs="2abc" nb-outputs="2" none-index="0")", "", "2abc"},
        {R"(nb-inputs="" nb-outputs="2" none-index="0")", "", "Unexpected end"},
        {R"(nb-inputs="2" nb-outputs="nan" none-index="0")", "", "Unknown constant: nan"},
        {R"(nb-inputs="2" nb-outputs="1e40" none-index="0")", "", "1e40"},
        {R"(nb-inputs="3" nb-outputs="2" none-index="0")", "", "attribute nb-inputs too big: 3 (max 2)"},
        {R"(nb-inputs="2" nb-outputs="2" none-index="-3")", "", "attribute none-index out of range: -3.000000"},
        {R"(nb-inputs="2" nb-outputs="2" none-index="0")", R"(bypass-index="0x1G")", "0x1G"},
        {R"(nb-inputs="2" nb-outputs="2" none-index="0")", R"(none-index=")" + std::string(40, '9') + "\"",
         "attribute none-index too big"},
    };
    for (const Case& c : cases)
    {
        // Every case gets a new builder, so neither components nor an error text left by the
        // previous refusal can satisfy the checks.
        builder.reset();
        MakeBuilder().items = {{1, {"None", "Osc", "Noise"}}, {2, {"None", "Osc", "Noise"}}};
        EXPECT_FALSE(Build(Gui(R"(<cablemanager title="CM" x="0" y="0" w="300" h="200" )" + c.manager + R"(>
            <multiple_params param="1"/><multiple_params param="2"/>
            <cableinput title="CM In 1" x="0" y="0" w="12" h="12" param="2" )" + c.jack + R"(/>
            <cableinput title="CM In 2" x="0" y="40" w="12" h="12" param="1"/>
          </cablemanager>)")))
            << c.manager << " " << c.jack;
        // The error must name the GUI file as well as the bad value, so that whoever edits the
        // file can find it.
        EXPECT_NE(Error().find("gui_xml/main.xml"), std::string::npos) << Error();
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    }
}

TEST_F(BuilderTest, BoundInputJacksShowTheirParametersHoverHelp)
{
    MakeBuilder().items = {{1, {"None", "Osc", "Noise"}}, {2, {"None", "Osc", "Noise"}}};
    // The two inputs show both outcomes: "CM In 1" leaves param-tooltip out and is registered by
    // default, while "CM In 2" opts out with 0. A message manager is declared in the shared
    // components.
    ASSERT_TRUE(Build(Gui(R"(
      <cablemanager title="CM" x="0" y="0" w="300" h="200" nb-inputs="2" nb-outputs="1" none-index="0">
        <multiple_params param="1"/><multiple_params param="2"/>
        <cableinput title="CM In 1" x="0" y="0" w="12" h="12" param="2"/>
        <cableinput title="CM In 2" x="0" y="40" w="12" h="12" param="1" param-tooltip="0"/>
        <cableoutput title="CM Out 1" x="200" y="10" w="12" h="12" out-target="Osc"/>
      </cablemanager>)",
                          "<sharedcomponents><messagemanager/></sharedcomponents>")))
        << Error();
    auto* in1 = dynamic_cast<CableInput*>(Find("CM In 1"));
    ASSERT_NE(in1, nullptr);
    EXPECT_EQ(in1->GetParamId(), 2);
    // The jack reports the parameter both directly and through index 0, so code that goes by index
    // finds the same id 2.
    EXPECT_EQ(in1->GetParamIdFromIdx(0), 2) << "bound to the cable's parameter";
    const auto* tooltips = dynamic_cast<const ParamTooltipManager*>(builder->GetContext().paramTooltipManager);
    ASSERT_NE(tooltips, nullptr);
    // The registry is keyed by component, so a count of 1 or 0 tells whether this very jack has
    // hover help.
    EXPECT_EQ(tooltips->GetRegistry().count(in1), 1u);
    EXPECT_EQ(tooltips->GetRegistry().count(Find("CM In 2")), 0u) << "param-tooltip 0";
    EXPECT_EQ(tooltips->GetRegistry().count(Find("CM Out 1")), 0u) << "an output names no parameter";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

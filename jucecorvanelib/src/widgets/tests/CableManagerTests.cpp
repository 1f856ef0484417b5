// The cable manager on component trees built in memory (no display): the
// connection encoding and drawing, loading errors, mouse patching with its
// undo step, the jack menus and the simulation timer.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/widgets/tests/CableManagerFixture.h"

#include "testsupport/ExceptionMessage.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Corvane::Test::MessageOf;
using ::testing::HasSubstr;

juce::Point<int> Rounded(const CableRopePoint& point)
{
    // Rope points hold fractional coordinates, while the jack centres they are compared with are
    // whole pixels.
    return point.mPosition.roundToInt();
}

/** The toolkit's shading of a colour, to tell which output a cable took. */
juce::Colour ShadeOf(juce::Colour colour)
{
    // The expected colour goes through a style of its own, so both sides of a comparison have had
    // the same shading applied at the same level of 200.
    CableStyle style("probe");
    style.SetColour(colour);
    return style.GetShade(200);
}

// -- Encoding and drawing ------------------------------------------------------------------

TEST_F(CableFixture, AnIndexAboveNoneDrawsACableInItsOutputsColourFromCentreToCentre)
{
    Build();
    Load();
    // Index 0 is the manager's none index, so the input counts as unconnected and its cable stays
    // hidden.
    Connect(0, 0);
    EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible());

    generator.params[101].value = 0.5f; // index 2, "Noise": "CM Out 2"
    // Goes through the view update that a controller would trigger, not through the fixture's
    // Connect. With five values the steps are quarters, so 0.5 × 4 gives index 2.
    manager->UpdateViewFromModel(101);
    const CableRope& cable = *manager->GetCable(0);
    ASSERT_TRUE(cable.GetStyle().isVisible());
    EXPECT_EQ(cable.GetStyle().getName(), "Cable Input 1");
    EXPECT_EQ(cable.GetStyle().GetShade(200), ShadeOf(kOutputColours[1]));
    // Inputs panel (30, 40) > inner (10, 10) > jack (20, 10), 21 wide: centre + 10.
    EXPECT_EQ(Rounded(cable.GetPoints().front()), juce::Point<int>(70, 70));
    // Outputs panel (330, 40) > jack (40, 80).
    EXPECT_EQ(Rounded(cable.GetPoints().back()), juce::Point<int>(380, 130));
    // The manager's own centre calculation has to agree with the cable's end: 330 + 40 + 10 = 380
    // across and 40 + 80 + 10 = 130 down, where 10 is 21 / 2 rounded down.
    EXPECT_EQ(Centre(*outputs[1]), juce::Point<int>(380, 130));
}

TEST_F(CableFixture, IndicesAreWrittenOverTheValueCount)
{
    Build();
    Load();
    // Menu ids carry the value index on top of kEntryItemBase. Index 3 of the values 0 to 4 is
    // written as 3 / 4 = 0.75.
    manager->ApplyInputMenuResult(0, CableManager::kEntryItemBase + 3);
    EXPECT_EQ(Writes(), (std::vector<std::pair<int, float>>{{101, 0.75f}}));
    EXPECT_TRUE(generator.values.back().notify);

    // Outside the values nothing is written.
    generator.values.clear();
    // The last valid index is 4, so 5 is dropped instead of being written as 1.25.
    manager->ApplyInputMenuResult(0, CableManager::kEntryItemBase + 5);
    EXPECT_TRUE(Writes().empty());

    // With a single value there are no steps to divide by, so the write has to be a plain 0. The
    // parameter starts at 1 so that the choice is a real change.
    NotifyingGenerator single;
    single.params[7] = MakeParam("Single", {"None"});
    single.params[7].value = 1.0f;
    CableManager one("One", &single, {7}, 1, 0, 0, settings);
    one.ApplyInputMenuResult(0, CableManager::kEntryItemBase + 0);
    ASSERT_EQ(single.values.size(), 1u);
    EXPECT_EQ(single.values[0].value, 0.0f);

    NotifyingGenerator product;
    std::vector<std::string> sources(160);
    for (std::size_t i = 0; i < sources.size(); ++i)
        sources[i] = "Source " + std::to_string(i);
    product.params[9] = MakeParam("Cable_IN", sources);
    CableManager big("Big", &product, {9}, 1, 0, 0, settings);
    // Each index is stored as a float fraction of 159 and read back. Many of these fractions are
    // not exact, so reading must round to the nearest index: a result just under i would become i
    // − 1 if it were cut off.
    for (int i = 0; i < 160; ++i)
    {
        big.ApplyInputMenuResult(0, CableManager::kEntryItemBase + i);
        ASSERT_EQ(big.GetCurrentIndex(0), i);
    }
}

TEST_F(CableFixture, AHiddenJackHidesItsCableWithoutWritingWhileTheManagerIsNotShowing)
{
    Build();
    Load();
    Connect(0, 1);
    Connect(1, 2);
    // The rest of the test depends on this: the tree has no window, so the manager is not showing,
    // and hiding a jack may then change only the drawing.
    ASSERT_FALSE(manager->isShowing());
    inputs[0]->setVisible(false);
    // Input 1 is connected to index 2, which is "CM Out 2", so its cable disappears because of its
    // output. Cable 0 disappears because of its input.
    outputsPanel->FindChildRecursive("CM Out 2", false)->setVisible(false);
    EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible());
    EXPECT_FALSE(manager->GetCable(1)->GetStyle().isVisible());
    EXPECT_TRUE(Writes().empty());
    // The connection itself is kept, which is why the cable can come back as soon as the jack is
    // visible again.
    EXPECT_EQ(IndexOf(0), 1);

    inputs[0]->setVisible(true);
    EXPECT_TRUE(manager->GetCable(0)->GetStyle().isVisible());
}

TEST_F(CableFixture, JacksTakeThePositionOfTheirOwnParameterAndTheFirstJacksWidth)
{
    Build();
    // The parameters are swapped before Load, which is where the manager pairs jacks with them.
    // "CM In 2" then stands for input 0 and "CM In 1" for input 1.
    inputs[0]->SetParamId(102);
    inputs[1]->SetParamId(101);
    // This jack now belongs to input index 0, so its width of 12 sets the thickness of all the
    // cables, even though the other jacks are 21 wide.
    inputs[1]->setSize(12, kJack); // input index 0
    Load();
    Connect(0, 1);
    Connect(1, 1);
    EXPECT_EQ(manager->GetCable(0)->GetStyle().getName(), "Cable Input 2");
    // The cable starts at the jack that carries its parameter, not at the jack with the matching
    // number in its title.
    EXPECT_EQ(Rounded(manager->GetCable(0)->GetPoints().front()), Centre(*inputs[1]));
    EXPECT_EQ(Rounded(manager->GetCable(1)->GetPoints().front()), Centre(*inputs[0]));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(manager->GetCable(k)->GetStyle().GetThickness(), 12);
    EXPECT_EQ(manager->GetCurrentCable().GetStyle().GetThickness(), 12);
}

TEST_F(CableFixture, OutputsPastNbOutputsAndValuesWithoutOutputAreSafe)
{
    Build(); // 3 outputs at value positions 1-3: "LFO" sits at position 3
    Load();
    // The manager has three outputs, yet index 3 is valid: index 0 is none, so the outputs take
    // the positions 1 to 3.
    Connect(0, 3);
    EXPECT_TRUE(manager->GetCable(0)->GetStyle().isVisible());
    Connect(1, 4); // "Env" has no output
    EXPECT_FALSE(manager->GetCable(1)->GetStyle().isVisible());
    // Dragging out of it starts an unconnected cable in the neutral colour.
    Drag(*inputs[1], {200, 200});
    // Although the parameter holds value 4, there is no cable to lift, so the drag begins like one
    // from an input at none.
    EXPECT_EQ(manager->GetDragState(), CableManager::kFromUnconnectedInput);
    // No output supplies a colour here, so the dragged cable is grey.
    EXPECT_EQ(manager->GetCurrentCable().GetStyle().GetShade(200), ShadeOf(juce::Colour(0xFF808080u)));
}

// -- Loading ------------------------------------------------------------------------------

TEST_F(CableFixture, JackAndParameterMismatchesAreRejectedWithTheirMessages)
{
    // Deletes a named jack from its panel and may put another component in its place. It runs
    // between Build and loading, because loading is what looks the jacks up and checks them.
    const auto replace = [this](const std::string& panel, const std::string& name, SmartComponent* by) {
        SmartComponent* parent = manager->FindChildRecursive(panel, true);
        parent->DeleteNamedChild(parent->FindChildRecursive(name, false));
        if (by != nullptr)
            Add(*parent, by);
    };
    // The first two cases share a message on purpose: a component with the right name but the
    // wrong type counts as not found, just like a jack that does not exist.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[&] { replace("Inner", "CM In 2", nullptr); }, "Cable Manager - Cable input not found: CM In 2"},
        {[&] { replace("Inner", "CM In 2", new SmartComponent("CM In 2")); },
         "Cable Manager - Cable input not found: CM In 2"},
        {[&] { replace("Outputs", "CM Out 3", nullptr); }, "Cable Manager - Cable output not found: CM Out 3"},
        {[&] { inputs[0]->SetParamId(999); },
         "Cable Manager - Param id for cable input: CM In 1 not found in the cable manager param list"},
        {[&] { replace("Outputs", "CM Out 1", new CableOutput("CM Out 1", "X")); },
         "Cable Manager - Target : X, for cable ouput: CM Out 1 not found in the cable manager out target list"},
    };
    for (const auto& [change, message] : cases)
    {
        // Makes a new root for each case, which also removes the tree that the previous case had
        // altered.
        SetUp();
        // Build appends to these vectors, and after the new root their old pointers no longer
        // refer to living jacks.
        inputs.clear();
        outputs.clear();
        Build();
        change();
        EXPECT_EQ(MessageOf([&] { manager->UpdateAfterChildrenLoading(); }), message);
    }
}

TEST_F(CableFixture, ParametersMustMatchTheInputsAndTheFirstParametersValues)
{
    // Four parameters are given for five inputs. The constructor itself refuses, before any jack
    // is involved.
    EXPECT_EQ(MessageOf([&] { CableManager("CM", &generator, {101, 102, 103, 104}, 5, 3, 0, settings); }),
              "Cable Manager - The number of cable inputs does not match the number of parameters");

    // Four values against the first parameter's five. One index has to mean the same source for
    // every input, so the lists must agree.
    generator.params[102].items = {"None", "A", "B", "C"};
    EXPECT_EQ(MessageOf([&] { CableManager("CM", &generator, {101, 102, 103, 104}, 4, 3, 0, settings); }),
              "Cable Manager - The cable parameter Input 2 does not have the values of the first cable parameter");

    // Without items the parameter has no list of values, so it is refused as not discrete.
    generator.params[102].items.clear();
    EXPECT_THAT(MessageOf([&] { CableManager("CM", &generator, {101, 102, 103, 104}, 4, 3, 0, settings); }),
                HasSubstr("The parameter Input 2(attached to CM) should be discrete but isn't"));
}

TEST_F(CableFixture, SubMenuDisplayOrdersAreCheckedAgainstInputsAndValues)
{
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back("V" + std::to_string(i));
    for (int id : {101, 102, 103, 104})
        generator.params[id].items = ten;
    // Four inputs and ten values give the two kinds of menu different limits: input orders may use
    // 0 to 3, output orders 0 to 9.
    CableManager cm("CM", &generator, {101, 102, 103, 104}, 4, 3, 0, settings);

    try
    {
        cm.AddInputSubMenu("Ins", "0_7");
        ADD_FAILURE() << "an index past the inputs loads";
    }
    catch (const CException& e)
    {
        // The exception is caught by hand because two texts are checked: Message() is the bare
        // message, while what() also names the function that threw it.
        EXPECT_EQ(e.Message(), "display-order 0_7 attribute on component CM out of order for indexParam 7");
        EXPECT_THAT(e.what(), HasSubstr("Corvane::JuceCorvaneLib::CableManager::AddInputSubMenu"));
    }
    // Every index here is valid by itself, but five entries are more than the four inputs.
    EXPECT_EQ(MessageOf([&] { cm.AddInputSubMenu("Ins", "0_1_2_3_0"); }),
              "display-order 0_1_2_3_0 attribute on component CM not well formed (idxVstX_idxVstY_...)");
    // Six entries pass although the manager has three outputs, since the limit for output menus is
    // the number of values.
    EXPECT_NO_THROW(cm.AddOutputSubMenu("Outs", "1_2_3_4_5_6"));
    // Eleven entries for ten values. The next case has a single entry, but 10 is one past the last
    // index 9, so it gets the other message.
    EXPECT_EQ(MessageOf([&] { cm.AddOutputSubMenu("Outs", "0_1_2_3_4_5_6_7_8_9_1"); }),
              "display-order 0_1_2_3_4_5_6_7_8_9_1 attribute on component CM not well formed (idxVstX_idxVstY_...)");
    EXPECT_EQ(MessageOf([&] { cm.AddOutputSubMenu("Outs", "10"); }),
              "display-order 10 attribute on component CM out of order for indexParam 10");
    EXPECT_EQ(MessageOf([&] { cm.AddInputSubMenu("Ins", "a_1"); }),
              "display-order a_1 attribute on component CM not well formed (idxVstX_idxVstY_...)");
    EXPECT_EQ(MessageOf([&] { cm.AddInputSubMenu("Ins", "0_1x"); }),
              "display-order 0_1x attribute on component CM not well formed (idxVstX_idxVstY_...)")
        << "once read as 0_1";
    // Of the output orders tried, just the accepted one has left a menu behind; a refused order
    // adds nothing.
    ASSERT_EQ(cm.GetOutputSubMenus().size(), 1u);
    EXPECT_EQ(cm.GetOutputSubMenus()[0].entries.size(), 6u);
}

TEST_F(CableFixture, TheElementGivesParametersCountsSettingsAndSubMenus)
{
    const Corvane::JuceCorvaneLib::Test::XmlText xml(R"(<r>
      <style title="Styled" display-order="2_1"/>
      <cablemanager predefined-style="S" nb-inputs="4" nb-outputs="3" none-index="0" gravity="250"
                    finger_active="false" mass="0.5">
        <multiple_params param="101"/><multiple_params param="102"/>
        <multiple_params param="103"/><multiple_params param="104"/>
        <input-submenu title="First" display-order="3_1_2"/>
        <input-submenu/>
        <input-submenu title="Only title"/>
        <output-submenu title="Out"/>
      </cablemanager>
      <cablemanager nb-inputs="1" none-index="0"><multiple_params param="101"/></cablemanager>
      <cablemanager nb-inputs="1" nb-outputs="1" none-index="0" finger_active="yes"><multiple_params param="101"/></cablemanager>
    </r>)");
    DeclarativeUI::SShared context;
    context.SetSyntaxVersion(2);
    context.controllerGenerator = &generator;
    context.styles["S"] = &xml.At("style");
    // The style is found by name, and the managers are reached from it as its following siblings,
    // so the order of the elements in the text matters.
    XmlNode* node = XMLUtils::NextSiblingElement(xml.At("style"));
    auto built = CableManager::Create(*node, "CM", context);
    auto& cm = dynamic_cast<CableManager&>(*built);
    EXPECT_EQ(cm.GetParamCount(), 4u);
    EXPECT_EQ(cm.GetSettings().mGravity, 250.0);
    EXPECT_EQ(cm.GetSettings().mMass, 0.5);
    EXPECT_FALSE(cm.GetSettings().mFingerActive);
    // The element does not set this one, so it shows that a setting left out keeps its default.
    EXPECT_EQ(cm.GetSettings().mSpringStrength, 15.0);
    // The style stands in for what a sub-menu child lacks.
    ASSERT_EQ(cm.GetInputSubMenus().size(), 3u);
    EXPECT_EQ(cm.GetInputSubMenus()[0].title, "First");
    // The bare child takes both title and order from the style. The next one has its own title and
    // takes only the order "2_1", hence its two entries.
    EXPECT_EQ(cm.GetInputSubMenus()[1].title, "Styled");
    EXPECT_EQ(cm.GetInputSubMenus()[2].entries.size(), 2u);
    EXPECT_EQ(cm.GetOutputSubMenus().size(), 1u);

    XmlNode* missing = XMLUtils::NextSiblingElement(*node);
    EXPECT_EQ(MessageOf([&] { CableManager::Create(*missing, "CM", context); }),
              "Attribute (nb-outputs) required not defined");
    // "yes" is not accepted as a boolean and is reported, instead of being taken as false.
    EXPECT_THAT(MessageOf([&] { CableManager::Create(*XMLUtils::NextSiblingElement(*missing), "CM", context); }),
                HasSubstr("Invalid argument for attribute finger_active"));
}

TEST_F(CableFixture, JacksReadTheirAttributesFromNodeAndStyle)
{
    const Corvane::JuceCorvaneLib::Test::XmlText xml(R"(<r>
      <style none-index="2" cable-color="FF112233" out-target="Styled"/>
      <cableinput param="101" predefined-style="S" bypass-index="3"/>
      <cableinput/>
      <cableoutput predefined-style="S" out-target="${T}"/>
      <cableoutput predefined-style="S"/>
      <cableinput param="101" bypass-index="3x"/>
    </r>)");
    DeclarativeUI::SShared context;
    context.SetSyntaxVersion(2);
    context.controllerGenerator = &generator;
    context.styles["S"] = &xml.At("style");
    context.AddStringConstant("T", "Noise", false);
    XmlNode* in = XMLUtils::NextSiblingElement(xml.At("style"));
    auto input = CableInput::Create(*in, "CM In 1", context);
    auto& jack = dynamic_cast<CableInput&>(*input);
    EXPECT_EQ(jack.GetParamId(), 101);
    // The none index comes from the style, while the bypass index below comes from the element
    // itself.
    EXPECT_EQ(jack.GetNoneIndex(), 2);
    EXPECT_EQ(jack.GetBypassIndex(), 3);
    XmlNode* bare = XMLUtils::NextSiblingElement(*in);
    auto plain = CableInput::Create(*bare, "CM In 2", context);
    // Without element attribute or style, −1 stands for an index that was not given.
    EXPECT_EQ(dynamic_cast<CableInput&>(*plain).GetNoneIndex(), -1);
    EXPECT_EQ(dynamic_cast<CableInput&>(*plain).GetBypassIndex(), -1);

    XmlNode* out = XMLUtils::NextSiblingElement(*bare);
    auto output = CableOutput::Create(*out, "CM Out 1", context);
    // The target is read with its ${T} constant replaced, and the element's value is used although
    // the style has one as well. The colour below comes from the style.
    EXPECT_EQ(dynamic_cast<CableOutput&>(*output).GetOutTarget(), "Noise");
    EXPECT_EQ(dynamic_cast<CableOutput&>(*output).GetCableColour(), juce::Colour(0xFF112233u));
    XmlNode* unstyled = XMLUtils::NextSiblingElement(*out);
    // The style does define out-target, but that is not enough: the attribute is required on the
    // element itself.
    EXPECT_EQ(MessageOf([&] { CableOutput::Create(*unstyled, "CM Out 2", context); }),
              "Attribute (out-target) required not defined");
    EXPECT_THAT(MessageOf([&] { CableInput::Create(*XMLUtils::NextSiblingElement(*unstyled), "CM In 3", context); }),
                HasSubstr("3x")) << "not its leading number";
}

// -- Mouse patching -------------------------------------------------------------------------

using Writes_t = std::vector<std::pair<int, float>>;

// One place to let go of a lifted cable and the parameter writes that the whole gesture must
// produce, in order.
struct DropCase
{
    const char* label;
    /** Where the drop lands, in manager coordinates. */
    std::function<juce::Point<int>()> at;
    Writes_t writes;
};

TEST_F(CableFixture, LiftingAConnectedInputMovesItWhereItIsDroppedInOneUndoStep)
{
    Build();
    Load();
    // A child that covers part of the jack. A drop on it must still count as a drop on the jack.
    auto* label = Add(*inputs[2], new SmartComponent("label"), {0, 0, 10, 10});
    const std::vector<DropCase> cases{
        {"back on itself", [this] { return Centre(*inputs[0]); }, {{101, 0.0f}, {101, 0.5f}}},
        {"empty space", [] { return juce::Point<int>(270, 10); }, {{101, 0.0f}}},
        {"on In 3", [this] { return Centre(*inputs[2]); }, {{101, 0.0f}, {103, 0.5f}}},
        {"on In 3's label", [this, label] { return Centre(*label) - juce::Point<int>(2, 2); },
         {{101, 0.0f}, {103, 0.5f}}},
    };
    for (const DropCase& test : cases)
    {
        // Restores the same start for each case, input 0 on value 2 and input 2 at none, because
        // the previous drop may have moved the connection. The logs are cleared afterwards, so
        // they hold this gesture alone.
        Connect(0, 2);
        Connect(2, 0);
        generator.values.clear();
        generator.undo.calls.clear();
        Drag(*inputs[0], {200, 200});
        // The first drag of a connected input lifts its cable: the parameter goes to 0 at once,
        // the input's own cable is hidden, and the manager's current cable is drawn in its place.
        EXPECT_EQ(manager->GetDragState(), CableManager::kLiftedInput) << test.label;
        EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible()) << test.label;
        EXPECT_TRUE(manager->GetCurrentCable().GetStyle().isVisible()) << test.label;
        // A second move during the same gesture must not lift again, or another write of 0 and
        // another Begin would show up in the logs.
        Drag(*inputs[0], {210, 220});
        Release(*inputs[0], test.at());
        // The lift accounts for the leading {101, 0}. A drop on an input then writes index 2 as 2
        // / 4 = 0.5 to that input, and a drop on empty space writes nothing more, which leaves the
        // input disconnected.
        EXPECT_EQ(Writes(), test.writes) << test.label;
        // Both writes lie between one Begin and one End, so a single undo takes back the whole
        // move.
        EXPECT_EQ(generator.undo.calls, (std::vector<std::string>{"Begin(,true)", "End(false)"})) << test.label;
        EXPECT_EQ(manager->GetDragState(), CableManager::kIdle) << test.label;
        EXPECT_FALSE(manager->GetCurrentCable().GetStyle().isVisible()) << test.label;
    }
}

TEST_F(CableFixture, DraggingOutOfAnOutputConnectsTheInputItLandsOnWithoutUndoStep)
{
    Build();
    Load();
    Drag(*outputs[1], {300, 300});
    EXPECT_EQ(manager->GetDragState(), CableManager::kFromOutput);
    EXPECT_EQ(Rounded(manager->GetCurrentCable().GetPoints().front()), Centre(*outputs[1]));
    Release(*outputs[1], Centre(*inputs[3]));
    // The written value comes from the output and the parameter from the input: "CM Out 2" stands
    // for index 2, so input 3 (id 104) gets 0.5.
    EXPECT_EQ(Writes(), (Writes_t{{104, 0.5f}}));
    EXPECT_TRUE(manager->GetCable(3)->GetStyle().isVisible());

    generator.values.clear();
    Drag(*outputs[1], {300, 300});
    // Two outputs cannot be joined, so this drop writes nothing. The undo log has not been cleared
    // since Load, so the check below covers both gestures.
    Release(*outputs[1], Centre(*outputs[0]));
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(generator.undo.calls.empty());
}

TEST_F(CableFixture, AnUnconnectedInputDroppedOnAnOutputConnectsToIt)
{
    Build();
    Load();
    Drag(*inputs[1], {300, 300});
    EXPECT_EQ(manager->GetDragState(), CableManager::kFromUnconnectedInput);
    EXPECT_EQ(Rounded(manager->GetCurrentCable().GetPoints().front()), Centre(*inputs[1]));
    Release(*inputs[1], Centre(*outputs[2]));
    // A gesture that starts at an input writes 0 first even when it was not connected. The drop
    // then writes the output's index 3 as 0.75.
    EXPECT_EQ(Writes(), (Writes_t{{102, 0.0f}, {102, 0.75f}}));
}

TEST_F(CableFixture, RightButtonDragsAndOpenGroupsChangeTheGestureAsTheyShould)
{
    Build();
    Load();
    DeclarativeUI::Test::SignalRecorder draggedY(*manager, "ComponentDraggedY");

    Connect(0, 2);
    generator.values.clear();
    Drag(*inputs[0], {200, 200}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(manager->GetDragState(), CableManager::kIdle);
    // The right button is ignored altogether: no cable is lifted, no value is written, and the
    // drag signal is not emitted either.
    EXPECT_EQ(draggedY.Count(), 0u);
    EXPECT_TRUE(Writes().empty());

    // With a group already open, the gesture writes as usual but neither begins nor ends a step,
    // so its changes stay in the surrounding group.
    generator.undo.groupOpen = true;
    Drag(*inputs[0], {200, 200});
    Release(*inputs[0], Centre(*inputs[0]));
    EXPECT_EQ(Writes(), (Writes_t{{101, 0.0f}, {101, 0.5f}}));
    EXPECT_TRUE(generator.undo.calls.empty());
    // The signal carries the position in the manager's coordinates, 200, and not the position
    // within the jack. The earlier right-button drag has added nothing.
    EXPECT_EQ(draggedY.Values(), std::vector<std::string>{"200"});
}

TEST_F(CableFixture, TheFreeEndFollowsTheMouseWithTheInteriorSpreadAlongIt)
{
    Build();
    Load();
    Drag(*outputs[0], {300, 300});
    // Copied, because the next drag moves the very points that the getter refers to.
    const std::vector<CableRopePoint> before = manager->GetCurrentCable().GetPoints();
    Drag(*outputs[0], {339, 261});
    const std::vector<CableRopePoint>& after = manager->GetCurrentCable().GetPoints();
    EXPECT_EQ(after.front().mPosition, before.front().mPosition);
    for (std::size_t i : {1u, 13u, 38u})
    {
        // The free end moves by (39, −39) and the rope has 40 points, so point i moves by i / 39
        // of that: point 13 goes 13 right and 13 up, and point 0 stays on the jack.
        EXPECT_DOUBLE_EQ(after[i].mPosition.x, before[i].mPosition.x + 39.0 * static_cast<double>(i) / 39.0);
        EXPECT_DOUBLE_EQ(after[i].mPosition.y, before[i].mPosition.y - 39.0 * static_cast<double>(i) / 39.0);
    }
    EXPECT_EQ(Rounded(after.back()), juce::Point<int>(339, 261));
}

TEST_F(CableFixture, AGestureCutShortStillClosesItsUndoStep)
{
    // The gesture is ended without a mouse release in two ways: by deleting the whole tree, or
    // only the jack being dragged.
    for (const bool deleteManager : {true, false})
    {
        SetUp();
        inputs.clear();
        outputs.clear();
        Build();
        Load();
        Connect(0, 2);
        generator.values.clear();
        generator.undo.calls.clear();
        Drag(*inputs[0], {200, 200});
        if (deleteManager)
            root.reset();
        else
        {
            inputsPanel->FindChildRecursive("Inner", false)->DeleteNamedChild(inputs[0]);
            // Deleting the dragged jack ends the gesture immediately. The bounds update that
            // follows must then cope with the input that has no jack.
            EXPECT_EQ(manager->GetDragState(), CableManager::kIdle);
            manager->UpdateChildrenBounds();
        }
        // Only the write of the lift is there. Cutting the gesture short does not restore the old
        // connection, but the undo step opened for it is still closed.
        EXPECT_EQ(Writes(), (Writes_t{{101, 0.0f}}));
        EXPECT_EQ(generator.undo.calls, (std::vector<std::string>{"Begin(,true)", "End(false)"}));
    }
}

// -- Menus ------------------------------------------------------------------------------------

struct MenuLine
{
    int id;
    std::string text;
    bool enabled;
    bool ticked;
    // Nesting level, 0 for the top menu, so that an entry can be told apart from one with the same
    // text in a sub-menu.
    int depth;
    bool operator==(const MenuLine& o) const
    {
        return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked && depth == o.depth;
    }
};

// Lets the test framework print a line readably when a comparison of menus fails.
std::ostream& operator<<(std::ostream& out, const MenuLine& l)
{
    return out << "{" << l.id << ", " << l.text << ", " << l.enabled << ", " << l.ticked << ", " << l.depth << "}";
}

/** Headers read as id −1, separators as id −2, sub-menus as id 0. */
void Flatten(const juce::PopupMenu& menu, int depth, std::vector<MenuLine>& lines)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        // Headers and separators are sorted out first and get negative ids of their own, so they
        // cannot be mistaken for a sub-menu's 0 or an entry's id.
        const int id = item.isSectionHeader ? -1 : (item.isSeparator ? -2 : item.itemID);
        lines.push_back({id, item.text.toStdString(), item.isEnabled, item.isTicked, depth});
        // A sub-menu's entries directly follow its own line, one level deeper, so the flat list
        // keeps the order seen on screen.
        if (item.subMenu != nullptr)
            Flatten(*item.subMenu, depth + 1, lines);
    }
}

std::vector<MenuLine> Lines(const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    Flatten(menu, 0, lines);
    return lines;
}

TEST_F(CableFixture, ADeletedJackLeavesItsTableEntryEmptyAndEverythingElseWorking)
{
    Build();
    Load();
    Connect(0, 2);
    Connect(1, 1);
    // Removes the output end of cable 0 and, in the next line, the input end of cable 1, so that
    // each kind of gap is covered.
    outputsPanel->DeleteNamedChild(outputs[1]);
    inputsPanel->FindChildRecursive("Inner", false)->DeleteNamedChild(inputs[1]);
    EXPECT_EQ(manager->GetOutput(2), nullptr);
    EXPECT_EQ(manager->GetInput(1), nullptr);
    manager->UpdateChildrenBounds();
    EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible());
    EXPECT_FALSE(manager->GetCable(1)->GetStyle().isVisible());
    // The title comes from the parameter and not from the jack, so the menu can still be built.
    EXPECT_EQ(Lines(manager->BuildInputMenu(1)).front().text, "Input 2");
    manager->ApplyInputMenuResult(1, CableManager::kRemoveItem);
    manager->ApplyOutputMenuResult(2, CableManager::kRemoveItem);
    // Removing through the deleted output still disconnects input 0, which was on it. Removing at
    // the deleted input writes nothing, although its parameter was at value 1.
    EXPECT_EQ(Writes(), (Writes_t{{101, 0.0f}}));
    Drag(*outputs[0], {300, 300});
    Release(*outputs[0], Centre(*inputs[0]));
    // The remaining jacks can still be patched: "CM Out 1" stands for value 1.
    EXPECT_EQ(IndexOf(0), 1);
}

TEST_F(CableFixture, AnOutputsMenuListsInputsAndRemovesItsConnections)
{
    Build();
    manager->AddInputSubMenu("Ins", "2_0");
    Load();
    // The entries follow the display order "2_0", and their ids are 10 plus the input's index.
    // Nothing is connected to the output yet, so there is no removal item.
    EXPECT_EQ(Lines(manager->BuildOutputMenu(2)),
              (std::vector<MenuLine>{{-1, "Noise", true, false, 0},
                                     {0, "Ins", true, false, 0},
                                     {12, "Input 3", true, false, 1},
                                     {10, "Input 1", true, false, 1}}));
    Connect(0, 2);
    Connect(2, 2);
    // This input is on another output, so the removal below must leave it alone.
    Connect(3, 1);
    const std::vector<MenuLine> connected = Lines(manager->BuildOutputMenu(2));
    ASSERT_EQ(connected.size(), 6u);
    EXPECT_EQ(connected[4].id, -2);
    EXPECT_EQ(connected[5], (MenuLine{2, "Remove Connections", true, false, 0}));
    manager->MakeMenuCallback(outputs[1])(CableManager::kRemoveItem);
    // One choice writes none to each input that was on this output, 0 and 2, and to no other.
    EXPECT_EQ(Writes(), (Writes_t{{101, 0.0f}, {103, 0.0f}}));

    generator.values.clear();
    manager->MakeMenuCallback(outputs[1])(CableManager::kEntryItemBase + 1);
    // In an output's menu the id names the input: entry 1 is parameter 102, which receives this
    // output's index 2 as 0.5. The result is applied by index, even though "2_0" does not list
    // input 1.
    EXPECT_EQ(Writes(), (Writes_t{{102, 0.5f}}));
}

TEST_F(CableFixture, AnInputsMenuTicksItsOutputAndOffersRemovalAndBypass)
{
    Build();
    manager->AddOutputSubMenu("Sources", "3_1_2");
    manager->AddOutputSubMenu("Other", "4");
    inputs[0]->SetBypassIndex(4);
    // Takes away this jack's own none index, which is what the removal item depends on at the end
    // of the test.
    inputs[1]->SetNoneIndex(-1);
    Load();
    Connect(0, 3);
    // Index 3 ticks both the entry "LFO" and the sub-menu around it, so the current source can be
    // found without opening each sub-menu. "Env" is listed although no output jack exists for it,
    // because the menu is built from the values.
    EXPECT_EQ(Lines(manager->BuildInputMenu(0)),
              (std::vector<MenuLine>{{-1, "Input 1", true, false, 0},
                                     {0, "Sources", true, true, 0},
                                     {13, "LFO", true, true, 1},
                                     {11, "Osc", true, false, 1},
                                     {12, "Noise", true, false, 1},
                                     {0, "Other", true, false, 0},
                                     {14, "Env", true, false, 1},
                                     {-2, "", true, false, 0},
                                     {2, "Remove Connection", true, false, 0}}));

    Connect(0, 0);
    const std::vector<MenuLine> atNone = Lines(manager->BuildInputMenu(0));
    // At none there is nothing to remove, so the bypass is offered instead. Choosing it writes the
    // bypass index 4 as 4 / 4 = 1.
    EXPECT_EQ(atNone.back(), (MenuLine{1, "Bypass Default Connection", true, false, 0}));
    manager->MakeMenuCallback(inputs[0])(CableManager::kBypassItem);
    EXPECT_EQ(Writes(), (Writes_t{{101, 1.0f}}));

    // No bypass index, no own none index: neither item.
    Connect(1, 2);
    for (const MenuLine& line : Lines(manager->BuildInputMenu(1)))
        EXPECT_TRUE(line.id != 1 && line.id != 2) << line;
}

TEST_F(CableFixture, EnablingSlotsAddressEntriesAcrossSubMenus)
{
    Build();
    manager->AddInputSubMenu("A", "0_1");
    manager->AddInputSubMenu("B", "2_3");
    Load();
    // Collects the flags menu by menu into one list, in the same running order that the slot's
    // position argument counts in.
    const auto enabledEntries = [this] {
        std::vector<bool> flags;
        for (const CableSubMenu& menu : manager->GetInputSubMenus())
            for (const auto& entry : menu.entries)
                flags.push_back(entry.second);
        return flags;
    };
    // Positions run from 0 to 3 over both menus, so −1 and 4 are outside and change nothing.
    manager->SetInputMenuItemEnabled(-1, 0);
    manager->SetInputMenuItemEnabled(4, 0);
    EXPECT_EQ(enabledEntries(), (std::vector<bool>{true, true, true, true}));
    // Position 3 passes the two entries of "A" and lands on the second entry of "B". It is called
    // by slot name, the way a connected signal would reach it.
    DeclarativeUI::Test::SlotFunctionCall<void(int, int)>(*manager, "SetInputMenuItemEnabled", 3, 0);
    EXPECT_EQ(enabledEntries(), (std::vector<bool>{true, true, true, false}));
    // Here the index counts sub-menus: 1 is "B", and 2 is past the end and ignored.
    manager->SetInputSubMenuEnabled(1, 0);
    manager->SetInputSubMenuEnabled(2, 0);
    const std::vector<MenuLine> lines = Lines(manager->BuildOutputMenu(1));
    // The list holds the header, "A" with two entries, then "B" at 4 with its entries at 5 and 6.
    // Both the disabled sub-menu and its disabled entry stay listed, only greyed.
    EXPECT_EQ(lines[4], (MenuLine{0, "B", false, false, 0}));
    EXPECT_EQ(lines[6], (MenuLine{13, "Input 4", false, false, 1}));
}

TEST_F(CableFixture, AMenuClosingAfterTheManagerIsGoneDoesNothing)
{
    Build();
    Load();
    Connect(0, 2);
    generator.values.clear();
    // The callback is made while the manager exists and called after it is gone, as happens when a
    // menu is still open while the view closes.
    const std::function<void(int)> callback = manager->MakeMenuCallback(inputs[0]);
    root.reset();
    // The id is a valid entry, which would write a value if the manager were still there, so the
    // empty log shows that the callback noticed the deletion.
    callback(CableManager::kEntryItemBase + 1);
    EXPECT_TRUE(Writes().empty());
}

// -- Timer ------------------------------------------------------------------------------------

TEST_F(CableFixture, TheFingerFollowsThePointerUnlessAButtonHoldsIt)
{
    Build();
    Load();
    pointer.position = {100.4f, 50.6f}; // manager at (5, 7)
    manager->Tick();
    // Screen position less the manager's origin, in whole pixels: 100.4 − 5 gives 95 and 50.6 − 7
    // gives 44.
    EXPECT_EQ(manager->GetSettings().mFingerPosition, juce::Point<double>(95.0, 44.0));
    EXPECT_FALSE(manager->GetCurrentCable().IsPressed());

    pointer.buttonDown = true;
    pointer.position = {200.0f, 200.0f};
    manager->Tick();
    // The pointer has moved, but the finger stays where it was while the button is down; the
    // current cable reports itself as pressed instead.
    EXPECT_EQ(manager->GetSettings().mFingerPosition, juce::Point<double>(95.0, 44.0));
    EXPECT_TRUE(manager->GetCurrentCable().IsPressed());

    // A fading (inactive) finger follows a drag while the button is held.
    settings.mFingerActive = false;
    // The settings are handed to the manager when it is constructed, so the tree is built again
    // after the change above.
    SetUp();
    inputs.clear();
    outputs.clear();
    Build();
    Load();
    pointer.buttonDown = true;
    Drag(*outputs[0], {300, 300});
    pointer.position = {200.0f, 200.0f};
    manager->Tick();
    // With the finger inactive, the held button no longer pins it: 200 − 5 = 195 and 200 − 7 =
    // 193.
    EXPECT_EQ(manager->GetSettings().mFingerPosition, juce::Point<double>(195.0, 193.0));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

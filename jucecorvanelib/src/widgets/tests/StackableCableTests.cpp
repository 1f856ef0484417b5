// The stackable jacks: their stacks, their highlight ring painted into
// images, their attributes read by the UI builder, and their patching under
// the cable manager as plain jacks.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/cables/StackableCableInput.h"
#include "jucecorvanelib/src/widgets/cables/StackableCableOutput.h"
#include "jucecorvanelib/src/widgets/tests/CableManagerFixture.h"

#include <functional>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using DeclarativeUI::Test::PaintOf;
using DeclarativeUI::Test::SlotFunctionCall;

// One call on a jack and the state it must leave behind. The steps of a case run on the same jack,
// so each expectation builds on the steps before it.
struct StackStep
{
    enum Op
    {
        kStack,
        kUnstack
    } op;
    int expectedReturn; // of Stack; ignored for Unstack
    bool canStackAfter;
    int sizeAfter;
};

TEST(StackableCable, StacksCountTheirCablesUpToTheirMaximum)
{
    // Without a third argument the maximum is 1, so the first cable already fills the stack.
    StackableCableOutput single("Out", "Osc");
    StackableCableOutput triple("Out", "Osc", 3);
    StackableCableInput input("In");
    struct Case
    {
        const char* label;
        // A reference, because the three jacks are of different classes and keep their count from
        // step to step; they must be declared before the cases and outlive them.
        IStackableCableIO& jack;
        std::vector<StackStep> steps;
    };
    // Stack returns the position the new cable takes, which is the size before the call: 0, 1, 2
    // for the output of three. CanStack turns false with the cable that reaches the maximum and
    // true again after Unstack.
    const std::vector<Case> cases{
        {"output without stack-max", single, {{StackStep::kStack, 0, false, 1}, {StackStep::kUnstack, 0, true, 0}}},
        {"output of three",
         triple,
         {{StackStep::kStack, 0, true, 1}, {StackStep::kStack, 1, true, 2}, {StackStep::kStack, 2, false, 3}}},
        {"input", input, {{StackStep::kStack, 0, false, 1}, {StackStep::kUnstack, 0, true, 0}}},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(c.jack.CanStack()) << c.label;
        EXPECT_EQ(c.jack.GetStackSize(), 0) << c.label;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            const StackStep& step = c.steps[i];
            // Braces can be left out here because GoogleTest guards the if and else inside its
            // macro, so the else below still belongs to the test of step.op.
            if (step.op == StackStep::kStack)
                EXPECT_EQ(c.jack.Stack(), step.expectedReturn) << c.label << " step " << i;
            else
                c.jack.Unstack();
            EXPECT_EQ(c.jack.CanStack(), step.canStackAfter) << c.label << " step " << i;
            EXPECT_EQ(c.jack.GetStackSize(), step.sizeAfter) << c.label << " step " << i;
        }
    }
}

TEST(StackableCable, JacksStartUnshownInTheirDefaultHighlightColours)
{
    StackableCableInput input("In");
    StackableCableOutput output("Out", "Osc");
    // The casts give both jacks one element type; a braced list of two unrelated pointer types
    // would not compile in a range for.
    for (const IStackableCableIO* jack : {static_cast<IStackableCableIO*>(&input), static_cast<IStackableCableIO*>(&output)})
    {
        EXPECT_FALSE(jack->IsRingShown());
        EXPECT_FALSE(jack->IsRingHighlighted());
    }
    EXPECT_EQ(input.GetHighlightColour(), juce::Colour(0x99FF0000u));
    EXPECT_EQ(output.GetHighlightColour(), juce::Colour(0x9900FF29u));
    // -1 stands for an index that was not set; 0 could not, since it is a valid item.
    EXPECT_EQ(input.GetNoneIndex(), -1);
    EXPECT_EQ(input.GetBypassIndex(), -1);
}

// A 30 × 40 jack: the ring is centred on (15, 20), 20 px across, 2.4 px
// thick (3.6 px highlighted), so its top crosses rows 8.8 to 11.2.
TEST(StackableCable, AShownJackDrawsARingTwoThirdsOfItsSmallerSideAcross)
{
    const auto alphaAt = [](const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getAlpha(); };

    for (const bool isOutput : {false, true})
    {
        SCOPED_TRACE(isOutput ? "output" : "input");
        // Two views of one jack: the owner serves bounds, painting and slots, io serves the ring.
        // The raw pointer is taken before the move into owner and stays valid as long as owner
        // holds the jack.
        std::unique_ptr<DeclarativeUI::SmartComponent> owner;
        IStackableCableIO* io = nullptr;
        if (isOutput)
        {
            auto jack = std::make_unique<StackableCableOutput>("Out", "Osc");
            io = jack.get();
            owner = std::move(jack);
        }
        else
        {
            auto jack = std::make_unique<StackableCableInput>("In");
            io = jack.get();
            owner = std::move(jack);
        }
        owner->setBounds(0, 0, 30, 40);

        // Never shown: nothing of its own.
        const juce::Image hidden = PaintOf(*owner);
        for (int y = 0; y < hidden.getHeight(); ++y)
            for (int x = 0; x < hidden.getWidth(); ++x)
                ASSERT_EQ(alphaAt(hidden, x, y), 0) << x << "," << y;

        // The slot takes the colour as ARGB hex text. Its alpha of 0x80 is the 128 expected from a
        // fully covered pixel of the ring.
        SlotFunctionCall<void(const std::string&)>(*owner, "SetHighlightColor", std::string("80FFFFFF"));
        EXPECT_EQ(io->GetHighlightColour(), juce::Colour(0x80FFFFFFu));
        io->SetRingShown(true);
        const juce::Image plain = PaintOf(*owner);
        // Ring top at y = 20 - 10 = 10 in a 40 px high jack: the centre is (15, 20).
        EXPECT_NEAR(alphaAt(plain, 15, 10), 128, 3);
        EXPECT_NEAR(plain.getPixelAt(15, 10).getRed(), 255, 3);
        EXPECT_NEAR(alphaAt(plain, 5, 20), 128, 3) << "left side, 10 px from the centre";
        EXPECT_LT(alphaAt(plain, 15, 11), 50) << "only 0.2 px of the ring reaches row 11";
        EXPECT_EQ(alphaAt(plain, 15, 20), 0) << "the centre stays open";
        EXPECT_EQ(alphaAt(plain, 15, 5), 0) << "nothing beyond two thirds of the smaller side";

        io->SetRingHighlighted(true);
        const juce::Image lit = PaintOf(*owner);
        // 40 % of the way from alpha 128 to 255, and 3.6 px thick.
        EXPECT_NEAR(alphaAt(lit, 15, 10), 179, 3);
        EXPECT_GT(alphaAt(lit, 15, 11), 120) << "the thicker ring covers most of row 11";
    }
}

TEST(StackableCable, AHighlightedRingMovesItsColourTowardsWhite)
{
    StackableCableInput jack("In");
    jack.setBounds(0, 0, 30, 30);
    jack.SetHighlightColour(juce::Colour(0xFFFF0000u));
    jack.SetRingShown(true);
    jack.SetRingHighlighted(true);
    // In a 30 × 30 jack the radius is again 10, so the top of the ring is at y = 15 - 10 = 5.
    const juce::Colour pixel = PaintOf(jack).getPixelAt(15, 5);
    EXPECT_EQ(pixel.getAlpha(), 255);
    EXPECT_EQ(pixel.getRed(), 255);
    // Green and blue start at 0 and go 40 % of the way to 255, which is 102; red and alpha are
    // already at 255 and stay there.
    EXPECT_NEAR(pixel.getGreen(), 102, 2);
    EXPECT_NEAR(pixel.getBlue(), 102, 2);
}

/** The manager's fixture with input 4 and output 2 replaced by stackable jacks. */
class StackableUnderManager : public CableFixture
{
protected:
    // Swaps the jacks between Build and Load, so that loading already meets the new ones. The test
    // confirms this by comparing the manager's jacks with the fixture's lists, which is why both
    // lists must be updated too.
    void BuildWithStackableJacks()
    {
        Build();
        SmartComponent* inner = manager->FindChildRecursive("Inner", true);
        // The bounds, and for the output also the cable colour, are read before the old jack is
        // removed, as its pointer must not be used afterwards.
        const juce::Rectangle<int> inBounds = inputs[3]->getBounds();
        inner->DeleteNamedChild(inputs[3]);
        auto* input = new StackableCableInput("CM In 4");
        // The id is what the patching test later finds in the recorded write, so the two have to
        // agree.
        input->SetParamId(104);
        input->SetNoneIndex(0);
        inputs[3] = Add(*inner, input, inBounds);

        const juce::Rectangle<int> outBounds = outputs[1]->getBounds();
        const juce::Colour colour = outputs[1]->GetCableColour();
        outputsPanel->DeleteNamedChild(outputs[1]);
        auto* output = new StackableCableOutput("CM Out 2", "Noise", 2);
        output->SetCableColour(colour);
        outputs[1] = Add(*outputsPanel, output, outBounds);
        Load();
    }
};

TEST_F(StackableUnderManager, AStackableOutputPatchesAStackableInputAsPlainJacksDo)
{
    BuildWithStackableJacks();
    EXPECT_EQ(manager->GetInput(3), inputs[3]);
    // The manager's output index is one higher than the position in the fixture's list, while
    // inputs use the same index in both.
    EXPECT_EQ(manager->GetOutput(2), outputs[1]);
    // The drag first stops at a point given directly, so that its state can be read while the
    // cable is still held; the release over the input then makes the connection.
    Drag(*outputs[1], {300, 300});
    EXPECT_EQ(manager->GetDragState(), CableManager::kFromOutput);
    Release(*outputs[1], Centre(*inputs[3]));
    // Exactly one write is expected: dragging alone writes nothing, and the release sets parameter
    // 104 once.
    EXPECT_EQ(Writes(), (std::vector<std::pair<int, float>>{{104, 0.5f}}));
    EXPECT_TRUE(manager->GetCable(3)->GetStyle().isVisible());
    EXPECT_EQ(dynamic_cast<IStackableCableIO*>(inputs[3])->GetStackSize(), 0)
        << "the manager does not stack cables";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

TEST_F(BuilderTest, AGuiFileBuildsStackableJacksWithTheirAttributes)
{
    // Parameter 1 has three items, so none-index 0 is "None" and bypass-index 2 is "Noise".
    MakeBuilder().items = {{1, {"None", "Osc", "Noise"}}};
    ASSERT_TRUE(Build(Gui(R"(
      <component title="Panel" x="0" y="0" w="200" h="100">
        <stackable_cableinput title="In A" x="0" y="0" w="20" h="20" param="1" none-index="0" bypass-index="2"
                              highlight-color="FF0000FF"/>
        <stackable_cableinput title="In B" x="30" y="0" w="20" h="20"/>
        <stackable_cableoutput title="Out A" x="60" y="0" w="20" h="20" out-target="Noise" stack-max="1+2"
                               cable-color="FF00FF00"/>
        <stackable_cableoutput title="Out B" x="90" y="0" w="20" h="20" out-target="Osc"/>
      </component>)")))
        << Error();
    auto* inA = dynamic_cast<StackableCableInput*>(Find("In A"));
    auto* inB = dynamic_cast<StackableCableInput*>(Find("In B"));
    auto* outA = dynamic_cast<StackableCableOutput*>(Find("Out A"));
    auto* outB = dynamic_cast<StackableCableOutput*>(Find("Out B"));
    // Checked before any use, since a title that is missing or belongs to another class gives a
    // null pointer from the cast.
    ASSERT_TRUE(inA && inB && outA && outB);

    EXPECT_EQ(inA->GetParamId(), 1);
    EXPECT_EQ(inA->GetNoneIndex(), 0);
    EXPECT_EQ(inA->GetBypassIndex(), 2);
    EXPECT_EQ(inA->GetHighlightColour(), juce::Colour(0xFF0000FFu));
    // In B names neither a parameter nor an index, so it keeps -1 for both along with the default
    // colour.
    EXPECT_EQ(inB->GetParamId(), -1);
    EXPECT_EQ(inB->GetNoneIndex(), -1);
    EXPECT_EQ(inB->GetHighlightColour(), juce::Colour(StackableCableInput::kDefaultHighlight));

    EXPECT_EQ(outA->GetOutTarget(), "Noise");
    // The attribute "1+2" is evaluated as an expression, not read up to its first digit, which
    // would give 1.
    EXPECT_EQ(outA->GetStackMax(), 3);
    EXPECT_EQ(outA->GetCableColour(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(outB->GetStackMax(), 1);

    // An index that is no number refuses the file rather than read as 0.
    builder.reset();
    MakeBuilder().items = {{1, {"None", "Osc", "Noise"}}};
    EXPECT_FALSE(Build(Gui(R"(<stackable_cableinput title="In A" x="0" y="0" w="20" h="20" param="1"
                                 none-index="abc"/>)")));
    // The error must name the offending constant, so that a build refused for some other reason
    // does not pass for this one.
    EXPECT_NE(Error().find("Unknown constant: abc"), std::string::npos) << Error();
    EXPECT_EQ(outB->GetHighlightColour(), juce::Colour(StackableCableOutput::kDefaultHighlight));

    // The slot replaces the default colour on a jack made by the builder, just as it does on one
    // constructed directly.
    SlotFunctionCall<void(const std::string&)>(*outB, "SetHighlightColor", std::string("80FFFFFF"));
    EXPECT_EQ(outB->GetHighlightColour(), juce::Colour(0x80FFFFFFu));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

// The message bar's bubble: its size and side beside a target, the
// diagnostic mode file, the content mode and its paint, on components
// built in memory without a display.

#include "jucecorvanelib/src/widgets/TooltipComponent.h"

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::ParamInfo;
using DeclarativeUI::SmartComponent;

// Leaves colour, value, paramName and shown at their defaults, so a test that needs one sets it on
// the returned record. The default name "Cutoff" is what the content test later expects in its
// name label.
ParamInfo Record(const std::string& text, const std::string& name = "Cutoff")
{
    ParamInfo record;
    record.name = name;
    record.text = text;
    return record;
}

/** A 400 × 300 parent with a target, and a bubble 30 high inside it. */
class BubbleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setSize(400, 300);
        parent.addAndMakeVisible(target);
        // The target covers x 100 to 140 and y 100 to 120, with its vertical centre at 110. The
        // positions expected in the tests are worked out from these edges.
        target.setBounds(100, 100, 40, 20);
        MakeBubble();
    }
    void MakeBubble()
    {
        // The old bubble leaves the parent before the assignment below destroys it. On the first
        // call, from SetUp, there is none yet.
        if (bubble != nullptr)
            parent.removeChildComponent(bubble.get());
        bubble = std::make_unique<TooltipComponent>("Message Manager_Popup");
        // Only the height matters here: ShowMessage works out the width from the text, and the
        // height of 30 enters the expected widths, corner size and centring.
        bubble->setSize(0, 30);
        bubble->SetDefaultColours(juce::Colours::white, juce::Colour(0xff102030u));
        parent.addAndMakeVisible(*bubble);
        Aim(target);
    }
    /** What the bar does for each new target. */
    void Aim(juce::Component& to)
    {
        // The target and both side fields are set before UpdatePosition, which works from them.
        // Without reevaluateSide the bubble would keep the side picked for the previous target.
        bubble->target = &to;
        bubble->arrowOnRight = false;
        bubble->reevaluateSide = true;
        bubble->UpdatePosition();
    }

    SmartComponent parent{"parent"};
    SmartComponent target{"Cutoff"};
    std::unique_ptr<TooltipComponent> bubble;
};

TEST_F(BubbleTest, ANewTextSizesTheBubbleBesideItsTargetAndTheSameTextChangesNothing)
{
    bubble->ShowMessage({Record("1.20 kHz")});
    const juce::Rectangle<int> first = bubble->getBounds();
    // 140 is the target's right edge and 5 the gap. Below, 110 is the target's centre and 15 half
    // the bubble's height, which gives the corner (145, 95).
    EXPECT_EQ(first.getX(), 140 + 5) << "right of the target";
    EXPECT_EQ(first.getY(), 110 - 15) << "centred on it";
    EXPECT_EQ(first.getHeight(), 30);
    EXPECT_FALSE(bubble->IsArrowOnRight());
    EXPECT_EQ(bubble->GetText(), "1.20 kHz");
    EXPECT_FLOAT_EQ(bubble->GetInheritedRoundedCornersSize(), 0.15f * 30.0f);

    // Moved by hand to a place no positioning would give, so a second layout for the same text
    // would show as a jump back to (145, 95).
    bubble->setTopLeftPosition(7, 9);
    bubble->ShowMessage({Record("1.20 kHz")});
    EXPECT_EQ(bubble->getBounds(), first.withPosition(7, 9)) << "neither resized nor moved";
}

TEST_F(BubbleTest, AShortTextStillGetsTwoHeightsAndAThird)
{
    bubble->ShowMessage({Record("1")});
    // The minimum width follows the height: 2 × 30 + 30 / 3 = 70.
    EXPECT_EQ(bubble->getWidth(), 70);
}

TEST_F(BubbleTest, NearTheRightEdgeTheBubbleGoesLeftAndKeepsThatSideForItsTarget)
{
    SmartComponent edge("edge");
    parent.addAndMakeVisible(edge);
    // The right edge is at 390 in a parent 400 wide. After the gap of 5 only 5 pixels are left,
    // less than the minimum width of 70, so the bubble has to go left.
    edge.setBounds(350, 40, 40, 20);
    Aim(edge);
    bubble->ShowMessage({Record("1.20 kHz")});
    EXPECT_TRUE(bubble->IsArrowOnRight());
    EXPECT_EQ(bubble->getRight(), 350 - 5) << "left of the target";

    bubble->ShowMessage({Record("1")});
    EXPECT_TRUE(bubble->IsArrowOnRight()) << "a short text would fit on the right, the side stays";
    EXPECT_EQ(bubble->getRight(), 345);

    // Aim clears arrowOnRight and asks for a new choice of side, so the bubble returns to x = 140
    // + 5.
    Aim(target);
    bubble->ShowMessage({Record("2.00 kHz")});
    EXPECT_FALSE(bubble->IsArrowOnRight()) << "a new target picks its side again";
    EXPECT_EQ(bubble->getX(), 145);
}

TEST_F(BubbleTest, ATargetAskingForTheLeftGetsTheBubbleEndingBeyondItsRightEdge)
{
    // There is room on the right, so only onLeft explains the side. The right edge is the target's
    // 140 plus the gap of 5 and the offset of -2, which is 143: the bubble lies over the target,
    // not beside it.
    bubble->onLeft = true;
    bubble->offsetXLeft = -2.0f;
    bubble->ShowMessage({Record("1")});
    EXPECT_TRUE(bubble->IsArrowOnRight());
    EXPECT_EQ(bubble->getRight(), 140 + 5 - 2);
}

TEST_F(BubbleTest, AGivenPopupPositionPlacesTheBubbleFromTheTargetsCorner)
{
    // Counted from the target's top left corner: (100 + 10, 100 - 4) = (110, 96). Neither the gap
    // nor the vertical centring applies.
    bubble->popupPosition = {10, -4};
    bubble->ShowMessage({Record("1")});
    EXPECT_EQ(bubble->getPosition(), juce::Point<int>(110, 96));
}

TEST_F(BubbleTest, TheMarkedRecordIsTheOneShown)
{
    // Two records are marked and the earlier one wins. With none marked, as in the second message,
    // the single record is shown.
    ParamInfo marked = Record("second");
    marked.shown = true;
    ParamInfo later = Record("third");
    later.shown = true;
    bubble->ShowMessage({Record("first"), marked, later});
    EXPECT_EQ(bubble->GetText(), "second");
    bubble->ShowMessage({Record("only")});
    EXPECT_EQ(bubble->GetText(), "only");
}

TEST_F(BubbleTest, ARecordColourOrTheDefaultColourPaintsTheText)
{
    ParamInfo red = Record("red");
    red.colour = juce::Colours::red;
    bubble->ShowMessage({red});
    EXPECT_EQ(bubble->GetTextDrawable().GetInheritedTextColour(), juce::Colours::red);
    // A record without a colour has to bring back the default white, not keep the red of the
    // message before it.
    bubble->ShowMessage({Record("plain")});
    EXPECT_EQ(bubble->GetTextDrawable().GetInheritedTextColour(), juce::Colours::white);
    EXPECT_EQ(bubble->GetBackground().GetInheritedColour(), juce::Colour(0xff102030u));
}

TEST_F(BubbleTest, TheModeFileAddsTheDeclaredNameAndTheNormalisedValue)
{
    Corvane::Test::TempFolder shared;
    // Resources is shared by the whole process, so the root is put back at the end. The checks in
    // between are EXPECTs, which go on after a failure and so still reach that line.
    const std::string savedRoot = Resources::GetInstance().GetSharedDataRoot();
    Resources::GetInstance().SetSharedDataRoot(shared.Path());
    ParamInfo half = Record("50 %");
    half.paramName = "Cutoff";
    half.value = "0.500000";

    // Each state of the folder is checked on a bubble built after it, as the one from SetUp was
    // made under the earlier root.
    MakeBubble();
    EXPECT_FALSE(bubble->IsTooltipMode());
    bubble->ShowMessage({half});
    EXPECT_EQ(bubble->GetText(), "50 %");

    shared.WriteFile("Corvane/tooltipmode.txt", "");
    MakeBubble();
    EXPECT_TRUE(bubble->IsTooltipMode());
    bubble->ShowMessage({half});
    EXPECT_EQ(bubble->GetText(), "50 % [Cutoff:0.500000]");
    // With the mode on, a record that has no declared name and value still shows its text alone,
    // without brackets.
    bubble->ShowMessage({Record("no value")});
    EXPECT_EQ(bubble->GetText(), "no value");
    Resources::GetInstance().SetSharedDataRoot(savedRoot);
}

TEST_F(BubbleTest, AContentGetsTheNameAndValueInItsReceiversAndIsForgottenOnceDeleted)
{
    auto info = std::make_unique<SmartComponent>("Info");
    info->setSize(80, 40);
    // The receivers are named after the content, "Info" plus _param_name or _param_value. The bare
    // content below has none and is therefore left as it is.
    auto* nameLabel = new SmartComponent("Info_param_name");
    auto* valueLabel = new SmartComponent("Info_param_value");
    info->addAndMakeVisible(nameLabel);
    info->addAndMakeVisible(valueLabel);
    info->AddNamedChild(nameLabel);
    info->AddNamedChild(valueLabel);
    target.GetTooltipSettings().container = info.get();

    bubble->SetContent(info.get());
    bubble->ShowMessage({Record("1.20 kHz")});
    EXPECT_EQ(info->getParentComponent(), bubble.get());
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(nameLabel->GetText(), "Cutoff");
    EXPECT_EQ(valueLabel->GetText(), "1.20 kHz");
    // In content mode the bubble takes the size of the content, and its own background turns fully
    // transparent.
    EXPECT_EQ(bubble->getWidth(), 80);
    EXPECT_EQ(bubble->getHeight(), 40);
    EXPECT_EQ(bubble->GetText(), "");
    EXPECT_EQ(bubble->GetBackground().GetInheritedColour(), juce::Colour(0x00ffffffu));

    bubble->SetContent(nullptr);
    EXPECT_FALSE(info->isVisible()) << "back to the bubble";
    // Choosing a content again shows the same one and adds no second entry, so the count stays at
    // 1.
    bubble->SetContent(info.get());
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(bubble->GetCachedContentCount(), 1u);

    SmartComponent bare("Bare");
    bare.setSize(50, 20);
    bubble->SetContent(&bare);
    bubble->ShowMessage({Record("2.00 kHz")});
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(bare.GetText(), "") << "no receivers: shown unchanged";
    EXPECT_EQ(bubble->getWidth(), 50);

    bubble->SetContent(info.get());
    info.reset();
    // The contents changed the bubble's size, so the starting size is restored before text mode
    // measures from the height again.
    bubble->setSize(0, 30);
    bubble->ShowMessage({Record("3.00 kHz")});
    EXPECT_EQ(bubble->GetContent(), nullptr);
    EXPECT_EQ(bubble->GetText(), "3.00 kHz") << "a deleted content leaves the bubble mode";
    EXPECT_EQ(bubble->GetCachedContentCount(), 1u) << "only the bare content is left";
    // The bare content is a local that dies before the fixture's bubble, so it is taken out of the
    // bubble first.
    bubble->removeChildComponent(&bare);
}

TEST_F(BubbleTest, TheBubblePaintFillsTheArrowInTheBubbleColour)
{
    bubble->ShowMessage({Record("1.20 kHz")});
    const int w = bubble->getWidth();
    // The image starts cleared, so a pixel that Draw does not touch has alpha 0.
    juce::Image image(juce::Image::ARGB, w, 30, true);
    {
        juce::Graphics g(image);
        bubble->Draw(g);
    }
    // Row 15 is the middle of the 30 pixel height, where the arrow reaches furthest out. At row 3
    // the same column lies outside it.
    EXPECT_EQ(image.getPixelAt(3, 15).getARGB(), 0xff102030u) << "inside the arrow on the left";
    EXPECT_EQ(image.getPixelAt(3, 3).getAlpha(), 0) << "beside the arrow's tip";
    EXPECT_EQ(image.getPixelAt(w / 2, 2).getARGB(), 0xff102030u) << "the body";

    bubble->arrowOnRight = true;
    // Without clearing, the body from the first drawing would still cover the corner that must now
    // be empty beside the right arrow.
    image.clear(image.getBounds());
    {
        juce::Graphics g(image);
        bubble->Draw(g);
    }
    EXPECT_EQ(image.getPixelAt(w - 3, 15).getARGB(), 0xff102030u) << "the arrow on the right";
    EXPECT_EQ(image.getPixelAt(w - 3, 3).getAlpha(), 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

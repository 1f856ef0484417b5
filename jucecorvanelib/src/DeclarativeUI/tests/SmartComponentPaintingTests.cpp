// The widget base painted into images without a display: drawables, images,
// effects of children, clipping to the parent's shape, over-drawing, and
// the image table.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentOver.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using JuceCorvaneLib::Test::PngBytes;
using JuceCorvaneLib::Test::TableShared;
using JuceCorvaneLib::Test::XmlText;

// Allows a difference of up to 7 per channel, which absorbs small blending and rounding
// deviations. The channel bytes are promoted to int before subtracting, so 3 - 10 gives -7 and
// does not wrap around.
bool IsClose(juce::Colour a, juce::Colour b)
{
    return std::abs(a.getRed() - b.getRed()) < 8 && std::abs(a.getGreen() - b.getGreen()) < 8 &&
           std::abs(a.getBlue() - b.getBlue()) < 8 && std::abs(a.getAlpha() - b.getAlpha()) < 8;
}

/** 100 × 50, a red ground and a blue border 2 thick. */
void GiveGroundAndBorder(SmartComponent& c)
{
    c.setSize(100, 50);
    SetAttribute(c, "bg-color", juce::Colour(0xFFFF0000u));
    SetAttribute(c, "border", true);
    SetAttribute(c, "border-color", juce::Colour(0xFF0000FFu));
    SetAttribute(c, "border-thickness", 2.0);
}

TEST(SmartComponentPaintingTest, BackgroundBorderAndTextAreDrawnInOrder)
{
    SmartComponent c("c");
    GiveGroundAndBorder(c);
    SetAttribute(c, "text-color", juce::Colour(0xFFFFFFFFu));
    SetAttribute(c, "fontsize", 30.0);
    c.SetText("Ok");

    const juce::Image image = PaintOf(c);
    // x = 4 lies beyond the 2 pixel border and shows the ground; x = 0 lies within it.
    EXPECT_TRUE(IsClose(image.getPixelAt(4, 25), juce::Colour(0xFFFF0000u)));
    EXPECT_TRUE(IsClose(image.getPixelAt(0, 25), juce::Colour(0xFF0000FFu)));
    // Ground and border both have no green, so a green value above 200 can only come from the
    // white text. Counting pixels in the middle region avoids depending on exact glyph shapes,
    // which vary with the installed font.
    int white = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 20; x < 80; ++x)
            white += image.getPixelAt(x, y).getGreen() > 200 ? 1 : 0;
    EXPECT_GT(white, 10);
}

TEST(SmartComponentPaintingTest, HoveredAComponentKeepsItsGroundAndBorderWhereItsHoverLookGivesNoneOfItsOwn)
{
    // The first pass sets no hover colour and expects the normal red ground; the second expects
    // the green one. The border must come from the normal look in both.
    for (const bool hoverColour : {false, true})
    {
        SmartComponent c("c");
        GiveGroundAndBorder(c);
        if (hoverColour)
            SetAttribute(c, "hover-color", juce::Colour(0xFF00FF00u));
        c.SetSimulatedHover(true);
        const juce::Image image = PaintOf(c);
        const juce::Colour ground = hoverColour ? juce::Colour(0xFF00FF00u) : juce::Colour(0xFFFF0000u);
        EXPECT_TRUE(IsClose(image.getPixelAt(50, 25), ground)) << hoverColour << " " << image.getPixelAt(50, 25).toString();
        // x = 96 is just inside the right border, which takes up columns 98 and 99.
        EXPECT_TRUE(IsClose(image.getPixelAt(96, 25), ground)) << "the whole area, not a corner of it";
        EXPECT_TRUE(IsClose(image.getPixelAt(0, 25), juce::Colour(0xFF0000FFu))) << "the border inherited";
    }
}

// Gives every test its own temporary folder. The writers return the value that the tests pass on
// to SetImage, and the files stay in place as long as the fixture lives.
class ImageFolderTest : public ::testing::Test
{
protected:
    std::string WritePng(const std::string& name, juce::Colour colour)
    {
        return mFolder.WriteFile(name, PngBytes(colour, 8, 8));
    }
    std::string WriteFile(const std::string& name, const std::string& text) { return mFolder.WriteFile(name, text); }

private:
    Corvane::Test::TempFolder mFolder;
};

// Checks the order in which background images are chosen for a component that is disabled and
// hovered at once: the hover image serves while no disabled image exists, and the disabled image
// wins as soon as there is one.
TEST_F(ImageFolderTest, AHoveredDisabledComponentWithOnlyAHoverImageDrawsIt)
{
    SmartComponent c("c");
    c.setSize(20, 20);
    ASSERT_TRUE(c.SetImage("bg-image", WritePng("normal.png", juce::Colours::red), true));
    ASSERT_TRUE(c.SetImage("bg-image-hover", WritePng("hover.png", juce::Colour(0xFF00FF00u)), true));
    // Hover is simulated through the slot, so the test needs no real pointer over the component.
    SlotFunctionCall<void(int)>(c, "SimulateMouseHover", 1);
    c.setEnabled(false);
    EXPECT_EQ(c.GetCurrentBackgroundImageKey(), "bg-image-hover");
    EXPECT_EQ(PaintOf(c).getPixelAt(10, 10), juce::Colour(0xFF00FF00u));

    ASSERT_TRUE(c.SetImage("disable-bg-image", WritePng("off.png", juce::Colours::blue), true));
    EXPECT_EQ(PaintOf(c).getPixelAt(10, 10), juce::Colours::blue);
}

// The black fill in the file must not show: the shape takes the text colour when it is painted.
// Painting twice with different colours shows that the first one does not stick.
TEST_F(ImageFolderTest, AnSvgBackgroundIsDrawnInTheTextColour)
{
    SmartComponent c("c");
    c.setSize(20, 20);
    const std::string svg = WriteFile("shape.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                                   R"(<path d="M0 0 L10 0 L10 10 L0 10 Z" fill="#000000"/></svg>)");
    ASSERT_TRUE(c.SetImage("bg-image", svg, true));
    SetAttribute(c, "text-color", juce::Colour(0xFFFF8000u));
    EXPECT_TRUE(IsClose(PaintOf(c).getPixelAt(10, 10), juce::Colour(0xFFFF8000u)));
    // The drawable keeps its own colours for the next user.
    SetAttribute(c, "text-color", juce::Colour(0xFF00FF00u));
    EXPECT_TRUE(IsClose(PaintOf(c).getPixelAt(10, 10), juce::Colour(0xFF00FF00u)));
}

TEST_F(ImageFolderTest, TheImageTableKeepsEntriesItCannotReplace)
{
    SmartComponent c("c");
    const std::string file = WritePng("a.png", juce::Colours::red);
    ASSERT_TRUE(c.SetImage("k", file, true));
    // An empty name and a missing file both make SetImage return false, and the entry keeps its
    // earlier file.
    EXPECT_FALSE(c.SetImage("k", "", true));
    EXPECT_FALSE(c.SetImage("k", file + ".missing", true));
    EXPECT_EQ(c.GetImageName("k"), file);
    int w = 0;
    int h = 0;
    EXPECT_TRUE(c.GetImageSize("k", w, h));
    EXPECT_EQ(w, 8);
    // NO_IMAGE is a successful replacement, not a failure: the key remains but holds an invalid
    // image. HasImage alone therefore does not promise something to draw, and asking for the size
    // fails.
    EXPECT_TRUE(c.SetImage("k", "NO_IMAGE", true));
    EXPECT_TRUE(c.HasImage("k"));
    EXPECT_FALSE(c.GetImage("k").isValid());
    EXPECT_FALSE(c.GetImageSize("k", w, h));

    // Only the dimension that is 0 is filled from the 8 x 8 image: the width becomes 8, while the
    // height of 5 is kept.
    c.setSize(0, 5);
    ASSERT_TRUE(c.SetImageFromFile("image", file));
    c.SizeToImage("image");
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(0, 0, 8, 5));
}

TEST(SmartComponentPaintingTest, TextChangesAreSignalledOnce)
{
    SmartComponent c("c");
    SignalRecorder changed(c, "TextChanged");
    SignalRecorder changedVoid(c, "TextChangedVoid");
    c.SetText("a");
    // Setting the same text again changes nothing, so neither the signal with the text nor the one
    // without arguments is emitted a second time.
    c.SetText("a");
    EXPECT_EQ(changed.Values(), std::vector<std::string>{"a"});
    EXPECT_EQ(changedVoid.Count(), 1u);
}

/** A parent 200 x 200 with a child at (50, 50, 50, 50) carrying effects. */
struct ShadowTree
{
    // The child is sized and placed in its parent before its effect stack is created from the
    // attributes in the given string.
    explicit ShadowTree(const std::string& effects)
    {
        parent.setSize(200, 200);
        child = new SmartComponent("child");
        child->setBounds(50, 50, 50, 50);
        parent.addAndMakeVisible(child);
        parent.AddNamedChild(child);
        SetAttribute(*child, "bg-color", juce::Colour(0xFFFFFFFFu));
        // The XML and the context end with this constructor, before anything is painted, so the
        // effect stack has to hold all it needs by then.
        XmlText xml("<w " + effects + "/>");
        TableShared context;
        child->SetFXStack(ComponentFXStack::InitFromXML(*child, &xml.Root(), nullptr, context));
    }
    SmartComponent parent{"parent"};
    SmartComponent* child = nullptr;
};

// The child covers 50 to 99 on both axes. Shifted by 5, its shadow reaches about 104 before
// blurring, so (102, 102) is shadow outside the child, while (20, 20) is far from both.
TEST(SmartComponentPaintingTest, AChildsShadowOutsideItIsPaintedByItsParent)
{
    ShadowTree tree(R"(fx1="drop-shadow" fx1-drop-shadow-radius="4" fx1-drop-shadow-offset="5,5")");
    // The parent is painted, not the child, because the point checked lies outside the child's own
    // bounds.
    const juce::Image image = PaintOf(tree.parent);
    EXPECT_GT(image.getPixelAt(102, 102).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(20, 20).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(75, 75), juce::Colour(0xFFFFFFFFu)) << "the child covers its own part";

    // The paint bounds are in the parent's coordinates, like getBounds, and have to include the
    // shadow as well as the component.
    const juce::Rectangle<int> painted = tree.child->GetPaintBounds();
    EXPECT_TRUE(painted.contains(tree.child->getBounds()));
    EXPECT_TRUE(painted.contains(juce::Point<int>(102, 102)));
}

// The area is given in fractions of the component's size. A width of 0 makes it count as unset,
// even though its height is 2.
TEST(SmartComponentPaintingTest, APaintingAreaWithoutWidthKeepsTheBounds)
{
    SmartComponent c("c");
    c.setBounds(10, 10, 40, 20);
    c.SetPaintArea({-0.5, -0.5, 0.0, 2.0});
    EXPECT_EQ(c.GetPaintBounds(), c.getBounds());
    c.SetPaintArea({-0.5, -0.5, 2.0, 2.0});
    // With bounds (10, 10, 40, 20), x is 10 - 0.5 * 40 = -10 and y is 10 - 0.5 * 20 = 0. The size
    // is 2 * 40 by 2 * 20, so 80 by 40.
    EXPECT_EQ(c.GetPaintBounds(), juce::Rectangle<int>(-10, 0, 80, 40));
}

// The square child fills its parent completely, so (1, 1), which lies outside the rounded outline,
// is painted unless the parent clips. The centre must stay red either way.
TEST(SmartComponentPaintingTest, ClippingChildrenKeepsTheRoundedCornerFree)
{
    SmartComponent parent("parent");
    parent.setSize(100, 100);
    SetAttribute(parent, "rounded-corners", 15);
    SetAttribute(parent, "rounded-corners-size", 30.0);
    auto* child = new SmartComponent("child");
    child->setBounds(0, 0, 100, 100);
    SetAttribute(*child, "bg-color", juce::Colour(0xFFFF0000u));
    parent.addAndMakeVisible(child);
    parent.AddNamedChild(child);

    EXPECT_GT(PaintOf(parent).getPixelAt(1, 1).getAlpha(), 0) << "no clipping yet";
    parent.SetClipChildren(true, false);
    const juce::Image image = PaintOf(parent);
    EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(50, 50), juce::Colour(0xFFFF0000u));
}

TEST(SmartComponentPaintingTest, AnOverComponentPaintsItsBackgroundOverItsChildren)
{
    SmartComponentOver over("over");
    over.setSize(50, 50);
    SetAttribute(over, "bg-color", juce::Colour(0xFF00FF00u));
    auto* child = new SmartComponent("child");
    child->setBounds(0, 0, 50, 50);
    // JUCE may leave out what lies behind an opaque child, and this one covers the whole parent.
    // Green at the centre therefore shows that the background is drawn after the children.
    child->setOpaque(true);
    SetAttribute(*child, "bg-color", juce::Colour(0xFF0000FFu));
    over.addAndMakeVisible(child);
    over.AddNamedChild(child);
    EXPECT_EQ(PaintOf(over).getPixelAt(25, 25), juce::Colour(0xFF00FF00u));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

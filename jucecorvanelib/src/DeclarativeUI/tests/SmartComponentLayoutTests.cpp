// The widget base's named children, layout, geometry helpers and named
// attributes, on component trees built in memory.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** A parent of a size with one child placed before it is added. */
struct Tree
{
    // The parent gets its size first and the child its bounds and mode before it is added, so that
    // adding can relate the child's bounds to a real parent size. A width and height of 0 produce
    // the opposite case on purpose.
    Tree(int w, int h, juce::Rectangle<int> childBounds, int mode)
    {
        parent.setSize(w, h);
        child = new SmartComponent("c");
        child->setBounds(childBounds);
        child->SetPositionMode(mode);
        parent.addAndMakeVisible(child);
        parent.AddNamedChild(child);
    }
    SmartComponent parent{"p"};
    SmartComponent* child = nullptr;
};

// One row of the layout table: the child's bounds while the parent is 200 x 100, and those
// expected once it is 400 x 200.
struct LayoutCase
{
    const char* what;
    int mode;
    juce::Rectangle<int> child;
    juce::Rectangle<int> expected;
};

// Relative children keep their share of the parent: x 20 of 200 is a tenth, so it becomes 40 of
// 400. Without a render state, scaled children keep their bounds and desktop-scaled ones are
// halved, 100 to 50. That agrees with a factor of half the desktop scale, as the OpenGL tests show
// with 3.0 giving 1.5.
TEST(SmartComponentLayoutTest, ChildrenFollowTheirParentByPositionMode)
{
    const LayoutCase cases[] = {
        {"relative", SmartComponent::kRelative, {20, 10, 50, 25}, {40, 20, 100, 50}},
        {"scaled without render state", SmartComponent::kScaled, {20, 10, 50, 25}, {20, 10, 50, 25}},
        {"desktop-scaled halves", SmartComponent::kDesktopScaled, {100, 100, 100, 100}, {50, 50, 50, 50}},
        {"fixed", SmartComponent::kFixed, {20, 10, 50, 25}, {20, 10, 50, 25}},
    };
    for (const LayoutCase& c : cases)
    {
        Tree tree(200, 100, c.child, c.mode);
        // Only the resize makes the parent lay out its child again; the bounds set in the tree
        // stand until then.
        tree.parent.setSize(400, 200);
        EXPECT_EQ(tree.child->getBounds(), c.expected) << c.what;
    }
}

// A parent of size 0 offers nothing to divide by, so no fractions exist and the first real resize
// must leave the child where it was.
TEST(SmartComponentLayoutTest, AChildAddedToAParentWithoutSizeWaitsForRealFractions)
{
    Tree tree(0, 0, {5, 5, 10, 10}, SmartComponent::kRelative);
    tree.parent.setSize(100, 100);
    EXPECT_EQ(tree.child->getBounds(), juce::Rectangle<int>(5, 5, 10, 10));

    // Given while the parent is 100 x 100, these bounds become the fractions 0.05, 0.05, 0.1 and
    // 0.1. At 200 x 200 they yield 10, 10, 20 and 20.
    tree.parent.UpdateChildRelativeBounds(tree.child, 5, 5, 10, 10);
    tree.parent.setSize(200, 200);
    EXPECT_EQ(tree.child->getBounds(), juce::Rectangle<int>(10, 10, 20, 20));
}

// Names need not be unique. Lookup and detaching both settle on the child added first, and the
// later one stays reachable by index.
TEST(SmartComponentLayoutTest, LookupsTakeTheFirstOfTwoChildrenOfOneName)
{
    SmartComponent parent("p");
    auto* first = new SmartComponent("a");
    auto* second = new SmartComponent("a");
    auto* nested = new SmartComponent("deep");
    parent.AddNamedChild(first);
    parent.AddNamedChild(second);
    // The nested child hangs below the second "a", so a recursive search has to go past the first
    // one, which has no children, to find it.
    second->AddNamedChild(nested);

    EXPECT_EQ(parent.FindChildRecursive("a", false), first);
    EXPECT_EQ(parent.FindChildRecursive("deep", false), nullptr);
    EXPECT_EQ(parent.FindChildRecursive("deep", true), nested);
    EXPECT_EQ(parent.GetLastChildName(), "a");

    // Detaching hands the child to the caller, here to a unique_ptr that deletes it. Only the
    // first match goes, and the second child moves up to index 0.
    std::unique_ptr<SmartComponent> detached(parent.DetachNamedChildByName("a"));
    EXPECT_EQ(detached.get(), first);
    EXPECT_EQ(parent.GetNamedChildCount(), 1u);
    EXPECT_EQ(parent.GetNamedChildAt(0), second);
    EXPECT_EQ(parent.DetachNamedChildByName("none"), nullptr);
}

TEST(SmartComponentLayoutTest, AMissingMandatoryChildThrowsItsMessage)
{
    SmartComponent parent("p");
    EXPECT_EQ(Corvane::Test::MessageOf([&] { parent.GetRequiredChild("X", true); }),
              "[SmartComponent] Mandatory child X not found");
    // A message supplied by the caller replaces the standard one completely, so the child's name
    // appears only if the caller puts it in.
    EXPECT_EQ(Corvane::Test::MessageOf([&] { parent.GetRequiredChild("X", false, "custom"); }), "custom");
}

TEST(SmartComponentLayoutTest, TransparencyRotationAndVisibilityHelpers)
{
    SmartComponent parent("p");
    auto* child = new SmartComponent("c");
    auto* grandChild = new SmartComponent("g");
    parent.AddNamedChild(child);
    child->AddNamedChild(grandChild);

    // The flag carries the alpha down to the grandchild. JUCE stores transparency as a byte: 0.5 *
    // 255 rounds to 128, leaving 255 - 128 = 127, so reading it back gives 128/255 and not exactly
    // 0.5.
    parent.SetAlpha(0.5f, true);
    for (const SmartComponent* c : std::vector<const SmartComponent*>{&parent, child, grandChild})
        EXPECT_FLOAT_EQ(c->getAlpha(), 128.0f / 255.0f) << "transparency 127 on " << c->getName();

    parent.setVisible(true);
    // The two slots read their argument in opposite senses: 0 closes through OpenOrClose and opens
    // through CloseOrOpen.
    parent.OpenOrClose(0);
    EXPECT_FALSE(parent.isVisible());
    parent.CloseOrOpen(0);
    EXPECT_TRUE(parent.isVisible());

    SmartComponent fresh("f");
    // A rotation of 0 must leave no transform behind, both on a component that was never rotated
    // and, further down, on one turned back from 90 degrees.
    fresh.ApplyRotation(0.0f);
    EXPECT_FALSE(fresh.isTransformed());
    fresh.setBounds(0, 0, 10, 10);
    fresh.ApplyRotation(90.0f);
    EXPECT_TRUE(fresh.isTransformed());
    fresh.ApplyRotation(0.0f);
    EXPECT_FALSE(fresh.isTransformed());
}

TEST(SmartComponentLayoutTest, LayoutEmitsTheSizeSignalsAndDescribesTheComponent)
{
    Tree tree(200, 100, {0, 0, 10, 10}, SmartComponent::kRelative);
    // The recorders join after the tree is built, so its own sizing is not recorded and each list
    // holds a single value.
    SignalRecorder heights(*tree.child, "HeightChanged");
    SignalRecorder widths(*tree.child, "WidthChanged");
    tree.child->setSize(30, 40);
    EXPECT_EQ(heights.Values(), std::vector<std::string>{"40"});
    EXPECT_EQ(widths.Values(), std::vector<std::string>{"30"});
    // The x and y are the arguments as passed, not the child's position, which is 0, 0. The sizes
    // are the current ones of child and parent.
    EXPECT_EQ(tree.child->Describe(3, 4), "Component c (x:3,y:4)(w:30,h:40) Parent p (w:200,h:100)");
}

// -- Named attributes ------------------------------------------------------------

TEST(SmartComponentAttributesTest, TheTitleIsNeverCopied)
{
    SmartComponent source("source");
    SmartComponent copy("copy");
    SetAttribute(source, "bg-color", juce::Colour(0xFF112233u));
    // Copying takes over the colour but neither the component's name nor the name of the attribute
    // description, which belongs to the type.
    copy.CopyAttributes(source);
    EXPECT_EQ(copy.getName(), "copy");
    EXPECT_EQ(GetAttribute(copy, "bg-color").ToColour(), juce::Colour(0xFF112233u));
    EXPECT_EQ(copy.GetAttributesDescription().name, "smartcomponent");
}

TEST(SmartComponentAttributesTest, PositionModesFollowTheirFlags)
{
    SmartComponent c("c");
    // Both scaling modes raise the same is-resizing flag, so that flag alone cannot tell them
    // apart.
    for (int mode : {SmartComponent::kScaled, SmartComponent::kDesktopScaled})
    {
        c.SetPositionMode(mode);
        EXPECT_TRUE(GetAttribute(c, "is-resizing").ToBool()) << mode;
    }
    c.SetPositionMode(SmartComponent::kScaled);
    // The mode is derived from the flags. Clearing using-scale changes nothing while is-resizing
    // is set; clearing that too gives fixed. using-desktop-scale then suffices alone, even with
    // is-resizing off.
    SetAttribute(c, "using-scale", false);
    EXPECT_EQ(c.GetPositionMode(), SmartComponent::kScaled);
    SetAttribute(c, "is-resizing", false);
    EXPECT_EQ(c.GetPositionMode(), SmartComponent::kFixed);
    SetAttribute(c, "using-desktop-scale", true);
    EXPECT_EQ(c.GetPositionMode(), SmartComponent::kDesktopScaled);
}

TEST(SmartComponentAttributesTest, HideTakesANumber)
{
    SmartComponent c("c");
    // Values above zero hide; zero and negative values show, so -1 leaves the component visible.
    // Reading the attribute reports the visibility state, not the number that was set.
    const std::pair<int, bool> cases[] = {{2, false}, {0, true}, {-1, true}, {1, false}};
    for (const auto& [value, visible] : cases)
    {
        SetAttribute(c, "hide", value);
        EXPECT_EQ(c.isVisible(), visible) << value;
        EXPECT_EQ(GetAttribute(c, "hide").ToBool(), !visible) << value;
    }
}

TEST(SmartComponentAttributesTest, PrefixedAttributesChangeTheirDrawableOnly)
{
    SmartComponent c("c");
    SetAttribute(c, "bg-color", juce::Colour(0xFF0000FFu));
    SetAttribute(c, "hover-bg-color", juce::Colour(0xFF00FF00u));
    EXPECT_EQ(GetAttribute(c, "bg-color").ToColour(), juce::Colour(0xFF0000FFu));
    EXPECT_EQ(GetAttribute(c, "hover-bg-color").ToColour(), juce::Colour(0xFF00FF00u));
    // With no disabled colour set, the value comes from the normal drawable (blue), not from the
    // hover one (green).
    EXPECT_EQ(GetAttribute(c, "disable-bg-color").ToColour(), juce::Colour(0xFF0000FFu)) << "inherited";
    EXPECT_EQ(c.GetHoverDrawable().GetBackground().GetInheritedColour(), juce::Colour(0xFF00FF00u));
}

TEST(SmartComponentAttributesTest, FittingToOneDirectionClearsTheOther)
{
    SmartComponent c("c");
    c.SetFitHeightToText(true);
    // Setting false on one direction must not touch the other. Only setting true switches the
    // other off, so both are never on together here.
    SetAttribute(c, "fit-width-to-text", false);
    EXPECT_TRUE(c.GetFitHeightToText()) << "false clears nothing";
    SetAttribute(c, "fit-width-to-text", true);
    EXPECT_TRUE(c.GetFitWidthToText());
    EXPECT_FALSE(c.GetFitHeightToText());
}

// Repainting on mouse activity depends on the alpha of the hover colour. A fully transparent
// colour switches it off, yet it is still stored and read back unchanged.
TEST(SmartComponentAttributesTest, TheHoverColourSwitchesRepaintOnMouseActivity)
{
    SmartComponent c("c");
    SetAttribute(c, "hover-color", juce::Colour(0xFF808080u));
    EXPECT_TRUE(c.IsRepaintingOnMouseActivity());
    EXPECT_EQ(GetAttribute(c, "hover-color").ToColour(), juce::Colour(0xFF808080u));
    SetAttribute(c, "hover-color", juce::Colour(0x00FFFFFFu));
    EXPECT_FALSE(c.IsRepaintingOnMouseActivity());
    EXPECT_EQ(GetAttribute(c, "hover-color").ToColour(), juce::Colour(0x00FFFFFFu));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

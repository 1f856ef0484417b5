// The shadow and glow wrappers built by the UI builder from GUI files:
// the shadow's gate, the sizes scaling with the height, the clipped shadow
// and the rounded glow probed in painted images, the build errors, and a
// dynamic list's copy of a shadower.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/DynaList.h"
#include "jucecorvanelib/src/widgets/Glower.h"
#include "jucecorvanelib/src/widgets/Shadower.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Each test builds a wrapper from GUI text with the fixture's Build, finds it by title, casts it
// to its widget type, and then reads its getters or paints it off screen with Paint and probes the
// alpha of single pixels. The pixel positions follow from the child's bounds in the GUI text, so
// the two must change together. Tests that build several times reset the builder and delete the
// root's named children before each new build, then fetch their pointers again, since the same
// titles return in every round.
juce::Image Paint(SmartComponent& component)
{
    // The last argument clears the image, so a pixel that nothing draws on reads alpha 0. Without
    // it the checks for zero alpha would rest on undefined memory.
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(image);
    component.Draw(g);
    return image;
}

class DecorationTest : public BuilderTest
{
protected:
    /** A 100 × 100 shadower holding a 40 × 40 child at (30, 30). */
    Shadower* BuildShadower(const std::string& attributes, const std::string& child = "button")
    {
        // The caller's attributes are spliced in after the bounds, so they must not name title, x,
        // y, w or h again. The child covers pixels 30 to 69 both ways, which makes 70 the first
        // pixel outside it.
        if (!Build(Gui("<shadower title=\"S\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" " + attributes + "><" + child +
                       " title=\"C\" x=\"30\" y=\"30\" w=\"40\" h=\"40\"/></shadower>")))
            return nullptr;
        // Null comes back both for a failed build and for an S of another type, so callers assert
        // on the pointer and print Error().
        return dynamic_cast<Shadower*>(Find("S"));
    }
};

TEST_F(DecorationTest, AChildButtonGatesTheShadowByTheToggleMode)
{
    struct Case
    {
        const char* mode;
        bool whenOff;
        bool whenOn;
    };
    // Mode 1 shows the shadow while the button is off, mode 2 while it is on, and mode 0 in both
    // states.
    for (const Case& c : {Case{"1", true, false}, Case{"2", false, true}, Case{"0", true, true}})
    {
        SCOPED_TRACE(c.mode);
        builder.reset();
        root.DeleteAllNamedChildren();
        Shadower* shadower = BuildShadower(std::string("toggle-mode=\"") + c.mode + "\"");
        ASSERT_NE(shadower, nullptr) << Error();
        auto* button = dynamic_cast<Button*>(Find("C"));
        ASSERT_NE(button, nullptr);
        // Both states are set explicitly, on and then off, so neither check depends on the state
        // the button starts in.
        button->SetToggleState(true);
        EXPECT_EQ(shadower->IsShadowShown(), c.whenOn);
        button->SetToggleState(false);
        EXPECT_EQ(shadower->IsShadowShown(), c.whenOff);
    }
}

TEST_F(DecorationTest, HidingTheChildHidesTheShadowUntilItShowsAgain)
{
    Shadower* shadower = BuildShadower("", "smartcomponent");
    ASSERT_NE(shadower, nullptr) << Error();
    Find("C")->setVisible(false);
    EXPECT_FALSE(shadower->IsShadowShown());
    // The child ends at x = 70, so (72, 50) lies just right of it at half its height, and any
    // alpha there comes from the shadow.
    EXPECT_EQ(Paint(*shadower).getPixelAt(72, 50).getAlpha(), 0);
    Find("C")->setVisible(true);
    EXPECT_TRUE(shadower->IsShadowShown());
    EXPECT_GT(Paint(*shadower).getPixelAt(72, 50).getAlpha(), 0) << "shadow beside the child";
}

TEST_F(DecorationTest, SizesFollowTheHeightAndARadiusOfZeroDrawsOne)
{
    Shadower* shadower = BuildShadower("radius=\"0\" off-x=\"3\" off-y=\"5\"", "smartcomponent");
    ASSERT_NE(shadower, nullptr) << Error();
    // A radius of 0 scales to 0 at any height, yet the drawn radius doesn't fall below 1.
    EXPECT_EQ(shadower->GetDrawnRadius(), 1);
    EXPECT_EQ(shadower->GetDrawnOffset(), juce::Point<int>(3, 5));
    // The setting is held relative to the height the GUI file gives: 5 / 100 = 0.05.
    EXPECT_FLOAT_EQ(shadower->GetSettings().offsetY, 0.05f) << "a fraction of the height";

    builder.reset();
    root.DeleteAllNamedChildren();
    shadower = BuildShadower("radius=\"4\" off-x=\"2\" off-y=\"2\"", "smartcomponent");
    ASSERT_NE(shadower, nullptr) << Error();
    // Only the height doubles. Radius 4 becomes 4 / 100 × 200 = 8, and the x offset goes from 2 to
    // 4 although the width stays at 100, so the horizontal offset follows the height too.
    shadower->setSize(100, 200);
    EXPECT_EQ(shadower->GetDrawnRadius(), 8);
    EXPECT_EQ(shadower->GetDrawnOffset(), juce::Point<int>(4, 4));

    builder.reset();
    root.DeleteAllNamedChildren();
    ASSERT_TRUE(Build(Gui("<glower title=\"G\" x=\"0\" y=\"0\" w=\"100\" h=\"50\" glow-thickness=\"6\" "
                          "glow-color=\"FF00FF00\"><smartcomponent title=\"C\" x=\"10\" y=\"10\" w=\"80\" "
                          "h=\"30\"/></glower>")))
        << Error();
    auto* glower = dynamic_cast<Glower*>(Find("G"));
    ASSERT_NE(glower, nullptr);
    EXPECT_FLOAT_EQ(glower->GetDrawnGlowSize(), 6.0f);
    // The glow size scales in the same way: 6 / 50 = 0.12 of the height, which gives 12 at a
    // height of 100.
    glower->setSize(100, 100);
    EXPECT_FLOAT_EQ(glower->GetDrawnGlowSize(), 12.0f);
    EXPECT_EQ(glower->GetGlowColour(), juce::Colour(0xFF00FF00u));
}

TEST_F(DecorationTest, AClippedShadowLeavesTheChildsAreaFree)
{
    for (const bool clip : {false, true})
    {
        SCOPED_TRACE(clip);
        builder.reset();
        root.DeleteAllNamedChildren();
        // The offset of 6 moves the shadow's 40 × 40 shape from 30–69 to 36–75. Pixel 66 is then
        // under both child and shadow, while 73 is under the shadow alone.
        Shadower* shadower = BuildShadower(std::string("alpha=\"1\" radius=\"8\" off-x=\"6\" off-y=\"6\" clip-shadow=\"") +
                                               (clip ? "true" : "false") + "\"",
                                           "smartcomponent");
        ASSERT_NE(shadower, nullptr) << Error();
        const juce::Image image = Paint(*shadower);
        // One comparison serves both rounds: the alpha must be zero when clipping is on and above
        // zero when it is off.
        EXPECT_EQ(image.getPixelAt(66, 66).getAlpha() == 0, clip) << "under the child's corner";
        EXPECT_GT(image.getPixelAt(73, 73).getAlpha(), 0) << "beyond the child";
    }
}

TEST_F(DecorationTest, AGlowFollowsOnlyTheChildsRoundedCorners)
{
    // The child covers pixels 20 to 79. With a corner radius of 20 the top-left arc is centred on
    // (40, 40), and pixel (21, 21) is about 26 away from it, beyond the arc and a glow of 1.
    ASSERT_TRUE(Build(Gui("<glower title=\"G\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" glow-thickness=\"1\" "
                          "glow-color=\"FFFF0000\"><smartcomponent title=\"C\" x=\"20\" y=\"20\" w=\"60\" "
                          "h=\"60\" rounded-corners=\"t\" rounded-corners-size=\"20\"/></glower>")))
        << Error();
    auto* glower = dynamic_cast<Glower*>(Find("G"));
    ASSERT_NE(glower, nullptr);
    const juce::Image image = Paint(*glower);
    EXPECT_EQ(image.getPixelAt(21, 21).getAlpha(), 0) << "top-left corner is rounded";
    EXPECT_EQ(image.getPixelAt(78, 21).getAlpha(), 0) << "top-right corner is rounded";
    EXPECT_GT(image.getPixelAt(20, 79).getAlpha(), 0) << "bottom-left corner is square";
    EXPECT_GT(image.getPixelAt(79, 79).getAlpha(), 0) << "bottom-right corner is square";
    EXPECT_GT(image.getPixelAt(50, 20).getAlpha(), 0) << "the top edge";
}

TEST_F(DecorationTest, AWrapperNeedsExactlyOneChild)
{
    const std::string two = "<smartcomponent title=\"A\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"
                            "<smartcomponent title=\"B\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>";
    struct Case
    {
        std::string open;
        std::string close;
        std::string children;
        std::string message;
    };
    const std::string glow = "<glower title=\"X\" x=\"0\" y=\"0\" w=\"50\" h=\"50\" glow-thickness=\"2\" "
                             "glow-color=\"FFFFFFFF\">";
    const std::string shadow = "<shadower title=\"X\" x=\"0\" y=\"0\" w=\"50\" h=\"50\">";
    // No child and two children must both fail for either wrapper, with a message that names the
    // wrapper by its title.
    for (const Case& c : {Case{shadow, "</shadower>", "", "Shadower component X must have only one child."},
                          Case{shadow, "</shadower>", two, "Shadower component X must have only one child."},
                          Case{glow, "</glower>", "", "Glower component X must have only one child."},
                          Case{glow, "</glower>", two, "Glower component X must have only one child."}})
    {
        SCOPED_TRACE(c.open + c.children);
        builder.reset();
        root.DeleteAllNamedChildren();
        EXPECT_FALSE(Build(Gui(c.open + c.children + c.close)));
        // The message is searched for inside the error, so other text around it doesn't matter.
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    }
}

TEST_F(DecorationTest, ADynamicListCopyOfAShadowerKeepsItsFractions)
{
    ASSERT_TRUE(Build(Gui("<dynalist title=\"L\" x=\"0\" y=\"0\" w=\"100\" h=\"200\" template-comp=\"S\" "
                          "initial-nb-elem=\"1\"><shadower title=\"S\" x=\"0\" y=\"0\" w=\"50\" h=\"50\" "
                          "radius=\"10\" off-x=\"5\" off-y=\"-5\" alpha=\"0.7\" clip-shadow=\"1\" toggle-mode=\"2\">"
                          "<smartcomponent title=\"C\" x=\"5\" y=\"5\" w=\"40\" h=\"40\"/></shadower></dynalist>")))
        << Error();
    auto* list = dynamic_cast<DynaList*>(Find("L"));
    ASSERT_NE(list, nullptr);
    // This has to stop the test on an empty list, because front() below is undefined without an
    // element.
    ASSERT_EQ(list->GetItems().size(), 1u);
    auto* copy = dynamic_cast<Shadower*>(list->GetItems().front());
    ASSERT_NE(copy, nullptr) << "copied as a shadower";
    const Shadower::Settings& s = copy->GetSettings();
    // The fractions come from the template's height of 50: 10 / 50 = 0.2 and ±5 / 50 = ±0.1.
    // Comparing settings instead of drawn sizes keeps the check independent of the height the list
    // gives the copy.
    EXPECT_FLOAT_EQ(s.radius, 0.2f);
    EXPECT_FLOAT_EQ(s.offsetX, 0.1f);
    EXPECT_FLOAT_EQ(s.offsetY, -0.1f);
    EXPECT_FLOAT_EQ(s.alpha, 0.7f);
    EXPECT_TRUE(s.clipShadow);
    EXPECT_EQ(s.toggleMode, 2);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

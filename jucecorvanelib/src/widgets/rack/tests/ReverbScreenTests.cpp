// The reverb box built from GUI files: its faces for the size, its fill
// alpha, its colour and its declaration error.

#include "jucecorvanelib/src/widgets/rack/ReverbScreen.h"
#include "jucecorvanelib/src/widgets/rack/tests/RackTestSupport.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::PaintOf;

// Sets up one reverb box per call through BuildOne. BuildScreen stores size in parameter 1 and
// fill in parameter 2 before building, so the box starts from those values; extra goes into the
// opening tag as further attributes.
class ReverbScreenTest : public RackBuildTest
{
protected:
    ReverbScreen* BuildScreen(float size, float fill, const std::string& extra = {})
    {
        generator.params[1].value = size;
        generator.params[2].value = fill;
        return BuildOne<ReverbScreen>(R"(<reverb-screen title="RB" x="0" y="0" w="200" h="100" )" + extra +
                                          R"(><multiple_params param="1"/><multiple_params param="2"/></reverb-screen>)",
                                      "RB");
    }
};

// At size 0 the two faces together cover x 50 to 150 and y 25 to 75, half of the 200 by 100
// widget; at size 1 they cover all of it. The second half changes the parameter on the built
// screen, and UpdateViewFromModel(1) makes it take the value over without a rebuild.
TEST_F(ReverbScreenTest, TheSizeSpansHalfTheWidgetToAllOfIt)
{
    ReverbScreen* screen = BuildScreen(0.0f, 1.0f);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetFrontFace(), juce::Rectangle<int>(50, 30, 90, 45));
    EXPECT_EQ(screen->GetBackFace(), juce::Rectangle<int>(69, 25, 81, 40));
    generator.params[1].value = 1.0f;
    screen->UpdateViewFromModel(1);
    EXPECT_EQ(screen->GetFrontFace(), juce::Rectangle<int>(0, 10, 180, 90));
    EXPECT_EQ(screen->GetBackFace(), juce::Rectangle<int>(38, 0, 162, 81));
}

TEST_F(ReverbScreenTest, TheFillIsTheColourAtHalfTheFillValuesAlpha)
{
    struct Case
    {
        float fill;
        std::string colour;
        juce::Colour expected;
        int alpha;
    };
    for (const Case& c : {Case{1.0f, "", juce::Colour(0xFF808080u), 128},
                          Case{0.0f, "", juce::Colour(0xFF808080u), 0},
                          Case{1.0f, R"(color="FF00FF00")", juce::Colour(0xFF00FF00u), 128}})
    {
        ReverbScreen* screen = BuildScreen(0.0f, c.fill, c.colour);
        ASSERT_NE(screen, nullptr);
        const juce::Image image = PaintOf(*screen);
        // At size 0, (55, 70) lies in the front face but left of and below the back face, so one
        // fill alone is measured: half of 255 gives 128.
        const juce::Colour inside = image.getPixelAt(55, 70);
        EXPECT_NEAR(inside.getAlpha(), c.alpha, 1) << c.colour;
        // A fully transparent pixel holds no usable colour, so red and green are compared only
        // when something was filled.
        if (c.alpha > 0)
        {
            EXPECT_NEAR(inside.getRed(), c.expected.getRed(), 2);
            EXPECT_NEAR(inside.getGreen(), c.expected.getGreen(), 2);
        }
        EXPECT_EQ(image.getPixelAt(20, 10).getAlpha(), 0) << "outside the box nothing is painted";
        EXPECT_GT(image.getPixelAt(50, 60).getAlpha(), c.alpha + 50) << "the outline is drawn over the fill";
    }
}

TEST_F(ReverbScreenTest, OneParameterIsRefused)
{
    // The sink has to exist before the build, whose error message it is meant to catch.
    Corvane::Test::CapturingLogSink sink;
    BuildComponents(R"(<reverb-screen title="RB" x="0" y="0" w="200" h="100" param="1"/>)");
    EXPECT_EQ(recording->FindComponent("RB"), nullptr);
    EXPECT_TRUE(sink.Contains("reverb-screen: 2 parameters expected, 1 declared"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

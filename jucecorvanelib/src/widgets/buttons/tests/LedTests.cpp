// The lamp built from GUI files and painted into images: nothing before the
// first notification, the lit square's inset and alpha, the faded image.

#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/buttons/Led.h"
#include "jucecorvanelib/src/widgets/buttons/tests/ButtonsTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Fixture for a 20 by 10 led titled L, bound to parameter 1. A test sets the parameter's value,
// notifies the led and inspects the pixels Paint returns.
class LedTest : public ButtonBuildTest
{
protected:
    Led* Build(const std::string& attributes = {})
    {
        return BuildOne<Led>(R"(<led title="L" x="0" y="0" w="20" h="10" param="1" )" + attributes + "/>", "L");
    }
    static juce::Image Paint(Led& led)
    {
        // The image starts fully transparent, so an alpha of 0 after Draw means that nothing was
        // painted there.
        juce::Image image(juce::Image::ARGB, led.getWidth(), led.getHeight(), true);
        juce::Graphics g(image);
        led.Draw(g);
        return image;
    }
};

TEST_F(LedTest, NothingIsDrawnBeforeTheFirstNotification)
{
    // The value is set to full before the build, so an empty picture cannot be put down to a zero
    // value.
    generator.params[1].value = 1.0f;
    Led* led = Build(R"(bg-color="FF0000FF" fg-color="FFFF0000")");
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(Paint(*led).getPixelAt(10, 5).getAlpha(), 0);
}

TEST_F(LedTest, TheLitSquareTakesTheValueAsAlpha)
{
    struct Case
    {
        float value;
        int alpha;
    };
    Led* led = Build(R"(bg-color="FF0000FF" fg-color="FFFF0000")");
    ASSERT_NE(led, nullptr);
    // Values outside 0 to 1 are clamped: 1.2 must give alpha 255 and -0.1 must give 0, while 0.5
    // gives 127.5, rounded to 128.
    for (const Case& c : {Case{0.5f, 128}, Case{1.2f, 255}, Case{-0.1f, 0}})
    {
        generator.params[1].value = c.value;
        led->UpdateViewFromModel(1);
        const juce::Image image = Paint(*led);
        const juce::Colour inner = image.getPixelAt(3, 3);
        // The expected colour is the red foreground at the case's alpha over the opaque blue
        // background.
        const juce::Colour blended = juce::Colour(0xFF0000FFu).overlaidWith(juce::Colour(0xFFFF0000u).withAlpha(
            static_cast<juce::uint8>(c.alpha)));
        EXPECT_NEAR(inner.getRed(), blended.getRed(), 1) << c.value;
        EXPECT_NEAR(inner.getBlue(), blended.getBlue(), 1) << c.value;
        EXPECT_EQ(image.getPixelAt(16, 6), inner) << "the square ends at (17, 7)";
        // These four points lie one pixel outside the left, right, bottom and top edges of the
        // square, where the plain background must remain.
        for (const auto& [x, y] : {std::pair{2, 3}, std::pair{17, 3}, std::pair{3, 7}, std::pair{3, 2}})
            EXPECT_EQ(image.getPixelAt(x, y), juce::Colour(0xFF0000FFu)) << x << "," << y;
    }
}

TEST_F(LedTest, AnImageIsDrawnAtTheValueAsOpacity)
{
    // The picture is opaque and as large as the led, so a pixel's alpha in the result is the
    // opacity it was drawn with.
    Write("lamp.png", PngBytes(juce::Colours::white, 20, 10));
    generator.params[1].value = 0.5f;
    Led* led = Build(R"(image="lamp.png")");
    ASSERT_NE(led, nullptr);
    led->UpdateViewFromModel(1);
    EXPECT_NEAR(Paint(*led).getPixelAt(10, 5).getAlpha(), 128, 1);
    generator.params[1].value = 1.5f;
    led->UpdateViewFromModel(1);
    EXPECT_EQ(Paint(*led).getPixelAt(10, 5).getAlpha(), 255);

    EXPECT_FALSE(BuildComponents(R"(<led title="L" x="0" y="0" w="20" h="10" param="1" image="none.png"/>)"));
    EXPECT_NE(BuildError().find("Can't find image none.png for Led L"), std::string::npos) << BuildError();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The random fader, its tooltip variant, and the parameter sum.

#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandomAndTooltip.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/FeatureTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Paints random faders and reads single pixels to find where the handle, the line and the band
// lie, then checks the tooltip and the parameter sum through the generator. The colours are kept
// apart on purpose: the handle is red, the line blue and the band green, and RowOf turns a value
// into the row to look at. Random sets the value before the slider is made and moves the deviation
// afterwards. ParamSumTest needs no picture: it moves one of three linked parameters and looks up
// the last write to another.
bool IsBlue(juce::Colour c)
{
    return c.getBlue() > 128 && c.getRed() < 64 && c.getGreen() < 64;
}
// The bound for green is lower than the one for blue, so a darker shade of the band's 192 also
// passes.
bool IsGreen(juce::Colour c)
{
    return c.getGreen() > 64 && c.getRed() < 64 && c.getBlue() < 64;
}

/** The row of the centre of a 10-pixel handle at v on a 200-pixel slider. */
int RowOf(float v)
{
    // The handle's centre travels 200 - 10 = 190 pixels and starts 5 from the edge, with 1 at the
    // top. So 1 gives row 5, 0.5 gives row 100 and 0 gives row 195.
    return static_cast<int>(190.0f * (1.0f - v) + 5.0f);
}

class RandomFaderTest : public FeatureTest
{
protected:
    /** Value on parameter 1, deviation on 2, lock on 3. */
    std::unique_ptr<ISlider> Random(const std::string& type, const std::string& attributes, float value,
                                    float deviationParam, int width = 20, int height = 200)
    {
        generator.params[1].value = value;
        // The first of two attributes of one name wins, so the case's own come first.
        auto slider = Make("<slider type=\"" + type + "\" " + attributes
                               + R"( fader-size="10" fader-color="red" rand-color="0xff00c000" )"
                                 R"(rand-fader-color="blue")"
                               + R"(><multiple_params param="1" title="value"/>)"
                                 R"(<multiple_params param="2" title="deviation"/>)"
                                 R"(<multiple_params param="3" title="rand-lock"/></slider>)",
                           width, height);
        // Sent as a move, after creation, so that the slider itself is told of the deviation.
        generator.Move(*slider, 2, deviationParam);
        return slider;
    }
};

TEST_F(RandomFaderTest, TheLineShowsTheGeneratedValue)
{
    // A deviation of 0.5 is the centre. Scaled, the first row is 0.4 + 2 x 0.25 x 0.2 = 0.5, and
    // unscaled the second is 0.4 + 2 x 0.25 = 0.9. For the third, the median of a triangle over 0
    // to 1 with its peak at 0.2 is 0.3675, and half the way there is 0.2838. The last goes from
    // 0.5 towards 1 by 0.5 x 0.5 x 0.5 = 0.125.
    const struct
    {
        const char* attributes;
        float value;
        float deviation;
        float line;
    } cases[] = {
        {R"(rand-default-value="0.2")", 0.4f, 0.75f, 0.5f},
        {R"(rand-default-value="0.2" scaled-rand-amount="0")", 0.4f, 0.75f, 0.9f},
        {R"(rand-default-value="0.5" triangle-random="1" scaled-rand-amount="0")", 0.2f, 0.5f, 0.2838f},
        {R"(rand-default-value="0.5" triangle-random="1")", 0.5f, 1.0f, 0.625f},
    };
    for (const auto& c : cases)
    {
        const juce::Image image = Paint(*Random("randomfader", c.attributes, c.value, c.deviation));
        EXPECT_TRUE(IsBlue(image.getPixelAt(10, RowOf(c.line)))) << c.attributes;
        // Eight rows below the handle's centre is outside the handle, which reaches 5 rows. Blue
        // there would mean that more than the line is painted.
        EXPECT_FALSE(IsBlue(image.getPixelAt(10, RowOf(c.value) + 8))) << c.attributes;
    }
    // With five steps 0.42 + 0.2 = 0.62 becomes index 3, as 0.62 x 5 = 3.1, and index 3 is drawn
    // at 3 / 4 = 0.75. Scaling by 4 would give 2.48 and the wrong index 2.
    generator.SetDiscrete(1, 5);
    const juce::Image discrete = Paint(*Random("randomfader", R"(rand-default-value="0.2")", 0.42f, 1.0f));
    EXPECT_TRUE(IsBlue(discrete.getPixelAt(10, RowOf(0.75f)))) << "0.62 is drawn at index 3 of 0..4";
    EXPECT_FALSE(IsBlue(discrete.getPixelAt(10, RowOf(0.62f))));
}

TEST_F(RandomFaderTest, TheBandSpansTheReachableHandlePositions)
{
    // The band starts at 0.9 - 0.3 = 0.6. The deviation is at its centre, so the generated value
    // is 0.9 itself and the line stays away from the tested rows.
    const juce::Image vertical = Paint(*Random("randomfader", R"(rand-default-value="0.3")", 0.9f, 0.5f));
    EXPECT_TRUE(IsGreen(vertical.getPixelAt(10, RowOf(0.6f))));
    EXPECT_TRUE(IsGreen(vertical.getPixelAt(10, RowOf(0.75f))));
    EXPECT_EQ(vertical.getPixelAt(10, RowOf(0.5f)).getAlpha(), 0);

    const juce::Image horizontal =
        Paint(*Random("randomfader", R"(rand-default-value="0.3" horizontal="1")", 0.9f, 0.5f, 200, 20));
    // The horizontal axis runs the other way from the rows: 190 x 0.6 + 5 = 119, with 0 at the
    // left.
    EXPECT_TRUE(IsGreen(horizontal.getPixelAt(119, 10))) << "the handle at 0.6";
    EXPECT_EQ(horizontal.getPixelAt(150, 10).getAlpha(), 0);
}

TEST_F(RandomFaderTest, OnlyTheHandleWithoutAmountColourOrWhenLocked)
{
    // The handle is pure red, so a visible pixel with some green or blue must come from the band
    // or the line.
    const auto onlyHandle = [](const juce::Image& image) {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const juce::Colour c = image.getPixelAt(x, y);
                if (c.getAlpha() != 0 && (c.getGreen() != 0 || c.getBlue() != 0))
                    return false;
            }
        return true;
    };
    // Without rand-default-value the amount is 0, and even a full deviation has nothing to show.
    EXPECT_TRUE(onlyHandle(Paint(*Random("randomfader", "", 0.4f, 1.0f))));
    EXPECT_TRUE(onlyHandle(
        Paint(*Random("randomfader", R"(rand-default-value="0.2" rand-color="0x00000000")", 0.4f, 1.0f))));
    const auto locked = Random("randomfader", R"(rand-default-value="0.2")", 0.4f, 1.0f);
    generator.Move(*locked, 3, 1.0f);
    EXPECT_TRUE(onlyHandle(Paint(*locked)));
    // The same attributes and numbers as the locked slider, but without the move of the lock. It
    // shows that the helper does notice the random parts when they are drawn.
    EXPECT_FALSE(onlyHandle(Paint(*Random("randomfader", R"(rand-default-value="0.2")", 0.4f, 1.0f))));
}

TEST_F(RandomFaderTest, TooltipNamesTheGeneratedValue)
{
    // The linear mapping to 0..1000 makes the generated value readable in the text: 0.4 + 2 x 0.1
    // x 0.2 = 0.44 is shown as 440.
    generator.extras[1].mapping =
        WrapperLib::ParamValueMapping(MappingTools::CreatePotardMappingFromString("linear"), 0.0f, 1000.0f);
    // A new slider is made for each deviation, so an empty text cannot be confused with one left
    // by an earlier call.
    const auto tooltipAt = [&](float deviationParam) {
        const auto slider = Random("radomfaderandtooltip", R"(rand-default-value="0.2")", 0.4f, deviationParam);
        int id = 1;
        slider->ComposedHandleMouseEvent(ISlider::kMove, At(*slider, 10, 10), id);
        return slider->mTooltipText;
    };
    EXPECT_EQ(tooltipAt(0.6f), "Generated: 440 / Initial: @");
    // Here the generated value is 0.4 + 2 x 0.02 x 0.2 = 0.408, just 0.008 from the value, and no
    // tooltip is given.
    EXPECT_EQ(tooltipAt(0.52f), "") << "within 0.01";

    generator.SetDiscrete(1, 5);
    // A deviation of 0 takes off the full amount: 0.5 - 0.2 = 0.3. That is far more than 0.01
    // away, so the empty text must come from comparing indices.
    const auto octave = Random("radomfaderandtooltip", R"(rand-default-value="0.2" is-octave="1")", 0.5f, 0.0f);
    int id = 1;
    octave->ComposedHandleMouseEvent(ISlider::kMove, At(*octave, 10, 10), id);
    EXPECT_EQ(octave->mTooltipText, "") << "generated 0.3 is the current index 2";
}

TEST_F(RandomFaderTest, EditsResetTheDeviation)
{
    const auto slider = Random("radomfaderandtooltip", R"(rand-default-value="0.2")", 0.4f, 0.9f);
    for (const int kind : {ISlider::kPress, ISlider::kDrag, ISlider::kRelease})
    {
        // Put back to 0.9 before each event, so that press, drag and release each have to bring
        // the deviation to its centre, 0.5, by themselves.
        generator.params[2].value = 0.9f;
        int id = 1;
        slider->ComposedHandleMouseEvent(kind, At(*slider, 10, RowOf(0.4f)), id);
        EXPECT_FLOAT_EQ(generator.Value(2), 0.5f) << kind;
    }
}

TEST_F(RandomFaderTest, OffDrawsBothMarkersInTheOffColour)
{
    // With the full deviation the generated value is 0.4 + 0.2 = 0.6, far enough from 0.4 for the
    // two markers not to overlap.
    const auto slider = Random("radomfaderandtooltip", R"(rand-default-value="0.2" off-color="0xff0000ff")", 0.4f, 1.0f);
    CallSlot<void(int)>(*slider, "SetOff", 1);
    const juce::Image image = Paint(*slider);
    EXPECT_EQ(image.getPixelAt(10, RowOf(0.6f)), juce::Colour(0xFF0000FFu)) << "the handle at the generated value";
    const juce::Colour marker = image.getPixelAt(10, RowOf(0.4f));
    EXPECT_TRUE(IsBlue(marker.withAlpha(1.0f)));
    // The marker at the set value has a fifth of full opacity, 0.2 x 255 = 51. The tolerance
    // leaves room for rounding.
    EXPECT_NEAR(marker.getAlpha(), 51, 2);
}

class ParamSumTest : public FeatureTest
{
protected:
    /** Result 1, base 2, offset 3. */
    std::unique_ptr<ISlider> Sum(const std::string& type, bool withResult = true)
    {
        return Make(R"(<slider type="parametersum" sum-offset-type=")" + type + "\">"
                    + (withResult ? R"(<multiple_params param="1" title="sum-result"/>)" : "")
                    + R"(<multiple_params param="2" title="sum-base"/><multiple_params param="3" title="sum-offset"/>)"
                      "</slider>");
    }
    float LastWriteTo(int id)
    {
        for (auto it = generator.values.rbegin(); it != generator.values.rend(); ++it)
            if (it->paramId == id)
                return it->value;
        // No parameter value is negative, so a missing write cannot match an expected number.
        return -1.0f;
    }
};

TEST_F(ParamSumTest, ResultAndOffsetFollowEachOther)
{
    // Bipolar offsets are centred on 0.5 and count double: 0.5 + 2 x 0.25 = 1.0, and offset 1
    // would give 1.5, which is limited to 1. Backwards, result 0.9 gives 0.5 + 0.4 / 2 = 0.7.
    // Positive adds the plain offset and negative subtracts it. Moving the base keeps the result
    // and rewrites the offset: 0.9 - 0.3 = 0.6.
    const struct
    {
        const char* type;
        float result;
        float base;
        float offset;
        int moved;
        float movedTo;
        int written;
        float expected;
    } cases[] = {
        {"bipolar", 0.0f, 0.5f, 0.0f, 3, 0.75f, 1, 1.0f},
        {"bipolar", 0.0f, 0.5f, 0.0f, 3, 1.0f, 1, 1.0f},
        {"bipolar", 0.0f, 0.5f, 0.0f, 1, 0.9f, 3, 0.7f},
        {"positive", 0.0f, 0.5f, 0.0f, 1, 0.9f, 3, 0.4f},
        {"positive", 0.9f, 0.0f, 0.0f, 2, 0.3f, 3, 0.6f},
        {"negative", 0.0f, 0.5f, 0.0f, 1, 0.2f, 3, 0.3f},
        {"negative", 0.9f, 0.5f, 0.0f, 3, 0.3f, 1, 0.2f},
    };
    for (const auto& c : cases)
    {
        generator.values.clear();
        generator.params[1].value = c.result;
        generator.params[2].value = c.base;
        generator.params[3].value = c.offset;
        const auto slider = Sum(c.type);
        // Drops what making the slider may have written, so that LastWriteTo sees just the answer
        // to the move.
        generator.values.clear();
        generator.Move(*slider, c.moved, c.movedTo);
        EXPECT_NEAR(LastWriteTo(c.written), c.expected, 1e-6f) << c.type << " moved " << c.moved;
    }
}

TEST_F(ParamSumTest, ABusyControllerWritesNothingBack)
{
    generator.params[2].value = 0.5f;
    const auto slider = Sum("bipolar");
    generator.values.clear();
    // Set after creation and before the moves. The log holds what sliders write, not the moves
    // themselves, so it has to stay empty.
    generator.busy = true;
    generator.Move(*slider, 1, 0.9f);
    generator.Move(*slider, 2, 0.2f);
    EXPECT_TRUE(generator.values.empty());
}

// Here SetUp is merely the test's name: the macro builds a class name from it and does not
// override the fixture's own set-up method.
TEST_F(ParamSumTest, SetUp)
{
    // The offset type is matched with its case, so "Bipolar" is refused although "bipolar" is
    // valid.
    EXPECT_EQ(ErrorOf(R"(<slider type="parametersum" sum-offset-type="Bipolar"><multiple_params param="2" )"
                      R"(title="sum-base"/><multiple_params param="3" title="sum-offset"/></slider>)"),
              "(X) WithParamSum invalid offset type Bipolar");
    EXPECT_EQ(ErrorOf(R"(<slider type="parametersum"><multiple_params param="3" title="sum-offset"/></slider>)"),
              "(X) WithParamSum misses multiple-param with title \"sum-base\" or \"sum-offset\"");
    generator.params[2].value = 0.5f;
    // Without a result entry the base is the first parameter, so the sum 0.5 + 0.25 overwrites the
    // base itself.
    const auto slider = Sum("positive", false);
    generator.values.clear();
    generator.Move(*slider, 3, 0.25f);
    EXPECT_NEAR(LastWriteTo(2), 0.75f, 1e-6f) << "the first parameter (the base here) takes the sum";

    const auto withMain = Make(R"(<slider param="1" type="parametersum" sum-offset-type="positive">)"
                               R"(<multiple_params param="2" title="sum-base"/>)"
                               R"(<multiple_params param="3" title="sum-offset"/></slider>)");
    // The first half wrote 0.75 to the base, so it is set back to 0.5 for the same sum to come
    // out.
    generator.params[2].value = 0.5f;
    generator.values.clear();
    generator.Move(*withMain, 3, 0.25f);
    EXPECT_NEAR(LastWriteTo(1), 0.75f, 1e-6f) << "the main parameter comes first, the titles stay aligned";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

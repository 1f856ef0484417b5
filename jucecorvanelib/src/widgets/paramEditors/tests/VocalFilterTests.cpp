// The vocal filter: drags held in the circle, the dot and ring geometry at
// the reference height and at twice it, the first placement on request and
// the resets of its bound children.
#include "jucecorvanelib/src/widgets/paramEditors/VocalFilterComponentXY.h"
#include "jucecorvanelib/src/widgets/paramEditors/tests/ParamEditorTestSupport.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
constexpr const char* kXY = R"(<multiple_params param="1"/><multiple_params param="2"/>)";

class VocalFilterTest : public ParamEditorTest
{
protected:
    // Both parameters start at 0.5, which puts the dot in the middle of the circle. The
    // initcurrentxy test depends on this, because the slot only moves a centred dot.
    void SetUp() override
    {
        ParamEditorTest::SetUp();
        generator.params[1].value = 0.5f;
        generator.params[2].value = 0.5f;
    }
    // The title has to stay "K", the name BuildNamed looks up by default. Extra children can be
    // appended to kXY to nest further widgets.
    VocalFilterComponentXY* Make(const std::string& children = kXY)
    {
        return BuildNamed<VocalFilterComponentXY>(R"(<vocalfilter title="K" x="0" y="0" w="100" h="100">)" +
                                                  children + "</vocalfilter>");
    }
};

TEST_F(VocalFilterTest, DragsStayOnTheCircleAndAPressAloneMovesNothing)
{
    auto* filter = Make();
    ASSERT_NE(filter, nullptr) << Error();
    // The last two arguments of MouseAt are where the press happened, here the centre of the 100 ×
    // 100 filter.
    filter->mouseDrag(MouseAt(*filter, 150, 50, kLeft, 50, 50));
    EXPECT_TRUE(generator.values.empty()) << "a drag without a press";
    filter->mouseDown(MouseAt(*filter, 50, 50, kLeft, 50, 50));
    EXPECT_TRUE(generator.values.empty()) << "a press alone";
    filter->mouseDrag(MouseAt(*filter, 150, 50, kLeft, 50, 50));
    EXPECT_FLOAT_EQ(generator.Value(1), 1.0f);
    EXPECT_FLOAT_EQ(generator.Value(2), 0.5f);
    EXPECT_FALSE(generator.values.back().notify);
    // The mouse is 450 px right of and below the centre, far outside the circle, so the point is
    // pulled back along the diagonal. Each offset becomes about 0.354 in size, and 0.354² + 0.354²
    // is 0.25, the square of the 0.5 radius.
    filter->mouseDrag(MouseAt(*filter, 500, 500, kLeft, 50, 50));
    const float x = generator.Value(1) - 0.5f;
    const float y = generator.Value(2) - 0.5f;
    EXPECT_NEAR(x * x + y * y, 0.25f, 1e-5f) << "on the circle of radius 50";
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(y, 0.0f) << "below the centre is a low Y";
    filter->mouseUp(MouseAt(*filter, 500, 500, kLeft, 50, 50));
    // Earlier writes stay in the list, so the check after the release compares counts instead of
    // expecting an empty list.
    const std::size_t writes = generator.values.size();
    filter->mouseDrag(MouseAt(*filter, 10, 10, kLeft, 50, 50));
    EXPECT_EQ(generator.values.size(), writes) << "released";
}

TEST_F(VocalFilterTest, TheDotAndRingScaleWithTheHeight)
{
    auto* filter = Make();
    ASSERT_NE(filter, nullptr) << Error();
    EXPECT_EQ(filter->GetReferenceHeight(), 100);
    VocalFilterComponentXY::Geometry g = filter->ComputeGeometry();
    // A dot of 24 px centred in 100 px starts at (100 - 24) / 2 = 38.
    EXPECT_EQ(g.dot, juce::Rectangle<float>(38, 38, 24, 24));
    EXPECT_FLOAT_EQ(g.ringRadius, 0.0f);
    EXPECT_FLOAT_EQ(g.ringThickness, 2.0f);
    // Only the height changes. The scale becomes 200 / 100 = 2, so the dot grows from 24 to 48 and
    // the ring from 2 to 4 although the width is the same.
    filter->setSize(100, 200);
    g = filter->ComputeGeometry();
    EXPECT_FLOAT_EQ(g.dot.getWidth(), 48.0f);
    EXPECT_FLOAT_EQ(g.ringThickness, 4.0f);

    filter->GetForeground().SetColour(juce::Colour(0xFF00FF00u));
    filter->setSize(100, 100);
    const juce::Image image = Paint(*filter);
    // The pixel lies 8 px left of the centre, inside the dot's radius of 12. An alpha of 204 is 80
    // % of 255, while the corner pixel checked next stays fully transparent.
    EXPECT_EQ(image.getPixelAt(42, 50).getAlpha(), 204) << "the dot";
    EXPECT_EQ(image.getPixelAt(5, 5).getAlpha(), 0);
}

TEST_F(VocalFilterTest, AHeightOfZeroAtLoadDrawsAtScaleOne)
{
    // The filter is built by hand, not from a GUI file, so that its height is still 0 when
    // UpdateAfterChildrenLoading runs. A later height of 100 must then give the plain 24 px dot,
    // not a division by a zero reference.
    VocalFilterComponentXY filter("V", &generator, {1, 2});
    filter.setSize(100, 0);
    filter.UpdateAfterChildrenLoading();
    filter.setSize(100, 100);
    EXPECT_FLOAT_EQ(filter.ComputeGeometry().dot.getWidth(), 24.0f);
}

TEST_F(VocalFilterTest, InitCurrentXYMovesOnlyACentredDotWhileNoPresetLoads)
{
    auto* filter = Make();
    ASSERT_NE(filter, nullptr) << Error();
    // The dot is still centred here, so the loading flag alone holds the move back.
    loadingPresets.loading = true;
    DeclarativeUI::Test::CallSlot<void()>(*filter, "initcurrentxy");
    EXPECT_TRUE(generator.values.empty());
    loadingPresets.loading = false;
    DeclarativeUI::Test::CallSlot<void()>(*filter, "initcurrentxy");
    EXPECT_FLOAT_EQ(generator.Value(1), 0.6f);
    EXPECT_FLOAT_EQ(generator.Value(2), 0.4f);
    EXPECT_FALSE(generator.values.back().notify);
    EXPECT_FLOAT_EQ(filter->GetX(), 0.6f);
    // The list is emptied so that a write by the next call would show. The dot now sits at 0.6 /
    // 0.4, so that call has to leave it alone.
    generator.values.clear();
    DeclarativeUI::Test::CallSlot<void()>(*filter, "initcurrentxy");
    EXPECT_TRUE(generator.values.empty()) << "no longer centred";
}

TEST_F(VocalFilterTest, AResetReachesBoundChildren)
{
    // The defaults differ from each other and from the 0.5 start, so a value written to the wrong
    // parameter would be noticed.
    generator.params[3].defaultValue = 0.25f;
    generator.params[4].defaultValue = 0.75f;
    generator.params[1].defaultValue = 0.1f;
    auto* filter = Make(std::string(kXY) + R"(<vocalfilter title="Inner" x="0" y="0" w="50" h="50">)" +
                        R"(<multiple_params param="3"/><multiple_params param="4"/></vocalfilter>)");
    ASSERT_NE(filter, nullptr) << Error();
    filter->ResetAllParams(true);
    EXPECT_FLOAT_EQ(generator.Value(1), 0.1f);
    EXPECT_FLOAT_EQ(generator.Value(3), 0.25f);
    EXPECT_FLOAT_EQ(generator.Value(4), 0.75f);
}

TEST_F(VocalFilterTest, OneParameterIsRefused)
{
    EXPECT_EQ(FailureOf(R"(<vocalfilter title="K" x="0" y="0" w="100" h="100" param="1"/>)"),
              "vocalfilter K: needs at least two parameters.");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The graduation: the marks laid out from a mapping as numbers, the mapping
// taken from a parameter or declared, the attribute errors, and the marks
// painted at each side of centred labels.

#include "jucecorvanelib/src/widgets/rulers/GraduationComponent.h"
#include "jucecorvanelib/src/widgets/rulers/tests/RulerTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/mapping/ValueFormatting.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Layout = GraduationComponent::Layout;
using Marks = GraduationComponent::Marks;

// Passes the bounds on in the order given, so a caller may hand in a minimum above the maximum:
// Linear(1, 0) is how the tests get a mapping that descends.
WrapperLib::ParamValueMapping Linear(float min, float max)
{
    WrapperLib::ParamValueMapping mapping(MappingTools::CreatePotardMappingFromString("linear"));
    mapping.SetRange(min, max);
    return mapping;
}

Layout Percent(std::optional<float> subStep)
{
    Layout layout;
    layout.factor = 100.0f;
    layout.subStep = subStep;
    return layout;
}

// Rounds both halves of each pair to two decimals so that the tests can compare whole lists with
// ==. A whole number divided by 100 gives the same float as the literal, for example 30 / 100 and
// 0.3f, so no tolerance is needed.
std::vector<std::pair<float, float>> Rounded(const Marks& marks)
{
    std::vector<std::pair<float, float>> rounded;
    for (const auto& [position, value] : marks.graduations)
        rounded.emplace_back(std::round(position * 100.0f) / 100.0f, std::round(value * 100.0f) / 100.0f);
    return rounded;
}

std::vector<float> Rounded(const std::vector<float>& positions)
{
    std::vector<float> rounded;
    for (const float p : positions)
        rounded.push_back(std::round(p * 100.0f) / 100.0f);
    return rounded;
}

TEST(GraduationMarksTest, MarksTooCloseToThePreviousOneBecomeSubMarks)
{
    // Pairs of position and value. The default style puts the start of the range at the far end,
    // so on 100 px with values 0 to 100 the position is 100 minus the value.
    const std::vector<std::pair<float, float>> expected{{100, 0}, {80, 20}, {60, 40}, {40, 60}, {20, 80}, {0, 100}};
    const Marks plain = GraduationComponent::ComputeMarks(Percent(std::nullopt), Linear(0, 1), 100, 1.0f);
    EXPECT_EQ(Rounded(plain), expected);
    EXPECT_TRUE(plain.subGraduations.empty());

    const Marks withSubs = GraduationComponent::ComputeMarks(Percent(0.05f), Linear(0, 1), 100, 1.0f);
    EXPECT_EQ(Rounded(withSubs), expected);
    const std::vector<float> subs = Rounded(withSubs.subGraduations);
    // Marks 10 apart would sit 10 px apart here, too close to be graduations. Those at 90, 70, 50,
    // 30 and 10 must therefore come back among the sub-marks, while every second one stays a
    // graduation 20 px from the last.
    for (const float dropped : {90.0f, 70.0f, 50.0f, 30.0f, 10.0f})
        EXPECT_NE(std::find(subs.begin(), subs.end(), dropped), subs.end()) << dropped;
    // A sub-step of 0.05 times the factor 100 is 5 px on this length, so the first sub-mark lies
    // at 100 - 5 = 95.
    EXPECT_EQ(subs.front(), 95.0f) << "the sub-marks of the first step";

    // Top to bottom, and left to right with padding at scale 2.
    Layout down = Percent(std::nullopt);
    down.style = GraduationComponent::kTopToBottom;
    EXPECT_EQ(Rounded(GraduationComponent::ComputeMarks(down, Linear(0, 1), 100, 1.0f)).front(),
              std::make_pair(0.0f, 0.0f));
    Layout across = Percent(std::nullopt);
    across.style = GraduationComponent::kLeftToRight;
    // Padding is scaled and taken off both ends: 5 at scale 2 is 10 px, so the marks run from 10
    // to 210 in a length of 220, 40 px apart. Were the minimum distance not scaled, marks 20 px
    // apart would pass as they do at scale 1, and 11 graduations would remain instead of 6.
    across.padding = 5;
    const Marks scaled = GraduationComponent::ComputeMarks(across, Linear(0, 1), 220, 2.0f);
    EXPECT_EQ(Rounded(scaled).front(), std::make_pair(10.0f, 0.0f));
    EXPECT_EQ(Rounded(scaled).back(), std::make_pair(210.0f, 100.0f));
    EXPECT_EQ(scaled.graduations.size(), 6u) << "the minimum distance scales too";
}

TEST(GraduationMarksTest, DescendingMappingsAndRangesOffTheSubSteps)
{
    // The range starts at 1, so the origin at position 100 now carries the value 100 and the
    // positions equal the values: 80 at 80, 0 at 0.
    const Marks descending = GraduationComponent::ComputeMarks(Percent(std::nullopt), Linear(1, 0), 100, 1.0f);
    EXPECT_EQ(Rounded(descending).front(), std::make_pair(100.0f, 100.0f)) << "the origin's value first";
    EXPECT_EQ(Rounded(descending)[1], std::make_pair(80.0f, 80.0f));
    EXPECT_EQ(Rounded(descending).back(), std::make_pair(0.0f, 0.0f));

    Layout layout;
    layout.step = 20.0f;
    layout.subStep = 1.0f;
    // The range 20 to 100 over 400 px gives 5 px per unit. A step of 20 is then 100 px, which fits
    // the five graduations 20, 40, 60, 80 and 100.
    const Marks offRange = GraduationComponent::ComputeMarks(layout, Linear(20, 100), 400, 1.0f);
    EXPECT_EQ(offRange.graduations.size(), 5u);
    EXPECT_EQ(Rounded(offRange.subGraduations), std::vector<float>{400.0f})
        << "only the first step's sub-marks, clamped to the origin";

    // The closing mark replaces a graduation too close to it.
    Layout closing;
    // Steps of 0.3 reach 0, 0.3, 0.6 and 0.9, at 100, 70, 40 and 10 px. The end of the range, 1 at
    // position 0, must be marked too, and 0.9 is only 10 px from it, so 0.9 gives way.
    closing.step = 0.3f;
    const Marks closed = GraduationComponent::ComputeMarks(closing, Linear(0, 1), 100, 1.0f);
    EXPECT_EQ(Rounded(closed), (std::vector<std::pair<float, float>>{{100, 0}, {70, 0.3f}, {40, 0.6f}, {0, 1}}));
}

class GraduationTest : public RulerTest
{
protected:
    // Builds a GUI holding one graduation titled "G" and looks it up. The attributes are pasted
    // unescaped into the tag. A refused build returns null instead of failing, so the error test
    // can use the same helper and the other tests can print Message().
    GraduationComponent* Graduation(const std::string& attributes, int w = 60, int h = 100)
    {
        if (!BuildGui(R"(<graduation title="G" x="0" y="0" w=")" + std::to_string(w) + R"(" h=")" + std::to_string(h) +
                      R"(" )" + attributes + "/>"))
            return nullptr;
        return Get<GraduationComponent>("G");
    }
    // Formats the values with the mapping's display precision, so the tests check the precision
    // together with the values: 12 at precision 1 becomes "12.0".
    std::vector<std::string> Labels(const GraduationComponent& graduation) const
    {
        std::vector<std::string> labels;
        for (const auto& [position, value] : graduation.GetMarks().graduations)
            labels.push_back(
                WrapperLib::FormatFloatWithPrecision(value, graduation.GetMapping().GetDisplayPrecision()));
        return labels;
    }
};

TEST_F(GraduationTest, TakesTheMappingOfItsParameterOrTheDeclaredOne)
{
    // The parameter, its name and its mapping are in place before the build, because the param
    // attribute refers to the parameter by name.
    generator.params[7].name = "Gain";
    names["Gain"] = 7;
    WrapperLib::ParamValueMapping gain = Linear(-24, 24);
    gain.SetPrecisions(1, 1);
    generator.mappings[7] = gain;
    GraduationComponent* graduation = Graduation(R"(param="Gain" graduation-step="12")");
    ASSERT_NE(graduation, nullptr) << Message();
    EXPECT_EQ(Labels(*graduation), (std::vector<std::string>{"-24.0", "-12.0", "0.0", "12.0", "24.0"}));
    EXPECT_TRUE(graduation->GetMarks().subGraduations.empty()) << "no sub-graduation-step, no sub-marks";

    // The step counts before the factor: 0, 2.5, 5, 7.5 and 10, each times 2, give the labels 0 to
    // 20. Top to bottom puts the first of them at position 0.
    graduation = Graduation(R"(mapping-min="0" mapping-max="10" mapping-precision="0" graduation-step="2.5" )"
                            R"(style="top-to-bottom" factor="2")");
    ASSERT_NE(graduation, nullptr) << Message();
    EXPECT_EQ(graduation->GetLayout().style, GraduationComponent::kTopToBottom);
    EXPECT_EQ(Labels(*graduation), (std::vector<std::string>{"0", "5", "10", "15", "20"}));
    EXPECT_EQ(graduation->GetMarks().graduations.front().first, 0.0f);
}

TEST_F(GraduationTest, BadAttributesStopTheBuildWithTheirText)
{
    generator.params[7].name = "Gain";
    names["Gain"] = 7;
    generator.mappings[7] = Linear(0, 1);
    // Each pair holds the attributes and a text the error must contain. The step is tried at zero
    // as well as below it, since both are refused.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"(param="Gain" mapping-min="0")",
         "Graduation component G: can't define mapping-type, mapping-min or mapping-max if param is defined."},
        {R"(style="x")", "Graduation component G: unknown style 'x'."},
        {R"(graduation-step="0")", "Graduation component G: graduation-step must be positive."},
        {R"(graduation-step="-0.1")", "Graduation component G: graduation-step must be positive."},
        {R"(sub-graduation-step="-1")", "Graduation component G: sub-graduation-step must be positive."},
        {R"(mapping-type="Wiggly")", "Potard Mapping not found Wiggly"},
    };
    for (const auto& [attributes, text] : cases)
    {
        EXPECT_EQ(Graduation(attributes), nullptr) << attributes;
        // Searches for the text instead of comparing the whole message, so anything the builder
        // puts around it does not matter.
        EXPECT_NE(recording->GetLastError().find(text), std::string::npos) << recording->GetLastError();
    }
}

TEST_F(GraduationTest, CentredLabelsSitBetweenALineOnEachSide)
{
    GraduationComponent* graduation =
        Graduation(R"(graduation-color="FFFF0000" draw-text="0" graduation-line-width="8" factor="100")");
    ASSERT_NE(graduation, nullptr) << Message();
    // The image starts transparent, so a pixel equal to juce::Colour() is one that nothing was
    // painted on.
    juce::Image image(juce::Image::ARGB, 60, 100, true);
    {
        juce::Graphics g(image);
        graduation->Draw(g);
    }
    // With the factor 100 the marks fall every 20 px of the height. Column 3 lies in the left line
    // and column 56 mirrors it in the right one (59 - 3). Column 30 stays free for the label even
    // though draw-text is off, and 5 px further down there is no line at all.
    for (const int y : {20, 40, 60, 80})
    {
        EXPECT_EQ(image.getPixelAt(3, y), juce::Colours::red) << y;
        EXPECT_EQ(image.getPixelAt(56, y), juce::Colours::red) << y;
        EXPECT_EQ(image.getPixelAt(30, y), juce::Colour()) << y;
        EXPECT_EQ(image.getPixelAt(3, y + 5), juce::Colour()) << y;
    }

    graduation = Graduation(R"(graduation-color="FFFF0000" draw-text="0" style="left-to-right")", 100, 20);
    ASSERT_NE(graduation, nullptr) << Message();
    image = juce::Image(juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics g(image);
        graduation->Draw(g);
    }
    // On a horizontal graduation 100 px wide the second mark is at x = 20. With the default line
    // width it covers row 1 and has ended by row 3.
    EXPECT_EQ(image.getPixelAt(20, 1), juce::Colours::red);
    EXPECT_EQ(image.getPixelAt(20, 3), juce::Colour());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

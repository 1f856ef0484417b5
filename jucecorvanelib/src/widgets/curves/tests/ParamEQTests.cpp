// The parametric EQ built from GUI XML over recording parameters: its
// response computed from the filters' parameters, the display mappings,
// the grids and the point gestures.

#include "jucecorvanelib/src/widgets/curves/ParamEQ.h"
#include "jucecorvanelib/src/widgets/curves/tests/CurveTestSupport.h"

#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/mapping/PotardMappingVariant.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

constexpr int kFirst = 200;  // position p has id 200 + p

// The EQ is built over 19 consecutive parameters. Tests change values or mappings in the
// generator, then either build an editor or report the change to an existing one.
class ParamEQTest : public CurveBuildTest
{
protected:
    void SetUp() override
    {
        CurveBuildTest::SetUp();
        for (int p = 0; p <= ParamEQ::kSelectionPosition; ++p)
        {
            // A gain of 0.5 means 0 dB, so the editor starts with a flat response although its
            // bands are switched on.
            generator.params[kFirst + p].value = 0.5f;
            generator.mappings[kFirst + p] = WrapperLib::ParamValueMapping();
        }
        // These positions are the on switches. The points between the two shelves take four
        // positions each: point 2, for example, uses 7 for frequency, 8 for gain, 9 for Q and 10
        // for its switch.
        for (int on : {2, 6, 10, 14, 17})
            generator.params[kFirst + on].value = 1.0f;
        generator.params[kFirst + ParamEQ::kSelectionPosition].items.assign(5, "p");
    }
    // Passing 18 leaves out the last position, the selection parameter, and so gives an editor
    // without point selection.
    ParamEQ* Build(const std::string& attributes = {}, int nbIds = 19)
    {
        std::string params;
        for (int p = 0; p < nbIds; ++p)
            params += R"(<multiple_params param=")" + std::to_string(kFirst + p) + R"("/>)";
        return BuildOne<ParamEQ>(R"(<param-eq title="EQ" x="0" y="0" w="501" h="201" color="FFFFFFFF" )" + attributes +
                                     ">" + params + "</param-eq>",
                                 "EQ");
    }
    // The value is stored before the editor is told, because the notification carries only the id.
    void Report(ParamEQ& eq, int position, float value)
    {
        generator.params[kFirst + position].value = value;
        eq.UpdateViewFromModel(kFirst + position);
    }
};

TEST_F(ParamEQTest, UnityGainsGiveTheFlatLineAndOffBandsHideWithoutChangingIt)
{
    ParamEQ* eq = Build();
    ASSERT_NE(eq, nullptr);
    EXPECT_TRUE(eq->IsFlat());
    const juce::Rectangle<float> flat = eq->GetCurvePath().getBounds();
    // One pixel of top margin plus half of the 200 usable pixels gives 101.
    EXPECT_FLOAT_EQ(flat.getY(), 101.0f) << "0 dB in the middle of 200 pixels";
    EXPECT_FLOAT_EQ(flat.getHeight(), 0.0f);

    // The band is switched off before its gain goes up to 0.9, so the curve must stay where it is.
    // Switching it on again later brings that waiting gain into the response.
    Report(*eq, 10, 0.0f);
    Report(*eq, 8, 0.9f);
    EXPECT_FALSE(eq->GetPoint(2).isVisible());
    EXPECT_TRUE(eq->GetPoint(1).isVisible());
    EXPECT_EQ(eq->GetCurvePath().getBounds(), flat) << "an off band leaves the curve";

    Report(*eq, 10, 1.0f);
    EXPECT_FALSE(eq->IsFlat());
    EXPECT_LT(eq->GetCurvePath().getBounds().getY(), flat.getY()) << "the band on lifts the curve";
}

TEST_F(ParamEQTest, TheResponseAndMappingsFollowTheTables)
{
    // With the other four switches off, position 6 alone stays on and the response is that of band
    // 1. Its gain at 1.0 then shows undiluted as 20 dB at the centre frequency.
    for (int on : {2, 10, 14, 17})
        generator.params[kFirst + on].value = 0.0f;
    generator.params[kFirst + 3].value = 0.4f;
    generator.params[kFirst + 4].value = 1.0f;
    ParamEQ* eq = Build();
    ASSERT_NE(eq, nullptr);
    EXPECT_NEAR(eq->ResponseDb(1204.197), 20.0, 0.05) << "band 1 at its centre";
    EXPECT_NEAR(eq->ResponseDb(40.0), 0.0, 0.5) << "far from it";
    EXPECT_DOUBLE_EQ(ParamEQ::TableFrequency(0.4), 1204.197);
    EXPECT_NEAR(ParamEQ::GainDb(0.5), 0.0, 1e-9);
    EXPECT_NEAR(eq->BandQ(0.0), 1.0 * ParamEQ::kQScale, 1e-9);

    // Inverting turns the Q range of 1 to 20 round: position 0 gives 20 and position 1 gives 1,
    // both times kQScale.
    ParamEQ* inverted = Build(R"(inverted-q="1")");
    ASSERT_NE(inverted, nullptr);
    EXPECT_NEAR(inverted->BandQ(0.0), 20.0 * ParamEQ::kQScale, 1e-9);
    EXPECT_NEAR(inverted->BandQ(1.0), ParamEQ::kQScale, 1e-9);

    // A mapping with its own range replaces the table frequencies. Its halfway value is 100 + 0.1
    // × 900 = 190, not the arithmetic middle of 550.
    generator.mappings[kFirst + 3] = WrapperLib::ParamValueMapping(MappingTools::LinearPotardMapping(), 100.0f, 1000.0f);
    ParamEQ* ranged = Build();
    ASSERT_NE(ranged, nullptr);
    EXPECT_NEAR(ranged->PlainFrequency(1, 0.0), 100.0, 1e-6);
    EXPECT_NEAR(ranged->PlainFrequency(1, 1.0), 1000.0, 1e-6);
    EXPECT_NEAR(ranged->PlainFrequency(1, 0.5), 190.0, 0.05);
    EXPECT_NEAR(ranged->NormalisedForPixel(1, ranged->FrequencyToPixel(ranged->PlainFrequency(1, 0.5))), 0.5, 0.01)
        << "the pointer's inverse";
}

TEST_F(ParamEQTest, GridLinesFollowTheirCounts)
{
    ParamEQ* eq = Build(R"(dB-lines="4")");
    ASSERT_NE(eq, nullptr);
    // Four lines give a step of 30 / 4 = 7.5, and the values stop short of -30 and 30.
    EXPECT_EQ(eq->DbGridValues(), (std::vector<double>{-22.5, -15.0, -7.5, 0.0, 7.5, 15.0, 22.5}));
    ParamEQ* none = Build(R"(dB-lines="0")");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->DbGridValues().empty()) << "no step, no grid";
    // Nothing is checked on the image; drawing with an empty grid only has to complete.
    juce::Image image(juce::Image::ARGB, 501, 201, true);
    juce::Graphics g(image);
    none->Draw(g);

    // Unlike dB-lines, a frequency line count of zero is an error that refuses the whole file.
    EXPECT_FALSE(BuildComponents(R"(<param-eq title="EQ" x="0" y="0" w="50" h="50" freq-lines="0" param="1"/>)"));
    EXPECT_NE(BuildError().find("mNumGridLines must be greater than 0. "), std::string::npos) << BuildError();
}

TEST_F(ParamEQTest, PointGesturesWriteFrequencyGainAndQ)
{
    ParamEQ* eq = Build();
    ASSERT_NE(eq, nullptr);
    DraggablePoint& shelf = eq->GetPoint(0);
    eq->OnPointMouseDown(shelf, 0, {0, 0}, Mouse(*eq, 0, 0, kRight));
    EXPECT_FLOAT_EQ(generator.values.back().value, 0.0f) << "the press selects point 0";
    EXPECT_EQ(generator.values.back().paramId, kFirst + ParamEQ::kSelectionPosition);
    generator.values.clear();

    // A right drag changes Q. Point 0 is a shelf and has no Q parameter, so nothing may be
    // written.
    eq->OnPointDragged(shelf, 0, {100, 20}, Mouse(*eq, 100, 20, kRight, {100.0f, 60.0f}));
    EXPECT_TRUE(generator.values.empty()) << "a right drag on a shelf";
    eq->OnPointDoubleClicked(shelf, 0, Mouse(*eq, 0, 0, kRight));
    EXPECT_TRUE(generator.values.empty()) << "a right double-click";
    // A left double-click resets the gain alone, to 0.5, which is 0 dB.
    eq->OnPointDoubleClicked(shelf, 0, Mouse(*eq, 0, 0, kLeft));
    ASSERT_EQ(generator.values.size(), 1u);
    EXPECT_EQ(generator.values[0].paramId, kFirst + 1);
    EXPECT_FLOAT_EQ(generator.values[0].value, 0.5f);

    DraggablePoint& band = eq->GetPoint(2);
    // Selecting another point also moves the circle, so the shelf selected earlier loses it.
    eq->OnPointMouseDown(band, 2, {0, 0}, Mouse(*eq, 0, 0, kRight));
    EXPECT_EQ(eq->GetSelectedPoint(), 2);
    EXPECT_TRUE(band.look.circled);
    EXPECT_FALSE(shelf.look.circled);
    generator.values.clear();
    // The pointer went down at y = 101 and is now at 81. Those 20 pixels out of 200 add 0.1 to the
    // starting Q of 0.5, giving 0.6.
    eq->OnPointDragged(band, 2, {250, 81}, Mouse(*eq, 250, 81, kRight, {250.0f, 101.0f}));
    ASSERT_EQ(generator.values.size(), 1u);
    EXPECT_EQ(generator.values[0].paramId, kFirst + 9);
    EXPECT_NEAR(generator.values[0].value, 0.5f + 20.0f / 200.0f, 1e-5f) << "dragging up raises Q";

    generator.values.clear();
    // A left drag writes two parameters, frequency first and gain second, and the checks below
    // rely on that order.
    eq->OnPointDragged(band, 2, {250, 1}, Mouse(*eq, 250, 1, kLeft));
    ASSERT_EQ(generator.values.size(), 2u);
    EXPECT_EQ(generator.values[0].paramId, kFirst + 7);
    EXPECT_EQ(generator.values[1].paramId, kFirst + 8);
    EXPECT_FLOAT_EQ(generator.values[1].value, 1.0f) << "the top margin is full gain";
    EXPECT_TRUE(generator.values[1].notify);

    // Without the selection parameter a press neither selects a point nor writes a value.
    ParamEQ* unselectable = Build({}, 18);
    ASSERT_NE(unselectable, nullptr);
    generator.values.clear();
    unselectable->OnPointMouseDown(unselectable->GetPoint(1), 1, {0, 0}, Mouse(*unselectable, 0, 0, kLeft));
    EXPECT_EQ(unselectable->GetSelectedPoint(), -1);
    EXPECT_TRUE(generator.values.empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The legacy instrument's "param-eq" built by the UI builder for a slot of
// that instrument over recording parameters: frequency mapping, band
// responses, pins and their drags, the grid and its labels, and the build
// errors of incomplete elements.

#include "jucecorvanelib/src/widgets/curves/tests/CurveTestSupport.h"
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedParamEQ.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using EQ = DeprecatedParamEQ;
// Ids = positions: band 1 f, g, on; band 2 f, g, w, on; band 3 f, g, w, on; band 4 f, g, on.
constexpr int kOn[4] = {2, 6, 10, 13};

/** 400 × 200; with the grid the plot is 355 × 181 from (35, 5). */
class LegacyParamEQTest : public CurveBuildTest
{
protected:
    // Half is the neutral setting, 0 dB for a gain. The switches are among the ids set to 0.5, so
    // they have to be turned off after that loop.
    void SetUp() override
    {
        CurveBuildTest::SetUp();
        for (int id = 0; id < 14; ++id)
            generator.params[id].value = 0.5f;
        for (const int on : kOn)
            generator.params[on].value = 0.0f;
    }
    // The legacy flag decides both the slot number and the instrument name handed to the build.
    // Tests can so load the same XML for either kind of slot.
    bool BuildLegacy(const std::string& components, bool legacy = true)
    {
        // The previous build's components go first, so a pointer returned by an earlier Make must
        // not be used after the next one.
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root,
                                                                             legacy ? 1 : 0, generator);
        const std::string path =
            Write("gui_xml/main.xml", R"(<gui syntax_version="2"><components x="0" y="0" w="1000" h="400">)" +
                                          components + "</components></gui>");
        return recording->BuildUI(path, legacy ? DeclarativeUI::UIBuilder::kLegacyInstrument : "");
    }
    // The parameters are listed in ascending order from 0, which makes a parameter's id equal to
    // its position in the element. Fewer ids than 14 give an incomplete element.
    static std::string Xml(const std::string& attributes, int ids = 14)
    {
        std::string params;
        for (int id = 0; id < ids; ++id)
            params += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        return R"(<param-eq title="X" x="0" y="0" w="400" h="200" color="ff00ff00" )" + attributes + ">" + params +
               "</param-eq>";
    }
    EQ* Make(const std::string& attributes = "")
    {
        // An ASSERT can't be used in a function that returns a value, so a failed build is only
        // recorded here and the caller stops on the null pointer.
        EXPECT_TRUE(BuildLegacy(Xml(attributes))) << recording->GetLastError();
        auto* eq = dynamic_cast<EQ*>(recording->FindComponent("X"));
        if (eq != nullptr)
            eq->UpdateAfterChildrenLoading();
        // Writes made during the build are dropped, so that tests see only those caused by their
        // own steps.
        generator.values.clear();
        return eq;
    }
    // Changes the fake's value directly and then reports it, as if the change had come from the
    // instrument. The recorded writes stay untouched.
    void Set(EQ& eq, int id, float value)
    {
        generator.params[id].value = value;
        eq.UpdateViewFromModel(id);
    }
    // Searches from the newest write back, so the latest value counts. −1 lies outside the 0 to 1
    // range of the parameters and means that nothing was written.
    float Written(int id) const
    {
        for (auto it = generator.values.rbegin(); it != generator.values.rend(); ++it)
            if (it->paramId == id)
                return it->value;
        return -1.0f;
    }
    juce::Image Paint(EQ& eq)
    {
        // The image starts out fully transparent, so a non-zero alpha marks a pixel that Draw has
        // touched.
        juce::Image image(juce::Image::ARGB, eq.getWidth(), eq.getHeight(), true);
        juce::Graphics g(image);
        eq.Draw(g);
        return image;
    }
    /** The share of painted pixels on row y between x0 and x1. */
    static double RowCoverage(const juce::Image& image, int y, int x0, int x1)
    {
        int painted = 0;
        for (int x = x0; x < x1; ++x)
            painted += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        return static_cast<double>(painted) / (x1 - x0);
    }
};

TEST_F(LegacyParamEQTest, OnlyTheLegacySlotGetsTheLegacyEQ)
{
    EXPECT_NE(Make(), nullptr);
    // The current EQ asks its parameters for mappings the fakes lack.
    EXPECT_FALSE(BuildLegacy(Xml(""), false));
    EXPECT_EQ(BuildError(), "no mapping in the fake controller");
    EXPECT_EQ(dynamic_cast<EQ*>(recording->FindComponent("X")), nullptr);
}

TEST_F(LegacyParamEQTest, IncompleteElementsAreRefused)
{
    struct Case
    {
        std::string xml;
        const char* message;
    };
    // Each element lacks or spoils just one thing: half of a frequency range, a line count of 0
    // for either direction, and 13 parameters instead of 14.
    const Case cases[] = {
        {Xml(R"(min-freq="20")"), "One of the attributes (freq-min or freq-max) is not defined"},
        {Xml(R"(dB-lines="0")"), "param-eq X: dB-lines must be at least 1."},
        {Xml(R"(freq-lines="0")"), "param-eq X: freq-lines must be at least 1."},
        {Xml("", 13), "param-eq X: 14 parameters are needed."},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildLegacy(c.xml)) << c.message;
        EXPECT_EQ(BuildError(), c.message);
    }
}

TEST_F(LegacyParamEQTest, FrequenciesFollowTheAnchorsAboveTheMinimum)
{
    EQ* eq = Make();
    ASSERT_NE(eq, nullptr);
    EXPECT_DOUBLE_EQ(eq->Frequency(0.0), 20.0);
    EXPECT_DOUBLE_EQ(eq->Frequency(0.4), 1204.197);
    EXPECT_DOUBLE_EQ(eq->Frequency(1.0), 20000.0);
    // Goes from value to pixel and back. One pixel of the 355 px plot is about 0.003 of the range,
    // so the tolerance of 0.01 absorbs the rounding to whole pixels.
    EXPECT_NEAR(eq->PixelToBandValue(1, eq->FrequencyToPixel(eq->Frequency(0.4)) + 0.5), 0.4, 0.01);

    // Writing out the range 20 to 20000 isn't the same as leaving it out: the left end of the axis
    // then lies at 130.105 instead of 20.
    EQ* raised = Make(R"(min-freq="20" max-freq="20000")");
    ASSERT_NE(raised, nullptr);
    EXPECT_DOUBLE_EQ(raised->Frequency(0.0), 130.105);

    EQ* ranged = Make(R"(min2="100" max2="1000")");
    ASSERT_NE(ranged, nullptr);
    // Band 2 takes the linear share of the axis frequency and applies it to its own range. At 0.5
    // the axis is near 2018 Hz, so t is about 0.1 and the band lands on 100 + 0.1 × 900 = 190 Hz.
    const double t = (ranged->Frequency(0.5) - 20.0) / (20000.0 - 20.0);
    EXPECT_NEAR(ranged->BandFrequency(1, 0.5), 100.0 + t * 900.0, 1e-9);
    EXPECT_NEAR(ranged->BandFrequency(1, 0.5), 190.0, 0.1);
    EXPECT_DOUBLE_EQ(ranged->BandFrequency(0, 0.5), ranged->Frequency(0.5)) << "band 1 keeps the axis";
}

TEST_F(LegacyParamEQTest, BandsShapeTheCurveAndCarryPins)
{
    EQ* eq = Make();
    ASSERT_NE(eq, nullptr);
    // All bands off: flat at 0 dB, no pin, nothing to grab.
    const float zero = eq->LevelToY(0.0);
    // A curve without height whose top is the 0 dB row is a straight line there.
    EXPECT_FLOAT_EQ(eq->GetLinePath().getBounds().getY(), zero);
    EXPECT_FLOAT_EQ(eq->GetLinePath().getBounds().getHeight(), 0.0f);
    eq->mouseDown(Mouse(*eq, 200.0f, zero, kLeft));
    EXPECT_EQ(eq->GetSelectedBand(), -1);
    EXPECT_TRUE(generator.edits.empty());

    // Band 2 at 1204.197 Hz: gain 0.5 is 0 dB, gain 1 is +20 dB.
    Set(*eq, 3, 0.4f);
    Set(*eq, kOn[1], 1.0f);
    // The band is already on, but its gain still has the 0.5 from SetUp, so it must not bend the
    // curve.
    EXPECT_NEAR(eq->Level(1204.197), 0.0, 1e-9);
    Set(*eq, 4, 1.0f);
    EXPECT_NEAR(eq->Level(1204.197), 20.0, 0.05);
    EXPECT_NEAR(eq->Level(20.0), 0.0, 0.5) << "a peak leaves the far ends alone";
    const double hp = 181.0;
    // The level axis runs from −40 to +40 dB, so +20 dB is (20 + 40) / 80 = 0.75 of the height and
    // lies at about y = 50.
    EXPECT_NEAR(eq->LevelToY(20.0), 186.0 - 0.75 * hp, 1e-3) << "three quarters up the plot";
    // The pin follows the gain parameter over the whole plot, not the level in dB. At gain 1 it
    // sits on the top edge while the curve peaks at three quarters.
    EXPECT_EQ(eq->PinCentre(1).y, 5) << "the pin at the top";
    EXPECT_NEAR(eq->GetLinePath().getBounds().getY(), eq->LevelToY(20.0), 2.0);

    // A cut is the exact mirror of the boost.
    Set(*eq, 4, 0.0f);
    EXPECT_NEAR(eq->Level(1204.197), -20.0, 0.05);
}

TEST_F(LegacyParamEQTest, DragsMoveThePinAndRightDragsTheWidth)
{
    EQ* eq = Make();
    ASSERT_NE(eq, nullptr);
    for (const int on : {kOn[0], kOn[1]})
        Set(*eq, on, 1.0f);
    // SetUp leaves both bands on the same frequency and gain. Moving them apart keeps their pins
    // from overlapping, so that each press grabs the intended one.
    Set(*eq, 0, 0.1f);
    Set(*eq, 3, 0.6f);
    const auto pressOn = [&](int band, int mods) {
        const juce::Point<int> c = eq->PinCentre(band);
        eq->mouseDown(Mouse(*eq, static_cast<float>(c.x), static_cast<float>(c.y), mods));
        return c;
    };

    // Band 2 right-dragged down by half the plot height: width 0.5 → 0.
    generator.edits.clear();
    const juce::Point<int> c = pressOn(1, kRight);
    // The selected band counts from 1, while PinCentre counts from 0, and −1 means that no band is
    // held.
    EXPECT_EQ(eq->GetSelectedBand(), 2);
    // Checked before the iterators below reach three entries in, since they would otherwise run
    // past the end. The press opens an edit for frequency, gain and width alike, though a right
    // drag writes only the width.
    ASSERT_GE(generator.edits.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(generator.edits.begin(), generator.edits.begin() + 3),
              (std::vector<std::string>{"begin 3", "begin 4", "begin 5"}));
    generator.values.clear();
    // A full plot height covers the whole range of the width, so 90.5 of 181 px takes off 0.5.
    const float down = static_cast<float>(c.y) + 181.0f / 2.0f;
    eq->mouseDrag(Mouse(*eq, static_cast<float>(c.x), down, kRight, c.toFloat()));
    EXPECT_NEAR(Written(5), 0.0f, 0.01f) << "width 0.5 lowered by 0.5";
    EXPECT_FLOAT_EQ(Written(3), -1.0f) << "a right drag moves no frequency";
    eq->mouseUp(Mouse(*eq, static_cast<float>(c.x), down, kRight, c.toFloat()));
    EXPECT_EQ(eq->GetSelectedBand(), -1);
    EXPECT_EQ(generator.edits.back(), "end 5");

    // Band 1 right-dragged writes nothing; a left drag sets frequency and gain.
    const juce::Point<int> b = pressOn(0, kRight);
    generator.values.clear();
    // Band 1 has only frequency, gain and switch among its parameters, so there is no width for a
    // right drag to change.
    eq->mouseDrag(Mouse(*eq, static_cast<float>(b.x), 150.0f, kRight, b.toFloat()));
    EXPECT_TRUE(generator.values.empty());
    eq->mouseUp(Mouse(*eq, static_cast<float>(b.x), 150.0f, kRight, b.toFloat()));

    pressOn(0, kLeft);
    // y = 5 is the top edge of the plot and stands for gain 1. The x is kept, so the frequency
    // comes back as 0.1 apart from pixel rounding.
    eq->mouseDrag(Mouse(*eq, static_cast<float>(b.x), 5.0f, kLeft, b.toFloat()));
    EXPECT_FLOAT_EQ(Written(1), 1.0f) << "gain at the top";
    EXPECT_NEAR(Written(0), 0.1, 0.01);
    eq->mouseUp(Mouse(*eq, static_cast<float>(b.x), 5.0f, kLeft, b.toFloat()));
}

TEST_F(LegacyParamEQTest, TheGridHasItsLinesLabelsAndMargins)
{
    EXPECT_EQ(EQ::Label(20000.0), "20K");
    EXPECT_EQ(EQ::Label(1204.197), "1.2K");
    EXPECT_EQ(EQ::Label(130.105), "130.1");
    EXPECT_EQ(EQ::Label(40.0 / 3.0), "13.3");
    // Digits past the first decimal are cut, not rounded: 26.67 becomes 26.6. A whole number such
    // as 40 gets no decimal.
    EXPECT_EQ(EQ::Label(80.0 / 3.0), "26.6");
    EXPECT_EQ(EQ::Label(40.0), "40");

    EQ* eq = Make(R"(dB-lines="3")");
    ASSERT_NE(eq, nullptr);
    // The order is left, bottom, right, top: 400 − 35 − 10 = 355 and 200 − 14 − 5 = 181 give the
    // plot size.
    EXPECT_EQ(eq->GetMargins(), (std::array<int, 4>{35, 14, 10, 5}));
    const juce::Image image = Paint(*eq);
    // Turns a level into its pixel row, at 181 / 80 or about 2.26 px per dB up from the bottom
    // edge at 186. Level 13 gives 186 − 53 × 2.2625 = 66.09, so row 66.
    const auto row = [](int step) { return static_cast<int>(std::floor(186.0 - (step + 40) * (181.0 / 80.0))); };
    // Three lines split 40 dB into steps of 13.33, and the lines are expected at the whole levels
    // 13 and 26. A row counts as a line when most of it is painted; vertical grid lines may cross
    // the other rows, so those are allowed a small share.
    for (const int step : {13, 26, -13, -26})
        EXPECT_GT(RowCoverage(image, row(step), 40, 380), 0.8) << step;
    for (const int step : {39, -39})
        EXPECT_LT(RowCoverage(image, row(step), 40, 380), 0.2) << "no line at " << step;
    // Row 195 is below the plot, which ends at 186, and so inside the bottom margin.
    EXPECT_GT(RowCoverage(image, 195, 0, 400), 0.0) << "frequency labels";

    EQ* bare = Make(R"(draw-grid="0")");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetMargins(), (std::array<int, 4>{0, 0, 1, 1}));
    const juce::Image plain = Paint(*bare);
    // All bands are off, so the curve is one flat line. The 3 px on either side leave room for its
    // stroke, and each other row must be empty.
    const int curve = static_cast<int>(bare->LevelToY(0.0));
    for (int y = 0; y < 200; ++y)
        if (std::abs(y - curve) > 3)
        {
            EXPECT_EQ(RowCoverage(plain, y, 0, 400), 0.0) << "row " << y;
        }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

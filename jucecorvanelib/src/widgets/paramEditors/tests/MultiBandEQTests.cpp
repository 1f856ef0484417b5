// The multi-band equaliser display: band responses and the combined curve,
// the grid columns, the creator's errors, the fill colour slots, and the
// edits through the points' owner calls.
#include "jucecorvanelib/src/widgets/paramEditors/MultiBandEQ.h"
#include "jucecorvanelib/src/widgets/paramEditors/tests/ParamEditorTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <gmock/gmock.h>

#include <cmath>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::testing::HasSubstr;

// Asks a band for its built-in mappings. FreqNorm, GainNorm and QNorm repeat them here, so they
// must change together with the widget's.
constexpr const char* kBuiltIn = R"(default-freq-mapping="1" default-gain-mapping="true" default-q-mapping="1")";

// Turns a frequency from 20 Hz to 20 kHz into the normalised value a Freq parameter holds, through
// the same kind of mapping object that a band is expected to use.
float FreqNorm(float hz)
{
    return WrapperLib::ParamValueMapping(MappingTools::CreatePotardMapping(4, 6.0f, 0.0f), 20.0f, 20000.0f)
        .PlainToNormalized(hz);
}
// Linear from -15 dB at 0 to +15 dB at 1: 0 dB gives 0.5 and +6 dB gives 21 / 30 = 0.7.
float GainNorm(float db)
{
    return (db + 15.0f) / 30.0f;
}
// Linear from 0.1 at 0 to 2.0 at 1, so the usual 0.7 gives 0.6 / 1.9, about 0.316.
float QNorm(float q)
{
    return (q - 0.1f) / 1.9f;
}

/** A band element over parameters first.. in the given roles. */
std::string BandXml(const std::string& type, int first, const std::vector<std::string>& roles,
                    const std::string& attributes = kBuiltIn)
{
    std::string text = "<band type=\"" + type + "\" " + attributes + ">";
    // The title gives the role and the ids simply count up from first, so the order of roles
    // decides which parameter each one gets.
    for (std::size_t i = 0; i < roles.size(); ++i)
        text += "<multiple_params title=\"" + roles[i] + "\" param=\"" + std::to_string(first + static_cast<int>(i)) +
                "\"/>";
    return text + "</band>";
}

// Fixture that builds one equaliser from XML. SetBand fills the fake parameters and FullBand binds
// a band to the same ids, so both must be given the same band number; values are set before Make
// so that the first curve already uses them.
class MultiBandEQTest : public ParamEditorTest
{
protected:
    /** Band b (from 0) uses parameters 10b+1 (Freq), +2 (Gain), +3 (Q), +4 (Active). */
    void SetBand(int b, float hz, float db, float q = 0.7f, float active = 1.0f)
    {
        generator.params[10 * b + 1].value = FreqNorm(hz);
        generator.params[10 * b + 2].value = GainNorm(db);
        generator.params[10 * b + 3].value = QNorm(q);
        generator.params[10 * b + 4].value = active;
    }
    // Band 1, for example, binds parameters 11 to 14, the ones SetBand(1, ...) fills.
    static std::string FullBand(const std::string& type, int b)
    {
        return BandXml(type, 10 * b + 1, {"Freq", "Gain", "Q", "Active"});
    }
    MultiBandEQ* Make(const std::string& inner, const std::string& attributes = "", int w = 400, int h = 200)
    {
        return BuildNamed<MultiBandEQ>("<multibandeq title=\"EQ\" x=\"0\" y=\"0\" w=\"" + std::to_string(w) +
                                           "\" h=\"" + std::to_string(h) + "\" " + attributes + ">" + inner +
                                           "</multibandeq>",
                                       "EQ");
    }
    static std::size_t ColumnNear(const MultiBandEQ& eq, float hz)
    {
        // Distance is measured on the logarithm, so the nearest column is the one with the
        // smallest frequency ratio, as suits a logarithmic axis. An empty column list returns 0,
        // which is then no valid column.
        const auto& f = eq.GetColumnFrequencies();
        std::size_t best = 0;
        for (std::size_t i = 1; i < f.size(); ++i)
            if (std::abs(std::log(f[i] / hz)) < std::abs(std::log(f[best] / hz)))
                best = i;
        return best;
    }
};

TEST_F(MultiBandEQTest, ThePeakAndShelfResponsesReachTheirGains)
{
    SetBand(0, 1000, 6);
    auto* peak = Make(FullBand("Peak", 0));
    ASSERT_NE(peak, nullptr) << Error();
    EXPECT_NEAR(peak->CurveDbAt(ColumnNear(*peak, 1000)), 6.0f, 0.05f);
    // Column 0 is far below the 1 kHz peak, so the bell has to be back near 0 dB there.
    EXPECT_NEAR(peak->CurveDbAt(0), 0.0f, 0.1f);
    EXPECT_EQ(peak->GetPoint(0).getName(), juce::String("EQ0"));
    EXPECT_TRUE(peak->GetPoint(0).isVisible());
    // The points use the same scale as the gain: +6 dB is 0.7 of the height, so the centre lies at
    // 0.3 * 199 = 59.7 from the top. One pixel is allowed for rounding.
    EXPECT_NEAR(peak->GetPoint(0).getBounds().getCentreY(), (1.0f - 21.0f / 30.0f) * 199.0f, 1.0f);

    // The same parameters feed another type. A low shelf holds its gain at the bass end and
    // returns to 0 dB at the treble end; the high shelf below does the opposite.
    auto* shelf = Make(FullBand("LowShelf", 0));
    ASSERT_NE(shelf, nullptr) << Error();
    EXPECT_NEAR(shelf->CurveDbAt(ColumnNear(*shelf, 20)), 6.0f, 0.1f);
    EXPECT_NEAR(shelf->CurveDbAt(ColumnNear(*shelf, 20000)), 0.0f, 0.1f);

    auto* high = Make(FullBand("HiShelf", 0));
    ASSERT_NE(high, nullptr) << Error();
    EXPECT_NEAR(high->CurveDbAt(ColumnNear(*high, 20)), 0.0f, 0.1f);
    EXPECT_NEAR(high->CurveDbAt(ColumnNear(*high, 20000)), 6.0f, 0.1f);

}

TEST_F(MultiBandEQTest, InactiveBandsHideTheirPointsAndLeaveTheCurveFlat)
{
    // An Active value of exactly 0.5 must still count as off. The gains of +6 and -9 dB would show
    // in the curve if either band took part.
    SetBand(0, 1000, 6, 0.7f, 0.5f);
    SetBand(1, 200, -9, 0.7f, 0.5f);
    auto* eq = Make(FullBand("Peak", 0) + FullBand("LowShelf", 1));
    ASSERT_NE(eq, nullptr) << Error();
    EXPECT_EQ(eq->GetPoint(1).getName(), juce::String("EQ1"));
    for (std::size_t b = 0; b < 2; ++b)
        EXPECT_FALSE(eq->GetPoint(b).isVisible()) << b;
    for (std::size_t i = 0; i < eq->GetCurve().size(); ++i)
        ASSERT_NEAR(eq->CurveDbAt(i), 0.0f, 1e-3f) << i;
    // The fake's value is set directly, so the test passes the change on itself: id 4 is the
    // Active parameter of band 0. That one call has to show the point and rebuild the curve.
    generator.params[4].value = 1.0f;
    eq->GetBand(0).UpdateViewFromModel(4);
    EXPECT_TRUE(eq->GetPoint(0).isVisible());
    EXPECT_NEAR(eq->CurveDbAt(ColumnNear(*eq, 1000)), 6.0f, 0.05f);
}

TEST_F(MultiBandEQTest, BandsMayComeFromLoops)
{
    SetBand(0, 1000, 6);
    // The loop makes two bands over the same parameters 1 and 2. Each gives +6 dB at 1 kHz, and
    // multiplied responses add in decibels, hence 12.
    auto* eq = Make(R"(<for src="b" from="1" to="2">)" + BandXml("Peak", 1, {"Freq", "Gain"}) + "</for>");
    ASSERT_NE(eq, nullptr) << Error();
    ASSERT_EQ(eq->GetBandCount(), 2u);
    EXPECT_NEAR(eq->CurveDbAt(ColumnNear(*eq, 1000)), 12.0f, 0.1f) << "the product of both";
}

TEST_F(MultiBandEQTest, MajorGridColumnsFallOnTheDecades)
{
    SetBand(0, 1000, 0);
    auto* eq = Make(FullBand("Peak", 0));
    ASSERT_NE(eq, nullptr) << Error();
    const auto& f = eq->GetColumnFrequencies();
    ASSERT_EQ(eq->GetMajorColumns().size(), 3u);
    const float decades[] = {100.0f, 1000.0f, 10000.0f};
    for (std::size_t k = 0; k < 3; ++k)
    {
        // A major column is the first one at or above its decade: its own frequency reaches the
        // decade, with a little room for float rounding, and the column to its left is still below
        // it.
        const auto column = static_cast<std::size_t>(eq->GetMajorColumns()[k]);
        EXPECT_GE(f[column], decades[k] * 0.9999f);
        EXPECT_LT(f[column - 1], decades[k]);
    }
    EXPECT_NE(eq->GetMinorColumns().front(), 0);
    // Eight lines from 20 to 90 Hz, nine from 100 to 900 Hz, nine from 1 to 9 kHz and one at 10
    // kHz make 27; 20 and 30 kHz bring it to 29.
    EXPECT_EQ(eq->GetMinorColumns().size(), 3u * 9u + 2u) << "20 Hz .. 10 kHz, 20 and 30 kHz";
}

TEST_F(MultiBandEQTest, AWidthOfOneKeepsNoColumns)
{
    SetBand(0, 1000, 6);
    // One pixel of width gives no frequency columns and so no curve. Painting must cope with the
    // empty lists, and a drag, having no column to take a frequency from, must write nothing.
    auto* eq = Make(FullBand("Peak", 0), "", 1, 200);
    ASSERT_NE(eq, nullptr) << Error();
    EXPECT_TRUE(eq->GetColumnFrequencies().empty());
    EXPECT_TRUE(eq->GetCurve().empty());
    Paint(*eq);
    eq->OnPointDragged(eq->GetPoint(0), 0, {0, 10}, MouseAt(*eq, 0, 10, kLeft));
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(MultiBandEQTest, TheCreatorsErrors)
{
    // Four values against the three bands built below, to provoke the count mismatch.
    generator.params[90] = Items(4);
    const std::string three = FullBand("Peak", 0) + FullBand("Peak", 1) + FullBand("Peak", 2);
    const std::string edited = R"(<multiple_params title="EditedBand" param="90"/>)";
    struct Case
    {
        std::string inner;
        std::string message;
    };
    // The type is matched by case, Freq and Gain are mandatory, and the EditedBand parameter needs
    // one value per band. Five roles including FreqControl are accepted, so the sixth, Other, is
    // what makes the last band fail.
    for (const Case& c :
         {Case{FullBand("peak", 0), "[MultiBandEQ] Unknown band type : peak."},
          Case{edited + three, "multibandeq EQ: the number of bands (3) must match the number of values in the "
                               "EditedBand param (4)."},
          Case{BandXml("Peak", 1, {"Gain", "Q"}), "[MultiBandEQ] Unable to find mandatory parameter(s) : Freq."},
          Case{BandXml("Peak", 1, {"Freq", "Q"}), "[MultiBandEQ] Unable to find mandatory parameter(s) : Gain."},
          Case{BandXml("Peak", 1, {"Freq", "Gain", "Q", "Active", "FreqControl", "Other"}),
               "[MultiBandEQ] Too many parameters for a band."}})
        EXPECT_THAT(FailureOf("<multibandeq title=\"EQ\" x=\"0\" y=\"0\" w=\"400\" h=\"200\">" + c.inner +
                              "</multibandeq>"),
                    HasSubstr(c.message));
}

TEST_F(MultiBandEQTest, TheFillTakesTheAlphaAmountOverItsColour)
{
    // Two low shelves of +15 dB lift the bass beyond the top edge, far
    // from the points at 1 kHz.
    SetBand(0, 1000, 15);
    // Both shelves add up to about +30 dB in the bass while the display ends at +15, so at 25 Hz
    // the curve is above the top edge and pixel row 0 shows the fill alone.
    SetBand(1, 1000, 15);
    auto* eq = Make(FullBand("LowShelf", 0) + FullBand("LowShelf", 1));
    ASSERT_NE(eq, nullptr) << Error();
    const int x = static_cast<int>(ColumnNear(*eq, 25));
    EXPECT_NE(Paint(*eq).getPixelAt(x, 0).getBlue(), 255) << "the curve colour fills before";
    // The text is ARGB in hex: alpha 0x80 is 128 and blue is full. The expected 102 is about 0.8
    // of 128, because the alpha amount scales the colour's own alpha.
    DeclarativeUI::Test::CallSlot<void(const std::string&)>(*eq, "SetAlphaColor", std::string("800000ff"));
    const juce::Colour top = Paint(*eq).getPixelAt(x, 0);
    EXPECT_NEAR(top.getAlpha(), 102, 1);
    EXPECT_EQ(top.getBlue(), 255);
    EXPECT_EQ(top.getRed(), 0);

    // No hex digits, a number beyond 32 bits, and a valid number with trailing letters are each
    // refused. The paint afterwards shows that a refused text leaves the former colour in place.
    EXPECT_THROW(eq->SetAlphaColor("zz"), std::invalid_argument);
    EXPECT_THROW(eq->SetAlphaColor("1ffffffff"), std::invalid_argument);
    EXPECT_THROW(eq->SetAlphaColor("800000ffzz"), std::invalid_argument) << "not the leading number";
    EXPECT_NEAR(Paint(*eq).getPixelAt(x, 0).getAlpha(), 102, 1) << "unchanged";
    // The amount is read while painting: no other call follows the assignment, and the fill is
    // gone at once.
    eq->prettyAlphaAmount = 0.0f;
    EXPECT_EQ(Paint(*eq).getPixelAt(x, 0).getAlpha(), 0);

    DeclarativeUI::Test::CallSlot<void(const std::string&)>(*eq, "SetPointsColor", std::string("ff00ff00"));
    for (std::size_t b = 0; b < 2; ++b)
        EXPECT_EQ(eq->GetPoint(b).look.pointColour, juce::Colour(0xFF00FF00u));
}

TEST_F(MultiBandEQTest, AScaleOfZeroDrawsTheCurveOnTheZeroLine)
{
    SetBand(0, 1000, 6);
    generator.params[95].value = 0.0f;
    // The fill is switched off so that the pixel tested below can only come from the curve, which
    // is then painted red to be recognised.
    auto* eq = Make(R"(<multiple_params title="Scale" param="95"/>)" + FullBand("Peak", 0),
                    R"(pretty-alpha-amount="0")");
    ASSERT_NE(eq, nullptr) << Error();
    eq->GetForeground().SetColour(juce::Colours::red);
    const int x = static_cast<int>(ColumnNear(*eq, 1000));
    // 0 dB is the middle of the 200 pixel height, so a curve scaled by 0 runs through row 100. The
    // point keeps its place at +6 dB, as Scale bends only the drawn curve.
    EXPECT_EQ(Paint(*eq).getPixelAt(x, 100), juce::Colours::red);
    EXPECT_NEAR(eq->GetPoint(0).getBounds().getCentreY(), (1.0f - 21.0f / 30.0f) * 199.0f, 1.0f) << "unmoved";
    // Painting picks up the new Scale without an update call. At full scale the curve at 1 kHz
    // rises to about row 60 and leaves row 100.
    generator.params[95].value = 1.0f;
    EXPECT_NE(Paint(*eq).getPixelAt(x, 100), juce::Colours::red);
}

// Fixture with three bands that differ in their roles: band 0 has all four usual ones, band 1 adds
// FreqControl as parameter 15, and band 2 has only Freq and Gain. Edits go through the owner calls
// a point makes, not through real mouse events on it.
class MultiBandEQEditingTest : public MultiBandEQTest
{
protected:
    void SetUp() override
    {
        MultiBandEQTest::SetUp();
        // The number of items must equal the three bands built below, or the creator stops the
        // build.
        generator.params[90] = Items(3);
        for (int b = 0; b < 3; ++b)
            SetBand(b, 1000, 6);
        eq = Make(R"(<multiple_params title="EditedBand" param="90"/>)" + FullBand("Peak", 0) +
                  BandXml("Peak", 11, {"Freq", "Gain", "Q", "Active", "FreqControl"}) +
                  BandXml("Peak", 21, {"Freq", "Gain"}));
        ASSERT_NE(eq, nullptr) << Error();
        // Drops what was recorded before, so that a test sees only the writes of its own edits.
        generator.values.clear();
    }
    void Wheel(int band, float delta, bool reversed)
    {
        // The reversed flag travels separately from the delta, whose sign stays as given, so a
        // test can check how the two combine.
        juce::MouseWheelDetails wheel = DeclarativeUI::Test::Wheel(delta);
        wheel.isReversed = reversed;
        eq->OnPointMouseWheel(eq->GetPoint(static_cast<std::size_t>(band)), band, MouseAt(*eq, 0, 0), wheel);
    }
    MultiBandEQ* eq = nullptr;
};

TEST_F(MultiBandEQEditingTest, PressingAPointMakesItsBandTheEditedOne)
{
    // Index 2 of 3 is stored as 2 / (3 - 1) = 1. The circle must move to this point and leave the
    // other two.
    eq->OnPointMouseDown(eq->GetPoint(2), 2, {}, MouseAt(*eq, 0, 0, kLeft));
    EXPECT_FLOAT_EQ(generator.Value(90), 1.0f) << "index 2 of 3";
    for (std::size_t b = 0; b < 3; ++b)
        EXPECT_EQ(eq->GetPoint(b).look.circled, b == 2) << b;
}

TEST_F(MultiBandEQEditingTest, ALeftDragWritesFrequencyControlAndGain)
{
    // The position is in the display's pixels: x = 200 selects that column's frequency, and y = 50
    // gives a gain value of 1 - 50 / 199, about 0.749 or +7.5 dB.
    eq->OnPointDragged(eq->GetPoint(1), 1, {200, 50}, MouseAt(*eq, 200, 50, kLeft));
    const float hz = eq->GetColumnFrequencies()[200];
    EXPECT_NEAR(generator.Value(15), FreqNorm(hz), 1e-5f) << "FreqControl";
    EXPECT_NEAR(generator.Value(12), 1.0f - 50.0f / 199.0f, 1e-5f);
    // With a FreqControl parameter the drag goes to that one and Freq keeps its value, yet the
    // band itself takes on the dragged frequency, as the last check shows.
    EXPECT_FLOAT_EQ(generator.Value(11), FreqNorm(1000)) << "Freq is read, not written";
    for (const auto& write : generator.values)
        EXPECT_FALSE(write.notify);
    EXPECT_NEAR(eq->GetBand(1).GetFrequency(), hz, 1e-2f);
}

TEST_F(MultiBandEQEditingTest, RightDragsAndTheWheelChangeQWithTheGainsSign)
{
    const float q0 = generator.Value(3);
    // The press at y = 100 comes before the drag, which ends 60 pixels lower. At a positive gain
    // those 60 pixels raise the normalised Q by 0.1.
    eq->OnPointMouseDown(eq->GetPoint(0), 0, {}, MouseAt(*eq, 200, 100, kRight));
    eq->OnPointDragged(eq->GetPoint(0), 0, {200, 160}, MouseAt(*eq, 200, 160, kRight));
    EXPECT_NEAR(generator.Value(3), q0 + 0.1f, 1e-5f);

    struct Case
    {
        float gain;
        bool reversed;
        float sign;
    };
    // The direction is the sign of the gain, turned round once more when the wheel is reversed: -6
    // dB and reversed give plus again. The four steps of 0.05 cancel out, so Q stays well inside
    // 0..1.
    for (const Case& c : {Case{6, false, 1}, Case{6, true, -1}, Case{-6, false, -1}, Case{-6, true, 1}})
    {
        generator.params[2].value = GainNorm(c.gain);
        // The band works with the gain it last read, so it has to be told of the new value before
        // the wheel turns.
        eq->GetBand(0).UpdateViewFromModel(2);
        const float before = generator.Value(3);
        Wheel(0, 0.05f, c.reversed);
        EXPECT_NEAR(generator.Value(3) - before, 0.05f * c.sign, 1e-5f) << c.gain << " " << c.reversed;
    }
    // The last case left the gain at -6 dB, so the same 60 pixel drag now lowers Q by 0.1.
    const float before = generator.Value(3);
    eq->OnPointMouseDown(eq->GetPoint(0), 0, {}, MouseAt(*eq, 200, 100, kRight));
    eq->OnPointDragged(eq->GetPoint(0), 0, {200, 160}, MouseAt(*eq, 200, 160, kRight));
    EXPECT_NEAR(generator.Value(3) - before, -0.1f, 1e-5f) << "below 0 dB";
}

TEST_F(MultiBandEQEditingTest, ADoubleClickResetsTheGainAndKeepsTheFrequency)
{
    eq->OnPointDoubleClicked(eq->GetPoint(0), 0, MouseAt(*eq, 0, 0, kLeft));
    // 0.5 is 0 dB on the -15..+15 scale. Only the gain is reset; the band stays at its frequency.
    EXPECT_FLOAT_EQ(generator.Value(2), 0.5f);
    EXPECT_NEAR(generator.Value(1), FreqNorm(1000), 1e-5f);
    EXPECT_FLOAT_EQ(eq->GetBand(0).GetGain(), 0.0f);
}

TEST_F(MultiBandEQEditingTest, ABandWithoutQOrActiveKeepsQAndStaysActive)
{
    Band& band = eq->GetBand(2);
    // Without a Q parameter the band uses a fixed 0.7, and without Active it counts as on.
    EXPECT_FLOAT_EQ(band.GetQ(), 0.7f);
    Wheel(2, 0.05f, false);
    eq->OnPointMouseDown(eq->GetPoint(2), 2, {}, MouseAt(*eq, 200, 100, kRight));
    // Pressing a point may write EditedBand, so the record is emptied after the press; what the
    // drag itself writes is then all that remains to check. The Q check below covers the wheel
    // turn as well.
    generator.values.clear();
    eq->OnPointDragged(eq->GetPoint(2), 2, {200, 160}, MouseAt(*eq, 200, 160, kRight));
    EXPECT_TRUE(generator.values.empty());
    EXPECT_FLOAT_EQ(band.GetQ(), 0.7f);
    EXPECT_TRUE(band.IsActive());
    EXPECT_TRUE(eq->GetPoint(2).isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

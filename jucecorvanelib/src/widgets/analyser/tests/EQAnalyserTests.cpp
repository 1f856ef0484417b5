// The "eq_spectrum" element built through the real UI builder over recording
// parameter controllers: its parameter lists, curves, fades, fills, labels
// and the editing of its control points by synthetic mouse events.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/analyser/ColourFade.h"
#include "jucecorvanelib/src/widgets/analyser/EQAnalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::RecordingGenerator;
using DeclarativeUI::Test::SlotFunctionCall;
using DeclarativeUI::Test::ValueWrite;

// Ids must not overlap: the nine EQ parameters take 10 to 18, so 19 is the first one free, and the
// two filter pairs take 20 to 23.
constexpr int kAnalyserStream = 1;
constexpr int kEQ = 10;     // nine force-eq parameters from here
constexpr int kEdited = 19; // three items
constexpr int kLowPass = 20; // frequency, resonance, then the high-pass pair
constexpr int kHp = 24;
constexpr int kLp = 25;
constexpr int kFeedback = 30; // three feedback curves
// Follows directly on the three feedback curves, which take 30 to 32.
constexpr int kPointCount = 33;
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// The order carries meaning: frequency, gain, then curve or Q for a band. The constructor picks
// ranges by index modulo 3, and the tests reach band n's frequency at kEQ + 3n.
const char* const kEQTitles[] = {"Low Shelf Frequency",  "Low Shelf Gain",  "Low Shelf Curve",
                                 "Bell Frequency",       "Bell Gain",       "Bell Q",
                                 "High Shelf Frequency", "High Shelf Gain", "High Shelf Curve"};
const char* const kFilterTitles[] = {"Low Pass Frequency", "Low Pass Resonance", "High Pass Frequency",
                                     "High Pass Resonance"};

// The strings go into the XML unescaped, so they must not contain quotes or angle brackets.
std::string Titled(const std::string& param, const std::string& title)
{
    return R"(<multiple_params param=")" + param + R"(" title=")" + title + R"("/>)";
}

// For lists whose parameters go by position, as in feedback mode, and for the case that expects a
// missing title to be refused.
std::string Untitled(const std::string& param)
{
    return R"(<multiple_params param=")" + param + R"("/>)";
}

// Handlers are called directly with this event, so no window is needed. The position where the
// button went down is separate from the current one, because a drag is judged from both.
juce::MouseEvent Mouse(juce::Component& c, juce::Point<float> at, juce::Point<float> down,
                       juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &c, &c, juce::Time(), down, juce::Time(), 1, false);
}

// Both positions are equal, so the event describes no movement. The tests also use it for moves,
// releases and double clicks.
juce::MouseEvent Press(juce::Component& c, juce::Point<float> at)
{
    return Mouse(c, at, at);
}

// Holds the parameters, the builder and the stream for one test. A test builds the widget with
// Build, changes values in the generator, tells the widget through UpdateViewFromModel or
// SetBlock, and then reads frames, curves or recorded writes.
class EQSpectrumTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    // Fills the generator before a widget exists, so a later Build finds names, ranges and start
    // values in place. Tests overwrite single values afterwards.
    EQSpectrumTest()
    {
        generator.params[kAnalyserStream].name = "Stream";
        generator.params[kAnalyserStream].data = true;
        // The frequency axis needs the stream's rate.
        mStream->SetSampleRate(48000.0f);
        // The parameter's bytes hold the address of the stream object, not its samples. The
        // pointer itself is copied, so the block is as long as a pointer and mStream has to stay
        // alive while the widget may read it.
        const WrapperLib::FeedbackStream* address = mStream.get();
        generator.params[kAnalyserStream].bytes.resize(sizeof(address));
        std::memcpy(generator.params[kAnalyserStream].bytes.data(), &address, sizeof(address));
        for (int i = 0; i < 9; ++i)
        {
            const int id = kEQ + i;
            generator.params[id].name = kEQTitles[i];
            // Half of the gain range −18..18 is 0 dB, so the curve starts flat.
            generator.params[id].value = 0.5f;
            generator.params[id].resetable = true;
            // Differs from the start value 0.5, so a reset can be recognised by the 0.25 it
            // writes.
            generator.params[id].defaultValue = 0.25f;
            // Index modulo 3 gives the kind: 0 is a frequency in Hz, 1 a gain in dB, and 2 a curve
            // or Q that keeps the default mapping.
            if (i % 3 == 0)
                generator.mappings[id].SetRange(10.0f, 20000.0f);
            else if (i % 3 == 1)
                generator.mappings[id].SetRange(-18.0f, 18.0f);
            else
                generator.mappings[id] = WrapperLib::ParamValueMapping();
        }
        // Shelves at 100 Hz and 10 kHz, the bell at 1 kHz.
        generator.params[kEQ].value = 90.0f / 19990.0f;
        // A frequency normalises as (Hz − 10) / 19990, since the range is 10 to 20000; 1000 Hz
        // therefore gives 990 / 19990.
        generator.params[kEQ + 3].value = 990.0f / 19990.0f;
        generator.params[kEQ + 6].value = 9990.0f / 19990.0f;
        generator.params[kEdited].name = "Edited";
        // Three items spread over 0..1 give the steps 0, 0.5 and 1, which is why choosing the bell
        // is later expected to write 0.5.
        generator.params[kEdited].items = {"low", "bell", "high"};
        for (int i = 0; i < 4; ++i)
        {
            generator.params[kLowPass + i].name = kFilterTitles[i];
            // Even offsets are the two frequencies and odd ones the two resonances, matching the
            // order of kFilterTitles.
            if (i % 2 == 0)
                generator.mappings[kLowPass + i].SetRange(20.0f, 20000.0f);
            else
                generator.mappings[kLowPass + i] = WrapperLib::ParamValueMapping();
        }
        for (const int id : {kHp, kLp})
        {
            generator.params[id].name = id == kHp ? "HP" : "LP";
            generator.params[id].unit = "Hz";
            // With a range starting at 0, the normalised value is simply Hz / 40000.
            generator.mappings[id].SetRange(0.0f, 40000.0f);
        }
        // The high-pass starts at 500 Hz, below the low-pass at 1000 Hz. The simple-hp-lp test
        // depends on this order and on the two points lying close together.
        generator.params[kHp].value = 500.0f / 40000.0f;
        generator.params[kLp].value = 1000.0f / 40000.0f;
        for (int i = 0; i < 3; ++i)
        {
            generator.params[kFeedback + i].name = "Feedback " + std::to_string(i);
            // Curves arrive as raw blocks of floats, which SetBlock stores in the parameter's
            // bytes.
            generator.params[kFeedback + i].data = true;
        }
        generator.params[kPointCount].name = "Points";
        // The widget reports its width in pixels through this parameter: 200 px is written as 200
        // / 4000 = 0.05.
        generator.mappings[kPointCount].SetRange(0.0f, 4000.0f);
    }

    // Writes a one-widget GUI file, builds it and lays the widget out. It can be called repeatedly
    // in a test; generator values carry over, but a reference from an earlier Built() belongs to
    // the earlier build and must be fetched again. Returns the builder's result, which may be true
    // even though no EQSpectrum was made.
    bool Build(const std::string& attributes, const std::string& children, int width = kWidth,
               int height = kHeight)
    {
        // Children of an earlier build are removed before the builder that made them is replaced.
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        // Short names used in the XML, mapped to parameter ids. A child element naming something
        // outside this map has no id to resolve to.
        recording->names = {{"S1", kAnalyserStream}, {"ED", kEdited}, {"HP", kHp}, {"LP", kLp}, {"PC", kPointCount}};
        for (int i = 0; i < 9; ++i)
            recording->names["EQ" + std::to_string(i)] = kEQ + i;
        for (int i = 0; i < 4; ++i)
            recording->names["F" + std::to_string(i)] = kLowPass + i;
        for (int i = 0; i < 3; ++i)
            recording->names["FB" + std::to_string(i)] = kFeedback + i;
        const std::string element = R"(<eq_spectrum name="S" title="S" x="0" y="0" w=")" + std::to_string(width)
                                    + R"(" h=")" + std::to_string(height) + R"(" )" + attributes + ">" + children
                                    + "</eq_spectrum>";
        // The surrounding area is at least 200 high and grows with a taller widget, so a height of
        // 500 still fits.
        const std::string path = Write("gui_xml/main.xml",
                                       R"(<gui syntax_version="2"><components x="0" y="0" w="300" h=")"
                                           + std::to_string(std::max(200, height)) + R"(">)" + element
                                           + "</components></gui>");
        const bool built = recording->BuildUI(path);
        // A successful build may still lack the widget, as with an unknown curve type, so the
        // pointer is checked before use.
        if (built && Built() != nullptr)
        {
            // Size first, then layout: this pair makes the widget take up its width, and tests
            // that resize repeat it in the same order.
            Built()->setSize(width, height);
            Built()->UpdateChildrenBounds();
        }
        return built;
    }
    // Null when "S" was not made or is of another type. It reads the builder, so Build must have
    // run first.
    EQSpectrum* Built() { return dynamic_cast<EQSpectrum*>(recording->FindComponent("S")); }
    // Drops everything up to and including the first " : ", so the location in front of an error
    // does not matter. "main.xml : S: text" becomes "S: text"; an error without the separator is
    // returned whole.
    std::string Message() const
    {
        const std::string& error = recording->GetLastError();
        const auto at = error.find(" : ");
        return at == std::string::npos ? error : error.substr(at + 3);
    }

    // The stream comes first, then the nine parameters in title order, then optionally the edited
    // band.
    static std::string EQParams(bool withEditedBand = false)
    {
        std::string children = Titled("S1", "Spectrum Stream 1");
        for (int i = 0; i < 9; ++i)
            children += Titled("EQ" + std::to_string(i), kEQTitles[i]);
        if (withEditedBand)
            children += Titled("ED", "Edited_Band");
        return children;
    }
    static std::string FilterParams()
    {
        std::string children = Titled("S1", "Spectrum Stream 1");
        for (int i = 0; i < 4; ++i)
            children += Titled("F" + std::to_string(i), kFilterTitles[i]);
        return children;
    }
    // Both titles also occur in the force-filter list, but here they are bound to HP and LP with
    // their 0..40000 Hz range.
    static std::string HpLpParams()
    {
        return Titled("S1", "Spectrum Stream 1") + Titled("HP", "High Pass Frequency")
               + Titled("LP", "Low Pass Frequency");
    }
    // No titles are given, so position tells the roles apart: stream, curves, then the point
    // count. At most three curves have names to bind.
    static std::string FeedbackParams(int curves)
    {
        std::string children = Untitled("S1");
        for (int i = 0; i < curves; ++i)
            children += Untitled("FB" + std::to_string(i));
        return children + Untitled("PC");
    }
    // Replaces the parameter's bytes and then notifies the widget. The order matters, as the
    // notification carries the id but not the data. A widget must have been built.
    void SetBlock(int id, const std::vector<float>& values)
    {
        auto& bytes = generator.params[id].bytes;
        bytes.resize(values.size() * sizeof(float));
        // An empty vector may have a null data pointer, which memcpy does not accept even for zero
        // bytes.
        if (!values.empty())
            std::memcpy(bytes.data(), values.data(), bytes.size());
        Built()->UpdateViewFromModel(id);
    }
    // Keeps the order in which the writes were made, so back() is the latest. Being a copy, the
    // result does not change when the generator's list is cleared.
    std::vector<ValueWrite> WritesTo(int id) const
    {
        std::vector<ValueWrite> writes;
        for (const ValueWrite& w : generator.values)
            if (w.paramId == id)
                writes.push_back(w);
        return writes;
    }
    /** Where control point i is, in mouse coordinates. */
    juce::Point<float> OnPoint(EQSpectrum& eq, int i)
    {
        // Control points are measured upwards from the bottom edge and the mouse downwards from
        // the top. At a height of 100, a point at y 70 is under the mouse at y 30.
        const juce::Point<float> p = eq.GetControlPointPosition(i);
        return {p.x, static_cast<float>(eq.getHeight()) - p.y};
    }

    WrapperLib::RegisteredFeedbackStream mStream = WrapperLib::MakeRegisteredFeedbackStream();
    // Declared before the builder that is given it, so it is destroyed after that builder.
    RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

// Pins the length, the easing and the start point of a fade. Configuring 4 steps gives 5 drawings,
// because the start colour is drawn too.
TEST(ColourFadeTest, AFadeLastsItsStepsPlusOneDrawingsEasedQuadratically)
{
    ColourFade fade;
    fade.Configure(4, ColourFade::kQuadraticIn);
    fade.Reset(juce::Colour(0xFF000000u));
    // Asking for the colour already reached must not start a run, or a fade would go on for
    // several drawings without a visible change.
    fade.StartTowards(juce::Colour(0xFF000000u));
    EXPECT_FALSE(fade.IsRunning()) << "already at the colour";

    fade.StartTowards(juce::Colour(0xFFFF0000u));
    std::vector<int> reds;
    while (fade.IsRunning())
        reds.push_back(fade.Next().getRed());
    // A quarter of the way squares to 1/16, and 255 / 16 = 15.9 gives 15. The 142 lies slightly
    // below 255 × 9/16 = 143.4, so the list also pins the rounding of the colour interpolation.
    EXPECT_EQ(reds, (std::vector<int>{0, 15, 63, 142, 255})) << "x squared of 0, 1/4, 1/2, 3/4, 1";
    // After the last step, Next goes on returning the target.
    EXPECT_EQ(fade.Next(), juce::Colour(0xFFFF0000u));

    // Turning back midway starts from where the fade is.
    fade.StartTowards(juce::Colour(0xFF0000FFu));
    // The drawings stand at 0, 1/16 and 1/4 of the way, so three are needed to get clearly away
    // from red.
    fade.Next();
    fade.Next();
    fade.Next();
    const juce::Colour midway = fade.GetCurrent();
    EXPECT_GT(midway.getBlue(), 0);
    fade.StartTowards(juce::Colour(0xFF000000u));
    EXPECT_EQ(fade.Next(), midway) << "from the colour reached so far";
}

// Feeds the builder faulty lists and attributes first, then one valid feedback widget whose
// numbered attributes are read back.
TEST_F(EQSpectrumTest, CreationChecksTheParameterListsAndTitles)
{
    struct Case
    {
        std::string attributes;
        std::string children;
        const char* error;
    };
    // Where a title is at fault the list is otherwise long enough, so the count check does not
    // answer first. The feedback case asks for two streams and three curves but supplies one and
    // two.
    const Case cases[] = {
        {R"(nb-spectrum-streams="1" filter-curve-type="force-eq")", Titled("S1", "Spectrum Stream 1"),
         "S: not enough spectrum stream + force EQ parameters provided."},
        {R"(nb-spectrum-streams="1" filter-curve-type="force-filter")",
         Untitled("S1") + Untitled("F0") + Untitled("F1") + Untitled("F2") + Untitled("F3"),
         "S: Each parameter must be named."},
        {R"(nb-spectrum-streams="1" filter-curve-type="force-filter")",
         FilterParams() + Titled("HP", "Low pass frequency"), "S: unknown parameter for force-filter mode."},
        {R"(nb-spectrum-streams="1" filter-curve-type="simple-hp-lp")",
         Titled("S1", "Spectrum Stream 2") + Titled("HP", "High Pass Frequency") + Titled("LP", "Low Pass Frequency"),
         "S: unknown parameter for simple-hp-lp mode."},
        {R"(nb-spectrum-streams="2" nb-filter-feedbacks="3" filter-curve-type="feedback")", FeedbackParams(2),
         "S: not enough stream/feedback parameters provided. nb-spectrum-streams = 2 . nb-filter-feedbacks = 3"},
        {R"(nb-spectrum-streams="1")", EQParams(), "S: Attribute (filter-curve-type) required not defined"},
        {R"(filter-curve-type="force-eq")", EQParams(), "S: Attribute (nb-spectrum-streams) required not defined"},
        {R"(nb-spectrum-streams="1" filter-curve-type="force-eq" filter-use-filling-alpha="256")", EQParams(),
         "attribute filter-use-filling-alpha too big: 256 (max 255)"},
        {R"(nb-spectrum-streams="1" filter-curve-type="force-eq" fill-between-filters="a,b")", EQParams(),
         "Unknown constant: a"},
        {R"(nb-spectrum-streams="1" filter-curve-type="force-eq" fill-between-filters="1,2x")", EQParams(),
         "in expression:\n2x\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Build(c.attributes, c.children)) << c.children;
        // The expected text needs to be just a part of the message, so wording around it may vary.
        EXPECT_NE(Message().find(c.error), std::string::npos) << Message();
    }
    // Either outcome passes: a failed build, or a build without the widget. Built() is called in
    // the second case alone, through the short circuit.
    EXPECT_FALSE(Build(R"(nb-spectrum-streams="1" filter-curve-type="bands")", EQParams()) && Built() != nullptr)
        << "an unknown curve type makes no widget";

    ASSERT_TRUE(Build(R"(nb-spectrum-streams="1" filter-curve-type="feedback" nb-filter-feedbacks="2" )"
                      R"(filter-color="FF111111" filter-color-2="FF222222" filter-curve-thickness-2="2.5" )"
                      R"(spectrum-color-2="FF333333")",
                      FeedbackParams(2)))
        << recording->GetLastError();
    EQSpectrum& eq = *Built();
    EXPECT_EQ(eq.GetCurveCount(), 2u);
    // With two curves the plain filter-color is passed over, and curve 0 keeps its default.
    // Attribute suffixes count from 1, so "-2" sets index 1.
    EXPECT_EQ(eq.GetCurveColour(0), juce::Colour(0xFFFFE4C4u)) << "filter-color is for a single curve";
    EXPECT_EQ(eq.GetCurveColour(1), juce::Colour(0xFF222222u));
    EXPECT_EQ(eq.GetCurveThickness(0), 4.0f);
    EXPECT_EQ(eq.GetCurveThickness(1), 2.5f);
    // One stream is bound, yet the colour for a second is read as well.
    EXPECT_EQ(eq.GetSpectrumColour(1), juce::Colour(0xFF333333u))
        << "the spectrum reads numbered attributes for all the ids";
    EXPECT_EQ(eq.GetStreamIds(), std::vector<int>{kAnalyserStream});
}

// Checks when the curve is marked for recomputing and what is then computed, first with flat gains
// and then with the bell raised.
TEST_F(EQSpectrumTest, ForceEQCurveIsFlatWithoutGainsAndPeaksAtTheBell)
{
    ASSERT_TRUE(Build(R"(nb-spectrum-streams="1" filter-curve-type="force-eq")", EQParams()))
        << recording->GetLastError();
    EQSpectrum& eq = *Built();
    EXPECT_TRUE(eq.IsRecomputePending()) << "a resize asks for the curve";
    // The timer leaves the request standing because the component is not on screen. The tests
    // therefore call RecomputeCurves themselves.
    eq.timerCallback();
    EXPECT_TRUE(eq.IsRecomputePending()) << "not while the component is not showing";
    eq.RecomputeCurves();
    // One value per pixel column, since no padding is set here.
    ASSERT_EQ(eq.GetCurveValues(0).size(), static_cast<std::size_t>(kWidth));
    for (const float v : eq.GetCurveValues(0))
        ASSERT_EQ(v, 0.0f) << "gains of 0 dB (normalised 0.5) are flat whatever the frequencies and Q";

    // −18 + 36 × 5/6 = 12.
    generator.params[kEQ + 4].value = 5.0f / 6.0f;        // +12 dB
    // Changing the generator does not reach the widget by itself; this notification marks the
    // curve as out of date.
    eq.UpdateViewFromModel(kEQ + 4);
    EXPECT_TRUE(eq.IsRecomputePending());
    eq.RecomputeCurves();
    const std::vector<float>& values = eq.GetCurveValues(0);
    // The column index of the maximum also indexes the frequency list. Columns sample the axis at
    // discrete points, so the peak may miss 1000 Hz slightly, and a band around it is accepted.
    const auto peak = std::max_element(values.begin(), values.end()) - values.begin();
    const float bell = eq.GetPointFrequencies()[static_cast<std::size_t>(peak)];
    EXPECT_NEAR(values[static_cast<std::size_t>(peak)], 12.0f, 0.3f);
    EXPECT_GT(bell, 800.0f);
    EXPECT_LT(bell, 1250.0f);
    EXPECT_NEAR(values.front(), 0.0f, 0.05f) << "far from the bell";
}

// A filter resting at the end of its range adds nothing to the curve, which lets the test look at
// one filter at a time.
TEST_F(EQSpectrumTest, ForceFilterCurveCountsOnlyFiltersInsideTheirRange)
{
    ASSERT_TRUE(Build(R"(nb-spectrum-streams="1" filter-curve-type="force-filter")", FilterParams()))
        << recording->GetLastError();
    EQSpectrum& eq = *Built();
    // Sets both cutoffs and recomputes at once. The vector is returned by value, so highOnly stays
    // intact when later calls recompute the widget's own curve.
    const auto curve = [&](float lowPass, float highPass) {
        generator.params[kLowPass].value = lowPass;
        generator.params[kLowPass + 2].value = highPass;
        eq.RecomputeCurves();
        return eq.GetCurveValues(0);
    };
    // Low-pass at 20000 Hz and high-pass at 20 Hz are the outer ends of the range 20..20000.
    for (const float v : curve(1.0f, 0.0f))
        ASSERT_EQ(v, 0.0f) << "both filters at their limits";

    const std::vector<float> highOnly = curve(1.0f, 0.05f); // high-pass near 1 kHz
    const std::vector<float>& f = eq.GetPointFrequencies();
    // 20 + 0.05 × 19980 = 1019 Hz.
    const float fh = 20.0f + 0.05f * 19980.0f;
    // The stride of 37 samples columns 0, 37, 74, 111, 148 and 185 of the 200.
    for (std::size_t i = 0; i < highOnly.size(); i += 37)
    {
        // The squared frequency ratio. At the cutoff w is 1 and k is about 2, so the expected
        // value is 10 log10(1 / 4), about −6 dB.
        const float w = (f[i] / fh) * (f[i] / fh);
        const float k = 0.036358833f + 1.9636412f; // resonance 0
        EXPECT_NEAR(highOnly[i], 10.0f * std::log10(w * w / ((1.0f - w) * (1.0f - w) + k * k * w)), 1e-3f)
            << "the high-pass term alone at " << f[i] << " Hz";
    }
    EXPECT_LT(highOnly.front(), -40.0f);
    EXPECT_NEAR(highOnly.back(), 0.0f, 0.1f);

    // The roles are swapped: the low-pass sits at 1019 Hz and the high-pass is back at its lower
    // limit, so the low-pass shapes this curve alone.
    const std::vector<float> both = curve(0.05f, 0.0f);
    EXPECT_NEAR(both.front(), 0.0f, 0.1f) << "the low-pass passes low frequencies";
    EXPECT_LT(both.back(), -40.0f);
}

// Two conditions are kept apart: whether a curve counts as shown, which depends on its values, and
// whether it is drawn, which also needs a block of the present width.
TEST_F(EQSpectrumTest, FeedbackCurvesShowByTheirMeanAndOnlyAtTheWidth)
{
    ASSERT_TRUE(Build(R"(nb-spectrum-streams="1" filter-curve-type="feedback" nb-filter-feedbacks="2")",
                      FeedbackParams(2)))
        << recording->GetLastError();
    EQSpectrum& eq = *Built();
    // The layout done in Build has already sent the width.
    ASSERT_FALSE(WritesTo(kPointCount).empty());
    EXPECT_FLOAT_EQ(WritesTo(kPointCount).back().value, 200.0f / 4000.0f);
    EXPECT_FALSE(WritesTo(kPointCount).back().notify);

    struct Case
    {
        std::vector<float> block;
        bool shown;
    };
    // The blocks are constant, so their value is their mean. The limit is strict: 60 hides the
    // curve and 59.9 shows it. An empty block has no mean and hides it.
    const Case cases[] = {
        {std::vector<float>(kWidth, 60.0f), false},
        {std::vector<float>(kWidth, 59.9f), true},
        {{}, false},
    };
    for (const Case& c : cases)
    {
        SetBlock(kFeedback, c.block);
        EXPECT_EQ(eq.HasCurve(0), c.shown) << c.block.size();
        // The second curve has received no block, so it adds nothing to the count.
        EXPECT_EQ(eq.TakeFrame().curves.size(), c.shown ? 1u : 0u);
    }
    SetBlock(kFeedback, std::vector<float>(kWidth / 2, -10.0f));
    EXPECT_TRUE(eq.HasCurve(0));
    EXPECT_TRUE(eq.TakeFrame().curves.empty()) << "a block of another width is not drawn";

    SetBlock(kFeedback, std::vector<float>(kWidth, -5.0f));
    ASSERT_EQ(eq.TakeFrame().curves.size(), 1u);
    // The stored block still has 200 values while the widget is now 300 wide.
    eq.setSize(300, kHeight);
    eq.UpdateChildrenBounds();
    EXPECT_FLOAT_EQ(WritesTo(kPointCount).back().value, 300.0f / 4000.0f) << "the new width is sent";
    EXPECT_TRUE(eq.TakeFrame().curves.empty()) << "until a block of the new width arrives";

    // Hidden curves fade out no more: a hidden curve is not drawn once reset.
    eq.setSize(kWidth, kHeight);
    // Back at 200 px the block set earlier fits again, so what follows depends on visibility
    // alone.
    eq.UpdateChildrenBounds();
    // The slot counts curves from 1, so this switches off curve 0.
    SlotFunctionCall<void(int, int)>(eq, "DisplayFilter", 1, 0);
    EXPECT_TRUE(eq.TakeFrame().curves.empty());
    SlotFunctionCall<void(int, int)>(eq, "DisplayFilter", 3, 1); // no curve 3: ignored
    SlotFunctionCall<void(int, int)>(eq, "DisplayFilter", 1, 1);
    // One frame is kept and inspected, because taking another would move the fade on.
    const EQSpectrum::Frame frame = eq.TakeFrame();
    ASSERT_EQ(frame.curves.size(), 1u);
    EXPECT_EQ(frame.curves[0].colour.getAlpha(), 0) << "shown again, it fades in from transparent";
}

// The step count is the fade-in divided by the pull period, whole steps only and at least 1: 95 /
// 10 gives 9, while 5 / 10 would give 0 and is raised to 1.
TEST_F(EQSpectrumTest, FadeStepsComeFromTheFadeInAndThePullPeriod)
{
    struct Case
    {
        const char* attributes;
        int steps;
    };
    const Case cases[] = {
        {R"(fill-between-filters-fadein="95" pull-period-ms="10")", 9},
        {R"(fill-between-filters-fadein="5" pull-period-ms="10")", 1},
        {"", 1},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Build(std::string(R"(nb-spectrum-streams="1" filter-curve-type="force-eq" )") + c.attributes,
                          EQParams()))
            << recording->GetLastError();
        EXPECT_EQ(Built()->GetFadeStepCount(), c.steps) << c.attributes;
    }
}

// Follows the list of filled pairs through slot calls, then the one colour fade they share: 40 ms
// at 10 ms per pull makes 4 steps, hence 5 drawings.
TEST_F(EQSpectrumTest, FillPairsAreKeptOnceAndShareOneFade)
{
    ASSERT_TRUE(Build(R"(nb-spectrum-streams="1" filter-curve-type="feedback" nb-filter-feedbacks="3" )"
                      R"(fill-between-filters="1,2" fill-between-filters-fadein="40" pull-period-ms="10")",
                      FeedbackParams(3)))
        << recording->GetLastError();
    EQSpectrum& eq = *Built();
    using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    // The attribute counts curves from 1 and the stored pairs from 0, so "1,2" becomes {0, 1}.
    EXPECT_EQ(eq.GetFillPairs(), (Pairs{{0, 1}}));
    // A fill needs data for both of its curves. They are flat at 0, −10 and −20 dB.
    for (int i = 0; i < 3; ++i)
        SetBlock(kFeedback + i, std::vector<float>(kWidth, -10.0f * static_cast<float>(i)));

    const auto fill = [&](const std::string& text, int on) {
        SlotFunctionCall<void(const std::string&, int)>(eq, "FillBetweenFilters", text, on);
    };
    fill("2,1", 1);
    EXPECT_EQ(eq.GetFillPairs(), (Pairs{{0, 1}})) << "the pair in either order is one pair";
    fill("1,4", 1);
    fill("2", 1);
    EXPECT_EQ(eq.GetFillPairs(), (Pairs{{0, 1}})) << "curves that do not exist, and a lone number, are ignored";
    fill("2,3", 1);
    EXPECT_EQ(eq.GetFillPairs(), (Pairs{{0, 1}, {1, 2}}));
    SlotFunctionCall<void(const std::string&)>(eq, "SetFillBetweenFiltersColor", std::string("FF0000FF"));

    EQSpectrum::Frame frame = eq.TakeFrame();
    ASSERT_EQ(frame.fills.size(), 2u);
    // Four vertices for each gap between neighbouring columns: 4 × 199 = 796.
    EXPECT_EQ(frame.fills[0].quads.size(), 4u * (kWidth - 1));
    // The scale spans 50 dB and 0 dB lies 30 above its bottom, so y is 30 / 50 × 100 = 60,
    // measured upwards.
    EXPECT_FLOAT_EQ(frame.fills[0].quads[0].y, 30.0f * kHeight / 50.0f) << "curve 1 at -0 dB on the -30..20 scale";
    EXPECT_EQ(frame.fills[0].colour, juce::Colour(0xFFFFE4C4u)) << "the fade starts at the old colour";
    EXPECT_NE(frame.fills[1].colour, frame.fills[0].colour) << "each pair drawn advances the shared fade";
    frame = eq.TakeFrame();
    // Two pairs use two drawings per frame, so this is the fourth of five, one short of the
    // target.
    EXPECT_NE(frame.fills[1].colour, juce::Colour(0xFF0000FFu));
    frame = eq.TakeFrame();
    EXPECT_EQ(frame.fills[0].colour, juce::Colour(0xFF0000FFu))
        << "the five drawings of a 4-step fade end in the third frame with two pairs";

    fill("1,2", 0);
    EXPECT_EQ(eq.GetFillPairs(), (Pairs{{1, 2}}));
    frame = eq.TakeFrame();
    ASSERT_EQ(frame.fills.size(), 1u);
    EXPECT_EQ(frame.fills[0].colour.getAlpha(), 0) << "removing a pair hides the others";
}

// Uses a 500 px high widget, so the scale −30..20 gives 10 px per dB and label positions are easy
// to work out.
TEST_F(EQSpectrumTest, AnEmptyFilterScaleDrawsNoCurveAndLabelsSkipTheEnds)
{
    // The root has to hold the taller widget.
    root.setSize(300, 600);
    ASSERT_TRUE(Build(R"(nb-spectrum-streams="1" filter-curve-type="force-eq" db-lines-interval="6")", EQParams(),
                      kWidth, 500))
        << recording->GetLastError();
    EQSpectrum& eq = *Built();
    eq.RecomputeCurves();
    EXPECT_EQ(eq.TakeFrame().curves.size(), 1u);
    std::vector<int> values;
    for (const Spectrum::DbLabel& label : eq.GetFilterDbLabels())
        values.push_back(label.value);
    // Multiples of the interval 6 that lie strictly inside the scale; −30 is its bottom end and is
    // left out.
    EXPECT_EQ(values, (std::vector<int>{18, 12, 6, 0, -6, -12, -18, -24}));
    const Spectrum::DbLabel first = eq.GetFilterDbLabels().front();
    // 18 dB is 2 dB below the top, so 20 px down. The box is 14 high and centred there, and 42
    // wide against the right edge.
    EXPECT_EQ(first.box, juce::Rectangle<float>(kWidth - 42.0f, 20.0f - 7.0f, 42.0f, 14.0f).toNearestInt());

    SlotFunctionCall<void(int)>(eq, "SetFilterMaxdB", 18);
    EXPECT_EQ(eq.GetFilterDbLabels().front().value, 12) << "the top itself is not labelled";
    // The top now equals the bottom, leaving a scale of zero height on which no value can be
    // placed.
    SlotFunctionCall<void(int)>(eq, "SetFilterMaxdB", -30);
    EXPECT_TRUE(eq.TakeFrame().curves.empty());
    EXPECT_TRUE(eq.GetFilterDbLabels().empty());
}

// Covers the picking radius, the edited band written on a press, and the band set from the
// parameter side.
TEST_F(EQSpectrumTest, PressesPickPointsStrictlyInsideTheRadius)
{
    ASSERT_TRUE(Build(R"(nb-spectrum-streams="1" filter-curve-type="force-eq" edited-band-param="1")",
                      EQParams(true)))
        << recording->GetLastError();
    EQSpectrum& eq = *Built();
    // The point lies at half height, where y reads the same from the top and from the bottom, so
    // just the horizontal distance counts.
    eq.mouseMove(Press(eq, {70.0f, 50.0f}));
    EXPECT_FALSE(eq.IsMouseOverControlPoint({50.0f, 50.0f})) << "exactly 20 px away";
    EXPECT_TRUE(eq.IsMouseOverControlPoint({50.1f, 50.0f})) << "19.9 px away";

    EXPECT_EQ(eq.GetEditedBand(), 0) << "a bound edited band starts at 0";
    eq.mouseDown(Press(eq, OnPoint(eq, 1)));
    EXPECT_EQ(eq.GetDraggedPoint(), 1);
    ASSERT_FALSE(WritesTo(kEdited).empty());
    // Item 1 of three is 1 / 2.
    EXPECT_EQ(WritesTo(kEdited).back().value, 0.5f);
    EXPECT_FALSE(WritesTo(kEdited).back().notify);
    eq.mouseUp(Press(eq, OnPoint(eq, 1)));
    // Far from the three points, so nothing is picked.
    eq.mouseDown(Press(eq, {2.0f, 2.0f}));
    EXPECT_EQ(eq.GetDraggedPoint(), -1);
    // One write for each of the two presses; the release between them added none.
    EXPECT_EQ(WritesTo(kEdited).size(), 2u);
    EXPECT_EQ(WritesTo(kEdited).back().value, 0.5f) << "empty space sends the edited band again";

    generator.params[kEdited].value = 0.9f;
    eq.UpdateViewFromModel(kEdited);
    EXPECT_EQ(eq.GetEditedBand(), 2) << "the discrete index selects the band";
    const EQSpectrum::Frame frame = eq.TakeFrame();
    ASSERT_EQ(frame.points.size(), 3u);
    EXPECT_TRUE(frame.points[2].edited);
    EXPECT_FALSE(frame.points[0].edited);
}

// Drags past the edges, then inside, and checks how position turns into values and when hovering
// is updated.
TEST_F(EQSpectrumTest, DragsSendColumnFrequenciesAndGainsWithinRange)
{
    ASSERT_TRUE(Build(R"(nb-spectrum-streams="1" filter-curve-type="force-eq" min-frequency="20")", EQParams()))
        << recording->GetLastError();
    EQSpectrum& eq = *Built();
    // Taken before dragging, because the point moves with its parameters and later calls would
    // give another place.
    const juce::Point<float> start = OnPoint(eq, 0);
    eq.mouseDown(Press(eq, start));
    ASSERT_EQ(eq.GetDraggedPoint(), 0);
    // Drops the writes from building and pressing, so the counts below cover the drag.
    generator.values.clear();
    // Left of and above the widget at once, so one event tests both limits.
    eq.mouseDrag(Mouse(eq, {-80.0f, -300.0f}, start));
    const float f0 = eq.GetPointFrequencies()[0];
    ASSERT_EQ(WritesTo(kEQ).size(), 1u);
    EXPECT_FLOAT_EQ(WritesTo(kEQ)[0].value, (f0 - 10.0f) / 19990.0f) << "left of the widget: column 0";
    EXPECT_TRUE(WritesTo(kEQ)[0].notify);
    EXPECT_EQ(WritesTo(kEQ + 1).back().value, 1.0f) << "above the top: a gain of 1, not more";

    eq.mouseDrag(Mouse(eq, {start.x, start.y + 25.0f}, start));
    // The result follows from the mouse position relative to the press. The previous drag had
    // written 1.0, and this does not accumulate: 0.5 − 25 / 100 = 0.25.
    EXPECT_FLOAT_EQ(WritesTo(kEQ + 1).back().value, 0.25f) << "25 px down from the half-height point";

    // Hovering is judged at the press until the mouse moves.
    eq.mouseUp(Mouse(eq, {150.0f, 90.0f}, start));
    // The release happened at (150, 90), yet the stored position is still that of the press.
    EXPECT_EQ(eq.GetLastMousePosition(), start.roundToInt());
    EXPECT_EQ(eq.GetDraggedPoint(), -1);
    const EQSpectrum::Frame frame = eq.TakeFrame();
    // Frame positions run upwards, so the mouse y is converted back. The last drag ended 25 px
    // below the start, outside the 20 px radius.
    EXPECT_GT(frame.points[0].position.getDistanceFrom({start.x, kHeight - start.y}), 20.0f) << "the point moved";
    EXPECT_FALSE(frame.points[0].near);
    eq.mouseMove(Press(eq, OnPoint(eq, 0)));
    EXPECT_TRUE(eq.TakeFrame().points[0].near);
}

// Two points with overlapping reach: checks which one is picked, the texts reported for it, and
// that the low-pass cannot pass below the high-pass.
TEST_F(EQSpectrumTest, SimpleHpLpPicksTheLowPassAndKeepsTheOrder)
{
    ASSERT_TRUE(Build(R"(nb-spectrum-streams="1" filter-curve-type="simple-hp-lp" padding-ratio="0.25")",
                      HpLpParams()))
        << recording->GetLastError();
    EQSpectrum& eq = *Built();
    EXPECT_TRUE(eq.HasParamTooltipDesc());
    const juce::Point<float> p0 = OnPoint(eq, 0);
    const juce::Point<float> p1 = OnPoint(eq, 1);
    ASSERT_LT(p1.x - p0.x, 20.0f) << "both points within reach";
    const juce::Point<float> middle = (p0 + p1) / 2.0f;
    eq.mouseDown(Press(eq, middle));
    EXPECT_EQ(eq.GetDraggedPoint(), 1) << "the low-pass point wins";

    std::vector<DeclarativeUI::ParamInfo> info;
    // The text is built from value and unit: 0.025 × 40000 = 1000, then "Hz".
    eq.AppendParamInfo(info);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].paramId, kLp);
    EXPECT_EQ(info[0].text, "1000 Hz");
    generator.params[kLp].valueText = "1.00 kHz";
    // The vector still holds the previous record, so a size of 1 shows that it was emptied.
    eq.AppendHoverParamInfo(info);
    ASSERT_EQ(info.size(), 1u) << "the list is cleared first";
    EXPECT_EQ(info[0].text, "1.00 kHz") << "the hover record carries the parameter's own text";

    // The columns are the padded range: 50 .. 149 of 200.
    eq.mouseDrag(Mouse(eq, {500.0f, middle.y}, middle));
    const std::vector<float>& f = eq.GetPointFrequencies();
    ASSERT_EQ(f.size(), 100u);
    EXPECT_FLOAT_EQ(WritesTo(kLp).back().value, f[99] / 40000.0f);
    eq.mouseDrag(Mouse(eq, {-500.0f, middle.y}, middle));
    EXPECT_FLOAT_EQ(WritesTo(kLp).back().value, 500.0f / 40000.0f) << "never below the high-pass";
    eq.mouseUp(Mouse(eq, {-500.0f, middle.y}, middle));

    // The drag left the low-pass at 500 Hz, on top of the high-pass. Moving it back separates the
    // points for the next press.
    generator.params[kLp].value = 1000.0f / 40000.0f;
    // 15 px to the left is still within the high-pass point's radius of 20, while the low-pass
    // point lies further right and out of reach.
    eq.mouseDown(Press(eq, OnPoint(eq, 0) - juce::Point<float>(15.0f, 0.0f)));
    ASSERT_EQ(eq.GetDraggedPoint(), 0);
    eq.mouseDrag(Mouse(eq, {-500.0f, middle.y}, middle));
    // Nothing holds the high-pass from below, so it goes down to the first column.
    EXPECT_FLOAT_EQ(WritesTo(kHp).back().value, f[0] / 40000.0f);
    info.clear();
    eq.AppendParamInfo(info);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].paramId, kHp);
}

// A double click on a point restores frequency and gain to their defaults, the frequency unless
// reset-frequency is 0. The third parameter is left alone although it is marked resetable.
TEST_F(EQSpectrumTest, DoubleClicksResetThePointsParameters)
{
    struct Case
    {
        const char* attributes;
        bool frequencyReset;
    };
    for (const Case& c : {Case{"", true}, Case{R"(reset-frequency="0")", false}})
    {
        ASSERT_TRUE(Build(std::string(R"(nb-spectrum-streams="1" filter-curve-type="force-eq" )") + c.attributes,
                          EQParams()))
            << recording->GetLastError();
        EQSpectrum& eq = *Built();
        // Point 2 is the high shelf, with ids kEQ + 6 to kEQ + 8.
        const juce::Point<float> at = OnPoint(eq, 2);
        eq.mouseDown(Press(eq, at));
        eq.mouseUp(Press(eq, at));
        // The press and release that precede a double click may write too; clearing here leaves
        // the reset's writes alone.
        generator.values.clear();
        eq.mouseDoubleClick(Press(eq, at));
        EXPECT_EQ(WritesTo(kEQ + 6).size(), c.frequencyReset ? 1u : 0u) << c.attributes;
        ASSERT_EQ(WritesTo(kEQ + 7).size(), 1u);
        EXPECT_EQ(WritesTo(kEQ + 7)[0].value, 0.25f);
        EXPECT_TRUE(WritesTo(kEQ + 7)[0].notify);
        EXPECT_TRUE(WritesTo(kEQ + 8).empty());

        generator.values.clear();
        // Moves the mouse off the point first, so that the widget's remembered position is not
        // still on it.
        eq.mouseMove(Press(eq, {1.0f, 1.0f}));
        eq.mouseDoubleClick(Press(eq, {1.0f, 1.0f}));
        EXPECT_TRUE(generator.values.empty()) << "no point under the mouse";
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

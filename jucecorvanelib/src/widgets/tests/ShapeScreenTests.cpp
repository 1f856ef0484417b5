// The LFO, grain and trance-gate shape screens built by the UI builder:
// curves and shapes computed without OpenGL, the uniforms of a frame
// against a recorder, drags with their gestures and the element's errors.
#include "jucecorvanelib/src/widgets/GrainShapeScreen.h"
#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"
#include "jucecorvanelib/src/widgets/TranceGateShapeScreen.h"
#include "jucecorvanelib/src/widgets/tests/FilterScreenTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>
#include <utility>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/** Every uniform in the order it was set, with its first value. */
class OrderedUniforms : public IShaderUniforms
{
public:
    // Integers are widened to float so that one list can hold every kind of uniform; the small
    // flags and enum values read back here survive that exactly.
    void SetInt(const char* name, int value) override { Add(name, static_cast<float>(value)); }
    void SetFloat(const char* name, float value) override { Add(name, value); }
    // Only the first component is kept, so a colour uniform can be checked for its name and place
    // in the order but not for its full value.
    void SetFloat4(const char* name, float x, float, float, float) override { Add(name, x); }
    // Returns the earliest entry of that name and throws when there is none, so a misspelt or
    // unset uniform fails the test instead of reading as 0.
    float Value(const std::string& name) const
    {
        for (const auto& [n, v] : set)
            if (n == name)
                return v;
        throw std::runtime_error("no uniform " + name);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : set)
            names.push_back(entry.first);
        return names;
    }
    // Entries are only ever appended. A recorder reused for a second frame would keep answering
    // with the values of the first, so each new frame to be read needs a fresh one.
    std::vector<std::pair<std::string, float>> set;

private:
    void Add(const char* name, float value) { set.emplace_back(name, value); }
};

// Parameters are addressed by id, counted from 1 in the order of the titles: with {"Shape",
// "Setting", "Smooth"} the smoothing is id 3.
class LfoScreenTest : public FilterScreenTest
{
protected:
    // The attributes are pasted into the opening tag as they stand. The fixed 400 × 200 size
    // matters to every expected number below: the curve has one sample per pixel of width, so
    // sample 100 is a quarter of the period.
    LfoShapeScreen* Lfo(const std::vector<std::string>& titles, const std::string& attributes = {})
    {
        return BuildNamed<LfoShapeScreen>(R"(<lfoscreen title="L" x="0" y="0" w="400" h="200" )" + attributes + ">" +
                                              Params(titles) + "</lfoscreen>",
                                          "L");
    }
    // Changes a parameter after the build: the model value has to be in place before the screen is
    // told to read it. Values written to the generator before Lfo() need no such call, as the
    // build picks them up.
    void Set(LfoShapeScreen& screen, int id, float value)
    {
        generator.params[id].value = value;
        screen.UpdateViewFromModel(id);
    }
};

TEST_F(LfoScreenTest, OneWaveformIsTheCurve)
{
    auto* lfo = Lfo({"Shape"}, R"(waveforms="Sine")");
    ASSERT_NE(lfo, nullptr) << Error();
    lfo->ComputeCurve();
    const std::vector<float>& curve = lfo->GetCurve();
    // ASSERT rather than EXPECT, because the fixed indexes below would read past the end of a
    // shorter curve.
    ASSERT_EQ(curve.size(), 400u);
    // The sine starts at its rising zero crossing: peak at the quarter width.
    EXPECT_NEAR(curve[0], 0.0f, 1e-5f);
    EXPECT_NEAR(curve[100], 1.0f, 1e-5f);
    EXPECT_NEAR(curve[300], -1.0f, 1e-5f);
    EXPECT_EQ(std::max_element(curve.begin(), curve.end()) - curve.begin(), 100);
}

TEST_F(LfoScreenTest, ShapeOneReadsTheLastWaveformAlone)
{
    // Full travel on Shape selects the end of the waveform list, which is sample and hold when no
    // waveforms attribute is given. The curve is compared exactly with the wave table, so even a
    // trace of a neighbouring waveform blended in would fail.
    generator.params[1].value = 1.0f;
    generator.params[2].value = 0.5f;
    auto* lfo = Lfo({"Shape", "Symmetry"});
    ASSERT_NE(lfo, nullptr) << Error();
    lfo->ComputeCurve();
    EXPECT_EQ(lfo->GetCurve(), lfo->GetWaveTable(LfoShapeScreen::kSampleAndHold));
    EXPECT_EQ(lfo->GetSampleAndHoldAmount(), 1.0f);
    // At the two ends of the symmetry range either the rising or the falling part has no length,
    // where a division by that length would give infinity or NaN. Shape is moved to 0.4 so that
    // the check runs away from the last waveform.
    for (const float symmetry : {0.0f, 1.0f})
    {
        Set(*lfo, 1, 0.4f);
        Set(*lfo, 2, symmetry);
        lfo->ComputeCurve();
        for (const float v : lfo->GetCurve())
            ASSERT_TRUE(std::isfinite(v)) << "symmetry " << symmetry;
    }
}

TEST_F(LfoScreenTest, SymmetryReadsThePlainRisingFraction)
{
    // A width knob whose plain range is 0..0.5, full travel symmetric.
    generator.extras[1].mapping = LinearMapping(0.0f, 0.5f);
    // Normalised 1 maps to a plain 0.5, meaning half of the period rises. If the screen used the
    // normalised value itself, the whole period would rise and the peak would land elsewhere.
    generator.params[1].value = 1.0f;
    auto* lfo = Lfo({"Symmetry"}, R"(waveforms="Triangle")");
    ASSERT_NE(lfo, nullptr) << Error();
    // Recomputes the curve on each call, so a Set() made just before is included. The result is
    // the index of the first largest sample.
    const auto peak = [&] {
        lfo->ComputeCurve();
        const std::vector<float>& curve = lfo->GetCurve();
        return std::max_element(curve.begin(), curve.end()) - curve.begin();
    };
    struct Case
    {
        float normalised;
        long peakAt;
    };
    // The curve starts at its rising zero crossing, so the peak sits half the
    // rising part in.
    for (const Case& c : {Case{1.0f, 100}, Case{0.5f, 50}, Case{0.2f, 20}})
    {
        Set(*lfo, 1, c.normalised);
        EXPECT_NEAR(peak(), c.peakAt, 1) << c.normalised;
    }
}

TEST_F(LfoScreenTest, TheSoftwarePaintDrawsTheCurveAndTheZeroLine)
{
    generator.params[1].value = 0.5f;
    // Curve, zero line and background use separate colour channels, so a red reading can only come
    // from the curve and a green one from the line.
    auto* lfo = Lfo({"Symmetry"}, R"(waveforms="Triangle" bg-color="FF000000" fg-color="FFFF0000" border-color="FF00FF00")");
    ASSERT_NE(lfo, nullptr) << Error();
    juce::Image image(juce::Image::ARGB, 400, 200, true);
    {
        juce::Graphics g(image);
        lfo->Draw(g);
    }
    // 400 × 200 with a tenth of the height as margins: the symmetric
    // triangle peaks at the quarter width, 20 pixels from the top, and falls
    // to its trough at three quarters.
    EXPECT_GT(image.getPixelAt(100, 20).getRed(), 200) << "peak";
    // The drawing area spans y 20 to 180, so the lowest row the trough can fill is 179.
    EXPECT_GT(image.getPixelAt(300, 179).getRed(), 200) << "trough";
    EXPECT_EQ(image.getPixelAt(100, 179).getRed(), 0) << "nothing under the peak";
    // The zero line lies at y = 100, on the border between rows 99 and 100, and antialiasing may
    // share it between them; hence the sum of both. At x = 150 the triangle is at half height,
    // near y = 60, so no red reaches these rows.
    EXPECT_GT(image.getPixelAt(150, 99).getGreen() + image.getPixelAt(150, 100).getGreen(), 150) << "zero line";
    EXPECT_EQ(image.getPixelAt(150, 99).getRed() + image.getPixelAt(150, 100).getRed(), 0);
    EXPECT_EQ(image.getPixelAt(10, 60).getARGB(), 0xFF000000u) << "background";
}

TEST_F(LfoScreenTest, SquareIntoSineShiftsByUpToAQuarter)
{
    // The period in samples; the shift comes back in the same unit.
    const double F = 400.0;
    struct Case
    {
        double e, shift;
    };
    // From square to sine the shift grows linearly with the blend e up to the halfway point and
    // then stays at a quarter period: 0.25 gives 50 samples, 0.5 gives 100, and 0.75 still gives
    // 100.
    for (const Case& c : {Case{0.0, 0.0}, Case{0.25, F / 8.0}, Case{0.5, F / 4.0}, Case{0.75, F / 4.0}})
        EXPECT_DOUBLE_EQ(LfoShapeScreen::QuarterShift(LfoShapeScreen::kSquare, LfoShapeScreen::kSine, c.e, F), c.shift)
            << c.e;
    // The opposite direction is not the same ramp: at 0.25 it is already two thirds of a quarter
    // period, about 66.7 samples, where square into sine gives 50.
    EXPECT_DOUBLE_EQ(LfoShapeScreen::QuarterShift(LfoShapeScreen::kSine, LfoShapeScreen::kSquare, 0.25, F),
                     (0.5 / 0.75) * F / 4.0);
    // A pair without sine and square gets no shift, whatever the blend.
    EXPECT_DOUBLE_EQ(LfoShapeScreen::QuarterShift(LfoShapeScreen::kSaw, LfoShapeScreen::kRamp, 0.3, F), 0.0);
}

TEST_F(LfoScreenTest, SmoothingFiltersTheCurve)
{
    generator.extras[3].mapping = LinearMapping(0.0f, 1.0f);
    auto* lfo = Lfo({"Shape", "Setting", "Smooth"}, R"(waveforms="Square")");
    ASSERT_NE(lfo, nullptr) << Error();
    lfo->ComputeCurve();
    EXPECT_EQ(lfo->GetCurve()[1], 1.0f);
    // At 0.1 the filter's time constant is 0.05 × 400 = 20 samples, so starting from 0 the first
    // sample reaches only 1 - exp(-1/20), about 0.049.
    Set(*lfo, 3, 0.1f);
    lfo->ComputeCurve();
    const std::vector<float>& curve = lfo->GetCurve();
    EXPECT_NEAR(curve[0], 1.0f - std::exp(-1.0f / (0.05f * 400.0f)), 1e-4f) << "one pole from 0";
    // The square falls at sample 200. Two samples later the filtered curve has started down but,
    // with a 20 sample time constant, is still far from -1.
    EXPECT_LT(curve[201], curve[199]) << "the edge is rounded, not a step";
    EXPECT_GT(curve[201], -1.0f);
}

TEST_F(LfoScreenTest, UniformsInOrder)
{
    auto* lfo = Lfo({"Shape", "Unipolar", "PhaseFeedback"}, R"(feedback-width="-1" feedback-type="hard-scanner")");
    ASSERT_NE(lfo, nullptr) << Error();
    Set(*lfo, 2, 1.0f);
    Set(*lfo, 3, 0.25f);
    // A frame is prepared in this order: UpdateFrame takes over the parameter values, BeginFrame
    // opens the frame and reports whether there is one to draw, and only then are the uniforms
    // set.
    lfo->UpdateFrame();
    ASSERT_TRUE(lfo->BeginFrame());
    OrderedUniforms uniforms;
    lfo->SetFeedbackUniforms(uniforms);
    // ElementsAre checks number and order together, so a uniform added, dropped or moved in
    // SetFeedbackUniforms needs the same change in this list.
    EXPECT_THAT(uniforms.Names(),
                ElementsAre("time", "looped", "thickness", "glow_size", "fill_under_curve", "alpha_fill", "bipolar",
                            "color", "curve_feedback", "fill_feedback", "feedback_width", "feedback_x0",
                            "feedback_x1", "feedback_color", "feedback_type", "stereo", "margin_bottom"));
    EXPECT_EQ(uniforms.Value("bipolar"), 0.0f) << "unipolar";
    EXPECT_EQ(uniforms.Value("feedback_width"), 100.0f) << "W / 4 for -1";
    // The same number as the width by coincidence: this one is the phase, 0.25 × 400, whereas the
    // width is a quarter of the screen.
    EXPECT_EQ(uniforms.Value("feedback_x0"), 100.0f);
    EXPECT_EQ(uniforms.Value("feedback_type"), 1.0f);
    EXPECT_EQ(uniforms.Value("curve_feedback"), 1.0f);
    EXPECT_EQ(uniforms.Value("glow_size"), 6.0f);
    // A tenth of the height of 200, the same margin the software paint leaves.
    EXPECT_EQ(uniforms.Value("margin_bottom"), 20.0f);
    EXPECT_FALSE(lfo->FrameDrawsPoint()) << "a scanner, not a point";
}

TEST_F(LfoScreenTest, ThePlaybackPoint)
{
    auto* lfo = Lfo({"Shape", "PhaseFeedback", "ValueFeedback"}, R"(waveforms="Sine")");
    ASSERT_NE(lfo, nullptr) << Error();
    lfo->UpdateFrame();
    ASSERT_TRUE(lfo->BeginFrame());
    OrderedUniforms uniforms;
    lfo->SetFeedbackUniforms(uniforms);
    EXPECT_EQ(uniforms.Value("feedback_x0"), 0.0f);
    EXPECT_EQ(uniforms.Value("feedback_x1"), 0.0f);
    EXPECT_FALSE(lfo->FrameDrawsPoint()) << "PhaseFeedback 0 hides the point";
    EXPECT_EQ(uniforms.Value("curve_feedback"), 0.0f);

    // The moved phase needs another UpdateFrame and BeginFrame before the point is read. 0.25 of
    // the width of 400 puts it at x = 100.
    Set(*lfo, 2, 0.25f);
    lfo->UpdateFrame();
    ASSERT_TRUE(lfo->BeginFrame());
    ASSERT_TRUE(lfo->FrameDrawsPoint());
    EXPECT_FLOAT_EQ(lfo->FramePoint().x, 100.0f);
    // The frame's y grows upwards: the peak is at 160 + 20 = 180 above the bottom, which is the
    // row 20 from the top seen in the software paint. 160 is the height less a margin of 20 on
    // either side.
    EXPECT_NEAR(lfo->FramePoint().y, 2.0f * 0.5f * 160.0f + 20.0f, 1e-3f) << "on the sine's peak";

    auto* hold = Lfo({"Shape", "PhaseFeedback", "ValueFeedback"}, R"(waveforms="SampleAndHold" draw-snh="0")");
    ASSERT_NE(hold, nullptr) << Error();
    Set(*hold, 2, 0.5f);
    Set(*hold, 3, 0.75f);
    hold->UpdateFrame();
    ASSERT_TRUE(hold->BeginFrame());
    EXPECT_FALSE(hold->FrameDrawsCurve()) << "no shader for a pure sample and hold";
    ASSERT_TRUE(hold->FrameDrawsPoint());
    // The point takes its height from ValueFeedback and not from the curve: 0.75 becomes 0.5 in
    // the range -1 to 1, and (0.5 × 160 + 200) × 0.5 gives y = 140, above the middle line at 100.
    EXPECT_FLOAT_EQ(hold->FramePoint().y, ((2.0f * 0.75f - 1.0f) * 160.0f + 200.0f) * 0.5f);
}

TEST_F(LfoScreenTest, TheShaderClockStartsAtTheFirstFrame)
{
    auto* lfo = Lfo({"Shape"});
    ASSERT_NE(lfo, nullptr) << Error();
    // The clock counts nanoseconds and starts at 5000 seconds. A float of that size moves in steps
    // of about half a millisecond, so the start has to be subtracted before the time is narrowed
    // to float.
    std::int64_t now = 5'000'000'000'000;
    lfo->SetClock([&] { return now; });
    lfo->UpdateFrame();
    ASSERT_TRUE(lfo->BeginFrame());
    EXPECT_EQ(lfo->GetShaderTime(), 0.0f);
    // 20 000 999 ns are 20 000 whole microseconds; the remaining 999 ns are dropped. The float
    // comparison is tight enough to notice if they were kept.
    now += 20'000'999;
    ASSERT_TRUE(lfo->BeginFrame());
    EXPECT_FLOAT_EQ(lfo->GetShaderTime(), 0.020000f) << "whole microseconds";
}

TEST_F(LfoScreenTest, DragsWriteTheEditTargetsOnly)
{
    generator.params[2].value = 0.5f;
    auto* lfo = Lfo({"Shape", "SymmetryEdit"});
    ASSERT_NE(lfo, nullptr) << Error();
    // Clears anything recorded up to the build, so the check for an empty list below sees writes
    // from the drag alone.
    generator.values.clear();
    lfo->mouseDown(MouseAt(*lfo, 100, 100, kLeft, 100, 100));
    lfo->mouseDrag(MouseAt(*lfo, 100, 80, kLeft, 100, 100));
    lfo->mouseDrag(MouseAt(*lfo, 100, 20, kLeft, 100, 100));
    EXPECT_TRUE(generator.values.empty()) << "no ShapeEdit: the vertical axis writes nothing";
    lfo->mouseDrag(MouseAt(*lfo, 160, 20, kLeft, 100, 100));
    // 600 pixels of travel cover the full range, so 60 pixels to the right add 0.1 to the starting
    // 0.5. The 80 pixels of vertical motion made earlier do not count.
    EXPECT_NEAR(generator.Value(2), 0.5f + 60.0f / 600.0f, 1e-6f);
    lfo->mouseUp(MouseAt(*lfo, 160, 20, kLeft, 100, 100));
    EXPECT_THAT(Gestures(generator.edits), ElementsAre("begin 2", "end 2"));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.0f) << "Shape untouched";
}

TEST_F(LfoScreenTest, DeclarationErrors)
{
    std::string many;
    // Thirteen parameters are enough to be refused.
    for (int i = 0; i < 13; ++i)
        many += "<multiple_params param=\"" + std::to_string(i + 1) + "\"/>";
    EXPECT_THAT(FailureOf(R"(<lfoscreen title="L" x="0" y="0" w="40" h="20">)" + many + "</lfoscreen>"),
                HasSubstr("[LfoShapeScreen] Too many parameters."));
    EXPECT_THAT(FailureOf(R"(<lfoscreen title="L" x="0" y="0" w="40" h="20" waveforms="Sine,Foo"/>)"),
                HasSubstr("L: waveforms: 'Foo' not found."));
    // A lone comma splits into no names at all, which is an error of its own rather than a fall
    // back to the default list.
    EXPECT_THAT(FailureOf(R"(<lfoscreen title="L" x="0" y="0" w="40" h="20" waveforms=","/>)"),
                HasSubstr("L: waveforms: no waveform given."));
    EXPECT_THAT(FailureOf(R"(<lfoscreen title="L" x="0" y="0" w="40" h="20" feedback-type="scanner"/>)"),
                HasSubstr("[FunctionEditor] Unknown feedback type scanner"));
    auto* lfo = Lfo({"Shape"}, R"(waveforms="Saw,Ramp" feedback-point-size="40")");
    ASSERT_NE(lfo, nullptr) << Error();
    EXPECT_THAT(lfo->GetWaveformOrder(), ElementsAre(LfoShapeScreen::kSaw, LfoShapeScreen::kRamp));
    // The size is given in pixels and stored as a fraction of the width: 40 / 400 = 0.1.
    EXPECT_FLOAT_EQ(lfo->GetFeedbackPointSize(), 0.1f);
}

class EnvelopeShapeTest : public FilterScreenTest
{
protected:
    // W has to be the class that the tag builds. The ids follow the parameter list: env-type is 1,
    // env-param 2 and env-param-cont 3. At 100 × 100, pixel positions read as percentages.
    template <typename W>
    W* Shape(const std::string& tag, const std::string& attributes = {})
    {
        return BuildNamed<W>("<" + tag + R"( title="S" x="0" y="0" w="100" h="100" )" + attributes + ">" +
                                 Params({"env-type", "env-param", "env-param-cont"}) + "</" + tag + ">",
                             "S");
    }
};

TEST_F(EnvelopeShapeTest, GrainShapes)
{
    // The arguments are shape, parameter and position from 0 to 1. For shape 0 the parameter moves
    // the peak from just inside the left edge (0.001) to just inside the right one (0.999); a
    // hundredth in from the edge the value has already dropped.
    EXPECT_NEAR(GrainShapeScreen::Value(0, 0.0f, 0.001f), 1.0f, 1e-4f);
    EXPECT_LT(GrainShapeScreen::Value(0, 0.0f, 0.01f), 1.0f);
    EXPECT_NEAR(GrainShapeScreen::Value(0, 1.0f, 0.999f), 1.0f, 1e-4f);
    EXPECT_LT(GrainShapeScreen::Value(0, 1.0f, 0.99f), 1.0f);
    for (const int shape : {1, 2})
        for (const float c : {0.0f, 0.001f, 0.5f, 0.999f, 1.0f})
            EXPECT_FLOAT_EQ(GrainShapeScreen::Value(shape, 0.0f, c), 1.0f) << shape << " at " << c;
    // The middle of the sinc is 0 / 0 when evaluated directly, so the exact 1 shows that this
    // position is handled apart.
    EXPECT_EQ(GrainShapeScreen::Value(4, 0.3f, 0.5f), 1.0f);
    // With the parameter at 1 the bell is centred on 0.5 with a sigma of 0.25, so a quarter away
    // it stands at exp(-0.5), about 0.607.
    EXPECT_NEAR(GrainShapeScreen::Value(3, 1.0f, 0.5f + 0.25f), std::exp(-0.5f), 1e-3f) << "one sigma";
    // An index beyond the nine shapes, 0 to 8, gives 0.
    EXPECT_EQ(GrainShapeScreen::Value(9, 0.5f, 0.5f), 0.0f);
}

TEST_F(EnvelopeShapeTest, TheSincDipsBelowItsZeroLine)
{
    // The value sits in the middle of item 4's share of the range, 4.5 / 9, so rounding cannot tip
    // it into a neighbouring item.
    generator.params[1] = Items(9, 4.5f / 9.0f);
    generator.params[2].value = 1.0f;
    auto* grain = Shape<GrainShapeScreen>("grainshapescreen");
    ASSERT_NE(grain, nullptr) << Error();
    ASSERT_EQ(grain->GetShapeIndex(), 4);
    // The zero line is raised to 20 to leave room for the negative lobes; 20 + 70 puts the value 1
    // at y = 90.
    EXPECT_FLOAT_EQ(grain->GetCurveOffset(), 20.0f);
    EXPECT_FLOAT_EQ(grain->GetCurveRange(), 70.0f);
    grain->BuildGeometry();
    const Polyline& points = grain->GetPoints();
    // One point per pixel and one more for the right edge, so index 50 is the exact centre.
    ASSERT_EQ(points.size(), 101u);
    EXPECT_FLOAT_EQ(points[50].y, 90.0f) << "exactly 1 in the middle";
    EXPECT_LT(std::min_element(points.begin(), points.end(), [](auto a, auto b) { return a.y < b.y; })->y, 20.0f);
    // The fill closes on the zero line and not on the bottom of the screen, so the dips are filled
    // against that line.
    EXPECT_EQ(grain->GetFillOutline().back(), juce::Point<float>(0.0f, 20.0f));
}

TEST_F(EnvelopeShapeTest, TranceGateShapes)
{
    // About 0.504 rather than 0.5: this is the parameter at which shapes 2 and 1 become straight
    // lines, rising as c and falling as 1 - c.
    const float b = static_cast<float>(0.499 / 0.99);
    for (const float c : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        EXPECT_NEAR(TranceGateShapeScreen::Value(2, b, c, 0, 94.0f), c, 1e-5f) << "k near 0: a straight rise";
        EXPECT_NEAR(TranceGateShapeScreen::Value(1, b, c, 0, 94.0f), 1.0f - c, 1e-5f);
    }
    // Shape 4 is decided by the pixel index and the curve width, the last two arguments: c is 0 in
    // both calls and the result still changes. Pixel 9 lies below 9.4 and is open, pixel 10 is
    // closed.
    EXPECT_EQ(TranceGateShapeScreen::Value(4, 0.0f, 0.0f, 9, 94.0f), 1.0f);
    EXPECT_EQ(TranceGateShapeScreen::Value(4, 0.0f, 0.0f, 10, 94.0f), 0.0f) << "0.1 x 94 = 9.4";
    EXPECT_NEAR(TranceGateShapeScreen::Value(0, 0.5f, 0.496f, 0, 94.0f), 1.0f, 1e-5f);

    generator.params[1] = Items(5, 0.9f);
    auto* gate = Shape<TranceGateShapeScreen>("trancegateshapescreen");
    ASSERT_NE(gate, nullptr) << Error();
    EXPECT_EQ(gate->GetShapeIndex(), 4);
    EXPECT_FLOAT_EQ(gate->GetCurveOffset(), 10.0f);
    EXPECT_FLOAT_EQ(gate->GetCurveRange(), 80.0f);
    // The curve is inset by 3 pixels on either side: 3 + 94 + 3 = 100.
    EXPECT_FLOAT_EQ(gate->GetCurveStart(), 3.0f);
    EXPECT_FLOAT_EQ(gate->GetCurveWidth(), 94.0f);
    gate->BuildGeometry();
    // Point 5 is 2 pixels into the curve, inside the 9.4 pixels that are open, so it stands at 10
    // + 80 = 90. Point 20 is 17 pixels in and back on the offset.
    EXPECT_FLOAT_EQ(gate->GetPoints()[5].y, 90.0f);
    EXPECT_FLOAT_EQ(gate->GetPoints()[2].y, 10.0f) << "left of the curve start";
    EXPECT_FLOAT_EQ(gate->GetPoints()[20].y, 10.0f);
}

TEST_F(EnvelopeShapeTest, ShapeOrders)
{
    // Ten entries for nine shapes are refused. The list with no entry below gets the same message,
    // although its wording speaks only of too many.
    EXPECT_THAT(FailureOf(R"(<grainshapescreen title="S" x="0" y="0" w="10" h="10" shape-order="0,1,2,3,4,5,6,7,8,0"/>)"),
                HasSubstr("[GrainShapeScreen] grainshapescreen should declare at most 9 shape indexes separated "
                          "by ',' in the shape-order attribute"));
    EXPECT_THAT(FailureOf(R"(<grainshapescreen title="S" x="0" y="0" w="10" h="10" shape-order=","/>)"),
                HasSubstr("grainshapescreen should declare at most 9"));
    EXPECT_THAT(FailureOf(R"(<trancegateshapescreen title="S" x="0" y="0" w="10" h="10" shape-order="0,1,2,3,4,0"/>)"),
                HasSubstr("[TranceGateShapeScreen] TranceGateShapeScreen should declare at most 5 shape indexes"));
    // Each entry is evaluated as an expression, so a stray letter is reported as an unknown
    // constant and not as a bad shape index.
    EXPECT_THAT(FailureOf(R"(<grainshapescreen title="S" x="0" y="0" w="10" h="10" shape-order="8,x"/>)"),
                HasSubstr("Unknown constant: x in expression:"));
    auto* grain = Shape<GrainShapeScreen>("grainshapescreen", R"(shape-order="8,7,6,5,4,3,2,1,0")");
    ASSERT_NE(grain, nullptr) << Error();
    EXPECT_THAT(grain->GetShapeOrder(), ElementsAre(8, 7, 6, 5, 4, 3, 2, 1, 0));

    // An index past the order draws the flat line of no shape.
    generator.params[1] = Items(8, 7.5f / 8.0f);
    generator.params[2].value = 0.7f;
    auto* gate = Shape<TranceGateShapeScreen>("trancegateshapescreen", R"(shape-order="4,3,2,1,0")");
    ASSERT_NE(gate, nullptr) << Error();
    EXPECT_EQ(gate->GetShapeIndex(), -1);
    gate->BuildGeometry();
    for (const juce::Point<float>& p : gate->GetPoints())
        ASSERT_EQ(p.y, gate->GetCurveOffset());
}

TEST_F(EnvelopeShapeTest, AVerticalDragMovesTheControllerWithoutDeadZone)
{
    generator.params[3].value = 0.5f;
    auto* grain = Shape<GrainShapeScreen>("grainshapescreen");
    ASSERT_NE(grain, nullptr) << Error();
    generator.values.clear();
    grain->mouseDown(MouseAt(*grain, 50, 50, kLeft, 50, 50));
    grain->mouseDrag(MouseAt(*grain, 50, 49, kLeft, 50, 50));
    // One pixel up is enough to write a value, 1 / 600 or about 0.0017, so the motion has no
    // threshold to overcome first.
    EXPECT_NEAR(generator.Value(3), 0.5f + 1.0f / 600.0f, 1e-6f);
    EXPECT_FALSE(generator.values.back().notify);
    grain->mouseDrag(MouseAt(*grain, 90, 49, kLeft, 50, 50));
    EXPECT_NEAR(generator.Value(3), 0.5f + 1.0f / 600.0f, 1e-6f) << "horizontal motion is ignored";
    grain->mouseUp(MouseAt(*grain, 90, 49, kLeft, 50, 50));
    EXPECT_THAT(Gestures(generator.edits), ElementsAre("begin 3", "end 3"));
    // The drag wrote env-param-cont, id 3, while the curve is drawn from env-param, id 2, which is
    // still 0.
    EXPECT_EQ(grain->GetEnvParam(), 0.0f) << "the drawing follows env-param only";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

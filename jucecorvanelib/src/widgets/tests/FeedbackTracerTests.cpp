// The feedback tracer as the UI builder makes it from a GUI file, over a
// recording controller whose data block the tests refill: attributes, the
// history's updates and repaint requests, slots, the followed stream, the
// published frame and its uniforms, and the painted grid.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/FeedbackTracer.h"
#include "jucecorvanelib/src/widgets/tests/AdsrTestSupport.h"
#include "jucecorvanelib/src/widgets/tests/DisplayTestSupport.h"

#include "basictools/streams/FeedbackStreamRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::RecordingGenerator;
using DeclarativeUI::Test::SlotFunctionCall;

// Builds a tracer over a data parameter of ten zero bytes, with a second parameter of ten bytes at
// 255 to switch to. SetBytes prepares the block before a build; Deliver changes it afterwards and
// makes the tracer read it.
class FeedbackTracerTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    FeedbackTracerTest()
    {
        for (const int id : {kData, kOther})
        {
            generator.params[id].name = "Data" + std::to_string(id);
            generator.params[id].data = true;
        }
        SetBytes(std::vector<std::uint8_t>(10, 0));
        generator.params[kOther].bytes = std::vector<std::uint8_t>(10, 255);
        generator.params[kOther].dataSize = 10;
    }

    /** Builds the tracer named "M" with the attributes; null on failure. */
    FeedbackTracer* BuildTracer(const std::string& attributes, const std::string& sections = {}, int width = 200)
    {
        // The tracer of an earlier call goes here, so neither its pointer nor a reference into it
        // may be used after a second build.
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        recording->names = {{"DATA", kData}, {"OTHER", kOther}};
        const std::string path = Write("gui_xml/main.xml",
                                       DeclarativeUI::Test::Gui(R"(<feedbacktracer title="M" x="0" y="0" w=")" +
                                                                    std::to_string(width) +
                                                                    R"(" h="100" param="DATA" )" +
                                                                    attributes + "/>",
                                                                sections));
        if (!recording->BuildUI(path))
            return nullptr;
        return dynamic_cast<FeedbackTracer*>(recording->FindComponent("M"));
    }
    std::string Error() const { return recording->GetLastError(); }

    void SetBytes(const std::vector<std::uint8_t>& bytes)
    {
        generator.params[kData].bytes = bytes;
        // The declared size matters at build time: without a feedback-history-size it becomes the
        // capacity.
        generator.params[kData].dataSize = static_cast<int>(bytes.size());
    }
    /** A new block of values, delivered as the controller does. */
    void Deliver(FeedbackTracer& tracer, const std::vector<std::uint8_t>& bytes)
    {
        // dataSize stays as it was at the build, so blocks of another length can be delivered.
        generator.params[kData].bytes = bytes;
        tracer.UpdateViewFromModel(kData);
    }

    static constexpr int kData = 1;
    static constexpr int kOther = 2;
    RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

TEST_F(FeedbackTracerTest, AttributesAreReadFromTheElementAndItsStyle)
{
    // The element and its style set different attributes, so each value below shows where it was
    // read.
    FeedbackTracer* tracer = BuildTracer(
        R"(predefined-style="Trace" feedback-color="FF00FF00" graduation-color="80FFFFFF" glow-size="5" )"
        R"(line-thickness="0.02" bipolar="true" with-alpha="1" pulse="1" horizontal-grid="16" vertical-grid="4" )"
        R"(feedback-data-type="byte" feedback-history-size="100")",
        R"(<predefined-styles><predefined-style title="Trace" pretty="false" center-color="FF0000FF"/>)"
        R"(</predefined-styles>)");
    ASSERT_NE(tracer, nullptr) << Error();
    const FeedbackTracer::Settings& s = tracer->GetSettings();
    EXPECT_EQ(s.feedbackColour, juce::Colour(0xFF00FF00u));
    EXPECT_EQ(s.centreColour, juce::Colour(0xFF0000FFu));
    EXPECT_EQ(s.gridColour, juce::Colour(0x80FFFFFFu)) << "no grid colour: the graduation colour";
    EXPECT_FALSE(s.pretty);
    EXPECT_TRUE(s.bipolar && s.withAlpha && s.pulse);
    EXPECT_FALSE(s.prettyDoubleGradient || s.withAlphaDoubleGradient || s.graduationGradient);
    EXPECT_EQ(s.horizontalGrid, 16u);
    EXPECT_EQ(s.verticalGrid, 4u);
    EXPECT_EQ(s.dataType, FeedbackTracer::kByte);
    // Thickness is relative to the width unless told otherwise: 0.02 / 200 = 0.0001 is stored, and
    // multiplying by 200 gives the 0.02 px back.
    EXPECT_FLOAT_EQ(s.lineThickness, 0.0001f) << "a fraction of the 200 px width";
    EXPECT_FLOAT_EQ(tracer->GetLineThicknessPixels(), 0.02f);
    EXPECT_EQ(tracer->GetHistory().GetCapacity(), 100u);
    EXPECT_TRUE(tracer->IsOpenGLRendered());

    // From here on tracer and s refer to a deleted component.
    FeedbackTracer* plain = BuildTracer(R"(line-thickness="3" line-thickness-relative-to-width="false")");
    ASSERT_NE(plain, nullptr) << Error();
    EXPECT_EQ(plain->GetSettings().feedbackColour, juce::Colour(0xFFFF0000u));
    EXPECT_EQ(plain->GetSettings().dataType, FeedbackTracer::kFloat);
    EXPECT_FLOAT_EQ(plain->GetLineThicknessPixels(), 3.0f);
    EXPECT_EQ(plain->GetHistory().GetCapacity(), 10u) << "the parameter's size in bytes";

    // An unknown type or an unreadable boolean fails the build instead of falling back to a
    // default.
    EXPECT_EQ(BuildTracer(R"(feedback-data-type="int")"), nullptr);
    EXPECT_NE(Error().find("M: feedback-data-type unknown: int"), std::string::npos) << Error();
    EXPECT_EQ(BuildTracer(R"(bipolar="maybe")"), nullptr);
}

TEST_F(FeedbackTracerTest, ByteUpdatesGrowTheTraceUntilItsCapacityAndFlatInputStopsRepaints)
{
    FeedbackTracer* tracer = BuildTracer(R"(feedback-data-type="byte" feedback-history-size="100")");
    ASSERT_NE(tracer, nullptr) << Error();
    // The build reads the block once.
    ASSERT_EQ(tracer->GetHistory().GetSampleCount(), 10u);
    // Starts at 2 because the build was the first update. Twelve blocks of ten offer 120 samples,
    // so from the tenth on the count stays at 100.
    for (unsigned update = 2; update <= 12; ++update)
    {
        std::vector<std::uint8_t> ramp(10);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<std::uint8_t>((update * 10 + i) % 256);
        Deliver(*tracer, ramp);
        EXPECT_EQ(tracer->GetHistory().GetSampleCount(), std::min(100u, 10u * update)) << update;
    }
    EXPECT_FLOAT_EQ(tracer->GetHistory().GetPoints().back().value, 129.0f / 255.0f) << "b / 255";

    // A constant block: once the full history is flat, no more frames.
    const std::vector<std::uint8_t> flat(16, 191);
    int requests = 0;
    // Seven blocks of 16 make 112 samples and push out the whole ramp; the rest arrive on a flat
    // history. The count is taken before each delivery, so after the loop it is the one from
    // before the last block.
    for (int i = 0; i < 12; ++i)
    {
        requests = tracer->GetRepaintRequestCount();
        Deliver(*tracer, flat);
    }
    EXPECT_NEAR(tracer->GetHistory().GetFlatValue(), 191.0f / 255.0f, 1e-6f);
    // Equal samples are merged: 100 of them may take at most 100 / 8 + 2 = 14 points.
    EXPECT_LE(tracer->GetHistory().GetPoints().size(), 100u / 8 + 2);
    EXPECT_EQ(tracer->GetRepaintRequestCount(), requests) << "still flat at the same value";
    Deliver(*tracer, std::vector<std::uint8_t>(16, 64));
    EXPECT_EQ(tracer->GetRepaintRequestCount(), requests + 1);
}

TEST_F(FeedbackTracerTest, ShortFloatBlocksAndAZeroCapacityAddNothing)
{
    SetBytes(FloatBytes({0.5f, 0.25f}));
    FeedbackTracer* tracer = BuildTracer(R"(feedback-history-size="64")");
    ASSERT_NE(tracer, nullptr) << Error();
    EXPECT_EQ(tracer->GetHistory().GetSampleCount(), 2u) << "floor(8 / 4) floats";
    // Three bytes do not fill one 4-byte float, so the history stays at two.
    Deliver(*tracer, {1, 2, 3});
    EXPECT_EQ(tracer->GetHistory().GetSampleCount(), 2u);

    // An empty block and no history size make the capacity zero. The build still succeeds, and
    // values delivered later have nowhere to go.
    SetBytes({});
    FeedbackTracer* empty = BuildTracer("");
    ASSERT_NE(empty, nullptr) << Error();
    Deliver(*empty, FloatBytes({0.5f, 0.5f}));
    EXPECT_TRUE(empty->GetHistory().IsEmpty());
    EXPECT_EQ(empty->GetPublishedFrame().vertexCount, 0);
}

TEST_F(FeedbackTracerTest, SlotsHideTheTraceSwitchItsRangeAndColourAndAReplacedParameterEmptiesIt)
{
    FeedbackTracer* tracer = BuildTracer(R"(feedback-data-type="byte" feedback-history-size="100")");
    ASSERT_NE(tracer, nullptr) << Error();
    Deliver(*tracer, std::vector<std::uint8_t>(10, 128));
    ASSERT_EQ(tracer->GetHistory().GetSampleCount(), 20u);

    const int before = tracer->GetRepaintRequestCount();
    SlotFunctionCall<void(int)>(*tracer, "ShowFeedback", 0);
    EXPECT_TRUE(tracer->GetHistory().IsEmpty());
    EXPECT_FALSE(tracer->IsShown());
    SlotFunctionCall<void(int)>(*tracer, "ShowFeedback", 0);
    EXPECT_EQ(tracer->GetRepaintRequestCount(), before + 1) << "repaints only on a change";
    Deliver(*tracer, std::vector<std::uint8_t>(10, 128));
    EXPECT_TRUE(tracer->GetHistory().IsEmpty()) << "hidden: updates are not read";
    SlotFunctionCall<void(int)>(*tracer, "ShowFeedback", 1);
    Deliver(*tracer, std::vector<std::uint8_t>(10, 128));
    // Showing the trace reads nothing by itself, otherwise the unchanged block would count twice
    // and give 20.
    EXPECT_EQ(tracer->GetHistory().GetSampleCount(), 10u) << "restarts from empty";

    SlotFunctionCall<void(int)>(*tracer, "SetUnipolar", 1);
    EXPECT_FALSE(tracer->GetSettings().bipolar);
    SlotFunctionCall<void(int)>(*tracer, "SetBipolar", 1);
    EXPECT_TRUE(tracer->GetSettings().bipolar);
    // Both slots work on the one bipolar flag; SetUnipolar with 0 must not make the trace
    // unipolar.
    SlotFunctionCall<void(int)>(*tracer, "SetUnipolar", 0);
    EXPECT_TRUE(tracer->GetSettings().bipolar);

    SlotFunctionCall<void(const std::string&)>(*tracer, "SetFeedbackColor", std::string("FF102030"));
    // The published frame takes the colour without waiting for new data.
    EXPECT_EQ(tracer->GetPublishedFrame().colour, juce::Colour(0xFF102030u));
    SlotFunctionCall<void(const std::string&)>(*tracer, "SetFeedbackColor", std::string("nonsense"));
    // An unreadable colour becomes JUCE's default, transparent black, and not the previous colour.
    EXPECT_EQ(tracer->GetSettings().feedbackColour, juce::Colour());

    // The new parameter's block is read after the history is emptied.
    SlotFunctionCall<void(int, int)>(*tracer, "SetParamIdForIndex", 0, kOther);
    // Ten and not twenty: the old samples are gone, and the front value 255 / 255 = 1 comes from
    // the new block.
    EXPECT_EQ(tracer->GetHistory().GetSampleCount(), 10u);
    EXPECT_FLOAT_EQ(tracer->GetHistory().GetPoints().front().value, 1.0f);
}

TEST_F(FeedbackTracerTest, ARegisteredStreamIsFollowedAndAnyOtherReferenceIsReadAsValues)
{
    WrapperLib::RegisteredFeedbackStream stream = WrapperLib::MakeRegisteredFeedbackStream();
    stream->SetSampleRate(1000.0f);
    const WrapperLib::FeedbackStream* address = stream.get();
    // The block is the raw pointer itself, in the machine's own byte order and size.
    std::vector<std::uint8_t> reference(sizeof(address));
    std::memcpy(reference.data(), &address, sizeof(address));
    SetBytes(reference);

    FeedbackTracer* tracer = BuildTracer(R"(feedback-history-size="64")");
    ASSERT_NE(tracer, nullptr) << Error();
    // The build finds the address among the registered streams, so the tracer polls the stream on
    // a timer instead of reading the bytes as samples.
    EXPECT_TRUE(tracer->IsFollowingStream());
    EXPECT_TRUE(tracer->isTimerRunning());
    EXPECT_TRUE(tracer->GetHistory().IsEmpty()) << "the reference itself is no value";
    const float samples[3] = {-1.0f, 0.0f, 1.0f};
    ASSERT_EQ(stream->TryWrite(samples, 3), 3u);
    tracer->PullStream();
    EXPECT_EQ(tracer->GetHistory().GetSampleCount(), 3u);
    // Stream samples from -1 to 1 are mapped onto 0 to 1, so -1 becomes 0 and 1 stays 1.
    EXPECT_FLOAT_EQ(tracer->GetHistory().GetPoints().front().value, 0.0f);
    EXPECT_FLOAT_EQ(tracer->GetHistory().GetPoints().back().value, 1.0f);

    SlotFunctionCall<void(int)>(*tracer, "ShowFeedback", 0);
    // These three samples are written and pulled while hidden; they must not turn up at the pull
    // after showing.
    ASSERT_EQ(stream->TryWrite(samples, 3), 3u);
    tracer->PullStream();
    SlotFunctionCall<void(int)>(*tracer, "ShowFeedback", 1);
    tracer->PullStream();
    EXPECT_TRUE(tracer->GetHistory().IsEmpty()) << "what came while hidden is dropped";

    stream.reset();
    // Releasing the handle unregisters the stream. The tracer is expected to notice at its next
    // pull, where it lets go and stops its timer.
    tracer->PullStream();
    EXPECT_FALSE(tracer->IsFollowingStream());
    EXPECT_FALSE(tracer->isTimerRunning());

    // The freed address is no longer registered: its bytes are two floats.
    FeedbackTracer* values = BuildTracer(R"(feedback-history-size="64")");
    ASSERT_NE(values, nullptr) << Error();
    EXPECT_FALSE(values->IsFollowingStream());
    EXPECT_EQ(values->GetHistory().GetSampleCount(), 2u);
}

TEST_F(FeedbackTracerTest, TheFrameMapsValuesToTheHeightAndCarriesTheUniforms)
{
    // Eight values at the build and eight delivered fill the capacity of 16, which puts the first
    // point at x = 0.
    SetBytes(FloatBytes(std::vector<float>(8, 0.75f)));
    FeedbackTracer* tracer =
        BuildTracer(R"(feedback-history-size="16" line-thickness="4" line-thickness-relative-to-width="0" )"
                    R"(glow-size="10" bipolar="1" pretty-double-gradient="1" feedback-color="FF336699")");
    ASSERT_NE(tracer, nullptr) << Error();
    Deliver(*tracer, FloatBytes(std::vector<float>(8, 0.75f)));
    FeedbackTracer::FrameValues frame = tracer->GetPublishedFrame();
    ASSERT_GE(frame.vertexCount, 2);
    ASSERT_EQ(frame.points.size(), static_cast<std::size_t>(frame.vertexCount));
    EXPECT_FLOAT_EQ(frame.points.front().x, 0.0f) << "a full history starts at the left edge";
    EXPECT_FLOAT_EQ(frame.points.back().x, 200.0f);
    // With h = 100, t = 4 and v = 0.75 that is 73, measured from the bottom.
    for (const juce::Point<float>& point : frame.points)
        EXPECT_FLOAT_EQ(point.y, 4.0f + 92.0f * 0.75f) << "t + (h − 2t)·v";

    SlotFunctionCall<void(int)>(*tracer, "SetUnipolar", 1);
    frame = tracer->GetPublishedFrame();
    // 0.75 lies a quarter above the middle, and unipolar stretches the upper half over the full
    // height: 4 + 2 · 0.25 · 92 = 50.
    EXPECT_FLOAT_EQ(frame.points[0].y, 4.0f + 2.0f * 0.25f * 92.0f) << "t + 2(v − 0.5)(h − 2t)";

    RecordingUniforms uniforms;
    FeedbackTracer::SetFeedbackUniforms(uniforms, frame, 1.5f);
    EXPECT_FLOAT_EQ(uniforms.floats["time"], 1.5f);
    EXPECT_FLOAT_EQ(uniforms.floats["thickness"], 3.2f) << "0.8 t";
    EXPECT_FLOAT_EQ(uniforms.floats["glow_size"], 6.0f) << "0.6 × scale × glow";
    const std::array<float, 4> colour{0.2f, 0.4f, 0.6f, 1.0f};
    for (std::size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(uniforms.colours["color"][c], colour[c], 1e-6f) << c;
    const std::map<std::string, int> flags{{"white_right", 1},   {"curve_gradient_opacity", 1},
                                           {"fill_with_alpha", 0}, {"fill_gradient_opacity", 0},
                                           {"pulse", 0},         {"bipolar", 0}};
    // Comparing whole maps also fails on a flag that was set but not expected. bipolar is 0
    // because SetUnipolar ran before the frame was taken.
    EXPECT_EQ(uniforms.ints, flags);

    // The shader's time: the seconds between renders, after a phase in 0..0.99.
    const float phase = tracer->GetPhase();
    // The phase comes in steps of a hundredth, so a hundred times it is a whole number within
    // rounding.
    EXPECT_NEAR(phase * 100.0f, std::round(phase * 100.0f), 1e-3f);
    EXPECT_TRUE(phase >= 0.0f && phase <= 0.99f) << phase;
    std::int64_t now = 5'000'000'000;
    // The clock counts nanoseconds and reads now by reference, so raising the variable moves the
    // tracer's time.
    tracer->SetClock([&now] { return now; });
    now += 1'500'000'000;
    tracer->RenderOpenGL();
    now += 250'000'000;
    tracer->RenderOpenGL();
    // 1.5 s from setting the clock to the first render plus 0.25 s to the second.
    EXPECT_FLOAT_EQ(tracer->GetElapsedSeconds(), 1.75f);

    // Changes the test's copy of the frame. 0.8 · 0.5 = 0.4 would be thinner than a pixel, so 1 is
    // sent.
    frame.thickness = 0.5f;
    FeedbackTracer::SetFeedbackUniforms(uniforms, frame, 0.0f);
    EXPECT_FLOAT_EQ(uniforms.floats["thickness"], 1.0f) << "at least one pixel";
}

TEST_F(FeedbackTracerTest, TheGridHasFullColumnsEveryFourthOfSixteenAndTheGraduationFollowsTheRange)
{
    // A width of 162 leaves 160 px for 16 columns of 10 px. The transparent graduation keeps its
    // lines out of the pixels probed.
    FeedbackTracer* tracer = BuildTracer(R"(horizontal-grid="16" grid-color="FFFFFFFF" line-thickness="4" )"
                                         R"(line-thickness-relative-to-width="0" graduation-color="00000000")",
                                         {}, 162);
    ASSERT_NE(tracer, nullptr) << Error();
    for (unsigned i = 0; i <= 16; ++i)
        EXPECT_EQ(FeedbackTracer::GridLineColour(juce::Colours::white, 16, i).getAlpha(), i % 4 == 0 ? 255 : 89)
            << i;

    // Starts fully transparent, so any alpha read later was put there by Draw.
    juce::Image image(juce::Image::ARGB, 162, 100, true);
    {
        // The inner scope ends the Graphics before the pixels are read.
        juce::Graphics g(image);
        tracer->Draw(g);
    }
    // Column i's outline starts at i·160/16 + 1; probe its left line mid-height.
    int columns = 0;
    for (unsigned i = 0; i <= 16; ++i)
    {
        const int x = static_cast<int>(i) * 10 + 1;
        const int alpha = image.getPixelAt(x, 50).getAlpha();
        EXPECT_NEAR(alpha, i % 4 == 0 ? 255 : 89, 2) << i;
        columns += alpha > 0 ? 1 : 0;
    }
    EXPECT_EQ(columns, 17);

    // Unipolar: a quarter, half, three quarters and the full height, then the zero line at the bottom.
    const float span = 100.0f - 8.0f;
    const std::vector<float> unipolar = tracer->GetGraduationRows();
    // Rows count from the top. With a span of 92 they are 72, 49, 26, 3 and 95, and comparing the
    // vectors also fixes their order.
    const std::vector<float> expected{
        static_cast<float>(juce::roundToInt(4.0f + 0.75f * span - 1.0f)),
        static_cast<float>(juce::roundToInt(4.0f + 0.5f * span - 1.0f)),
        static_cast<float>(juce::roundToInt(4.0f + 0.25f * span - 1.0f)), 3.0f,
        static_cast<float>(juce::roundToInt(4.0f + span - 1.0f))};
    EXPECT_EQ(unipolar, expected);
    SlotFunctionCall<void(int)>(*tracer, "SetBipolar", 1);
    // Bipolar moves the zero line, still the last entry, to mid-height: 4 + 46 - 1 = 49.
    EXPECT_FLOAT_EQ(tracer->GetGraduationRows().back(), static_cast<float>(juce::roundToInt(4.0f + span / 2 - 1)));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

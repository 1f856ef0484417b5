// The stream tracer and the circular bands view drawn through OpenGL on a
// desktop window inside the test's own virtual X server (Mesa), read back
// from the X server.

#include "jucecorvanelib/src/widgets/CircularBandsViewer.h"
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"
#include "jucecorvanelib/src/widgets/tests/FeedbackDisplayTestSupport.h"
#include "jucecorvanelib/src/widgets/tests/ShaderWindowTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

int Channel(std::uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFFu);
}

class FeedbackOpenGLTest : public ShaderWindowTest
{
protected:
    FeedbackOpenGLTest() : ShaderWindowTest("common/Default", 200, 200) {}

    void ShowWithContext()
    {
        ShaderWindowTest::Show();
        if (HasFatalFailure())
            return;
        view.AttachOpenGLContext();
        ASSERT_NE(view.GetOpenGLContext(), nullptr);
    }
    template <typename Test>
    bool RenderUntil(Test test)
    {
        return PumpUntil([&] {
            view.GetOpenGLContext()->triggerRepaint();
            return view.WasFrameRendered() && test();
        });
    }
    /** Whether some pixel of column x within ±2 rows of y passes. */
    template <typename Test>
    bool NearRow(int x, int y, Test test) const
    {
        for (int dy = -2; dy <= 2; ++dy)
            if (test(Pixel(x, y + dy)))
                return true;
        return false;
    }
    /** 200 × 100 tracers of one audio stream (10) and one value stream (11),
        one per attribute set, stacked from the top. */
    bool BuildTracers(const std::vector<std::string>& attributeSets)
    {
        for (int id : {10, 11})
        {
            fixture->generator.params[id].name = "Stream" + std::to_string(id);
            fixture->generator.params[id].data = true;
        }
        fixture->generator.params[10].bytes = AddressBytes(audio.get());
        fixture->generator.params[11].bytes = AddressBytes(value.get());
        std::string components;
        for (std::size_t i = 0; i < attributeSets.size(); ++i)
            components += R"(<streamfeedbacktracer title="T)" + std::to_string(i) + R"(" x="0" y=")" +
                          std::to_string(100 * i) +
                          R"(" w="200" h="100" nb-seconds-shown="0.1" nb-audio-streams="1" nb-val-streams="1" )"
                          R"(ValStream0-color="FF00FF00" )" +
                          attributeSets[i] +
                          R"(><multiple_params title="AudioStream0" param="10"/>)"
                          R"(<multiple_params title="ValStream0" param="11"/></streamfeedbacktracer>)";
        return fixture->Build(components, 200, 200);
    }
    StreamFeedbackTracer* Tracer(const std::string& attributes)
    {
        return BuildTracers({attributes}) ? fixture->Find<StreamFeedbackTracer>("T0") : nullptr;
    }
    /** The streams held at the levels for a whole history. */
    void Feed(float audioLevel, float valueLevel)
    {
        const std::vector<float> a(300, audioLevel);
        const std::vector<float> v(300, valueLevel);
        audio->TryWrite(a.data(), a.size());
        value->TryWrite(v.data(), v.size());
    }
    static void Fill(StreamFeedbackTracer& tracer)
    {
        tracer.PullStreamData();
        tracer.Refresh();
    }

    WrapperLib::RegisteredFeedbackStream audio = MakeStream(3000.0f);
    WrapperLib::RegisteredFeedbackStream value = MakeStream(3000.0f);
    Corvane::Test::CapturingLogSink log;
};

// On its window the tracer pulls on the vertical blank, a timer of its own
// never: every 20 ms while the trace moves, every 100 ms once it is flat,
// and not at all while it is hidden.
TEST_F(FeedbackOpenGLTest, PullsRideTheVerticalBlankAndSlowDownOnAFlatTrace)
{
    Show();
    StreamFeedbackTracer* tracer = Tracer("");
    ASSERT_NE(tracer, nullptr);
    view.setVisible(true); // as the editor's root is shown on its window
    ASSERT_TRUE(tracer->IsPulling());
    const int ownTimerPulls = tracer->GetOwnTimerPulls();
    Feed(0.0f, 0.0f);
    ASSERT_TRUE(PumpUntil([&] { return tracer->GetPullPeriodMs() == StreamFeedbackTracer::kRestPullMs; }))
        << "a flat trace rests";
    const std::vector<float> moving = Ramp(30, 0.0f, 0.01f);
    value->TryWrite(moving.data(), moving.size());
    audio->TryWrite(moving.data(), moving.size());
    ASSERT_TRUE(PumpUntil([&] { return tracer->GetPullPeriodMs() == StreamFeedbackTracer::kPullMs; }))
        << "a moving one is followed closely again";
    EXPECT_EQ(tracer->GetOwnTimerPulls(), ownTimerPulls) << "no pull on a timer of its own";

    view.setVisible(false);
    EXPECT_FALSE(tracer->IsPulling()) << "hidden, nothing is pulled";
    view.setVisible(true);
    EXPECT_TRUE(tracer->IsPulling());
}

TEST_F(FeedbackOpenGLTest, AValueStreamHeldAtHalfDrawsItsLineHalfwayUpThePlot)
{
    StreamFeedbackTracer* tracer = Tracer(R"(AudioStream0-color="00000000")");
    ASSERT_NE(tracer, nullptr) << fixture->builder->GetLastError();
    ShowWithContext();
    Feed(0.0f, 0.5f);
    Fill(*tracer);
    // plotHeight 90: the line at 45 pixels above the bottom edge (row 100).
    const auto green = [](std::uint32_t p) { return Channel(p, 8) > 180 && Channel(p, 16) < 60; };
    EXPECT_TRUE(RenderUntil([&] { return NearRow(100, 55, green); })) << std::hex << Pixel(100, 55);
    EXPECT_TRUE(NearRow(20, 55, green));
    EXPECT_FALSE(NearRow(100, 30, green)) << "nothing above the line";
    EXPECT_FALSE(log.Contains("[OpenGL Error]"));
}

TEST_F(FeedbackOpenGLTest, AnOutlineWithoutAlphaIsNotDrawn)
{
    const std::string envelope = R"(AudioStream0-plain="1" AudioStream0-color="FFFF0000" )"
                                 R"(AudioStream0-line-thickness="3" ValStream0-color="00000000" )";
    ASSERT_TRUE(BuildTracers({envelope + R"(AudioStream0-line-color="FFFFFFFF")",
                              envelope + R"(AudioStream0-line-color="00FFFFFF")"}))
        << fixture->builder->GetLastError();
    auto* outlined = fixture->Find<StreamFeedbackTracer>("T0");
    auto* bare = fixture->Find<StreamFeedbackTracer>("T1");
    ASSERT_NE(outlined, nullptr);
    ASSERT_NE(bare, nullptr);
    ShowWithContext();
    Feed(0.5f, 0.0f);
    Fill(*outlined);
    Fill(*bare);
    const auto white = [](std::uint32_t p) {
        return Channel(p, 8) > 200 && Channel(p, 16) > 200 && Channel(p, 0) > 200;
    };
    const auto red = [](std::uint32_t p) { return Channel(p, 16) > 180 && Channel(p, 8) < 60; };
    // Each envelope's top edge is 45 pixels above its tracer's bottom edge.
    EXPECT_TRUE(RenderUntil([&] { return NearRow(100, 75, red) && NearRow(100, 175, red); }))
        << std::hex << Pixel(100, 75) << " " << Pixel(100, 175);
    EXPECT_TRUE(NearRow(100, 55, white)) << std::hex << Pixel(100, 55);
    EXPECT_FALSE(NearRow(100, 155, white)) << std::hex << Pixel(100, 155);
    EXPECT_FALSE(log.Contains("[OpenGL Error]"));
}

TEST_F(FeedbackOpenGLTest, FullBandsDrawTheOutlineOnTheLargestCircle)
{
    for (int i = 0; i < 4; ++i)
    {
        fixture->generator.params[20 + i].name = "Band" + std::to_string(i);
        fixture->generator.params[20 + i].value = 1.0f;
    }
    std::string params;
    for (int i = 0; i < 4; ++i)
        params += R"(<multiple_params title="Band)" + std::to_string(i) + R"(" param=")" + std::to_string(20 + i) +
                  R"("/>)";
    ASSERT_TRUE(fixture->Build(R"(<circular-bands-view title="B" x="0" y="0" w="200" h="200" nb-bands="4" )"
                               R"(curve-color="FF00FF00">)" +
                                   params + "</circular-bands-view>",
                               200, 200))
        << fixture->builder->GetLastError();
    auto* bands = fixture->Find<CircularBandsViewer>("B");
    ASSERT_NE(bands, nullptr);
    ShowWithContext();
    bands->UpdateViewFromModel(-1);
    const auto outline = [](std::uint32_t p) { return Channel(p, 8) > 200 && Channel(p, 16) < 40; };
    // Radius 92 around (100, 100): the top, bottom, left and right of the circle.
    EXPECT_TRUE(RenderUntil([&] { return NearRow(100, 8, outline); })) << std::hex << Pixel(100, 8);
    EXPECT_TRUE(NearRow(100, 192, outline)) << std::hex << Pixel(100, 192);
    bool side = false;
    for (int dx = -2; dx <= 2 && !side; ++dx)
        side = outline(Pixel(192 + dx, 100));
    EXPECT_TRUE(side) << std::hex << Pixel(192, 100);
    // Faint, not solid, and still so many frames later: each frame starts
    // from a cleared picture, so the translucent fill does not build up.
    const int centre = Channel(Pixel(100, 100), 8);
    EXPECT_LT(centre, 60) << "the centre is filled faintly";
    const long frames = view.GetFrameCount();
    EXPECT_TRUE(RenderUntil([&] { return view.GetFrameCount() >= frames + 8; }));
    EXPECT_NEAR(Channel(Pixel(100, 100), 8), centre, 8) << "the fill is as faint after 8 more frames";
    EXPECT_LT(Channel(Pixel(100, 2), 8), 10) << "nothing outside the circle";
    EXPECT_FALSE(log.Contains("[OpenGL Error]"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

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
    /** A 200 × 100 tracer of one audio stream (10) and one value stream (11). */
    StreamFeedbackTracer* Tracer(const std::string& attributes)
    {
        for (int id : {10, 11})
        {
            fixture->generator.params[id].name = "Stream" + std::to_string(id);
            fixture->generator.params[id].data = true;
        }
        fixture->generator.params[10].bytes = AddressBytes(audio.get());
        fixture->generator.params[11].bytes = AddressBytes(value.get());
        if (!fixture->Build(R"(<streamfeedbacktracer title="T" x="0" y="0" w="200" h="100" nb-seconds-shown="0.1" )"
                            R"(nb-audio-streams="1" nb-val-streams="1" ValStream0-color="FF00FF00" )" +
                                attributes +
                                R"(><multiple_params title="AudioStream0" param="10"/>)"
                                R"(<multiple_params title="ValStream0" param="11"/></streamfeedbacktracer>)",
                            200, 200))
            return nullptr;
        return fixture->Find<StreamFeedbackTracer>("T");
    }
    /** Both histories filled with the level. */
    void Fill(StreamFeedbackTracer& tracer, float audioLevel, float valueLevel)
    {
        const std::vector<float> a(300, audioLevel);
        const std::vector<float> v(300, valueLevel);
        audio->TryWrite(a.data(), a.size());
        value->TryWrite(v.data(), v.size());
        tracer.PullStreamData();
        tracer.Refresh();
    }

    WrapperLib::RegisteredFeedbackStream audio = MakeStream(3000.0f);
    WrapperLib::RegisteredFeedbackStream value = MakeStream(3000.0f);
    Corvane::Test::CapturingLogSink log;
};

TEST_F(FeedbackOpenGLTest, AValueStreamHeldAtHalfDrawsItsLineHalfwayUpThePlot)
{
    StreamFeedbackTracer* tracer = Tracer(R"(AudioStream0-color="00000000")");
    ASSERT_NE(tracer, nullptr) << fixture->builder->GetLastError();
    ShowWithContext();
    Fill(*tracer, 0.0f, 0.5f);
    // plotHeight 90: the line at 45 pixels above the bottom edge (row 100).
    const auto green = [](std::uint32_t p) { return Channel(p, 8) > 180 && Channel(p, 16) < 60; };
    EXPECT_TRUE(RenderUntil([&] { return NearRow(100, 55, green); })) << std::hex << Pixel(100, 55);
    EXPECT_TRUE(NearRow(20, 55, green));
    EXPECT_FALSE(NearRow(100, 30, green)) << "nothing above the line";
    EXPECT_FALSE(log.Contains("[OpenGL Error]"));
}

TEST_F(FeedbackOpenGLTest, AnOutlineWithoutAlphaIsNotDrawn)
{
    const auto white = [](std::uint32_t p) { return Channel(p, 8) > 200 && Channel(p, 16) > 200 && Channel(p, 0) > 200; };
    for (const auto& [lineColour, drawn] :
         std::vector<std::pair<std::string, bool>>{{"FFFFFFFF", true}, {"00FFFFFF", false}})
    {
        StreamFeedbackTracer* tracer = Tracer(R"(AudioStream0-plain="1" AudioStream0-color="FFFF0000" )"
                                              R"(AudioStream0-line-thickness="3" AudioStream0-line-color=")" +
                                              lineColour + R"(" ValStream0-color="00000000")");
        ASSERT_NE(tracer, nullptr) << fixture->builder->GetLastError();
        if (base == nullptr)
            ShowWithContext();
        Fill(*tracer, 0.5f, 0.0f);
        const auto red = [](std::uint32_t p) { return Channel(p, 16) > 180 && Channel(p, 8) < 60; };
        EXPECT_TRUE(RenderUntil([&] { return NearRow(100, 75, red); })) << std::hex << Pixel(100, 75);
        // The envelope's top edge is 45 pixels above the bottom edge (row 55).
        EXPECT_EQ(NearRow(100, 55, white), drawn) << lineColour << " " << std::hex << Pixel(100, 55);
    }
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
    EXPECT_LT(Channel(Pixel(100, 100), 8), 60) << "the centre is filled faintly";
    EXPECT_LT(Channel(Pixel(100, 2), 8), 10) << "nothing outside the circle";
    EXPECT_FALSE(log.Contains("[OpenGL Error]"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The filter and LFO screens drawn through OpenGL on a desktop window
// inside the test's own virtual X server (Mesa): the curve, its fill and
// glow read back from the X server, the product's curve program, no OpenGL
// error, and the glow's frame buffers released with the context.

#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"
#include "jucecorvanelib/src/widgets/tests/ShaderWindowTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

int Red(std::uint32_t argb)
{
    return static_cast<int>((argb >> 16) & 0xFFu);
}
int GreenBlue(std::uint32_t argb)
{
    return static_cast<int>(std::max((argb >> 8) & 0xFFu, argb & 0xFFu));
}

class ScreenOpenGLTest : public ShaderWindowTest
{
protected:
    ScreenOpenGLTest() : ShaderWindowTest({"common/FunctionTracer", "common/ConvoBlurX", "common/ConvoBlurY"}, 400, 200) {}

    void Show()
    {
        ShaderWindowTest::Show();
        if (HasFatalFailure())
            return;
        view.AttachOpenGLContext();
        ASSERT_NE(view.GetOpenGLContext(), nullptr);
    }
    /** Renders until the pixel passes the test. */
    template <typename Test>
    bool RenderUntil(int x, int y, Test test)
    {
        return PumpUntil([&] {
            view.GetOpenGLContext()->triggerRepaint();
            return view.WasFrameRendered() && test(Pixel(x, y));
        });
    }
    MultiModeBiquadScreen* Multimode(const std::string& attributes)
    {
        // Cutoff on the exponential 20 … 20000 Hz mapping at 0.5: about 968 Hz.
        fixture->generator.params[1].value = 0.5f;
        if (!fixture->Build(R"(<filterscreen_multimode title="F" x="0" y="0" w="400" h="200" mode="eLP12" )"
                            R"(default-cutoff-mapping="1" fg-color="FFFF0000" )" +
                                attributes + R"(><multiple_params title="Cutoff" param="1"/></filterscreen_multimode>)",
                            400, 200))
            return nullptr;
        return fixture->Find<MultiModeBiquadScreen>("F");
    }
    /** The pixel column of the cutoff and the curve's row there, from the top. */
    static juce::Point<int> CurveAtCutoff(const MultiModeBiquadScreen& screen)
    {
        const std::vector<float>& f = screen.GetSampleFrequencies();
        const auto at = std::lower_bound(f.begin(), f.end(), screen.GetCutoff());
        const std::size_t i = static_cast<std::size_t>(at - f.begin());
        const float y = screen.GetCurvePoints()[i].y;
        return {static_cast<int>(i / 2), 200 - juce::roundToInt(y)};
    }

    Corvane::Test::CapturingLogSink log;
};

TEST_F(ScreenOpenGLTest, TheResponseCurveAndItsFill)
{
    auto* screen = Multimode("");
    ASSERT_NE(screen, nullptr) << fixture->builder->GetLastError();
    Show();
    screen->UpdateFrame();
    const juce::Point<int> c = CurveAtCutoff(*screen);
    ASSERT_GT(c.y, 10);
    ASSERT_LT(c.y, 190);
    bool near = false;
    EXPECT_TRUE(RenderUntil(c.x, c.y, [&](std::uint32_t) {
        for (int dy = -2; dy <= 2 && !near; ++dy)
            near = Red(Pixel(c.x, c.y + dy)) > 200 && GreenBlue(Pixel(c.x, c.y + dy)) < 40;
        return near;
    }));
    EXPECT_TRUE(near) << std::hex << Pixel(c.x, c.y);
    // Below the curve a translucent fill fading out towards 15 % of the height.
    const std::uint32_t fill = Pixel(c.x, 100);
    EXPECT_GT(Red(fill), 10) << std::hex << fill;
    EXPECT_LT(Red(fill), 200) << std::hex << fill;
    EXPECT_LT(Red(Pixel(c.x, 200 - 20)), 4) << "nothing filled under 15 % of the height";
    EXPECT_LT(Red(Pixel(c.x, c.y - 4)), 4) << "no glow asked";
    EXPECT_FALSE(log.Contains("[OpenGL Error]"));
}

TEST_F(ScreenOpenGLTest, TheGlowLightsAboveTheCurveAndGoesWithTheContext)
{
    auto* screen = Multimode(R"(draw-glow="1")");
    ASSERT_NE(screen, nullptr) << fixture->builder->GetLastError();
    Show();
    screen->UpdateFrame();
    const juce::Point<int> c = CurveAtCutoff(*screen);
    EXPECT_TRUE(RenderUntil(c.x, c.y - 3, [](std::uint32_t p) { return Red(p) > 4; })) << std::hex
                                                                                          << Pixel(c.x, c.y - 3);
    EXPECT_TRUE(screen->HasGlowRenderer());
    EXPECT_FALSE(log.Contains("[OpenGL Error]"));
    view.DestroyOpenGLContext();
    EXPECT_FALSE(screen->HasGlowRenderer()) << "the frame buffers are released with the context";
}

TEST_F(ScreenOpenGLTest, TheLfoSinePeaksAtTheQuarterWidth)
{
    ASSERT_TRUE(fixture->Build(R"(<lfoscreen title="L" x="0" y="0" w="400" h="200" waveforms="Sine" )"
                               R"(draw-glow="0" fg-color="FF00FF00"><multiple_params title="Shape" param="1"/>)"
                               R"(</lfoscreen>)",
                               400, 200))
        << fixture->builder->GetLastError();
    auto* lfo = fixture->Find<LfoShapeScreen>("L");
    ASSERT_NE(lfo, nullptr);
    Show();
    lfo->UpdateFrame();
    // Value +1 lies at 0.1 H + 0.8 H from the bottom: 20 pixels from the top.
    const auto green = [](std::uint32_t p) { return ((p >> 8) & 0xFFu) > 150; };
    EXPECT_TRUE(RenderUntil(100, 20, green)) << std::hex << Pixel(100, 20);
    EXPECT_FALSE(green(Pixel(300, 20))) << "the trough is at the bottom";
    EXPECT_TRUE(green(Pixel(300, 180))) << std::hex << Pixel(300, 180);
    EXPECT_EQ(view.GetRenderState().GetCompileCount(), 1) << "one program, compiled once";
    EXPECT_FALSE(log.Contains("[OpenGL Error]"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

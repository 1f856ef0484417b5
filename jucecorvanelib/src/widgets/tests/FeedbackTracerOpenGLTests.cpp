// The feedback tracer drawn through OpenGL on a desktop window inside the
// test's own virtual X server (Mesa): the product's trace program compiles
// and links, a flat trace shows at its height in the trace colour, read
// back from the X server, and a new value brings a new frame.

#include "jucecorvanelib/src/widgets/FeedbackTracer.h"
#include "jucecorvanelib/src/widgets/tests/DisplayTestSupport.h"
#include "jucecorvanelib/src/widgets/tests/ShaderWindowTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

constexpr int kData = 40;

class FeedbackTracerOpenGLTest : public ShaderWindowTest
{
protected:
    FeedbackTracerOpenGLTest() : ShaderWindowTest("common/FeedbackTracer", 200, 100) {}

    void SetUp() override
    {
        ShaderWindowTest::SetUp();
        auto& param = fixture->generator.params[kData];
        param.name = "Trace";
        param.data = true;
        param.bytes = FloatBytes(std::vector<float>(64, 0.75f));
        param.dataSize = static_cast<int>(param.bytes.size());
    }
};

TEST_F(FeedbackTracerOpenGLTest, FeedbackTracerCompilesAndLinks)
{
    EXPECT_EQ(CompileAndLink(), "");
}

TEST_F(FeedbackTracerOpenGLTest, AFlatBipolarTraceShowsAtItsHeightAndANewValueBringsAFrame)
{
    ASSERT_TRUE(fixture->Build("<feedbacktracer title=\"T\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" param=\"" +
                                   std::to_string(kData) +
                                   "\" bipolar=\"1\" feedback-color=\"FF30E0A0\" line-thickness=\"4\" "
                                   "line-thickness-relative-to-width=\"0\" feedback-history-size=\"64\" pretty=\"0\"/>",
                               200, 100))
        << fixture->builder->GetLastError();
    auto* tracer = fixture->Find<FeedbackTracer>("T");
    ASSERT_NE(tracer, nullptr);
    ASSERT_EQ(tracer->GetHistory().GetSampleCount(), 64u);
    Show();
    view.AttachOpenGLContext();
    ASSERT_NE(view.GetOpenGLContext(), nullptr);

    // y = t + (h − 2t)·0.75 = 73 from the bottom, in the middle column.
    const int x = 100;
    const auto pixel = [&](int px, int fromBottom) { return Pixel(px, 99 - fromBottom); };
    const auto onTrace = [&](int px, int fromBottom) {
        for (int dy = -3; dy <= 3; ++dy)
            if (NearRgb(pixel(px, fromBottom + dy), 0xFF30E0A0u, 24))
                return true;
        return false;
    };
    const bool shown = PumpUntil([&] {
        view.GetOpenGLContext()->triggerRepaint();
        return view.WasFrameRendered() && onTrace(x, 75);
    });
    EXPECT_TRUE(shown) << std::hex << pixel(x, 73);
    EXPECT_FALSE(NearRgb(pixel(x, 99), 0xFF30E0A0u, 24)) << std::hex << pixel(x, 99);
    EXPECT_GE(view.GetRenderState().GetCompileCount(), 1);

    const long frames = view.GetFrameCount();
    fixture->generator.params[kData].bytes = FloatBytes(std::vector<float>(16, 0.25f));
    tracer->UpdateViewFromModel(kData);
    // The newest quarter drops to t + (h − 2t)·0.25 = 27 without a repaint asked here.
    EXPECT_TRUE(PumpUntil([&] { return view.GetFrameCount() > frames && onTrace(175, 27); }))
        << std::hex << pixel(175, 27);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

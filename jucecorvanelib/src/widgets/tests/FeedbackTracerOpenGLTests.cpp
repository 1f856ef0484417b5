// The feedback tracer drawn through OpenGL on a desktop window inside the
// test's own virtual X server (Mesa): the product's trace program compiles
// and links, a flat trace shows at its height in the trace colour, read
// back from the X server, and a new value brings a new frame.

#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RootViewTestSupport.h"
#include "jucecorvanelib/src/widgets/FeedbackTracer.h"
#include "jucecorvanelib/src/widgets/tests/AdsrTestSupport.h"
#include "jucecorvanelib/src/widgets/tests/DisplayTestSupport.h"

#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XScreenCapture.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

constexpr int kData = 40;

std::string ReadShader(const std::string& file)
{
    std::ifstream in(std::string(TRELLION_SHADER_DIR) + "/common/FeedbackTracer/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

template <typename Condition>
bool PumpUntil(Condition condition)
{
    for (int i = 0; i < 250 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    return condition();
}

bool Near(std::uint32_t shown, std::uint32_t expected, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((shown >> shift) & 0xFFu) - static_cast<int>((expected >> shift) & 0xFFu)) >
            tolerance)
            return false;
    return true;
}

class FeedbackTracerOpenGLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        fixture = std::make_unique<BuilderFixture>(&view);
        fixture->Write("shaders/common/FeedbackTracer/vertex.glsl", ReadShader("vertex.glsl"));
        fixture->Write("shaders/common/FeedbackTracer/fragment.glsl", ReadShader("fragment.glsl"));
        auto& param = fixture->generator.params[kData];
        param.name = "Trace";
        param.data = true;
        param.bytes = FloatBytes(std::vector<float>(64, 0.75f));
        param.dataSize = static_cast<int>(param.bytes.size());
        view.setSize(200, 100);
        // The root's own software background would be painted over what
        // the widgets render with OpenGL.
        view.SetBackgroundColour(juce::Colour(0x00000000u));
    }
    void TearDown() override
    {
        view.DestroyOpenGLContext();
        if (base != nullptr)
            base->removeFromDesktop();
        base.reset();
        fixture.reset();
    }

    void Show()
    {
        base = std::make_unique<DeclarativeUI::Test::CountingBaseView>(fixture->builder.get(), &view, true);
        base->setBounds(0, 0, 200, 100);
        view.SetBaseView(base.get());
        base->addToDesktop(0);
        base->setVisible(true);
        ASSERT_TRUE(PumpUntil([this] { return base->isShowing(); }));
    }

    DeclarativeUI::ViewComp view{"View"};
    std::unique_ptr<BuilderFixture> fixture;
    std::unique_ptr<DeclarativeUI::Test::CountingBaseView> base;

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(FeedbackTracerOpenGLTest, FeedbackTracerCompilesAndLinks)
{
    Show();
    view.AttachOpenGLContext();
    juce::OpenGLContext* context = view.GetOpenGLContext();
    ASSERT_NE(context, nullptr);
    std::string error = "not run";
    context->executeOnGLThread(
        [&error](juce::OpenGLContext& current) {
            juce::OpenGLShaderProgram program(current);
            // As the render state builds its programs.
            const bool built =
                program.addVertexShader(juce::OpenGLHelpers::translateVertexShaderToV3(ReadShader("vertex.glsl"))) &&
                program.addFragmentShader(
                    juce::OpenGLHelpers::translateFragmentShaderToV3(ReadShader("fragment.glsl"))) &&
                program.link();
            error = built ? std::string() : program.getLastError().toStdString();
        },
        true);
    EXPECT_EQ(error, "");
}

TEST_F(FeedbackTracerOpenGLTest, AFlatBipolarTraceShowsAtItsHeightAndANewValueBringsAFrame)
{
    ASSERT_TRUE(fixture->Build("<feedbacktracer title=\"T\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" param=\"" +
                                   std::to_string(kData) +
                                   "\" bipolar=\"1\" feedback-color=\"FF30E0A0\" line-thickness=\"4\" "
                                   "line-thickness-relative-to-width=\"0\" feedback-history-size=\"64\"/>",
                               200, 100))
        << fixture->builder->GetLastError();
    auto* tracer = fixture->Find<FeedbackTracer>("T");
    ASSERT_NE(tracer, nullptr);
    ASSERT_EQ(tracer->GetHistory().GetSampleCount(), 64u);
    Show();
    view.AttachOpenGLContext();
    ASSERT_NE(view.GetOpenGLContext(), nullptr);

    // y = t + (h − 2t)·0.75 = 73 from the bottom; the middle column, away
    // from the brighter newest end.
    const int x = 100;
    const juce::Point<int> origin = base->getScreenPosition();
    const auto pixel = [&](int px, int fromBottom) {
        const auto shown = Corvane::Test::CaptureScreenArea(origin.x + px, origin.y + 99 - fromBottom, 1, 1);
        return shown.argb.empty() ? 0u : shown.At(0, 0);
    };
    const auto onTrace = [&] {
        for (int dy = -3; dy <= 3; ++dy)
            if (Near(pixel(x, 75 + dy), 0xFF30E0A0u, 24))
                return true;
        return false;
    };
    const bool shown = PumpUntil([&] {
        view.GetOpenGLContext()->triggerRepaint();
        return view.WasFrameRendered() && onTrace();
    });
    EXPECT_TRUE(shown) << std::hex << pixel(x, 73);
    EXPECT_FALSE(Near(pixel(x, 99), 0xFF30E0A0u, 24)) << std::hex << pixel(x, 99);
    EXPECT_GE(view.GetRenderState().GetCompileCount(), 1);

    const long frames = view.GetFrameCount();
    fixture->generator.params[kData].bytes = FloatBytes(std::vector<float>(16, 0.25f));
    tracer->UpdateViewFromModel(kData);
    EXPECT_TRUE(PumpUntil([&] { return view.GetFrameCount() > frames; }));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

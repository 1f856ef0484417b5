// The envelope editor drawn through OpenGL on a desktop window inside the
// test's own virtual X server (Mesa): the product's curve program compiles
// and links, and an envelope built from a GUI file shows its sustain
// plateau in the foreground colour over its background, read back from the
// X server.

#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RootViewTestSupport.h"
#include "jucecorvanelib/src/widgets/tests/AdsrTestSupport.h"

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

using E = ADSREnvelope;

std::string ReadShader(const std::string& file)
{
    std::ifstream in(std::string(TRELLION_SHADER_DIR) + "/common/FunctionTracer/" + file);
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

class AdsrOpenGLTest : public ::testing::Test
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
        fixture->Write("shaders/common/FunctionTracer/vertex.glsl", ReadShader("vertex.glsl"));
        fixture->Write("shaders/common/FunctionTracer/fragment.glsl", ReadShader("fragment.glsl"));
        view.setSize(400, 200);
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

    /** The view on a desktop window at the screen's origin. */
    void Show()
    {
        base = std::make_unique<DeclarativeUI::Test::CountingBaseView>(fixture->builder.get(), &view, true);
        base->setBounds(0, 0, 400, 200);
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

TEST_F(AdsrOpenGLTest, FunctionTracerCompilesAndLinks)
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

TEST_F(AdsrOpenGLTest, SustainPlateauShowsInTheForegroundColour)
{
    fixture->generator.params[E::kAttack + 1].value = 0.2f;
    fixture->generator.params[E::kDecay + 1].value = 0.2f;
    fixture->generator.params[E::kSustain + 1].value = 0.5f;
    fixture->generator.params[E::kRelease + 1].value = 0.3f;
    ASSERT_TRUE(fixture->Build("<adsrenvelope title=\"E\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" point-size=\"20\" "
                               "feedback-type=\"vertical-bar\" sustain-style=\"line\" sustain-size=\"1\" "
                               "bg-color=\"FF202020\" fg-color=\"FF30E0A0\">" +
                                   ParamChildren({E::kAttack, E::kDecay, E::kSustain, E::kRelease}) +
                                   "</adsrenvelope>",
                               400, 200))
        << fixture->builder->GetLastError();
    auto* envelope = fixture->Find<E>("E");
    ASSERT_NE(envelope, nullptr);
    ASSERT_TRUE(envelope->IsOpenGLRendered());
    Show();
    view.AttachOpenGLContext();
    ASSERT_NE(view.GetOpenGLContext(), nullptr);

    // The middle of the plateau, on the line, and 40 pixels above it.
    const juce::Point<int> sustain = envelope->GetPoint(3).getBounds().getCentre();
    const int x = sustain.x + static_cast<int>(envelope->GetPlateauWidth() / 2.0f);
    const int y = sustain.y;
    const juce::Point<int> origin = base->getScreenPosition();
    const auto pixel = [&](int px, int py) {
        const auto shown = Corvane::Test::CaptureScreenArea(origin.x + px, origin.y + py, 1, 1);
        return shown.argb.empty() ? 0u : shown.At(0, 0);
    };
    const bool shown = PumpUntil([&] {
        view.GetOpenGLContext()->triggerRepaint();
        return view.WasFrameRendered() && Near(pixel(x, y), 0xFF30E0A0u, 8);
    });
    EXPECT_TRUE(shown) << std::hex << pixel(x, y);
    EXPECT_TRUE(Near(pixel(x, y - 40), 0xFF202020u, 8)) << std::hex << pixel(x, y - 40);
    EXPECT_GE(view.GetRenderState().GetCompileCount(), 1);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

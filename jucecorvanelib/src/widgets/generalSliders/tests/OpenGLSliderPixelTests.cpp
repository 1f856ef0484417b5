// The OpenGL knob on a real context (Mesa under the test's own virtual X
// server), read back from the X server.
#include "jucecorvanelib/src/widgets/generalSliders/OpenGLSlider.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"

#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XScreenCapture.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using namespace juce::gl;

constexpr int kSize = 128;

/** Clears the window black, then lets the knob render over all of it. */
class KnobRenderer : public juce::OpenGLRenderer
{
public:
    explicit KnobRenderer(OpenGLSlider& knob) : mKnob(knob) {}
    void newOpenGLContextCreated() override {}
    void renderOpenGL() override
    {
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        mKnob.RenderOpenGL();
        frames.fetch_add(1);
    }
    void openGLContextClosing() override {}

    std::atomic<int> frames{0};

private:
    OpenGLSlider& mKnob;
};

template <typename Condition>
bool PumpUntil(Condition condition)
{
    for (int i = 0; i < 250 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    return condition();
}

TEST(OpenGLSliderPixels, AFullKnobIsRedOnItsArcAndEmptyAtItsCentre)
{
    Corvane::Test::PrepareXDisplayForJuce();
    const juce::ScopedJuceInitialiser_GUI juce;
    DeclarativeUI::Test::SliderGenerator generator;
    generator.params[1].value = 1.0f;
    SOpenGLSliderAttribute disc;
    disc.discColour = 0xFFFF0000u;
    OpenGLSlider knob("K", SSliderAttribute{}, disc, &generator, 1);
    knob.setSize(kSize, kSize);

    juce::Component window;
    window.setBounds(0, 0, kSize, kSize);
    KnobRenderer renderer(knob);
    juce::OpenGLContext context;
    context.setRenderer(&renderer);
    context.setComponentPaintingEnabled(false);
    context.setContinuousRepainting(true);
    context.attachTo(window);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return renderer.frames.load() > 2; })) << "no OpenGL frame";

    const juce::Point<int> origin = window.getScreenPosition();
    const auto redNear = [&](int x, int y) {
        const Corvane::Test::CapturedPixels pixels = Corvane::Test::CaptureScreenArea(origin.x + x - 1, origin.y + y - 1, 3, 3);
        return Corvane::Test::CountPixelsNear(pixels, [](int, int) { return 0xFFFF0000u; }, 40);
    };
    // 3 o'clock on the arc: radius 0.344 W right of the centre, which sits
    // 0.535 W above the bottom edge.
    const int centreY = kSize - static_cast<int>(0.53515625f * kSize);
    EXPECT_TRUE(PumpUntil([&] { return redNear(64 + 44, centreY) == 9; }));
    EXPECT_EQ(redNear(64, centreY), 0);

    context.detach();
    window.removeFromDesktop();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

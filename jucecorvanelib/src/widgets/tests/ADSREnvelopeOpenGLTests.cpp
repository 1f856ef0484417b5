// The envelope editor drawn through OpenGL on a desktop window inside the
// test's own virtual X server (Mesa): the product's curve program compiles
// and links, and an envelope built from a GUI file shows its sustain
// plateau in the foreground colour over its background, read back from the
// X server.

#include "jucecorvanelib/src/widgets/tests/AdsrTestSupport.h"
#include "jucecorvanelib/src/widgets/tests/ShaderWindowTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using E = ADSREnvelope;

class AdsrOpenGLTest : public ShaderWindowTest
{
protected:
    AdsrOpenGLTest() : ShaderWindowTest("common/FunctionTracer", 400, 200) {}
};

TEST_F(AdsrOpenGLTest, FunctionTracerCompilesAndLinks)
{
    EXPECT_EQ(CompileAndLink(), "");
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
    const auto pixel = [&](int px, int py) { return Pixel(px, py); };
    const bool shown = PumpUntil([&] {
        view.GetOpenGLContext()->triggerRepaint();
        return view.WasFrameRendered() && NearRgb(pixel(x, y), 0xFF30E0A0u, 8);
    });
    EXPECT_TRUE(shown) << std::hex << pixel(x, y);
    EXPECT_TRUE(NearRgb(pixel(x, y - 40), 0xFF202020u, 8)) << std::hex << pixel(x, y - 40);
    EXPECT_GE(view.GetRenderState().GetCompileCount(), 1);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

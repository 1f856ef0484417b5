// The OpenGL knob rendered on another thread while the message thread
// changes its value: the render reads only its snapshot.
#include "jucecorvanelib/src/widgets/generalSliders/OpenGLSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/GeneralSliderTestSupport.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/RecordingKnobPainter.h"

#include <atomic>
#include <thread>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Renders in a loop on a second thread while this one changes the knob's value and size, then
// checks the recorded bands. The painter has no lock, so its records are read only after join.
TEST_F(GeneralSliderTest, RendersOnAnotherThreadReadOnlyTheSnapshot)
{
    auto* knob = BuildOne<OpenGLSlider>("opengl_knob", R"(param="1" disc_color="#FFFF0000")", 128, 128);
    ASSERT_NE(knob, nullptr) << Error();
    RecordingKnobPainter painter;
    knob->SetPainter(&painter);
    std::atomic<bool> stop{false};
    std::atomic<int> renders{0};
    std::thread render([&] {
        while (!stop.load())
        {
            knob->RenderOpenGL();
            renders.fetch_add(1);
        }
    });
    // Runs on past 2000 changes until ten renders are done, so a thread that starts late still
    // overlaps them.
    for (int i = 0; i < 2000 || renders.load() < 10; ++i)
    {
        knob->SetValue(static_cast<float>(i % 100) / 100.0f);
        knob->setSize(128 + i % 2, 128);
    }
    stop.store(true);
    render.join();
    for (const RecordedBand& band : painter.bands)
        EXPECT_LE(band.to, 7.0f * juce::MathConstants<float>::pi / 3.0f + 0.13f);
    EXPECT_GE(renders.load(), 10);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

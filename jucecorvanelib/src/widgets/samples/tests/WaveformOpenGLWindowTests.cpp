// The waveform viewer on a desktop window inside the test's own virtual X
// server (Mesa): a full-scale square wave, once loaded and grown to full
// size, shows in its curve colour round the middle, read back from the X
// server.

#include "jucecorvanelib/src/AudioFile/tests/SampleFiles.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RootViewTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/samples/SampleWaveformViewer.h"

#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XScreenCapture.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Runs the message loop in slices of 20 ms, at most 250 times, so it gives up after about five
// seconds. The condition is asked again for the result, so it has to bear repeated calls, even
// when it holds at once.
template <typename Condition>
bool PumpUntil(Condition condition)
{
    for (int i = 0; i < 250 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    return condition();
}

// Red has to exceed 96 and lead both other channels by more than 32. FFFF0000 passes, and so does
// a darker, blended edge such as 800000, while the grey 808080 fails because no channel leads.
bool RedDominant(std::uint32_t argb)
{
    const int r = static_cast<int>((argb >> 16) & 0xFFu);
    const int g = static_cast<int>((argb >> 8) & 0xFFu);
    const int b = static_cast<int>(argb & 0xFFu);
    return r > 0x60 && r > g + 0x20 && r > b + 0x20;
}

class WaveformOpenGLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // JUCE connects to the X server when its GUI is initialised, so the display has to be
        // prepared first.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        // Sends per-user data into the test's folder instead of the real home; the 1 replaces a
        // value that is already set.
        setenv("XDG_DATA_HOME", (mFolder / "home").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mFolder.Path() + "/");
        generator.params[1].data = true;
        generator.params[1].dataSize = 256;
        view.setSize(200, 100);
        view.SetBackgroundColour(juce::Colour(0x00000000u));
        builder = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presets, &midi, &view, 0, generator);
        builder->names = {{"PATH", 1}};
    }
    void TearDown() override
    {
        // The context goes while its window still exists, then the window leaves the desktop, and
        // the base view is destroyed before the builder it points to. A test that stopped early
        // may have no base view yet.
        view.DestroyOpenGLContext();
        if (base != nullptr)
            base->removeFromDesktop();
        base.reset();
        builder.reset();
        Resources::GetInstance().SetResourcesFolder("");
    }

    DeclarativeUI::Test::RecordingGenerator generator;
    DeclarativeUI::Test::FakeMidiConfig midi;
    DeclarativeUI::Test::TestPresetManager presets;
    DeclarativeUI::ViewComp view{"View"};
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> builder;
    std::unique_ptr<DeclarativeUI::Test::CountingBaseView> base;
    Corvane::Test::TempFolder mFolder;

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

// Loading and growing are driven by hand before a window exists, so only the drawing depends on
// the real message loop and the X server.
TEST_F(WaveformOpenGLTest, ALoadedSquareWaveShowsInItsColourRoundTheMiddle)
{
    const std::string gui = mFolder.WriteFile(
        "gui_xml/main.xml",
        R"(<gui syntax_version="2"><components x="0" y="0" w="200" h="100">)"
        R"(<samplewaveformviewer title="W" x="0" y="0" w="200" h="100" param="PATH" curve-color="FFFF0000"/>)"
        R"(</components></gui>)");
    ASSERT_TRUE(builder->BuildUI(gui)) << builder->GetLastError();
    auto* viewer = dynamic_cast<SampleWaveformViewer*>(builder->FindComponent("W"));
    ASSERT_NE(viewer, nullptr);

    const std::string sample = mFolder / "square.wav";
    // Forty frames at +1 and forty at −1 make a cycle of 80 frames, which gives 100 cycles in 8000
    // frames.
    Corvane::Test::WriteWav(sample, 1, 8000, 8000, [](long f, int) { return (f / 40) % 2 == 0 ? 1.0f : -1.0f; });
    // The parameter carries the sample's path as raw bytes, which the viewer is then told to read.
    generator.params[1].bytes.assign(sample.begin(), sample.end());
    viewer->UpdateViewFromModel(1);
    viewer->timerCallback(SampleWaveformViewer::kLoadTimer);
    // Ends when the viewer stops its own animation timer, so no real time has to pass.
    while (viewer->isTimerRunning(SampleWaveformViewer::kAnimationTimer))
        viewer->timerCallback(SampleWaveformViewer::kAnimationTimer);
    ASSERT_EQ(viewer->GetAnimationAmplitude(), 1.0f);
    viewer->HandlePendingUpdates();

    base = std::make_unique<DeclarativeUI::Test::CountingBaseView>(builder.get(), &view, true);
    base->setBounds(0, 0, 200, 100);
    view.SetBaseView(base.get());
    base->addToDesktop(0);
    base->setVisible(true);
    ASSERT_TRUE(PumpUntil([this] { return base->isShowing(); }));

    // Attached only once the window is showing, as the context needs a native window to draw into.
    view.AttachOpenGLContext();
    ASSERT_NE(view.GetOpenGLContext(), nullptr);
    const juce::Point<int> origin = base->getScreenPosition();
    const auto redNearMiddle = [&] {
        // A strip one pixel wide through the middle of the 200 pixel view, in screen coordinates.
        const auto shown = Corvane::Test::CaptureScreenArea(origin.x + 100, origin.y, 1, 100);
        if (shown.argb.empty())
            return false;
        for (int y = 10; y <= 90; ++y)
            if (RedDominant(shown.At(0, y)))
                return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil([&] {
        // Each poll asks for a new frame, and the screen is captured only after one has been
        // rendered.
        view.GetOpenGLContext()->triggerRepaint();
        return view.WasFrameRendered() && redNearMiddle();
    }));
    // Full scale reaches 40 % of the height from the middle: the edges stay clear.
    const auto column = Corvane::Test::CaptureScreenArea(origin.x + 100, origin.y, 1, 100);
    ASSERT_FALSE(column.argb.empty());
    // The middle is row 50 and 40 % of 100 rows is 40, so the curve spans about rows 10 to 90,
    // well away from these six.
    for (const int y : {0, 1, 2, 97, 98, 99})
        EXPECT_FALSE(RedDominant(column.At(0, y))) << y << " " << std::hex << column.At(0, y);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The OpenGL oscilloscope on a desktop window inside the test's own
// virtual X server (Mesa): a 440 Hz sine shows its glow band round the
// centre line, read back from the X server.

#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RootViewTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/meters/OpenGLOscilloscope.h"
#include "jucecorvanelib/src/widgets/meters/tests/ScopeTestSupport.h"

#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XScreenCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Joins the fake stream to the scope: the key in the stream table and the bytes in parameter 1
// must be the same number.
constexpr std::uint64_t kAddress = 0x5150;

// Runs the message loop in slices of 20 ms, at most 250 of them or about 5 seconds, until the
// condition holds. The condition is called repeatedly, and once more at the end, so it must
// tolerate that.
template <typename Condition>
bool PumpUntil(Condition condition)
{
    for (int i = 0; i < 250 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    return condition();
}

// Tells the glow from black, grey or white by a margin instead of an exact colour. For 0x208040,
// green is 128: above 96, above red 32 + 32, and not below blue 64, so it passes. Alpha is
// ignored.
bool GreenDominant(std::uint32_t argb)
{
    const int r = static_cast<int>((argb >> 16) & 0xFFu);
    const int g = static_cast<int>((argb >> 8) & 0xFFu);
    const int b = static_cast<int>(argb & 0xFFu);
    return g > 0x60 && g > r + 0x20 && g >= b;
}

// Fixture that puts a built view on a real window. JUCE is started once for the whole suite, while
// the view, builder, streams and temporary folder are new for each test.
class ScopeOpenGLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before JUCE starts, since JUCE connects to it while
        // initialising.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // Shuts JUCE down at the end of the suite instead of leaving it to the destruction of static
    // objects.
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        // Sends whatever is stored under the user's data folder into the temporary one, so a run
        // neither reads nor changes the real home.
        setenv("XDG_DATA_HOME", (mFolder / "home").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mFolder.Path() + "/");
        Oscilloscope::SetStreams(&streams);
        generator.params[1].data = true;
        generator.params[1].dataSize = 8;
        generator.params[2].data = true;
        generator.params[2].dataSize = 16;
        view.setSize(300, 100);
        view.SetBackgroundColour(juce::Colour(0x00000000u));
        // The builder gets pointers to members declared before it, so they outlive it.
        builder = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presets, &midi, &view, 0, generator);
        builder->names = {{"SOURCE", 1}, {"FREQS", 2}};
    }
    void TearDown() override
    {
        // The order matters: the OpenGL context goes while its window still exists, then the
        // window leaves the desktop, and the base view goes before the builder whose pointer it
        // was given.
        view.DestroyOpenGLContext();
        // Still null when a test failed before it made its window.
        if (base != nullptr)
            base->removeFromDesktop();
        base.reset();
        builder.reset();
        Oscilloscope::SetStreams(nullptr);
        Resources::GetInstance().SetResourcesFolder("");
    }

    DeclarativeUI::Test::RecordingGenerator generator;
    TestStreams streams;
    DeclarativeUI::Test::FakeMidiConfig midi;
    DeclarativeUI::Test::TestPresetManager presets;
    DeclarativeUI::ViewComp view{"View"};
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> builder;
    std::unique_ptr<DeclarativeUI::Test::CountingBaseView> base;
    Corvane::Test::TempFolder mFolder;

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(ScopeOpenGLTest, ASineShowsItsGlowBandRoundTheCentreLine)
{
    const std::string path = mFolder.WriteFile(
        "gui_xml/main.xml",
        R"(<gui syntax_version="2"><components x="0" y="0" w="300" h="100">)"
        R"(<opengl_oscilloscope title="S" x="0" y="0" w="300" h="100"><multiple_params param="SOURCE"/>)"
        R"(<multiple_params param="FREQS"/></opengl_oscilloscope></components></gui>)");
    ASSERT_TRUE(builder->BuildUI(path)) << builder->GetLastError();
    auto* scope = dynamic_cast<OpenGLOscilloscope*>(builder->FindComponent("S"));
    ASSERT_NE(scope, nullptr);
    std::int64_t now = 1;
    scope->SetClock([&now] { return now; });
    // Indexing creates the entry, so the address can already be found when the scope is told of
    // its parameter below.
    streams.streams[kAddress];
    std::vector<std::uint8_t>& bytes = generator.params[1].bytes;
    bytes.resize(8);
    std::memcpy(bytes.data(), &kAddress, 8);
    scope->UpdateViewFromModel(1);

    base = std::make_unique<DeclarativeUI::Test::CountingBaseView>(builder.get(), &view, true);
    base->setBounds(0, 0, 300, 100);
    view.SetBaseView(base.get());
    base->addToDesktop(0);
    base->setVisible(true);
    // The window's screen position and the captures mean something only once it is showing.
    ASSERT_TRUE(PumpUntil([this] { return base->isShowing(); }));

    PushSine(streams.streams[kAddress], 0, 4410, 0.5f, 440.0f);
    now += 100'000'000;
    scope->timerCallback();
    // One column per pixel of width. The data is checked before any OpenGL work, so a failure here
    // points at the reading and not at the drawing.
    ASSERT_EQ(scope->GetSnapshot().columns.size(), 300u);

    view.AttachOpenGLContext();
    ASSERT_NE(view.GetOpenGLContext(), nullptr);
    const juce::Point<int> origin = base->getScreenPosition();
    const auto column = [&](int x) { return Corvane::Test::CaptureScreenArea(origin.x + x, origin.y, 1, 100); };
    // Looks at one column, 150, in rows 20 to 79 around the centre at 50. An empty capture counts
    // as not yet, so the caller tries again.
    const auto nearCentre = [&] {
        const auto shown = column(150);
        if (shown.argb.empty())
            return false;
        for (int y = 20; y < 80; ++y)
            if (GreenDominant(shown.At(0, y)))
                return true;
        return false;
    };
    // Each round asks for another frame, and the screen is captured only after a frame has been
    // rendered.
    const bool shown = PumpUntil([&] {
        view.GetOpenGLContext()->triggerRepaint();
        return view.WasFrameRendered() && nearCentre();
    });
    EXPECT_TRUE(shown);
    // The sine has half amplitude, so its band must not reach the top row. Without this check a
    // window painted green all over would pass.
    const auto top = Corvane::Test::CaptureScreenArea(origin.x, origin.y, 300, 1);
    ASSERT_FALSE(top.argb.empty());
    for (int x = 0; x < 300; x += 10)
        EXPECT_FALSE(GreenDominant(top.At(x, 0))) << x << " " << std::hex << top.At(x, 0);
}

TEST_F(ScopeOpenGLTest, OnAWindowTheScopeRestsWithoutATimerAndTheFirstSoundBringsItsTicksBack)
{
    const std::string path = mFolder.WriteFile(
        "gui_xml/main.xml",
        R"(<gui syntax_version="2"><components x="0" y="0" w="300" h="100">)"
        R"(<oscilloscope title="S" x="0" y="0" w="300" h="100"><multiple_params param="SOURCE"/>)"
        R"(<multiple_params param="FREQS"/></oscilloscope></components></gui>)");
    ASSERT_TRUE(builder->BuildUI(path)) << builder->GetLastError();
    auto* scope = dynamic_cast<Oscilloscope*>(builder->FindComponent("S"));
    ASSERT_NE(scope, nullptr);
    std::int64_t now = 1;
    scope->SetClock([&now] { return now; });
    streams.streams[kAddress];
    std::vector<std::uint8_t>& bytes = generator.params[1].bytes;
    bytes.resize(8);
    std::memcpy(bytes.data(), &kAddress, 8);
    scope->UpdateViewFromModel(1);
    // The scope needs a real window here, as the window's vertical blank takes over its ticks at
    // rest.
    base = std::make_unique<DeclarativeUI::Test::CountingBaseView>(builder.get(), &view, true);
    base->setBounds(0, 0, 300, 100);
    view.SetBaseView(base.get());
    base->addToDesktop(0);
    base->setVisible(true);
    ASSERT_TRUE(PumpUntil([this] { return base->isShowing(); }));
    TestStream& stream = streams.streams[kAddress];
    // One tick's worth of silence: zeros are queued and the clock moves 20 ms before the tick, so
    // the scope has something to read and finds it quiet.
    const auto quietTick = [&] {
        stream.queued.insert(stream.queued.end(), 900, 0.0f);
        now += 20'000'000;
        scope->timerCallback();
    };
    for (int i = 0; i < Oscilloscope::kQuietTicksBeforeRest; ++i)
        quietTick();
    EXPECT_TRUE(scope->IsRestingOnVBlank());
    EXPECT_FALSE(scope->isTimerRunning()) << "at rest the window's vertical blank carries the ticks";

    // Vertical blanks closer than a rest tick read nothing.
    const std::size_t reads = stream.reads.size();
    // 50 ms after the last tick is too early for a rest tick, and 100 ms is enough. The blank that
    // was skipped doesn't restart the wait, or the second one would be too early as well.
    now += 50'000'000;
    scope->VBlankTick();
    EXPECT_EQ(stream.reads.size(), reads);
    now += 50'000'000;
    scope->VBlankTick();
    EXPECT_EQ(stream.reads.size(), reads + 1);
    EXPECT_TRUE(scope->IsRestingOnVBlank()) << "silence keeps it at rest";

    // The sound is noticed by a rest tick, not by the timer, which is off. That same tick must
    // start the timer again and fill the columns.
    PushSine(stream, 0, 4410, 0.5f, 440.0f);
    now += 100'000'000;
    scope->VBlankTick();
    EXPECT_FALSE(scope->IsRestingOnVBlank());
    EXPECT_EQ(scope->getTimerInterval(), Oscilloscope::kTickMs) << "sound brings the fast ticks back at once";
    EXPECT_EQ(scope->GetColumns().size(), 300u);

    // A new stream address stops everything until the stream is found.
    for (int i = 0; i < Oscilloscope::kQuietTicksBeforeRest; ++i)
        quietTick();
    ASSERT_TRUE(scope->IsRestingOnVBlank());
    // The variable stream refers to the erased entry, so neither it nor quietTick may be used from
    // here on.
    streams.streams.erase(kAddress);
    // The address is unchanged but no longer leads to a stream, so both sources of ticks must
    // stop, not just the vertical blank.
    scope->UpdateViewFromModel(1);
    EXPECT_FALSE(scope->IsRestingOnVBlank());
    EXPECT_FALSE(scope->isTimerRunning());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

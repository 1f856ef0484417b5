// The top bar's output scope and level meters through the built bundle in
// JUCE's VST3 hosting: a played note moves the meters and draws the scope.
// What they cost idle: benchmarks/ProductIdleBenchmarks.cpp.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Corvane::Tools::Test
{
namespace
{

constexpr int kMeterSettleMs = 10000;
// The meters' bar: the modulation accent of the colour roles.
constexpr std::uint32_t kMeterBar = 0xFF79D36Au;

/** Pixels of the widget's area within a few steps of the colour. */
long PixelsOf(const Corvane::Test::CapturedPixels& shown, const ProbedWidget& widget, std::uint32_t colour)
{
    long count = 0;
    const juce::Rectangle<int> area = widget.bounds.getIntersection({0, 0, shown.width, shown.height});
    const juce::Colour wanted(colour);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour c(shown.At(x, y));
            if (std::abs(c.getRed() - wanted.getRed()) <= 24 && std::abs(c.getGreen() - wanted.getGreen()) <= 24 &&
                std::abs(c.getBlue() - wanted.getBlue()) <= 24)
                ++count;
        }
    return count;
}

/** The rows of the widget's area the trace passes through: the line is
    one pixel wide and smoothed, so a pixel counts when it is well on the way
    from the background to the trace's green. Silence is a flat line. */
int TracedRows(const Corvane::Test::CapturedPixels& shown, const ProbedWidget& widget)
{
    int rows = 0;
    const juce::Rectangle<int> area = widget.bounds.getIntersection({0, 0, shown.width, shown.height});
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour c(shown.At(x, y));
            if (c.getGreen() - c.getRed() > 60)
            {
                ++rows;
                break;
            }
        }
    return rows;
}

class ProductMeters : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor";
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
        ASSERT_TRUE(mSession->OpenEditor());
    }
    void TearDown() override { mSession.reset(); }

    const ProbedWidget& Widget(const std::string& name) const
    {
        const ProbedWidget* widget = sLayout->Find(name);
        EXPECT_NE(widget, nullptr) << name;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductMeters::sLayout;

TEST_F(ProductMeters, APlayedNoteMovesTheMetersAndDrawsTheScope)
{
    const ProbedWidget& scope = Widget("Output Scope");
    const ProbedWidget& left = Widget("Output Meter Left");
    const ProbedWidget& right = Widget("Output Meter Right");
    ASSERT_TRUE(scope.shown && left.shown && right.shown);
    Pump(500);
    const Corvane::Test::CapturedPixels idle = mSession->Capture();
    EXPECT_EQ(PixelsOf(idle, left, kMeterBar), 0) << "silence shows no level";
    EXPECT_EQ(PixelsOf(idle, right, kMeterBar), 0);
    EXPECT_LE(TracedRows(idle, scope), 2) << "and the scope a flat line";

    // A host playing in time: about 27 ms of audio, then the editor's turn.
    bool first = true;
    const bool shown = PumpUntil(
        [&] {
            mSession->Render(20, first);
            first = false;
            const Corvane::Test::CapturedPixels playing = mSession->Capture();
            return PixelsOf(playing, left, kMeterBar) > 0 && PixelsOf(playing, right, kMeterBar) > 0 &&
                   TracedRows(playing, scope) > 4;
        },
        kMeterSettleMs);
    const Corvane::Test::CapturedPixels last = mSession->Capture();
    EXPECT_TRUE(shown) << "the meters move and the scope draws a wave: left "
                       << PixelsOf(last, left, kMeterBar) << ", right " << PixelsOf(last, right, kMeterBar)
                       << " pixels, scope " << TracedRows(last, scope) << " rows";
}

} // namespace
} // namespace Corvane::Tools::Test

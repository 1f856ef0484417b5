// The lo-fi filter screen over the spectrum: its declarations, the filter
// corners around the reduced rate's Nyquist frequency, the curves a frame
// draws in each display mode, the idle timeout on an injected clock and
// the locked drags of rate and jitter.
#include "jucecorvanelib/src/widgets/filterScreen/LoFiFilterScreen.h"
#include "jucecorvanelib/src/widgets/tests/FilterScreenTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Stroke = LoFiFilterScreen::Stroke;

// The tests address these parameters by position counted from 1: 3 is "freq", 4 "freq-cont", 5
// "jitter", 6 and 7 the pre-filter's switch and frequency, 8 the post-filter's switch. Reordering
// the titles would shift those ids.
const std::vector<std::string> kLoFiTitles{"audio-input",     "audio-output",   "freq",
                                           "freq-cont",       "jitter",         "pre-filter-on",
                                           "pre-filter-freq", "post-filter-on", "post-filter-freq"};

class LoFiScreenTest : public FilterScreenTest
{
protected:
    void SetUp() override
    {
        FilterScreenTest::SetUp();
        for (const int stream : {1, 2})
        {
            generator.params[stream].data = true;
            generator.params[stream].dataSize = 8;
        }
        // Maps the full range of parameter 3 to 0-44100 Hz, so its value 1.0 is a rate of 44100 Hz
        // and 0.5 one of 22050 Hz.
        generator.extras[3].mapping = LinearMapping(0.0f, 44100.0f);
        generator.params[3].value = 1.0f;
    }
    // Returns null when the build fails, so callers check the pointer and print Error().
    LoFiFilterScreen* LoFi(const std::vector<std::string>& titles = kLoFiTitles)
    {
        auto* screen = BuildNamed<LoFiFilterScreen>(
            R"(<filterscreen_lofi title="Q" x="0" y="0" w="400" h="200">)" + Params(titles) + "</filterscreen_lofi>",
            "Q");
        // The screen reads the fixture's counter through this lambda, so time passes just when a
        // test raises it.
        if (screen != nullptr)
            screen->SetClock([this] { return now; });
        return screen;
    }
    // Writes the model first and notifies second: the update carries the id alone, so the new
    // value must already be in the generator.
    void Set(LoFiFilterScreen& screen, int id, float value)
    {
        generator.params[id].value = value;
        screen.UpdateViewFromModel(id);
    }

    // Nanoseconds; the idle test adds 299'000'000 for 299 ms.
    std::int64_t now = 1'000'000'000;
};

TEST_F(LoFiScreenTest, EveryFilterParameterMustBeDeclared)
{
    std::vector<std::string> titles = kLoFiTitles;
    titles.erase(std::find(titles.begin(), titles.end(), "jitter"));
    EXPECT_EQ(LoFi(titles), nullptr);
    EXPECT_THAT(Message(), HasSubstr("jitter param not defined"));
    // The full list builds, which ties the failure above to the one title removed.
    ASSERT_NE(LoFi(), nullptr) << Error();
}

TEST_F(LoFiScreenTest, CornersFollowTheReducedRate)
{
    auto* screen = LoFi();
    ASSERT_NE(screen, nullptr) << Error();
    // Half of 44100 Hz is a reduced rate of 22050 Hz, whose Nyquist frequency is 11025 Hz.
    Set(*screen, 3, 0.5f);
    EXPECT_FLOAT_EQ(screen->GetNyquistFrequency(), 11025.0f);
    // The filter frequency is an offset in octaves from Nyquist: 0.5 lies at offset 0, 1.0 at +4.
    // An offset of 4 multiplies by 2^4 = 16, one of -4 divides by 16 and gives about 689 Hz.
    Set(*screen, 7, 0.5f);
    EXPECT_FLOAT_EQ(screen->GetPreFilterOffset(), 0.0f);
    EXPECT_FLOAT_EQ(screen->CornerFrequency(screen->GetPreFilterOffset()), 11025.0f);
    Set(*screen, 7, 1.0f);
    EXPECT_FLOAT_EQ(screen->GetPreFilterOffset(), 4.0f);
    EXPECT_FLOAT_EQ(screen->CornerFrequency(4.0f), screen->GetMaxFrequency()) << "16 x 11025 Hz, clamped";
    EXPECT_FLOAT_EQ(screen->CornerFrequency(-4.0f), 11025.0f / 16.0f);
}

TEST_F(LoFiScreenTest, TheCurveLiesAtThreeDecibelsDownAtTheCorner)
{
    Polyline points;
    // Heights are measured upwards from the bottom, with 0 dB at 90 % and -6 dB at 0. At the
    // corner the curve is 3.01 dB down: 0.9 * (1 - 3.01 / 6) = 0.4485, or 89.7 of 200. The x of a
    // point is its index, not its frequency.
    LoFiFilterScreen::BuildFilterCurve({100.0f, 1000.0f, 8000.0f}, 1000.0f, 200.0f, points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[1].y, 0.4485f * 200.0f, 0.01f);
    EXPECT_NEAR(points[0].y, 0.9f * 200.0f, 0.02f) << "near 0 dB a decade below: 90 % of the height";
    EXPECT_LT(points[2].y, 0.0f) << "more than 6 dB down lies below the bottom";
    EXPECT_EQ(points[2].x, 2.0f);

    auto* screen = LoFi();
    ASSERT_NE(screen, nullptr) << Error();
    // Gives the screen its display frequencies; the curves have one point for each, so the size
    // checks below depend on this call.
    screen->GetAnalysis().SetupAnalysis(48000.0f);
    ASSERT_FALSE(screen->GetPointFrequencies().empty());
    Set(*screen, 8, 1.0f);
    EXPECT_EQ(screen->GetPostFilterPoints().size(), screen->GetPointFrequencies().size());
    EXPECT_EQ(screen->GetPostFilterFill().size(), screen->GetPointFrequencies().size() + 3);
    EXPECT_FALSE(screen->IsNyquistShown());
    screen->timerCallback();
    EXPECT_TRUE(screen->IsNyquistShown()) << "from the first display points on";
}

TEST_F(LoFiScreenTest, DisplayModesOrderAndFadeTheCurves)
{
    const juce::uint8 a = 200;
    // The flag in a Stroke is true for the post-filter. The emphasised curve comes last at full
    // alpha, the other first: the pre-filter at a quarter (200 to 50) in modes 0 and 2, the
    // post-filter at half (200 to 100) in mode 1. A curve drawn alone is not faded.
    EXPECT_THAT(LoFiFilterScreen::PlanStrokes(0, true, true, a), ElementsAre(Stroke{false, 50}, Stroke{true, 200}));
    EXPECT_THAT(LoFiFilterScreen::PlanStrokes(2, true, true, a), ElementsAre(Stroke{false, 50}, Stroke{true, 200}));
    EXPECT_THAT(LoFiFilterScreen::PlanStrokes(1, true, true, a), ElementsAre(Stroke{true, 100}, Stroke{false, 200}));
    EXPECT_THAT(LoFiFilterScreen::PlanStrokes(1, false, true, a), ElementsAre(Stroke{true, 200}));
    EXPECT_TRUE(LoFiFilterScreen::PlanStrokes(1, false, false, a).empty());

    auto* screen = LoFi();
    ASSERT_NE(screen, nullptr) << Error();
    Set(*screen, 8, 1.0f);
    Set(*screen, 6, 1.0f);
    CallSlot(*screen, "SetDisplayMode", "pre-filter");
    // The full alpha is 255 here, and its half, 127.5, appears as 128.
    EXPECT_THAT(screen->GetPublishedStrokes(), ElementsAre(Stroke{true, 128}, Stroke{false, 255}));
    Set(*screen, 8, 0.0f);
    EXPECT_THAT(screen->GetPublishedStrokes(), ElementsAre(Stroke{false, 255})) << "the post-filter goes at once";
}

TEST_F(LoFiScreenTest, IdleReturnsToModeZeroAfterThreeHundredMilliseconds)
{
    auto* screen = LoFi();
    ASSERT_NE(screen, nullptr) << Error();
    CallSlot(*screen, "SetDisplayMode", "post-filter");
    EXPECT_EQ(screen->GetDisplayMode(), 2);
    // "idle" starts the wait and leaves mode 2 in place; the timer callback makes the change once
    // 300 ms have passed, with exactly 300 ms already counting.
    CallSlot(*screen, "SetDisplayMode", "idle");
    now += 299'000'000;
    screen->timerCallback();
    EXPECT_EQ(screen->GetDisplayMode(), 2);
    now += 1'000'000;
    screen->timerCallback();
    EXPECT_EQ(screen->GetDisplayMode(), 0);
    CallSlot(*screen, "SetDisplayMode", "other");
    EXPECT_EQ(screen->GetDisplayMode(), 0);
}

TEST_F(LoFiScreenTest, DragsMoveRateAndJitter)
{
    // Both values start in the middle, so a drag can move them either way without meeting a limit.
    generator.params[4].value = 0.5f;
    generator.params[5].value = 0.5f;
    auto* screen = LoFi();
    ASSERT_NE(screen, nullptr) << Error();
    screen->mouseDown(MouseAt(*screen, 100, 100, kLeft, 100, 100));
    // The first 20 pixels pass the threshold and lock the direction without moving the value. The
    // next 30 count, from y = 120 to 150: 30 / 750 = 0.04, so jitter falls from 0.5 to 0.46.
    screen->mouseDrag(MouseAt(*screen, 100, 120, kLeft, 100, 100));
    screen->mouseDrag(MouseAt(*screen, 100, 150, kLeft, 100, 100));
    EXPECT_NEAR(generator.Value(5), 0.5f - 30.0f / 750.0f, 1e-6f) << "jitter down";
    EXPECT_FLOAT_EQ(generator.Value(4), 0.5f);
    screen->mouseUp(MouseAt(*screen, 100, 150, kLeft, 100, 100));
    // One begin and one end for parameter 5 alone: the axis that is not locked opens no gesture.
    EXPECT_THAT(Gestures(generator.edits), ElementsAre("begin 5", "end 5"));

    screen->mouseDown(MouseAt(*screen, 100, 100, kLeft, 100, 100));
    // Ten pixels stay below the threshold. The move to x = 120 locks, and the 30 pixels from there
    // to 150 raise the rate to 0.54.
    screen->mouseDrag(MouseAt(*screen, 110, 100, kLeft, 100, 100));
    EXPECT_FALSE(screen->GetDrag().IsHorizontalLocked()) << "the threshold again after a release";
    screen->mouseDrag(MouseAt(*screen, 120, 100, kLeft, 100, 100));
    screen->mouseDrag(MouseAt(*screen, 150, 100, kLeft, 100, 100));
    EXPECT_NEAR(generator.Value(4), 0.5f + 30.0f / 750.0f, 1e-6f) << "rate";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

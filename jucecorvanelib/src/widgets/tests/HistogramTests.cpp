// The harmonic histogram built by the UI builder over recording
// controllers: its presets and restrictions through its slots, the mouse
// tools with synthesised events, the shift and discrete rotation, the
// animation ticked by hand, its drawing into an image, and its errors.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/Histogram.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using DeclarativeUI::Test::SlotFunctionCall;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Bar i is bound to parameter kFirstId + i, and Written subtracts it again to get back to bar
// indexes.
constexpr int kFirstId = 100;
// Both colours repeat the bg-color and fg-color that Build writes, and the drawing test computes
// its expected pixels from them.
const juce::Colour kBackground(0xFF000000u);
const juce::Colour kForeground(0xFFFFFFFFu);

/** Bars of 10 × 100 pixels: x = 10 i + 5 is the middle of bar i, y = 100 (1 − v) the value v. */
class HistogramTest : public UtilityBuildTest
{
protected:
    // A negative params binds one parameter to each bar. The result is also kept in the member
    // that the helpers below dereference, so a test must check it before using them.
    Histogram* Build(int bars = 8, const std::string& attributes = {}, int params = -1)
    {
        // The width follows the bar count, 80 pixels for 8 bars, which keeps each bar 10 pixels
        // wide and the test coordinates valid for any count.
        std::string xml = R"(<histogram title="W" x="0" y="0" w=")" + std::to_string(10 * bars) +
                          R"(" h="100" bg-color="FF000000" fg-color="FFFFFFFF" bars-count=")" +
                          std::to_string(bars) + R"(" )" + attributes + ">";
        for (int i = 0; i < (params < 0 ? bars : params); ++i)
        {
            // Creates the parameter at rest before the build, so every bar starts from 0.
            generator.params[kFirstId + i].value = 0.0f;
            xml += R"(<multiple_params param=")" + std::to_string(kFirstId + i) + R"("/>)";
        }
        histogram = BuildOne<Histogram>(xml + "</histogram>");
        return histogram;
    }
    // For slots without an argument; those taking an int are called through SlotFunctionCall
    // directly.
    void Slot(const std::string& name) { SlotFunctionCall<void()>(*histogram, name); }
    void Press(float x, float y, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        histogram->mouseDown(MouseAt(*histogram, x, y, mods));
    }
    // Sends the default modifiers of MouseAt, so a drag with the right button has to build its own
    // event.
    void DragTo(float x, float y) { histogram->mouseDrag(MouseAt(*histogram, x, y)); }
    void Release(float x, float y) { histogram->mouseUp(MouseAt(*histogram, x, y)); }
    // Plays a change coming from the model: the controller gets the value first, then the view is
    // told to read it.
    void Change(int bar, float value)
    {
        generator.params[kFirstId + bar].value = value;
        histogram->UpdateViewFromModel(kFirstId + bar);
    }
    /** The last value written to each bar's parameter. */
    std::map<int, float> Written() const
    {
        // Later writes to a bar replace earlier ones, and their order and notify flag are lost;
        // tests that need those look at generator.values.
        std::map<int, float> last;
        for (const auto& write : generator.values)
            last[write.paramId - kFirstId] = write.value;
        return last;
    }
    juce::Image Paint()
    {
        // The image starts out cleared, so the pixels checked later come from Draw alone.
        juce::Image image(juce::Image::ARGB, histogram->getWidth(), histogram->getHeight(), true);
        juce::Graphics g(image);
        histogram->Draw(g);
        return image;
    }

    Histogram* histogram = nullptr;
};

TEST_F(HistogramTest, PresetsFillTheSeriesOfTheClassicWaveformsAndWriteEveryBar)
{
    struct Case
    {
        std::string slot;
        std::vector<float> expected;
    };
    // With n = i + 1 for bar i, the sawtooth is 1/n, the square 1/n for odd n, and the triangle
    // 1/n² for odd n, so bar 6 holds 1/49 = 0.0204. The triangle's phases are 0.5 at n = 3 and n =
    // 7.
    const std::vector<Case> cases{
        {"SawtoothHarmonics", {1, 0.5f, 0.333f, 0.25f, 0.2f, 0.167f, 0.143f, 0.125f}},
        {"SquareHarmonics", {1, 0, 0.333f, 0, 0.2f, 0, 0.143f, 0}},
        {"TriangleHarmonics", {1, 0, 0.111f, 0, 0.04f, 0, 0.0204f, 0}},
        {"TrianglePhases", {0, 0, 0.5f, 0, 0, 0, 0.5f, 0}},
        {"SineHarmonics", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"Reset", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    ASSERT_NE(Build(), nullptr);
    // Mode 1 locks every second bar, yet each preset below must still write all eight.
    SlotFunctionCall<void(int)>(*histogram, "SwitchRestriction", 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slot);
        generator.values.clear();
        Slot(c.slot);
        // The expected values are rounded to about three decimals, and the tolerance covers that:
        // 1/3 differs from 0.333 by 0.00033.
        EXPECT_THAT(histogram->GetValues(), Pointwise(FloatNear(0.0005f), c.expected));
        ASSERT_EQ(generator.values.size(), 8u) << "locks do not apply to presets";
        for (std::size_t i = 0; i < 8; ++i)
        {
            EXPECT_EQ(generator.values[i].paramId, kFirstId + static_cast<int>(i));
            // An exact comparison: what is written must be the very value the view holds, not a
            // rounded one.
            EXPECT_EQ(generator.values[i].value, histogram->GetValues()[i]);
            EXPECT_TRUE(generator.values[i].notify);
        }
    }
}

TEST_F(HistogramTest, RestrictionsLeaveOnlyTheirFamilyEditable)
{
    struct Case
    {
        int mode;
        std::vector<int> editable;
    };
    // Read as harmonics i + 1, mode 3 leaves 1, 2, 4, 8 and 16, mode 4 leaves 3, 6 and 12, mode 1
    // the odd ones, mode 2 the even ones, and mode 7 locks none.
    const std::vector<Case> cases{{3, {0, 1, 3, 7, 15}},
                                  {4, {2, 5, 11}},
                                  {1, {0, 2, 4, 6, 8, 10, 12, 14}},
                                  {2, {1, 3, 5, 7, 9, 11, 13, 15}},
                                  {7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}};
    ASSERT_NE(Build(16), nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        SlotFunctionCall<void(int)>(*histogram, "SwitchRestriction", c.mode);
        std::vector<int> editable;
        for (int i = 0; i < 16; ++i)
            if (!histogram->IsLocked(i))
                editable.push_back(i);
        EXPECT_EQ(editable, c.editable);
    }
    // A locked bar does not follow the mouse.
    SlotFunctionCall<void(int)>(*histogram, "SwitchRestriction", 3);
    generator.values.clear();
    // x = 25 lies in bar 2, which mode 3 locks; x = 35 below lies in bar 3, which it leaves open,
    // and y = 0 asks for the full value 1.
    Press(25.0f, 0.0f);
    Release(25.0f, 0.0f);
    EXPECT_TRUE(generator.values.empty());
    Press(35.0f, 0.0f);
    EXPECT_EQ(Written(), (std::map<int, float>{{3, 1.0f}}));
}

TEST_F(HistogramTest, TheToolsDrawLinesRestAndScale)
{
    ASSERT_NE(Build(), nullptr);
    SlotFunctionCall<void(int)>(*histogram, "SwitchTool", Histogram::kLine);
    // From bar 2 at value 1 to bar 6 at value 0 there are four steps, so each bar along the line
    // drops by 0.25.
    Press(25.0f, 0.0f);
    DragTo(65.0f, 100.0f);
    Release(65.0f, 100.0f);
    EXPECT_THAT(histogram->GetValues(), Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0, 1, 0.75f, 0.5f, 0.25f, 0, 0}));
    EXPECT_FALSE(generator.values.back().notify) << "continuous bars write without notification";

    // Dragged back to the left, the range runs from the pointer to the press.
    SlotFunctionCall<void(int)>(*histogram, "SwitchTool", Histogram::kByModifier);
    // Under this tool the right button puts bars to rest. The drag covers bars 5 down to 2, the
    // ones the line left above zero, apart from bar 6 which already ended at 0.
    Press(55.0f, 50.0f, juce::ModifierKeys::rightButtonModifier);
    histogram->mouseDrag(MouseAt(*histogram, 25.0f, 50.0f, juce::ModifierKeys::rightButtonModifier));
    Release(25.0f, 50.0f);
    EXPECT_THAT(histogram->GetValues(), Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0}));

    // Two unequal bars show that scaling keeps their ratio.
    Change(0, 0.5f);
    Change(1, 0.2f);
    SlotFunctionCall<void(int)>(*histogram, "SwitchTool", Histogram::kScale);
    Press(5.0f, 50.0f);
    // The pointer rises from 0.5 to 0.7, and the gain of 0.2 becomes a factor of 1.2: 0.5 turns
    // into 0.6 and 0.2 into 0.24. Bars at 0 stay there.
    DragTo(5.0f, 30.0f);
    EXPECT_THAT(histogram->GetValues(),
                Pointwise(FloatNear(1e-6f), std::vector<float>{0.6f, 0.24f, 0, 0, 0, 0, 0, 0}));
    // A pointer far above the component asks for much more than 1, and the bar stops at its upper
    // limit.
    DragTo(5.0f, -200.0f);
    EXPECT_FLOAT_EQ(histogram->GetValues()[0], 1.0f) << "clamped, while the base keeps growing";
}

TEST_F(HistogramTest, ShiftAndDiscreteBarsWriteTheirRotatedValues)
{
    ASSERT_NE(Build(8, R"(shift="0.5")"), nullptr);
    // y = 70 puts the bar at 0.3 in the view, while the parameter gets 0.3 + 0.5 = 0.8.
    Press(5.0f, 70.0f);
    EXPECT_THAT(Written(), ElementsAre(std::pair<const int, float>(0, 0.8f)));
    EXPECT_NEAR(histogram->GetValues()[0], 0.3f, 1e-6);
    // Coming from the model the shift is taken off again. 0.5 may then mean 0 or 1, and the bar's
    // previous position decides: from 0 it stays at 0, from 0.8 it goes to 1. In between, 0.3 −
    // 0.5 = −0.2 wraps to 0.8.
    Change(1, 0.5f);
    EXPECT_FLOAT_EQ(histogram->GetValues()[1], 0.0f) << "wraps from a bar at rest";
    Change(1, 0.3f);
    EXPECT_FLOAT_EQ(histogram->GetValues()[1], 0.8f);
    Change(1, 0.5f);
    EXPECT_FLOAT_EQ(histogram->GetValues()[1], 1.0f) << "a bar at the top does not wrap to the bottom";

    struct Case
    {
        int values;
        float pointer;
        float expected;
    };
    // The pointer picks one of equally wide steps, which is then rotated by half the count,
    // rounded down. With 4 values, 0.3 falls in step 1, moves on by 2 to step 3 and is written as
    // 1.0; 0.8 falls in step 3 and wraps to step 1, written as 1/3. With 3 values, 0.5 moves from
    // step 1 to step 2.
    for (const Case& c : {Case{4, 0.3f, 1.0f}, Case{3, 0.5f, 1.0f}, Case{4, 0.8f, 1.0f / 3.0f}})
    {
        SCOPED_TRACE(c.values);
        // Every case reuses the same ids, so the item list of the case before has to go.
        generator.params.clear();
        ASSERT_NE(Build(), nullptr);
        // Set after the build, so the bar has to look up its number of values later than its
        // construction.
        generator.params[kFirstId].items = std::vector<std::string>(static_cast<std::size_t>(c.values), "v");
        generator.values.clear();
        Press(5.0f, 100.0f * (1.0f - c.pointer));
        ASSERT_EQ(generator.values.size(), 1u);
        EXPECT_NEAR(generator.values[0].value, c.expected, 1e-6);
        // Discrete bars notify on a write, unlike the continuous bars in the tool test.
        EXPECT_TRUE(generator.values[0].notify);
    }
}

TEST_F(HistogramTest, AnimationGrowsEveryBarFromRestAndEndsOnItsEleventhTick)
{
    ASSERT_NE(Build(), nullptr);
    Change(0, 1.0f);
    Change(3, 0.4f);
    int triggered = 0;
    // Counts the starts of the animation, to show below that a call while it runs starts nothing.
    histogram->GetAnimationSignal().connect([&] { ++triggered; });
    Slot("Animate");
    EXPECT_EQ(triggered, 1);
    // The bars drop to rest at once, but their targets of 1.0 and 0.4 are kept and reached at the
    // end.
    EXPECT_THAT(histogram->GetValues(), Pointwise(FloatNear(0.0f), std::vector<float>(8, 0.0f)));
    ASSERT_TRUE(histogram->isTimerRunning());
    for (int tick = 0; tick < 10; ++tick)
    {
        histogram->timerCallback();
        Slot("Animate");
    }
    EXPECT_EQ(triggered, 1) << "ignored while it runs";
    EXPECT_TRUE(histogram->isTimerRunning());
    // After ten ticks the bar is close to its target but not on it; the eleventh sets the exact
    // value, which is why the comparisons after it need no tolerance.
    EXPECT_LT(histogram->GetValues()[0], 1.0f);
    EXPECT_GT(histogram->GetValues()[0], 0.99f);
    histogram->timerCallback();
    EXPECT_FALSE(histogram->isTimerRunning());
    EXPECT_EQ(histogram->GetValues()[0], 1.0f);
    EXPECT_EQ(histogram->GetValues()[3], 0.4f);

    // A change during the animation retargets it and restarts the step.
    Slot("Animate");
    histogram->timerCallback();
    histogram->timerCallback();
    Change(0, 0.5f);
    EXPECT_EQ(histogram->GetAnimationStep(), 0);
    // The retargeted animation is still running here, so it is stopped before the test ends.
    histogram->stopTimer();
}

TEST_F(HistogramTest, FeedbackModeDrawsOnlyMarkers)
{
    for (const bool feedback : {false, true})
    {
        SCOPED_TRACE(feedback);
        generator.params.clear();
        ASSERT_NE(Build(8, feedback ? R"(feedback-mode="1")" : ""), nullptr);
        Change(0, 0.5f);
        const juce::Image image = Paint();
        // The track is the foreground at alpha 26 of 255 laid over the background.
        const juce::Colour track = kBackground.overlaidWith(kForeground.withAlpha(static_cast<std::uint8_t>(26)));
        // At value 0.5 the top of bar 0 is at y = 50, so y = 20 is above the bar, y = 70 inside
        // it, and y = 47 just above its top, where only the marker reaches.
        EXPECT_EQ(image.getPixelAt(5, 20), feedback ? kBackground : track) << "the track";
        EXPECT_EQ(image.getPixelAt(5, 70), feedback ? kBackground : kForeground) << "the bar";
        EXPECT_EQ(image.getPixelAt(5, 47), feedback ? kForeground : track) << "the 4-pixel marker";
        // Bar 1 is at 0, so a foreground pixel in the bottom row can only be the base line.
        EXPECT_EQ(image.getPixelAt(15, 99), feedback ? kBackground : kForeground) << "the base line";
    }
}

TEST_F(HistogramTest, TheTooltipNamesTheHarmonicAndItsLevel)
{
    ASSERT_NE(Build(), nullptr);
    Change(2, 1.0f / 3.0f);
    // No button is down, so this is plain hovering. The pointer's height stands for 0.9, yet the
    // text gives the bar's own value, and it counts harmonics from 1, so bar 2 is number 3.
    histogram->mouseMove(MouseAt(*histogram, 25.0f, 10.0f, 0));
    EXPECT_EQ(histogram->GetTooltipSettings().text, "Harmonic 3 Level: 0.333");

    generator.params.clear();
    ASSERT_NE(Build(8, R"(tooltip-text="Phase")"), nullptr);
    // With a list of items the text shows the item instead of a number: 0.5 over three items is
    // the middle one.
    generator.params[kFirstId + 1].items = {"Off", "Half", "Full"};
    generator.params[kFirstId + 1].value = 0.5f;
    histogram->mouseMove(MouseAt(*histogram, 15.0f, 10.0f, 0));
    EXPECT_EQ(histogram->GetTooltipSettings().text, "Harmonic 2 Phase: Half");
}

TEST_F(HistogramTest, BadDeclarationsStopTheBuild)
{
    // Sixteen bars are declared but a single parameter is bound.
    EXPECT_EQ(BuildFailure(R"(<histogram title="W" x="0" y="0" w="160" h="100" bars-count="16" param="1"/>)"),
              "Histogram: The number of bars is different from the number of parameters");
    // Read whole, as every number of a GUI file: "0.5x" is no 0.5.
    const std::pair<std::string, std::string> shifts[] = {
        {"abc", "Unknown constant: abc"}, {"0.5x", "in expression:\n0.5x\n"}, {"1e99", "Unknown operator 'e'"}};
    for (const auto& [shift, message] : shifts)
    {
        SCOPED_TRACE(shift);
        std::string xml = R"(<histogram title="W" x="0" y="0" w="80" h="100" bars-count="1" shift=")" + shift +
                          R"("><multiple_params param="100"/></histogram>)";
        EXPECT_THAT(BuildFailure(xml), ::testing::HasSubstr(message));
    }
    // The one parameter would match a count of 1, so the build can only fail on the unread "x".
    EXPECT_THAT(BuildFailure(R"(<histogram title="W" x="0" y="0" w="80" h="100" bars-count="1x">)"
                             R"(<multiple_params param="100"/></histogram>)"),
                ::testing::HasSubstr("in expression:\n1x\n"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

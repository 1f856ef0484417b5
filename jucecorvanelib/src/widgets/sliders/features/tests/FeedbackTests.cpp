// The fed-back value: plain and data parameters, the history and its range,
// set-up errors, the assigned switch and the span.

#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Drives a recording slider from a parameter generator and checks what the feedback feature stores
// and draws. A test builds the slider from markup that names parameter 2 as the feedback, then
// moves that parameter or replaces its byte block, and reads back the recorded draw calls or the
// feature's history and range. The generator is shared by the whole test, so blocks set before the
// slider is built are the ones its set-up sees, and the passes of a loop share them.
class Feedback : public DisplayFeatureTest
{
protected:
    std::unique_ptr<ISlider> MakeFeedback(const std::string& attributes, const std::string& extra = "")
    {
        return MakeRecording("feedback", attributes, Multi(2, "feedback") + extra);
    }

    /** Puts the bytes into the feedback block and lets the slider follow. */
    void Feed(ISlider& slider, std::vector<std::uint8_t> bytes)
    {
        // The block has to be in place before the update, because the slider is told the parameter
        // id and not the new bytes.
        generator.blocks[2] = std::move(bytes);
        slider.UpdateViewFromModel(2);
    }
};

// The old marker needs a repaint as well as the new one, or it would stay on screen. With
// feedback-reverse both are mirrored: 0.3 and 0.31 become 0.7 and 0.69.
TEST_F(Feedback, PlainParameterRepaintsBothMarkersAndDrawsTheNewValue)
{
    struct Case
    {
        const char* attributes;
        float oldMarker;
        float marker;
    };
    for (const Case& c : {Case{"", 0.3f, 0.31f}, Case{"feedback-reverse=\"1\"", 0.7f, 0.69f}})
    {
        const auto slider = MakeFeedback(c.attributes);
        generator.Move(*slider, 2, 0.3f);
        // Drops the calls made so far, so the single repaint counted below belongs to the step
        // from 0.3 to 0.31.
        View(*slider).calls.clear();
        generator.Move(*slider, 2, 0.31f);
        const auto repaints = View(*slider).Calls("repaintMarkers");
        ASSERT_EQ(repaints.size(), 1u) << c.attributes;
        EXPECT_FLOAT_EQ(repaints[0].args[0], c.oldMarker) << c.attributes;
        EXPECT_FLOAT_EQ(repaints[0].args[1], c.marker) << c.attributes;
        const auto drawn = DrawCalls(*slider);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].what, "marker");
        EXPECT_FLOAT_EQ(drawn[0].args[0], c.marker) << c.attributes;
        EXPECT_EQ(drawn[0].args[1], 2.0f);
        EXPECT_EQ(drawn[0].colour, juce::Colour(0xFFFF0000u));
    }
}

// The eight bytes scale by 1/255 to 0, 1, 0.502, 0.251 and four times 0.502. They add up to 3.761,
// a mean of 0.4701; a smoothing window of 4 counts the last four and gives 0.502. Low and high
// come from all eight in both cases.
TEST_F(Feedback, ByteHistoryGivesLowHighAndSmoothedValueWithTheirPositions)
{
    struct Case
    {
        const char* attributes;
        float value;
    };
    for (const Case& c : {Case{"", 0.4701f}, Case{"feedback-smooth-window=\"4\"", 0.502f}})
    {
        generator.SetBlock(2, {0, 0, 0, 0});
        const auto slider =
            MakeFeedback(std::string("feedback-data-type=\"byte\" feedback-history-size=\"8\" ") + c.attributes);
        Feed(*slider, {0, 255, 128, 64});
        Feed(*slider, {128, 128, 128, 128});
        EXPECT_EQ(FeatureOf<WithFeedback>(*slider).GetHistory().size(), 8u);
        const SliderValueRange& range = FeatureOf<WithFeedback>(*slider).GetRange();
        EXPECT_FLOAT_EQ(range.from, 0.0f);
        EXPECT_FLOAT_EQ(range.to, 1.0f);
        EXPECT_NEAR(range.value, c.value, 1e-4f) << c.attributes;
        // The factors tell how old the extremes are: the low at index 0 of 8 gives 1/8, the high
        // at index 1 gives 2/8, so an older value has the smaller factor.
        EXPECT_FLOAT_EQ(range.startOpacityFactor, 0.125f);
        EXPECT_FLOAT_EQ(range.endOpacityFactor, 0.25f);
        const auto drawn = DrawCalls(*slider);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].what, "range");
        EXPECT_NEAR(drawn[0].args[2], c.value, 1e-4f);
    }
}

// A window longer than the history keeps its newest values only, and the
// history never drops more than it holds.
TEST_F(Feedback, WindowLongerThanTheHistoryKeepsItsNewestValues)
{
    generator.SetBlock(2, {1, 2, 3, 4, 5, 6, 7, 8});
    const auto slider = MakeFeedback(R"(feedback-data-type="byte" feedback-history-size="4")");
    Feed(*slider, {1, 2, 3, 4, 5, 6, 7, 8});
    // This feed alone is twice as long as the history. Of 9 to 16 the last four stay, and nothing
    // of the first feed survives.
    Feed(*slider, {9, 10, 11, 12, 13, 14, 15, 16});
    const auto& history = FeatureOf<WithFeedback>(*slider).GetHistory();
    ASSERT_EQ(history.size(), 4u);
    EXPECT_FLOAT_EQ(history.front(), 13.0f * 0.003921569f);
    EXPECT_FLOAT_EQ(history.back(), 16.0f * 0.003921569f);
}

TEST_F(Feedback, FloatWindowWithoutSizeTakesTheRestOfTheBlock)
{
    // The leading 0.9 lies in the four skipped bytes. It is the largest value, so reading it would
    // show in the upper end of the range.
    generator.SetBlock(2, DataGenerator::FloatBytes({0.9f, 0.1f, 0.2f, 0.3f}));
    const auto slider = MakeFeedback(R"(feedback-data-offset="4")");
    const WithFeedback& feedback = FeatureOf<WithFeedback>(*slider);
    // Sizes are in bytes: 16 minus the offset of 4 leaves 12, which is three floats. The history
    // takes the same size when none is given.
    EXPECT_EQ(feedback.GetDataSize(), 12u);
    EXPECT_EQ(feedback.GetHistorySize(), 12u);
    slider->UpdateViewFromModel(2);
    ASSERT_EQ(feedback.GetHistory().size(), 3u);
    EXPECT_FLOAT_EQ(feedback.GetHistory().front(), 0.1f);
    EXPECT_FLOAT_EQ(feedback.GetRange().to, 0.3f);
}

// The first case asks for bytes 8 to 16 of a block of 12, the second for six bytes where a float
// takes four, the third for an unknown type.
TEST_F(Feedback, SetUpErrorsNameTheComponent)
{
    struct Case
    {
        int blockSize;
        const char* attributes;
        const char* message;
    };
    const Case cases[] = {
        {12, R"(feedback-data-type="byte" feedback-data-offset="8" feedback-data-size="8")",
         "X: bad data size. Param has size 12, feedback-data-offset is 8, feedback-data-size is 8(total: 16)."},
        {16, R"(feedback-data-size="6")",
         "X: feedback-data-size must be a multiple of 4 for float data-type. Got 6 bytes."},
        {16, R"(feedback-data-type="int")", "X: feedback-data-type unknown: int"},
    };
    for (const Case& c : cases)
    {
        generator.SetBlock(2, std::vector<std::uint8_t>(static_cast<std::size_t>(c.blockSize)));
        EXPECT_EQ(ErrorOf(std::string("<slider view=\"") + kRecordingView + "\" type=\"feedback\" param=\"1\" " +
                          c.attributes + ">" + Multi(2, "feedback") + "</slider>"),
                  c.message);
    }
}

TEST_F(Feedback, AssignedParameterSwitchesTheFeedbackAndEmptiesTheHistory)
{
    const auto slider = MakeFeedback(R"(feedback-history-size="4")", Multi(3, "assigned"));
    generator.Move(*slider, 2, 0.4f);
    generator.Move(*slider, 2, 0.6f);
    WithFeedback& feedback = FeatureOf<WithFeedback>(*slider);
    ASSERT_EQ(feedback.GetHistory().size(), 2u);

    // Exactly 0.5 still counts as not assigned; the 0.51 further down is enough to switch the
    // feedback on.
    generator.Move(*slider, 3, 0.5f);
    EXPECT_FALSE(feedback.IsFeedbackShown());
    EXPECT_TRUE(feedback.GetHistory().empty());
    // -1 lies outside the 0 to 1 range and stands for having no value.
    EXPECT_EQ(feedback.GetRange().value, -1.0f);
    EXPECT_TRUE(DrawCalls(*slider).empty());
    generator.Move(*slider, 2, 0.7f);
    EXPECT_TRUE(feedback.GetHistory().empty()) << "a hidden feedback keeps no history";

    generator.Move(*slider, 3, 0.51f);
    EXPECT_TRUE(feedback.IsFeedbackShown());
}

TEST_F(Feedback, HideSliderIfNotAssignedHidesAndShowsTheSlider)
{
    const auto slider = MakeFeedback(R"(hide-slider-if-not-assigned="1")", Multi(3, "assigned"));
    slider->setVisible(true);
    generator.Move(*slider, 3, 0.0f);
    EXPECT_FALSE(slider->isVisible());
    generator.Move(*slider, 3, 1.0f);
    EXPECT_TRUE(slider->isVisible());
}

// The destination index picks the byte; an index past the block is "not
// assigned" and never read.
TEST_F(Feedback, AssignParameterAsDataReadsTheDestinationByteInsideTheBlock)
{
    struct Case
    {
        std::int64_t index;
        bool assigned;
    };
    for (const Case& c : {Case{2, true}, Case{1, false}, Case{9, false}})
    {
        generator.SetBlock(3, {0, 0, 1});
        const auto slider = MakeRecording("modulation", R"(use-assign-param-as-data="1")",
                                          Multi(2, "feedback") + Multi(3, "assigned") + Multi(4, "mod-amount"));
        auto& modulation = FeatureOf<WithModulationDisplay>(*slider);
        // The index is set before block 3 is reported, so the update looks at the chosen byte:
        // index 2 finds the 1, index 1 finds a 0, and index 9 lies past the three bytes.
        modulation.SetDestIndex(c.index);
        slider->UpdateViewFromModel(3);
        EXPECT_EQ(modulation.IsFeedbackShown(), c.assigned) << c.index;
    }
}

TEST_F(Feedback, DisplaySpanStartsAtTheMiddleOfABipolarView)
{
    const auto slider = MakeFeedback(R"(feedback-display-span="1")");
    // Set before the move, so the span for 0.8 starts at 0.5. Its second figure is the length 0.3,
    // not the end position.
    View(*slider).bipolar = true;
    generator.Move(*slider, 2, 0.8f);
    const auto drawn = DrawCalls(*slider);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].what, "span");
    EXPECT_FLOAT_EQ(drawn[0].args[0], 0.5f);
    EXPECT_NEAR(drawn[0].args[1], 0.3f, 1e-6f);
    EXPECT_EQ(drawn[0].args[2], 0.0f) << "one-sided";
}

TEST_F(Feedback, SmoothSpanAddsTheRangeFromTheOriginBelowTheSpan)
{
    generator.SetBlock(2, {0, 0});
    const auto slider = MakeFeedback(
        R"(feedback-data-type="byte" feedback-history-size="4" feedback-display-span="1" feedback-smooth-span="1")");
    // 51/255 is 0.2 and 255/255 is 1. Two of the four history places are filled, and the mean is
    // taken over those two: (0.2 + 1) / 2 = 0.6.
    Feed(*slider, {51, 255});
    const auto drawn = DrawCalls(*slider);
    ASSERT_EQ(drawn.size(), 2u);
    // The order matters: the range is drawn first so that the span lies on top. It starts at the
    // origin 0, not at the lowest value 0.2.
    EXPECT_EQ(drawn[0].what, "range");
    EXPECT_FLOAT_EQ(drawn[0].args[0], 0.0f) << "from the origin";
    EXPECT_FLOAT_EQ(drawn[0].args[1], 1.0f);
    EXPECT_EQ(drawn[1].what, "span");
    EXPECT_FLOAT_EQ(drawn[1].args[0], 0.0f);
    EXPECT_NEAR(drawn[1].args[1], 0.6f, 1e-5f) << "the mean of 0.2 and 1";
}

TEST_F(Feedback, FeedbackColourSlotRejectsATextWithoutHexDigits)
{
    const auto slider = MakeFeedback("");
    CallSlot<void(const std::string&)>(*slider, "SetFeedbackColor", std::string("FF00FF00"));
    EXPECT_EQ(FeatureOf<WithFeedback>(*slider).GetFeedbackColour(), juce::Colour(0xFF00FF00u));
    // The failed call must leave the colour as it was, so the green set above is expected again.
    EXPECT_THROW(CallSlot<void(const std::string&)>(*slider, "SetFeedbackColor", std::string("zz")),
                 std::invalid_argument);
    EXPECT_EQ(FeatureOf<WithFeedback>(*slider).GetFeedbackColour(), juce::Colour(0xFF00FF00u));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

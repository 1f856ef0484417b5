// The glide back to the default after a release, typed values of the text
// style and the double-click resets.
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/GeneralSliderTestSupport.h"
#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The timer's callback is called directly, so a test steps through the glide without waiting for
// real time.
class SliderResetTest : public GeneralSliderTest
{
protected:
    /** Ticks the glide to its end: the values written and the intervals asked. */
    std::vector<float> Glide(Slider& slider, std::vector<int>* intervals = nullptr)
    {
        std::vector<float> written;
        SliderTimerReset& timer = slider.GetTimerReset();
        // The limit of 20 ends the loop even if the glide does not stop its timer.
        for (int i = 0; i < 20 && timer.isTimerRunning(); ++i)
        {
            // The interval is read before the callback, which may set another one for the next
            // step or stop the timer.
            if (intervals != nullptr)
                intervals->push_back(timer.getTimerInterval());
            timer.timerCallback();
            written.push_back(generator.Value(1));
        }
        return written;
    }
    // A press and release at one point drag nothing; in these tests the release is what starts the
    // glide.
    static void Click(juce::Component& c, int mods = kLeft)
    {
        c.mouseDown(MouseAt(c, 20, 100, mods, 20, 100));
        c.mouseUp(MouseAt(c, 20, 100, mods, 20, 100));
    }
};

TEST_F(SliderResetTest, AReleaseGlidesBackToTheDefaultInEvenSteps)
{
    for (const char* reverse : {"0", "1"})
    {
        // The previous round ended at 0, so the value is put back to 1 for each direction.
        generator.params[1].value = 1.0f;
        generator.params[1].defaultValue = 0.0f;
        auto* slider = BuildOne<Slider>(
            "fader", std::string(R"(param="1" style="kVerticalBar" automatic-reset-ms="100" style-reverse=")") +
                         reverse + "\"");
        ASSERT_NE(slider, nullptr) << Error();
        Click(*slider);
        std::vector<int> intervals;
        const std::vector<float> written = Glide(*slider, &intervals);
        // 100 ms in intervals of 10 ms make ten steps of 0.1, from 0.9 down to 0. The reversed
        // slider writes the same parameter values.
        ASSERT_EQ(written.size(), 10u) << reverse;
        for (std::size_t i = 0; i + 1 < written.size(); ++i)
            EXPECT_NEAR(written[i], 0.9f - 0.1f * static_cast<float>(i), 1e-5f) << reverse << " step " << i;
        EXPECT_EQ(written.back(), 0.0f) << "exactly the default";
        EXPECT_EQ(intervals, std::vector<int>(10, 10));
    }
}

TEST_F(SliderResetTest, APressKeepsTheGlideAndANewReleaseRestartsIt)
{
    generator.params[1].value = 1.0f;
    auto* slider = BuildOne<Slider>("fader", R"(param="1" style="kVerticalBar" automatic-reset-ms="25")");
    ASSERT_NE(slider, nullptr) << Error();
    Click(*slider);
    SliderTimerReset& timer = slider->GetTimerReset();
    // 25 ms need three steps, so the first one takes a third off: 1 becomes 2/3.
    timer.timerCallback();
    EXPECT_NEAR(generator.Value(1), 2.0f / 3.0f, 1e-5f);
    slider->mouseDown(MouseAt(*slider, 20, 100, kLeft, 20, 100));
    EXPECT_TRUE(timer.isTimerRunning()) << "a press does not stop it";
    // The release begins a new glide of three steps from 2/3, so its first step gives 2/3 - 2/9 =
    // 4/9.
    slider->mouseUp(MouseAt(*slider, 20, 100, kLeft, 20, 100));
    std::vector<int> intervals;
    const std::vector<float> written = Glide(*slider, &intervals);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_NEAR(written[0], 4.0f / 9.0f, 1e-5f) << "from the new released value";
    EXPECT_EQ(written.back(), 0.0f);
    EXPECT_EQ(intervals, (std::vector<int>{10, 10, 5})) << "the last step takes what remains";
}

TEST_F(SliderResetTest, TypedValuesGoThroughTheMappingWhateverTheReversal)
{
    // The mapping spans 0 to 2, so a typed 0.5 is 0.25 for the parameter. Applying the reversal
    // too would give 0.75.
    generator.extras[1].mapping.SetRange(0.0f, 2.0f);
    auto* text = BuildOne<Slider>("knob", R"(param="1" style="kDraggableText" style-reverse="1" type-value="1")",
                                  60, 20);
    ASSERT_NE(text, nullptr) << Error();
    text->mouseDoubleClick(MouseAt(*text, 5, 5, kLeft));
    juce::TextEditor* editor = text->GetTextEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible()) << "type-value opens the editor";
    editor->setText("0.5");
    text->textEditorReturnKeyPressed(*editor);
    EXPECT_FLOAT_EQ(generator.Value(1), 0.25f);
    EXPECT_FALSE(editor->isVisible());

    // Only a text that is wholly a number a float holds is taken: "0.5x"
    // was once 0.5. The log says so; the host's output hears nothing.
    for (const char* typed : {"abc", "0.5x", "", "nan", "1e40"})
    {
        // The accepted value closed the editor, so it is shown again before the next text. 1e40 is
        // a number, but beyond the largest float.
        text->ShowTextEditor();
        editor->setText(typed);
        // A fresh sink per text keeps an earlier message from satisfying the check.
        Corvane::Test::CapturingLogSink log;
        ::testing::internal::CaptureStdout();
        text->textEditorReturnKeyPressed(*editor);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << typed;
        EXPECT_TRUE(log.Contains("\"" + std::string(typed) + "\" is not a number, the value stays")) << typed;
        EXPECT_EQ(generator.values.size(), 1u) << "nothing written for \"" << typed << "\"";
    }

    text->ShowTextEditor();
    // 1.9 lies in the mapped range, so it is Escape and not a refused number that keeps it from
    // being written.
    editor->setText("1.9");
    text->textEditorEscapeKeyPressed(*editor);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(generator.values.size(), 1u) << "Escape writes nothing";
}

TEST_F(SliderResetTest, TypedDiscreteValuesTakeTheOffsetOff)
{
    // Index i of eight items has the value i/7. The offset shows index 0 as 1, so a typed 3 is
    // index 2 and writes 2/7.
    generator.params[1] = Items(8);
    auto* text = BuildOne<Slider>("knob", R"(param="1" style="kDraggableText" discrete-value-offset="1")", 60, 20);
    ASSERT_NE(text, nullptr) << Error();
    EXPECT_EQ(text->GetValueText(), "1");
    text->ShowTextEditor();
    text->GetTextEditor()->setText("3");
    text->textEditorReturnKeyPressed(*text->GetTextEditor());
    EXPECT_FLOAT_EQ(generator.Value(1), 2.0f / 7.0f);
    EXPECT_EQ(text->GetValueText(), "3");
    EXPECT_EQ(text->GetText(), "2") << "the item's name shows";

    const std::size_t written = generator.values.size();
    for (const char* typed : {"5x", "4.5"})
    {
        text->ShowTextEditor();
        text->GetTextEditor()->setText(typed);
        Corvane::Test::CapturingLogSink log;
        ::testing::internal::CaptureStdout();
        text->textEditorReturnKeyPressed(*text->GetTextEditor());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << typed;
        EXPECT_TRUE(log.Contains("is not a whole number, the value stays")) << typed;
    }
    EXPECT_EQ(generator.values.size(), written) << "an index is a whole number";
}

TEST_F(SliderResetTest, DoubleClicksResetOrDropTheFineDigits)
{
    generator.params[1].value = 0.123f;
    generator.params[1].defaultValue = 0.5f;
    auto* slider = BuildOne<Slider>("fader", R"(param="1" style="kVerticalBar" mapping-precision="1"
                                                 mapping-precision-finetune="3")");
    ASSERT_NE(slider, nullptr) << Error();
    // With Ctrl only the digits past the coarse precision go: 0.123 becomes 0.1. Without it the
    // default 0.5 comes back.
    slider->mouseDoubleClick(MouseAt(*slider, 20, 100, kLeft | kCtrl));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.1f);
    slider->mouseDoubleClick(MouseAt(*slider, 20, 100, kLeft));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.5f);

    // The flag is set before the slider is built, and the recorded writes are cleared so that the
    // check sees this double click alone.
    generator.extras[1].resetable = false;
    generator.params[1].value = 0.3f;
    generator.values.clear();
    auto* fixed = BuildOne<Slider>("fader", R"(param="1" style="kVerticalBar")");
    ASSERT_NE(fixed, nullptr) << Error();
    fixed->mouseDoubleClick(MouseAt(*fixed, 20, 100, kLeft));
    EXPECT_TRUE(generator.values.empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

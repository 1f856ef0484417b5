// What each of the library's views brings into a composition: the state its
// attributes keep when the element gives none, the image views' first frame
// and repaints at creation, the digit view's strip state, and the text
// view's editor handlers and listener part.
#include "jucecorvanelib/src/widgets/sliders/tests/CompositionTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/CurveSlopeSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageTextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/SlidingKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftImageKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using ViewEntry = CompositionTest;

// Builds sliders from short XML elements and checks what each view leaves behind: member defaults,
// the chosen frame, repaint counts, editor behaviour and destruction. Make returns a slider to
// inspect; Probe is used where the test also reads the fixture's sight record, which holds the
// frame before the first update, the repaint count and the destroyed flag. The counting record
// holds the parameter values and the number of live bindings. Tests that depend on a value set it
// before building the slider, because the frame is chosen during creation.
std::uint32_t BitsOf(float value)
{
    std::uint32_t bits = 0;
    // Copying the bytes is the well-defined way to see a float's representation; reading it
    // through a cast pointer would break the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST_F(ViewEntry, AttributesTheElementLacksKeepTheStartingState)
{
    struct Case
    {
        std::string view;
        // Appended straight after param="1", so text that is not empty must bring its own leading
        // space.
        std::string attributes;
        std::function<void(ISlider&)> check;
    };
    // The thumb angle is compared by its bits, so even a neighbouring float fails; EXPECT_FLOAT_EQ
    // would accept a difference of a few units in the last place.
    const std::vector<Case> cases{
        {"slidingknob", "",
         [](ISlider& s) {
             auto& knob = dynamic_cast<SlidingKnob&>(s);
             EXPECT_EQ(BitsOf(knob.mThumbAngle), 0x3E20D97Cu) << "pi / 20";
             EXPECT_EQ(knob.mThumbPosition, SlidingKnob::kStandard);
         }},
        {"curveslopeslider", "",
         [](ISlider& s) {
             auto& curve = dynamic_cast<CurveSlopeSlider&>(s);
             EXPECT_TRUE(curve.mRising);
             EXPECT_FLOAT_EQ(curve.mMargin, 6.0f);
             EXPECT_FLOAT_EQ(curve.mCurveSize, 4.0f);
         }},
        {"softimageknob", ViewAttributes("softimageknob"),
         [](ISlider& s) {
             auto& knob = dynamic_cast<SoftImageKnob&>(s);
             EXPECT_EQ(knob.mBgImageColour.getARGB(), 0x00FFFFFFu);
             EXPECT_EQ(knob.mSpanHoverImageColour.getARGB(), 0x00FFFFFFu);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.view);
        const std::string open = "<" + c.view + " param=\"1\"" + c.attributes;
        c.check(*Make(open + "/>"));
        // Features beside the view change nothing of it.
        c.check(*Make(open + R"( type="magneticfader" fader-size="8"><zone val="0.5" size="0.1"/></)" + c.view + ">"));
    }
}

TEST_F(ViewEntry, TheStripViewChoosesItsFrameAtTheFirstModelUpdate)
{
    const std::string strip = Strip("knob_64.zstr", 64);
    Value(1, 0.5f);
    const auto knob = Probe("imageslider", "<imageslider param=\"1\" image=\"" + strip + "\"/>");
    EXPECT_EQ(sight.frameBeforeUpdate, 0) << "no frame chosen while the features read their attributes";
    // The count 64 comes from the file name, so 0.5 gives int(64 * 0.5) = 32, and frames are
    // numbered from 1. The starting frame 0 is never a computed result, so the first update always
    // counts as a change.
    EXPECT_EQ(dynamic_cast<ImageSlider&>(*knob).mCurrentFrame, 33);
    // The strip view repaints when its frame changes, not for the value alone.
    EXPECT_EQ(sight.repaints->count, 1);

    // Clears the first slider's record, so the counts below belong to the second one.
    sight = {};
    const auto none = Probe("imageslider", "<imageslider param=\"1\" image=\"" + strip + "\" image-nb=\"0\"/>");
    EXPECT_EQ(sight.frameBeforeUpdate, 0);
    EXPECT_EQ(dynamic_cast<ImageSlider&>(*none).mCurrentFrame, 1) << "a strip without frames shows frame 1";
    EXPECT_EQ(sight.repaints->count, 1);
}

TEST_F(ViewEntry, TheDigitViewKeepsTheStripViewsStartingStateAndRepaintsForEveryUpdate)
{
    const std::string digits = Strip("d.zstr", 13);
    const std::string hover = Strip("h.zstr", 13);
    const std::string marker = Strip("m_4.zstr", 4);
    Value(1, 0.5f);
    const auto slider = Probe("imagetextslider", "<imagetextslider param=\"1\" image=\"" + digits +
                                                     "\" image-nb=\"13\" hover-image=\"" + hover +
                                                     "\" marker-image=\"" + marker +
                                                     "\" image-mapping-table=\"0, 0.5, 1\"/>");
    const auto& view = dynamic_cast<ImageTextSlider&>(*slider);
    // The element supplies a count, a hover strip, a marker strip and a table, yet the expected
    // values are ImageSlider's member initialisers.
    EXPECT_EQ(view.mFrameCount, 1);
    EXPECT_FALSE(view.mHasHoverImage);
    EXPECT_EQ(view.mMarkerFrameCount, 0);
    EXPECT_EQ(view.mFrameTable, nullptr);
    EXPECT_EQ(view.mCurrentFrame, 0) << "the digit view never chooses a frame";

    EXPECT_EQ(sight.repaints->count, 1);
    // No value is written between creation and this call, so the second repaint cannot come from a
    // change.
    slider->UpdateViewFromModel(1);
    EXPECT_EQ(sight.repaints->count, 2) << "the digits may change with the value unchanged";
    slider->UpdateViewFromModel(2);
    EXPECT_EQ(sight.repaints->count, 2) << "not the painted parameter";
}

TEST_F(ViewEntry, EscapeAndLeavingTheEditorCloseItAlike)
{
    const std::vector<std::pair<const char*, void (TextSlider::*)(juce::TextEditor&)>> handlers{
        {"escape", &TextSlider::textEditorEscapeKeyPressed},
        {"focus lost", &TextSlider::textEditorFocusLost},
    };
    for (const auto& [what, handler] : handlers)
    {
        SCOPED_TRACE(what);
        Value(1, 0.5f);
        const auto made = Make(R"(<textslider param="1" type="fader" fader-size="8"/>)", 100, 20);
        auto& slider = dynamic_cast<TextSlider&>(*made);
        slider.SetEditorOpen(true);
        // Without this check the test could pass with an editor that never opened.
        ASSERT_TRUE(slider.GetEditor().isVisible());
        // The false argument suppresses the text-change message, so the handler alone decides what
        // happens to the typed text.
        slider.GetEditor().setText("0.9", false);
        (slider.*handler)(slider.GetEditor());
        EXPECT_FALSE(slider.GetEditor().isVisible());
        EXPECT_FLOAT_EQ(counting.params[1].value, 0.5f) << "the typed value is dropped";
    }
}

TEST_F(ViewEntry, DeletingTheTextViewThroughItsListenerPartRunsTheWholeDestructor)
{
    auto slider = Probe("textslider", R"(<textslider param="1"><multiple_params param="2" title="b"/></textslider>)");
    ASSERT_EQ(counting.live, 2);
    // Taken before release(), after which the owner is null and can no longer be dereferenced.
    juce::TextEditor::Listener* listener = &dynamic_cast<TextSlider&>(*slider);
    // Gives up ownership first; otherwise the owner would delete the object a second time at the
    // end of the test.
    slider.release();
    delete listener;
    EXPECT_TRUE(sight.destroyed) << "the composition's features";
    EXPECT_EQ(counting.live, 0) << "the slider base's parameter bindings";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

// The fader: its set-up and image checks, drawing, hit test, jump, drag
// sensitivity, popup, slots and the auto-fold animation.

#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFoldFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/FeatureTestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using Corvane::JuceCorvaneLib::Test::PngBytes;

// The pixel value that the attribute fader-color="red" paints when fully opaque.
const juce::Colour kRed(0xFFFF0000u);

// Adds image files and a default red fader to the slider fixture. Sliders of one test share the
// generator, so a value that one of them changes is seen by the others.
class FaderTest : public FeatureTest
{
protected:
    std::string Png(const std::string& name, int w, int h, juce::Colour colour = juce::Colour(0xFF00FF00u))
    {
        // A single-colour image, so any pixel inside the drawn handle identifies which file was
        // used. The returned text goes straight into an image attribute.
        return folder.WriteFile(name, PngBytes(colour, w, h));
    }

    /** A vertical 20 x 200 fader of size 10 at 0.5 with extra attributes. */
    std::unique_ptr<ISlider> Red(const std::string& extra = {})
    {
        // Set before Make so the slider starts at 0.5. As the parameter is shared, calling Red
        // again in the same test also puts the value back to 0.5. On a height of 200 the handle
        // then covers about y 95 to 105.
        generator.params[1].value = 0.5f;
        return Make(R"(<slider param="1" type="fader" fader-size="10" fader-color="red" )" + extra + "/>");
    }

    // Image files exist as long as the fixture does, which outlasts the sliders that tests hold as
    // locals.
    Corvane::Test::TempFolder folder;
};

// Each row breaks one rule and is pasted into the same element, so the full message shows which
// check fired.
TEST_F(FaderTest, SetUpErrors)
{
    const std::string main = Png("m.png", 10, 30);
    // Same width as the main image but 20 high instead of 30, which triggers the size mismatch.
    // The rows without a main image use this real file too, so that they can't fail merely because
    // a file is missing.
    const std::string shortHover = Png("h.png", 10, 20);
    const struct
    {
        std::string attributes;
        std::string message;
    } cases[] = {
        {"", "Fader X needs a fader-image or a fader-size"},
        {R"(fader-image="nope.png")", "Fader image nope.png doesn't exist."},
        {R"(fader-size="10" fader-image-hover=")" + shortHover + "\"",
         "Fader X needs a fader-image to have a fader-image-hover"},
        {R"(fader-size="10" fader-image-disabled=")" + shortHover + "\"",
         "Fader X needs a fader-image to have a fader-image-disabled"},
        {"fader-image=\"" + main + "\" fader-image-hover=\"" + shortHover + "\"",
         "The sizes of images fader-image and fader-image-hover do not match"},
        {R"(fader-size="10" fader-with-text="1" fader-with-static-text="1")",
         "X: cannot have both fader-display-text and fader-display-static-text."},
        {R"(fader-size="10" fader-shape="oval")", "X: Fader shape oval doesn't exist."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(R"(<slider param="1" type="fader" )" + c.attributes + "/>"), c.message) << c.attributes;
}

TEST_F(FaderTest, SettingsReadAtSetUp)
{
    // The sides differ on purpose: the fader size is the image's extent along the direction of
    // travel, 30 when vertical and 16 when horizontal.
    const std::string image = Png("f.png", 16, 30);
    EXPECT_FLOAT_EQ(FeatureOf<WithFader>(*Make("<slider param=\"1\" type=\"fader\" fader-image=\"" + image + "\"/>"))
                        .mFaderSize,
                    30.0f);
    EXPECT_FLOAT_EQ(FeatureOf<WithFader>(*Make("<slider param=\"1\" type=\"fader\" horizontal=\"1\" fader-image=\""
                                               + image + "\"/>"))
                        .mFaderSize,
                    16.0f);

    // Giving a glow size is enough to turn the glow on; an explicit false wins but keeps the size
    // that was read. With neither attribute the glow is off and its size is 17.
    const struct
    {
        const char* attributes;
        bool glow;
        float size;
    } glows[] = {{R"(fader-glow-size="5")", true, 5.0f},
                 {R"(fader-glow-size="5" fader-glow="false")", false, 5.0f},
                 {"", false, 17.0f}};
    for (const auto& c : glows)
    {
        const auto slider = Make(std::string(R"(<slider param="1" type="fader" fader-size="10" )") + c.attributes + "/>");
        EXPECT_EQ(FeatureOf<WithFader>(*slider).mGlow, c.glow) << c.attributes;
        EXPECT_FLOAT_EQ(FeatureOf<WithFader>(*slider).mGlowSize, c.size) << c.attributes;
    }

    EXPECT_EQ(Make(R"(<slider param="1" type="fader" fader-size="10"/>)")->mDragReleasePos,
              static_cast<int>(DragReleasePos::Value));
    // An automatic reset changes the default release position from Value to Middle.
    EXPECT_EQ(Make(R"(<slider param="1" type="fader" fader-size="10" automatic-reset-ms="100"/>)")->mDragReleasePos,
              static_cast<int>(DragReleasePos::Middle));
    // A negative padding is clamped to 0 rather than kept or reported.
    EXPECT_EQ(FeatureOf<WithFader>(*Make(R"(<slider param="1" type="fader" fader-size="10" fader-padding-width="-3"/>)"))
                  .mPaddingWidth,
              0);
}

TEST_F(FaderTest, ForcedReleasePositionHoldsOnlyBetweenPressAndRelease)
{
    const auto slider = Red(R"(drag-release-pos="click" fader-force-drag-release-pos="1")");
    EXPECT_EQ(slider->mDragReleasePos, static_cast<int>(DragReleasePos::Click));
    // Presses the middle of the handle at 0.5, so no jump gets in the way. The forced position
    // replaces Click for the gesture only, and the release must bring Click back.
    slider->mouseDown(At(*slider, 10, 100));
    EXPECT_EQ(slider->mDragReleasePos, static_cast<int>(DragReleasePos::Value));
    slider->mouseUp(At(*slider, 10, 100));
    EXPECT_EQ(slider->mDragReleasePos, static_cast<int>(DragReleasePos::Click));
}

TEST_F(FaderTest, TheHandleIsDrawnAtTheValueInsideItsPadding)
{
    const juce::Image plain = Paint(*Red());
    EXPECT_EQ(plain.getPixelAt(10, 100), kRed);
    // Paint starts from a cleared image, so zero alpha means that nothing was drawn there.
    EXPECT_EQ(plain.getPixelAt(10, 50).getAlpha(), 0);
    const juce::Image padded = Paint(*Red(R"(fader-padding-width="3")"));
    // Column 1 lies inside the three pixels of padding, while the centre of the handle is still
    // painted.
    EXPECT_EQ(padded.getPixelAt(1, 100).getAlpha(), 0);
    EXPECT_EQ(padded.getPixelAt(10, 100), kRed);

    generator.params[1].value = 0.5f;
    // With neither a colour nor an image the handle draws nothing, and with the hit test on it
    // can't be hit either.
    const auto invisible = Make(R"(<slider param="1" type="fader" fader-size="10" enable-hit-test="1"/>)");
    const juce::Image nothing = Paint(*invisible);
    // Steps of 5 are finer than the handle's 10 pixels, so a handle drawn at any height would be
    // caught.
    for (int y = 0; y < 200; y += 5)
    {
        EXPECT_EQ(nothing.getPixelAt(10, y).getAlpha(), 0) << y;
        EXPECT_FALSE(invisible->hitTest(10, y)) << y;
    }
}

TEST_F(FaderTest, HitBoxFollowsTheExpandedHandle)
{
    // Expanding 95 to 105 by 4 gives about 91 to 109, so 94 hits only thanks to the expansion and
    // 110 just misses.
    const auto slider = Red(R"(enable-hit-test="1" fader-hit-box-expand="4")");
    EXPECT_TRUE(slider->hitTest(10, 94));
    EXPECT_FALSE(slider->hitTest(10, 110));
    EXPECT_TRUE(Red()->hitTest(10, 10)) << "without enable-hit-test the whole slider answers";
}

TEST_F(FaderTest, APressBesideTheHandleJumpsThere)
{
    const auto slider = Red();
    int id = 1;
    // True means the press was taken as a jump. Position 50 of 200, counted from the bottom, is
    // 150 / 200 = 0.75.
    EXPECT_TRUE(slider->ComposedHandleMouseEvent(ISlider::kPress, At(*slider, 10, 50), id));
    // The jump has to open a host gesture, and exactly one.
    EXPECT_EQ(generator.begins, 1);
    EXPECT_FLOAT_EQ(generator.Value(1), 0.75f);

    // Puts the handle back under y 100, so the next press lands on it and is left to the normal
    // drag.
    generator.params[1].value = 0.5f;
    EXPECT_FALSE(slider->ComposedHandleMouseEvent(ISlider::kPress, At(*slider, 10, 100), id)) << "on the handle";

    // A whole gesture: the drag after the jump starts from the jumped value.
    const auto dragged = Red(R"(unbounded-drag="0")");
    // This first gesture leaves an earlier drag start behind; the second one must not continue
    // from it.
    dragged->mouseDown(At(*dragged, 10, 100));
    dragged->mouseDrag(At(*dragged, 10, 90));
    dragged->mouseUp(At(*dragged, 10, 90));
    generator.params[1].value = 0.5f;
    // The value is back at 0.5, so y 20 is beside the handle and jumps to 180 / 200 = 0.9.
    dragged->mouseDown(At(*dragged, 10, 20));
    EXPECT_NEAR(generator.Value(1), 0.9f, 1e-6f);
    dragged->mouseDrag(At(*dragged, 10, 20));
    dragged->mouseDrag(At(*dragged, 10, 10));
    // Moving up 10 of 200 pixels is worth 0.05 at full rate, so the value must end between 0.9 and
    // 0.95. A drag that still counted from 0.5 would drop below 0.9.
    EXPECT_GT(generator.Value(1), 0.9f);
    EXPECT_LT(generator.Value(1), 0.95f);
    dragged->mouseUp(At(*dragged, 10, 10));

    const auto fixed = Red(R"(jump-to-mouse="false")");
    EXPECT_FALSE(fixed->ComposedHandleMouseEvent(ISlider::kPress, At(*fixed, 10, 50), id));

    const auto assigned = Red();
    assigned->GetMidiAssignable(1).SetAssignable(0, true);
    // While a MIDI assignment is active on the parameter, a press that would otherwise jump is
    // declined and the value stays at the 0.5 set by Red.
    assigned->GetMidiAssignable(1).SetAssignActive(0, 0, true);
    EXPECT_FALSE(assigned->ComposedHandleMouseEvent(ISlider::kPress, At(*assigned, 10, 50), id));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.5f);
}

TEST_F(FaderTest, DiscreteVerticalDragsFollowTheHeight)
{
    // Items are given before the slider is built; five of them make the parameter discrete.
    generator.SetDiscrete(1, 5);
    const auto slider = Red();
    auto& f = FeatureOf<WithFader>(*slider);
    EXPECT_FLOAT_EQ(f.GetDragSensitivity(At(*slider, 0, 0), 1), 0.0025f);
    // Ctrl, a horizontal slider and follow-mouse each switch the height-based figure off, and all
    // of them fall back to the same 1000.
    EXPECT_FLOAT_EQ(f.GetDragSensitivity(At(*slider, 0, 0, juce::ModifierKeys::ctrlModifier), 1), 1000.0f);
    for (const char* extra : {R"(horizontal="1")", R"(follow-mouse="1")"})
    {
        const auto other = Red(extra);
        EXPECT_FLOAT_EQ(FeatureOf<WithFader>(*other).GetDragSensitivity(At(*other, 0, 0), 1), 1000.0f) << extra;
    }
    // The same feature object now answers differently without a rebuild, so the item count is read
    // at each call, not cached at set-up.
    generator.SetDiscrete(1, 0);
    EXPECT_FLOAT_EQ(f.GetDragSensitivity(At(*slider, 0, 0), 1), 1000.0f) << "continuous";
}

TEST_F(FaderTest, PopupFollowsTheHandle)
{
    // With tracking on, the popup sits at the right edge, x 20, level with the handle's centre at
    // y 100.
    EXPECT_EQ(Red(R"(fader-tooltip-tracking="1")")->GetPopupPosition(), juce::Point<int>(20, 100));
    EXPECT_NE(Red()->GetPopupPosition(), juce::Point<int>(20, 100));
}

TEST_F(FaderTest, ShadowDarkensJustOutsideTheHandle)
{
    const juce::Image image = Paint(*Red(R"(fader-shadow-size="4")"));
    // The handle starts near y 95. Row 93 lies two pixels outside it, within the shadow's 4, while
    // row 60 is well beyond its reach.
    EXPECT_EQ(image.getPixelAt(10, 100), kRed);
    EXPECT_GT(image.getPixelAt(10, 93).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(10, 93).getRed(), 0) << "black, not the handle";
    EXPECT_EQ(image.getPixelAt(10, 60).getAlpha(), 0);
    EXPECT_EQ(Paint(*Red()).getPixelAt(10, 93).getAlpha(), 0);
}

TEST_F(FaderTest, HoverOnlyArrowsAppearWhileHovered)
{
    // Takes the first installed font so that the test names none; the machine must have at least
    // one.
    const std::string font = ZFont::GetInstance().GetSystemFonts().front();
    const auto slider = Red(R"(fader-display-arrows-hover-only="1" fader-arrows-size="12" fader-arrows-font=")" + font
                            + R"(" fader-arrow-next-icon="^" fader-arrow-prev-icon="v")");
    // Widened from 20 to 40 to give the arrow glyphs more room.
    slider->setBounds(0, 0, 40, 200);
    // Counts painted pixels in rows 70 to 94, which end above the handle, so the handle itself
    // never adds to the count.
    const auto inkAbove = [&](const juce::Image& image) {
        int ink = 0;
        for (int y = 70; y < 95; ++y)
            for (int x = 0; x < 40; ++x)
                ink += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        return ink;
    };
    EXPECT_EQ(inkAbove(Paint(*slider)), 0);
    // Hover is switched on through the named slot, since no real pointer exists here.
    CallSlot<void(int)>(*slider, "SimulateMouseHover", 1);
    EXPECT_GT(inkAbove(Paint(*slider)), 0);
}

TEST_F(FaderTest, DisabledImageReplacesTheHandle)
{
    const std::string main = Png("m.png", 20, 10, juce::Colour(0xFF00FF00u));
    const std::string off = Png("d.png", 20, 10, juce::Colour(0xFF0000FFu));
    generator.params[1].value = 0.5f;
    const auto slider = Make("<slider param=\"1\" type=\"fader\" fader-image=\"" + main + "\" fader-image-disabled=\""
                             + off + "\"/>");
    EXPECT_EQ(Paint(*slider).getPixelAt(10, 100), juce::Colour(0xFF00FF00u));
    // Nothing is rebuilt between the two paints, so the image has to be chosen while drawing.
    slider->setEnabled(false);
    EXPECT_EQ(Paint(*slider).getPixelAt(10, 100), juce::Colour(0xFF0000FFu));
}

TEST_F(FaderTest, ColourSlotsKeepTheColourOnBadText)
{
    const auto slider = Red();
    auto& fader = FeatureOf<WithFader>(*slider);
    Signals source;
    boost::signals2::signal<void(const std::string&)> text;
    source.RegisterSignal("Text", &text);
    ASSERT_TRUE(SignalConnector(&source, slider.get()).Connect("Text", "SetFaderColor"));
    // Eight hex digits are read as alpha, red, green, blue: here opaque green.
    text("ff00ff00");
    EXPECT_EQ(fader.mFaderColor, juce::Colour(0xFF00FF00u));
    // Created after the good text, so the count of 1 below belongs to the bad text alone.
    Corvane::Test::CapturingLogSink log;
    text("zz");
    EXPECT_EQ(fader.mFaderColor, juce::Colour(0xFF00FF00u));
    EXPECT_EQ(log.Count(), 1);
    EXPECT_TRUE(log.Contains("SetFaderColor"));
}

TEST_F(FaderTest, FailingImageSlotLeavesTheImageTable)
{
    const std::string main = Png("m.png", 10, 30);
    const std::string other = Png("o.png", 10, 20);
    const auto slider = Make("<slider param=\"1\" type=\"fader\" fader-image=\"" + main + "\"/>");
    // Read before either failure, to compare with the table afterwards.
    const std::string stored = slider->GetImageName(WithFader::kImageKey);
    SignalSlotEntry entry;
    ASSERT_TRUE(slider->GetSlot("SetFaderImageHover", entry));
    // Calls the slot function directly so that the exception reaches MessageOf. The check has to
    // fail before the hover image is entered in the table, or the slider would keep a pair of
    // unequal sizes.
    EXPECT_EQ(Corvane::Test::MessageOf(
                  [&] { SignalConnector::SlotFunction<void(const std::string&)>(entry)(other); }),
              "The sizes of images fader-image and fader-image-hover do not match");
    EXPECT_FALSE(slider->HasImage(WithFader::kHoverImageKey));
    ASSERT_TRUE(slider->GetSlot("SetFaderImage", entry));
    EXPECT_EQ(Corvane::Test::MessageOf(
                  [&] { SignalConnector::SlotFunction<void(const std::string&)>(entry)("nope.png"); }),
              "Fader image nope.png doesn't exist.");
    EXPECT_EQ(slider->GetImageName(WithFader::kImageKey), stored);
}

// Drives the animation without waiting: the clock is a local variable in nanoseconds, and the
// timer callback is called by hand after each change.
TEST_F(FaderTest, AutoFoldEasesThePaddingWithTheInjectedClock)
{
    std::int64_t now = 0;
    const auto make = [&](const std::string& duration) {
        auto slider = Make(R"(<slider param="1" type="autofold" fader-size="10" fader-padding-height="10" )"
                           + duration + "/>");
        // The clock captures now by reference, so now must be declared before the sliders and
        // outlive them.
        FeatureOf<WithAutoFoldFader>(*slider).SetClock([&now] { return now; });
        return slider;
    };
    const auto slider = make("");
    auto& fold = FeatureOf<WithAutoFoldFader>(*slider);
    // The snippet asks for a padding of 10, but the field holds the current, animated value, which
    // starts folded.
    EXPECT_EQ(fold.mPaddingHeight, 0) << "folded after set-up";
    fold.mMouseListener.mouseEnter(At(*slider, 10, 10));
    EXPECT_TRUE(fold.GetFoldTimer().isTimerRunning());
    // The middle of the movement comes at 250 ms. A quarter of the time span yields 1 of 10 where
    // a linear course would yield 2.5, so the start is eased.
    const struct
    {
        std::int64_t ms;
        int padding;
    } steps[] = {{125, 1}, {250, 5}, {501, 10}};
    for (const auto& step : steps)
    {
        now = step.ms * 1000000;
        fold.GetFoldTimer().timerCallback();
        EXPECT_EQ(fold.mPaddingHeight, step.padding) << step.ms;
    }
    // The callback stops the timer itself once the full padding is reached.
    EXPECT_FALSE(fold.GetFoldTimer().isTimerRunning());

    // Starts the way back at one second rather than zero, so that elapsed time has to be counted
    // from the exit. The product is computed as int, and 1000000000 still fits.
    now = 1000 * 1000000;
    fold.mMouseListener.mouseExit(At(*slider, 10, 10));
    // At 125 ms 8 is left, not 9: the whole-pixel steps back aren't the exact mirror of those
    // above.
    for (const auto& step : {std::pair<std::int64_t, int>{125, 8}, {250, 5}, {501, 0}})
    {
        now = (1000 + step.first) * 1000000;
        fold.GetFoldTimer().timerCallback();
        EXPECT_EQ(fold.mPaddingHeight, step.second) << step.first;
    }

    // With a duration of zero the first callback must finish the move, although the clock hasn't
    // advanced since the mouse entered.
    const auto instant = make(R"(fold-animation-duration-ms="0")");
    auto& quick = FeatureOf<WithAutoFoldFader>(*instant);
    quick.OnMouseEnter();
    quick.GetFoldTimer().timerCallback();
    EXPECT_EQ(quick.mPaddingHeight, 10);
    EXPECT_FALSE(quick.GetFoldTimer().isTimerRunning());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

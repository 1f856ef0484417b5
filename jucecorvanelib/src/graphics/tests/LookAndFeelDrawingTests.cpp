// What the look and feel draws, painted into images without a display and
// probed by pixels, by reference drawings of the expected shapes, or by a
// graphics context that records the fills and glyphs it is asked for.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The tests call the drawing methods of a BaseLookAndFeel directly and compare the outcome with
// geometry worked out by hand. A Canvas answers questions about pixels and the painted area, while
// a RecordingContext keeps the glyphs and path fills, for cases where antialiasing would blur a
// pixel check. Apply reads extra entries into the same look and feel, so several tests first check
// the built-in settings and then the changed ones. Such changes last until the end of the test,
// which makes the order of the steps inside a test matter.
void Apply(BaseLookAndFeel& lookAndFeel, const std::string& entries)
{
    TableShared context;
    XmlText xml("<lookandfeel>" + entries + "</lookandfeel>");
    lookAndFeel.ReadLookAndFeelNode(&xml.Root(), context);
}

::testing::AssertionResult SameImage(const juce::Image& a, const juce::Image& b)
{
    // The loops cover the size of the first image. Pixels of a larger second image would go
    // unseen, so callers pass two images of equal size.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << a.getPixelAt(x, y).toDisplayString(true) << ", expected "
                                                     << b.getPixelAt(x, y).toDisplayString(true);
    return ::testing::AssertionSuccess();
}

class LookAndFeelDrawingTest : public ::testing::Test
{
protected:
    // Declared before the look and feel so that the resources folder and its fonts are in place
    // when that is constructed, and outlive it on destruction.
    ProductTree tree;
    BaseLookAndFeel lookAndFeel{"widget"};
};

TEST_F(LookAndFeelDrawingTest, ScrollBarThumbIsInsetAndRoundedInTenthsOfTheThickness)
{
    juce::ScrollBar bar(true);
    bar.setLookAndFeel(&lookAndFeel);
    const juce::Colour thumb(0xFF878584u);
    {
        Canvas canvas(10, 100);
        lookAndFeel.drawScrollbar(canvas.g, bar, 0, 0, 10, 100, true, 20, 40, false, false);
        // With a thickness of 10 and the built-in indent of 2 tenths, the inset is 2 on every
        // side: the thumb from 20 to 60 becomes 22 to 58, and its width 10 becomes 6.
        EXPECT_EQ(canvas.PaintedArea(), juce::Rectangle<int>(2, 22, 6, 36)) << "the transparent track is not drawn";
        EXPECT_EQ(canvas.At(2, 22), thumb) << "square corners";
        EXPECT_EQ(canvas.At(7, 57), thumb);
    }
    {
        Canvas nothing(10, 100);
        lookAndFeel.drawScrollbar(nothing.g, bar, 0, 0, 10, 100, true, 20, 0, false, false);
        EXPECT_TRUE(nothing.IsUntouched()) << "no thumb, no drawing";
    }

    // The value counts tenths of the width of the shape being drawn: the track gets 10 * 5 / 10 =
    // 5, and the thumb, already inset to a width of 6, gets 6 * 5 / 10 = 3.
    Apply(lookAndFeel, "<constants name='scrollbar-roundedcorner' value='5'/>");
    const juce::Colour track(0xFF202020u);
    bar.setColour(juce::ScrollBar::backgroundColourId, track);
    Canvas canvas(10, 100);
    lookAndFeel.drawScrollbar(canvas.g, bar, 0, 0, 10, 100, true, 20, 40, false, false);
    EXPECT_EQ(canvas.AlphaAt(0, 0), 0) << "track radius 5";
    Canvas expected(10, 100);
    expected.g.setColour(track);
    expected.g.fillRoundedRectangle(0.0f, 0.0f, 10.0f, 100.0f, 5.0f);
    // The thumb has to be drawn after the track, as its antialiased corners blend with the track
    // colour beneath.
    expected.g.setColour(thumb);
    expected.g.fillRoundedRectangle(2.0f, 22.0f, 6.0f, 36.0f, 3.0f);
    EXPECT_TRUE(SameImage(canvas.image, expected.image));
    bar.setLookAndFeel(nullptr);
}

TEST_F(LookAndFeelDrawingTest, PopupSeparatorIsABarAcrossTheMiddleOfTheItem)
{
    lookAndFeel.setColour(LookAndFeelNames::kPopupMenuSeparatorColourId, juce::Colours::red);
    Canvas canvas(200, 32);
    lookAndFeel.drawPopupMenuItem(canvas.g, {0, 0, 200, 32}, true, true, false, false, false, "ignored", "", nullptr,
                                  nullptr);
    // For a 200 x 32 item the bar leaves a tenth of the width free at either side, 20 pixels, and
    // its top edge lies at half the height, 16. The area also shows that the item's text was not
    // painted.
    EXPECT_EQ(canvas.PaintedArea(), juce::Rectangle<int>(20, 16, 160, 3));
    EXPECT_EQ(canvas.At(100, 17), juce::Colours::red);
}

TEST_F(LookAndFeelDrawingTest, PopupItemTextAndHighlightFollowTheItemHeight)
{
    lookAndFeel.SetPopupMenuFont(juce::Font(14.0f));
    juce::Image image(juce::Image::ARGB, 200, 32, true);
    RecordingContext recorder(image);
    {
        juce::Graphics g(recorder);
        lookAndFeel.drawPopupMenuItem(g, {0, 0, 200, 32}, false, true, false, false, false, "Item", "", nullptr,
                                      nullptr);
    }
    ASSERT_EQ(recorder.glyphs.size(), 4u);
    // One glyph for each letter of "Item". Their height is 32 / 1.4 = 22.857 and not the 14 set
    // above, so the item height decides the size of the text.
    for (const RecordingContext::Glyph& glyph : recorder.glyphs)
        EXPECT_NEAR(glyph.font.getHeight(), 22.857f, 0.001f);
    EXPECT_GE(recorder.glyphs.front().x, 38.0f) << "after the icon column";

    Apply(lookAndFeel, "<constants name='popupmenu-rounded-corner-size' value='0.5'/>");
    Canvas canvas(200, 32);
    // Highlighted but without text, so the background shape is all there is to compare.
    lookAndFeel.drawPopupMenuItem(canvas.g, {0, 0, 200, 32}, false, true, true, false, false, "", "", nullptr,
                                  nullptr);
    Canvas expected(200, 32);
    expected.g.setColour(juce::Colour(0xFF1B1C1Fu));
    // The highlight is inset by 4 at the sides and by 1 at top and bottom. Its radius is the
    // setting times the inset height: 0.5 * 30 = 15.
    expected.g.fillRoundedRectangle(4.0f, 1.0f, 192.0f, 30.0f, 15.0f);
    EXPECT_TRUE(SameImage(canvas.image, expected.image));
}

TEST_F(LookAndFeelDrawingTest, ATickedItemShowsTheTickGlyphInTheBrandFontElseTheTickShape)
{
    // The item is ticked and has neither text nor icon, so a recorded glyph or path fill can come
    // only from the tick.
    const auto drawTicked = [this](RecordingContext& recorder) {
        juce::Graphics g(recorder);
        lookAndFeel.drawPopupMenuItem(g, {0, 0, 200, 32}, false, true, false, true, false, "", "", nullptr, nullptr);
    };
    juce::Image image(juce::Image::ARGB, 200, 32, true);
    RecordingContext shape(image);
    drawTicked(shape);
    EXPECT_TRUE(shape.glyphs.empty());
    ASSERT_EQ(shape.pathFills.size(), 1u);
    // Only containment is checked, with a margin of 0.01 for float rounding; the outline of the
    // tick may change as long as it stays within this area.
    EXPECT_TRUE(juce::Rectangle<float>(8.0f, 8.0f, 23.0f, 16.0f).expanded(0.01f).contains(shape.pathFills[0].bounds))
        << shape.pathFills[0].bounds.toString();

    Apply(lookAndFeel, "<string name='popupmenu-tick-icon' value='V'/>");
    RecordingContext glyph(image);
    drawTicked(glyph);
    ASSERT_EQ(glyph.glyphs.size(), 1u);
    EXPECT_EQ(glyph.glyphs[0].font.getTypefaceName(), "Corvane") << "the brand font";
    EXPECT_NEAR(glyph.glyphs[0].font.getHeight(), 22.857f, 0.001f);
}

TEST_F(LookAndFeelDrawingTest, ComboFontAndBarSliderFollowTheirGeometry)
{
    juce::ComboBox box;
    box.setSize(100, 20);
    // The font is 0.85 of the box height: 20 gives 17 and 10 gives 8.5.
    EXPECT_FLOAT_EQ(lookAndFeel.getComboBoxFont(box).getHeight(), 17.0f);
    box.setSize(100, 10);
    EXPECT_FLOAT_EQ(lookAndFeel.getComboBoxFont(box).getHeight(), 8.5f);
    juce::Label label;
    lookAndFeel.positionComboBoxText(box, label);
    // The box is still 100 x 10 from the last setSize. The label starts 15 in and takes the
    // remaining 85, with one pixel left free above and below.
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(15, 1, 85, 8));

    juce::Slider slider(juce::Slider::LinearBar, juce::Slider::NoTextBox);
    slider.setColour(juce::Slider::thumbColourId, juce::Colours::red);
    Canvas canvas(120, 20);
    lookAndFeel.drawLinearSlider(canvas.g, 10, 0, 100, 20, 60.0f, 0.0f, 0.0f, juce::Slider::LinearBar, slider);
    // The bar runs from the slider's x of 10 to the position 60, which makes it 50 wide; column 59
    // is the last one painted.
    EXPECT_EQ(canvas.PaintedArea(), juce::Rectangle<int>(10, 0, 50, 20));
    EXPECT_EQ(canvas.At(59, 10), juce::Colours::red);
}

TEST_F(LookAndFeelDrawingTest, ToggleButtonsUseTheToolkitLookUntilTheDescriptionSaysOtherwise)
{
    juce::ToggleButton button("Toggle");
    button.setSize(120, 30);
    // Draws one and the same button with either look and feel, so a difference can come only from
    // the drawer. The recorder also paints into the image, which lets callers compare both glyphs
    // and pixels.
    const auto draw = [&button](juce::LookAndFeel& drawer, juce::Image& image) {
        RecordingContext recorder(image);
        juce::Graphics g(recorder);
        drawer.drawToggleButton(g, button, false, false);
        return recorder.glyphs;
    };

    juce::Image toolkitImage(juce::Image::ARGB, 120, 30, true);
    juce::LookAndFeel_V2 toolkit;
    const auto toolkitGlyphs = draw(toolkit, toolkitImage);
    juce::Image ownImage(juce::Image::ARGB, 120, 30, true);
    const auto defaultGlyphs = draw(lookAndFeel, ownImage);
    EXPECT_TRUE(SameImage(ownImage, toolkitImage));
    ASSERT_FALSE(defaultGlyphs.empty());
    // Makes sure the toolkit does not happen to put its text at 28 as well. Otherwise the check
    // for 28 below could pass without any switch of drawing style.
    EXPECT_NE(defaultGlyphs.front().x, 28.0f);

    // The empty element is enough to switch over; it takes no attributes.
    Apply(lookAndFeel, "<user_togglebutton/>");
    juce::Image image(juce::Image::ARGB, 120, 30, true);
    const auto glyphs = draw(lookAndFeel, image);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_FLOAT_EQ(glyphs.front().x, 28.0f);
    const juce::Colour box(0xFF2A2A2Au);
    EXPECT_EQ(image.getPixelAt(10, 10), box);
    EXPECT_EQ(image.getPixelAt(19, 10), box);
    EXPECT_EQ(image.getPixelAt(10, 19), box);
    EXPECT_EQ(image.getPixelAt(10, 21).getAlpha(), 0) << "a 20 x 20 box";
    EXPECT_EQ(image.getPixelAt(22, 10).getAlpha(), 0);
}

TEST_F(LookAndFeelDrawingTest, GlowsAreFourStrokesOfFallingWidthAndRisingAlpha)
{
    juce::Path line;
    // A straight horizontal line makes the fills easy to measure: the height of the bounds is the
    // stroke width, and the width is 180 plus whatever the end caps add.
    line.startNewSubPath(10.0f, 50.0f);
    line.lineTo(190.0f, 50.0f);
    juce::Image image(juce::Image::ARGB, 200, 100, true);

    RecordingContext colourGlow(image);
    {
        juce::Graphics g(colourGlow);
        lookAndFeel.DrawGlowingStroke(g, line, 4.0f, 20.0f, juce::Colour(0xFF00FF00u));
    }
    // The widest and faintest pass comes first. For a glow width of 20 the passes are 20, 16, 13
    // and 8 wide, with alphas of 5, 10, 15 and 26 out of 255.
    const float widths[] = {1.0f, 0.8f, 0.65f, 0.4f};
    const float alphas[] = {0.02f, 0.04f, 0.06f, 0.1f};
    ASSERT_EQ(colourGlow.pathFills.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        const RecordingContext::PathFill& pass = colourGlow.pathFills[i];
        EXPECT_EQ(pass.fill.colour, juce::Colour(0xFF00FF00u).withAlpha(static_cast<juce::uint8>(
                                        std::lround(255.0f * alphas[i]))))
            << "pass " << i;
        EXPECT_NEAR(pass.bounds.getHeight(), 20.0f * widths[i], 0.05f) << "pass " << i;
        // A rounded cap reaches half the stroke width beyond either end, so the first pass is 180
        // + 20 = 200 wide.
        EXPECT_NEAR(pass.bounds.getWidth(), 180.0f + 20.0f * widths[i], 0.05f) << "rounded ends, pass " << i;
    }
    // The stroke itself is filled last and so lies on top of its glow. Its width of 4 around y =
    // 50 spans 48 to 52.
    const RecordingContext::PathFill& stroke = colourGlow.pathFills[4];
    EXPECT_EQ(stroke.fill.colour, juce::Colour(0xFF00FF00u));
    EXPECT_EQ(stroke.bounds, juce::Rectangle<float>(10.0f, 48.0f, 180.0f, 4.0f)) << "butt ends";

    juce::ColourGradient gradient(juce::Colour(0xC8FF0000u), 0.0f, 0.0f, juce::Colour(0xC80000FFu), 200.0f, 0.0f,
                                  false);
    RecordingContext gradientGlow(image);
    {
        juce::Graphics g(gradientGlow);
        lookAndFeel.DrawGlowingGradientStroke(g, line, 4.0f, 20.0f, gradient);
    }
    // 200 × 0.2 = 40, × 0.5 = 20, × 0.6 = 12, × 0.8 = 9.6
    const int stopAlphas[] = {40, 20, 12, 10};
    // The passes run the other way round here: the narrowest, 20 * 0.4 = 8 wide, comes first with
    // the strongest alpha, and the full width of 20 comes last with the faintest.
    const float gradientWidths[] = {0.4f, 0.65f, 0.8f, 1.0f};
    ASSERT_EQ(gradientGlow.pathFills.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        const RecordingContext::PathFill& pass = gradientGlow.pathFills[i];
        // Has to be an ASSERT, because the gradient pointer is dereferenced next.
        ASSERT_TRUE(pass.fill.isGradient());
        for (int stop = 0; stop < 2; ++stop)
            EXPECT_EQ(pass.fill.gradient->getColour(stop).getAlpha(), stopAlphas[i]) << "pass " << i;
        EXPECT_NEAR(pass.bounds.getHeight(), 20.0f * gradientWidths[i], 0.05f) << "pass " << i;
    }
    ASSERT_TRUE(gradientGlow.pathFills[4].fill.isGradient());
    EXPECT_EQ(*gradientGlow.pathFills[4].fill.gradient, gradient) << "the caller's gradient, unfaded";
}

TEST_F(LookAndFeelDrawingTest, TooltipsAreNotDrawnHereAndSayItEachTime)
{
    ::Corvane::Test::CapturingLogSink log;
    Canvas canvas(50, 20);
    lookAndFeel.drawTooltip(canvas.g, "tip", 50, 20);
    // The same call again: a message that was logged just once per process would leave one line
    // instead of two.
    lookAndFeel.drawTooltip(canvas.g, "tip", 50, 20);
    EXPECT_TRUE(canvas.IsUntouched());
    ASSERT_EQ(log.Lines().size(), 2u);
    for (const std::string& line : log.Lines())
    {
        // The text is matched in two pieces, leaving out the source line number that follows the
        // colon, so edits to that source file do not break the test.
        EXPECT_NE(line.find("| gui | error | BaseLookAndFeelWindows.cpp:"), std::string::npos) << line;
        EXPECT_NE(line.find("[drawTooltip] A reactiver si c'est necessaire\n"), std::string::npos) << line;
    }
}

TEST_F(LookAndFeelDrawingTest, TheCloseButtonShowsTheBrandGlyphInThreeShades)
{
    // The caller owns the returned button, hence the unique_ptr. The drawables fetched from it
    // below belong to the button and must not outlive it.
    const std::unique_ptr<juce::Button> button(
        lookAndFeel.createDocumentWindowButton(juce::DocumentWindow::closeButton));
    auto* drawable = dynamic_cast<juce::DrawableButton*>(button.get());
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(drawable->getName(), "Close");
    EXPECT_EQ(drawable->getStyle(), juce::DrawableButton::ImageOnButtonBackground);
    const std::pair<juce::Drawable*, juce::uint32> glyphs[] = {{drawable->getNormalImage(), 0xFFFFFFFFu},
                                                               {drawable->getOverImage(), 0xFFC4C4C4u},
                                                               {drawable->getDownImage(), 0xFF9F9F9Fu}};
    for (const auto& [image, argb] : glyphs)
    {
        const auto* text = dynamic_cast<const juce::DrawableText*>(image);
        ASSERT_NE(text, nullptr);
        // U+E905 lies in Unicode's private use area, so the character has no meaning of its own
        // and needs the brand font to show the right shape.
        EXPECT_EQ(text->getText(), juce::String::charToString(0xE905));
        EXPECT_EQ(text->getColour().getARGB(), argb);
        EXPECT_EQ(text->getFont().getTypefaceName(), "Corvane") << "the brand font";
        EXPECT_FLOAT_EQ(text->getFontHeight(), 60.0f);
    }

    const std::unique_ptr<juce::Button> minimise(
        lookAndFeel.createDocumentWindowButton(juce::DocumentWindow::minimiseButton));
    ASSERT_NE(minimise, nullptr);
    EXPECT_NE(minimise->getName(), "Close");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The drawing of scroll bars, buttons and tick boxes, text-editor outlines,
// tree boxes, bubbles, alert windows, combo boxes and bar sliders.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include "jucecorvanelib/src/graphics/FocusCaret.h"
#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The corners of a scroll-bar button's triangle, as fractions of its size,
    by direction (up, right, down, left). */
constexpr float kScrollButtonCorners[4][6] = {
    {0.5f, 0.2f, 0.1f, 0.7f, 0.9f, 0.7f},
    {0.8f, 0.5f, 0.3f, 0.1f, 0.3f, 0.9f},
    {0.5f, 0.8f, 0.1f, 0.3f, 0.9f, 0.3f},
    {0.2f, 0.5f, 0.7f, 0.1f, 0.7f, 0.9f},
};
} // namespace

//--- Scroll bars ----------------------------------------------------------------

void BaseLookAndFeel::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                          int buttonDirection, bool /*isScrollbarVertical*/, bool /*isHighlighted*/,
                                          bool isDown)
{
    // The clamp keeps an unexpected direction inside the table's four rows. Each row holds three
    // x, y pairs: for direction 0 and a 10 by 10 button the corners are (5, 2), (1, 7) and (9, 7),
    // a triangle pointing up.
    const float(&c)[6] = kScrollButtonCorners[std::clamp(buttonDirection, 0, 3)];
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    juce::Path triangle;
    triangle.addTriangle(c[0] * w, c[1] * h, c[2] * w, c[3] * h, c[4] * w, c[5] * h);

    juce::Colour colour = bar.findColour(juce::ScrollBar::thumbColourId);
    // contrasting moves a dark colour towards white and a light one towards black, so the pressed
    // state is visible with either kind of thumb colour.
    if (isDown)
        colour = colour.contrasting(0.2f);
    g.setColour(colour);
    g.fillPath(triangle);
    // Half-transparent black darkens the rim of the triangle whatever its fill colour is.
    g.setColour(juce::Colour(0x80000000u));
    g.strokePath(triangle, juce::PathStrokeType(0.5f));
}

void BaseLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                    bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                    bool /*isMouseOver*/, bool /*isMouseDown*/)
{
    // Leaves before the track is painted too, so a bar without a thumb shows nothing at all.
    if (thumbSize <= 0)
        return;
    // Both settings are in tenths of the bar's thickness.
    const auto thickness = static_cast<float>(isScrollbarVertical ? width : height);
    // A corner setting of 5 becomes 0.5, half the thickness, which gives fully round ends. With a
    // thickness of 10 and an indent setting of 2, the indent is 2 pixels, the track radius 5 and
    // the thumb radius (10 - 4) * 0.5 = 3.
    const float corner = GetNumericConstant(LookAndFeelNames::kScrollbarRoundedCorner) * 0.1f;
    const float indent = thickness * GetNumericConstant(LookAndFeelNames::kScrollbarThumbIndent) * 0.1f;
    const float trackRadius = thickness * corner;
    // Based on the thumb's own reduced thickness, so the thumb keeps the same roundness as the
    // track at any indent.
    const float thumbRadius = (thickness - 2.0f * indent) * corner;

    const juce::Rectangle<float> track(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                       static_cast<float>(height));
    const auto start = static_cast<float>(thumbStartPosition);
    const auto size = static_cast<float>(thumbSize);
    // The start position is already in the bar's coordinates, so x or y is added only across the
    // bar, not along it. The indent is taken off both ends: start 30, size 40 and indent 2 give a
    // thumb from 32 with a length of 36.
    const juce::Rectangle<float> thumb =
        isScrollbarVertical
            ? juce::Rectangle<float>(track.getX() + indent, start + indent, track.getWidth() - 2.0f * indent,
                                     size - 2.0f * indent)
            : juce::Rectangle<float>(start + indent, track.getY() + indent, size - 2.0f * indent,
                                     track.getHeight() - 2.0f * indent);

    const juce::Colour background = bar.findColour(juce::ScrollBar::backgroundColourId);
    // A fully transparent background skips the fill, and whatever lies behind the bar shows
    // through.
    if (background.getAlpha() != 0)
    {
        g.setColour(background);
        g.fillRoundedRectangle(track, trackRadius);
    }
    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    g.fillRoundedRectangle(thumb, thumbRadius);
}

// For an upright bar this is twice its width, limited to its height so that the thumb still fits a
// very short bar: 10 by 200 gives 20, 10 by 12 gives 12. For a flat bar the height is normally the
// smaller value, so 200 by 10 gives 10.
int BaseLookAndFeel::getMinimumScrollbarThumbSize(juce::ScrollBar& bar)
{
    return std::min(bar.getHeight(), bar.getWidth() * 2);
}

int BaseLookAndFeel::getDefaultScrollbarWidth()
{
    return 5;
}

//--- Buttons and tick boxes -------------------------------------------------------

void BaseLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                           const juce::Colour& /*backgroundColour*/, bool isHighlighted,
                                           bool /*isDown*/)
{
    const auto w = static_cast<float>(button.getWidth());
    const auto h = static_cast<float>(button.getHeight());
    // The colour passed in is ignored, so a button's own background colour has no effect here.
    // Hovering makes the fill slightly darker, and the bright outline below carries most of the
    // signal.
    g.setColour(juce::Colour(isHighlighted ? 0xFF111116u : 0xFF1B1B20u));
    // The fill is inset by one pixel on each side, which leaves the edge to the hover outline.
    g.fillRoundedRectangle(1.0f, 1.0f, w - 2.0f, h - 2.0f, 2.0f);
    if (isHighlighted)
    {
        g.setColour(juce::Colour(0xFF00BCFAu));
        g.drawRoundedRectangle(0.0f, 0.0f, w, h, 1.0f, 1.0f);
    }
}

void BaseLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool /*isHighlighted*/,
                                     bool isDown)
{
    // isEnabled also answers false when a parent is disabled.
    if (!button.isEnabled())
        g.setColour(juce::Colour(0xFF808080u));
    else
        g.setColour(button.findColour(isDown ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    // The font is chosen through the toolkit's virtual hook, so a derived look can change it
    // without replacing this drawing.
    g.setFont(getTextButtonFont(button, button.getHeight()));
    // The text has a margin of 4 pixels on each side and stays on one line. A minimum scale of 0
    // selects the toolkit's default limit for squeezing text; it does not permit unlimited
    // squeezing.
    g.drawFittedText(button.getButtonText(), 4, 4, button.getWidth() - 8, button.getHeight() - 8,
                     juce::Justification::centred, 1, 0.0f);
}

void BaseLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                  bool ticked, bool isEnabled, bool isHighlighted, bool isDown)
{
    // In this mode the enabled, hover and pressed states reach the toolkit's drawing; the
    // library's own box below looks the same in all of them.
    if (mUseToolkitToggleButtons)
    {
        juce::LookAndFeel_V2::drawTickBox(g, component, x, y, w, h, ticked, isEnabled, isHighlighted, isDown);
        return;
    }
    g.setColour(juce::Colour(0xFF2A2A2Au));
    g.fillRoundedRectangle(x, y, w, h, 5.0f);
    if (!ticked)
        return;
    // The height passed here does not affect the result, because the transform below refits the
    // shape to its box.
    const juce::Path tick = getTickShape(1.0f);
    // The tick area has a fixed size and is placed relative to the centre, so it does not grow
    // with the box. In a 20 by 20 box at the origin it spans 3 to 16 across and 5 to 16 down; the
    // tick is fitted inside with its proportions kept.
    const juce::Rectangle<float> box(x + w / 2.0f - 7.0f, y + h / 2.0f - 5.0f, 13.0f, 11.0f);
    g.setColour(ZColour::GetInstance().GetColour("flint-blue"));
    g.fillPath(tick, tick.getTransformToScaleToFit(box, true));
}

void BaseLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted,
                                       bool isDown)
{
    // The toolkit's version draws its box through the virtual drawTickBox, which tests the same
    // flag, so button and box stay in one style.
    if (mUseToolkitToggleButtons)
    {
        juce::LookAndFeel_V2::drawToggleButton(g, button, isHighlighted, isDown);
        return;
    }
    // The box follows the button's height up to 20 pixels: a height of 16 gives 16, a height of 30
    // gives 20.
    const int size = std::min(button.getHeight(), 20);
    const bool enabled = button.isEnabled();
    const auto side = static_cast<float>(size);
    drawTickBox(g, button, 0.0f, 0.0f, side, side, button.getToggleState(), enabled, isHighlighted, isDown);
    g.setColour(juce::Colours::white);
    // setOpacity changes the alpha of the current colour, so it has to come after setColour, which
    // would otherwise reset it.
    if (!enabled)
        g.setOpacity(0.5f);
    // The text starts 8 pixels after the box and ends 2 before the right edge: with a width of 100
    // and a box of 20 it runs from 28 to 98.
    g.drawFittedText(button.getButtonText(), size + 8, 0, button.getWidth() - size - 10, button.getHeight(),
                     juce::Justification::centredLeft, 1, 0.0f);
}

//--- Text editors, trees, bubbles, alerts -----------------------------------------

juce::CaretComponent* BaseLookAndFeel::createCaretComponent(juce::Component* keyFocusOwner)
{
    // The caller takes ownership of the new caret, as the toolkit expects of this factory method.
    return new FocusCaret(keyFocusOwner);
}

void BaseLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor gets neither outline nor bevel.
    if (!editor.isEnabled())
        return;
    juce::Colour colour;
    juce::Colour shadow = editor.findColour(juce::TextEditor::shadowColourId);
    // Passing true also counts focus held by a child component. A read-only editor keeps the plain
    // outline even when focused, since nothing can be typed into it.
    if (editor.hasKeyboardFocus(true) && !editor.isReadOnly())
    {
        colour = editor.findColour(juce::TextEditor::focusedOutlineColourId);
        const long alpha = std::lround(shadow.getAlpha() * 0.75f);
        // The cast to an 8-bit value selects the withAlpha overload that takes 0 to 255; the float
        // overload expects 0 to 1. An opaque shadow goes from 255 to 191.
        shadow = shadow.withAlpha(static_cast<juce::uint8>(std::min(alpha, 255L)));
    }
    else
    {
        colour = editor.findColour(juce::TextEditor::outlineColourId);
    }
    g.setColour(colour);
    g.drawRect(0, 0, width, height, 1);
    g.setOpacity(1.0f);
    // The two extra pixels of height push two of the three bottom bevel rows below the editor, so
    // the shadow is seen mainly at the top and sides. Using one colour for both edge pairs avoids
    // a raised or sunken look.
    juce::LookAndFeel_V2::drawBevel(g, 0, 0, width, height + 2, 3, shadow, shadow);
}

void BaseLookAndFeel::drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area,
                                               juce::Colour colour, bool isOpen, bool /*isMouseOver*/)
{
    // Positions are cut to whole pixels so that the bars of the sign are filled without blurred
    // edges.
    const auto x = static_cast<int>(area.getX());
    const auto y = static_cast<int>(area.getY());
    const auto w = static_cast<int>(area.getWidth());
    const auto h = static_cast<int>(area.getHeight());
    g.setColour(colour);
    g.drawRoundedRectangle(area.getX(), static_cast<float>(y + (h - w) / 2), static_cast<float>(w),
                           static_cast<float>(h), 5.0f, 1.0f);
    // This bar alone is the minus of an open node. The second one, added when the node is closed,
    // makes it a plus. For a 16 by 16 area at the origin the bars cover 4 to 12 along their length
    // and 7 to 9 across.
    g.fillRect(x + w / 2 - 4, y + h / 2 - 1, 8, 2);
    if (!isOpen)
        g.fillRect(x + w / 2 - 1, y + h / 2 - 4, 2, 8);
}

void BaseLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent& /*bubble*/,
                                 const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    juce::Path bubble;
    // The body is drawn 2 pixels inside its rectangle. The last argument is the width of the
    // arrow's base, 30 percent of the shorter side but at most 15: a 100 by 40 body gives 12, a
    // 200 by 100 body gives 15.
    bubble.addBubble(body.reduced(2.0f), body, tip, 5.0f,
                     std::min({body.getWidth() * 0.3f, body.getHeight() * 0.3f, 15.0f}));
    g.setColour(juce::Colours::white);
    g.fillPath(bubble);
    g.setColour(juce::Colour(0xFFD3D3D3u).darker(0.4f));
    g.strokePath(bubble, juce::PathStrokeType(1.33f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void BaseLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& window,
                                   const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    juce::LookAndFeel_V2::drawAlertBox(g, window, textArea, layout);
}

int BaseLookAndFeel::getAlertBoxWindowFlags()
{
    return 0x40000000;
}

int BaseLookAndFeel::getAlertWindowButtonHeight()
{
    return 20;
}

juce::Font BaseLookAndFeel::getAlertWindowFont()
{
    return juce::Font(12.0f, juce::Font::plain);
}

//--- Combo boxes and sliders --------------------------------------------------------

void BaseLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool /*isButtonDown*/,
                                   int /*buttonX*/, int buttonY, int /*buttonW*/, int buttonH, juce::ComboBox& box)
{
    // Applied on all four sides, so the size shrinks by twice the padding: a 100 by 24 box with
    // padding 2 is filled as 96 by 20. The corner setting is used directly as a radius in pixels,
    // unlike the scroll bar's tenths.
    const float padding = GetNumericConstant(LookAndFeelNames::kComboTextPadding);
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(padding, padding, static_cast<float>(width) - 2.0f * padding,
                           static_cast<float>(height) - 2.0f * padding,
                           GetNumericConstant(LookAndFeelNames::kComboRoundedCorner));
    // A disabled box keeps its background but shows no arrow.
    if (!box.isEnabled())
        return;

    // The arrow sits at the box's left, sized by the button's height.
    const auto size = static_cast<float>(buttonH);
    const auto top = static_cast<float>(buttonY);
    // Both fractions are scaled by the button's height, so the arrow keeps its shape however wide
    // the button is. With a height of 20 and a top of 0, the lower triangle has its tip at (10,
    // 15) and its base from 6 to 14 at a depth of 11.
    const auto at = [size, top](float fx, float fy) { return juce::Point<float>(fx * size, top + fy * size); };
    juce::Path arrows;
    arrows.addTriangle(at(0.5f, 0.75f), at(0.7f, 0.55f), at(0.3f, 0.55f));
    // The numeric setting acts as a switch, with any value other than 0 turning it on. The added
    // triangle mirrors the first and points up.
    if (GetNumericConstant(LookAndFeelNames::kComboTwoTriangles) != 0.0f)
        arrows.addTriangle(at(0.5f, 0.25f), at(0.7f, 0.45f), at(0.3f, 0.45f));
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    g.fillPath(arrows);
}

juce::Font BaseLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    // Text takes 85 percent of the box height until the limit of 17 is reached at a height of 20;
    // a box 16 high gets 13.6.
    return juce::Font(std::min(static_cast<float>(box.getHeight()) * 0.85f, 17.0f), juce::Font::plain);
}

void BaseLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // The left 15 pixels are kept free for the arrow that drawComboBox puts there; with a button
    // height of 20 the arrow ends at 14. The label reaches the right edge and leaves one pixel
    // above and below.
    label.setBounds(15, 1, box.getWidth() - 15, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
}

void BaseLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                       juce::Slider& slider)
{
    // Only the horizontal bar is drawn here; the other styles, the vertical bar included, go to
    // the toolkit.
    if (style == juce::Slider::LinearBar)
    {
        g.setColour(slider.findColour(juce::Slider::thumbColourId));
        // sliderPos is a pixel position and not a fraction, so subtracting x gives the filled
        // width. With x at 1 and a position of 51.6 the bar is 50 wide; at the left end it has no
        // width and nothing is painted.
        g.fillRect(x, y, static_cast<int>(sliderPos) - x, height);
        return;
    }
    juce::LookAndFeel_V2::drawLinearSlider(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                           slider);
}

} // namespace Corvane::JuceCorvaneLib

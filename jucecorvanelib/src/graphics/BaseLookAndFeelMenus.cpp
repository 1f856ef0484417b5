// The drawing of popup menus and menu bars: the item with its separator,
// highlight, icon or tick, sub-menu arrow, text and shortcut.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The item font's height relative to the item's height. */
constexpr float kItemFontRatio = 0.71428573f;

/** Draws a copy of the item's icon into its box in the item's text colour. */
void DrawIcon(juce::Graphics& g, const juce::Drawable& icon, juce::Rectangle<int> box, juce::Colour textColour)
{
    // The icon is const and recolouring changes a drawable, so the work is done on a copy that
    // lives for this call only.
    const std::unique_ptr<juce::Drawable> copy = icon.createCopy();
    if (auto* text = dynamic_cast<juce::DrawableText*>(copy.get()))
    {
        // A glyph icon fills a square as wide as the box, centred on it.
        const auto side = static_cast<float>(box.getWidth());
        // A box 16 wide and 12 high at y = 10 has its centre at 16, so the square runs from y = 8
        // to 24, past the box above and below.
        const juce::Rectangle<float> square(static_cast<float>(box.getX()),
                                            static_cast<float>(box.getCentreY()) - side / 2.0f, side, side);
        text->setColour(textColour);
        text->setBoundingBox(juce::Parallelogram<float>(square));
        text->setFontHeight(side);
        text->drawWithin(g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        return;
    }
    // Only parts that are exactly black take the text colour; the other colours of an icon stay.
    // Small icons keep their size, as onlyReduceInSize forbids enlarging.
    copy->replaceColour(juce::Colours::black, textColour);
    copy->drawWithin(g, box.toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                     1.0f);
}
} // namespace

void BaseLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int /*width*/, int /*height*/)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

void BaseLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int /*width*/, int /*height*/,
                                            bool /*isMouseOverBar*/, juce::MenuBarComponent& /*menuBar*/)
{
    g.fillAll(juce::Colour(0xFF1C1C1Cu));
}

juce::Font BaseLookAndFeel::getPopupMenuFont()
{
    return mPopupMenuFont;
}

void BaseLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                        bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour* textColour)
{
    const int x = area.getX();
    const int y = area.getY();
    const int w = area.getWidth();
    const int h = area.getHeight();

    if (isSeparator)
    {
        const auto inset = static_cast<int>(0.1f * static_cast<float>(w));
        g.setColour(findColour(LookAndFeelNames::kPopupMenuSeparatorColourId));
        g.fillRect(x + inset, y + h / 2, std::max(0, w - 2 * inset),
                   std::max(1, static_cast<int>(0.1f * static_cast<float>(h))));
        return;
    }

    // One pixel is left free on each side. The clamp to zero keeps the later widths and heights
    // from going negative in tiny items.
    const int innerW = std::max(0, w - 2);
    const int innerH = std::max(0, h - 2);
    // A colour given for the item wins over the theme's text colour, but the highlight below
    // replaces both.
    juce::Colour colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);

    if (isHighlighted)
    {
        const auto inset = static_cast<int>(0.015f * static_cast<float>(w));
        const juce::Rectangle<int> highlight(x + 1 + inset, y + 1, std::max(0, innerW - 2 * inset), innerH);
        // The corner size is a fraction of the inner height, not pixels: 0.25 on an inner height
        // of 20 gives a radius of 5.
        const float cornerSize = GetNumericConstant(LookAndFeelNames::kPopupMenuRoundedCornerSize);
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        if (cornerSize > 0.0f)
            g.fillRoundedRectangle(highlight.toFloat(), static_cast<float>(innerH) * cornerSize);
        else
            g.fillRect(highlight);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }

    // The order matters: setColour brings its own alpha, so the opacity of an inactive item has to
    // be set after it. The tick, arrow, text and shortcut drawn further down rely on this state.
    g.setColour(colour);
    if (!isActive)
        g.setOpacity(0.3f);

    // Two fonts are kept apart: the item text scales with the item's height (28 gives about 20),
    // while the arrow and the shortcut are sized from the unscaled menu font.
    const juce::Font menuFont = getPopupMenuFont();
    juce::Font itemFont = menuFont;
    itemFont.setHeight(static_cast<float>(h) * kItemFontRatio);
    g.setFont(itemFont);

    // The icon column is reserved even without an icon or tick, so the texts of equally high items
    // line up. An inner height of 20 gives a column of 25 and, with an inset of 5, an icon box of
    // 15 by 10. The cap at innerW keeps the text area's width from going negative.
    const int iconWidth = std::min(innerW, innerH * 5 / 4);
    juce::Rectangle<int> textArea(x + 1 + iconWidth, y + 1, innerW - iconWidth, innerH);
    const int iconInset = innerH / 4;
    const juce::Rectangle<int> iconBox(x + 1 + iconInset, y + 1 + iconInset, std::max(0, iconWidth - 2 * iconInset),
                                       std::max(0, innerH - 2 * iconInset));

    // An icon takes the place of the tick: a ticked item that has an icon shows only the icon.
    if (icon != nullptr)
    {
        DrawIcon(g, *icon, iconBox, colour);
    }
    else if (isTicked)
    {
        const std::string tickIcon = GetTextConstant(LookAndFeelNames::kPopupMenuTickIcon);
        // An empty constant means that no glyph is configured; the toolkit's tick shape is then
        // scaled into the box with its proportions kept.
        if (!tickIcon.empty())
        {
            DrawBrandGlyph(g, juce::String::fromUTF8(tickIcon.c_str()), itemFont.getHeight(), iconBox,
                           juce::Justification::centredLeft);
        }
        else
        {
            const juce::Path tick = getTickShape(1.0f);
            g.fillPath(tick, tick.getTransformToScaleToFit(iconBox.toFloat(), true));
        }
    }

    if (hasSubMenu)
    {
        const std::string submenuIcon = GetTextConstant(LookAndFeelNames::kPopupMenuSubmenuIcon);
        if (!submenuIcon.empty())
        {
            // The glyph is right-aligned within 97 percent of the text area, which leaves a small
            // margin: 194 of 200 pixels.
            const auto width = static_cast<int>(std::lround(0.97f * static_cast<float>(textArea.getWidth())));
            DrawBrandGlyph(g, juce::String::fromUTF8(submenuIcon.c_str()), itemFont.getHeight(),
                           textArea.withWidth(std::max(0, width)), juce::Justification::centredRight);
        }
        else
        {
            // The arrow's column comes off the right of the text area.
            const float arrow = 0.6f * menuFont.getHeight();
            // With a menu font of height 20 the arrow measures 12, so a text area ending at 200
            // now ends at 188 and the triangle's tip reaches about 195. The min keeps the column
            // from starting left of the text area.
            const float left =
                static_cast<float>(textArea.getRight()) - std::min(static_cast<float>(textArea.getWidth()), arrow);
            textArea.setRight(static_cast<int>(left));
            const float middle = static_cast<float>(y + 1) + static_cast<float>(innerH) / 2.0f;
            juce::Path triangle;
            triangle.addTriangle(left, middle - arrow / 2.0f, left, middle + arrow / 2.0f, left + 0.6f * arrow, middle);
            g.fillPath(triangle);
        }
    }

    g.drawFittedText(text, textArea.withTrimmedRight(std::min(3, textArea.getWidth())),
                     juce::Justification::centredLeft, 1, 0.0f);

    // Drawn last because it changes the context's font. It shares the text area, already narrowed
    // by a drawn arrow, and is aligned to its right edge.
    if (shortcutKeyText.isNotEmpty())
    {
        juce::Font shortcutFont = menuFont;
        shortcutFont.setHeight(menuFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale(0.95f);
        g.setFont(shortcutFont);
        g.drawText(shortcutKeyText, textArea, juce::Justification::centredRight, true);
    }
}

void BaseLookAndFeel::DrawBrandGlyph(juce::Graphics& g, const juce::String& glyph, float height,
                                     juce::Rectangle<int> area, juce::Justification justification)
{
    // The previous font is put back because drawPopupMenuItem sets the item font once and draws
    // its text after the glyphs. The glyph takes whatever colour and opacity the context holds.
    const juce::Font previous = g.getCurrentFont();
    g.setFont(BrandFontOrDefault().withHeight(height));
    g.drawText(glyph, area, justification, false);
    g.setFont(previous);
}

} // namespace Corvane::JuceCorvaneLib

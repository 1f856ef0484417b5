// The drawing of windows (corner resizer, title bar, close button) and of the
// toolkit's tooltip window.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

void BaseLookAndFeel::drawCornerResizer(juce::Graphics& g, int w, int h, bool /*isMouseOver*/,
                                        bool /*isMouseDragging*/)
{
    // Three pairs of lines towards the corner, each a dark line and a light one beside it.
    const auto bottom = static_cast<float>(h - 2);
    for (const int step : {4, 8, 12})
    {
        const auto a = static_cast<float>(w - step);
        const auto reach = static_cast<float>(step - 2);
        g.setColour(juce::Colour(0xFF555555u));
        g.drawLine(a, bottom, a + reach, bottom - reach);
        g.setColour(juce::Colour(0xFFD3D3D3u));
        g.drawLine(a - 1.0f, bottom, a + reach, bottom - reach - 1.0f);
    }
}

void BaseLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                 bool /*drawTitleTextOnLeft*/)
{
    g.setColour(juce::Colour(0xFF111015u));
    g.fillRect(0, 0, w, h);

    const int top = (h - 20) / 2;
    if (icon != nullptr && icon->isValid())
    {
        const int iconWidth = 20 * icon->getWidth() / icon->getHeight() + 4;
        g.setOpacity(window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin(*icon, titleSpaceX, top, iconWidth, 20, juce::RectanglePlacement::centred, false);
        titleSpaceW -= iconWidth + titleSpaceX;
        titleSpaceX = iconWidth + 2 * titleSpaceX;
    }

    g.setFont(GetDefaultFont().boldened().withHeight(15.0f));
    g.setColour(juce::Colours::white);
    g.drawText(window.getName(), titleSpaceX, top, titleSpaceW, 20, juce::Justification::centredLeft, true);
}

juce::Button* BaseLookAndFeel::createDocumentWindowButton(int buttonType)
{
    if (buttonType != juce::DocumentWindow::closeButton)
        return juce::LookAndFeel_V3::createDocumentWindowButton(buttonType);
    // The button background comes from drawButtonBackground, the glyph from
    // the three close images.
    auto* button = new juce::DrawableButton("Close", juce::DrawableButton::ImageOnButtonBackground);
    button->setImages(&mCloseGlyph, &mCloseGlyphOver, &mCloseGlyphDown);
    return button;
}

void BaseLookAndFeel::drawTooltip(juce::Graphics& /*g*/, const juce::String& /*text*/, int /*width*/,
                                  int /*height*/)
{
    CLOG_LOCATED("gui", CLog::kError, "A reactiver si c'est necessaire");
}

} // namespace Corvane::JuceCorvaneLib

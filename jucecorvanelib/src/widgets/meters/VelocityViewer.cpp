/*
 * Draws one or two velocity numbers with a thin line at the height of each.
 * SetSelectedVelocityRange stores the pair and asks for a repaint, and Draw works out all
 * positions afresh from the current size, scale and font. Lines follow the rows of height nh,
 * while labels follow the text height, so the two use different travel distances. Two labels that
 * would overlap are pushed apart and then moved back inside the viewer as a pair.
 */
#include "jucecorvanelib/src/widgets/meters/VelocityViewer.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kStep = 0.007874016f;
constexpr float kLineStart = 0.8f;

bool IsVelocity(int v)
{
    return v >= 1 && v <= 127;
}

// Runs from 0 at velocity 1 to about 0.992 at 127, so it never quite reaches 1.
float K(int v)
{
    return static_cast<float>(v - 1) * kStep;
}

float TextHeight(const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox(0, -1, true).getHeight();
}
} // namespace

VelocityViewer::VelocityViewer(const std::string& name) : SmartComponent(name) {}

void VelocityViewer::SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context)
{
    SmartComponent::SetAttributes(node, styleNode, context);
    if (node == nullptr || context == nullptr)
        return;
    mNotesHeight = static_cast<float>(XMLUtils::GetComputedAttributeOr(
        "notes-height", node, styleNode, 20.0, context->GetDoubleConstants(),
        static_cast<double>(std::numeric_limits<float>::max())));
}

bool VelocityViewer::TryRegisterSlot(const std::string& name)
{
    if (name == "SetSelectedVelocityRange")
    {
        RegisterSlot<void(int, int)>(name, [this](int low, int high) { SetSelectedVelocityRange(low, high); });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

void VelocityViewer::SetSelectedVelocityRange(int low, int high)
{
    // Stored unchecked; Draw tests the range.
    mLow = low;
    mHigh = high;
    Repaint();
}

int VelocityViewer::LineY(int v, float h, float nh)
{
    // Velocity 1 sits at the middle of the bottom row. With h 200 and nh 20, velocity 1 gives 190,
    // 64 gives 100 and 127 gives 11.
    return static_cast<int>((h - nh / 2.0f) - (h - nh) * K(v));
}

void VelocityViewer::Draw(juce::Graphics& g)
{
    // The initial 0 and 0 fail this test, so nothing is drawn before a range is set.
    if (!IsVelocity(mLow) || !IsVelocity(mHigh))
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float nh = GetScale() * mNotesHeight;
    const juce::Font font = GetTextDrawable().GetFont();
    const juce::Colour lineColour = GetBorder().GetInheritedColour();
    const juce::Colour textColour = GetTextDrawable().GetInheritedTextColour();
    const int textX = static_cast<int>(0.25f * w);
    const int textW = static_cast<int>(0.7f * w);

    auto line = [&](int v) {
        // True when the width is 0, where there is no line to draw.
        if (kLineStart * w >= w)
            return;
        g.setColour(lineColour);
        g.fillRect(juce::Rectangle<float>(kLineStart * w, static_cast<float>(LineY(v, h, nh)), w - kLineStart * w,
                                          1.0f));
    };
    auto text = [&](int v, int y, int height) {
        g.setColour(textColour);
        g.setFont(font);
        g.drawText(juce::String(v), juce::Rectangle<int>(textX, y, textW, height), juce::Justification::centredBottom,
                   false);
    };

    if (mLow == mHigh)
    {
        const juce::String label(mLow);
        const float th = std::round(TextHeight(font, label));
        line(mLow);
        text(mLow, static_cast<int>((h - th - 1.0f) - (h - th - 1.0f) * K(mLow)), static_cast<int>(th + 1.0f));
        return;
    }
    const float th = TextHeight(font, juce::String(mLow));
    const int rowHeight = static_cast<int>(th + 1.0f);
    const float d = h - (th + 1.0f);
    line(mLow);
    line(mHigh);
    int yl = static_cast<int>(d - K(mLow) * d);
    int yh = static_cast<int>(d - K(mHigh) * d);
    // With h 200 and a text height of 11, velocities 60 and 62 give yl 100 and yh 97. The gap of 3
    // is under the row height 12, so each label moves by 4, to 104 and 93; the integer halving may
    // leave them one pixel short.
    if (yl - yh < rowHeight)
    {
        const int push = (rowHeight - (yl - yh)) / 2;
        yh -= push;
        yl += push;
    }
    // Both labels shift by the same amount, so the spacing survives. Velocities 126 and 127 in
    // that viewer come out at 7 and -4 and end at 11 and 0.
    if (yh < 0)
    {
        yl -= yh;
        yh = 0;
    }
    const int bottom = static_cast<int>(d);
    if (yl > bottom)
    {
        yh -= yl - bottom;
        yl = bottom;
    }
    text(mLow, yl, rowHeight);
    text(mHigh, yh, rowHeight);
}

} // namespace Corvane::JuceCorvaneLib

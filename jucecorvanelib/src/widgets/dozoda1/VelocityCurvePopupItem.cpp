/*
 * Draws one row of the curve menu and turns a press near its right end into a delete request. The
 * text colour depends on the menu's highlight, which is read from the parent component at paint
 * time, and on whether the curve is the current one. A press only sets a flag in the owning menu;
 * this code touches no file and removes no item.
 */
#include "jucecorvanelib/src/widgets/dozoda1/VelocityCurvePopupItem.h"

#include "jucecorvanelib/src/widgets/dozoda1/VelocityCurvePopupMenu.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

VelocityCurvePopupItem::VelocityCurvePopupItem(const std::string& name, const juce::Font& glyphFont, bool userCurve,
                                               bool current)
    : SmartComponent(name), mCurveName(name), mGlyphFont(glyphFont), mUserCurve(userCurve), mCurrent(current)
{
}

void VelocityCurvePopupItem::SetHoverBackground(juce::Colour colour)
{
    if (colour.getARGB() == 0x00FFFFFFu)
        return;
    SetHoverColour(colour);
}

bool VelocityCurvePopupItem::IsHighlightedByMenu() const
{
    // PopupMenu wraps a plain component in a CustomComponent of its own, so the highlight state
    // sits in the parent. Without such a parent the cast gives null and the item counts as not
    // highlighted.
    const auto* holder = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return holder != nullptr && holder->isItemHighlighted();
}

juce::Colour VelocityCurvePopupItem::GetDrawnTextColour() const
{
    return IsHighlightedByMenu() || mCurrent ? mHighlightTextColour : GetTextDrawable().GetInheritedTextColour();
}

void VelocityCurvePopupItem::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const int w = getWidth();
    const int h = getHeight();
    const juce::Colour colour = GetDrawnTextColour();
    g.setColour(colour);
    g.setFont(GetTextDrawable().GetInheritedFont().withHeight(static_cast<float>(h) * 0.55f));
    g.drawText(juce::String::fromUTF8(mCurveName.c_str()), static_cast<int>(std::trunc(w * 0.09)), 0,
               static_cast<int>(std::trunc(w * 0.9)), h, juce::Justification::centredLeft, true);
    if (!mUserCurve)
        return;
    // Centred on its area without being cut: the glyph may be wider than
    // the last tenth of a narrow item.
    const juce::Rectangle<float> area(static_cast<float>(std::trunc(w * 0.9)), 0.0f,
                                      static_cast<float>(std::trunc(w * 0.1)), static_cast<float>(h));
    juce::GlyphArrangement glyph;
    glyph.addLineOfText(mGlyphFont.withHeight(static_cast<float>(h) * 0.7f), juce::String::charToString(kDeleteGlyph),
                        0.0f, 0.0f);
    // The glyph is laid out at the origin, measured, then shifted by the distance between the two
    // centres. A count of -1 covers the whole arrangement.
    const juce::Rectangle<float> box = glyph.getBoundingBox(0, -1, true);
    glyph.moveRangeOfGlyphs(0, -1, area.getCentreX() - box.getCentreX(), area.getCentreY() - box.getCentreY());
    glyph.draw(g);
}

void VelocityCurvePopupItem::mouseDown(const juce::MouseEvent& e)
{
    // At width 100 the limit is 93, so x 93 is an ordinary press and 95 asks for deletion. The
    // item still exists for the base call below.
    if (mUserCurve && mOwner != nullptr && std::lround(e.position.x) > getWidth() * 0.93)
        mOwner->RequestDelete();
    SmartComponent::mouseDown(e);
}

} // namespace Corvane::JuceCorvaneLib

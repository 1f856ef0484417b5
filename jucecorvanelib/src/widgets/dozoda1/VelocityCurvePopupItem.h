#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

class VelocityCurvePopupMenu;

/** One curve of the velocity curve menu: its name and, for a user curve, a
    delete glyph at its right end. A press on the right 7 % of a user curve
    asks the menu to delete it; the menu then closes with the item's id as
    for any press. GUI thread only. */
class VelocityCurvePopupItem : public DeclarativeUI::SmartComponent
{
public:
    static constexpr juce::juce_wchar kDeleteGlyph = 0xE905;

    VelocityCurvePopupItem(const std::string& name, const juce::Font& glyphFont, bool userCurve, bool current);

    void Draw(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

    /** 0x00FFFFFF (no colour) leaves the item without a hover background. */
    void SetHoverBackground(juce::Colour colour);
    void SetHighlightTextColour(juce::Colour colour) { mHighlightTextColour = colour; }
    void SetOwner(VelocityCurvePopupMenu* owner) { mOwner = owner; }

    const std::string& GetCurveName() const { return mCurveName; }
    bool IsUserCurve() const { return mUserCurve; }
    bool IsCurrent() const { return mCurrent; }
    /** The colour the name and the glyph are drawn in now. */
    juce::Colour GetDrawnTextColour() const;

private:
    /** Whether the menu highlights this item now. */
    bool IsHighlightedByMenu() const;

    std::string mCurveName;
    juce::Font mGlyphFont;
    bool mUserCurve;
    bool mCurrent;
    juce::Colour mHighlightTextColour;
    VelocityCurvePopupMenu* mOwner = nullptr;
};

} // namespace Corvane::JuceCorvaneLib

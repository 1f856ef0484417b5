#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/xml/XmlDocument.h"

#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The closed look of every drop-down box: one line of text (the value's
    name cut to a length, or a fixed default text) and an optional drop-down
    glyph of an icon font beside it. No parameter and no popup: the boxes
    built on it add those. GUI thread only. */
class ComboboxView : public DeclarativeUI::SmartComponent
{
public:
    explicit ComboboxView(const std::string& name);

    /** Reads the view's attributes from the node (or its predefined style).
        Throws CException. */
    void SetComboboxViewAttributes(const XmlNode& node, DeclarativeUI::SShared& context);
    /** Stores the glyph's settings. Throws CException when responsive is
        set with a non-zero offset x. */
    void SetUpDropDown(bool display, juce::Colour colour, juce::Colour hoverColour, const juce::Font& font,
                       const std::string& icon, float size, bool responsive, int offsetX, int offsetY, bool onLeft);
    /** Narrows the text so that text and glyph never overlap. */
    void UpdateDropDownLayout();
    /** Shows a value text (cut to the maximum length, or the default text)
        and emits "TextChanged" with the cut text. */
    void SetDisplayedText(const std::string& text);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;

    /** The glyph's box in local coordinates, as Draw places it. */
    juce::Rectangle<int> GetDropDownIconBounds() const;

    const std::string& GetDefaultText() const { return mDefaultText; }
    void SetDefaultText(const std::string& text) { mDefaultText = text; }
    bool IsDropDownDisplayed() const { return mDisplayDropDown; }
    float GetDropDownSize() const { return mDropDownSize; }
    const std::string& GetDropDownIcon() const { return mDropDownIcon; }
    void SetDropDownColour(juce::Colour colour) { mDropDownColour = colour; }
    void SetDropDownHoverColour(juce::Colour colour) { mDropDownHoverColour = colour; }

protected:
    /** Painted over the box after the glyph. */
    virtual void PaintOverlay(juce::Graphics& g) = 0;

    std::string mDefaultText;
    int mNbCharMax = -1;
    bool mTextDisplayed = true;
    bool mDisplayDropDown = false;
    std::string mDropDownIcon;
    int mDropDownOffsetX = 0;
    int mDropDownOffsetY = 0;
    juce::Colour mDropDownColour{kUnsetColourArgb};
    juce::Colour mDropDownHoverColour{kUnsetColourArgb};
    juce::Font mDropDownFont;
    bool mDropDownOnLeft = false;
    float mDropDownSize = -1.0f;
    bool mResponsiveDropDown = false;

private:
    juce::Font IconFont(float height) const;
    /** The text's bounds before the glyph narrowed them, as fractions of
        its reference; taken at the first layout so that layouts repeat. */
    std::optional<juce::Rectangle<float>> mTextBase;
};

} // namespace Corvane::JuceCorvaneLib

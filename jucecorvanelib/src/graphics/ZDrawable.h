#pragma once

#include "jucecorvanelib/src/graphics/FilledDrawable.h"
#include "jucecorvanelib/src/graphics/StrokeDrawable.h"
#include "jucecorvanelib/src/graphics/TextDrawable.h"

#include <optional>

namespace Corvane::JuceCorvaneLib
{

/** The drawable every widget carries: a background fill, a text, a border
    stroke and a foreground fill, painted in that order, with what concerns
    the whole: rounded corners, the border's sides and offset, and whether
    the border and the text are shown. Its parts inherit from the
    corresponding parts of the parent composite. Its XML attributes are the
    drawing vocabulary of every GUI XML element; its description is
    "drawable".

    Side masks: 1 top, 2 bottom, 4 left, 8 right (15 all). A corner is
    rounded when either of its sides is in the corner mask.

    The shapes live in ZDrawableShapes.cpp, the XML reading and the
    description in ZDrawableXml.cpp. */
class ZDrawable : public IDrawable
{
public:
    static constexpr std::int32_t kAllSides = 15;

    ZDrawable() = default;
    ZDrawable(const ZDrawable&) = default;
    ZDrawable& operator=(const ZDrawable&) = default;

    const AttributesDescription& GetAttributesDescription() const override { return Description(); }
    static const AttributesDescription& Description();

    /** Background, text, border, foreground. */
    void Draw(juce::Graphics& g) override;
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view prefix, bool readBounds) override;
    /** Also gives the parts the resulting drawing bounds as their reference. */
    void SetReferenceBounds(juce::Rectangle<float> bounds) override;
    /** Also gives the parts the rectangle as their reference. */
    void SetBounds(juce::Rectangle<float> bounds) override;
    /** Links each part to the corresponding part of a composite parent. */
    void SetParent(IDrawable* parent) override;
    void SetScaleSource(IOpenGLRenderState* scaleSource) override;
    void SetRepaintHandler(RepaintHandler* handler) override;

    /** The fill shape over r (the drawing bounds when empty): inset by the
        border offset, rounded by the corner mask and size. */
    virtual DrawableShape GetShape(std::optional<juce::Rectangle<float>> r = std::nullopt) const;
    /** The fill shape shrunk inside an enabled border. */
    virtual DrawableShape GetBackgroundShape() const;
    virtual void SetText(const std::string& text) { mText.SetText(text); }
    virtual std::string GetText() const { return mText.GetInheritedText(); }
    virtual void SetTextColour(juce::Colour colour) { mText.SetColour(colour); }
    /** Sets the text part's font; with useFontHeight also its size, the
        font's height in points. */
    virtual void SetFont(const juce::Font& font, bool useFontHeight);

    void SetRoundedCornersSize(float size) { SetLength(mCornerSize, size); }
    float GetInheritedRoundedCornersSize() const { return InheritedLength(*this, &ZDrawable::mCornerSize); }
    void SetRoundedCorners(int mask) { SetStyle(mCorners, static_cast<std::int32_t>(mask)); }
    int GetInheritedRoundedCorners() const { return Inherited(*this, &ZDrawable::mCorners, std::int32_t{0}); }
    void SetBorderEnabled(bool enabled) { SetStyle(mBorderEnabled, enabled); }
    bool GetInheritedBorderEnabled() const { return Inherited(*this, &ZDrawable::mBorderEnabled, false); }
    void SetTextDisplay(bool display) { SetStyle(mTextDisplay, display); }
    bool GetInheritedTextDisplay() const { return Inherited(*this, &ZDrawable::mTextDisplay, true); }
    void SetBorderOffset(float offset) { SetLength(mBorderOffset, offset); }
    float GetInheritedBorderOffset() const { return InheritedLength(*this, &ZDrawable::mBorderOffset); }
    void SetBorderSides(int mask) { SetStyle(mBorderSides, static_cast<std::int32_t>(mask)); }
    int GetInheritedBorderSides() const { return Inherited(*this, &ZDrawable::mBorderSides, kAllSides); }
    void SetBackgroundColour(juce::Colour colour) { mBackground.SetColour(colour); }
    void SetBorderColour(juce::Colour colour) { mBorder.SetColour(colour); }

    void DrawBackground(juce::Graphics& g) const;
    /** Draws the text part translated to the drawing origin. */
    void DrawText(juce::Graphics& g);
    void DrawBorder(juce::Graphics& g) const;
    void DrawForeground(juce::Graphics& g) const;
    /** Enabled, on some side, thick enough and not transparent. */
    bool IsBorderVisible() const;
    /** The border outline over r (the drawing bounds when empty) for the
        thickness t (the border's when absent): the selected sides only. */
    DrawableShape GetBorderShape(std::optional<juce::Rectangle<float>> r = std::nullopt,
                                 std::optional<float> t = std::nullopt) const;

    /** Fills the fill shape with the colour; nothing when it is transparent. */
    void FillShapeWithColour(juce::Graphics& g, juce::Colour colour) const;
    /** Strokes the border outline over r (the drawing bounds when r has no
        size) with the colour and thickness; the other stroke values are the
        border's. */
    void DrawBorderWithColour(juce::Graphics& g, juce::Colour colour, float thickness, juce::Rectangle<float> r);

    FilledDrawable& GetBackground() { return mBackground; }
    const FilledDrawable& GetBackground() const { return mBackground; }
    StrokeDrawable& GetBorder() { return mBorder; }
    const StrokeDrawable& GetBorder() const { return mBorder; }
    TextDrawable& GetTextDrawable() { return mText; }
    const TextDrawable& GetTextDrawable() const { return mText; }
    FilledDrawable& GetForeground() { return mForeground; }
    const FilledDrawable& GetForeground() const { return mForeground; }

    /** A side mask from a number (1 gives 15, any other non-zero 0) or from
        1 to maxLetters letters of t, b, l, r, a (any case). Throws CException
        naming the drawable. */
    static int GetSidesFromAttribute(std::string_view value, std::string_view drawableName, int maxLetters);

private:
    template <typename Action>
    void ForEachPart(Action action)
    {
        action(mBackground);
        action(mBorder);
        action(mText);
        action(mForeground);
    }

    FilledDrawable mBackground;
    StrokeDrawable mBorder;
    TextDrawable mText;
    FilledDrawable mForeground;
    std::optional<float> mCornerSize;
    std::optional<std::int32_t> mCorners;
    std::optional<bool> mBorderEnabled;
    std::optional<bool> mTextDisplay;
    std::optional<float> mBorderOffset;
    std::optional<std::int32_t> mBorderSides;
};

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/graphics/IDrawable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

/** Lays out and paints one text inside its drawing bounds: on one line
    (optionally shrunk to the width), on several lines ending with "..." when
    they overflow the height, or fitted into a number of lines; with
    justification, case conversion, character spacing, underline, rotation,
    horizontal mirroring and a soft glow. The composite drawable uses one as
    its text part. Every value is inherited along the chain of text
    drawables; the font size is a length (scaled). A text without a colour
    anywhere in its chain is not drawn. Its attributes are the description
    "text-drawable".

    Drawing lives in TextDrawable.cpp, layout in TextDrawableLayout.cpp, the
    XML reading and the description in TextDrawableXml.cpp. */
class TextDrawable : public IDrawable
{
public:
    enum CaseMode : std::int32_t
    {
        kAsWritten = 0,
        kUpperCase = 1,
        kLowerCase = 2,
        kTitleCase = 3
    };
    enum RotationStyle : std::int32_t
    {
        kAboutCentre = 0,
        kAboutTopLeft = 1
    };
    enum LayoutMode : std::int32_t
    {
        kSingleLine = 0,
        kMultiLine = 1,
        kFitted = 2
    };
    static constexpr int kDefaultJustification = 36;
    static constexpr int kDefaultFittedMaxLines = 1000;
    static constexpr float kDefaultFontSize = 14.0f;

    const AttributesDescription& GetAttributesDescription() const override { return Description(); }
    static const AttributesDescription& Description();

    void Draw(juce::Graphics& g) override;
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view prefix, bool readBounds) override;

    void SetText(const std::string& text) { SetStyle(mText, text); }
    std::string GetInheritedText() const { return Inherited(*this, &TextDrawable::mText, std::string()); }
    void SetEllipsize(bool ellipsize) { SetStyle(mEllipsize, ellipsize); }
    bool GetInheritedEllipsize() const { return Inherited(*this, &TextDrawable::mEllipsize, false); }
    void SetFont(const juce::Font& font) { SetStyle(mFont, font); }
    juce::Font GetInheritedFont() const { return Inherited(*this, &TextDrawable::mFont, juce::Font()); }
    void SetFontSize(float size) { SetLength(mFontSize, size); }
    /** Scaled; 14 times the view scale of the top of the chain when unset. */
    float GetInheritedFontSize() const;
    void SetUnderline(bool underline) { SetStyle(mUnderline, underline); }
    bool GetInheritedUnderline() const { return Inherited(*this, &TextDrawable::mUnderline, false); }
    void SetFlipHorizontally(bool flip) { SetStyle(mFlipHorizontally, flip); }
    bool GetInheritedFlipHorizontally() const { return Inherited(*this, &TextDrawable::mFlipHorizontally, false); }
    /** Extra kerning: a fraction of the font height added after every character. */
    void SetCharSpacing(float spacing) { SetStyle(mCharSpacing, spacing); }
    float GetInheritedCharSpacing() const { return Inherited(*this, &TextDrawable::mCharSpacing, 0.0f); }
    void SetColour(juce::Colour colour) { SetStyle(mColour, colour); }
    bool HasOwnColour() const { return mColour.has_value(); }
    /** Transparent black when no drawable of the chain sets a colour. */
    juce::Colour GetInheritedTextColour() const { return Inherited(*this, &TextDrawable::mColour, juce::Colour()); }
    void SetGlow(bool glow) { SetStyle(mGlow, glow); }
    bool GetInheritedGlow() const { return Inherited(*this, &TextDrawable::mGlow, false); }
    /** The toolkit's justification flags (36: centred). */
    void SetJustification(int flags) { SetStyle(mJustification, static_cast<std::int32_t>(flags)); }
    int GetInheritedJustification() const
    {
        return Inherited(*this, &TextDrawable::mJustification, std::int32_t{kDefaultJustification});
    }
    void SetCaseMode(int mode) { SetStyle(mCaseMode, static_cast<std::int32_t>(mode)); }
    int GetInheritedCaseMode() const { return Inherited(*this, &TextDrawable::mCaseMode, std::int32_t{kAsWritten}); }
    /** Radians, clockwise on screen. */
    void SetRotation(float radians) { SetStyle(mRotation, radians); }
    float GetInheritedRotation() const { return Inherited(*this, &TextDrawable::mRotation, 0.0f); }
    void SetRotationStyle(int style) { SetStyle(mRotationStyle, static_cast<std::int32_t>(style)); }
    int GetInheritedRotationStyle() const
    {
        return Inherited(*this, &TextDrawable::mRotationStyle, std::int32_t{kAboutCentre});
    }
    void SetLayoutMode(int mode) { SetStyle(mLayoutMode, static_cast<std::int32_t>(mode)); }
    int GetInheritedLayoutMode() const
    {
        return Inherited(*this, &TextDrawable::mLayoutMode, std::int32_t{kSingleLine});
    }
    void SetFittedMaxLines(int lines) { SetStyle(mFittedMaxLines, static_cast<std::int32_t>(lines)); }
    int GetInheritedFittedMaxLines() const
    {
        return Inherited(*this, &TextDrawable::mFittedMaxLines, std::int32_t{kDefaultFittedMaxLines});
    }
    void SetFittedMinHorizontalScale(float scale) { SetStyle(mFittedMinHorizontalScale, scale); }
    float GetInheritedFittedMinHorizontalScale() const
    {
        return Inherited(*this, &TextDrawable::mFittedMinHorizontalScale, 0.0f);
    }
    void SetAutoReduceFontSize(bool reduce) { SetStyle(mAutoReduceFontSize, reduce); }
    bool GetInheritedAutoReduceFontSize() const
    {
        return Inherited(*this, &TextDrawable::mAutoReduceFontSize, false);
    }
    /** Moves the text area sideways, a length (scaled): room for a widget
        drawn over one side of the owner. */
    void SetHorizontalOffset(float offset) { SetLength(mHorizontalOffset, offset); }
    float GetInheritedHorizontalOffset() const { return InheritedLength(*this, &TextDrawable::mHorizontalOffset); }
    /** The drawing bounds moved by the inherited horizontal offset: where
        the text is laid out. */
    juce::Rectangle<float> GetTextArea() const
    {
        return GetDrawingBounds().translated(GetInheritedHorizontalOffset(), 0.0f);
    }

    /** The inherited font at the inherited size, with the character spacing
        and underline. */
    juce::Font GetFont() const;
    /** The inherited text in the inherited case. */
    std::string GetDisplayedText() const;
    /** Lays text out inside the drawing bounds by the inherited layout mode;
        the ellipsis needs both the flag and the inherited "ellipsize". */
    void ArrangeGlyphs(juce::GlyphArrangement& glyphs, const std::string& text, bool ellipsisAllowed) const;
    /** The bounding box of the arranged text; empty for an empty text. */
    juce::Rectangle<float> GetTextBounds(const std::string& text, bool ellipsisAllowed) const;
    /** An empty text, a font size not above 0 or a transparent colour. */
    bool HasNothingToDraw() const;

    /** Case conversion byte by byte (ASCII letters). */
    static std::string ApplyCase(std::string text, int mode);
    /** A number (in the base its prefix gives) or one or two letters of
        l, r, j, t, b, c (any case). Throws CException naming the drawable. */
    static int GetJustificationFromAttribute(std::string_view value, std::string_view drawableName);

private:
    void ArrangeSingleLine(juce::GlyphArrangement& glyphs, juce::Font font, const juce::String& text,
                           juce::Rectangle<float> area, bool ellipsis) const;
    void ArrangeMultiLine(juce::GlyphArrangement& glyphs, const juce::Font& font, const juce::String& text,
                          juce::Rectangle<float> area, bool ellipsis) const;
    void ArrangeFitted(juce::GlyphArrangement& glyphs, juce::Font font, const juce::String& text,
                       juce::Rectangle<float> area) const;

    std::optional<std::string> mText;
    std::optional<bool> mEllipsize;
    std::optional<juce::Font> mFont;
    std::optional<float> mFontSize;
    std::optional<bool> mUnderline;
    std::optional<bool> mFlipHorizontally;
    std::optional<float> mCharSpacing;
    std::optional<juce::Colour> mColour;
    std::optional<bool> mGlow;
    std::optional<std::int32_t> mJustification;
    std::optional<std::int32_t> mCaseMode;
    std::optional<float> mRotation;
    std::optional<std::int32_t> mRotationStyle;
    std::optional<std::int32_t> mLayoutMode;
    std::optional<std::int32_t> mFittedMaxLines;
    std::optional<float> mFittedMinHorizontalScale;
    std::optional<bool> mAutoReduceFontSize;
    std::optional<float> mHorizontalOffset;
};

} // namespace Corvane::JuceCorvaneLib

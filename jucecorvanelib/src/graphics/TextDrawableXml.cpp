// The text drawable's XML reading and its attribute description.

#include "jucecorvanelib/src/graphics/TextDrawable.h"

#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/graphics/DrawableXml.h"
#include "jucecorvanelib/src/graphics/ZFont.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A text-rotate of 90 in a file becomes about 1.5708 in mRotation.
constexpr float kRadiansPerDegree = 0.017453294f;

using Text = TextDrawable;

/** A boolean attribute over one value of a shared mode: reads whether the
    mode is that value; writing true sets it, false the mode's 0. */
void AddModeFlag(AttributesDescription& description, const std::string& name, int value,
                 int (TextDrawable::*get)() const, void (TextDrawable::*set)(int))
{
    // Flags registered over the same mode share its one value. Writing one of them true therefore
    // makes the others read false, and writing one false puts the mode back to 0 even when another
    // flag had set it.
    DrawableAttributes::AddBool<Text>(
        description, name, false, [get, value](const Text& d) { return (d.*get)() == value; },
        [set, value](Text& d, bool on) { (d.*set)(on ? value : 0); });
}
} // namespace

// Members fall into two groups. Those assigned straight from a reader (text, sizes, colour, plain
// flags) are overwritten on each call, so an absent attribute clears whatever was there. Font,
// justification, rotation style, layout mode and case mode are written only when their attribute
// is given, and otherwise keep their earlier value. A throw part-way leaves the members read
// before it already changed.
void TextDrawable::InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                               std::string_view prefix, bool readBounds)
{
    using namespace DrawableXml;
    mText = ReadText(prefix, "text", node, styleNode, context);
    mEllipsize = ReadFlag(prefix, "text-ellipsize", node, styleNode, context);
    // An absent attribute and an empty one both end up as "", so neither touches mFont.
    const std::string fontName = ReadText(prefix, "text-font", node, styleNode, context).value_or("");
    if (!fontName.empty())
        mFont = ZFont::GetInstance().GetFont(fontName);
    mFontSize = ReadNumber(prefix, "text-fontsize", node, styleNode, context);
    mColour = ReadColour(prefix, "text-color", node, styleNode, context);
    const std::string justification = ReadText(prefix, "text-justify", node, styleNode, context).value_or("");
    // No holder name is at hand here, so an empty one is passed; the converter registered in
    // Description passes the real one.
    if (!justification.empty())
        mJustification = GetJustificationFromAttribute(justification, {});
    // The empty state is carried through the conversion by hand: without the attribute mRotation
    // becomes nullopt, which is not the same as an explicit rotation of 0.
    const std::optional<float> degrees = ReadNumber(prefix, "text-rotate", node, styleNode, context);
    mRotation = degrees ? std::optional<float>(*degrees * kRadiansPerDegree) : std::nullopt;
    const std::string rotationStyle = ReadText(prefix, "text-rotate-style", node, styleNode, context).value_or("");
    // The spelling is matched exactly, so "Center" throws just as an unknown word does. "left"
    // stands for the top left corner, not for the middle of the left edge.
    if (rotationStyle == "left")
        mRotationStyle = kAboutTopLeft;
    else if (rotationStyle == "center")
        mRotationStyle = kAboutCentre;
    else if (!rotationStyle.empty())
        CORVANE_THROW("[TextDrawable] Invalid rotation type attribute: " + rotationStyle);

    const std::optional<bool> multiLine = ReadFlag(prefix, "text-multiline", node, styleNode, context);
    const std::optional<bool> fitted = ReadFlag(prefix, "text-fitted", node, styleNode, context);
    // Two true flags are refused, not two present ones: text-multiline true beside text-fitted
    // false is accepted and gives kMultiLine.
    if (multiLine.value_or(false) && fitted.value_or(false))
        CORVANE_THROW("[TextDrawable] Attributes text-multiline and text-fitted are exclusive.");
    // One flag being present is enough to fix the mode. With text-multiline="false" alone the
    // result is an explicit kSingleLine, whereas with neither flag mLayoutMode is left as it was.
    if (multiLine || fitted)
        mLayoutMode = multiLine.value_or(false) ? kMultiLine : fitted.value_or(false) ? kFitted : kSingleLine;

    mFittedMaxLines = ReadInt(prefix, "text-fitted-max-lines", node, styleNode, context);
    // The value of this "max-amount" attribute is kept as the minimum horizontal scale;
    // Description ties the same two together, so both places have to change as a pair.
    mFittedMinHorizontalScale = ReadNumber(prefix, "text-fitted-max-amount", node, styleNode, context);
    mAutoReduceFontSize = ReadFlag(prefix, "text-auto-reduce-fontsize", node, styleNode, context);

    const std::optional<bool> upper = ReadFlag(prefix, "text-uppercase", node, styleNode, context);
    const std::optional<bool> lower = ReadFlag(prefix, "text-lowercase", node, styleNode, context);
    const std::optional<bool> title = ReadFlag(prefix, "text-titlecase", node, styleNode, context);
    // Counts the flags that are both present and true: upper and lower true with title absent give
    // 1 + 1 + 0 = 2, which throws.
    const int trueCount = int{upper.value_or(false)} + int{lower.value_or(false)} + int{title.value_or(false)};
    if (trueCount > 1)
        CORVANE_THROW("[TextDrawable] Attributes text-uppercase and text-lowercase and text-titlecase are exclusive.");
    // As with the layout mode, a flag given as false still counts as a choice:
    // text-uppercase="false" alone stores kAsWritten instead of leaving mCaseMode untouched.
    if (upper || lower || title)
        mCaseMode = upper.value_or(false)   ? kUpperCase
                    : lower.value_or(false) ? kLowerCase
                    : title.value_or(false) ? kTitleCase
                                            : kAsWritten;

    mCharSpacing = ReadNumber(prefix, "text-char-spacing", node, styleNode, context);
    mGlow = ReadFlag(prefix, "text-glow", node, styleNode, context);
    mUnderline = ReadFlag(prefix, "text-underline", node, styleNode, context);
    mFlipHorizontally = ReadFlag(prefix, "text-flip-horizontally", node, styleNode, context);

    // The bounds attributes get "text-" added to the caller's prefix, so with the prefix "a-"
    // their names begin with "a-text-".
    if (readBounds)
        InitBoundsFromXML(node, styleNode, context, std::string(prefix) + "text-");
}

// The list is built by the lambda on the first call and shared by every later one, so the returned
// reference stays valid and the same for all text drawables. Readers go through the GetInherited
// accessors and thus report the value in effect, while writers call the setters of the drawable
// they are given.
const AttributesDescription& TextDrawable::Description()
{
    using namespace DrawableAttributes;
    static const AttributesDescription description = [] {
        AttributesDescription d;
        d.name = "text-drawable";
        AddString<Text>(
            d, "text", "", [](const Text& t) { return t.GetInheritedText(); },
            [](Text& t, const std::string& text) { t.SetText(text); });
        AddBool<Text>(
            d, "text-ellipsize", false, [](const Text& t) { return t.GetInheritedEllipsize(); },
            [](Text& t, bool on) { t.SetEllipsize(on); });
        // The attribute's value is a font name, while the drawable holds a font: ZFont translates
        // in both directions.
        AddString<Text>(
            d, "text-font", juce::Font::getDefaultSansSerifFontName().toStdString(),
            [](const Text& t) { return ZFont::GetInstance().GetName(t.GetInheritedFont()); },
            [](Text& t, const std::string& name) { t.SetFont(ZFont::GetInstance().GetFont(name)); });
        AddNumber<Text>(
            d, "text-fontsize", Text::kDefaultFontSize, [](const Text& t) { return t.GetInheritedFontSize(); },
            [](Text& t, float size) { t.SetFontSize(size); });
        // The default has alpha 0, a fully transparent white.
        AddColour<Text>(
            d, "text-color", juce::Colour(0x00FFFFFFu), [](const Text& t) { return t.GetInheritedTextColour(); },
            [](Text& t, juce::Colour colour) { t.SetColour(colour); });
        // The value is an integer of justification flags. The last lambda turns the textual form
        // into these flags with the same function that InitFromXML uses, so both routes accept the
        // same words.
        AddInt<Text>(
            d, "text-justify", Text::kDefaultJustification,
            [](const Text& t) { return t.GetInheritedJustification(); },
            [](Text& t, int flags) { t.SetJustification(flags); },
            [](std::string_view text, std::string_view holderName) {
                return AttributeValue(Text::GetJustificationFromAttribute(text, holderName));
            });
        // The number is in radians and is passed on without conversion, unlike the degrees read by
        // InitFromXML.
        AddNumber<Text>(
            d, "text-rotate", 0.0, [](const Text& t) { return t.GetInheritedRotation(); },
            [](Text& t, float radians) { t.SetRotation(radians); });
        // The style is exchanged as its integer value; the words "left" and "center" are
        // understood by InitFromXML, not by a converter here.
        AddInt<Text>(
            d, "text-rotate-style", Text::kAboutCentre, [](const Text& t) { return t.GetInheritedRotationStyle(); },
            [](Text& t, int style) { t.SetRotationStyle(style); });
        // Both flags view the one layout mode. Writing them in turn does not throw as the XML
        // reading does: the last write decides.
        AddModeFlag(d, "text-multiline", kMultiLine, &Text::GetInheritedLayoutMode, &Text::SetLayoutMode);
        AddModeFlag(d, "text-fitted", kFitted, &Text::GetInheritedLayoutMode, &Text::SetLayoutMode);
        AddInt<Text>(
            d, "text-fitted-max-lines", Text::kDefaultFittedMaxLines,
            [](const Text& t) { return t.GetInheritedFittedMaxLines(); },
            [](Text& t, int lines) { t.SetFittedMaxLines(lines); });
        AddNumber<Text>(
            d, "text-fitted-max-amount", 0.0, [](const Text& t) { return t.GetInheritedFittedMinHorizontalScale(); },
            [](Text& t, float scale) { t.SetFittedMinHorizontalScale(scale); });
        AddBool<Text>(
            d, "text-auto-reduce-fontsize", false, [](const Text& t) { return t.GetInheritedAutoReduceFontSize(); },
            [](Text& t, bool on) { t.SetAutoReduceFontSize(on); });
        // Three views of the one case mode, so at most one of them reads true at a time.
        AddModeFlag(d, "text-uppercase", kUpperCase, &Text::GetInheritedCaseMode, &Text::SetCaseMode);
        AddModeFlag(d, "text-lowercase", kLowerCase, &Text::GetInheritedCaseMode, &Text::SetCaseMode);
        AddModeFlag(d, "text-titlecase", kTitleCase, &Text::GetInheritedCaseMode, &Text::SetCaseMode);
        AddNumber<Text>(
            d, "text-char-spacing", 0.0, [](const Text& t) { return t.GetInheritedCharSpacing(); },
            [](Text& t, float spacing) { t.SetCharSpacing(spacing); });
        AddBool<Text>(
            d, "text-glow", false, [](const Text& t) { return t.GetInheritedGlow(); },
            [](Text& t, bool on) { t.SetGlow(on); });
        AddBool<Text>(
            d, "text-underline", false, [](const Text& t) { return t.GetInheritedUnderline(); },
            [](Text& t, bool on) { t.SetUnderline(on); });
        AddBool<Text>(
            d, "text-flip-horizontally", false, [](const Text& t) { return t.GetInheritedFlipHorizontally(); },
            [](Text& t, bool on) { t.SetFlipHorizontally(on); });
        return d;
    }();
    return description;
}

} // namespace Corvane::JuceCorvaneLib

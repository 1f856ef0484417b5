// The composite drawable's XML reading, side-flag parser and attribute
// description.

#include "jucecorvanelib/src/graphics/ZDrawable.h"

#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/graphics/DrawableXml.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <cctype>

namespace Corvane::JuceCorvaneLib
{

// Letters are combined with a bitwise or, so their order and repeats do not matter: "tl" and "LT"
// both give 5, and "a" outweighs whatever stands beside it.
int ZDrawable::GetSidesFromAttribute(std::string_view value, std::string_view drawableName, int maxLetters)
{
    // Numbers are recognised before letters and before the length check, and they are switches,
    // not masks: "2" gives 0, not the bottom side.
    if (const std::optional<long> number = DrawableXml::ParseInteger(value))
        return *number == 1 ? kAllSides : 0;

    const std::string suffix = std::string(drawableName) + ": \"" + std::string(value) + "\".";
    // InitFromXML skips empty attributes before calling, so there an empty text means "not given"
    // and does not reach this error.
    if (value.empty() || value.size() > static_cast<std::size_t>(maxLetters))
        CORVANE_THROW("Bad corner flag for drawable " + suffix);
    int mask = 0;
    for (const char letter : value)
    {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        switch (std::tolower(static_cast<unsigned char>(letter)))
        {
        case 't':
            mask |= 1;
            break;
        case 'b':
            mask |= 2;
            break;
        case 'l':
            mask |= 4;
            break;
        case 'r':
            mask |= 8;
            break;
        case 'a':
            mask |= kAllSides;
            break;
        default:
            CORVANE_THROW("Unknown Corner flag '" + std::string(1, letter) + "' for drawable " + suffix);
        }
    }
    return mask;
}

// Reads the parts first, then the values of the whole, then the unprefixed older names, and later
// steps rely on earlier ones. Several decisions use inherited values, so the parent has to be
// linked with SetParent beforehand for its values to count.
void ZDrawable::InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                            std::string_view prefix, bool readBounds)
{
    using namespace DrawableXml;
    const std::string p(prefix);
    const auto has = [&](const std::string& start) {
        return XMLUtils::HasAttributeWithPrefix(start, node, styleNode);
    };
    // A part is read only when some attribute starts with its prefix; otherwise it keeps the
    // values it had. Passing false leaves the part's own bounds unread.
    if (has(p + "bg-"))
        mBackground.InitFromXML(node, styleNode, context, p + "bg-", false);
    // This must come before the border flag below, which looks at the thickness read here.
    if (has(p + "border-"))
        mBorder.InitFromXML(node, styleNode, context, p + "border-", false);
    // The text part gets the bare prefix, not one ending in "text", since it names its attributes
    // in full. It is the one part that reads its own bounds.
    if (has(p + "text"))
        mText.InitFromXML(node, styleNode, context, p, true);
    if (has(p + "fg-"))
        mForeground.InitFromXML(node, styleNode, context, p + "fg-", false);

    const std::string corners = ReadText(prefix, "rounded-corners", node, styleNode, context).value_or("");
    // An absent attribute leaves the earlier mask in place, whereas the corner size, border offset
    // and the two flags below are overwritten even when nothing was read, and so fall back to
    // inheritance.
    if (!corners.empty())
        mCorners = GetSidesFromAttribute(corners, GetName(), 2);
    mCornerSize = ReadNumber(prefix, "rounded-corners-size", node, styleNode, context);
    // A positive size alone is enough to round all four corners. A non-zero mask, own or
    // inherited, is kept; a mask of 0 counts the same as none.
    if (mCornerSize && *mCornerSize > 0.0f && GetInheritedRoundedCorners() == 0)
        mCorners = kAllSides;
    mBorderOffset = ReadNumber(prefix, "border-offset", node, styleNode, context);
    const std::string sides = ReadText(prefix, "border-style", node, styleNode, context).value_or("");
    // Up to three letters are accepted here against two for corners, so "tlr" (13) can describe a
    // border open at the bottom.
    if (!sides.empty())
        mBorderSides = GetSidesFromAttribute(sides, GetName(), 3);
    mBorderEnabled = ReadFlag(prefix, "border", node, styleNode, context);
    // A border given a thickness is meant to be seen unless "border" says no.
    if (mBorder.GetStrokeThickness() > 0.0f && !mBorderEnabled && !GetInheritedBorderEnabled())
        mBorderEnabled = true;
    mTextDisplay = ReadFlag(prefix, "text-display", node, styleNode, context);
    if (readBounds)
        InitBoundsFromXML(node, styleNode, context, prefix);
    // Nested drawables with a prefix stop here, so the plain names below cannot be picked up by
    // them.
    if (!prefix.empty())
        return;

    // Older names of the top-level drawable.
    if (Gradient::HasGradientAttributes(node, styleNode, {}))
    {
        // The plain gradient is applied after the "bg-" attributes and so replaces a gradient they
        // have set.
        Gradient gradient;
        gradient.InitFromXML(node, styleNode, context, GetName(), {});
        mBackground.SetGradient(gradient);
    }
    const std::string font = ReadText({}, "font", node, styleNode, context).value_or("");
    // A name that is neither installed nor a file in the fonts folder throws out of this method,
    // with the attributes above already applied.
    if (!font.empty())
        mText.SetFont(ZFont::GetInstance().GetFont(font));
    if (const std::optional<float> size = ReadNumber({}, "fontsize", node, styleNode, context))
        mText.SetFontSize(*size);
    if (const std::optional<bool> ellipsize = ReadFlag({}, "ellipsize", node, styleNode, context))
        mText.SetEllipsize(*ellipsize);
    // The layout mode may have been set by the text attributes read above or come from the parent;
    // in other modes the two fitted values are not read at all.
    if (mText.GetInheritedLayoutMode() == TextDrawable::kFitted)
    {
        if (const std::optional<int> lines = ReadInt({}, "fitted-max-lines", node, styleNode, context))
            mText.SetFittedMaxLines(*lines);
        if (const std::optional<float> squeeze = ReadNumber({}, "fitted-horizontal-squeeze", node, styleNode, context))
            mText.SetFittedMinHorizontalScale(*squeeze);
    }
    // Read as a number, so any non-zero value switches it on. An explicit 0 is stored as off and
    // overrides the parent, unlike a missing attribute.
    if (const std::optional<float> underline = ReadNumber({}, "underline", node, styleNode, context))
        mText.SetUnderline(*underline != 0.0f);
    // As with underline, an explicit 0 stores the as-written mode instead of leaving the choice to
    // the parent.
    if (const std::optional<float> upper = ReadNumber({}, "uppercase", node, styleNode, context))
        mText.SetCaseMode(*upper != 0.0f ? TextDrawable::kUpperCase : TextDrawable::kAsWritten);
    if (const std::optional<float> spacing = ReadNumber({}, "text-spacing", node, styleNode, context))
        mText.SetCharSpacing(*spacing);
}

// Builds the table once, on the first call, and returns the same object afterwards. The getters
// mostly report the inherited, effective value while the setters write this drawable's own one, so
// writing back a value just read pins it against later changes in the parent.
const AttributesDescription& ZDrawable::Description()
{
    using namespace DrawableAttributes;
    using Z = ZDrawable;
    static const AttributesDescription description = [] {
        AttributesDescription d;
        d.name = "drawable";
        // The parts' own tables are added under the same prefixes that InitFromXML uses, so a new
        // prefix has to be changed in both places.
        AddPartAttributes(d, "bg-", &Z::mBackground, FilledDrawable::Description());
        AddPartAttributes(d, "fg-", &Z::mForeground, FilledDrawable::Description());
        AddPartAttributes(d, "", &Z::mText, TextDrawable::Description());
        AddPartAttributes(d, "border-", &Z::mBorder, StrokeDrawable::Description());

        AddString<Z>(
            d, "title", "", [](const Z& z) { return z.GetName(); },
            [](Z& z, const std::string& name) { z.SetName(name); });
        // The entry must already exist, since at() throws for an unknown key.
        d.attributes.at("title").flags = AttributeFlags::kNotCopied;
        // Sets the flag alone; the rule that a thickness switches the border on applies only in
        // InitFromXML.
        AddBool<Z>(
            d, "border", false, [](const Z& z) { return z.GetInheritedBorderEnabled(); },
            [](Z& z, bool on) { z.SetBorderEnabled(on); });
        AddInt<Z>(
            d, "border-style", kAllSides, [](const Z& z) { return z.GetInheritedBorderSides(); },
            [](Z& z, int mask) { z.SetBorderSides(mask); });
        AddInt<Z>(
            d, "rounded-corners", 0, [](const Z& z) { return z.GetInheritedRoundedCorners(); },
            [](Z& z, int mask) { z.SetRoundedCorners(mask); },
            [](std::string_view text, std::string_view holderName) {
                // Uses the same parser and letter limit as InitFromXML, so "tl" gives 5 and "1"
                // gives 15 by either route.
                return AttributeValue(GetSidesFromAttribute(text, holderName, 2));
            });
        // Unlike InitFromXML, setting a size here does not turn any corner on.
        AddNumber<Z>(
            d, "rounded-corners-size", 0.0, [](const Z& z) { return z.GetInheritedRoundedCornersSize(); },
            [](Z& z, float size) { z.SetRoundedCornersSize(size); });
        AddNumber<Z>(
            d, "border-offset", 0.0, [](const Z& z) { return z.GetInheritedBorderOffset(); },
            [](Z& z, float offset) { z.SetBorderOffset(offset); });
        AddString<Z>(
            d, "text", "", [](const Z& z) { return z.GetText(); },
            [](Z& z, const std::string& text) { z.SetText(text); });
        AddBool<Z>(
            d, "ellipsize", false, [](const Z& z) { return z.mText.GetInheritedEllipsize(); },
            [](Z& z, bool on) { z.mText.SetEllipsize(on); });

        // One value of the text part's bounds, the others kept.
        AddNumber<Z>(
            d, "text-x", 0.0, [](const Z& z) { return z.mText.GetDrawingBounds().getX(); },
            [](Z& z, float x) { z.mText.SetBounds(z.mText.GetDrawingBounds().withX(x)); });
        AddNumber<Z>(
            d, "text-y", 0.0, [](const Z& z) { return z.mText.GetDrawingBounds().getY(); },
            [](Z& z, float y) { z.mText.SetBounds(z.mText.GetDrawingBounds().withY(y)); });
        // Negative widths are raised to 0, as are negative heights below.
        AddNumber<Z>(
            d, "text-w", 0.0, [](const Z& z) { return z.mText.GetDrawingBounds().getWidth(); },
            [](Z& z, float w) { z.mText.SetBounds(z.mText.GetDrawingBounds().withWidth(std::max(0.0f, w))); });
        AddNumber<Z>(
            d, "text-h", 0.0, [](const Z& z) { return z.mText.GetDrawingBounds().getHeight(); },
            [](Z& z, float h) { z.mText.SetBounds(z.mText.GetDrawingBounds().withHeight(std::max(0.0f, h))); });
        AddColour<Z>(
            d, "text-color", juce::Colours::black, [](const Z& z) { return z.mText.GetInheritedTextColour(); },
            [](Z& z, juce::Colour colour) { z.SetTextColour(colour); });
        AddInt<Z>(
            d, "text-justify", TextDrawable::kDefaultJustification,
            [](const Z& z) { return z.mText.GetInheritedJustification(); },
            [](Z& z, int flags) { z.mText.SetJustification(flags); },
            [](std::string_view text, std::string_view holderName) {
                return AttributeValue(TextDrawable::GetJustificationFromAttribute(text, holderName));
            });
        AddBool<Z>(
            d, "text-display", true, [](const Z& z) { return z.GetInheritedTextDisplay(); },
            [](Z& z, bool on) { z.SetTextDisplay(on); });
        AddInt<Z>(
            d, "fitted-max-lines", TextDrawable::kDefaultFittedMaxLines,
            [](const Z& z) { return z.mText.GetInheritedFittedMaxLines(); },
            [](Z& z, int lines) { z.mText.SetFittedMaxLines(lines); });
        AddNumber<Z>(
            d, "fitted-horizontal-squeeze", 0.0,
            [](const Z& z) { return z.mText.GetInheritedFittedMinHorizontalScale(); },
            [](Z& z, float scale) { z.mText.SetFittedMinHorizontalScale(scale); });
        AddNumber<Z>(
            d, "fontsize", TextDrawable::kDefaultFontSize, [](const Z& z) { return z.mText.GetInheritedFontSize(); },
            [](Z& z, float size) { z.mText.SetFontSize(size); });
        // The getter gives the name the font was requested by, such as its file name, which the
        // setter can resolve again; a file font's typeface name might not be found. The setter
        // passes false so that the size stays under the control of "fontsize".
        AddString<Z>(
            d, "font", juce::Font::getDefaultSansSerifFontName().toStdString(),
            [](const Z& z) { return ZFont::GetInstance().GetName(z.mText.GetInheritedFont()); },
            [](Z& z, const std::string& name) { z.SetFont(ZFont::GetInstance().GetFont(name), false); });
        AddBool<Z>(
            d, "underline", false, [](const Z& z) { return z.mText.GetInheritedUnderline(); },
            [](Z& z, bool on) { z.mText.SetUnderline(on); });
        // Any mode other than upper case reads as false, and writing false stores the as-written
        // mode.
        AddBool<Z>(
            d, "uppercase", false,
            [](const Z& z) { return z.mText.GetInheritedCaseMode() == TextDrawable::kUpperCase; },
            [](Z& z, bool on) { z.mText.SetCaseMode(on ? TextDrawable::kUpperCase : TextDrawable::kAsWritten); });
        return d;
    }();
    return description;
}

} // namespace Corvane::JuceCorvaneLib

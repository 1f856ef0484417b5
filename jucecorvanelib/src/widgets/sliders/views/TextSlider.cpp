// The text view: attributes, the text of the value, drawing and the
// feature drawing hooks.
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/sliders/SliderAttributeRegistration.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Fixed notation keeps large and small values out of exponent form. A negative number of decimals
// counts as 0; 1.256 with 2 decimals gives "1.26".
std::string FixedText(float value, int decimals)
{
    std::ostringstream stream;
    stream << std::fixed << std::setprecision(std::max(decimals, 0)) << value;
    return stream.str();
}

// kUnset stands for "no colour given", so an attribute that spells out this very colour also
// counts as not set.
bool IsTextColourSet(juce::Colour colour)
{
    return colour.getARGB() != TextSlider::kUnset;
}
} // namespace

TextSlider::TextSlider(const std::string& name, const ISliderAttribute& settings,
                       IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
    : ISlider(name, settings, generator, paramIds), mEditor({}, 0)
{
    mEditor.addListener(this);
    // Added without being made visible: the editor stays hidden until it is opened.
    addChildComponent(mEditor);
    setWantsKeyboardFocus(true);
}

TextSlider::~TextSlider()
{
    // The desktop and the editor keep plain pointers to their listeners, so both registrations
    // have to end before this object does. Removing a listener that is not registered has no
    // effect.
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    mEditor.removeListener(this);
}

// Built on the first call and shared by all later ones. It extends the attributes common to all
// sliders with the ones tied to fields of this view.
const AttributesDescription& TextSlider::Description()
{
    static const AttributesDescription description = [] {
        using SliderAttributes::AddViewMember;
        AttributesDescription d = ISlider::SliderAttributesDescription();
        d.name = "textslider";
        AddViewMember(d, "display-mapping", AttributeType::kBool, &TextSlider::mDisplayMapping, true);
        AddViewMember(d, "display-unit", AttributeType::kBool, &TextSlider::mDisplayUnit, false);
        AddViewMember(d, "unit", AttributeType::kString, &TextSlider::mUnit, std::string());
        AddViewMember(d, "precision-displayed", AttributeType::kUnsigned, &TextSlider::mDecimals, 3);
        AddViewMember(d, "adapt-precision", AttributeType::kBool, &TextSlider::mAdaptPrecision, false);
        AddViewMember(d, "span-height", AttributeType::kDouble, &TextSlider::mSpanHeight, 0.2);
        AddViewMember(d, "rounded-span", AttributeType::kBool, &TextSlider::mRoundedSpan, false);
        AddViewMember(d, "value-marker", AttributeType::kBool, &TextSlider::mValueMarker, false);
        return d;
    }();
    return description;
}

void TextSlider::SetViewAttributes(XmlNode& element, SShared& context)
{
    const XmlNode* node = &element;
    const XmlNode* style = context.GetStyledNode(node);
    const auto& numbers = context.GetDoubleConstants();
    const std::string name = getName().toStdString();
    // The field's current value is the fallback, so an absent attribute leaves the field as it
    // was.
    const auto readBool = [&](std::string_view attribute, bool& field) {
        field = XMLUtils::GetXmlBoolAttributeOr(attribute, node, style, field);
    };
    // Returns nullopt for an absent attribute, which lets callers tell it from one that is present
    // but empty.
    const auto text = [&](std::string_view attribute) -> std::optional<std::string> {
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, node, style);
        if (found == nullptr)
            return std::nullopt;
        return context.ExpandConstants(XMLUtils::ValueOf(*found));
    };

    readBool("display-mapping", mDisplayMapping);
    // The unit, precision adaptation and parameter text matter when the mapped value is shown, so
    // with the mapping off these attributes are not read at all.
    if (mDisplayMapping)
    {
        readBool("display-unit", mDisplayUnit);
        // unit is looked at when display-unit is written out on the element or its style. If unit
        // itself is absent, mUnit becomes empty and RebuildText falls back to the controller's
        // unit.
        if (XMLUtils::FindAttribute("display-unit", node, style) != nullptr)
            mUnit = text("unit").value_or(std::string());
        readBool("adapt-precision", mAdaptPrecision);
        readBool("display-param-text", mDisplayParamText);
    }
    readBool("display-tooltip", mDisplayTooltip);
    mDecimals = XMLUtils::TruncateToInt(
        XMLUtils::GetAttribute<double>("precision-displayed", node, style, mDecimals, numbers, INT_MAX));

    // The entries come from the element or from the style, never from both: one text-for-value on
    // the element hides all those of the style.
    const XmlNode* entries = node;
    if (style != nullptr && XMLUtils::FindAttribute("text-for-value", node, nullptr) == nullptr)
        entries = style;
    for (const XmlAttribute* attribute : XMLUtils::AttributeRange(*entries, "text-for-value"))
    {
        const std::string entry = context.ExpandConstants(XMLUtils::ValueOf(*attribute));
        // The first semicolon splits the entry, so "0.5;Half" maps 0.5 to "Half" and "1;a;b" maps
        // 1 to "a;b". The left side may be an expression with constants. When two entries have the
        // same value, the later one wins.
        const std::size_t separator = entry.find(';');
        if (separator == std::string::npos)
            CORVANE_THROW("text-for-value attribute malformed in " + name + ". Should be 'value_in_float;text'.");
        const auto key = static_cast<float>(ArithmeticExpression::Evaluate(entry.substr(0, separator), numbers));
        mTextsForValues[key] = entry.substr(separator + 1);
    }

    mSpanHeight = XMLUtils::GetAttribute<float>("span-height", node, style, mSpanHeight, numbers, FLT_MAX);
    readBool("rounded-span", mRoundedSpan);
    readBool("bipolar-span-equal-thickness", mBipolarSpanEqualThickness);
    readBool("value-marker", mValueMarker);
    readBool("fuzzy-marker-span", mFuzzyMarkerSpan);
    readBool("kbd-editable", mKeyboardEditable);
    readBool("display-arrows", mDisplayArrows);
    // The arrow attributes are read when arrows are shown, which makes arrows-color mandatory in
    // that case alone.
    if (mDisplayArrows)
    {
        mArrowsColour = ZColour::GetRequiredColourAttribute("arrows-color", node, style, context, name);
        if (const XmlAttribute* hover = XMLUtils::FindAttribute("arrows-hover-color", node, style))
            mArrowsHoverColour = ZColour::GetColourFromAttribute(hover, context);
        // Hovering changes the picture once a hover colour is set, so mouse activity has to cause
        // repaints.
        if (IsTextColourSet(mArrowsHoverColour))
            SetRepaintsOnMouseActivity(true);
        mArrowText = text("arrow-icon").value_or("\xEE\xA9\x8A");
        // A negative size, the default, means "as high as the component"; ApplyArrowLayout and
        // DrawView both test for it.
        mArrowsSize = XMLUtils::GetAttribute<float>("arrows-size", node, style, -1.0f, numbers, FLT_MAX);
        mArrowsFont = ZFont::GetInstance().GetFont(
            text("arrows-font").value_or(std::string(LookAndFeelNames::kMakerFontFile)));
        ApplyArrowLayout();
    }
    // Unlike the fields read with readBool, the prefix is cleared when its attribute is absent.
    mTextPrefix = text("text-prefix").value_or(std::string());
    readBool("show-text-editor-on-click", mShowEditorOnClick);
}

void TextSlider::SetAttributes(const XmlNode* node, const XmlNode* styleNode, SShared* context)
{
    if (context == nullptr || node == nullptr)
        return;
    TextDrawable& hover = GetHoverDrawable().GetTextDrawable();
    // text-color-hover is a fallback: if the hover drawable already has a text colour different
    // from the normal one, that colour is kept.
    if (hover.GetInheritedTextColour() != GetTextDrawable().GetInheritedTextColour())
        return;
    const XmlAttribute* attribute = XMLUtils::FindAttribute("text-color-hover", node, styleNode);
    if (attribute == nullptr)
        return;
    const juce::Colour colour = ZColour::GetColourFromAttribute(attribute, *context);
    if (!IsTextColourSet(colour))
        return;
    hover.SetColour(colour);
    SetRepaintsOnMouseActivity(true);
}

// Narrows the text so that it ends half an arrow size before the right edge. With width 100,
// height 21, text at x = 4 and the default arrow size, the text gets 100 - 10 - 4 = 86 pixels. The
// width is worked out from the component, not from the text's current width, so the method can be
// called again after a change of size or bounds.
void TextSlider::ApplyArrowLayout()
{
    if (!mDisplayArrows)
        return;
    const auto H = static_cast<float>(getHeight());
    const float a = mArrowsSize < 0.0f ? H : mArrowsSize * GetScale();
    TextDrawable& textPart = GetTextDrawable();
    const juce::Rectangle<float> r = textPart.GetDrawingBounds();
    const float width =
        std::max(static_cast<float>(getWidth()) - std::trunc(a * 0.5f) - r.getX(), 0.0f);
    textPart.SetBounds(r.withWidth(width));
}

void TextSlider::UpdateCursor()
{
    setMouseCursor(IsDisabledForMouse() ? juce::MouseCursor::NormalCursor : juce::MouseCursor::UpDownResizeCursor);
}

// Runs once the children and their text attributes are loaded. It registers the slots, gives the
// editor the look of the text it replaces, and then settles the layout and the text.
void TextSlider::UpdateAfterChildrenLoading()
{
    RegisterSlot<void(int)>("DisplayMapping", [this](int v) {
        mDisplayMapping = v > 0;
        RebuildText(GetPaintedParamId());
    });
    RegisterSlot<void(const std::string&)>("SetArrowsColor", [this](const std::string& colour) {
        mArrowsColour = ColourFromHexString(colour);
        Repaint();
    });
    UpdateCursor();
    SetEditorOpen(false);
    UpdateEditorRestrictions();

    const TextDrawable& textPart = GetTextDrawable();
    const juce::Colour unset(kUnset);
    const juce::Colour textColour = textPart.GetInheritedTextColour();
    // The editor takes its colours from the text part. Selected text is inverted: the text colour
    // becomes the highlight, and the background colour is used for the letters.
    mEditor.setColour(juce::TextEditor::backgroundColourId, unset);
    mEditor.setColour(juce::TextEditor::shadowColourId, unset);
    mEditor.setColour(juce::TextEditor::textColourId, textColour);
    mEditor.setColour(juce::TextEditor::highlightColourId, textColour);
    mEditor.setColour(juce::CaretComponent::caretColourId, textColour);
    mEditor.setColour(juce::TextEditor::outlineColourId, textColour);
    mEditor.setColour(juce::TextEditor::highlightedTextColourId, GetBackground().GetInheritedColour());
    const juce::Justification justification(textPart.GetInheritedJustification());
    if (justification != mEditor.getJustificationType())
    {
        mEditor.setJustification(justification);
        mEditor.resized();
        mEditor.repaint();
    }
    mEditor.setFont(textPart.GetFont());
    AnalyseValueTexts();
    if (mValueMarker)
    {
        const juce::Rectangle<float> r = GetTextDrawable().GetDrawingBounds();
        // With a value marker the text keeps the upper half, as DrawValueMarker writes in the
        // lower one. Height 21 leaves 11 pixels. This changes the height and ApplyArrowLayout the
        // width, so neither undoes the other.
        GetTextDrawable().SetBounds(
            r.withHeight(std::max((static_cast<float>(getHeight()) + 1.0f) * 0.5f, 0.0f)));
    }
    ApplyArrowLayout();
    // The element's text attributes, read after the first model update,
    // replaced the value text.
    RebuildText(GetPaintedParamId());
}

// Returns the names of the parameter's values and puts the number of values in valueCount. For
// parameter -1 both are empty or zero. Surplus names are cut off: 5 names for 3 values give 3
// names.
std::vector<std::string> TextSlider::ValueNames(int paramId, int& valueCount) const
{
    valueCount = 0;
    if (paramId == -1)
        return {};
    const IParameterController& controller = GetParameterController(paramId);
    valueCount = controller.GetNbItems();
    std::vector<std::string> names = controller.GetItems();
    // Fewer names than values: only the names that exist are read.
    if (valueCount >= 0 && names.size() > static_cast<std::size_t>(valueCount))
        names.resize(static_cast<std::size_t>(valueCount));
    return names;
}

// Finds out whether all value names are numbers and whether they are sorted: mTextOrder is 1 for
// strictly rising, 2 for strictly falling and 0 for neither. "10, 20, 30" gives 1, "3, 2, 1" gives
// 2 and "1, 1, 2" gives 0. A single number counts as rising. The order covers the whole list only
// while mNumericTexts is true, because the loop stops at the first name that is not a number.
void TextSlider::AnalyseValueTexts()
{
    mTextOrder = 0;
    int count = 0;
    const std::vector<std::string> names = ValueNames(GetPaintedParamId(), count);
    if (names.empty())
    {
        mNumericTexts = false;
        return;
    }
    const std::optional<float> first = NameNumber(names[0]);
    mNumericTexts = first.has_value();
    float v = first.value_or(0.0f);
    bool ascending = true;
    bool descending = true;
    for (std::size_t i = 1; i < names.size() && mNumericTexts; ++i)
    {
        const std::optional<float> number = NameNumber(names[i]);
        mNumericTexts = number.has_value();
        if (!mNumericTexts)
            break;
        const float w = *number;
        ascending = ascending && v < w;
        descending = descending && v > w;
        v = w;
    }
    mTextOrder = ascending ? 1 : (descending ? 2 : 0);
}

std::optional<float> TextSlider::NameNumber(const std::string& name)
{
    // Checking the characters first rejects a name with other characters in it before the parser
    // sees it. An empty name passes this check and is left to ReadFloatText.
    if (name.find_first_not_of(kNumberCharacters) != std::string::npos)
        return std::nullopt;
    return ReadFloatText(name, -FLT_MAX, FLT_MAX);
}

// Units the user may type after a number: the one from the attributes first, then the parameter's
// own. The same unit can appear twice.
std::vector<std::string> TextSlider::TypedUnits() const
{
    std::vector<std::string> units;
    if (!mUnit.empty())
        units.push_back(mUnit);
    const int paramId = GetPaintedParamId();
    if (paramId != -1 && !GetParameterController(paramId).GetUnit().empty())
        units.push_back(GetParameterController(paramId).GetUnit());
    return units;
}

void TextSlider::UpdateEditorRestrictions()
{
    // The editor takes a set of permitted characters, so the units are simply appended and
    // repeated characters do no harm.
    std::string allowed = kNumberCharacters;
    std::size_t longest = 0;
    for (const std::string& unit : TypedUnits())
    {
        allowed += " " + unit;
        longest = std::max(longest, unit.size());
    }
    // Six characters for the number, plus a space and the longest unit if there is one: 6 without
    // a unit, 9 with "dB".
    const int length = 6 + (longest > 0 ? 1 + static_cast<int>(longest) : 0);
    mEditor.setInputRestrictions(length, juce::String::fromUTF8(allowed.c_str()));
}

// Value names and units belong to the painted parameter, so a new index requires both the analysis
// of the names and the editor's restrictions to be redone.
void TextSlider::SetParamIdxToPaint(std::int64_t index)
{
    mParamIdxToPaint = index;
    UpdateViewFromModel(GetPaintedParamId());
    AnalyseValueTexts();
    UpdateEditorRestrictions();
    UpdateViewFromModel(GetPaintedParamId());
}

void TextSlider::UpdateViewStep(int paramId)
{
    // Taken before the base class runs, so that the new displayed value can be compared with the
    // one painted so far.
    const float old = mPaintedValue;
    ISlider::UpdateViewStep(paramId);
    if (paramId != GetPaintedParamId() || paramId == -1)
        return;
    // Skips the rebuild when the value has not changed. An empty text is still built, otherwise
    // the first value could stay invisible if it equals the initial one.
    if (GetDisplayedValue(paramId) == old && !GetText().empty())
        return;
    RebuildText(paramId);
}

// Chooses the text in a fixed order. The tooltip text comes before everything; then the plain
// value if the mapping is off, a text-for-value entry, the parameter's own text, the name of the
// discrete value, and last the formatted number. The unit is added in the last two cases, the
// prefix in all but the tooltip case. A value shown as 440 with one decimal, unit "Hz" and prefix
// "F " reads "F 440.0 Hz".
void TextSlider::RebuildText(int paramId)
{
    if (paramId == -1)
        return;
    const float v = GetDisplayedValue(paramId);
    if (mDisplayTooltip)
    {
        // AppendParamInfo adds to the list, so the records of the previous call are cleared first.
        // Without a record for this parameter the text stays as it is.
        mParamRecords.clear();
        AppendParamInfo(mParamRecords);
        for (const ParamInfo& record : mParamRecords)
            if (record.paramId == paramId)
            {
                SetText(record.text);
                break;
            }
        Repaint();
        return;
    }
    const IParameterController& controller = GetParameterController(paramId);
    const auto unitPart = [&]() -> std::string {
        if (!mDisplayUnit)
            return {};
        const std::string unit = mUnit.empty() ? controller.GetUnit() : mUnit;
        return unit.empty() ? std::string() : " " + unit;
    };
    std::string text;
    // The lookup needs an exactly equal float; a value merely close to a key falls through to the
    // next case.
    const auto named = mTextsForValues.find(v);
    const std::vector<std::string>& names = controller.GetItems();
    if (!mDisplayMapping)
        text = FixedText(v, mDecimals);
    else if (named != mTextsForValues.end())
        text = named->second;
    else if (mDisplayParamText)
        text = controller.GetValueText();
    else if (!names.empty())
    {
        // Keeps the index inside the list when there are fewer names than values: index 5 with 3
        // names shows the last name.
        const int index = std::clamp(controller.GetDiscreteIndex(), 0, static_cast<int>(names.size()) - 1);
        text = names[static_cast<std::size_t>(index)] + unitPart();
    }
    else
        text = FixedText(GetDisplayValue(paramId), mDecimals) + unitPart();
    if (!mTextPrefix.empty())
        text = mTextPrefix + text;
    SetText(text);
    Repaint();
}

void TextSlider::DrawView(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const int W = getWidth();
    const int H = getHeight();
    // Height of the text area: all of it, or the upper half, rounded up, when the value marker
    // takes the lower one. The focus brackets and the MIDI overlay stay within it.
    const int a = mValueMarker ? (H + 1) / 2 : H;
    const juce::Colour textColour = GetTextDrawable().GetInheritedTextColour();

    // The focus brackets are square, so they are left out on rounded corners, and also while the
    // editor is open. Each arm is 15% of the area's height, 3 pixels for a height of 20.
    if (mFocused && !mEditorOpen && GetInheritedRoundedCorners() == 0)
    {
        const auto w = static_cast<float>(W);
        const auto h = static_cast<float>(a);
        const float l = 0.15f * h;
        juce::Path brackets;
        const auto arm = [&brackets](juce::Point<float> p1, juce::Point<float> corner, juce::Point<float> p2) {
            brackets.startNewSubPath(p1);
            brackets.lineTo(corner);
            brackets.lineTo(p2);
        };
        arm({0, l}, {0, 0}, {l, 0});
        arm({w - l, 0}, {w, 0}, {w, l});
        arm({w, h - l}, {w, h}, {w - l, h});
        arm({l, h}, {0, h}, {0, h - l});
        g.setColour(textColour);
        g.strokePath(brackets, juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    if (mDisplayArrows)
    {
        const juce::Colour colour = IsHovered() && IsTextColourSet(mArrowsHoverColour) ? mArrowsHoverColour : mArrowsColour;
        if (colour.getAlpha() > 0)
        {
            const float s = mArrowsSize < 0.0f ? static_cast<float>(H) : GetScale() * mArrowsSize;
            const juce::Font font = mArrowsFont.withPointHeight(s);
            // The box is at least as wide as the arrow is high and widens for a broader glyph,
            // then is placed against the right edge.
            const float w = std::max(s, font.getStringWidthFloat(juce::String::fromUTF8(mArrowText.c_str())));
            const int width = static_cast<int>(w);
            g.setColour(colour);
            g.setFont(font);
            g.drawText(juce::String::fromUTF8(mArrowText.c_str()), juce::Rectangle<int>{W - width, 0, width, H},
                       juce::Justification::left, false);
        }
    }

    const int painted = GetPaintedParamId();
    // The test for -1 has to come before GetMidiAssignable, which is called with the painted id.
    // The rectangle is filled in whatever colour g holds after PaintMidiAssignOverlay returns
    // true.
    if (!IsDisabledForMouse() && painted != -1 && GetMidiAssignable(painted).PaintMidiAssignOverlay(g))
        g.fillRect(juce::Rectangle<int>{0, 0, W, a});
    // Drawn last, so that it covers the text, brackets and arrows as well.
    DrawDisabledOverlay(g);
}

// The start is ignored because spans in this view always grow from the middle. The mirrored side
// has half the height unless equal thickness is asked for.
void TextSlider::DrawValueSpan(juce::Graphics& g, float /*start*/, float length, juce::Colour colour,
                               juce::Colour overlay, bool twoSided)
{
    g.setColour(colour.overlaidWith(overlay));
    DrawBottomSpan(g, mSpanHeight, length);
    if (twoSided)
        DrawBottomSpan(g, mBipolarSpanEqualThickness ? mSpanHeight : mSpanHeight * 0.5f, -length);
}

void TextSlider::DrawBottomSpan(juce::Graphics& g, float factor, float length) const
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    const float h = H * factor;
    const float r = mRoundedSpan ? h * 0.5f : 0.0f;
    // The way a bar can grow on one side, less the two round ends. The extra pixel taken off below
    // keeps a full bar one pixel from the side edge. With round ends, length 0 still leaves a dot
    // in the middle; with square ends it leaves nothing.
    const float m = W * 0.5f - 2.0f * r;
    const float grow = (m - 1.0f) * length;
    juce::Rectangle<float> bar;
    if (grow >= 0.0f)
        bar = {W * 0.5f - r, H - h - 1.0f, 2.0f * r + grow, h};
    else
    {
        const float left = (1.0f - m) * length;
        bar = {W * 0.5f - r - left, H - h - 1.0f, 2.0f * r + left, h};
    }
    if (bar.getWidth() <= 0.0f || bar.getHeight() <= 0.0f)
        return;
    if (mRoundedSpan)
        g.fillRoundedRectangle(bar, r);
    else
        g.fillRect(bar);
}

void TextSlider::DrawValueRange(juce::Graphics& g, const SliderValueRange& range, juce::Colour colour,
                                juce::Colour overlay, int paramId)
{
    // Without the fuzzy span the range is reduced to its value, shown as a marker.
    if (!mFuzzyMarkerSpan)
    {
        DrawValueMarker(g, range.value, colour, overlay, paramId);
        return;
    }
    if (range.from > range.to)
        return;
    const auto alpha = static_cast<float>(colour.getAlpha());
    const auto scaled = [&](float factor) {
        return colour.withAlpha(static_cast<juce::uint8>(std::min(std::round(alpha * factor), 255.0f)));
    };
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    const float h = H * mSpanHeight;
    const float r = mRoundedSpan ? h * 0.5f : 0.0f;
    // The round ends take 2 * r of the width and the rest carries the values. For width 200 and r
    // = 4, a range from 0.25 to 0.75 gives m = 48, x = 52 and w = 96, so the bar ends at 148.
    const float q = W - 2.0f * r;
    const float m = std::min(q * range.from, q);
    const float x = m + r;
    const float y = H - h - 1.0f;
    const float l = (1.0f - range.to) * q;
    // The part after range.to is limited to what remains to the right of m, so the width cannot
    // become negative.
    const float w = q - m - std::min(l, q - m);
    if (w <= 0.0f || h <= 0.0f)
        return;
    // The opacity fades from one end of the bar to the other; range.value has no influence on it.
    g.setGradientFill(juce::ColourGradient(scaled(range.startOpacityFactor), x, y, scaled(range.endOpacityFactor),
                                           x + w, y, false));
    if (mRoundedSpan)
        g.fillRoundedRectangle({x, y, w, h}, r);
    else
        g.fillRect(juce::Rectangle<float>{x, y, w, h});
}

// Writes the parameter's value as text in the lower half of the view. The value passed in is not
// used: the text is fetched by paramId, so -1 draws nothing.
void TextSlider::DrawValueMarker(juce::Graphics& g, float /*value*/, juce::Colour colour, juce::Colour overlay,
                                 int paramId)
{
    if (!mValueMarker || paramId == -1)
        return;
    const TextDrawable& textPart = GetTextDrawable();
    g.setFont(textPart.GetFont());
    g.setColour(colour.overlaidWith(overlay));
    const std::string text = GetValueTextFor(paramId, mDisplayMapping, mDisplayUnit, mDecimals);
    g.drawText(juce::String::fromUTF8(text.c_str()),
               juce::Rectangle<int>{0, getHeight() / 2, getWidth(), getHeight() / 2},
               juce::Justification(textPart.GetInheritedJustification()), true);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

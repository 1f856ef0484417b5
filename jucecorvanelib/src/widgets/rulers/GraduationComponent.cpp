/*
 * Draws a ruler: labelled graduations with optional smaller marks between them, placed along one
 * axis through a value mapping. SetAttributes fills mLayout and mMapping from the XML, LayoutMarks
 * passes them with the component's size and scale to ComputeMarks, and the result is kept in
 * mMarks. Draw paints from mMarks without computing positions, so a change of layout, mapping or
 * size shows up only after LayoutMarks has run again. That happens once the children are loaded
 * and when the child bounds are updated.
 */
#include "jucecorvanelib/src/widgets/rulers/GraduationComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/mapping/ValueFormatting.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The index of a name here becomes mLayout.style, so the order has to match the style constants
// such as kBottomToTop.
constexpr std::array<const char*, 4> kStyleNames{"bottom-to-top", "top-to-bottom", "left-to-right", "right-to-left"};
} // namespace

GraduationComponent::GraduationComponent(const std::string& name) : SmartComponent(name) {}

GraduationComponent::~GraduationComponent() = default;

// Most settings keep their current value when the attribute is absent; the sub step, the line
// distance and the colour are worked out afresh on each call. A null node or context changes
// nothing. Bad input throws midway, and settings read before that point stay applied.
void GraduationComponent::SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context)
{
    if (context == nullptr || node == nullptr)
        return;
    const std::string name = getName().toStdString();
    const std::string prefix = "Graduation component " + name + ": ";
    const auto& constants = context->GetDoubleConstants();
    const auto integer = [&](const char* attribute, int current) {
        return XMLUtils::GetAttribute<int>(attribute, node, styleNode, current, constants, INT_MAX);
    };
    const auto number = [&](const char* attribute, float current) {
        return XMLUtils::GetAttribute<float>(attribute, node, styleNode, current, constants, FLT_MAX);
    };
    const auto has = [&](const char* attribute) {
        return XMLUtils::FindAttribute(attribute, node, styleNode) != nullptr;
    };

    mLayout.padding = integer("padding", mLayout.padding);
    const XmlAttribute* param = XMLUtils::FindAttribute("param", node, styleNode);
    if (param != nullptr)
    {
        const DeclarativeUI::ParametersAttributes::SingleParam single =
            DeclarativeUI::ParametersAttributes::ReadSingleParam(*node, name, param, *context);
        // Without a generator the parameter's mapping can't be obtained, so this throws instead of
        // drawing a scale with the wrong range.
        if (context->controllerGenerator == nullptr)
            CORVANE_THROW(prefix + "no parameter controllers to read the mapping of " + single.paramId + ".");
        // Only the mapping is kept: the scale does not follow the parameter.
        const std::unique_ptr<IParameterController> controller =
            context->controllerGenerator->CreateParameterController(single.paramIndex, this, nullptr);
        mMapping = controller->GetMapping();
    }
    // Any one of the three attributes replaces the whole mapping, with linear, 0 and 1 standing in
    // for the others: mapping-max="10" alone gives a linear 0 to 10. Together with param this
    // would make two sources for one mapping, hence the exception.
    if (has("mapping-type") || has("mapping-min") || has("mapping-max"))
    {
        if (param != nullptr)
            CORVANE_THROW(prefix + "can't define " + "mapping-type" + ", " + "mapping-min" + " or " + "mapping-max" +
                          " if " + "param" + " is defined.");
        const std::string type = context->ExpandConstants(XMLUtils::GetAttributeOr("mapping-type", node, styleNode, "linear"));
        WrapperLib::ParamValueMapping mapping(MappingTools::CreatePotardMappingFromString(type));
        mapping.SetRange(number("mapping-min", 0.0f), number("mapping-max", 1.0f));
        mMapping = std::move(mapping);
    }
    // Read after both mapping branches, because each of them replaces mMapping and would discard a
    // precision set earlier.
    if (has("mapping-precision"))
    {
        const int precision = integer("mapping-precision", -1);
        mMapping.SetPrecisions(precision, precision);
    }
    mLayout.step = number("graduation-step", mLayout.step);
    // A step that never advances would never end the layout.
    if (!std::isfinite(mLayout.step) || !(mLayout.step > 0.0f))
        CORVANE_THROW(prefix + "graduation-step must be positive.");
    // Unlike the main step, a missing sub step isn't carried over from an earlier call; without a
    // value no sub-graduations are laid out.
    mLayout.subStep.reset();
    if (has("sub-graduation-step"))
    {
        const float subStep = number("sub-graduation-step", 0.05f);
        if (!std::isfinite(subStep) || !(subStep > 0.0f))
            CORVANE_THROW(prefix + "sub-graduation-step must be positive.");
        mLayout.subStep = subStep;
    }
    // Scales the labels and not the positions: with a factor of 100 the mark at 0.5 reads 50.
    mLayout.factor = number("factor", mLayout.factor);
    mLayout.minDistance = integer("min-distance", mLayout.minDistance);
    mLayout.subMinDistance = integer("sub-graduation-min-distance", mLayout.subMinDistance);
    if (has("style"))
    {
        const std::string style = context->ExpandConstants(XMLUtils::GetAttributeOr("style", node, styleNode, ""));
        const auto found = std::find(kStyleNames.begin(), kStyleNames.end(), style);
        if (found == kStyleNames.end())
            CORVANE_THROW(prefix + "unknown style '" + style + "'.");
        mLayout.style = static_cast<int>(found - kStyleNames.begin());
    }
    mDrawText = XMLUtils::GetBoolAttributeOr("draw-text", node, styleNode, mDrawText, constants);
    mLineWidth = number("graduation-line-width", mLineWidth);
    mSubLineWidth = number("sub-graduation-line-width", mSubLineWidth);
    // Must follow the line width, since its fallback is half of it: a width of 10 leaves a gap of
    // 5 between line and label.
    mLineDistance = number("graduation-line-distance", mLineWidth * 0.5f);
    // An empty colour means none was given; UpdateAfterChildrenLoading then fills in the inherited
    // text colour.
    mColour.reset();
    if (has("graduation-color"))
        mColour = ZColour::GetColourAttributeOr("graduation-color", node, styleNode, juce::Colour(), *context);
}

// Walks from the value at normalized 0 to the value at normalized 1 and returns pixel positions
// along the axis, with a label value for each graduation. It works from its arguments alone.
// Distances in the layout are unscaled and get multiplied by scale here.
GraduationComponent::Marks GraduationComponent::ComputeMarks(const Layout& layout,
                                                             const WrapperLib::ParamValueMapping& mapping,
                                                             int axisLength, float scale)
{
    Marks marks;
    const bool forward = layout.style == kTopToBottom || layout.style == kLeftToRight;
    const float pad = static_cast<float>(layout.padding) * scale;
    const float usable = static_cast<float>(axisLength) - 2.0f * pad;
    // The pixel of normalized 0. With an axis of 100, padding 10 and scale 1, usable is 80 and the
    // origin is 10 going forward or 90 going backward, so normalized 0.25 lands on 30 or 70.
    const float origin = forward ? pad : pad + usable;
    const auto position = [&](float v) {
        const float n = mapping.PlainToNormalized(v);
        return forward ? origin + usable * n : origin - usable * n;
    };
    const float minDistance = static_cast<float>(layout.minDistance) * scale;
    const float subMinDistance = static_cast<float>(layout.subMinDistance) * scale;
    // Drops a mark that lies within the minimum distance of the last sub-graduation; the distance
    // to graduations isn't considered.
    const auto addSub = [&](float p) {
        if (marks.subGraduations.empty() || std::abs(marks.subGraduations.back() - p) > subMinDistance)
            marks.subGraduations.push_back(p);
    };

    // A mapping may run downwards, so f and g keep the direction while lo and hi bound the loop.
    const float f = mapping.NormalizedToPlain(0.0f);
    const float g = mapping.NormalizedToPlain(1.0f);
    const float lo = std::min(f, g);
    const float hi = std::max(f, g);
    const bool ascending = g >= f;
    // Returns no marks at all for a step that doesn't advance. The negated comparison also catches
    // NaN, which a plain test for zero or less would let through.
    if (!(layout.step > 0.0f) || (layout.subStep && !(*layout.subStep > 0.0f)))
        return marks;
    const float h = ascending ? layout.step : -layout.step;
    const bool subs = layout.subStep.has_value();
    const float u = subs ? (ascending ? *layout.subStep : -*layout.subStep) : 0.0f;
    const auto shortOfStep = [&](float w) { return ascending ? w < h : w > h; };

    marks.graduations.emplace_back(origin, f * layout.factor);
    if (subs)
        for (int k = 1; shortOfStep(static_cast<float>(k) * u); ++k)
            addSub(position(static_cast<float>(k) * u));

    // Starts on the multiple of the step nearest to f, so labels fall on round values. From 0.3
    // with step 0.25 that is 0.25, which isn't past the start, so the first candidate becomes 0.5;
    // from 0.4 it is 0.5 at once.
    float t = std::round(f / h) * h;
    if (!(mapping.PlainToNormalized(t) > 0.0f))
        t += h;
    // Both ends are excluded: the start mark is already placed and the end mark is added after the
    // loop.
    while (lo < t && t < hi)
    {
        const float p = position(t);
        // A graduation too close to the last one placed becomes a sub-graduation, or is left out
        // if there are none. With marks 8 pixels apart and a minimum of 10, the first is demoted
        // and the next, at 16, is placed.
        if (std::abs(marks.graduations.back().first - p) > minDistance)
        {
            marks.graduations.emplace_back(p, t * layout.factor);
            if (subs)
                for (int k = 1;; ++k)
                {
                    // Multiplying by k instead of adding u repeatedly keeps rounding errors from
                    // piling up.
                    const float w = static_cast<float>(k) * u;
                    if (!(ascending ? (lo < w && w < hi && w < h) : w > h))
                        break;
                    addSub(position(t + w));
                }
        }
        else if (subs)
            marks.subGraduations.push_back(p);
        // A float can be too large for the step to change it: 16777216 + 1 is again 16777216.
        // Without this exit the loop would never end.
        if (t + h == t)
            break;
        t += h;
    }

    const float p = position(t);
    // The last graduation gives way when the end mark would crowd it. The size check protects the
    // start mark, so even a short axis keeps both ends.
    if (marks.graduations.size() > 1 && std::abs(marks.graduations.back().first - p) < minDistance)
        marks.graduations.pop_back();
    marks.graduations.emplace_back(p, g * layout.factor);
    return marks;
}

// The vertical styles run along the height and the others along the width. The former marks are
// replaced as a whole.
void GraduationComponent::LayoutMarks()
{
    const bool vertical = mLayout.style == kBottomToTop || mLayout.style == kTopToBottom;
    mMarks = ComputeMarks(mLayout, mMapping, vertical ? getHeight() : getWidth(), GetScale());
}

// The inherited text colour is stored here, so later changes to it reach the labels but not the
// lines until SetAttributes clears mColour again.
void GraduationComponent::UpdateAfterChildrenLoading()
{
    if (!mColour)
        mColour = GetTextDrawable().GetInheritedTextColour();
    LayoutMarks();
}

// Mark positions are pixels of the current size, so they are recomputed with the bounds.
void GraduationComponent::UpdateChildrenBounds()
{
    LayoutMarks();
}

// Paints one mark of a vertical scale. y is already in scaled pixels, while the widths and x
// offsets are unscaled and multiplied by scale when drawn.
void GraduationComponent::DrawMark(juce::Graphics& g, float y, bool major, float value, int declaredWidth,
                                   float scale, const juce::Font& font, int justification, juce::Colour textColour)
{
    const int len = static_cast<int>(major ? mLineWidth : mSubLineWidth);
    int lineX = 0;
    int textX = 0;
    int textWidth = declaredWidth;
    const juce::Colour colour = mColour.value_or(textColour);
    g.setColour(colour);
    if ((justification & juce::Justification::left) != 0)
    {
        // Shorter lines are centred on the long ones: widths 10 and 6 give an offset of 2. The
        // label starts behind the long line and the gap, at 5 + 10 = 15.
        lineX = major ? 0 : static_cast<int>((mLineWidth - mSubLineWidth) * 0.5f);
        textX = static_cast<int>(mLineDistance) + len;
        textWidth = declaredWidth - textX;
    }
    else if ((justification & juce::Justification::right) != 0)
    {
        // Mirrors the left case: with a declared width of 100 a line of 10 starts at 90 and one of
        // 6 at 92, and the label gets the 85 units left of the gap of 5.
        lineX = declaredWidth - len + (major ? 0 : static_cast<int>((mLineWidth - mSubLineWidth) * -0.5f));
        textWidth = lineX - static_cast<int>(mLineDistance);
        textX = 0;
    }
    else
    {
        // Centred labels sit between a line on each side.
        g.fillRect(0.0f, y, static_cast<float>(len) * scale, 2.0f * scale);
        lineX = declaredWidth - len;
    }
    g.fillRect(static_cast<float>(lineX) * scale, y, static_cast<float>(len) * scale, 2.0f * scale);
    // Sub-graduations end here, so the value passed for them is not used.
    if (!major || !mDrawText)
        return;
    g.setColour(textColour);
    g.drawText(WrapperLib::FormatFloatWithPrecision(value, mMapping.GetDisplayPrecision()),
               juce::Rectangle<int>(static_cast<int>(static_cast<float>(textX) * scale),
                                    static_cast<int>(y - font.getHeight() * 0.5f),
                                    static_cast<int>(static_cast<float>(textWidth) * scale),
                                    static_cast<int>(font.getHeight())),
               juce::Justification(justification), false);
}

void GraduationComponent::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const juce::Colour textColour = GetTextDrawable().GetInheritedTextColour();
    const int justification = GetTextDrawable().GetInheritedJustification();
    // The inherited size is kept apart from the inherited font, so it is applied to the font here;
    // DrawMark uses its height to centre labels on y.
    const juce::Font font = GetTextDrawable().GetInheritedFont().withHeight(GetTextDrawable().GetInheritedFontSize());
    g.setFont(font);
    const float scale = GetScale();
    const int declaredWidth = GetDeclaredBounds().getWidth() > 0 ? GetDeclaredBounds().getWidth() : getWidth();
    const juce::Colour colour = mColour.value_or(textColour);
    if (mLayout.style == kBottomToTop || mLayout.style == kTopToBottom)
    {
        for (const auto& [y, value] : mMarks.graduations)
            DrawMark(g, y, true, value, declaredWidth, scale, font, justification, textColour);
        for (const float y : mMarks.subGraduations)
            DrawMark(g, y, false, 0.0f, declaredWidth, scale, font, justification, textColour);
        return;
    }
    // Horizontal scales bypass DrawMark: ticks are 1 by 2 pixels at the top edge, whatever the
    // line widths or the scale.
    for (const auto& [x, value] : mMarks.graduations)
    {
        g.setColour(colour);
        g.fillRect(x, 0.0f, 1.0f, 2.0f);
        if (!mDrawText)
            continue;
        const std::string text = WrapperLib::FormatFloatWithPrecision(value, mMapping.GetDisplayPrecision());
        // Rounded up so the label isn't cut off, then shifted left by half its width to centre it
        // on the tick.
        const int tw = static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
        g.setColour(textColour);
        g.drawText(text, juce::Rectangle<int>(static_cast<int>(x - static_cast<float>(tw / 2)), 0, tw, getHeight()),
                   juce::Justification(justification), false);
    }
    // The label loop may have left the text colour set, so the mark colour is chosen again.
    g.setColour(colour);
    for (const float x : mMarks.subGraduations)
        g.fillRect(x, 0.0f, 1.0f, 2.0f);
}

} // namespace Corvane::JuceCorvaneLib

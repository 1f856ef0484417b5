/*
 * Draws a level meter as a bar split into coloured zones, with optional clipping colour, peak
 * marker, backlight and glow. Setup reads the attributes and converts each zone's threshold to a
 * position between the bar's ends, so painting compares it directly with level and peak. Painting
 * clamps both values, draws the segments from the base upwards through one helper, then adds the
 * marker and the border. The zones must be in ascending order of threshold, as nothing here sorts
 * them.
 */
#include "jucecorvanelib/src/widgets/meters/SoftVuMeter.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/meters/MeterParams.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/meters/VuScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr double kMaxNumber = std::numeric_limits<double>::max();

float Clamped(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Moves each channel towards 255 and keeps the alpha. Backlight 0 changes nothing; 1 halves the
// distance, so 55 becomes 155.
juce::Colour Lightened(juce::Colour c, float backlight)
{
    auto channel = [backlight](juce::uint8 v) {
        return static_cast<juce::uint8>(255.0f - (255.0f - static_cast<float>(v)) / (backlight + 1.0f));
    };
    return juce::Colour(channel(c.getRed()), channel(c.getGreen()), channel(c.getBlue()), c.getAlpha());
}

// Looks at direct children only. Accepts null, so callers can pass a style node that may be
// absent.
const XmlNode* FirstChildNamed(const XmlNode* node, std::string_view name)
{
    if (node == nullptr)
        return nullptr;
    for (const XmlNode* child = XMLUtils::FirstChildElement(*node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
        if (XMLUtils::NameOf(*child) == name)
            return child;
    return nullptr;
}
} // namespace

SoftVuMeter::SoftVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& paramIds)
    : IVuMeter(name, generator, paramIds)
{
}

std::unique_ptr<SoftVuMeter> SoftVuMeter::Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder)
{
    const std::vector<int> ids = DeclaredParamIds(node, name, builder.GetContext());
    auto meter = std::make_unique<SoftVuMeter>(name, &builder, ids);
    meter->SetVuMeterAttributes(node, builder);
    return meter;
}

// The result depends on the mapping at the time of the call. Zones store only this result, so a
// later change of mapping does not move them.
float SoftVuMeter::ThresholdPosition(double value, bool decibels) const
{
    const auto v = static_cast<float>(value);
    if (GetMapping() == kPpm)
        return decibels ? VuScaleOfDb(v) : VuScale(v);
    return decibels ? NormalisedOfPlain(v) : v;
}

ColourZone SoftVuMeter::ReadZone(const XmlNode& child, DeclarativeUI::UIBuilder& builder,
                                 float defaultThreshold) const
{
    DeclarativeUI::SShared& context = builder.GetContext();
    ColourZone zone;
    zone.colour = ZColour::GetRequiredColourAttribute("color", &child, nullptr, context, {});
    // The default takes the same path as a written threshold, so it too is read as decibels.
    zone.threshold = ThresholdPosition(XMLUtils::GetComputedAttributeOr("threshold", &child, nullptr, defaultThreshold,
                                                                        context.GetDoubleConstants(), kMaxNumber),
                                       true);
    if (const XmlAttribute* gradient = XMLUtils::FindAttribute("gradient-color", &child, nullptr))
    {
        zone.gradientColour = ZColour::GetColourFromAttribute(gradient, context);
        zone.hasGradient = true;
    }
    return zone;
}

void SoftVuMeter::SetVuMeterAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    // Runs before any zone is read, because ReadZone converts thresholds with the mapping in force
    // at that moment.
    IVuMeter::SetVuMeterAttributes(node, builder);
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    // The member's present value serves as the default, so an absent attribute leaves it as it
    // was.
    auto number = [&](std::string_view name, float current) {
        return static_cast<float>(
            XMLUtils::GetComputedAttributeOr(name, &node, style, current, context.GetDoubleConstants(), kMaxNumber));
    };
    mBacklight = number("backlight", mBacklight);
    mGlow = number("glow", mGlow);
    mGlowAlpha = number("glow-alpha", mGlowAlpha);
    mSeparationThickness = number("separation-thickness", mSeparationThickness);

    // The node's own zones replace the style's entirely; a single one on the node is enough to
    // ignore all those of the style. The loop appends, so a second call would add the zones again.
    const XmlNode* zones = FirstChildNamed(&node, "optionalcolor") != nullptr ? &node : style;
    if (zones != nullptr)
        for (const XmlNode* child = XMLUtils::FirstChildElement(*zones); child != nullptr;
             child = XMLUtils::NextSiblingElement(*child))
            if (XMLUtils::NameOf(*child) == "optionalcolor")
                mOptionalColours.push_back(ReadZone(*child, builder, 0.0f));
    const XmlNode* clipping = FirstChildNamed(&node, "optionalclippingcolor");
    if (clipping == nullptr)
        clipping = FirstChildNamed(style, "optionalclippingcolor");
    if (clipping != nullptr)
    {
        mClippingZone = ReadZone(*clipping, builder, 1.0f);
        mHasClippingZone = true;
    }
}

void SoftVuMeter::SetOptionalColourThreshold(double value, int index, bool decibels)
{
    // An index without a zone is ignored. The new threshold must still lie between those of its
    // neighbours, because Draw stops at the first zone the level does not exceed.
    if (index < 0 || index >= static_cast<int>(mOptionalColours.size()))
        return;
    mOptionalColours[static_cast<std::size_t>(index)].threshold = ThresholdPosition(value, decibels);
}

bool SoftVuMeter::TryRegisterSlot(const std::string& name)
{
    if (name == "SetOptionalColorThresholdDB" || name == "SetOptionalColorThreshold")
    {
        // Captured by value, since the slot runs long after this call has returned.
        const bool decibels = name == "SetOptionalColorThresholdDB";
        RegisterSlot<void(double, int)>(
            name, [this, decibels](double value, int index) { SetOptionalColourThreshold(value, index, decibels); });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

const AttributesDescription& SoftVuMeter::GetAttributesDescription() const
{
    using namespace DrawableAttributes;
    using T = SoftVuMeter;
    // Built on the first call and shared by all meters, so the accessors take the meter as an
    // argument and hold a member pointer instead of this.
    static const AttributesDescription description = [] {
        AttributesDescription d = SmartComponentDescription();
        d.name = "softvumeter";
        auto add = [&d](const char* name, double fallback, float T::*member) {
            AddNumber<T>(
                d, name, fallback, [member](const T& t) { return static_cast<double>(t.*member); },
                [member](T& t, float v) {
                    // Setting an equal value costs no repaint.
                    if (t.*member == v)
                        return;
                    t.*member = v;
                    t.Repaint();
                });
        };
        add("backlight", 0.0, &T::mBacklight);
        add("glow", 0.0, &T::mGlow);
        add("glow-alpha", 0.2, &T::mGlowAlpha);
        add("separation-thickness", 1.0, &T::mSeparationThickness);
        return d;
    }();
    return description;
}

bool SoftVuMeter::NeedsRepaint(float oldValue, float newValue, bool) const
{
    const float length = static_cast<float>(IsVertical() ? getHeight() : getWidth());
    // A fall to zero repaints even within one pixel, so that no remnant of the bar stays visible.
    if (newValue == 0.0f && oldValue != 0.0f)
        return true;
    // Only a change of whole pixels counts. At a length of 100, 0.501 to 0.509 stays at pixel 50
    // and is skipped, while 0.509 to 0.511 repaints.
    return static_cast<int>(length * newValue) != static_cast<int>(length * oldValue) &&
           std::abs(oldValue - newValue) > 1e-5f;
}

void SoftVuMeter::DrawSegment(juce::Graphics& g, float from, float to, const ColourZone& zone, bool first)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const bool vertical = IsVertical();
    juce::Rectangle<float> track;
    if (vertical)
    {
        // Glow is the fraction of the thickness left free on each side: 0.2 of a width of 50 gives
        // a track of 30 starting at 10. It must stay below 0.5 for the track to have any
        // thickness.
        const float k = (1.0f - 2.0f * mGlow) * width;
        track = {(width - k) / 2.0f, 0.0f, k, height};
    }
    else
    {
        const float k = (1.0f - 2.0f * mGlow) * height;
        track = {0.0f, (height - k) / 2.0f, width, k};
    }
    // Positions run from the base, but y grows downwards, so an upright meter is flipped, as is an
    // inverted horizontal one. After that, from may exceed to, hence the min and abs further down.
    if (vertical != IsInverted())
    {
        from = 1.0f - from;
        to = 1.0f - to;
    }
    const juce::Graphics::ScopedSaveState state(g);
    const float corner = GetInheritedRoundedCornersSize() * GetScale();
    if (corner > 0.0f)
    {
        juce::Path rounded;
        rounded.addRoundedRectangle(track, corner);
        g.reduceClipRegion(rounded);
    }
    // Covers the whole track, so the first segment must be drawn before the others or it would
    // paint over them.
    if (first)
    {
        g.setColour(GetBackground().GetInheritedColour());
        g.fillRect(track);
    }
    const float s = mSeparationThickness;
    juce::Rectangle<float> segment;
    if (vertical)
    {
        // On an upright meter both ends move inwards by half the separation. At height 100 and
        // thickness 1, a segment ending at 0.5 stops at y 50.5 and the next starts at 49.5. The
        // first keeps its base on the edge.
        const float a = height * from - (first ? 0.0f : s / 2.0f);
        const float b = height * to + s / 2.0f;
        segment = {track.getX(), std::min(a, b), track.getWidth(), std::abs(b - a)};
    }
    else
    {
        const float a = width * from - s / 2.0f;
        const float b = width * to + s / 2.0f;
        segment = {std::min(a, b), track.getY(), std::abs(b - a), track.getHeight()};
    }
    if (mBacklight <= 0.0f)
    {
        if (zone.hasGradient)
        {
            // The zone's colour sits at the top or right end, whichever way the meter runs. The
            // gradient spans the segment alone, so it stretches with the level.
            const juce::Point<float> lit = vertical ? segment.getTopLeft() : segment.getTopRight();
            const juce::Point<float> end = vertical ? segment.getBottomLeft() : segment.getTopLeft();
            g.setGradientFill(juce::ColourGradient(zone.colour, lit, zone.gradientColour, end, false));
        }
        else
            g.setColour(zone.colour);
    }
    else
    {
        // Runs across the bar's thickness, brightest in the middle. A zone's gradient colour has
        // no effect in this mode.
        const juce::Point<float> start(segment.getX(), segment.getBottom());
        const juce::Point<float> end = vertical ? juce::Point<float>(segment.getRight(), segment.getBottom())
                                                : juce::Point<float>(segment.getX(), segment.getY());
        juce::ColourGradient gradient(zone.colour, start, zone.colour, end, false);
        gradient.addColour(0.5, Lightened(zone.colour, mBacklight));
        g.setGradientFill(gradient);
    }
    g.fillRect(segment);
    if (mGlow > 0.0f)
    {
        // The cast selects the 0 to 255 overload of withAlpha; a float would be taken as 0 to 1.
        // An opaque colour at 0.2 gives 51.
        const juce::Colour glow = zone.colour.withAlpha(static_cast<juce::uint8>(
            std::min(255.0f, std::round(static_cast<float>(zone.colour.getAlpha()) * mGlowAlpha))));
        juce::ColourGradient gradient =
            vertical ? juce::ColourGradient(juce::Colours::transparentBlack, 0.0f, segment.getBottom(),
                                            juce::Colours::transparentBlack, width, segment.getBottom(), false)
                     : juce::ColourGradient(juce::Colours::transparentBlack, 0.0f, height,
                                            juce::Colours::transparentBlack, 0.0f, 0.0f, false);
        // The gradient spans the component, not the track, so these stops lie on the track's edges
        // and the glow fades out from there to the component's edges.
        gradient.addColour(mGlow, glow);
        gradient.addColour(1.0 - mGlow, glow);
        g.setGradientFill(gradient);
        g.fillRect(vertical ? juce::Rectangle<float>(0.0f, segment.getY(), width, segment.getHeight())
                            : juce::Rectangle<float>(segment.getX(), 0.0f, segment.getWidth(), height));
    }
}

void SoftVuMeter::Draw(juce::Graphics& g)
{
    const float p = Clamped(GetPeak());
    const float l = Clamped(GetLevel());
    // Level or peak reaching the threshold is enough, and every segment then takes the clipping
    // zone's colours. Both are clamped to 1, so a threshold above 1 never applies.
    const bool clipping = mHasClippingZone && mClippingZone.threshold <= std::max(p, l);
    ColourZone base;
    base.colour = GetForeground().GetInheritedColour();
    if (GetForeground().GetInheritedUseGradient())
    {
        base.gradientColour = GetBackground().GetInheritedColour();
        base.hasGradient = true;
    }
    const bool aboveFirst = !mOptionalColours.empty() && l > mOptionalColours.front().threshold;
    // Called even at level 0, because this call also paints the track's background.
    DrawSegment(g, 0.0f, aboveFirst ? mOptionalColours.front().threshold : l, clipping ? mClippingZone : base, true);
    // With thresholds 0.5 and 0.7 and a level of 0.8, the segments are 0 to 0.5, 0.5 to 0.7 and
    // 0.7 to 0.8.
    for (std::size_t i = 0; i < mOptionalColours.size() && l > mOptionalColours[i].threshold; ++i)
    {
        const float to = i + 1 < mOptionalColours.size() ? std::min(l, mOptionalColours[i + 1].threshold) : l;
        DrawSegment(g, mOptionalColours[i].threshold, to, clipping ? mClippingZone : mOptionalColours[i], false);
    }

    if (IsShowingPeak() && p > l)
    {
        juce::Colour colour = clipping ? mClippingZone.colour : HasPeakColour() ? GetPeakColour() : base.colour;
        // Ends with the highest zone the peak has passed; a peak colour, when set, takes
        // precedence over the zone's.
        for (const ColourZone& zone : mOptionalColours)
        {
            if (!(p > zone.threshold))
                break;
            colour = HasPeakColour() ? GetPeakColour() : zone.colour;
        }
        const int width = getWidth();
        const int height = getHeight();
        juce::Rectangle<int> marker;
        if (IsVertical())
        {
            const int c = static_cast<int>(GetCursorFraction() * static_cast<float>(height));
            const int k = static_cast<int>((1.0f - 2.0f * mGlow) * static_cast<float>(width));
            // Centres the marker on the peak: height 200, fraction 0.05 and peak 0.75 give a
            // thickness of 10 and y = 50 - 5 = 45.
            const int y = static_cast<int>(static_cast<float>(height) * (IsInverted() ? p : 1.0f - p)) - c / 2;
            marker = {(width - k) / 2, y, k, c};
        }
        else
        {
            const int c = static_cast<int>(GetCursorFraction() * static_cast<float>(width));
            const int x = static_cast<int>((IsInverted() ? 1.0f - p : p) * static_cast<float>(width)) - c / 2;
            const int k = static_cast<int>((1.0f - 2.0f * mGlow) * static_cast<float>(height));
            marker = {x, (height - k) / 2, c, k};
        }
        if (mBacklight <= 0.0f)
            g.setColour(colour);
        else
        {
            const juce::Rectangle<float> m = marker.toFloat();
            juce::ColourGradient gradient(colour, m.getX(), m.getBottom(), colour,
                                          IsVertical() ? m.getRight() : m.getX(),
                                          IsVertical() ? m.getBottom() : m.getY(), false);
            gradient.addColour(0.5, Lightened(colour, mBacklight));
            g.setGradientFill(gradient);
        }
        g.fillRect(marker);
    }
    // Comes last so that the bar and the marker cannot cover the border.
    GetCurrentDrawable().DrawBorder(g);
}

} // namespace Corvane::JuceCorvaneLib

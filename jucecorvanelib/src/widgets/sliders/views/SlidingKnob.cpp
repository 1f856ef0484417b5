// The sliding knob: a ring track and a thumb that slides along it.

// GCC 12 with the sanitizers reports moved attribute values (a variant
// holding a string) as "may be used uninitialized"; they are initialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/sliders/views/SlidingKnob.h"

#include "jucecorvanelib/src/widgets/sliders/views/KnobAttributeReader.h"

#include "basictools/exception/CException.h"

#include <array>
#include <optional>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Draws a ring with a thumb whose place follows the value, and reads the two attributes that shape
// it. This table gives the texts accepted for thumb-position, both from XML and through the
// descriptor's parser. SetViewAttributes stores the angle and the position; DrawView then asks
// GetThumbStart and GetThumbLength for an arc in value units, where 0 to 1 is the whole ring.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 4> kThumbPositions{{
    {"standard", SlidingKnob::kStandard},
    {"centered", SlidingKnob::kCentered},
    {"left", SlidingKnob::kLeft},
    {"right", SlidingKnob::kRight},
}};

// The match is exact and case-sensitive. An unknown text gives no value, so that each caller can
// throw with its own name in the message.
std::optional<std::int32_t> ThumbPositionOf(std::string_view text)
{
    for (const auto& [name, value] : kThumbPositions)
        if (name == text)
            return value;
    return std::nullopt;
}
} // namespace

SlidingKnob::SlidingKnob(const std::string& name, const ISliderAttribute& settings,
                         IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
    : SoftKnob(name, settings, generator, paramIds)
{
}

SlidingKnob::~SlidingKnob() = default;

const AttributesDescription& SlidingKnob::GetViewAttributesDescription() const
{
    return SlidingKnobAttributesDescription();
}

const AttributesDescription& SlidingKnob::SlidingKnobAttributesDescription()
{
    static const AttributesDescription description = [] {
        using View = SlidingKnob;
        // Starts from a copy of the base knob's entries, so attributes added there appear here
        // too.
        AttributesDescription d = KnobAttributesDescription();
        d.name = "slidingknob";
        AddKnobField<View, float>(d, "thumb-angle", AttributeType::kDouble, AttributeValue(0.15707964),
                                  [](View& v) -> float& { return v.mThumbAngle; });
        AddKnobField<View, std::int32_t>(
            d, "thumb-position", AttributeType::kInt, AttributeValue(0),
            [](View& v) -> std::int32_t& { return v.mThumbPosition; }, {},
            [](std::string_view text, std::string_view holder) {
                const std::optional<std::int32_t> value = ThumbPositionOf(text);
                if (!value)
                    CORVANE_THROW(std::string(holder) + ": thumb-position unknown: '" + std::string(text) + "'.");
                return AttributeValue(*value);
            });
        return d;
    }();
    return description;
}

void SlidingKnob::SetViewAttributes(XmlNode& element, SShared& context)
{
    // The base reads first, so that the bipolar test below sees the value it leaves behind.
    SoftKnob::SetViewAttributes(element, context);
    const std::string name = getName().toStdString();
    if (mBipolar)
        CORVANE_THROW(name + ": SlidingKnob can't be bipolar.");
    const XmlNode* node = &element;
    const KnobAttributeReader r(node, context.GetStyledNode(node), context);
    r.Float("thumb-angle", mThumbAngle);
    // A missing attribute resets the position to standard, whereas a missing thumb-angle keeps the
    // current angle.
    const std::string position = r.OptionalText("thumb-position").value_or("standard");
    const std::optional<std::int32_t> value = ThumbPositionOf(position);
    if (!value)
        CORVANE_THROW(name + ": thumb-position unknown: '" + position + "'.");
    mThumbPosition = *value;
}

float SlidingKnob::GetThumbLength() const
{
    const float range = mAngle + mLeftAngle;
    // Divides the thumb's angle by the knob's whole sweep: 0.157 over a sweep of 3.14 gives 0.05.
    // An empty sweep gives length 0 instead of a division by zero.
    return range > 0.0f ? mThumbAngle / range : 0.0f;
}

float SlidingKnob::GetThumbStart(float v) const
{
    const float e = GetThumbLength();
    // With a length of 0.1 and v at 0.2 the thumb starts at 0.15 centered, 0.1 left, 0.2 right and
    // 0.18 standard.
    switch (mThumbPosition)
    {
    case kCentered:
        return v - e / 2.0f;
    case kLeft:
        return v - e;
    case kRight:
        return v;
    default:
        // The thumb stays inside the range: [0, e] at 0, [1 - e, 1] at 1.
        return v - e * v;
    }
}

void SlidingKnob::DrawView(juce::Graphics& g)
{
    const float v = GetParamCount() == 0 ? 0.0f : GetDisplayedValue(GetPaintedParamId());
    RingArcStyle style;
    style.w = mRingThickness;
    style.colour = GetBackground().GetInheritedColour();
    // Later arcs cover earlier ones, so the order is track, thumb, overlay. The style is shared
    // and only its colour changes.
    DrawRingArc(g, 0.0f, 1.0f, style);
    style.colour = GetForeground().GetInheritedColour();
    DrawRingArc(g, GetThumbStart(v), GetThumbLength(), style);
    // The overlay covers the whole ring, and is left out when the mouse is disabled or its colour
    // is fully transparent.
    if (!IsDisabledForMouse())
    {
        const juce::Colour overlay = GetMidiOverlayColour();
        if (overlay.getAlpha() != 0)
        {
            style.colour = overlay;
            DrawRingArc(g, 0.0f, 1.0f, style);
        }
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

// Magnetic zones: reading them, the drag mapping, the wheel between zones
// and the zone tooltips.
#include "jucecorvanelib/src/widgets/sliders/features/WithMagnetism.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/mapping/ValueFormatting.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// One magnet read from a <magnet-values> list. ZonesFromMagnets turns it into a ramp leading to
// the value and a flat zone that holds it.
struct MagnetValue
{
    float value = 0.0f;
    // Length of drag travel over which the value stays on the magnet.
    float deadZoneSize = 0.1f;
    std::string tooltip;
    // Lets the tooltip carry on over the ramp that follows the magnet.
    bool useTooltipAfter = false;
};

// Accepts a null node because an element may have no style. Only direct children are looked at.
bool HasChild(const XmlNode* node, std::string_view name)
{
    if (node == nullptr)
        return false;
    for (XmlNode* child = XMLUtils::FirstChildElement(*node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
        if (XMLUtils::NameOf(*child) == name)
            return true;
    return false;
}

[[noreturn]] void Fail(const std::string& name, const std::string& text)
{
    CORVANE_THROW("(" + name + ") " + text);
}

// Turns XML into zones or magnets. The end position and end value of the last zone are kept
// between calls, so a zone that leaves out its start continues from the one before, even when that
// one came from a different parent node.
class ZoneReader
{
public:
    // The mapping, context and name are held by reference, so the reader must not outlive them.
    ZoneReader(ISlider& slider, SShared& context, const std::string& name)
        : mMapping(slider.GetParameterController(slider.GetMainParamId()).GetMapping()),
          mContext(context),
          mName(name)
    {
    }

    void ReadZones(XmlNode& parent, std::vector<MagnetZone>& zones)
    {
        // Loop variables are numbers too, so loops can compute zones.
        ExpandChildNodes(parent, mContext, "zone", [&](XmlNode* zone) { zones.push_back(ReadZone(*zone)); },
                         ExpandFlags::NumericLoopConstants);
    }

    void ReadMagnets(XmlNode& parent, std::vector<MagnetValue>& magnets)
    {
        // All magnets are gathered first; sorting and conversion into zones happen afterwards, so
        // the order in the XML has no effect on distinct values.
        ExpandChildNodes(parent, mContext, "magnet-values", [&](XmlNode* element) { ReadMagnetValues(*element, magnets); },
                         0);
    }

private:
    float Mapped(float plain) const { return mMapping.PlainToNormalized(plain); }

    // A zone maps a range of drag positions (from..to) onto a range of values (valFrom..valTo).
    // The value side is settled first because the position side may be derived from it; the checks
    // then run on the finished zone.
    MagnetZone ReadZone(XmlNode& element)
    {
        const FeatureAttributeReader r(element, mContext, false);
        MagnetZone zone;
        if (r.Has("val"))
            zone.valFrom = zone.valTo = r.Float("val", 0.0f);
        else if (r.Has("mapped-val"))
            zone.valFrom = zone.valTo = Mapped(r.Float("mapped-val", 0.0f));
        else if (r.Has("val-to"))
        {
            // Without val-from the zone starts at the value where the previous one ended, which
            // keeps the mapping continuous.
            zone.valTo = r.Float("val-to", 0.0f);
            zone.valFrom = r.Float("val-from", mValue);
        }
        else if (r.Has("mapped-val-to"))
        {
            zone.valTo = Mapped(r.Float("mapped-val-to", 0.0f));
            zone.valFrom = r.Has("mapped-val-from") ? Mapped(r.Float("mapped-val-from", 0.0f)) : mValue;
        }
        else
            zone.valFrom = zone.valTo = mValue;

        if (r.Has("size"))
        {
            // A size places the zone directly after the previous one: after an end at 0.4, a size
            // of 0.2 gives 0.4..0.6.
            zone.from = mPosition;
            zone.to = mPosition + r.Float("size", 0.0f);
        }
        else if (r.Has("to"))
        {
            zone.to = r.Float("to", 0.0f);
            zone.from = r.Float("from", mPosition);
        }
        else if (zone.valFrom == zone.valTo)
            Fail(mName, "WithMagnetism: zones with val or mapped-val must have a size or from/to attributes");
        else
        {
            // With no position given, travel equals the value change. After position 0.4 and value
            // 0.3, a val-to of 0.5 gives positions 0.4..0.6.
            zone.from = mPosition;
            zone.to = mPosition + (zone.valTo - zone.valFrom);
        }
        zone.skipAtDragStart = r.Bool("skip-at-drag-start", false);
        zone.tooltip = r.Text("tooltip", "");
        // A zone without length may hold one value only, as no position inside it could tell two
        // values apart.
        if (zone.from == zone.to && zone.valFrom != zone.valTo)
            Fail(mName, "WithMagnetism: punctual zone can't have a val-from and a val-to");
        if (zone.from > zone.to)
            Fail(mName, "WithMagnetism: zone attribute 'to' must be greater than attribute 'from'.");
        if (zone.valFrom != zone.valTo && zone.skipAtDragStart)
            Fail(mName, "WithMagnetism: skip-at-drag-start is only for zones with a single 'val'.");
        // Advanced only after the checks have passed; the next zone's missing starts are filled
        // from here.
        mPosition = zone.to;
        mValue = zone.valTo;
        return zone;
    }

    void ReadMagnetValues(XmlNode& element, std::vector<MagnetValue>& magnets)
    {
        const FeatureAttributeReader r(element, mContext, false);
        MagnetValue model;
        model.deadZoneSize = r.Float("dead-zone-size", 0.1f);
        model.tooltip = r.Text("tooltip", "");
        model.useTooltipAfter = r.Bool("use-tooltip-after", false);
        const bool normalised = r.Has("norm-values");
        // Equal flags mean that both attributes are present or both are missing, and either case
        // is refused.
        if (normalised == r.Has("mapped-values"))
            Fail(mName, "magnet-values: needs either norm-values or mapped-values attribute.");
        const std::string list = r.Text(normalised ? "norm-values" : "mapped-values", "");
        for (const std::string_view piece : stlutils::SplitView(list, ","))
        {
            // Blank pieces are skipped, so a trailing comma does no harm.
            if (piece.find_first_not_of(' ') == std::string_view::npos)
                continue;
            // Each entry is an expression and may use the context's numeric constants.
            auto value = static_cast<float>(ArithmeticExpression::Evaluate(piece, mContext.GetDoubleConstants()));
            MagnetValue magnet = model;
            magnet.value = normalised ? value : Mapped(value);
            magnets.push_back(std::move(magnet));
        }
    }

    const WrapperLib::ParamValueMapping& mMapping;
    SShared& mContext;
    const std::string& mName;
    float mValue = 0.0f;
    float mPosition = 0.0f;
};

std::vector<MagnetZone> ZonesFromMagnets(std::vector<MagnetValue> magnets)
{
    std::stable_sort(magnets.begin(), magnets.end(),
                     [](const MagnetValue& a, const MagnetValue& b) { return a.value < b.value; });
    // Forces the last magnet's tooltip onto the closing ramp, which has no later magnet to take
    // one from.
    if (!magnets.empty())
        magnets.back().useTooltipAfter = true;
    std::vector<MagnetZone> zones;
    float p = 0.0f;
    float v = 0.0f;
    bool carry = false;
    std::string carried;
    for (const MagnetValue& m : magnets)
    {
        // Drops magnets at 0 or 1 and repeats of the previous value. The stable sort means that
        // the first of several equal magnets is the one kept.
        if (m.value == v || m.value == 1.0f)
            continue;
        const float e = p + (m.value - v);
        // The ramp shows the previous magnet's tooltip if that one asked for it, otherwise that of
        // the magnet being approached.
        zones.push_back({p, e, v, m.value, false, carry ? carried : m.tooltip});
        // Only these flat zones are marked to be skipped when a drag begins on them.
        zones.push_back({e, e + m.deadZoneSize, m.value, m.value, true, m.tooltip});
        p = e + m.deadZoneSize;
        v = m.value;
        carry = m.useTooltipAfter;
        if (carry)
            carried = m.tooltip;
    }
    // The closing ramp. When nothing is carried over, the last magnet in the list supplies the
    // tooltip, even one at 1 that made no zone of its own.
    if (v < 1.0f)
        zones.push_back({p, p + (1.0f - v), v, 1.0f, false,
                         carry || magnets.empty() ? carried : magnets.back().tooltip});
    return zones;
}
} // namespace

void WithMagnetism::SetAttributes(XmlNode& node, const std::string& name, SShared& context)
{
    mName = name;
    XmlNode* style = context.GetStyledNode(&node);
    ZoneReader reader(GetSlider(), context, name);
    std::vector<MagnetValue> magnets;
    // Cleared first so that reading the attributes again replaces the zones instead of adding to
    // them.
    zones.clear();
    const char* const exclusive = "WithMagnetism: <zone> and <magnet-values> are exclusive.";
    // The node takes precedence over its style: magnets on the node win, the style's magnets count
    // only if the node has no zones, and otherwise zones from both are joined.
    if (HasChild(&node, "magnet-values"))
    {
        if (HasChild(&node, "zone"))
            Fail(name, exclusive);
        reader.ReadMagnets(node, magnets);
        zones = ZonesFromMagnets(std::move(magnets));
    }
    else if (HasChild(style, "magnet-values") && !HasChild(&node, "zone"))
    {
        if (HasChild(style, "zone"))
            Fail(name, exclusive);
        reader.ReadMagnets(*style, magnets);
        zones = ZonesFromMagnets(std::move(magnets));
    }
    else
    {
        reader.ReadZones(node, zones);
        // The same reader goes on here, so style zones without a start follow the node's last
        // zone.
        if (style != nullptr)
            reader.ReadZones(*style, zones);
    }
    // Sorted by position, because lookups take the first match and the last zone's end serves as
    // the length of the position space.
    std::stable_sort(zones.begin(), zones.end(), [](const MagnetZone& a, const MagnetZone& b) {
        return a.from < b.from || (a.from == b.from && a.to < b.to);
    });
    // ComputeDraggedValue reads the last zone without checking, so an empty list must not get past
    // this point.
    if (zones.empty())
        Fail(name, "WithMagnetism: need at least one <zone>.");
    const float normalize = FeatureAttributeReader(node, context).Float("normalize-drag", 0.0f);
    const float end = zones.back().to;
    if (normalize != 0.0f && end != 0.0f)
        for (MagnetZone& zone : zones)
        {
            // Only positions are scaled, values stay. With an end of 1.1 and normalize-drag 2.2, a
            // zone at 0.5..0.6 moves to 1..1.2, so the same change needs twice the travel.
            zone.from *= normalize / end;
            zone.to *= normalize / end;
        }
    // The slider's own value tooltip is kept only if no zone brings text.
    GetSlider().mShowValueTooltip = std::all_of(zones.begin(), zones.end(),
                                                [](const MagnetZone& zone) { return zone.tooltip.empty(); });
}

float WithMagnetism::CurrentValue() const
{
    const ISlider& slider = GetSlider();
    return slider.GetDisplayedValue(slider.GetMainParamId());
}

const MagnetZone* WithMagnetism::FindZoneByValue(float x) const
{
    // The upper value is excluded, so a shared boundary belongs to the zone that starts there:
    // with the magnet at 0.5, the value 0.5 finds the flat zone and not the ramp below it.
    for (const MagnetZone& zone : zones)
        if (zone.valFrom == x || (zone.valFrom < x && x < zone.valTo))
            return &zone;
    // For values in a gap the nearer neighbour is chosen. Between value ranges 0..0.4 and 0.6..1,
    // 0.55 picks the second and 0.45 the first. The result is null only for an empty list.
    const MagnetZone* candidate = nullptr;
    for (const MagnetZone& zone : zones)
    {
        if (zone.valFrom < x)
            candidate = &zone;
        else if (candidate == nullptr || std::fabs(zone.valFrom - x) < std::fabs(x - candidate->valTo))
            return &zone;
    }
    return candidate;
}

float WithMagnetism::ValueAtPosition(float q) const
{
    for (const MagnetZone& zone : zones)
        if (zone.from == q || (zone.from < q && q < zone.to))
        {
            // Returns early because the interpolation below would divide by zero for a zone
            // without length.
            if (zone.from == zone.to || zone.valFrom == zone.valTo)
                return zone.valFrom;
            // In a zone with positions 0.6..1.1 and values 0.5..1, position 0.8 gives 0.5 + 0.2 /
            // 0.5 * 0.5 = 0.7.
            return zone.valFrom + (q - zone.from) / (zone.to - zone.from) * (zone.valTo - zone.valFrom);
        }
    // A position that no zone covers is used as the value itself.
    return q;
}

// Never consumes the event; it only tracks how far a drag has got, for ComputeDraggedValue to use.
bool WithMagnetism::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, int& paramId)
{
    if (paramId != GetSlider().GetPaintedParamId())
    {
        valueAtPress = -1.0f;
        return false;
    }
    const float x = CurrentValue();
    // After a press the drag counts as unmoved until the displayed value differs from the pressed
    // one. The first drag event that sees a change sets firstMove, and the next one clears it.
    if (kind == ISlider::kPress)
    {
        valueAtPress = x;
        pressedUnmoved = true;
        firstMove = false;
    }
    else if (kind == ISlider::kDrag && !(pressedUnmoved && x == valueAtPress))
    {
        firstMove = pressedUnmoved;
        pressedUnmoved = false;
    }
    return false;
}

// Converts the base value to a position, adds the drag there and converts back. This is what makes
// the value stick in flat zones and speeds it up or slows it down in steep or shallow ones.
DraggedValue WithMagnetism::ComputeDraggedValue(float base, float delta, int paramId)
{
    if (paramId != GetSlider().GetPaintedParamId())
        return {-1.0f, false};
    const MagnetZone* z = FindZoneByValue(base);
    float a = base;
    if (z != nullptr)
    {
        if (z->from == z->to)
            a = z->from;
        else if (z->valFrom != z->valTo)
            a = z->from + (base - z->valFrom) / (z->valTo - z->valFrom) * (z->to - z->from);
        else if ((pressedUnmoved || firstMove) && z->skipAtDragStart)
            a = delta > 0.0f ? z->to : z->from;
        else
            a = (z->from + z->to) * 0.5f;
    }
    float q = a + delta;
    const float length = zones.back().to;
    // A position space without length is not wrapped.
    if (GetSlider().mValueWrap && length != 0.0f)
    {
        q = std::fmod(q, length);
        // fmod keeps the sign of its first operand: with a length of 1.1, -0.1 has to be moved up
        // to 1.0, while 1.2 already becomes 0.1.
        if (q < 0.0f)
            q += length;
    }
    return {ValueAtPosition(q), z != nullptr && z->skipAtDragStart && firstMove};
}

bool WithMagnetism::HandleMouseWheel(const juce::MouseEvent& /*event*/, const juce::MouseWheelDetails& wheel,
                                     int& /*paramId*/)
{
    if (wheel.isInertial || wheel.deltaY == 0.0f)
        return false;
    // Undoes the system's reversed scrolling, so "up" means the same physical direction under both
    // settings.
    const bool up = (wheel.isReversed ? -wheel.deltaY : wheel.deltaY) > 0.0f;
    const float x = CurrentValue();
    const MagnetZone* z = FindZoneByValue(x);
    if (z == nullptr || z->from == z->to)
        return false;
    // Inside a ramp the wheel is left to the caller; this feature acts only at the ramp's end
    // values when scrolling outwards.
    if (z->valFrom != z->valTo && !((x == z->valFrom && !up) || (x == z->valTo && up)))
        return false;
    const MagnetZone* target = nullptr;
    float best = 0.0f;
    for (const MagnetZone& zone : zones)
    {
        if (&zone == z)
            continue;
        // Gap between the zones in the scroll direction; a negative result means that the zone
        // lies on the other side or overlaps.
        const float distance = up ? zone.from - z->to : z->from - zone.to;
        if (distance >= 0.0f && (target == nullptr || distance < best))
        {
            target = &zone;
            best = distance;
        }
    }
    // No zone lies further that way, so the wheel is consumed and the value stays.
    if (target == nullptr)
        return true;
    // Enters the target at its near edge: with flat zones holding 0.2 and 0.7 side by side,
    // scrolling up from 0.2 sets 0.7.
    const float value = up ? target->valFrom : target->valTo;
    // A ramp that begins at the value already held offers no step, so the wheel goes back to the
    // caller.
    if (up ? !(value > x) : !(value < x))
        return false;
    GetSlider().SetMainValue(value);
    return true;
}

// Replaces each {expression} or {expression:precision} in the tooltip by its evaluated number. A
// bad precision throws, and AppendParamInfo catches it.
std::string WithMagnetism::ExpandTooltip(const MagnetZone& zone, float x) const
{
    const ISlider& slider = GetSlider();
    const std::map<std::string, double, std::less<>> variables{
        {"nval", x},
        {"zval", zone.valFrom == zone.valTo ? 1.0 : (x - zone.valFrom) / (zone.valTo - zone.valFrom)},
        {"mval", slider.GetDisplayValue(slider.GetMainParamId())}};
    std::string text = zone.tooltip;
    std::size_t at = 0;
    while ((at = text.find('{', at)) != std::string::npos)
    {
        const std::size_t stop = text.find_first_of(":}", at + 1);
        // An unclosed brace ends the expansion and the rest of the text stays as written.
        if (stop == std::string::npos)
            break;
        const std::size_t close = text.find('}', stop);
        if (close == std::string::npos)
            break;
        // -1 is handed to the formatter when no precision is given, also for an empty one as in
        // "{nval:}".
        int precision = -1;
        if (text[stop] == ':')
        {
            const std::string digits = text.substr(stop + 1, close - stop - 1);
            if (!digits.empty())
            {
                // A precision that is not a whole number fails like a bad expression.
                const std::optional<int> read = ReadIntegerText(digits);
                if (!read)
                    CORVANE_THROW("Invalid precision " + digits);
                precision = *read;
            }
        }
        const double value = ArithmeticExpression::Evaluate(std::string_view(text).substr(at + 1, stop - at - 1),
                                                            variables);
        const std::string field = WrapperLib::FormatFloatWithPrecision(static_cast<float>(value), precision);
        text.replace(at, close - at + 1, field);
        // Continues behind the inserted number, so replaced text is not scanned again.
        at += field.size();
    }
    return text;
}

void WithMagnetism::AppendParamInfo(std::vector<ParamInfo>& list) const
{
    const ISlider& slider = GetSlider();
    const float x = CurrentValue();
    const MagnetZone* z = FindZoneByValue(x);
    if (z == nullptr || z->tooltip.empty())
    {
        slider.AppendOwnParamInfo(list);
        return;
    }
    std::string text;
    try
    {
        text = ExpandTooltip(*z, x);
    }
    catch (const std::exception&)
    {
        // A tooltip that cannot be evaluated is logged and adds no entry, so the error does not
        // reach the caller.
        CLOG("gui", CLog::kError, mName, "Failed to evaluate expression ", z->tooltip);
        return;
    }
    std::vector<ParamInfo> own;
    // The qualified call picks the base implementation directly, and its last entry serves as the
    // template for the fields not set below.
    slider.IViewControlled::AppendParamInfo(own);
    ParamInfo entry = own.empty() ? ParamInfo() : own.back();
    entry.paramId = slider.GetPaintedParamId();
    entry.name = slider.GetParamName(slider.GetMainParamId());
    entry.text = std::move(text);
    // The zone text stands in for the value taken over from the template.
    entry.value.clear();
    list.push_back(std::move(entry));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

// The switch past the ends: reading, the gestures, following the switch
// parameter, the image, the tooltip entry and the descriptor.
#include "jucecorvanelib/src/widgets/sliders/features/WithSwitch.h"

#include "jucecorvanelib/src/graphics/AttributesHolder.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Reads the switch's settings and finds its parameter. A missing image or parameter, or both end
// attributes together, throws, and members assigned before the throw keep their new values.
void WithSwitch::SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                               const ParametersAttributes& params)
{
    ISlider& slider = GetSlider();
    const FeatureAttributeReader reader(node, context);
    if (reader.Has(kImageKey))
    {
        imageText = reader.Text(kImageKey, "");
        if (!slider.SetImage(kImageKey, imageText, true))
            CORVANE_THROW("Can't find switch image " + imageText + " for component " + name);
    }
    const bool onMin = reader.Has("switch-on-min");
    const bool onMax = reader.Has("switch-on-max");
    if (onMin && onMax)
        CORVANE_THROW("Can't have both switch-on-min & switch-on-max in Switch Slider " + name);
    // Both attributes set the same member, the second one inverted: switch-on-max="1" gives
    // switchOnMin false, and switch-on-max="0" means the lower end. With neither, the member keeps
    // its value.
    if (onMin)
        switchOnMin = reader.Bool("switch-on-min", true);
    else if (onMax)
        switchOnMin = !reader.Bool("switch-on-max", false);
    switchOnState = reader.Float("switch-on-state", 1.0f);
    // The off state is the opposite end of the on state: 1 gives 0, and 0 gives 1.
    switchOffState = switchOnState == 1.0f ? 0.0f : 1.0f;
    switchSensitivity = reader.Float("switch-sensitivity", 0.15f);
    switchParamIndex = FindParamTitles(params, {"Switch"}).front();
    if (switchParamIndex == -1)
        CORVANE_THROW("Can't find switch parameter for component " + name);
    tooltipOn = reader.Text("tooltip-on", tooltipOn);
    tooltipOff = reader.Text("tooltip-off", tooltipOff);
}

int WithSwitch::SwitchParamId() const
{
    return GetSlider().GetParamIdFromIdx(switchParamIndex);
}

// The position is taken relative to the slider, as the event may come from another component. The
// result is x for a horizontal slider and y otherwise.
float WithSwitch::AxisCoordinate(const juce::MouseEvent& event)
{
    ISlider& slider = GetSlider();
    const juce::Point<float> p = event.getEventRelativeTo(&slider).position;
    return slider.mHorizontal == 1 ? p.x : p.y;
}

// The anchor moves to the switching point, so the pull back that turns the switch off is measured
// from there and not from where the drag began.
void WithSwitch::TurnOn(float anchor)
{
    ISlider& slider = GetSlider();
    dragAnchor = anchor;
    switchOn = true;
    slider.SetValueFor(switchOnState, SwitchParamId(), true, false);
    slider.mDisplayMode = 1;
}

void WithSwitch::TurnOff(float anchor)
{
    ISlider& slider = GetSlider();
    dragAnchor = anchor;
    switchOn = false;
    slider.SetValueFor(switchOffState, SwitchParamId(), true, false);
    slider.mDisplayMode = 0;
}

// Runs the gestures on top of the slider's own parameter. Returning true marks the event as dealt
// with here, while false leaves it to go on. Drags are always taken over, so this method also
// writes the ordinary value changes.
bool WithSwitch::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    const int switchId = SwitchParamId();
    if (paramId == switchId)
        return false;
    const float end = switchOnMin ? 0.0f : 1.0f;
    const float c = AxisCoordinate(event);
    switch (kind)
    {
    case ISlider::kPress:
        // Opens an edit on the switch parameter for the whole gesture, whether or not the switch
        // flips; the release closes it. The two calls must stay paired.
        dragAnchor = c;
        moved = false;
        slider.GetParameterController(switchId).BeginEdit();
        return false;
    case ISlider::kDrag:
    {
        moved = true;
        // Screen y grows downwards, so the vertical difference is reversed to make an upward drag
        // positive.
        const float travel = slider.mHorizontal == 1 ? c - dragAnchor : dragAnchor - c;
        const float v = slider.GetDisplayedValue(paramId);
        const float delta = slider.ComputeSliderSensitivity(event, paramId) * travel;
        // The composed calculation lets the slider's features adjust the dragged value before the
        // clamp, so a constraint on the parameter also holds here.
        const float w = std::clamp(slider.ComposedComputeDraggedValue(v, delta, paramId).value, 0.0f, 1.0f);
        if (!switchOn)
        {
            // Switching on needs the value to rest at the end already and the extra travel to
            // exceed the sensitivity. At the lower end with v 0, a delta of -0.2 clamps to w 0 and
            // passes 0.15, so the switch turns on; a delta of -0.1 does nothing yet.
            if (w == end && v == end && std::fabs(delta) > switchSensitivity)
                TurnOn(c);
            else if (w != end || v != end)
                slider.SetValueFor(w, paramId, true, false);
            // The anchor follows only when the value changes. At the end it stays put, so small
            // movements beyond the end add up until they reach the sensitivity.
            if (w != v)
                dragAnchor = c;
        }
        else if ((switchOnMin ? delta : -delta) > switchSensitivity)
            TurnOff(c);
        slider.Repaint();
        return true;
    }
    case ISlider::kWheelDrag:
    {
        const float v = slider.GetDisplayedValue(paramId);
        const float offset = slider.GetMouseOffset(event);
        if (!switchOn)
        {
            // The wheel uses just the direction at the end of the range; the sensitivity plays no
            // part.
            if (v == end && (switchOnMin ? offset <= 0.0f : offset > 0.0f))
            {
                TurnOn(c);
                return true;
            }
            return false;
        }
        // While on, the wheel turns the switch off once the displayed value has left the end.
        // Before that the event is passed on with false.
        if (v != end)
        {
            TurnOff(c);
            return true;
        }
        return false;
    }
    case ISlider::kRelease:
        if (!moved)
        {
            switchOn = false;
            slider.SetValueFor(switchOnMin ? 0.0f : 1.0f, switchId, true, false);
            slider.mDisplayMode = 0;
        }
        // Closes the edit opened at the press, after the last write of the gesture.
        slider.GetParameterController(switchId).EndEdit();
        return false;
    case ISlider::kDoubleClick:
        if (switchOn)
        {
            // The slider's own write does not come back as a model update,
            // so the view is shown again here.
            switchOn = false;
            slider.SetValueFor(switchOffState, switchId, true, false);
            slider.mDisplayMode = 0;
            slider.Repaint();
        }
        return false;
    default:
        return false;
    }
}

void WithSwitch::UpdateViewFromModel(int paramId)
{
    const int switchId = SwitchParamId();
    if (paramId != switchId)
        return;
    ISlider& slider = GetSlider();
    // Equality is exact: a value between the two states counts as off.
    switchOn = slider.GetDisplayedValue(switchId) == switchOnState;
    const int painted = slider.GetPaintedParamId();
    if (switchOn && slider.GetDisplayedValue(painted) != 0.0f)
        slider.SetValueFor(switchOnMin ? 0.0f : 1.0f, painted, true, false);
    slider.mDisplayMode = switchOn ? 1 : 0;
    slider.Repaint();
}

// Draws nothing while off or without a valid image. The whole image is stretched to the slider's
// bounds, so its proportions are not kept.
void WithSwitch::Draw(juce::Graphics& g)
{
    if (!switchOn)
        return;
    ISlider& slider = GetSlider();
    const juce::Image image = slider.GetImage(kImageKey);
    if (!image.isValid())
        return;
    g.drawImage(image, 0, 0, slider.getWidth(), slider.getHeight(), 0, 0, image.getWidth(), image.getHeight());
}

void WithSwitch::AppendParamInfo(std::vector<ParamInfo>& list) const
{
    const ISlider& slider = GetSlider();
    const int switchId = SwitchParamId();
    const float u = slider.GetDisplayedValue(switchId);
    const std::string& tooltip = u != 0.0f ? tooltipOn : tooltipOff;
    if (tooltip.empty())
        return;
    // The tooltip replaces the entries gathered so far, so the result depends on which features
    // ran before. An empty text returns above and leaves the list alone.
    list.clear();
    ParamInfo info;
    info.paramId = switchId;
    info.name = slider.GetParamName(switchId);
    info.text = tooltip;
    list.push_back(std::move(info));
}

void WithSwitch::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    using FeatureAttributes::FeatureOf;
    // The setter stores the text alone; loading the image is done in SetAttributes.
    AttributesHolder::AddStringAttribute(
        d, kImageKey,
        [at](const AttributesHolder& holder) { return FeatureOf<WithSwitch>(holder, at).imageText; },
        [at](AttributesHolder& holder, const std::string& text) { FeatureOf<WithSwitch>(holder, at).imageText = text; });
    AddMember(d, at, "switch-sensitivity", AttributeType::kDouble, &WithSwitch::switchSensitivity, 0.0);
    AddMember(d, at, "switch-on-min", AttributeType::kBool, &WithSwitch::switchOnMin, true);
    // This attribute has its own descriptor because one value sets two members: true gives on 1
    // and off 0, false gives on 0 and off 1. A plain member binding would leave the off state
    // behind. The position is captured by value, as the functions outlive this call.
    AttributeDescriptor onState;
    onState.type = AttributeType::kDouble;
    onState.value = AttributeValue(1.0);
    onState.getter = [at](const AttributesHolder& holder) {
        return AttributeValue(static_cast<double>(FeatureOf<WithSwitch>(holder, at).switchOnState));
    };
    onState.setter = [at](AttributesHolder& holder, const AttributeValue& value) {
        WithSwitch& feature = FeatureOf<WithSwitch>(holder, at);
        const bool on = value.ToBool();
        feature.switchOnState = on ? 1.0f : 0.0f;
        feature.switchOffState = on ? 0.0f : 1.0f;
    };
    d.Add("switch-on-state", std::move(onState));
    AddMember(d, at, "tooltip-on", AttributeType::kString, &WithSwitch::tooltipOn, std::string());
    AddMember(d, at, "tooltip-off", AttributeType::kString, &WithSwitch::tooltipOff, std::string());
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

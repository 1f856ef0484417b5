/*
 * Conceals a slider whose painted parameter equals its default, in one of two ways chosen by an
 * attribute. One way sets the component's alpha whenever the model changes; the other paints a
 * flat cover during drawing and leaves the alpha alone. Both rest on the same exact comparison
 * with the default, but only the painted cover gives way to a held button or a focused child.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithHideOnDefaultValue.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

WithHideOnDefaultValue::WithHideOnDefaultValue() : mButtonHeld(&WithHideOnDefaultValue::IsButtonHeldOn) {}

bool WithHideOnDefaultValue::IsButtonHeldOn(const juce::Component& component)
{
    const juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumMouseSources(); ++i)
    {
        const juce::MouseInputSource* source = desktop.getMouseSource(i);
        // Several mouse sources can exist, as with touch, so idle ones are passed over and the
        // search goes on.
        if (source == nullptr || !source->isDragging())
            continue;
        const juce::ModifierKeys mods = source->getCurrentModifiers();
        // The component under the pointer must be this very one; a child under the pointer does
        // not count.
        if ((mods.isLeftButtonDown() || mods.isRightButtonDown() || mods.isMiddleButtonDown()) &&
            source->getComponentUnderMouse() == &component)
            return true;
    }
    return false;
}

void WithHideOnDefaultValue::SetAttributes(XmlNode& node, const std::string& /*name*/, SShared& context)
{
    const FeatureAttributeReader reader(node, context);
    hiddingColour = reader.Colour("hidding-color", hiddingColour);
    hideComponentMode = reader.Bool("hide-component-mode", false);
}

bool WithHideOnDefaultValue::IsAtDefault() const
{
    const ISlider& slider = GetSlider();
    const IParameterController& controller = slider.GetParameterController(slider.GetPaintedParamId());
    return controller.GetValue() == controller.GetDefaultValue();
}

void WithHideOnDefaultValue::UpdateViewFromModel(int /*paramId*/)
{
    if (!hideComponentMode)
        return;
    ISlider& slider = GetSlider();
    const float alpha = IsAtDefault() ? 0.0f : 1.0f;
    // Alpha is written only when it differs, so repeated model updates cost nothing.
    if (slider.getAlpha() != alpha)
        slider.setAlpha(alpha);
}

void WithHideOnDefaultValue::Draw(juce::Graphics& g)
{
    if (hideComponentMode)
        return;
    ISlider& slider = GetSlider();
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // isParentOf covers nested children but not the slider itself, so focus on the slider alone
    // does not lift the cover.
    const bool inUse = mButtonHeld(slider) || (focused != nullptr && slider.isParentOf(focused));
    if (inUse || !IsAtDefault())
        return;
    const ZDrawable& drawable = slider.GetCurrentDrawable();
    auto area = slider.getLocalBounds().toFloat();
    if (drawable.GetInheritedBorderEnabled())
    {
        float t = drawable.GetBorder().GetInheritedThickness();
        // A thin border is raised to 0.1, so 0.04 insets the cover by 0.1, while a zero border
        // leaves the full bounds.
        if (t > 0.0f)
            t = std::max(t, 0.1f);
        area = area.reduced(t);
    }
    g.setColour(hiddingColour);
    const float corner = drawable.GetInheritedRoundedCornersSize();
    if (corner > 0.0f)
        g.fillRoundedRectangle(area, corner);
    else
        g.fillRect(area);
}

void WithHideOnDefaultValue::Describe(AttributesDescription& d, std::size_t at)
{
    FeatureAttributes::AddMember(d, at, "hidding-color", AttributeType::kColour,
                                 &WithHideOnDefaultValue::hiddingColour, juce::Colour(0xFF555555u));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

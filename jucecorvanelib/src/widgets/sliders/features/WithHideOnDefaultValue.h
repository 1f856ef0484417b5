#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <cstddef>
#include <functional>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** While the painted parameter sits at its default the slider is covered by
    a flat colour, or, in hide-component mode, made transparent. The cover
    goes while a mouse button is held on the slider, so a drag away from the
    default stays visible. GUI thread only. */
class WithHideOnDefaultValue : public SliderFeature
{
public:
    /** Whether a mouse button is held with the component under the pointer. */
    using ButtonHeldSource = std::function<bool(const juce::Component& component)>;

    WithHideOnDefaultValue();

    void SetAttributes(XmlNode& node, const std::string& name, SShared& context) override;
    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;

    void SetButtonHeldSource(ButtonHeldSource source) { mButtonHeld = std::move(source); }
    /** The toolkit's answer: any mouse source with a button down over it. */
    static bool IsButtonHeldOn(const juce::Component& component);

    static void Describe(AttributesDescription& description, std::size_t position);

private:
    bool IsAtDefault() const;

    juce::Colour hiddingColour{0xFF555555u};
    bool hideComponentMode = false;
    ButtonHeldSource mButtonHeld;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

#pragma once

#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A knob whose centre is an image (another while the centre is hovered)
    placed in a rectangle of its own, with a tint for the background image
    and an image shown over the background while the ring zone is hovered.
    Everything else is the knob's. GUI thread only. */
class SoftImageKnob : public SoftKnob
{
public:
    SoftImageKnob(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
                  const std::vector<int>& paramIds);
    ~SoftImageKnob() override;

    /** The "softimageknob" descriptor, built once. */
    static const AttributesDescription& ImageKnobAttributesDescription();
    const AttributesDescription& GetViewAttributesDescription() const override;
    std::string GetViewName() const override { return "softimageknob"; }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void SetViewAttributes(XmlNode& node, SShared& context) override;
    void DrawBackground(juce::Graphics& g) override;
    void DrawCenter(juce::Graphics& g, bool centreHovered, bool enabled) override;

    juce::Colour mBgImageColour{kNotSet};
    juce::Colour mSpanHoverImageColour{kNotSet};
    /** Where the centre image goes, at the load-time size. */
    juce::Rectangle<float> mCenterImageRect;
    bool mCenterImageRelative = false;

private:
    void RegisterImageKnobSlots();
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

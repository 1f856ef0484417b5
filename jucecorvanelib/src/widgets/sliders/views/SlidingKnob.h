#pragma once

#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A knob drawn as a ring track with a thumb of fixed angular length that
    slides along it with the value; it shares the knob's attributes, mouse
    zones and feature services. GUI thread only. */
class SlidingKnob : public SoftKnob
{
public:
    /** Which point of the thumb follows the value. */
    enum ThumbPosition : std::int32_t
    {
        kStandard = 0,
        kCentered = 1,
        kLeft = 2,
        kRight = 3
    };

    SlidingKnob(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
                const std::vector<int>& paramIds);
    ~SlidingKnob() override;

    /** The "slidingknob" descriptor, built once. */
    static const AttributesDescription& SlidingKnobAttributesDescription();
    const AttributesDescription& GetViewAttributesDescription() const override;
    std::string GetViewName() const override { return "slidingknob"; }

    void SetViewAttributes(XmlNode& node, SShared& context) override;
    void DrawView(juce::Graphics& g) override;

    /** The thumb's length in value units. */
    float GetThumbLength() const;
    /** Where the thumb starts for the displayed value v. */
    float GetThumbStart(float v) const;

    float mThumbAngle = 0.15707964f;
    std::int32_t mThumbPosition = kStandard;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

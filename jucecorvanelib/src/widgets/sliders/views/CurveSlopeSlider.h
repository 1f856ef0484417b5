#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Pictures a curve-shape parameter: one quadratic curve across a square
    centred in the component, rising (bottom-left to top-right) or falling
    (top-left to bottom-right); the value moves the control point along the
    other diagonal. Draws nothing for features. GUI thread only. */
class CurveSlopeSlider : public ISlider
{
public:
    using ISlider::ISlider;

    static const AttributesDescription& Description();
    const AttributesDescription& GetViewAttributesDescription() const override { return Description(); }
    std::string GetViewName() const override { return "curveslopeslider"; }

    void enablementChanged() override;
    void UpdateAfterChildrenLoading() override;
    void DrawView(juce::Graphics& g) override;
    void SetViewAttributes(XmlNode& node, SShared& context) override;
    void DrawValueMarker(juce::Graphics&, float, juce::Colour, juce::Colour, int) override {}
    void DrawValueRange(juce::Graphics&, const SliderValueRange&, juce::Colour, juce::Colour, int) override {}

    /** The curve for the current value, in component pixels. */
    juce::Path GetCurvePath() const;

    bool mRising = true;
    float mMargin = 6.0f;
    float mCurveSize = 4.0f;

private:
    void UpdateCursor();
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

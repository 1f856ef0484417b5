#pragma once

#include "jucecorvanelib/src/widgets/meters/IPollingStatusBar.h"

namespace Corvane::JuceCorvaneLib
{

/** A ring arc from 12 o'clock, clockwise to the progress; unknown progress
    shows the text alone. Radius and thickness in unscaled pixels. */
class CircularStatusBar : public IPollingStatusBar
{
public:
    CircularStatusBar(const std::string& name, float radius, float thickness);

    void Draw(juce::Graphics& g) override;

    float GetRadius() const { return mRadius; }
    float GetThickness() const { return mThickness; }

private:
    float mRadius;
    float mThickness;
};

} // namespace Corvane::JuceCorvaneLib

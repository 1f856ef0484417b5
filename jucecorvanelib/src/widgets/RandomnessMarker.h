#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** How far a point of a multi-point envelope may move at random: soft
    wedges left and right of the point and above and below it, fading out
    from the point. Sized and fed by the editor; the mouse passes through.
    Message thread only. */
class RandomnessMarker : public DeclarativeUI::SmartComponent
{
public:
    RandomnessMarker(const std::string& name, int index, int centreX, int centreY);

    void Draw(juce::Graphics& g) override;
    int GetIndex() const { return mIndex; }
    /** The colour at the wedges' tip: alpha 128 highlighted, else 76. */
    juce::Colour GetCentreColour() const;

    bool highlighted = false;
    juce::Colour colour{0xFFFFFFFFu};
    int pointSize = 0;
    float randomX = 0.0f;
    float randomY = 0.0f;

private:
    int mIndex;
};

} // namespace Corvane::JuceCorvaneLib

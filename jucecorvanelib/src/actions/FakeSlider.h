#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

class Slider;

/** A copy of a slider drawn at a value of its own, with the source's strip
    or image; a deleted source draws nothing. Message thread only. */
class FakeSlider : public DeclarativeUI::SmartComponent
{
public:
    explicit FakeSlider(Slider& source);

    void Draw(juce::Graphics& g) override;
    /** Takes the source's bounds when they differ. */
    void SyncBounds();

    Slider* GetSource() const;
    float targetValue = 0.0f;
    float startValue = 1.0f;
    float displayedValue = 1.0f;

private:
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSource;
};

} // namespace Corvane::JuceCorvaneLib

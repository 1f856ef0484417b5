#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

/** A copy of a component that paints exactly what its source paints; a
    deleted source draws nothing. Message thread only. */
class FakeComponent : public DeclarativeUI::SmartComponent
{
public:
    explicit FakeComponent(DeclarativeUI::SmartComponent& source);

    void Draw(juce::Graphics& g) override;
    /** Takes the source's bounds when they differ. */
    void SyncBounds();
    DeclarativeUI::SmartComponent* GetSource() const { return mSource.getComponent(); }

private:
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSource;
};

} // namespace Corvane::JuceCorvaneLib

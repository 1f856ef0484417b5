#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A component that paints its background, images and text over its
    children instead of under them; its border still comes last. */
class SmartComponentOver : public SmartComponent
{
public:
    explicit SmartComponentOver(const std::string& name) : SmartComponent(name) {}

    void Draw(juce::Graphics&) override {}
    void DrawBorder(juce::Graphics& g) override
    {
        SmartComponent::Draw(g);
        SmartComponent::DrawBorder(g);
    }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

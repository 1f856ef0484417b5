#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class BaseLookAndFeel;

/** A container of exactly one child that paints a glow around the child's
    rectangle, following its rounded corners. The width is given in design
    pixels and kept as a fraction of the wrapper's height once the child is
    loaded. Message thread only. */
class Glower : public DeclarativeUI::SmartComponent
{
public:
    explicit Glower(const std::string& name);
    ~Glower() override;

    void SetGlow(float thickness, juce::Colour colour);
    float GetGlowThickness() const { return mThickness; }
    juce::Colour GetGlowColour() const { return mColour; }
    /** The glow width at the current height. */
    float GetDrawnGlowSize() const { return static_cast<float>(getHeight()) * mThickness; }
    /** The child's rectangle, rounded where the child's drawable is. */
    juce::Path GetGlowShape() const;

    /** Turns the width into a fraction of the height; throws CException
        unless there is exactly one child. */
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& g) override;

private:
    float mThickness = 0.0f;
    juce::Colour mColour;
    std::unique_ptr<BaseLookAndFeel> mFallbackLookAndFeel;
};

} // namespace Corvane::JuceCorvaneLib

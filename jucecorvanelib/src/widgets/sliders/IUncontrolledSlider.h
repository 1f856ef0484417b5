#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A small bar slider whose value is bound to no parameter: the subclass
    keeps the value and decides what a change means. Draws a filled bar and
    edits by vertical mouse movement, a hundredth per pixel, upwards
    increasing in both orientations. GUI thread only. */
class IUncontrolledSlider : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;

    virtual float GetValue() const = 0;
    /** Applies a value chosen by the user. */
    virtual void SetValue(float value) = 0;

protected:
    float mValue = 0.0f;
    bool mBipolar = false;
    /** 0: horizontal bar growing right; other: vertical bar growing up. */
    std::int32_t mVertical = 0;
    juce::Colour mBarColour{0xFF00FFFFu};
    bool mDragging = false;
    float mDragValue = -1.0f;
    std::int32_t mLastMouseY = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

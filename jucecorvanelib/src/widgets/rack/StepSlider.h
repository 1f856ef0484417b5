#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class ISlider;
} // namespace DeclarativeUI
class Slider;

/** One step of a step sequencer: a slider of either kind (the composed
    `ISlider` or the general `Slider`), seen through what the sequencer needs
    of it. Values are visual: 0 at the bottom, 1 at the top; each slider
    applies its own reverse. Not owning: the component tree owns the slider. */
class StepSlider
{
public:
    /** Null when the component is neither kind of slider. */
    static StepSlider Of(DeclarativeUI::SmartComponent* component);

    bool IsValid() const { return mComponent != nullptr; }
    DeclarativeUI::SmartComponent& Component() const { return *mComponent; }
    DeclarativeUI::ISlider* AsISlider() const { return mISlider; }
    Slider* AsSlider() const { return mSlider; }

    /** With its own drag off, a drag only reaches the listeners. */
    void SetOwnDrag(bool own) const;
    float GetValue() const;
    /** Writes a visual value, limited to 0 … 1. */
    void SetValue(float v) const;
    /** Opens the edit gesture of the parameter the slider paints; a general
        slider whose gesture is already open (its own press) opens none. */
    void BeginGesture() const;
    /** Closes what BeginGesture opened. */
    void EndGesture() const;

    bool operator==(const StepSlider& other) const { return mComponent == other.mComponent; }

private:
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    DeclarativeUI::ISlider* mISlider = nullptr;
    Slider* mSlider = nullptr;
};

} // namespace Corvane::JuceCorvaneLib

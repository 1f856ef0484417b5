#pragma once

namespace juce
{
class Component;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A display of a modulation destination, as the modulation manager drives
    it: the binding entries of its amount, activation and assignment
    parameters, its destination index and its assign mode. Never owns or
    deletes the widget. GUI thread only. */
class ModulationManagerDest
{
public:
    virtual int GetAmountParamIndex() const = 0;
    /** -1 when there is none. */
    virtual int GetActivatedParamIndex() const = 0;
    /** -1 when there is none. */
    virtual int GetAssignedParamIndex() const = 0;
    virtual void SetDestinationIndex(int index) = 0;
    /** The amount that means no modulation. */
    virtual float GetNeutralAmount() const = 0;
    virtual void SetAssignMode(bool on) = 0;

protected:
    ~ModulationManagerDest() = default;
};

/** The component itself when it is a ModulationManagerDest, else the first
    of its slider features that is; null when neither is. */
ModulationManagerDest* AsModulationManagerDest(juce::Component* component);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

#pragma once

#include <cstdint>

namespace juce
{
class Component;
}

namespace Corvane::JuceCorvaneLib
{

/** A component that can be dragged onto a modulation target. A drag is a
    modulation drag exactly when its source component is one of these. */
class IDragSource
{
public:
    /** The drag container tells the source its drag ended. */
    virtual void DragEnded() = 0;
    virtual std::uint8_t GetSourceIndex() const = 0;
    /** A drag of this source runs and its last position lies inside the
        component. */
    virtual bool IsDraggedOver(const juce::Component& component) const = 0;
    virtual ~IDragSource() = default;
};

} // namespace Corvane::JuceCorvaneLib

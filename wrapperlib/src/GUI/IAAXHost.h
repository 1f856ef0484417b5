#pragma once

#include <cstdint>

namespace Corvane
{

/** What the plug-in's editor view, hosted inside the bridge, reports to the
    bridge: mouse gestures on controls bound to a parameter, which the AAX
    host uses for its own parameter gestures. Called on the GUI thread. */
class IAAXHost
{
public:
    enum MouseAction : std::int32_t
    {
        eMouseDown = 0,
        eMouseUp = 1,
        eMouseDrag = 2
    };

    /** The parameter's index (its AAX id in decimal) and a MouseAction. */
    virtual void OnParameterMouseEvent(std::uint32_t parameterIndex, std::int32_t action) = 0;

protected:
    ~IAAXHost() = default;
};

} // namespace Corvane

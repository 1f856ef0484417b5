#pragma once

namespace Corvane::JuceCorvaneLib
{

/** A browser view component that a keyboard controller's position in the
    category tree points at: shown hovered, clicked, asked for its toggle
    state. The view owns it; the tree only points at it. */
class INavigationComponent
{
public:
    virtual ~INavigationComponent() = default;
    /** Mouse-over state with a synthetic enter (true) or exit (false). */
    virtual void SetHovered(bool hovered) = 0;
    /** A synthetic mouse-down and mouse-up. */
    virtual void Click() = 0;
    /** A toggle button that is on. */
    virtual bool IsToggledOn() const = 0;
};

} // namespace Corvane::JuceCorvaneLib

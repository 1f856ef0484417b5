/*
 * Forwards pointer requests to the toolkit, or to a replacement put in through Install, which Get
 * prefers over its own static instance.
 */
#include "jucecorvanelib/src/widgets/PointerControl.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
PointerControl*& Installed()
{
    static PointerControl* control = nullptr;
    return control;
}
} // namespace

void PointerControl::SetUnboundedMovement(const juce::MouseEvent& event, bool unbounded)
{
    // The source is a light handle, so switching the copy acts on the same pointer.
    juce::MouseInputSource source = event.source;
    source.enableUnboundedMouseMovement(unbounded);
}

void PointerControl::RestorePosition(DeclarativeUI::SmartComponent& component, const juce::MouseEvent& event,
                                     juce::Point<int> screenPosition)
{
    component.RestoreMousePosition(event, screenPosition);
}

PointerControl& PointerControl::Get()
{
    static PointerControl system;
    PointerControl* installed = Installed();
    return installed != nullptr ? *installed : system;
}

void PointerControl::Install(PointerControl* control)
{
    // The pointer is kept as given and Get dereferences it, so an installed control has to be
    // taken out before it is destroyed.
    Installed() = control;
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Builds a juce::MouseEvent from a plain position, component and modifier state, so that component
 * handlers can be driven without a real pointer; `state.component` becomes the event component.
 */
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

juce::MouseEvent MakeMouseEvent(const MouseState& state)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {state.x, state.y},
                            juce::ModifierKeys(state.mods), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, state.component, nullptr,
                            juce::Time(), {state.downX, state.downY}, juce::Time(), 0, false);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

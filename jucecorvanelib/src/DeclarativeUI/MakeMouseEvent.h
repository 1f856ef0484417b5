#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Where a synthetic mouse event happens. */
struct MouseState
{
    float x = 0.0f;
    float y = 0.0f;
    juce::Component* component = nullptr;
    float downX = 0.0f;
    float downY = 0.0f;
    /** Toolkit modifier flags. */
    int mods = 0;
};

/** A mouse event for simulated clicks and hovers: the desktop's main mouse
    source, no pressure or tilt, times 0, no clicks, not dragged; the integer
    position is the rounded one. */
juce::MouseEvent MakeMouseEvent(const MouseState& state);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

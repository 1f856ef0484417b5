#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** The OpenGL knob's own settings. */
struct SOpenGLSliderAttribute
{
    /** ARGB of the value arc, indicator and dots. */
    std::uint32_t discColour = 0;
    bool bipolar = false;
};

} // namespace Corvane::JuceCorvaneLib

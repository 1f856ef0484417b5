/*
 * Carries an element's settings from Slider::ReadAttributes to the constructor and LoadImage, with
 * the defaults standing for absent attributes.
 */
#pragma once

#include "basictools/mapping/ParamValueMapping.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The settings of a general slider element, read before the slider is made. */
struct SSliderAttribute
{
    std::string imagePath;
    std::int32_t frameCount = 0;
    std::int32_t style = 0;
    WrapperLib::ParamValueMapping mapping;
    // When false, the slider keeps the parameter's own mapping.
    bool hasMapping = false;
    // -1 means not given, here and in the next two fields; finePrecision counts only when this one
    // is set.
    std::int32_t displayPrecision = -1;
    std::int32_t finePrecision = -1;
    std::int32_t automaticResetMs = -1;
    std::int32_t faderCursorSize = 0;
    bool reverse = false;
    std::int32_t discreteValueOffset = 0;
    float origin = 0.0f;
    bool fineTune = true;
    bool followMouse = false;
    bool unboundedDrag = true;
    bool circular = false;
    bool showGhost = false;
    float innerWidth = 1.0f;
    std::int32_t shift = 0;
    std::int32_t croppingMin = 0;
    std::int32_t croppingMax = 0;
};

} // namespace Corvane::JuceCorvaneLib

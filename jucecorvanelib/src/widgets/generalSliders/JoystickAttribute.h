#pragma once

#include "basictools/mapping/ParamValueMapping.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The settings of a joystick element, read before the joystick is made. */
struct SJoystickAttribute
{
    std::string imagePath;
    std::int32_t frameCount = 0;
    WrapperLib::ParamValueMapping mapping;
    bool hasMapping = false;
    std::int32_t displayPrecision = -1;
    bool rotate = false;
};

} // namespace Corvane::JuceCorvaneLib

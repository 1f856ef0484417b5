#pragma once

#include "jucecorvanelib/src/Tutorials/Editor/StepController.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SmartComponent;
}

namespace TutoEditor
{

/** A component whose state the current step sets, as the editor shows it. */
struct ComponentSlot
{
    std::string componentName;
    std::int32_t componentState = kSwitchOn;
    /** Not owned. */
    DeclarativeUI::SmartComponent* component = nullptr;
};

} // namespace TutoEditor
} // namespace Corvane::JuceCorvaneLib

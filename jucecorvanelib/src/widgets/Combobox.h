#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The drop-down widget ("combobox"). A click on it closes the hover help,
    whose display would otherwise cover the opening menu. */
class Combobox : public DeclarativeUI::SmartComponent
{
public:
    using SmartComponent::SmartComponent;
};

} // namespace Corvane::JuceCorvaneLib

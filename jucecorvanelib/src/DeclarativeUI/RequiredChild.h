#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/exception/CException.h"

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The typed form of SmartComponent::GetRequiredChild: throws CException
    "[SmartComponent] Mandatory child <name> not found", or "… was found but
    didn't have the expected type" when the child is not a T. */
template <typename T>
T* GetRequiredChildAs(SmartComponent& parent, const std::string& name, bool recursive = true)
{
    if (T* typed = dynamic_cast<T*>(parent.GetRequiredChild(name, recursive)))
        return typed;
    throw CException("[SmartComponent] Mandatory child " + name + " was found but didn't have the expected type",
                     "GetRequiredChildAs", 0);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

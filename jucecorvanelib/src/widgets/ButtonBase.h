/*
 * Joins SmartComponent and IButtonBase into an abstract base for on/off widgets; the derived class
 * keeps the state, since both state accessors are pure virtual.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IButtonBase.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A widget with an on/off state. */
class ButtonBase : public DeclarativeUI::SmartComponent, public DeclarativeUI::IButtonBase
{
public:
    explicit ButtonBase(const std::string& name) : SmartComponent(name) {}

    virtual bool GetToggleState() const = 0;
    virtual void SetToggleState(bool on) = 0;
};

} // namespace Corvane::JuceCorvaneLib

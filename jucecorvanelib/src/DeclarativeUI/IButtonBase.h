#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Marks the button classes a tabbed-group controller may be. */
class IButtonBase
{
public:
    virtual ~IButtonBase() = default;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

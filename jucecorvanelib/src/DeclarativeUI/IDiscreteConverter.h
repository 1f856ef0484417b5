#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class Signals;
class Slots;

/** A discrete value converter as the UI builder connects it: it listens to
    one signal of its source and drives one slot of its destination. Each
    call answers false when the pair cannot be connected. */
class IDiscreteConverter
{
public:
    virtual ~IDiscreteConverter() = default;
    virtual bool ListenTo(Signals& source, const std::string& signal) = 0;
    virtual bool Drive(Slots& destination, const std::string& slot) = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

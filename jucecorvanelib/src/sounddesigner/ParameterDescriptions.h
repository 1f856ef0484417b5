#pragma once

#include "basictools/version/VersionTriple.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

/** How the comparison export names parameters and prints their values. This
    base knows no instrument: every parameter is shown under its own name
    with its value printed with six decimals. The plug-in gives a subclass
    over its instruments' parameter descriptions. Read from the worker. */
class ParameterDescriptions
{
public:
    virtual ~ParameterDescriptions() = default;

    /** Makes the instrument's descriptions available before a preset of it is read. */
    virtual void LoadInstrumentParameters(std::uint32_t /*instrumentType*/) {}
    /** (display name, display value) of a float parameter. */
    virtual std::pair<std::string, std::string> GetParamDisplayNameAndValue(std::uint32_t instrumentType,
                                                                            const std::string& name, float value,
                                                                            const VersionTriple& version) const;
    /** The display name of a data parameter. */
    virtual std::string GetParamDisplayName(std::uint32_t instrumentType, const std::string& name) const;
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

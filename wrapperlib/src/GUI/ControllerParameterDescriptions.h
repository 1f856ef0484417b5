#pragma once

#include "jucecorvanelib/src/sounddesigner/ParameterDescriptions.h"

namespace Corvane::WrapperLib
{

class BaseController;

/** The sound designer's parameter names and value texts from the plug-in's
    descriptor sets: an instrument's description file is read on demand
    (once per process); a parameter the set does not know keeps its name and
    a value printed with six decimals. Read from the sound designer's worker
    while the descriptor sets are only added to. */
class ControllerParameterDescriptions : public JuceCorvaneLib::SoundDesignManager::ParameterDescriptions
{
public:
    /** A null controller reads no description file. */
    explicit ControllerParameterDescriptions(BaseController* controller) : mController(controller) {}

    void LoadInstrumentParameters(std::uint32_t instrumentType) override;
    std::pair<std::string, std::string> GetParamDisplayNameAndValue(std::uint32_t instrumentType,
                                                                    const std::string& name, float value,
                                                                    const VersionTriple& version) const override;
    std::string GetParamDisplayName(std::uint32_t instrumentType, const std::string& name) const override;

private:
    BaseController* mController;
};

} // namespace Corvane::WrapperLib

#include "jucecorvanelib/src/basics/BasicPresetManager.h"

#include "jucecorvanelib/src/basics/BasicPresetParamWrapper.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

// A null loader makes the base build a plain PresetLoader on this manager.
BasicPresetManager::BasicPresetManager() : IPresetManager(nullptr)
{
    SetParamWrapper(std::make_unique<BasicPresetParamWrapper>(*this));
}

} // namespace Corvane::JuceCorvaneLib

#include "engine/core/SynthModules.h"

namespace Corvane::Processor
{

namespace
{
/** The instance of a module array, or null for an index outside it. */
template <typename Module, std::size_t N>
Module* Instance(std::array<Module, N>& modules, int instance)
{
    return instance >= 0 && static_cast<std::size_t>(instance) < N ? &modules[static_cast<std::size_t>(instance)]
                                                                  : nullptr;
}

template <typename Module, std::size_t N>
void UpdateInstance(std::array<Module, N>& modules, int instance, int code, const EngineMessage& message)
{
    if (Module* module = Instance(modules, instance))
        module->Update(message, code);
}
} // namespace

void SynthModules::Update(ModuleId module, int instance, int code, const EngineMessage& message) noexcept
{
    switch (module)
    {
    case ModuleId::Envelope:
        UpdateInstance(envelopes, instance, code, message);
        break;
    case ModuleId::Oscillator:
        UpdateInstance(oscillators, instance, code, message);
        break;
    case ModuleId::MultimodeFilter:
        UpdateInstance(filters, instance, code, message);
        break;
    case ModuleId::SuperMixer:
        if (instance == 0)
            mixer.Update(message, code);
        break;
    case ModuleId::OutputAmp:
        UpdateInstance(amplifiers, instance, code, message);
        break;
    default: // not held by the engine yet
        break;
    }
}

void SynthModules::SetResonatorBand(int, int, float, float) noexcept {}

void SynthModules::AddSequencerUser() noexcept {}

void SynthModules::ReleaseSequencerUser() noexcept {}

} // namespace Corvane::Processor

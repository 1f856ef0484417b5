#pragma once

#include "engine/core/IModuleRack.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"

#include <cstdint>

namespace Corvane::Processor
{

/** An operation the engine core runs on a module record. */
enum class ModuleOperation : std::int32_t
{
    Process,       ///< the block render's call (for the resonator banks: their band loop)
    SetSampleRate,
    Reset,         ///< the phasers' reset
    ClearLines,    ///< the choruses' and stereo delays' memories zeroed
};

/** The core's own steps of a block, between its module calls. */
enum class CoreStep : std::int32_t
{
    VoicePass,  ///< voice ends and the per-voice refresh of oscillators and filters
    EndOfBlock, ///< the keyboard gates' pulses cleared
};

/** Watches the engine core drive its modules: every initialisation, every
    call of the block render, of a sample-rate change and of a reset, and
    every update message. A diagnostic seam: the engine works the same with
    or without one and pays one pointer test per call.

    Threading: called on the engine's thread, inside its calls; a probe in
    the audio path must not allocate, lock or log to keep the engine
    real-time safe. */
class IEngineProbe
{
public:
    virtual ~IEngineProbe() = default;

    /** A module's initialisation with the configuration it was given and its
        result; returns the result the engine takes (non-zero: failure). */
    virtual int OnModuleInit(ModuleId, int /*instance*/, const ModuleConfig&, int result) noexcept { return result; }
    virtual void OnModuleCall(ModuleId, int /*instance*/, ModuleOperation) noexcept {}
    virtual void OnModuleUpdate(ModuleId, int /*instance*/, int /*code*/, const EngineMessage&) noexcept {}
    virtual void OnCoreStep(CoreStep) noexcept {}
};

} // namespace Corvane::Processor

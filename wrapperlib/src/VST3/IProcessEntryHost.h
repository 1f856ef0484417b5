#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

namespace Corvane::WrapperLib
{

/** What the audio entry (ProcessEntry) needs of the instrument behind it:
    the engines, their mixer and the slots' transitions. Called on the
    host's audio thread, where nothing here may allocate, lock or log in the
    steady state; ResetSlotEngines alone on the thread that activates, with
    processing off, and it takes the engine lock. */
class IProcessEntryHost
{
public:
    virtual ~IProcessEntryHost() = default;

    /** Whether the engines and their mixer exist; without them a block is
        left as the host gave it. */
    virtual bool HasEngines() const = 0;
    /** One block of at most the entry's slice through the slots'
        transitions, the mixer and the preview; false when the engines gave
        nothing (a load's values on their way to them). */
    virtual bool MixBlock(Steinberg::Vst::ProcessData& block) = 0;
    /** Whether rendered sound may be heard: the instrument is initialised
        and runs at a rate it supports. */
    virtual bool MayBeHeard() const = 0;
    /** The parameter changes (never null) of a call without frames, to the
        engines free to take them now. */
    virtual void DeliverParametersOnly(Steinberg::Vst::IParameterChanges* changes) = 0;
    /** Every engine starts its sound again (the host's reset); processing
        is off. */
    virtual void ResetSlotEngines() = 0;
    /** The same from the render thread as an offline run begins, never
        waiting; false (nothing reset) while a load holds a slot. */
    virtual bool ResetSlotEnginesForOfflineRun() = 0;
};

} // namespace Corvane::WrapperLib

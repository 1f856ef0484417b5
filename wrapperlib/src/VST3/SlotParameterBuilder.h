#pragma once

#include "wrapperlib/src/VST3/InstrumentSlot.h"
#include "wrapperlib/src/VST3/ReservedParamIds.h"

#include "wrapperlib/src/Params/VstParamContainer.h"

#include <cstdint>

namespace Corvane::WrapperLib
{

class ParameterNotifier;

/** What one build of a slot's parameters works on. */
struct SlotBuildContext
{
    InstrumentSlot& mSlot;
    /** The set's container (slot 0's VST parameters). */
    VstParamContainer& mVstParameters;
    ParameterNotifier& mNotifier;
    std::uint32_t mSlotId;
    /** The loading set is built (its listeners are the notifier's pending part). */
    bool mLoadingSet;
};

/** Rebuilds a slot's parameters from the instrument's descriptors: internal
    ids 0x80000000 + slot × 1,000,000 + i, VST ids slot × 1,000,000 + j
    (slot 0's in the SDK container), then resolves the part's reserved ids.
    Instrument 0 empties the slot. Nothing changes when the slot already
    plays the instrument. The caller holds the set's write lock. True. */
bool BuildSlotParameters(const SlotBuildContext& context, ReservedParamIds& tables, std::int32_t instrumentId);

} // namespace Corvane::WrapperLib

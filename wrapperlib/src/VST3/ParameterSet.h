#pragma once

#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/VstParamContainer.h"
#include "wrapperlib/src/VST3/InstrumentSlot.h"
#include "wrapperlib/src/VST3/ReservedParamIds.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <shared_mutex>

namespace Corvane::WrapperLib
{

class BaseParameter;
class ParameterNotifier;

/** The parameters of the three slots as one unit: the slots, the
    container of slot 0's VST parameters and the reserved id tables. The controller has a live set and a loading set of this shape.

    Locking: host threads read the live set while the message thread or the
    preset loader rebuilds or exchanges it. Host-facing lookups hold
    ReadLock(); building a slot or exchanging sets holds WriteLock(). The
    audio thread never takes either. */
class ParameterSet
{
public:
    /** The container is not owned: the controller holds both sets' containers. */
    explicit ParameterSet(VstParamContainer& vstParameters) : mVstParameters(&vstParameters) {}

    ParameterSet(const ParameterSet&) = delete;
    ParameterSet& operator=(const ParameterSet&) = delete;

    InstrumentSlot& GetSlot(std::uint32_t slot) { return mSlots.at(slot); }
    const InstrumentSlot& GetSlot(std::uint32_t slot) const { return mSlots.at(slot); }
    VstParamContainer& GetVstParameters() const { return *mVstParameters; }
    ReservedParamIds& GetReservedIds() { return mReservedIds; }
    const ReservedParamIds& GetReservedIds() const { return mReservedIds; }

    std::shared_lock<std::shared_mutex> ReadLock() const { return std::shared_lock<std::shared_mutex>(mMutex); }
    std::unique_lock<std::shared_mutex> WriteLock() { return std::unique_lock<std::shared_mutex>(mMutex); }

private:
    std::array<InstrumentSlot, kSlotCount> mSlots;
    VstParamContainer* mVstParameters;
    ReservedParamIds mReservedIds;
    mutable std::shared_mutex mMutex;
};

/** The view a lookup works on: the slot of an id in one parameter set. */
struct SlotData
{
    /** Null for an id of a slot above 2. */
    InstrumentSlot* mSlot = nullptr;
    VstParamContainer* mVstParameters = nullptr;
    ParameterNotifier* mNotifier = nullptr;
    std::uint32_t mSlotId = 0;
    /** The loading set was chosen. */
    bool mLoadingSet = false;

    /** The view of the id's slot in the set. */
    static SlotData For(std::uint32_t id, ParameterSet& set, ParameterNotifier* notifier, bool loadingSet);
};

/** The parameter of the id in the view, or null. An id of a slot above 2
    (−1 among them) is absent silently; any other miss logs "Param not found
    (wrong id) " with the view's details under "internal". Never answers with
    another slot's parameter. */
BaseParameter* FindParam(std::uint32_t id, const SlotData& slotData);

} // namespace Corvane::WrapperLib

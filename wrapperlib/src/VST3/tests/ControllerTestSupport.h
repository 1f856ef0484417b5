/*
 * Builds small instruments in the process-wide descriptor registry and fills the slots of a
 * parameter set from them. FixtureInstrument describes an instrument when it is first requested
 * and returns the stored entry from then on; FillSlot turns that description into live parameters
 * and then lets the controller resolve the slot's ids. Because the registry is a singleton, an
 * instrument outlives the test that first asked for it, so changing a returned description affects
 * later tests in the same process.
 */
#pragma once

#include "basictools/singleton/CSingleton.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/tests/DescriptorTestSupport.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib::Test
{

// Fixture instruments in the process-wide registry.
inline constexpr std::int32_t kMainInstrument = 7;  // reserved names, MIDI helpers from VST index 10
inline constexpr std::int32_t kPartInstrument = 8;  // 5 internal and 3 VST parameters
inline constexpr std::int32_t kPlainInstrument = 9; // no MIDI helpers

inline InstrumentParamDesc& FixtureInstrument(std::int32_t id)
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    // Without this early return a second call would append the same parameters again and shift the
    // indices that ids are built from.
    if (registry.HasInstrument(id))
        return registry.GetInstrumentDesc(id);
    registry.CreateInstrumentDesc(id);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(id);
    if (id == kMainInstrument)
    {
        AddParam(desc, "Cutoff");
        AddParam(desc, "MPE_PitchBend_0");
        AddParam(desc, "KeyboardNote1");
        AddParam(desc, "VST3_PitchBend");
        // These take VST indices 4 to 19, after the four parameters above, so the first helper
        // index 10 set below falls on Channel7_VST3_PitchBend.
        for (int channel = 1; channel <= 16; ++channel)
            AddParam(desc, "Channel" + std::to_string(channel) + "_VST3_PitchBend");
        AddParam(desc, "__Mapped__0", true);
        AddParam(desc, "MIDI Assign", true);
        AddParam(desc, "STATE", true);
        desc.mFirstMIDIHelper = 10;
    }
    else if (id == kPartInstrument)
    {
        for (const char* name : {"a", "b", "c", "d", "e"})
            AddParam(desc, name, true);
        for (const char* name : {"x", "y", "MPE_PitchBend_0"})
            AddParam(desc, name);
    }
    else
    {
        AddParam(desc, "Level");
    }
    return desc;
}

/** Fills a slot of a set with the instrument's parameters and resolves its
    reserved ids, as building a slot does. */
inline void FillSlot(BaseController& controller, ParameterSet& set, std::uint32_t slot, std::int32_t instrumentId)
{
    const InstrumentParamDesc& desc = FixtureInstrument(instrumentId);
    InstrumentSlot& target = set.GetSlot(slot);
    target.mInstrumentId = instrumentId;
    target.mInstrumentUI = "Fixture " + std::to_string(instrumentId);
    ParameterNotifier* notifier = &controller.GetParameterNotifier();
    // With room for the full count, filling an empty slot never moves a parameter that is already
    // built.
    target.mInternalParameters.reserve(desc.mInternalParamDescriptors.size());
    for (std::uint32_t i = 0; i < desc.mInternalParamDescriptors.size(); ++i)
    {
        const ParamDescriptor& d = desc.mInternalParamDescriptors[i];
        // An internal id is the high bit plus the slot's offset plus the index in the internal
        // list. In slot 0, index 2 gives 2147483648 + 2 = 2147483650.
        target.mInternalParameters.emplace_back(kInternalParamBit + slot * kSlotParamIdStride + i, d.mName, false,
                                                nullptr, d.mUnit, 0.0f, notifier);
    }
    for (std::uint32_t j = 0; j < desc.mVstParamDescriptors.size(); ++j)
    {
        const ParamDescriptor& d = desc.mVstParamDescriptors[j];
        auto param = std::make_unique<VstParam>(slot * kSlotParamIdStride + j, false, d.mName, d.mUnit, 0.25f, 1,
                                                nullptr, 0, d.mMapping, notifier);
        // Slot 0 keeps its VST parameters in the container of the set itself, while other slots
        // own theirs. Code that looks up a VST parameter has to make the same distinction.
        if (slot == 0)
            set.GetVstParameters().Add(std::move(param));
        else
            target.mVstParameters.push_back(std::move(param));
    }
    // Comes after both loops, so that the slot's parameters exist when its ids are resolved.
    controller.ResolveReservedIds(set, slot);
}

} // namespace Corvane::WrapperLib::Test

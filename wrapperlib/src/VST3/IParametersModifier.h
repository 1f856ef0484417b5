#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/IPresetConverter.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

struct SlotData;

/** Bulk parameter work on the controller, and the state it needs: the
    initialisation flags, the slots' descriptor view and the default preset. */
class IParametersModifier
{
public:
    /** Makes sure instrument 2 has a descriptor set in the process-wide
        registry. */
    IParametersModifier();
    virtual ~IParametersModifier() = default;

    IParametersModifier(const IParametersModifier&) = delete;
    IParametersModifier& operator=(const IParametersModifier&) = delete;

    /** The float of the id in the view; absent when the parameter is absent
        or holds data. */
    virtual std::optional<float> GetFloatValue(std::uint32_t id, const SlotData& slotData) = 0;

    //--- Value queries of the hardware-controller code, from any of its
    // threads, in the set current for the caller. The defaults stand for an
    // implementer without parameters.
    /** The float value and the parameter's changed flag; −1.0 (flag left as
        it was) when absent or holding data. */
    virtual float GetParamFloatValueAndFlag(std::uint32_t /*id*/, bool& /*changed*/) { return -1.0f; }
    /** The value as bytes: type 4 and the float's bytes, or the data size
        and the data; the changed flag. Absent: 0, null and false. */
    virtual void GetParamRawValue(std::uint32_t /*id*/, std::uint32_t& type, const void*& bytes, bool& changed)
    {
        type = 0;
        bytes = nullptr;
        changed = false;
    }
    void GetParamRawValue(std::uint32_t id, std::uint32_t& type, const void*& bytes)
    {
        bool changed = false;
        GetParamRawValue(id, type, bytes, changed);
    }

    /** Looks up the default preset of that name ("" for the instrument's
        own) for the current instrument and fills the default preset record;
        false when not found. */
    virtual bool InitDefaultPreset(const std::string& name);

    /** The converter presets go through before a hardware device gets them;
        here one shared converter that keeps every preset as it is. */
    virtual IPresetConverter& GetPresetConverter();

protected:
    /** Set by a successful initialisation, cleared by termination. */
    bool mInitialised = false;
    /** Set at the start of termination, cleared by a successful
        initialisation (changed by atomic exchange). */
    std::atomic<bool> mClosing{false};
    InstrumentParamDescProxy mDescProxy{kSlotCount};
    bool mModifierFlag = false;
    /** Its bank and preset names tell whether a default preset was found. */
    JuceCorvaneLib::PresetData mDefaultPreset;
    /** Set by setState on a host thread, read on the message thread. */
    std::atomic<bool> mHostStateReceived{false};
};

} // namespace Corvane::WrapperLib

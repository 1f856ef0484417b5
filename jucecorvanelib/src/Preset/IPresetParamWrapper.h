#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Which parameters a call of the wrapper writes or reads: those saved in
    the host state (mask one), or those saved in presets or reset on load
    (mask two). Every call names its own, so that a state saved on a host's
    thread and a preset applied on the message thread never choose for each
    other. */
enum class ParamSelection : std::uint8_t
{
    kHostState,
    kPreset
};

/** Between preset records (values by name) and the plug-in's parameters (by
    id). */
class IPresetParamWrapper
{
public:
    virtual ~IPresetParamWrapper() = default;

    /** Writes the record's values into the selected parameters of the slot
        (every part for slot 0 of a multi-part record; a preset-player record
        in single mode goes to slot 0). Names the plug-in does not know are
        skipped. `loadMode` is the request's async value. True on success. */
    virtual bool ApplyPreset(const PresetData& record, std::int32_t slot, std::int32_t loadMode,
                             ParamSelection selection) = 0;
    /** A copy of the record holding the live values of the part's selected
        parameters (part 0: every part that holds an instrument). */
    virtual PresetData GetPresetDataWithLiveValues(const PresetData& record, std::int32_t part,
                                                   ParamSelection selection) = 0;
    /** Adds the live value of each of the part's selected parameters the
        record lacks; the values it holds stay. */
    virtual void AddMissingLiveValues(PresetData& record, std::int32_t part, ParamSelection selection)
    {
        const PresetData live = GetPresetDataWithLiveValues(PresetData(), part, selection);
        record.floatValues.insert(live.floatValues.begin(), live.floatValues.end());
        record.stringValues.insert(live.stringValues.begin(), live.stringValues.end());
    }
    /** The current preset with its identity, its parts and the live values
        of the parameters saved in presets. */
    virtual PresetData GetCurrentRecord() = 0;

    /** Whether parameters flagged to be saved only with edited mappings are
        written now. */
    virtual bool AreMappingsEdited() const { return false; }
    /** Reads one parameter's value from the record into the plug-in. */
    virtual bool LoadParameter(const PresetData& record, std::uint32_t id, ParamSelection selection) = 0;
    /** Stores one parameter's live value into the record. */
    virtual bool StoreParameter(PresetData& record, std::uint32_t id, ParamSelection selection) = 0;
    /** The display name of an id; "" when unknown. */
    virtual std::string GetParamName(std::uint32_t id) const = 0;
    /** The descriptor's "name" attribute of an id; "" when unknown. */
    virtual std::string GetParamIdName(std::uint32_t id) const = 0;
    /** The part (slot) an id belongs to. */
    virtual std::int32_t GetParamPart(std::uint32_t id) const = 0;
    /** The ids of the part's instrument in preset order; part 0: every part
        that holds an instrument. */
    virtual std::vector<std::uint32_t> GetParamIds(std::int32_t part) const = 0;
};

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;

/** Presets to parameters by name over BasicParametersDescriptors, for GUIs
    built without the plug-in shell. A preset key is the entry's name; loads
    change only ids of the table and notify nobody. Owned by its manager.
    Message thread only. */
class BasicPresetParamWrapper final : public IPresetParamWrapper
{
public:
    /** The manager owns the wrapper and outlives it. */
    explicit BasicPresetParamWrapper(IPresetManager& manager) : mManager(manager) {}

    bool ApplyPreset(const PresetData&, std::int32_t, std::int32_t, ParamSelection) override { return false; }
    /** A copy of the record with every table entry stored into it: the
        table has no flags, so every selection takes every entry. */
    PresetData GetPresetDataWithLiveValues(const PresetData& record, std::int32_t part,
                                           ParamSelection selection) override;
    /** The manager's current preset with the table's values. */
    PresetData GetCurrentRecord() override;

    /** The record's text under the id's name becomes its data block, else its
        number the value; false when the id is not in the table or neither
        is there. */
    bool LoadParameter(const PresetData& record, std::uint32_t id, ParamSelection selection) override;
    /** A data parameter's block as text, else its value, under its name. */
    bool StoreParameter(PresetData& record, std::uint32_t id, ParamSelection selection) override;
    /** The second name. */
    std::string GetParamName(std::uint32_t id) const override;
    /** The name, which is the preset key. */
    std::string GetParamIdName(std::uint32_t id) const override;
    std::int32_t GetParamPart(std::uint32_t id) const override;
    /** Every id of the table, ascending, whatever the part. */
    std::vector<std::uint32_t> GetParamIds(std::int32_t part) const override;

    /** The version text of a kind: 3 "2.2", 6 "3.3", 60 "1.1.1.1", others "". */
    std::string GetVersionText(std::int32_t kind) const;

private:
    IPresetManager& mManager;
};

} // namespace Corvane::JuceCorvaneLib

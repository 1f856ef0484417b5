#pragma once

#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "wrapperlib/src/VST3/IPresetParamTarget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

class ParamValue;
struct ParamDescriptor;

/** Writes preset records into the plug-in's parameters and reads them back.
    A part N above 0 of a multi-part record keeps its values under
    "_Slot<N>_" + the parameter name. Which parameters take part is chosen
    per call by the descriptor flags: mask one (saved in the host state) or
    mask two (saved in presets, or reset on load). The wrapper keeps no
    choice of its own: a host's thread saving the state while the message
    thread loads a preset each read or write their own parameters. */
class PresetParamWrapper : public JuceCorvaneLib::IPresetParamWrapper
{
public:
    /** currentPreset gives the manager's current preset; both outlive the wrapper. */
    PresetParamWrapper(IPresetParamTarget& target, std::function<JuceCorvaneLib::PresetData()> currentPreset);

    /** The descriptor flags a selection takes. */
    static std::uint32_t MaskOf(JuceCorvaneLib::ParamSelection selection);

    bool ApplyPreset(const JuceCorvaneLib::PresetData& record, std::int32_t slot, std::int32_t loadMode,
                     JuceCorvaneLib::ParamSelection selection) override;
    JuceCorvaneLib::PresetData GetPresetDataWithLiveValues(const JuceCorvaneLib::PresetData& record,
                                                           std::int32_t part,
                                                           JuceCorvaneLib::ParamSelection selection) override;
    void AddMissingLiveValues(JuceCorvaneLib::PresetData& record, std::int32_t part,
                              JuceCorvaneLib::ParamSelection selection) override;
    JuceCorvaneLib::PresetData GetCurrentRecord() override;

    bool AreMappingsEdited() const override;
    bool LoadParameter(const JuceCorvaneLib::PresetData& record, std::uint32_t id,
                       JuceCorvaneLib::ParamSelection selection) override;
    bool StoreParameter(JuceCorvaneLib::PresetData& record, std::uint32_t id,
                        JuceCorvaneLib::ParamSelection selection) override;
    std::string GetParamName(std::uint32_t id) const override;
    std::string GetParamIdName(std::uint32_t id) const override;
    std::int32_t GetParamPart(std::uint32_t id) const override;
    std::vector<std::uint32_t> GetParamIds(std::int32_t part) const override;

private:
    /** The parts of the record that slot `slot` covers. */
    std::vector<std::uint32_t> SlotsToWrite(const JuceCorvaneLib::PresetData& record, std::int32_t slot) const;
    static bool Selected(const ParamDescriptor& descriptor, std::uint32_t mask, bool saving, bool mappingsEdited);
    /** The record's name of a parameter of a part. */
    static std::string RecordName(const ParamDescriptor& descriptor, std::uint32_t part);
    bool LoadOne(const JuceCorvaneLib::PresetData& record, std::uint32_t id, std::uint32_t mask);
    static void StoreValue(JuceCorvaneLib::PresetData& record, std::uint32_t id, const ParamDescriptor& descriptor,
                           const ParamValue& value);
    JuceCorvaneLib::PresetData WithLiveValues(const JuceCorvaneLib::PresetData& record, std::int32_t part,
                                              std::uint32_t mask) const;
    /** The live value of each of the part's parameters the mask selects
        (part 0: every part that holds an instrument). */
    void ForEachSelectedLiveValue(std::int32_t part, std::uint32_t mask,
                                  const IPresetParamTarget::TargetValueVisit& visit) const;

    IPresetParamTarget& mTarget;
    std::function<JuceCorvaneLib::PresetData()> mCurrentPreset;
};

} // namespace Corvane::WrapperLib

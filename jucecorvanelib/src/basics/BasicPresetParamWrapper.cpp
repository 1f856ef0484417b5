/*
 * Translates between preset records and the descriptor table by parameter name, with data blocks
 * held as text and other values as floats. A live record is a copy of the source with each table
 * entry written over it through StoreParameter. Loading goes the other way through the table's
 * setters with notify off, so views are not refreshed by it.
 */
#include "jucecorvanelib/src/basics/BasicPresetParamWrapper.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/basics/BasicParametersDescriptors.h"

namespace Corvane::JuceCorvaneLib
{

PresetData BasicPresetParamWrapper::GetPresetDataWithLiveValues(const PresetData& record, std::int32_t /*part*/,
                                                                ParamSelection selection)
{
    PresetData copy = record;
    // Live values win and foreign keys survive: a record with Other 1.0 and Cutoff 0.1 over a
    // table Cutoff of 0.3 comes back with Other 1.0 and Cutoff 0.3.
    for (const auto& entry : BasicParametersDescriptors::GetInstance().GetEntries())
        StoreParameter(copy, entry.first, selection);
    return copy;
}

PresetData BasicPresetParamWrapper::GetCurrentRecord()
{
    return GetPresetDataWithLiveValues(mManager.GetCurrentPreset(), 0, ParamSelection::kPreset);
}

bool BasicPresetParamWrapper::LoadParameter(const PresetData& record, std::uint32_t id, ParamSelection)
{
    auto& table = BasicParametersDescriptors::GetInstance();
    if (!table.Contains(id))
        return false;
    const std::string& key = table.Find(id).name;
    // Text is looked up first, so a record with both a text and 0.1 under one name loads the text
    // and leaves the value as it was.
    if (const auto text = record.stringValues.find(key); text != record.stringValues.end())
        return table.SetData(id, reinterpret_cast<const std::uint8_t*>(text->second.data()), text->second.size(),
                             false);
    if (const auto number = record.floatValues.find(key); number != record.floatValues.end())
        return table.SetValue(id, number->second, false);
    return false;
}

bool BasicPresetParamWrapper::StoreParameter(PresetData& record, std::uint32_t id, ParamSelection)
{
    // An id outside the table is not refused: the neutral descriptor's 0.5 is stored under that
    // descriptor's own name.
    const auto& descriptor = BasicParametersDescriptors::GetInstance().Find(id);
    if (descriptor.isData)
        record.stringValues[descriptor.name] = descriptor.GetDataAsText();
    else
        record.floatValues[descriptor.name] = descriptor.value;
    return true;
}

std::string BasicPresetParamWrapper::GetParamName(std::uint32_t id) const
{
    return BasicParametersDescriptors::GetInstance().Find(id).secondName;
}

std::string BasicPresetParamWrapper::GetParamIdName(std::uint32_t id) const
{
    return BasicParametersDescriptors::GetInstance().Find(id).name;
}

std::int32_t BasicPresetParamWrapper::GetParamPart(std::uint32_t id) const
{
    return BasicParametersDescriptors::GetInstance().Find(id).partIndex;
}

std::vector<std::uint32_t> BasicPresetParamWrapper::GetParamIds(std::int32_t /*part*/) const
{
    std::vector<std::uint32_t> ids;
    for (const auto& entry : BasicParametersDescriptors::GetInstance().GetEntries())
        ids.push_back(entry.first);
    return ids;
}

std::string BasicPresetParamWrapper::GetVersionText(std::int32_t kind) const
{
    switch (kind)
    {
    case 3:
        return "2.2";
    case 6:
        return "3.3";
    case 60:
        return "1.1.1.1";
    default:
        return {};
    }
}

} // namespace Corvane::JuceCorvaneLib

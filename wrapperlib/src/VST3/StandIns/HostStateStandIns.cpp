#include "wrapperlib/src/VST3/StandIns/HostStateStandIns.h"

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::PresetData;

void HostStatePresetsStandIn::SetParameterAccess(Collect collect, Apply apply)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCollect = std::move(collect);
    mApply = std::move(apply);
}

bool HostStatePresetsStandIn::HasParameterAccess() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<bool>(mCollect);
}

PresetData HostStatePresetsStandIn::GetPresetDataWithLiveValues(int)
{
    PresetData record = GetCurrentPreset();
    Collect collect;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        collect = mCollect;
    }
    if (collect)
        collect(record);
    return record;
}

PresetData HostStatePresetsStandIn::GetCurrentPreset() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCurrent;
}

void HostStatePresetsStandIn::SetCurrentChildLists(const std::vector<JuceCorvaneLib::PresetDataId>& children,
                                                   const std::vector<std::vector<JuceCorvaneLib::PresetDataId>>& lists)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCurrent.children = children;
    mCurrent.childLists = lists;
}

bool HostStatePresetsStandIn::IsModified() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mModified;
}

void HostStatePresetsStandIn::MarkModifiedFromHostState()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mModified = true;
}

bool HostStatePresetsStandIn::LoadPresetData(const PresetData& record)
{
    Apply apply;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCurrent = record;
        mModified = false;
        apply = mApply;
    }
    if (apply)
        apply(record);
    return true;
}

std::string HostStateMidiConfigStandIn::GetCurrentMIDIConfigAsXML() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mXml;
}

void HostStateMidiConfigStandIn::SetCurrentMIDIConfigFromXML(const std::string& xml)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mXml = xml;
}

} // namespace Corvane::WrapperLib

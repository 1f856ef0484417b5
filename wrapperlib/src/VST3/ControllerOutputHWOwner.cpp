#include "wrapperlib/src/VST3/ControllerOutputHWOwner.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <juce_events/juce_events.h>

namespace Corvane::WrapperLib
{

bool ControllerOutputHWOwner::FindReservedDataParam(const std::string& name, std::uint32_t& id,
                                                    std::size_t& dataSize)
{
    const auto found = mController.GetReservedInternalParamId(FindNameIndex(kReservedInternalParamNames, name), 0);
    if (!found)
        return false;
    id = *found;
    dataSize = mController.GetLiveDescriptor(id).mDefaultValue.GetSize();
    return true;
}

void ControllerOutputHWOwner::WriteDataParam(std::uint32_t id, const std::vector<std::uint8_t>& bytes)
{
    ParamValue value;
    value.SetData(bytes.data(), bytes.size());
    if (juce::MessageManager::existsAndIsCurrentThread())
        mController.SetParamValue(ParamOrigin::kSystem, id, value);
    else
        mController.SetParamValueFromAnyThread(ParamOrigin::kSystem, id, value);
}

JuceCorvaneLib::IPresetManager* ControllerOutputHWOwner::GetPresetManager()
{
    return mController.GetPresetManager();
}

void ControllerOutputHWOwner::LikeHighlightedPreset()
{
    if (IPresetBrowserController* browser = mController.Browser())
        browser->ToggleLiked();
}

bool ControllerOutputHWOwner::HasPresetBrowser() const
{
    return mController.Browser() != nullptr;
}

void ControllerOutputHWOwner::SetLoadedPresetLiked(bool liked)
{
    if (JuceCorvaneLib::IPresetManager* presets = mController.GetPresetManager())
        presets->SetCurrentPresetLiked(liked);
}

} // namespace Corvane::WrapperLib

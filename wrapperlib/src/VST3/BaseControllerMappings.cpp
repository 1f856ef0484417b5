// BaseController: what the controller answers for its macro mapping manager.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"

namespace Corvane::WrapperLib
{

bool BaseController::AreTargetMappingsEdited() const
{
    return mMappingManager != nullptr && mMappingManager->AreMappingsEdited();
}

IAudioMappingManager* BaseController::GetAudioMappingManager()
{
    return dynamic_cast<IAudioMappingManager*>(mMappingManager.get());
}

void BaseController::SetProcessValue(std::uint32_t id, float value)
{
    if (mMixerDataManager != nullptr && mPlugInsManager != nullptr)
        mMixerDataManager->SetMirrorValue(id, value);
}

void BaseController::ResetMappingsForPresetLoad()
{
    if (auto* manager = dynamic_cast<ParamMappingMgr*>(mMappingManager.get()))
        manager->ResetForPresetLoad();
}

void BaseController::ReloadMappingsAfterLoad(std::uint32_t slot)
{
    // The slots' mappings follow the loaded values on the message thread.
    if (IsOffTheMessageThread())
    {
        PostControllerMessage(eReloadMappings, static_cast<std::int32_t>(slot), 0.0f);
        return;
    }
    auto* manager = dynamic_cast<ParamMappingMgr*>(mMappingManager.get());
    if (manager == nullptr)
        return;
    try
    {
        manager->ReloadMappings(static_cast<std::int32_t>(slot), {});
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] reload after the preset load failed: ", e.what());
    }
}

} // namespace Corvane::WrapperLib

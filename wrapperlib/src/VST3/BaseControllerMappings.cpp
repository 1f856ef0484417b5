// BaseController: what the controller answers for its macro mapping manager.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"

namespace Corvane::WrapperLib
{

// Publishes the mapping manager to the audio thread, or null if there is none or it lacks the
// audio interface.
void BaseController::PrepareAudioMappingManager()
{
    // A host sets up from a thread of its own: the audio side's room is made
    // before the audio thread may see the manager (the message thread's
    // loads never touch that room).
    auto* audio = dynamic_cast<IAudioMappingManager*>(mMappingManager.get());
    if (audio != nullptr)
        audio->PrepareForProcessing();
    // The release store pairs with the acquire load in GetAudioMappingManager: a thread that sees
    // the pointer also sees the room prepared above.
    mAudioMappingManager.store(audio, std::memory_order_release);
}

void BaseController::SetProcessValue(std::uint32_t id, float value)
{
    // A value that arrives while sends are held is dropped here, not queued.
    if (AreEngineSendsHeld())
        return;
    if (mMixerDataManager != nullptr && mPlugInsManager != nullptr)
        mMixerDataManager->SetMirrorValue(id, value);
}

void BaseController::ResetMappingsForPresetLoad()
{
    if (auto* manager = dynamic_cast<ParamMappingMgr*>(mMappingManager.get()))
        manager->ResetForPresetLoad();
}

bool BaseController::GenerateDefaultMacros(std::int32_t part, std::optional<std::int32_t> macro)
{
    auto* manager = dynamic_cast<ParamMappingMgr*>(mMappingManager.get());
    if (manager == nullptr)
        return false;
    try
    {
        const bool result = manager->GenerateDefaultMacros(part, macro);
        // The snapshot is published whatever the result was, but not after an exception, which
        // skips straight to the handler.
        manager->PublishSnapshot();
        return result;
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] default macros failed: ", e.what());
        return false;
    }
}

bool BaseController::ReloadMacroSlot(std::int32_t part, std::optional<std::int32_t> macro)
{
    auto* manager = dynamic_cast<ParamMappingMgr*>(mMappingManager.get());
    // The range is checked while part is still signed; after the cast below, -1 would be a huge
    // slot number.
    if (manager == nullptr || part < 0 || part > 2)
        return false;
    try
    {
        manager->LoadCurrentSlot(2, false, false, false, static_cast<std::uint32_t>(part), macro);
        manager->PublishSnapshot();
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] macro reload failed: ", e.what());
        return false;
    }
}

// Repairs the first four macros of each slot in use and tells whether any mapping changed. A
// preset player rack in slot 0 uses three slots, other instruments one.
bool BaseController::FixCurrentMacros()
{
    auto* manager = dynamic_cast<ParamMappingMgr*>(mMappingManager.get());
    if (manager == nullptr)
        return false;
    constexpr std::int32_t kPresetPlayerRack = 60;
    const std::uint32_t slots = GetSlotInstrument(0) == kPresetPlayerRack ? 3 : 1;
    bool changed = false;
    try
    {
        // The repair stands to the left of the || so that it runs for every macro. The other way
        // round, the first change would short-circuit the rest away.
        for (std::uint32_t slot = 0; slot < slots; ++slot)
            for (std::size_t macro = 0; macro < 4; ++macro)
                changed = manager->RepairMacroMappings(slot, macro) || changed;
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] macro repair failed: ", e.what());
    }
    // After an exception this still reports the repairs made before it.
    return changed;
}

bool BaseController::IsAnyMacroAssigned()
{
    // The number of macros is taken from the items of "Macro Edited", so without that parameter
    // the answer is false.
    const auto edited = GetWellKnownParamIdByName("Macro Edited", 0);
    const BaseParameter* macros = edited ? GetParam(*edited) : nullptr;
    if (macros == nullptr || mMappingManager == nullptr)
        return false;
    for (std::size_t macro = 0; macro < macros->GetItemCount(); ++macro)
        if (mMappingManager->MacroHasMappings(macro))
            return true;
    return false;
}

// Off the message thread this posts itself: the listener turns eReloadMappings back into this call
// with the same slot, and the second pass does the work. Errors are logged only, as the caller may
// be long gone by then.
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

IAudioMappingManager* BaseController::GetAudioMappingManager()
{
    // May be null, before PrepareAudioMappingManager has run or when the manager has no audio
    // side.
    return mAudioMappingManager.load(std::memory_order_acquire);
}

} // namespace Corvane::WrapperLib

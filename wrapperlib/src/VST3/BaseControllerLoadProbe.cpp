// BaseController: its preset loader as the project's own hosts watch it
// (the step counts, whether it is idle, an observer of its steps), the value
// its engine plays for a parameter, and its file writes as they make them
// fail.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/path/FileTools.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/PresetManager.h"

namespace Corvane::WrapperLib
{

DEF_CLASS_IID(IPresetLoadProbe)
DEF_CLASS_IID(IEngineValueProbe)
DEF_CLASS_IID(IFileWriteProbe)

namespace
{
// Gives null both for a null manager and for one that is not a PresetManager, so callers need a
// single check.
AsyncPresetLoader* LoaderOf(JuceCorvaneLib::IPresetManager* manager)
{
    auto* presets = dynamic_cast<PresetManager*>(manager);
    return presets != nullptr ? &presets->GetAsyncLoader() : nullptr;
}
} // namespace

std::int64_t PLUGIN_API BaseController::GetPresetLoadStepCount(IPresetLoadObserver::Step step)
{
    const AsyncPresetLoader* loader = LoaderOf(mPresetManager.get());
    // The step is checked against both ends before it reaches the loader. Without a loader the
    // count reads as 0, the same as a step that has not happened.
    if (loader == nullptr || step < 0 || step >= IPresetLoadObserver::kStepCount)
        return 0;
    return loader->GetStepCount(step);
}

Steinberg::TBool PLUGIN_API BaseController::IsPresetLoaderIdle()
{
    // Without a preset manager nothing can be loading, so the answer is idle. Otherwise a host
    // state still waiting to be restored counts as busy too, even when no load is under way.
    return mPresetManager == nullptr || (!mPresetManager->IsLoadUnderWay() && !mState.IsRestorePending());
}

void PLUGIN_API BaseController::SetPresetLoadObserver(IPresetLoadObserver* observer)
{
    if (AsyncPresetLoader* loader = LoaderOf(mPresetManager.get()))
        loader->SetObserver(observer);
}

// Starts watching one parameter of slot 0's engine; GetEngineValue collects the result. It refuses
// parameters of other slots, unknown ids, and those that are not sent to the processor or have no
// engine id. A refusal leaves the previous watch in place.
Steinberg::tresult PLUGIN_API BaseController::WatchEngineValue(Steinberg::Vst::ParamID id)
{
    try
    {
        if (mPlugInsManager == nullptr || GetSlotFromParamId(id) != 0)
            return Steinberg::kResultFalse;
        {
            const auto lock = mLiveSet.ReadLock();
            if (mLiveSet.GetVstParameters().Find(id) == nullptr)
                return Steinberg::kResultFalse;
        }
        const ParamDescriptor& descriptor = GetLiveDescriptor(id);
        const std::uint32_t engineId = descriptor.mEngineParamId.Load();
        if (descriptor.mTransmission != Transmission::kToProcessor || engineId == PlugInsManager::kNoProbedEngineId)
            return Steinberg::kResultFalse;
        PlugInsManager& manager = *mPlugInsManager;
        std::int32_t count = 0;
        {
            // The checks on slot 0 and the use of its handler share one engine lock, so the
            // handler asked is the one just checked. The lock ends with this block, before the
            // watch is published.
            const auto engines = manager.LockEngines();
            // A parameter of another processor has no value in this engine.
            if (manager.mActiveSlots.empty() || !manager.mActiveSlots[0].HoldsEngine() ||
                manager.mActiveSlots[0].mProcessorId != descriptor.mProcessorId)
                return Steinberg::kResultFalse;
            count = manager.mActiveSlots[0].mHandler->GetValueNb(engineId);
        }
        // The read counter is noted before the new engine id is published. Noted afterwards, it
        // could already include reads of the new parameter, and the wait in GetEngineValue would
        // be longer than needed.
        mEngineWatch = {id, count, manager.mProbedEngineReads.load(std::memory_order_acquire)};
        manager.mProbedEngineId.store(engineId, std::memory_order_release);
        return Steinberg::kResultOk;
    }
    catch (const std::exception& e)
    {
        CLOG("parameters", CLog::kError, "WatchEngineValue(", id, ") failed: ", e.what());
        return Steinberg::kResultFalse;
    }
}

Steinberg::tresult PLUGIN_API BaseController::GetEngineValue(Steinberg::Vst::ParamID id,
                                                             Steinberg::Vst::ParamValue* value)
{
    // Only the id of the latest successful watch is answered.
    if (value == nullptr || mPlugInsManager == nullptr || id != mEngineWatch.mId)
        return Steinberg::kResultFalse;
    // If 10 reads were counted when the watch began, the value is given from the 12th on. Until
    // then the result is kResultFalse and *value is left untouched.
    const PlugInsManager& manager = *mPlugInsManager;
    // The second read counted after the watch began was of the watched
    // parameter (the first may have begun before it).
    if (manager.mProbedEngineReads.load(std::memory_order_acquire) < mEngineWatch.mReadsBefore + 2)
        return Steinberg::kResultFalse;
    const float read = manager.mProbedEngineValue.load(std::memory_order_relaxed);
    *value = PlugInHandler::ScaleIProcessorValueToParam(GetLiveDescriptor(id), read, mEngineWatch.mValueCount);
    return Steinberg::kResultOk;
}

void PLUGIN_API BaseController::SetFileWriteFault(std::int32_t error)
{
    // The qualified name reaches the free function; unqualified, the call would find this member
    // and recurse without end.
    Corvane::SetFileWriteFault(error);
}

} // namespace Corvane::WrapperLib

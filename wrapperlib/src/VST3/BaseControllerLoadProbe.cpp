// BaseController: its preset loader as the project's own hosts watch it
// (the step counts, whether it is idle, an observer of its steps), and its
// file writes as they make them fail.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/path/FileTools.h"

#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/PresetManager.h"

namespace Corvane::WrapperLib
{

DEF_CLASS_IID(IPresetLoadProbe)
DEF_CLASS_IID(IFileWriteProbe)

namespace
{
AsyncPresetLoader* LoaderOf(JuceCorvaneLib::IPresetManager* manager)
{
    auto* presets = dynamic_cast<PresetManager*>(manager);
    return presets != nullptr ? &presets->GetAsyncLoader() : nullptr;
}
} // namespace

std::int64_t PLUGIN_API BaseController::GetPresetLoadStepCount(IPresetLoadObserver::Step step)
{
    const AsyncPresetLoader* loader = LoaderOf(mPresetManager.get());
    if (loader == nullptr || step < 0 || step >= IPresetLoadObserver::kStepCount)
        return 0;
    return loader->GetStepCount(step);
}

Steinberg::TBool PLUGIN_API BaseController::IsPresetLoaderIdle()
{
    return mPresetManager == nullptr || (!mPresetManager->IsLoadUnderWay() && !mState.IsRestorePending());
}

void PLUGIN_API BaseController::SetPresetLoadObserver(IPresetLoadObserver* observer)
{
    if (AsyncPresetLoader* loader = LoaderOf(mPresetManager.get()))
        loader->SetObserver(observer);
}

void PLUGIN_API BaseController::SetFileWriteFault(std::int32_t error)
{
    Corvane::SetFileWriteFault(error);
}

} // namespace Corvane::WrapperLib

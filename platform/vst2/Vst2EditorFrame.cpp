#include "platform/vst2/Vst2EditorFrame.h"

#include "basictools/log/CLog.h"

namespace Corvane::Vst2
{

Vst2EditorFrame::Vst2EditorFrame(AEffect& effect, audioMasterCallback audioMaster)
    : mEffect(effect), mAudioMaster(audioMaster)
{
}

Steinberg::tresult PLUGIN_API Vst2EditorFrame::resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr || newSize->getWidth() < 1 || newSize->getHeight() < 1)
        return Steinberg::kInvalidArgument;
    try
    {
        if (mAudioMaster(&mEffect, audioMasterSizeWindow, newSize->getWidth(), newSize->getHeight(), nullptr, 0.0f) == 0)
        {
            CLOG("gui", CLog::kNotice, "VST2 host refused the editor size ", newSize->getWidth(), "x",
                 newSize->getHeight());
            return Steinberg::kResultFalse;
        }
        return view->onSize(newSize);
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "VST2 editor resize failed: ", error.what());
    }
    catch (...)
    {
        CLOG("gui", CLog::kError, "VST2 editor resize failed");
    }
    return Steinberg::kResultFalse;
}

} // namespace Corvane::Vst2

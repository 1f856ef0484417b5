/*
 * Carries a view's size request over to the host's thread: resizeView stores it in mPending under
 * the mutex, and AskPendingSize later takes it, puts it to the host and tells the view the
 * outcome. mHostSize is the size to fall back on when the host refuses.
 */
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
    const std::lock_guard<std::mutex> lock(mMutex);
    // Only the extent is kept, and it replaces a request still waiting: (10, 20, 810, 620) is
    // stored as 800 by 600.
    mPending = Steinberg::ViewRect(0, 0, newSize->getWidth(), newSize->getHeight());
    return Steinberg::kResultTrue;
}

void Vst2EditorFrame::SetHostSize(const Steinberg::ViewRect& size)
{
    mHostSize = Steinberg::ViewRect(0, 0, size.getWidth(), size.getHeight());
}

void Vst2EditorFrame::AskPendingSize(Steinberg::IPlugView* view)
{
    std::optional<Steinberg::ViewRect> asked;
    {
        // The swap empties mPending, and the lock ends before the host and view are called: a
        // resizeView from within onSize would otherwise lock the same mutex again.
        const std::lock_guard<std::mutex> lock(mMutex);
        asked.swap(mPending);
    }
    if (!asked || view == nullptr)
        return;
    try
    {
        Steinberg::ViewRect answer = *asked;
        if (mAudioMaster(&mEffect, audioMasterSizeWindow, asked->getWidth(), asked->getHeight(), nullptr, 0.0f) != 0)
            mHostSize = answer;
        else
        {
            CLOG("gui", CLog::kNotice, "VST2 host refused the editor size ", asked->getWidth(), "x",
                 asked->getHeight());
            answer = mHostSize;
        }
        // mHostSize is empty until SetHostSize or an agreed request fills it; a refusal before
        // that tells the view nothing.
        if (answer.getWidth() > 0 && answer.getHeight() > 0)
            view->onSize(&answer);
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "VST2 editor resize failed: ", error.what());
    }
    catch (...)
    {
        CLOG("gui", CLog::kError, "VST2 editor resize failed");
    }
}

void Vst2EditorFrame::DropPendingSize()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mPending.reset();
}

} // namespace Corvane::Vst2

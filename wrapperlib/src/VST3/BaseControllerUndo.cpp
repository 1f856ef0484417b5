// BaseController: the undo history's work on the message thread. What enters
// the history is the undo recorder's.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <utility>

namespace Corvane::WrapperLib
{

void BaseController::AddListener(JuceCorvaneLib::IUndoSystem::Listener* listener)
{
    mUndo.History().AddListener(listener);
}

void BaseController::RemoveListener(JuceCorvaneLib::IUndoSystem::Listener* listener)
{
    mUndo.History().RemoveListener(listener);
}

// On the message thread the work runs at once, and what it throws reaches the caller. From another
// thread the call returns before the work has run.
void BaseController::RunUndoWork(std::function<void()> work)
{
    if (PluginMessageThread::IsOnMessageThread())
    {
        work();
        return;
    }
    // Only a weak reference travels with the queued call: the controller may be gone when it runs,
    // and the work is then dropped.
    juce::MessageManager::callAsync([alive = std::weak_ptr<BaseController*>(mAlive), work = std::move(work)] {
        if (alive.lock() == nullptr)
            return;
        // No caller is left to catch what queued work throws, so it is logged here.
        try
        {
            work();
        }
        catch (const std::exception& e)
        {
            CLOG("message", CLog::kError, "Undo recording failed: ", e.what());
        }
    });
}

} // namespace Corvane::WrapperLib

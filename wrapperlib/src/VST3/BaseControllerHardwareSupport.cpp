// BaseController: what the hardware handling shares: reserved ids by name,
// the message listener's timers, delayed work, announcements and host restarts.

#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/Midi/OutputHWManager.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ControllerOutputHWOwner.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include "basictools/mapping/ValueFormatting.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <utility>

namespace Corvane::WrapperLib
{

// FindNameIndex answers an unknown name with an index outside the table, which becomes nullopt
// here. A known name is resolved for index 0 of its kind.
std::optional<std::uint32_t> BaseController::GetReservedVstParamIdByName(std::string_view name) const
{
    const std::size_t index = FindNameIndex(kReservedVstParamNames, name);
    return index < kReservedVstParamNames.size() ? GetReservedVstParamId(index, 0) : std::nullopt;
}

// Same lookup over the internal parameters' own table: a name from the VST table is not found here
// unless both tables list it.
std::optional<std::uint32_t> BaseController::GetReservedInternalParamIdByName(std::string_view name) const
{
    const std::size_t index = FindNameIndex(kReservedInternalParamNames, name);
    return index < kReservedInternalParamNames.size() ? GetReservedInternalParamId(index, 0) : std::nullopt;
}

std::unique_ptr<IOutputHWManager> BaseController::CreateOutputHWManager()
{
    return std::make_unique<OutputHWManager>(std::make_unique<ControllerOutputHWOwner>(*this));
}

// Replaces the hardware manager and moves the undo history's listener entry from the old object to
// the new one.
void BaseController::InstallOutputHWManager()
{
    UndoSystem& history = GetUndoHistory();
    // Must come before the assignment below, which destroys the old manager: the history would
    // otherwise keep a pointer to a deleted listener.
    if (mOutputHWManager != nullptr)
        history.RemoveListener(mOutputHWManager.get());
    mOutputHWManager = CreateOutputHWManager();
    if (mOutputHWManager == nullptr)
        return;
    // Its undo and redo lights start in step with the history.
    mOutputHWManager->OnUndoSystemChanged();
    history.AddListener(mOutputHWManager.get());
}

//--- Timers and delayed work ------------------------------------------------------

void BaseController::StartControllerTimer(int timer, int milliseconds)
{
    // The mutex covers both the null test and the call, so code that changes the listener under
    // the same mutex cannot do so in between. Without a listener the request is dropped, not kept
    // for later.
    std::lock_guard<std::mutex> lock(mMessageListenerMutex);
    if (mMessageListener != nullptr)
        mMessageListener->startTimer(timer, milliseconds);
}

void BaseController::StopControllerTimer(int timer)
{
    std::lock_guard<std::mutex> lock(mMessageListenerMutex);
    if (mMessageListener != nullptr)
        mMessageListener->stopTimer(timer);
}

bool BaseController::IsControllerTimerRunning(int timer)
{
    std::lock_guard<std::mutex> lock(mMessageListenerMutex);
    // Answers false when there is no listener, the same as for a stopped timer.
    return mMessageListener != nullptr && mMessageListener->isTimerRunning(timer);
}

// Returns at once; the work runs later on the message thread. The callback holds only a weak
// pointer to mAlive, so a waiting call does not prolong the life of that token, and once it is
// gone the work is skipped. Work that captures the controller depends on this.
void BaseController::RunAfterDelay(int milliseconds, std::function<void()> work)
{
    juce::Timer::callAfterDelay(milliseconds, [alive = std::weak_ptr<BaseController*>(mAlive),
                                               work = std::move(work)] {
        if (alive.lock() != nullptr)
            work();
    });
}

//--- Announcements -----------------------------------------------------------------

void BaseController::Announce(const std::string& text)
{
    // Posts regardless of the accessibility setting; PostAnnouncement is the variant that respects
    // it.
    juce::AccessibilityHandler::postAnnouncement(juce::String(text),
                                                 juce::AccessibilityHandler::AnnouncementPriority::medium);
}

void BaseController::PostAnnouncement(const std::string& text)
{
    const auto enabled = GetReservedInternalParamIdByName("EnableAccessibility");
    // The setting is a float used as a switch: 1.0 announces, while exactly 0.5 still counts as
    // off. The text is dropped when the parameter has no id.
    if (enabled && GetParamFloatValue(*enabled) > 0.5f)
        Announce(text);
}

} // namespace Corvane::WrapperLib

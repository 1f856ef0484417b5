#include "wrapperlib/src/VST3/EditorHost.h"

#include "wrapperlib/src/GUI/GuiShowingWatch.h"
#include "wrapperlib/src/GUI/GuiValueCoalescer.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/IEditorHostPeer.h"
#include "wrapperlib/src/VST3/NKSColorUpdaterTimer.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <utility>

namespace Corvane::WrapperLib
{

EditorHost::EditorHost(IEditorHostPeer& peer) : mPeer(peer) {}

EditorHost::~EditorHost() = default;

void EditorHost::WatchGuiShowing(JucedViewComp* root)
{
    // A GUI built anew takes the values as it is built.
    mGuiShowingWatch.reset();
    mPeer.SetGuiCoalescing(nullptr);
    mGuiValues.reset();
    mGuiRefreshes.reset();
    mPeer.DropGuiHolds();
    if (root == nullptr)
        return;
    // A flag for each parameter the slots have, made once.
    const GuiValueCoalescer::Counts counts = mPeer.GuiValueCounts();
    mGuiValues = std::make_unique<GuiValueCoalescer>(
        root->GetFrameClock(), [this](std::uint32_t id) { mPeer.DeliverGuiValue(id); }, counts);
    mGuiRefreshes = std::make_unique<GuiValueCoalescer>(
        root->GetFrameClock(), [this](std::uint32_t id) { mPeer.DeliverGuiRefresh(id); }, counts);
    // A preset's values reach the widgets as it is applied.
    mPeer.SetGuiCoalescing([this](std::uint32_t id) {
        if (mPeer.IsApplyingPreset())
            return false;
        mGuiValues->Mark(id);
        return true;
    });
    mGuiShowingWatch = std::make_unique<GuiShowingWatch>(*root, [this, root](bool shown) {
        // Values marked for a GUI that hides reach it when it shows again.
        if (!shown)
        {
            const bool hostValues = mGuiValues->Drop();
            const bool refreshes = mGuiRefreshes->Drop();
            if (hostValues || refreshes)
                mPeer.NoteMissedGuiCalls();
        }
        mPeer.OnGuiShowingChanged(*root, shown);
    });
}

void EditorHost::MarkGuiRefresh(std::uint32_t id)
{
    if (mGuiRefreshes != nullptr)
        mGuiRefreshes->Mark(id);
}

void EditorHost::DeliverCoalescedNow()
{
    if (!PluginMessageThread::IsOnMessageThread())
        return;
    // The load's values first, then the host's that came after them.
    if (mGuiRefreshes != nullptr && mGuiRefreshes->HasMarked())
        mGuiRefreshes->DeliverNow();
    if (mGuiValues != nullptr && mGuiValues->HasMarked())
        mGuiValues->DeliverNow();
}

bool EditorHost::IsAnyGuiLoading() const
{
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
        if (IsGuiLoading(slot))
            return true;
    return false;
}

void EditorHost::RunDeferredCalls(BaseController& controller)
{
    while (!mDeferredCalls.empty())
    {
        std::function<void(BaseController&)> call = std::move(mDeferredCalls.front());
        mDeferredCalls.pop_front();
        call(controller);
    }
}

void EditorHost::StartNksColourTimer(BaseController& controller, int delayMs)
{
    mNksColourTimer = std::make_unique<NKSColorUpdaterTimer>(controller);
    mNksColourTimer->startTimer(delayMs);
}

void EditorHost::StopNksColourTimer()
{
    mNksColourTimer.reset();
}

} // namespace Corvane::WrapperLib

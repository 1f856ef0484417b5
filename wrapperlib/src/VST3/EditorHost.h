#pragma once

#include "wrapperlib/src/Params/ParamIds.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SmartComponent;
}

namespace Corvane::WrapperLib
{

class BaseController;
class GuiShowingWatch;
class GuiValueCoalescer;
class IEditorHostPeer;
class JucedUIBuilder;
class JucedViewComp;
class NKSColorUpdaterTimer;

/** The editor's own objects besides the view and its root: the watch over
    the root's showing with the two coalescers of widget values (host values
    once per frame, a load's refresh at its next frame), the slots'
    GUI-loading flags, the work deferred until an editor exists, the
    one-shot NKS key colour timer and the part GUIs shown in the part slots.

    Threads: the GUI-loading flags from any thread; everything else on the
    message thread. It calls its peer (the instrument); the deferred work and
    the colour timer are handed the plug-in object. Not copyable. */
class EditorHost
{
public:
    /** A part slot's instrument GUI: its builder, the root (owned by the
        slot view) and the instrument it shows ("" for none). */
    struct PartGui
    {
        std::unique_ptr<JucedUIBuilder> mBuilder;
        JuceCorvaneLib::DeclarativeUI::SmartComponent* mAdapter = nullptr;
        std::string mInstrument;
    };

    explicit EditorHost(IEditorHostPeer& peer);
    ~EditorHost();
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    /** Watches the root (null: none) and lets go of any hold. While the
        root that showed is off the screen, the GUI's parameter listeners
        are held; they catch up once when it shows again. */
    void WatchGuiShowing(JucedViewComp* root);
    /** Whether the widgets' values are coalesced (a root is watched). */
    bool IsCoalescing() const { return mGuiRefreshes != nullptr; }
    /** A load's refresh of the id reaches the widgets at the next frame. */
    void MarkGuiRefresh(std::uint32_t id);
    /** On the message thread: the values waiting for the next frame reach
        the widgets now, the load's first, then the host's after them. */
    void DeliverCoalescedNow();

    /** Per slot: a GUI is being built into it. */
    std::atomic<bool>& GuiLoadingFlag(std::uint32_t slot) { return mGuiLoading.at(slot); }
    bool IsGuiLoading(std::uint32_t slot) const { return slot < kSlotCount && mGuiLoading[slot].load(); }
    bool IsAnyGuiLoading() const;

    /** Work that needs the editor: RunDeferredCalls runs it, in order. */
    void Defer(std::function<void(BaseController&)> call) { mDeferredCalls.push_back(std::move(call)); }
    /** Runs the deferred work, that deferred meanwhile too, on the controller. */
    void RunDeferredCalls(BaseController& controller);

    /** Sends the key colours once, delayMs after an editor opened on an NKS host. */
    void StartNksColourTimer(BaseController& controller, int delayMs);
    void StopNksColourTimer();
    NKSColorUpdaterTimer* NksColourTimer() const { return mNksColourTimer.get(); }

    /** Parts 1 and 2 (slot 0's entry stays empty). */
    PartGui& Part(std::uint32_t slot) { return mParts.at(slot); }
    JucedUIBuilder* PartBuilder(std::uint32_t slot) const
    {
        return slot < kSlotCount ? mParts[slot].mBuilder.get() : nullptr;
    }

private:
    IEditorHostPeer& mPeer;
    std::unique_ptr<GuiShowingWatch> mGuiShowingWatch;
    /** The shown editor's widgets take host values once per frame. */
    std::unique_ptr<GuiValueCoalescer> mGuiValues;
    /** And the refresh after a load or restore, at its next frame, so that
        the call applying it never waits for every widget. */
    std::unique_ptr<GuiValueCoalescer> mGuiRefreshes;
    std::array<std::atomic<bool>, kSlotCount> mGuiLoading{};
    std::deque<std::function<void(BaseController&)>> mDeferredCalls;
    std::unique_ptr<NKSColorUpdaterTimer> mNksColourTimer;
    std::array<PartGui, kSlotCount> mParts;
};

} // namespace Corvane::WrapperLib

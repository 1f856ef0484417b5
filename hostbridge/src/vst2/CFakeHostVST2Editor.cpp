// The effect's editor inside the AAX view container: opened, sized to its
// rectangle by the first timer call and to its own requests by the timer
// call after each, idled, closed.

#include "hostbridge/src/vst2/CFakeHostVST2.h"

#include "basictools/log/CLog.h"
#include "platform/aax/AAX_IViewContainer.h"

namespace Corvane::HostBridge
{

using namespace Corvane::Vst2;

namespace
{
// Drives the effect's editor through dispatcher opcodes and keeps the AAX container at the size
// the editor wants. CreateGUI only opens the editor and marks the first sizing as pending;
// TimerWakeup does the sizing later, on the GUI thread. The effect's own size requests arrive
// through mSizeRequest, which the host callback fills and TimerWakeup empties. CloseEditor drops
// the container and whatever is still pending.
constexpr const char* kGui = "gui";
}

// The effect writes a pointer to a rectangle it owns, so the result is only read here and not
// freed.
const ERect* CFakeHostVST2::EditorRect()
{
    ERect* rect = nullptr;
    Dispatch(effEditGetRect, 0, 0, &rect);
    if (rect == nullptr)
        CLog::GetInstance().AssertFailed("eRect != 0", __FILE__, __LINE__, kGui);
    return rect;
}

// The sizing state is reset before effEditOpen, so a size request the effect makes while opening
// is kept for the first timer call.
void CFakeHostVST2::CreateGUI(AAX_IViewContainer* viewContainer)
{
    // A request the effect made for an earlier editor is not this one's.
    mSizeRequest.store(0, std::memory_order_relaxed);
    mGivenSize = 0;
    mResizePending = true;
    mViewContainer = viewContainer;
    if (mEffect == nullptr || viewContainer == nullptr)
        return;
    try
    {
        ERect* rect = nullptr;
        Dispatch(effEditGetRect, 0, 0, &rect);
        char canDo[] = "hasCockosViewAsConfig";
        Dispatch(effCanDo, 0, 0, canDo);
        Dispatch(effEditOpen, 0, 0, viewContainer->GetPtr());
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "CreateGUI failed: ", e.what());
    }
}

void CFakeHostVST2::CloseEditor()
{
    try
    {
        if (mEffect != nullptr)
        {
            CLOG(kGui, CLog::kInfo, "HOST> Close editor...");
            Dispatch(effEditClose);
        }
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "CloseEditor failed: ", e.what());
    }
    // This is outside the try block, so the container is forgotten even when closing throws, and
    // later timer calls no longer resize it.
    mViewContainer = nullptr;
    mResizePending = false;
    mSizeRequest.store(0, std::memory_order_relaxed);
}

// On a missing effect, a null rectangle or an exception, width and height keep the values the
// caller put in.
void CFakeHostVST2::GetViewSize(float& width, float& height)
{
    if (mEffect == nullptr)
        return;
    try
    {
        CLOG(kGui, CLog::kInfo, "Ask Get View Size...");
        const ERect* rect = EditorRect();
        if (rect == nullptr)
            return;
        width = static_cast<float>(rect->right - rect->left);
        height = static_cast<float>(rect->bottom - rect->top);
        CLOG(kGui, CLog::kInfo, "VST2 Get View Size Width = ", width, " - Height = ", height);
        CLOG(kGui, CLog::kDebug, CLog::Var("eRect->bottom", rect->bottom), CLog::Var("eRect->top", rect->top),
             CLog::Var("eRect->right", rect->right), CLog::Var("eRect->left", rect->left));
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "GetViewSize failed: ", e.what());
    }
}

std::int32_t CFakeHostVST2::TimerWakeup()
{
    if (mEffect == nullptr)
        return 0;
    try
    {
        Dispatch(effEditIdle);
        if (mResizePending && mViewContainer != nullptr)
        {
            if (const ERect* rect = EditorRect())
            {
                const int width = rect->right - rect->left;
                const int height = rect->bottom - rect->top;
                CLOG(kGui, CLog::kInfo, "VST2 - TimerWakeup set view size to ", width, "x", height);
                AAX_Point size;
                size.vert = static_cast<float>(height);
                size.horz = static_cast<float>(width);
                mViewContainer->SetViewSize(size);
                mGivenSize = std::uint64_t{static_cast<std::uint32_t>(width)} << 32 | static_cast<std::uint32_t>(height);
            }
            // Cleared even when no rectangle came back, so a null answer is not asked for again at
            // the next tick.
            mResizePending = false;
        }
        // The effect's own request, made after the rectangle: its latest
        // wish, unless the container already has that size.
        const std::uint64_t request = mSizeRequest.exchange(0, std::memory_order_acquire);
        // With a rectangle of 800x600 and a waiting request of 1024x768, the first timer call sets
        // both in turn and the request wins. A request for 800x600 equals mGivenSize and causes no
        // second call. The exchange has already emptied the slot, so a request that finds no
        // container is dropped.
        if (request != 0 && request != mGivenSize && mViewContainer != nullptr)
        {
            mGivenSize = request;
            AAX_Point size;
            size.vert = static_cast<float>(request & 0xFFFFFFFFu);
            size.horz = static_cast<float>(request >> 32);
            CLOG(kGui, CLog::kInfo, "VST2 - TimerWakeup set view size to ", size.horz, "x", size.vert,
                 " as the plug-in asked");
            mViewContainer->SetViewSize(size);
        }
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "TimerWakeup failed: ", e.what());
    }
    return 0;
}

} // namespace Corvane::HostBridge

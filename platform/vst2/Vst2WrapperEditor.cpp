// The wrapper's editor: the controller's view in the VST2 host's X11 window,
// sized by the host from its rectangle, made anew at each opening.

#include "platform/vst2/Vst2EditorFrame.h"
#include "platform/vst2/Vst2Wrapper.h"

#include "basictools/log/CLog.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <algorithm>
#include <exception>
#include <limits>

namespace Corvane::Vst2
{

namespace
{
using namespace Steinberg;

constexpr const char* kGui = "gui";

// Limits a view coordinate to the 16 bits of an ERect field. A plain cast would wrap: 40000 would
// become -25536, where this gives 32767.
std::int16_t Coordinate(int32 value)
{
    return static_cast<std::int16_t>(std::clamp<int32>(value, std::numeric_limits<std::int16_t>::min(),
                                                       std::numeric_limits<std::int16_t>::max()));
}
} // namespace

// Keeps the view in mView until ReleaseView, so a rectangle asked before the opening and the
// opening itself use the same view.
IPlugView* Vst2Wrapper::EditorView()
{
    if (mView != nullptr)
        return mView;
    if (mController == nullptr)
    {
        CLOG(kGui, CLog::kError, "VST2 editor: the instance has no controller");
        return nullptr;
    }
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    if (view == nullptr)
    {
        CLOG(kGui, CLog::kError, "VST2 editor: the controller made no view");
        return nullptr;
    }
    // Checked before the view is stored: a refusal gives back the reference from createView and
    // leaves mView null, so the next call tries again.
    if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        CLOG(kGui, CLog::kError, "VST2 editor: the view cannot be embedded in an X11 window");
        view->release();
        return nullptr;
    }
    // Made once and kept when a view is released; later views get the same frame.
    if (mFrame == nullptr)
        mFrame = new Vst2EditorFrame(mEffect, mAudioMaster);
    view->setFrame(mFrame);
    mView = view;
    return mView;
}

VstIntPtr Vst2Wrapper::GetEditorRect(ERect** rect)
{
    // The out pointer is nulled first, so each failure below leaves the host with null and 0.
    if (rect == nullptr)
        return 0;
    *rect = nullptr;
    try
    {
        AskPendingEditorSize();
        IPlugView* view = EditorView();
        ViewRect size;
        if (view == nullptr || view->getSize(&size) != kResultOk)
            return 0;
        // ERect is ordered top, left, bottom, right. A view 800 wide and 600 high at the origin
        // gives {0, 0, 600, 800}. The host receives a pointer to the member, which the next call
        // overwrites.
        mEditorRect = ERect{Coordinate(size.top), Coordinate(size.left), Coordinate(size.bottom), Coordinate(size.right)};
        *rect = &mEditorRect;
        return 1;
    }
    catch (const std::exception& error)
    {
        CLOG(kGui, CLog::kError, "VST2 editor rectangle failed: ", error.what());
    }
    catch (...)
    {
        CLOG(kGui, CLog::kError, "VST2 editor rectangle failed");
    }
    return 0;
}

VstIntPtr Vst2Wrapper::OpenEditor(void* parent)
{
    if (parent == nullptr)
    {
        CLOG(kGui, CLog::kError, "VST2 editor: opened without a parent window");
        return 0;
    }
    try
    {
        // A second opening without a close moves the editor to the new window.
        if (mEditorOpen)
            CloseEditor();
        IPlugView* view = EditorView();
        if (view == nullptr)
            return 0;
        // The host's window has the size the view answers before it is attached.
        ViewRect size;
        // mFrame is set here, since EditorView returns a view only after giving it the frame.
        if (view->getSize(&size) == kResultOk)
            mFrame->SetHostSize(size);
        // The flag keeps the hook's calls paired: no second true is sent before CloseEditor has
        // sent false.
        if (mEditorShown != nullptr && !mEditorToldShown)
        {
            mEditorShown(mClosedContext, true);
            mEditorToldShown = true;
        }
        if (view->attached(parent, kPlatformTypeX11EmbedWindowID) != kResultOk)
        {
            CLOG(kGui, CLog::kError, "VST2 editor: the view could not be attached to the host's window");
            // mEditorOpen is still false, so this releases the view without calling removed, and
            // the hook hears false.
            CloseEditor();
            return 0;
        }
        // Set before the size request, which does nothing while the editor counts as closed.
        mEditorOpen = true;
        AskPendingEditorSize();
        return 1;
    }
    catch (const std::exception& error)
    {
        CLOG(kGui, CLog::kError, "VST2 editor opening failed: ", error.what());
    }
    catch (...)
    {
        CLOG(kGui, CLog::kError, "VST2 editor opening failed");
    }
    return 0;
}

void Vst2Wrapper::AskPendingEditorSize()
{
    if (mEditorOpen && mView != nullptr && mFrame != nullptr)
        mFrame->AskPendingSize(mView);
}

// The pending size goes first, then the view, and the hook hears false last, when the view is
// already released. It also releases a view that was made for its rectangle and never attached.
void Vst2Wrapper::CloseEditor()
{
    if (mFrame != nullptr)
        mFrame->DropPendingSize();
    if (mView != nullptr)
        ReleaseView();
    if (mEditorToldShown)
    {
        mEditorToldShown = false;
        mEditorShown(mClosedContext, false);
    }
}

// Needs a non-null mView, which CloseEditor checks. Only an attached view gets removed.
void Vst2Wrapper::ReleaseView()
{
    try
    {
        if (mEditorOpen)
            mView->removed();
        mView->setFrame(nullptr);
    }
    catch (const std::exception& error)
    {
        CLOG(kGui, CLog::kError, "VST2 editor closing failed: ", error.what());
    }
    catch (...)
    {
        CLOG(kGui, CLog::kError, "VST2 editor closing failed");
    }
    // Reached after an exception too, so a view that failed to close is still forgotten and
    // released. mView is cleared before the release, so code run by it finds no view here.
    mEditorOpen = false;
    IPlugView* view = mView;
    mView = nullptr;
    view->release();
}

} // namespace Corvane::Vst2

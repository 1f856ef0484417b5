// The plug-in editor inside the AAX view container, the GUI timer and the
// editor's parameter mouse gestures.

#include "hostbridge/src/vst3/CFakeHostVST3.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/GUI/AAXHostNotifier.h"
#include "platform/aax/AAX_IViewContainer.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstdio>
#include <map>

namespace Corvane::HostBridge
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr const char* kGui = "gui";

/** The VST3 platform type of a container kind; null for kinds no view takes. */
FIDString PlatformType(std::int32_t kind)
{
    switch (kind)
    {
    case AAX_eViewContainer_Type_HWND:
        return kPlatformTypeHWND;
    case AAX_eViewContainer_Type_NSView:
        return kPlatformTypeNSView;
    case AAX_eViewContainer_Type_UIView:
        return kPlatformTypeHIView;
    case AAX_eViewContainer_Type_X11Window:
        return kPlatformTypeX11EmbedWindowID;
    default:
        return nullptr;
    }
}
} // namespace

void CFakeHostVST3::CreateGUI(AAX_IViewContainer* viewContainer)
{
    IEditController* controller = Controller();
    if (controller == nullptr)
        return;
    try
    {
        mViewContainer = viewContainer;
        const std::int32_t kind = viewContainer != nullptr ? viewContainer->GetType() : AAX_eViewContainer_Type_NULL;
        const FIDString platformType = PlatformType(kind);
        if (kind != AAX_eViewContainer_Type_HWND && kind != AAX_eViewContainer_Type_NSView &&
            kind != AAX_eViewContainer_Type_X11Window)
            CLOG(kGui, CLog::kError, "View container of kind ", kind,
                 platformType != nullptr ? std::string(" opened as ") + platformType : std::string(" not supported"));

        if (mView == nullptr)
            mView = controller->createView(ViewType::kEditor);
        void* window = viewContainer != nullptr ? viewContainer->GetPtr() : nullptr;
        if (mView == nullptr || window == nullptr || platformType == nullptr)
        {
            CLOG(kGui, CLog::kError, "Standard View not created by Controller");
            return;
        }
        if (mViewAttached)
            return;
        if (mView->attached(window, platformType) != kResultOk)
        {
            CLOG(kGui, CLog::kError, "The editor view refused the window of type ", platformType);
            return;
        }
        mViewAttached = true;
        mPlugFrame = new CPlugFrame(viewContainer, mClock);
        mView->setFrame(mPlugFrame);
        if (auto* notifier = dynamic_cast<Corvane::AAXHostNotifier*>(mView))
            notifier->mAAXHost = static_cast<Corvane::IAAXHost*>(this);
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "CreateGUI failed: ", e.what());
    }
}

void CFakeHostVST3::CloseEditor()
{
    if (mView == nullptr)
        return;
    try
    {
        mView->setFrame(nullptr);
        if (mViewAttached)
            mView->removed();
        mViewAttached = false;
        IPlugView* view = mView;
        mView = nullptr;
        if (mPlugFrame != nullptr)
        {
            mPlugFrame->ForgetViewContainer();
            mPlugFrame->release();
            mPlugFrame = nullptr;
        }
        mViewContainer = nullptr;
        if (view->release() != 0)
            CLog::GetInstance().AssertFailed(" mView not released", __FILE__, __LINE__, "fakehost");
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "CloseEditor: ", e.what());
    }
}

void CFakeHostVST3::GetViewSize(float& width, float& height)
{
    if (mView == nullptr)
        return;
    ViewRect rect{};
    if (mView->getSize(&rect) != kResultOk)
        return;
    width = static_cast<float>(rect.right - rect.left);
    height = static_cast<float>(rect.bottom - rect.top);
}

std::int32_t CFakeHostVST3::TimerWakeup()
{
    IEditController* controller = Controller();
    if (controller == nullptr)
        return 0;
    try
    {
        // One value per parameter: the last one, in ascending id order.
        std::map<ParamID, ParamValue> latest;
        ParamID id = 0;
        ParamValue value = 0.0;
        int32 offset = 0;
        while (mGuiQueue.getNextChange(id, value, offset))
            latest[id] = value;
        for (const auto& [parameter, last] : latest)
            controller->setParamNormalized(parameter, last);
        if (mPlugFrame != nullptr)
            mPlugFrame->ServiceRunLoop();
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "TimerWakeup: ", e.what());
    }
    return 0;
}

void CFakeHostVST3::OnParameterMouseEvent(std::uint32_t parameterIndex, std::int32_t action)
{
    if (mViewContainer == nullptr)
        return;
    std::uint32_t modifiers = 0;
    mViewContainer->GetModifiers(&modifiers);
    char id[16];
    std::snprintf(id, sizeof(id), "%d", static_cast<int>(parameterIndex));
    switch (action)
    {
    case eMouseDown:
        mViewContainer->HandleParameterMouseDown(id, modifiers);
        break;
    case eMouseUp:
        mViewContainer->HandleParameterMouseUp(id, modifiers);
        break;
    case eMouseDrag:
        mViewContainer->HandleParameterMouseDrag(id, modifiers);
        break;
    default:
        break;
    }
}

} // namespace Corvane::HostBridge

/*
 * Passes the AAX view callbacks on to the in-process host, which does the actual editor work.
 * CreateViewContainer looks that host up and stores it; closing, sizing and timer calls use the
 * stored pointer and do nothing while it is null. Standard exceptions from the host's calls are
 * logged here and do not reach the AAX caller.
 */
#include "hostbridge/src/CWrapperGUI.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/HostBridge_Parameters.h"
#include "hostbridge/src/IFakeHost.h"
#include "platform/aax/AAX_Point.h"

namespace Corvane::HostBridge
{

namespace
{
constexpr const char* kGui = "gui";
}

AAX_IEffectGUI* CWrapperGUI::Create()
{
    CLOG(kGui, CLog::kDebug, "create gui aax callback");
    try
    {
        return new CWrapperGUI();
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "CWrapperGUI::Create failed: ", e.what());
        return nullptr;
    }
}

CWrapperGUI::CWrapperGUI()
{
    CLOG(kGui, CLog::kDebug, "CWrapperGUI::CTOR");
}

CWrapperGUI::~CWrapperGUI()
{
    CLOG(kGui, CLog::kDebug, "CWrapperGUI::DTOR");
    mHost = nullptr;
}

void CWrapperGUI::CreateViewContents()
{
    CLOG(kGui, CLog::kDebug, "CWrapperGUI::CreateViewContents");
}

void CWrapperGUI::CreateViewContainer()
{
    CLOG(kGui, CLog::kDebug, "CWrapperGUI::CreateViewContainer");
    auto* parameters = dynamic_cast<HostBridge_Parameters*>(GetEffectParameters());
    // dynamic_cast gives null both for missing parameters and for an object of another type, so
    // either case ends without an editor.
    mHost = parameters != nullptr ? parameters->GetFakeHost() : nullptr;
    if (mHost == nullptr)
        return;
    try
    {
        mHost->CreateGUI(GetViewContainer());
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "CWrapperGUI::CreateViewContainer: ", e.what());
    }
}

void CWrapperGUI::DeleteViewContainer()
{
    CLOG(kGui, CLog::kDebug, "CWrapperGUI::DeleteViewContainer");
    // mHost stays set after closing, so size and timer calls still reach it until the next
    // attachment looks it up again.
    if (mHost == nullptr)
        return;
    try
    {
        mHost->CloseEditor();
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "CWrapperGUI::DeleteViewContainer: ", e.what());
    }
}

AAX_Result CWrapperGUI::GetViewSize(AAX_Point* size)
{
    CLOG(kGui, CLog::kDebug, "CWrapperGUI::GetViewSize");
    if (mHost == nullptr || size == nullptr)
        return AAX_SUCCESS;
    try
    {
        // The caller's size goes in as the starting value and is overwritten only after the call
        // returns, so an exception leaves it unchanged.
        float width = size->horz;
        float height = size->vert;
        mHost->GetViewSize(width, height);
        size->horz = width;
        size->vert = height;
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "CWrapperGUI::GetViewSize: ", e.what());
    }
    return AAX_SUCCESS;
}

AAX_Result CWrapperGUI::TimerWakeup()
{
    if (mHost == nullptr)
        return AAX_SUCCESS;
    // An exception costs only this tick; the next one calls the host again.
    try
    {
        mHost->TimerWakeup();
    }
    catch (const std::exception& e)
    {
        CLOG(kGui, CLog::kError, "CWrapperGUI::TimerWakeup: ", e.what());
    }
    return AAX_SUCCESS;
}

} // namespace Corvane::HostBridge

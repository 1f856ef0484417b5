/*
 * Binds a screen to the manager's registered browser and offers redraw and content updates as
 * slots, leaving the content itself to subclasses.
 */
#include "wrapperlib/src/Midi/Controllers/SysexScreen.h"

#include "basictools/exception/CException.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"

namespace Corvane::WrapperLib
{

SysexScreen::SysexScreen(std::string title, IOutputHWManager* hardwareManager) : SysexComponent(std::move(title))
{
    // A null manager and a missing browser end in the same throw, so mBrowser is set once
    // construction succeeds.
    mBrowser = hardwareManager != nullptr ? hardwareManager->GetSysexBrowser() : nullptr;
    if (mBrowser == nullptr)
        CORVANE_THROW("[SYXML] Controller browser not initialized ");
    RegisterSlot<void()>("DisplayScreen", [this] { Display(true); });
    RegisterSlot<void()>("UpdateScreenContent", [this] { UpdateScreenContent(false); });
    RegisterSlot<void()>("UpdateScreenContentAndDisplay", [this] { UpdateScreenContent(true); });
}

} // namespace Corvane::WrapperLib

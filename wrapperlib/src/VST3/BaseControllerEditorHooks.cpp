// BaseController: what the shell's own commands and the standalone
// application change in an editor's GUI: the OpenGL context's anti-aliasing
// and frame limit, the keyboard focus of the first-start pop-up, and the
// host's about-box request.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "jucecorvanelib/src/graphics/FindDescendantNamed.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kFirstStartPopupName = "First Start MessagePopup";
} // namespace

void BaseController::ApplyAntiAliasing(bool on)
{
    if (mRootViewComponent == nullptr)
        return;
    mRootViewComponent->SetMultisampling(on);
    // The pixel format is chosen when the context attaches: it attaches again.
    mRootViewComponent->ApplyPixelFormat();
}

void BaseController::ApplyFrameLimit(std::int32_t limit)
{
    if (mRootViewComponent == nullptr)
        return;
    mRootViewComponent->SetMaxFrameRate(std::max<std::int32_t>(limit, 1));
}

juce::Component* BaseController::FindShownFirstStartPopup() const
{
    if (mRootViewComponent == nullptr || mEditorOpen[0].load() == 0)
        return nullptr;
    juce::Component* popup = JuceCorvaneLib::FindDescendantNamed(*mRootViewComponent, kFirstStartPopupName);
    return popup != nullptr && popup->isShowing() ? popup : nullptr;
}

void BaseController::FocusFirstStartPopup()
{
    if (juce::Component* popup = FindShownFirstStartPopup())
        popup->grabKeyboardFocus();
}

Steinberg::tresult PLUGIN_API BaseController::openAboutBox(Steinberg::TBool onlyCheck)
{
    try
    {
        if (!onlyCheck)
            if (auto* view = dynamic_cast<JucedBaseView*>(mPlugView))
                view->OpenAboutBox();
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "Opening the about box failed: ", e.what());
    }
    return Steinberg::kResultOk;
}

} // namespace Corvane::WrapperLib

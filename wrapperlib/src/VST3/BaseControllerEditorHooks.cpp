// BaseController: what the shell's own commands and the standalone
// application change in an editor's GUI: the OpenGL context's anti-aliasing
// and frame limit, the keyboard focus of the first-start pop-up, and the
// host's about-box request; what the editor drew and holds, for the
// project's own hosts (desktop tests and benchmarks).

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/PresetsResultListHeader.h"
#include "jucecorvanelib/src/graphics/FindDescendantNamed.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kFirstStartPopupName = "First Start MessagePopup";

/** The text with a terminating zero into the caller's buffer of size bytes. */
void CopyText(const std::string& source, char* text, std::int32_t size)
{
    if (text == nullptr || size <= 0)
        return;
    const std::size_t length = std::min(source.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(text, source.data(), length);
    text[length] = '\0';
}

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

DEF_CLASS_IID(IEditorStatistics)
DEF_CLASS_IID(IRepaintStatistics)

std::int64_t PLUGIN_API BaseController::GetFramesDrawn()
{
    return mRootViewComponent != nullptr ? mRootViewComponent->GetFrameCount() : -1;
}

std::int64_t PLUGIN_API BaseController::GetFirstFrameTime()
{
    return mRootViewComponent != nullptr ? mRootViewComponent->GetFirstFrameTime() : -1;
}

std::int64_t PLUGIN_API BaseController::GetRepaintedPixels()
{
    return mRootViewComponent != nullptr ? mRootViewComponent->GetRepaintedPixels() : -1;
}

IEditorStatistics::Rendering PLUGIN_API BaseController::GetRendering()
{
    using Rendering = JuceCorvaneLib::DeclarativeUI::ViewComp::Rendering;
    switch (mRootViewComponent != nullptr ? mRootViewComponent->GetRendering() : Rendering::kNone)
    {
        case Rendering::kStarting:
            return kStarting;
        case Rendering::kOpenGL:
            return kOpenGL;
        case Rendering::kSoftware:
            return kSoftwareNoContext;
        case Rendering::kSoftwareChosen:
            return kSoftwareChosen;
        case Rendering::kNone:
            break;
    }
    return kNoView;
}

void PLUGIN_API BaseController::GetRenderer(char* text, std::int32_t size)
{
    CopyText(mRootViewComponent != nullptr ? mRootViewComponent->GetRendererText() : "", text, size);
}

DEF_CLASS_IID(IEditorTexts)

void PLUGIN_API BaseController::GetShownText(const char* componentName, char* text, std::int32_t size)
{
    std::string shown;
    juce::Component* found = componentName != nullptr && mRootViewComponent != nullptr && mEditorOpen[0].load() != 0
                                 ? JuceCorvaneLib::FindDescendantNamed(*mRootViewComponent, componentName)
                                 : nullptr;
    if (auto* bar = dynamic_cast<JuceCorvaneLib::MessageManager*>(found))
        shown = bar->GetDescriptionText();
    else if (auto* header = dynamic_cast<JuceCorvaneLib::PresetsResultListHeader*>(found))
        shown = header->GetCountText();
    else if (auto* widget = dynamic_cast<JuceCorvaneLib::DeclarativeUI::SmartComponent*>(found))
        shown = widget->GetTextDrawable().GetInheritedText();
    CopyText(shown, text, size);
}

std::int64_t PLUGIN_API BaseController::GetCacheBytes()
{
    // The decoded images are the process's, shared by its editors.
    std::size_t bytes = JuceCorvaneLib::CorvaneImageManager::IsCreated()
                            ? JuceCorvaneLib::CorvaneImageManager::GetInstance().GetCachedBytes()
                            : 0;
    if (mRootViewComponent != nullptr)
        bytes += mRootViewComponent->GetRenderState().GetOffscreenImageBytes() +
                 mRootViewComponent->GetSoftwareCacheBytes();
    return static_cast<std::int64_t>(bytes);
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

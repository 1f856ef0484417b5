// The editor: the view the host embeds, the GUI it shows and its teardown.

#include "wrapperlib/src/VST3/BaseController.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "basictools/log/CLog.h"

#include <exception>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kStrictBindingFlags = 2;
constexpr std::uint32_t kDeveloperBuildFlags = 6;
} // namespace

JuceCorvaneLib::DeclarativeUI::UIBuilder* BaseController::GetEditorUIBuilder() const { return mEditorBuilder.get(); }

bool BaseController::LoadGUI()
{
    if (mGUIXML.empty())
    {
        CLOG("gui", CLog::kError, "No GUI XML file: the instrument has no editor");
        return false;
    }
    mEditorBuilder.reset();
    mRootViewComponent = std::make_unique<JucedViewComp>();
    mEditorBuilder = std::make_unique<JucedUIBuilder>(*this, mRootViewComponent.get(), 0);
    mEditorBuilder->SetHosted(!IsStandaloneHost());
    mEditorBuilder->SetBuildFlags(JuceCorvaneLib::DeclarativeUI::UIBuilder::IsModeFilePresent("debug")
                                      ? kDeveloperBuildFlags
                                      : kStrictBindingFlags);
    const bool built = mEditorBuilder->BuildUI(mGUIXML);
    if (!built)
    {
        CLOG("gui", CLog::kError, "GUI build failed: ", mEditorBuilder->GetLastError());
        mRootViewComponent->currentGuiBuildInvalid();
    }
    // The editor opens at the resolution "GUI Size" selects.
    const auto& resolutions = mEditorBuilder->GetContext().resolutions;
    if (!resolutions.empty())
    {
        std::string name = resolutions.back().name;
        if (JuceCorvaneLib::IParameterController* size = mEditorBuilder->GetSizeController())
            name = size->GetValueText();
        mEditorBuilder->SetResolution(name);
    }
    mRootViewComponent->guiLoaded();
    return built;
}

bool BaseController::RebuildEditorGui()
{
    std::unique_ptr<JucedViewComp> oldRoot = std::move(mRootViewComponent);
    std::unique_ptr<JucedUIBuilder> oldBuilder = std::move(mEditorBuilder);
    const bool built = LoadGUI();
    oldBuilder.reset();
    oldRoot.reset();
    return built;
}

void BaseController::DestroyGuis()
{
    if (mRootViewComponent != nullptr)
        if (JucedBaseView* view = mRootViewComponent->GetJucedBaseView())
            view->ForgetGui();
    mEditorBuilder.reset();
    mRootViewComponent.reset();
}

void BaseController::SetGuiVisible(bool visible)
{
    SetReservedInternalValue("GUI Visible", visible ? 1.0f : 0.0f, ParamOrigin::kSystem, 0);
}

Steinberg::IPlugView* PLUGIN_API BaseController::createView(Steinberg::FIDString /*name*/)
{
    try
    {
        // The host's thread drives the GUI library from the GUI's creation on.
        PluginMessageThread::BeginHostRunLoop();
        struct EndRunLoop
        {
            ~EndRunLoop() { PluginMessageThread::EndHostRunLoop(); }
        } endRunLoop;

        bool built = true;
        if (mRootViewComponent == nullptr || mEditorBuilder == nullptr)
            built = LoadGUI();
        if (mRootViewComponent == nullptr)
        {
            CLOG("gui", CLog::kError, "gui not loaded");
            return nullptr;
        }
        JucedBaseView* view = nullptr;
        try
        {
            const Steinberg::ViewRect rect(0, 0, mRootViewComponent->getWidth(), mRootViewComponent->getHeight());
            view = new JucedBaseView(*this, rect, mEditorBuilder.get(), mRootViewComponent.get(), built);
            // The controller keeps one reference of its own; the host's is the
            // one the view was born with.
            view->addRef();
            if (mPlugView != nullptr)
                mPlugView->release();
            mPlugView = view;
            mRootViewComponent->SetBaseView(view);
            mRootViewComponent->ResizeBaseViewToContent();
        }
        catch (const std::exception& error)
        {
            CLOG("internal", CLog::kError, "exception caught when creating view :", error.what());
        }
        catch (...)
        {
            CLOG("internal", CLog::kError, "non std exception caught when creating view");
        }
        if (view == nullptr)
        {
            CLOG("gui", CLog::kError, "gui not loaded");
            return nullptr;
        }
        return view;
    }
    catch (const std::exception& error)
    {
        CLOG("internal", CLog::kError, "exception caught when creating view :", error.what());
        return nullptr;
    }
}

} // namespace Corvane::WrapperLib

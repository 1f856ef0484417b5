/*
 * Supplies the preset toolbar with a factory for its sound-designer window, from Install until
 * Uninstall.
 */
#include "wrapperlib/src/GUI/SoundDesignerWindowOpener.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerWindow.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/GUI/ControllerParameterDescriptions.h"
#include "wrapperlib/src/VST3/PresetManager.h"

namespace Corvane::WrapperLib
{

std::unique_ptr<JuceCorvaneLib::ToolWindow> SoundDesignerWindowOpener::Make(JuceCorvaneLib::IPresetManager* manager,
                                                                             int width, int height)
{
    // A std::exception from building the window is logged and becomes null here, so the caller
    // must be ready to get no window.
    try
    {
        auto window = std::make_unique<JuceCorvaneLib::SoundDesignManager::SoundDesignerWindow>(
            manager, false, static_cast<float>(width), static_cast<float>(height));
        // The comparison names parameters from the plug-in's descriptor sets.
        auto* plugin = dynamic_cast<PresetManager*>(manager);
        // Either cast can fail: a manager that is no PresetManager, or a controller that is no
        // BaseController, hands over a null controller, and the window is still made.
        window->SetParameterDescriptions(std::make_shared<ControllerParameterDescriptions>(
            plugin != nullptr ? dynamic_cast<BaseController*>(plugin->GetController()) : nullptr));
        return window;
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "No sound-designer window: ", e.what());
        return nullptr;
    }
}

void SoundDesignerWindowOpener::Install()
{
    JuceCorvaneLib::BrowserToolbarPreset::SetSoundDesignerWindowFactory(&SoundDesignerWindowOpener::Make);
}

void SoundDesignerWindowOpener::Uninstall()
{
    // The toolbar's factory is a static setting, so this clears whichever one is set, not just
    // Make.
    JuceCorvaneLib::BrowserToolbarPreset::SetSoundDesignerWindowFactory({});
}

} // namespace Corvane::WrapperLib

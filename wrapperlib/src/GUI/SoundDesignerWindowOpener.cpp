#include "wrapperlib/src/GUI/SoundDesignerWindowOpener.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerWindow.h"

namespace Corvane::WrapperLib
{

std::unique_ptr<JuceCorvaneLib::ToolWindow> SoundDesignerWindowOpener::Make(JuceCorvaneLib::IPresetManager* manager,
                                                                             int width, int height)
{
    try
    {
        return std::make_unique<JuceCorvaneLib::SoundDesignManager::SoundDesignerWindow>(
            manager, false, static_cast<float>(width), static_cast<float>(height));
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
    JuceCorvaneLib::BrowserToolbarPreset::SetSoundDesignerWindowFactory({});
}

} // namespace Corvane::WrapperLib

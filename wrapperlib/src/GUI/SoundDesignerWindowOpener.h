#pragma once

#include <memory>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class ToolWindow;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

/** How the editor's preset toolbar makes its sound-designer window: the
    factory the GUI registration hands to the toolbar. */
class SoundDesignerWindowOpener
{
public:
    /** A window for the preset manager on a display of that size; it stays
        above the host's windows. */
    static std::unique_ptr<JuceCorvaneLib::ToolWindow> Make(JuceCorvaneLib::IPresetManager* presetManager, int width,
                                                            int height);
    /** Gives the toolbar the factory; Uninstall takes it back. */
    static void Install();
    static void Uninstall();

    SoundDesignerWindowOpener() = delete;
};

} // namespace Corvane::WrapperLib

#pragma once

#include "jucecorvanelib/src/debug/ToolWindow.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class BottomInfoBar;
class ContentWindow;
class ParameterDescriptions;
class SoundDesignerModeController;
class Tab;
class ToolbarSoundDesigner;

/** "Sound Design Manager": the desktop window in which sound designers
    validate and repair preset packs. Owns the controller shared by its
    toolbar, tabs and info bar. Message thread. */
class SoundDesignerWindow : public ToolWindow
{
public:
    SoundDesignerWindow(IPresetManager* presetManager, bool notOnTop, float displayWidth, float displayHeight);
    /** Stops a running task before the panels it reports to go. */
    ~SoundDesignerWindow() override;

    /** The window's place on a display of that usable size. */
    static juce::Rectangle<int> DefaultBounds(int width, int height);

    /** The parameter names and value texts the controller's exports use;
        before BuildContent (unset: every parameter unknown). */
    void SetParameterDescriptions(std::shared_ptr<ParameterDescriptions> descriptions)
    {
        parameterDescriptions = std::move(descriptions);
    }
    /** Makes the panels; once, right after construction. */
    void BuildContent();
    void Initialise() override { BuildContent(); }

    SoundDesignerModeController* GetController() const { return controller.get(); }
    Tab* GetTabs() const { return tabs.get(); }
    ToolbarSoundDesigner* GetToolbar() const { return toolbar.get(); }
    BottomInfoBar* GetInfoBar() const { return infoBar.get(); }
    ContentWindow* GetContent() const { return content; }

protected:
    virtual std::unique_ptr<SoundDesignerModeController> CreateController();
    virtual std::unique_ptr<Tab> CreateTabs();
    virtual std::unique_ptr<ToolbarSoundDesigner> CreateToolbar();
    virtual std::unique_ptr<BottomInfoBar> CreateInfoBar();

    IPresetManager* const presetManager;
    std::shared_ptr<ParameterDescriptions> parameterDescriptions;

private:
    std::unique_ptr<SoundDesignerModeController> controller;
    std::unique_ptr<Tab> tabs;
    std::unique_ptr<ToolbarSoundDesigner> toolbar;
    std::unique_ptr<BottomInfoBar> infoBar;
    ContentWindow* content = nullptr; // owned by the window as its content
    bool notOnTop;
    float displayWidth;
    float displayHeight;

    JUCE_DECLARE_NON_COPYABLE(SoundDesignerWindow)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

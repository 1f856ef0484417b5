#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class SoundDesignerModeController;
class TabPresetValidator;
class ToolbarSoundDesigner;

/** The window's tabbed area, tabs on the left: Validation, then the other
    tools unless in validator mode. Keeps the controller's current tab and
    the toolbar's validation button in step with the shown page. */
class Tab : public juce::TabbedComponent
{
public:
    static constexpr int kTabBarDepth = 40;
    static constexpr std::uint32_t kTabColour = 0xFF27272D;

    /** Makes the pages after Validation (absent in validator mode). */
    using ExtraPages = std::function<void(Tab& tab)>;

    Tab(SoundDesignerModeController& controller, ToolbarSoundDesigner& toolbar, float displayWidth,
        float displayHeight, const ExtraPages& extraPages = {});
    ~Tab() override;

    /** Adds a page the tab component deletes. */
    void AddPage(const juce::String& name, juce::Component* page);
    TabPresetValidator& GetValidator() { return *validator; }

    void currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

private:
    SoundDesignerModeController& controller;
    ToolbarSoundDesigner& toolbar;
    TabPresetValidator* validator = nullptr; // a page, owned by the tab component

    JUCE_DECLARE_NON_COPYABLE(Tab)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

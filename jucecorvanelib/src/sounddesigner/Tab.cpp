/*
 * Hosts the tool pages and mirrors the shown page into the controller's currentTab and the
 * toolbar's validation button. Pages are matched by name in currentTabChanged, so a name given to
 * AddPage must agree with the one compared there. The controller and the toolbar are held by
 * reference and must outlive the tabs.
 */
#include "jucecorvanelib/src/sounddesigner/Tab.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"
#include "jucecorvanelib/src/sounddesigner/TabPresetValidator.h"
#include "jucecorvanelib/src/sounddesigner/ToolbarSoundDesigner.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

Tab::Tab(SoundDesignerModeController& owner, ToolbarSoundDesigner& bar, float displayWidth, float displayHeight,
         const ExtraPages& extraPages)
    : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtLeft), controller(owner), toolbar(bar)
{
    // The tab bar takes 40 pixels on the left, so the page gets the rest of the width.
    validator = new TabPresetValidator(controller, displayWidth - kTabBarDepth, displayHeight);
    // The first page added becomes the current one, which calls currentTabChanged during
    // construction; both references are already bound by then.
    AddPage("Validation", validator);
    IPresetManager* manager = controller.GetPresetManager();
    const bool validatorMode = manager != nullptr && manager->IsValidatorMode();
    if (!validatorMode && extraPages)
        extraPages(*this);
    setTabBarDepth(kTabBarDepth);
}

Tab::~Tab()
{
    // The pages go while the controller and the toolbar still exist.
    clearTabs();
}

void Tab::AddPage(const juce::String& name, juce::Component* page)
{
    addTab(name, juce::Colour(kTabColour), page, true);
}

void Tab::currentTabChanged(int, const juce::String& newCurrentTabName)
{
    juce::TextButton& button = toolbar.GetValidateButton();
    if (newCurrentTabName == "Validation")
    {
        controller.currentTab = 0;
        button.setVisible(true);
        if (button.getButtonText() != "Validate/Refresh")
        {
            button.setButtonText("Validate/Refresh");
            button.repaint();
        }
    }
    else if (newCurrentTabName == "Utilities" || newCurrentTabName == "Export")
    {
        // With Validation as 0, these numbers tell observers which page was showing; a name not
        // listed here changes nothing.
        controller.currentTab = newCurrentTabName == "Utilities" ? 1 : 2;
        button.setVisible(false);
    }
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

/*
 * Assembles the window around one shared controller and takes it apart again. The constructor only
 * stores its arguments; BuildContent makes the controller, then the panels that hold references to
 * it, then the content that lays those panels out. The destructor stops the running task and then
 * releases everything in an order that keeps each referenced object alive longer than its users.
 */
#include "jucecorvanelib/src/sounddesigner/SoundDesignerWindow.h"

#include "jucecorvanelib/src/sounddesigner/BottomInfoBar.h"
#include "jucecorvanelib/src/sounddesigner/ContentWindow.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"
#include "jucecorvanelib/src/sounddesigner/Tab.h"
#include "jucecorvanelib/src/sounddesigner/TabExport.h"
#include "jucecorvanelib/src/sounddesigner/TabUtils.h"
#include "jucecorvanelib/src/sounddesigner/ToolbarSoundDesigner.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
/** The controller's instrument: the product's own. */
constexpr int kInstrumentKey = 2;
} // namespace

SoundDesignerWindow::SoundDesignerWindow(IPresetManager* manager, bool keepBelow, float width, float height)
    : ToolWindow("Sound Design Manager"), presetManager(manager), notOnTop(keepBelow), displayWidth(width),
      displayHeight(height)
{
}

SoundDesignerWindow::~SoundDesignerWindow()
{
    // A task reports to the bar until its worker ends: stop it first.
    if (controller != nullptr)
    {
        controller->StopTask();
        controller->SetInfoBar(nullptr);
    }
    // Deletes the ContentWindow, which was built on references to the three panels, so it goes
    // before them. The raw pointer is then cleared because the window owned its target.
    clearContentComponent();
    content = nullptr;
    infoBar.reset();
    // The tabs tell the toolbar about the page shown while their pages go.
    tabs.reset();
    toolbar.reset();
    controller.reset();
}

juce::Rectangle<int> SoundDesignerWindow::DefaultBounds(int w, int h)
{
    // Centred, three eighths of the width and seven eighths of the height: 1600 by 800 gives x
    // 500, y 50, width 600, height 700.
    return {w / 2 - w * 3 / 16, h / 2 - h * 7 / 16, w * 3 / 8, h * 7 / 8};
}

std::unique_ptr<SoundDesignerModeController> SoundDesignerWindow::CreateController()
{
    SoundDesignerModeController::Options options;
    if (parameterDescriptions != nullptr)
        options.descriptions = parameterDescriptions;
    return std::make_unique<SoundDesignerModeController>(presetManager, kInstrumentKey, std::move(options));
}

std::unique_ptr<Tab> SoundDesignerWindow::CreateTabs()
{
    SoundDesignerModeController& owner = *controller;
    const Tab::ExtraPages pages = [&owner](Tab& tab) {
        tab.AddPage("Utilities", new TabUtils(owner));
        tab.AddPage("Export", new TabExport(owner));
    };
    return std::make_unique<Tab>(owner, *toolbar, displayWidth, displayHeight, pages);
}

std::unique_ptr<ToolbarSoundDesigner> SoundDesignerWindow::CreateToolbar()
{
    return std::make_unique<ToolbarSoundDesigner>(*controller);
}

std::unique_ptr<BottomInfoBar> SoundDesignerWindow::CreateInfoBar()
{
    return std::make_unique<BottomInfoBar>(*controller);
}

void SoundDesignerWindow::BuildContent()
{
    // Initialise() comes here too, so a repeated call must leave the existing panels alone.
    if (content != nullptr)
        return;
    // The order matters: each later factory dereferences the controller, and CreateTabs also
    // dereferences the toolbar.
    controller = CreateController();
    toolbar = CreateToolbar();
    infoBar = CreateInfoBar();
    tabs = CreateTabs();
    auto* made = new ContentWindow(*toolbar, *infoBar, *tabs);
    content = made;
    setContentOwned(made, false);
    setAlwaysOnTop(!notOnTop);
    setResizable(true, true);
    setUsingNativeTitleBar(true);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

// The editor's GUI registration gives the preset toolbar its sound-designer
// window: opening it from the toolbar builds the real window on the desktop.
#include "wrapperlib/src/GUI/SoundDesignerWindowOpener.h"

#include "wrapperlib/src/GUI/ControllerParameterDescriptions.h"
#include "wrapperlib/src/VST3/GuiRegistration.h"

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetLoader.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/sounddesigner/ContentWindow.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerWindow.h"
#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace Corvane::WrapperLib
{
namespace
{

// The base receives the loader, and the loader receives this manager's address, before the base is
// constructed. No preset behaviour is added, since the toolbar just needs some manager.
class PlainPresetManager : public JuceCorvaneLib::IPresetManager
{
public:
    PlainPresetManager() : IPresetManager(std::make_unique<JuceCorvaneLib::PresetLoader>(this)) {}
};

TEST(SoundDesignerOpener, TheRegisteredEditorOpensTheWindowFromThePresetToolbar)
{
    // The display is prepared before JUCE's initialiser starts the GUI. The initialiser is
    // declared ahead of the manager and the toolbar, so reverse destruction removes both while
    // JUCE is still running.
    Corvane::Test::PrepareXDisplayForJuce();
    const juce::ScopedJuceInitialiser_GUI gui;
    Corvane::Test::TempFolder resources;
    Resources::GetInstance().SetResourcesFolder(resources.Path());
    PlainPresetManager manager;
    JuceCorvaneLib::BrowserToolbarPreset toolbar("Toolbar", &manager, false, 0, 0);

    // The marker's value plays no part: its address stands for one editor instance, and the same
    // address must be given when unregistering.
    const int marker = 0;
    GuiRegistration::RegisterInstance(&marker);
    toolbar.OpenSoundDesignerWindow();
    auto* window = dynamic_cast<JuceCorvaneLib::SoundDesignManager::SoundDesignerWindow*>(
        toolbar.GetSoundDesignerWindow());
    // An ASSERT rather than an EXPECT, because the checks below dereference the window; a null one
    // ends the test here.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Sound Design Manager");
    EXPECT_NE(window->GetContent(), nullptr) << "the content is built before the window shows";
    ASSERT_NE(window->GetController(), nullptr);
    EXPECT_NE(dynamic_cast<const ControllerParameterDescriptions*>(&window->GetController()->GetDescriptions()), nullptr)
        << "the exports name parameters from the plug-in's descriptor sets";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isAlwaysOnTop());
    const juce::Rectangle<int> display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    EXPECT_EQ(window->getBounds(),
              JuceCorvaneLib::SoundDesignManager::SoundDesignerWindow::DefaultBounds(display.getWidth(),
                                                                                    display.getHeight()));
    // Called directly, as no mouse is simulated. The window pointer is not used after this line.
    window->closeButtonPressed();
    EXPECT_EQ(toolbar.GetSoundDesignerWindow(), nullptr) << "closing forgets the window";

    // With the sole instance of this test unregistered, the same toolbar call that built a window
    // above must leave the pointer null.
    GuiRegistration::UnregisterInstance(&marker);
    toolbar.OpenSoundDesignerWindow();
    EXPECT_EQ(toolbar.GetSoundDesignerWindow(), nullptr) << "the factory goes with the last editor";
}

} // namespace
} // namespace Corvane::WrapperLib

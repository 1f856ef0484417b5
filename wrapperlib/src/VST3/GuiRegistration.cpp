#include "wrapperlib/src/VST3/GuiRegistration.h"

#include "wrapperlib/src/GUI/SoundDesignerWindowOpener.h"
#include "wrapperlib/src/GUI/XWindowAtoms.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/debug/DebugController.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/actions/ActionsParameterControllerGenerator.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kCategory = "gui";

// JUCE's array shrinks its storage when less than half of it is used, never
// below 8 entries.
juce::Array<const void*>& Instances()
{
    static juce::Array<const void*> instances;
    return instances;
}

bool& Prepared()
{
    static bool prepared = false;
    return prepared;
}
} // namespace

void GuiRegistration::RegisterInstance(const void* instance)
{
    auto& instances = Instances();
    if (!instances.isEmpty())
    {
        // A second instance in one process is a normal case.
        CLOG(kCategory, CLog::kInfo, "JUCE already initialized, ", instances.size(), " running.");
    }
    else
    {
        CLOG(kCategory, CLog::kNotice, "JUCE INITIALIZE GUI");
        // Actions bind to parameters through the editor's controllers.
        ActionsParameterControllerGenerator::SetControllerFactory(&JucedUIBuilder::MakeController);
        // The preset toolbar's "Open Sound Design Window " opens the product's window.
        SoundDesignerWindowOpener::Install();
        // The debug window's content, opened from the editor in developer mode.
        JuceCorvaneLib::DeclarativeUI::UIBuilder::SetDebugControllerFactory(
            [](JuceCorvaneLib::IPresetManager* presets, bool openWidgetEditor) -> std::unique_ptr<juce::Component> {
                return std::make_unique<JuceCorvaneLib::Debug::DebugController>(presets, openWidgetEditor);
            });
    }
    instances.add(instance);
}

void GuiRegistration::PrepareForEditor()
{
    if (Prepared())
        return;
    CLOG(kCategory, CLog::kNotice, "Preparing the display for the first editor");
    // Before the desktop opens the display.
    PrepareXWindowAtoms();
    // Setting the default tells every component on the desktop.
    juce::Desktop::getInstance().setDefaultLookAndFeel(&JuceCorvaneLib::ZLookAndFeel::GetInstance());
    Prepared() = true;
}

bool GuiRegistration::IsPreparedForEditor()
{
    return Prepared();
}

void GuiRegistration::UnregisterInstance(const void* instance)
{
    auto& instances = Instances();
    instances.removeFirstMatchingValue(instance);
    if (!instances.isEmpty())
    {
        CLOG(kCategory, CLog::kInfo, "JUCE shutdowned asked, still ", instances.size(), " running.");
        return;
    }
    CLOG(kCategory, CLog::kNotice, "JUCE SHUTDOWN GUI ", instances.size(), " instance");
    SoundDesignerWindowOpener::Uninstall();
    // The first editor made the desktop; it lives until the GUI library
    // shuts down. Without an editor there is none to make now.
    if (Prepared())
        juce::Desktop::getInstance().setDefaultLookAndFeel(nullptr);
    Prepared() = false;
    JuceCorvaneLib::ZLookAndFeel::DestroyInstance();
    JuceCorvaneLib::CorvaneImageManager::DestroyInstance();
}

std::size_t GuiRegistration::GetRegisteredCount()
{
    return static_cast<std::size_t>(Instances().size());
}

} // namespace Corvane::WrapperLib

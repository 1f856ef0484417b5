/*
 * Builds the panel for one modulation destination from its XML node and reports hover to the
 * declarative layer. The hover signal exists only once its name has been requested; until then a
 * hover change emits nothing. Setting up the source editor reference waits for the pass that runs
 * after the GUI is loaded.
 */
#include "jucecorvanelib/src/widgets/modulation/ModulationDragDestComponent.h"

namespace Corvane::JuceCorvaneLib
{

ModulationDragDestComponent::ModulationDragDestComponent(const std::string& name, XmlNode& node,
                                                         DeclarativeUI::UIBuilder& builder)
    : SmartComponent(name), ModulationDragDest(this, node, builder)
{
}

std::unique_ptr<ModulationDragDestComponent> ModulationDragDestComponent::Create(XmlNode& node,
                                                                                 const std::string& name,
                                                                                 DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<ModulationDragDestComponent>(name, node, builder);
}

void ModulationDragDestComponent::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    InitSourceEditorRef();
}

bool ModulationDragDestComponent::TryRegisterSignal(const std::string& name)
{
    if (name == "MouseIsOverGroup")
    {
        if (mMouseIsOverGroup == nullptr)
        {
            // Made once: RegisterSignal gets a raw pointer, so a second request must keep this
            // object and its connections.
            mMouseIsOverGroup = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal("MouseIsOverGroup", mMouseIsOverGroup.get());
        }
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

void ModulationDragDestComponent::OnHoverChanged(bool over)
{
    if (mMouseIsOverGroup != nullptr)
        (*mMouseIsOverGroup)(over ? 1 : 0);
}

} // namespace Corvane::JuceCorvaneLib

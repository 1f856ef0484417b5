/*
 * Links a drag area with the modulation sources inside it. Once the children are loaded, the whole
 * component tree below is walked and each drag source is given a pointer to this container; when a
 * drag ends, the source it came from is told.
 */
#include "jucecorvanelib/src/widgets/modulation/DraggableModulationContainer.h"

#include "jucecorvanelib/src/widgets/modulation/IDragSource.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragSource.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
void RecordContainer(juce::Component& component, DraggableModulationContainer& container)
{
    for (juce::Component* child : component.getChildren())
    {
        if (auto* source = dynamic_cast<ModulationDragSource*>(child))
            source->SetContainer(&container);
        // Recursion continues below drag sources too, so nesting depth does not matter.
        RecordContainer(*child, container);
    }
}
} // namespace

DraggableModulationContainer::DraggableModulationContainer(const std::string& name) : SmartComponent(name)
{
    RegisterSignal("FocusedSrc", &mFocusedSrc);
}

std::unique_ptr<DraggableModulationContainer> DraggableModulationContainer::Create(XmlNode&, const std::string& name,
                                                                                   DeclarativeUI::UIBuilder&)
{
    return std::make_unique<DraggableModulationContainer>(name);
}

void DraggableModulationContainer::UpdateAfterChildrenLoading()
{
    RecordContainer(*this, *this);
}

void DraggableModulationContainer::dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details)
{
    // The source component may have been deleted during the drag; the cast then yields null and
    // nobody is notified.
    if (auto* source = dynamic_cast<IDragSource*>(details.sourceComponent.get()))
        source->DragEnded();
}

} // namespace Corvane::JuceCorvaneLib

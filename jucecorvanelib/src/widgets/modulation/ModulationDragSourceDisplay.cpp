/*
 * Forwards the drag source questions asked of the dragged picture to the button that owns it, so
 * both give the same answers. The owner sets itself during loading; before that, calls have
 * harmless defaults.
 */
#include "jucecorvanelib/src/widgets/modulation/ModulationDragSourceDisplay.h"

#include "jucecorvanelib/src/widgets/modulation/ModulationDragSource.h"

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<ModulationDragSourceDisplay> ModulationDragSourceDisplay::Create(XmlNode&, const std::string& name,
                                                                                 DeclarativeUI::UIBuilder&)
{
    return std::make_unique<ModulationDragSourceDisplay>(name);
}

void ModulationDragSourceDisplay::DragEnded()
{
    if (mOwner != nullptr)
        mOwner->DragEnded();
}

std::uint8_t ModulationDragSourceDisplay::GetSourceIndex() const
{
    // 0 is also a valid source index, so it does not reveal a missing owner.
    return mOwner != nullptr ? mOwner->GetSourceIndex() : 0;
}

bool ModulationDragSourceDisplay::IsDraggedOver(const juce::Component& component) const
{
    return mOwner != nullptr && mOwner->IsDraggedOver(component);
}

} // namespace Corvane::JuceCorvaneLib

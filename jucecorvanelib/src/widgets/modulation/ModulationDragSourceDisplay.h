#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/modulation/IDragSource.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

class ModulationDragSource;

/** The picture a drag source drags ("modulation_drag_source_display"); it
    answers as a drag source for its owner. GUI thread only. */
class ModulationDragSourceDisplay : public DeclarativeUI::SmartComponent, public IDragSource
{
public:
    using SmartComponent::SmartComponent;
    static std::unique_ptr<ModulationDragSourceDisplay> Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder);

    void DragEnded() override;
    std::uint8_t GetSourceIndex() const override;
    bool IsDraggedOver(const juce::Component& component) const override;

    void SetOwner(ModulationDragSource* owner) { mOwner = owner; }
    ModulationDragSource* GetOwner() const { return mOwner; }

private:
    ModulationDragSource* mOwner = nullptr;
};

} // namespace Corvane::JuceCorvaneLib

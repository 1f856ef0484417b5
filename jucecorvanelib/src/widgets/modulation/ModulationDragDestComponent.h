#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragDest.h"

#include <boost/signals2/signal.hpp>

#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** A panel standing for one modulation destination ("modulation_drag_dest"):
    it takes dropped sources and opens the source editor of its destination
    while hovered. Signal "MouseIsOverGroup" (1 entering, 0 leaving).
    GUI thread only. */
class ModulationDragDestComponent : public DeclarativeUI::SmartComponent, public ModulationDragDest
{
public:
    ModulationDragDestComponent(const std::string& name, XmlNode& node, DeclarativeUI::UIBuilder& builder);
    static std::unique_ptr<ModulationDragDestComponent> Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder);

    void InitAfterAllGUILoaded() override;
    bool TryRegisterSignal(const std::string& name) override;
    /** The mouse group, or the pointer on the panel itself. */
    bool IsHovered() const override { return IsGroupHovered() || SmartComponent::IsHovered(); }

private:
    void OnHoverChanged(bool over) override;

    std::unique_ptr<boost::signals2::signal<void(int)>> mMouseIsOverGroup;
};

} // namespace Corvane::JuceCorvaneLib

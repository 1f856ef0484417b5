// The tutorial widgets' rows of the builder's widget factory.
#include "jucecorvanelib/src/Tutorials/TutorialTags.h"

#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoTextDisplay.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void RegisterTutorialTags(TagRegistry<WidgetCreator>& registry)
{
    // The tutorial widgets read their style elements themselves.
    registry.Register("tuto_text_display", [](XmlNode& node, const std::string& name, UIBuilder& builder,
                                              bool& buildChildren) {
        buildChildren = false;
        return std::unique_ptr<SmartComponent>(TutoTextDisplay::Create(node, name, builder));
    });
    registry.Register("tuto-list", [](XmlNode& node, const std::string& name, UIBuilder& builder,
                                      bool& buildChildren) {
        buildChildren = false;
        return std::unique_ptr<SmartComponent>(TutoListComponent::Create(node, name, builder));
    });
    registry.Register("tuto_focus_component", [](XmlNode& node, const std::string& name, UIBuilder& builder,
                                                 bool&) {
        return std::unique_ptr<SmartComponent>(TutoFocusComponent::Create(node, name, builder));
    });
    // The builder keeps the last zone overlay for the tutorial editor.
    registry.Register("tuto_zones_selection", [](XmlNode& node, const std::string& name, UIBuilder& builder,
                                                 bool&) {
        std::unique_ptr<TutoZoneSelection> overlay = TutoZoneSelection::Create(node, name, builder);
        builder.tutorialZoneSelection = overlay.get();
        return std::unique_ptr<SmartComponent>(std::move(overlay));
    });
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

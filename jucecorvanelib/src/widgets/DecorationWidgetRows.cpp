/*
 * Fills the registry that maps XML tag names to the functions creating the decorating widgets.
 * Widgets whose static Create is enough are registered through WidgetRow; the others get a lambda
 * that does extra work, such as setting attributes or recording the new widget in the builder,
 * before handing over ownership.
 */
#include "jucecorvanelib/src/widgets/DecorationWidgetRows.h"

#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/CustomShapedComponent.h"
#include "jucecorvanelib/src/widgets/Glower.h"
#include "jucecorvanelib/src/widgets/HighlightContainer.h"
#include "jucecorvanelib/src/widgets/HighlightMenu.h"
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"
#include "jucecorvanelib/src/widgets/Shadower.h"
#include "jucecorvanelib/src/widgets/WidgetNames.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"
#include "jucecorvanelib/src/widgets/WindowResizerButton.h"
#include "jucecorvanelib/src/widgets/WindowResizerButtonControlled.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterDecorationWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("shadower", WidgetRow(&Shadower::Create));
    // The glow settings are read here and applied to the finished object, because the constructor
    // takes just the name.
    registry.Register("glower", [](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
        DeclarativeUI::SShared& context = builder.GetContext();
        const XmlNode* style = context.GetStyledNode(&node);
        // Both attributes are looked up with the element and its style, so a shared style can
        // supply the glow.
        const auto thickness = static_cast<float>(XMLUtils::GetComputedAttribute(
            WidgetNames::Glower::kGlowThickness, &node, style, context.GetDoubleConstants(), {}, 1e9));
        const juce::Colour colour =
            ZColour::GetRequiredColourAttribute(WidgetNames::Glower::kGlowColor, &node, style, context, {});
        auto glower = std::make_unique<Glower>(name);
        glower->SetGlow(thickness, colour);
        return std::unique_ptr<DeclarativeUI::SmartComponent>(std::move(glower));
    });
    registry.Register("custom-shaped-component", WidgetRow(&CustomShapedComponent::Create));
    registry.Register("windowresizerbutton",
                      [](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
                          auto button = WindowResizerButton::Create(node, name, builder);
                          // The builder keeps a plain pointer next to the owning one that is
                          // returned. It must be taken before the move below, which leaves button
                          // null, and it is valid only as long as the widget lives.
                          builder.windowResizerButtons.push_back(button.get());
                          return std::unique_ptr<DeclarativeUI::SmartComponent>(std::move(button));
                      });
    // Controlled resizers go into the same builder list as the plain ones, so code walking that
    // list meets both kinds.
    registry.Register("windowresizerbuttoncontrolled",
                      [](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
                          auto button = WindowResizerButtonControlled::Create(node, name, builder);
                          builder.windowResizerButtons.push_back(button.get());
                          // The widget is returned through a pointer to its base class, the common
                          // type the lambdas here share; ownership passes to the caller.
                          return std::unique_ptr<DeclarativeUI::SmartComponent>(std::move(button));
                      });
    registry.Register("highlightmenu", WidgetRow(&HighlightMenu::Create));
    registry.Register("highlightcontainer", WidgetRow(&HighlightContainer::Create));
    registry.Register("highlight_overlay", WidgetRow(&HighlightOverlay::Create));
}

} // namespace Corvane::JuceCorvaneLib

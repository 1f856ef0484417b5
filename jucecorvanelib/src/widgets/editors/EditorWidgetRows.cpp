/*
 * Connects element names to the functions that build the editor widgets. Each row hands the node,
 * name and builder on to one creator and returns the widget it makes, so the rows hold no state
 * and do no parsing themselves. Nothing is built here: a creator runs only when its row is called.
 */
#include "jucecorvanelib/src/widgets/editors/EditorWidgetRows.h"

#include "jucecorvanelib/src/widgets/editors/CopyIcon.h"
#include "jucecorvanelib/src/widgets/editors/CurveEditor.h"
#include "jucecorvanelib/src/widgets/editors/FreeZerodRollCreators.h"
#include "jucecorvanelib/src/widgets/editors/PartialSelector.h"
#include "jucecorvanelib/src/widgets/editors/ResizableCornerComponent.h"
#include "jucecorvanelib/src/widgets/editors/ScaleCornerComponent.h"
#include "jucecorvanelib/src/widgets/editors/Scales.h"
#include "jucecorvanelib/src/widgets/editors/TranceGateSequencerEditor.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::UIBuilder;

// The lambdas capture nothing, so the rows do not depend on anything local to this call. None of
// them uses the bool reference that the creator signature passes, which is why it is unnamed.
void RegisterEditorWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("freepianoroll", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return FreeZerodRollCreators::CreateRoll(node, name, builder);
    });
    registry.Register("freevelocityroll", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return FreeZerodRollCreators::CreateVelocityRoll(node, name, builder);
    });
    registry.Register("freepianoroll-rangedisplay",
                      [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                          return FreeZerodRollCreators::CreateRangeDisplay(node, name, builder);
                      });
    registry.Register("scales", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        // The explicit conversion turns the creator's result into an owning pointer to the common
        // base type, and ownership passes to the caller.
        return std::unique_ptr<SmartComponent>(Scales::Create(node, name, builder));
    });
    registry.Register("scalecornercomponent", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(ScaleCornerComponent::Create(node, name, builder));
    });
    registry.Register("resizablecornercomponent",
                      [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                          return std::unique_ptr<SmartComponent>(ResizableCornerComponent::Create(node, name, builder));
                      });
    registry.Register("trance-gate-sequencer-editor",
                      [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                          return std::unique_ptr<SmartComponent>(TranceGateSequencerEditor::Create(node, name, builder));
                      });
    // CurveEditor::Create can throw CException; the row does not catch it, so it reaches whoever
    // asked for the widget.
    registry.Register("curve-editor", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(CurveEditor::Create(node, name, builder));
    });
    // The icon's attributes are read in CopyIcon::Create, so a new attribute needs no change to
    // this row.
    registry.Register("copyicon", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(CopyIcon::Create(node, name, builder));
    });
    registry.Register("partialselector", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(PartialSelector::Create(node, name, builder));
    });
}

} // namespace Corvane::JuceCorvaneLib

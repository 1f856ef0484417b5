/*
 * Fills the registry that maps UI tags to widget creators with nine rows, one for each modulation
 * widget. Each row pairs a tag with the Create function of its class, wrapped by WidgetRow into
 * the WidgetCreator the registry holds. Nothing is built here: a Create function can only run
 * later, through the registry.
 */
#include "jucecorvanelib/src/widgets/modulation/ModulationWidgetRows.h"

#include "jucecorvanelib/src/widgets/WidgetRow.h"
#include "jucecorvanelib/src/widgets/modulation/DestinationEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/modulation/DestinationEditorWithSlots.h"
#include "jucecorvanelib/src/widgets/modulation/DraggableModulationContainer.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragDestComponent.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragSource.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragTarget.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragSourceDisplay.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithSlots.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterModulationWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("source-editor-with-slots", WidgetRow(&SourceEditorWithSlots::Create));
    registry.Register("source-editor-with-matrix", WidgetRow(&SourceEditorWithMatrix::Create));
    // The tags mix hyphens and underscores, and the literal is the key, so "modulation_drag_dest"
    // and "modulation-drag-target" must keep exactly this spelling in code and layouts alike.
    registry.Register("draggable_modulation_container", WidgetRow(&DraggableModulationContainer::Create));
    registry.Register("modulation_drag_source", WidgetRow(&ModulationDragSource::Create));
    registry.Register("modulation_drag_source_display", WidgetRow(&ModulationDragSourceDisplay::Create));
    registry.Register("modulation_drag_dest", WidgetRow(&ModulationDragDestComponent::Create));
    // The destination editors come in the same two variants as the source editors, one for slots
    // and one for a matrix, each with its own class.
    registry.Register("destination-editor-with-slots", WidgetRow(&DestinationEditorWithSlots::Create));
    registry.Register("destination-editor-with-matrix", WidgetRow(&DestinationEditorWithMatrix::Create));
    registry.Register("modulation-drag-target", WidgetRow(&ModulationDragTarget::Create));
}

} // namespace Corvane::JuceCorvaneLib

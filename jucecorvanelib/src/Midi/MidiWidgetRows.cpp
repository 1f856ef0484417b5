/*
 * Adds the MIDI widgets to the caller's registry, pairing each tag string with a Create function
 * wrapped by WidgetRow.
 */
#include "jucecorvanelib/src/Midi/MidiWidgetRows.h"

#include "jucecorvanelib/src/Midi/CorvaneToolbarMidiConfig.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentResultList.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentResultListHeader.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterMidiWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    // The tag strings are the keys, so changing one here means changing the layouts that use it.
    registry.Register("midiassignmentresultlist", WidgetRow(&MidiAssignmentResultList::Create));
    registry.Register("midiassignmentresultlistheader", WidgetRow(&MidiAssignmentResultListHeader::Create));
    registry.Register("toolbar_midiconfig", WidgetRow(&CorvaneToolbarMidiConfig::Create));
}

} // namespace Corvane::JuceCorvaneLib

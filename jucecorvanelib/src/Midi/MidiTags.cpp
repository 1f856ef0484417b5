// The MIDI assignment widgets' registration with the builder.
#include "jucecorvanelib/src/Midi/MidiTags.h"

#include "jucecorvanelib/src/Midi/MidiWidgetRows.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void RegisterMidiTags(TagRegistry<WidgetCreator>& registry)
{
    RegisterMidiWidgetRows(registry);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

/*
 * Appends notes to the fixed array, turning them away once it is full.
 */
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeNoteList.h"

namespace Corvane::JuceCorvaneLib
{

bool FreeNoteList::Append(const FreeNote& note)
{
    if (IsFull())
        return false;
    notes[count++] = note;
    return true;
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Turns one row of the list into the text of its columns: a dash for an unset channel or
 * controller, and an empty string for columns 3 and 4.
 */
#include "jucecorvanelib/src/Midi/MidiAssignmentRow.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

std::string MidiAssignmentRow::GetCellText(int column) const
{
    switch (column)
    {
    case 0:
        // Channels are stored from 0 and shown from 1: stored 9 reads "10".
        return channel == -1 ? "-" : std::to_string(channel + 1);
    case 1:
        // The controller box shows the number.
        return controller == -1 ? "-" : "";
    case 2:
        return parameter != nullptr ? parameter->GetTitle() : "";
    case 3:
    case 4:
        return {};
    default:
        CORVANE_THROW("Out of bound column index in MidiAssignmentResultList");
    }
}

} // namespace Corvane::JuceCorvaneLib

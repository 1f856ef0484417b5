// Taking over the notes of an imported file: fitted into the rows shown by
// whole octaves, what still lies outside dropped, then one write.
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollModel.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

void FreeZerodRollModel::ReplaceWithImported(const FreeNoteList& imported)
{
    mWorkingInUse = false;
    mMain = imported;
    mDrag = mSelection;
    SortAndShorten(0);
    mHoveredNote = -1;

    // An empty list keeps lowest at 128 and highest at 0, so neither branch below finds a shift.
    int lowest = 128;
    int highest = 0;
    for (const FreeNote& note : mMain)
    {
        lowest = std::min<int>(lowest, note.chosenPitch);
        highest = std::max<int>(highest, note.chosenPitch);
    }
    const int bottom = mLowestNote;
    const int top = mLowestNote + mRows;
    int shift = 0;
    // Shifts up by whole octaves, only until the lowest note is in view. With bottom 48, top 72
    // and notes from 40 to 50, one step gives 52 to 62 and stops.
    if (lowest < bottom && highest <= top)
    {
        while (highest + shift + 12 < top)
        {
            shift += 12;
            if (lowest + shift >= bottom)
                break;
        }
    }
    else if (lowest >= bottom && highest >= top)
    {
        // The mirror case, downwards: with the same rows, notes from 62 to 75 drop once to 50 to
        // 63. No step is taken that would push the lowest note under the bottom row.
        int high = highest;
        while (lowest + (high - highest) - 12 >= bottom)
        {
            high -= 12;
            shift -= 12;
            if (high < top)
                break;
        }
    }
    // Like a transpose: all notes move or none does.
    const bool fits = std::all_of(mMain.begin(), mMain.end(), [&](const FreeNote& note) {
        return note.chosenPitch + shift >= bottom && note.chosenPitch + shift < top;
    });
    if (shift != 0 && fits)
        for (FreeNote& note : mMain)
        {
            // Both pitches move together, so a difference between them survives the shift.
            note.pitch = static_cast<std::uint8_t>(std::clamp(note.pitch + shift, 0, 128));
            note.chosenPitch = static_cast<std::uint8_t>(note.chosenPitch + shift);
        }

    std::uint32_t removed = 0;
    for (std::size_t i = 0; i < mMain.count; ++i)
        if (mMain[i].chosenPitch < bottom || mMain[i].chosenPitch >= top)
        {
            MarkRemoved(mMain, i);
            ++removed;
        }
    SortAndShorten(removed);
    // Snapping comes after the removal, so it runs over the remaining notes only.
    for (std::size_t i = 0; i < mMain.count; ++i)
        SnapNoteToScale(mMain, i);
    WriteNotes(mMain);
}

} // namespace Corvane::JuceCorvaneLib

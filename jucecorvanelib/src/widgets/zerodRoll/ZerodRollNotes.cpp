// ZerodRoll: the operations that change notes, track lengths, note values
// and the selection of the local model. Writing back is the caller's.
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRoll.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
} // namespace

// Counts the notes that start in this step, not those held over from an earlier one: a note is
// stored as its length in steps in its first cell, and the cells it runs over hold 0.
int ZerodRoll::CountNotesInStep(int step) const
{
    int count = 0;
    for (std::uint32_t r = 0; r < mRows; ++r)
        if (mNotes.At(r, GridIndex(step)) > 0.0f)
            ++count;
    return count;
}

// The edit selection follows the note only if it sat on the hovered cell, so the comparison has to
// come before mHovered is overwritten.
void ZerodRoll::UpdateHoveredAfterMove(int row, int newStep)
{
    if (mHovered == mEditSelected)
        mEditSelected = {row, newStep};
    mHovered = {row, newStep};
}

// Returns false for a cell off the grid or a full column. A cell that a note already covers counts
// as success and changes nothing.
bool ZerodRoll::AddNote(int row, int step)
{
    if (row < 0 || step < 0 || row >= static_cast<int>(mRows) || step >= static_cast<int>(mSteps))
        return false;
    if (FindNoteStart(row, step) != -1)
        return true;
    float keptParam2 = settings.param2Default;
    if (!settings.freeDraw)
    {
        // The limit applies only when it is smaller than the number of rows; otherwise the rows
        // themselves bound the count.
        if (settings.maxStepsPerColumn < static_cast<int>(mRows) && CountNotesInStep(step) >= settings.maxStepsPerColumn)
            return false;
    }
    else
    {
        // Free draw holds one note per column, so the old one is cleared here instead of being
        // checked against the limit. Its second parameter is read first and passes to the new
        // note.
        for (std::uint32_t r = 0; r < mRows; ++r)
            if (mNotes.At(r, GridIndex(step)) > 0.0f)
            {
                if (IsBound(kParam2State))
                    keptParam2 = mParam2.At(r, GridIndex(step));
                mNotes.At(r, GridIndex(step)) = 0.0f;
            }
    }
    mNotes.At(GridIndex(row), GridIndex(step)) = 1.0f;
    if (IsBound(kParam1State))
    {
        const int maxNote = GetMaxNoteValue();
        // In free draw the row gives the value: with a maximum of 128, row 32 gives 0.25. A
        // maximum of 0 gives 0 and avoids the division.
        mParam1.At(GridIndex(row), GridIndex(step)) = settings.freeDraw ? (maxNote == 0 ? 0.0f : static_cast<float>(row) / static_cast<float>(maxNote))
                                                        : settings.param1Default;
    }
    // With resetParam2 off, the cell keeps the value it already held.
    if (IsBound(kParam2State) && settings.resetParam2)
        mParam2.At(GridIndex(row), GridIndex(step)) = keptParam2;
    mCurrentLength = 1.0f;
    mLengthAtPress = 1.0f;
    return true;
}

// Any cell of the note will do, because its start is looked up first. Where there is no note the
// grids stay as they are, but the selection part still runs and the result is true.
bool ZerodRoll::RemoveNote(int row, int step, bool updateSelection)
{
    if (row < 0 || step < 0 || row >= static_cast<int>(mRows) || step >= static_cast<int>(mSteps))
        return false;
    const int c = FindNoteStart(row, step);
    if (c != -1)
    {
        // With step edit off the note itself stays and only its parameters return to their
        // defaults.
        if (settings.enableStepEdit)
            mNotes.At(GridIndex(row), GridIndex(c)) = 0.0f;
        if (IsBound(kParam1State))
            mParam1.At(GridIndex(row), GridIndex(c)) = settings.param1Default;
        if (IsBound(kParam2State) && settings.resetParam2)
        {
            mParam2.At(GridIndex(row), GridIndex(c)) = settings.param2Default;
            if (settings.freeDraw)
                for (std::uint32_t r = 0; r < mRows; ++r)
                    mParam2.At(r, GridIndex(c)) = settings.param2Default;
        }
    }
    if (!updateSelection)
        return true;
    if (settings.multiSelect && !mSelection.empty())
    {
        // The selection lists notes by their start cell, hence c and not step. The other selected
        // notes and the gesture state are kept.
        const Cell removed{row, c};
        mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), removed), mSelection.end());
        return true;
    }
    ClearGestureState();
    return true;
}

// Moves the start while the end stays in place, so the length changes by the distance moved. True
// means the request was handled, not that the note moved: a full column or a start dragged past
// the end also gives true.
bool ZerodRoll::MoveNoteStart(int row, int step, int newStep)
{
    if (row < 0 || step < 0 || newStep < 0 || row >= static_cast<int>(mRows) || step >= static_cast<int>(mSteps) ||
        newStep >= static_cast<int>(mSteps) || step == newStep || FindNoteStart(row, step) == -1)
        return false;
    if (settings.maxStepsPerColumn < static_cast<int>(mRows) && CountNotesInStep(newStep) >= settings.maxStepsPerColumn)
    {
        // The target column is full: the drag falls back to the length it had when the button went
        // down.
        mCurrentLength = mLengthAtPress;
        mStepDelta = 0;
        mEndDelta = 0.0f;
        return true;
    }
    const auto clearCell = [this, row](int s) {
        mNotes.At(GridIndex(row), GridIndex(s)) = 0.0f;
        if (IsBound(kParam1State))
            mParam1.At(GridIndex(row), GridIndex(s)) = settings.param1Default;
        if (IsBound(kParam2State))
            mParam2.At(GridIndex(row), GridIndex(s)) = settings.param2Default;
    };
    const auto copyValues = [this, row](int from, int to) {
        if (IsBound(kParam1State))
            mParam1.At(GridIndex(row), GridIndex(to)) = mParam1.At(GridIndex(row), GridIndex(from));
        if (IsBound(kParam2State))
            mParam2.At(GridIndex(row), GridIndex(to)) = mParam2.At(GridIndex(row), GridIndex(from));
    };
    if (newStep > step)
    {
        const int k = newStep - step;
        // A length of 4 at step 2 moved to step 3 leaves 4 - 1 = 3, so step 5 is still the last
        // one covered.
        const float length = mNotes.At(GridIndex(row), GridIndex(step)) - static_cast<float>(k);
        if (!(length > 0.0f))
            return true;
        mNotes.At(GridIndex(row), GridIndex(newStep)) = length;
        // The values must be copied before the loop below, which resets the old start to the
        // defaults.
        copyValues(step, newStep);
        for (int s = step; s <= step + k - 1; ++s)
            clearCell(s);
    }
    else
    {
        const int k = step - newStep;
        const int g = FindNoteStart(row, newStep);
        // An earlier note that reaches into the new start is cut to end there: one starting at
        // step 0 gets length 2 when newStep is 2.
        if (g != -1 && g < newStep)
            mNotes.At(GridIndex(row), GridIndex(g)) = static_cast<float>(newStep - g);
        const float length = static_cast<float>(k) + mNotes.At(GridIndex(row), GridIndex(step));
        if (!(length > 0.0f))
            return true;
        mNotes.At(GridIndex(row), GridIndex(newStep)) = length;
        copyValues(step, newStep);
        // Clears the old start and also removes notes that began between it and the new one, since
        // the longer note now covers them.
        for (int s = newStep + 1; s <= step; ++s)
            clearCell(s);
    }
    UpdateHoveredAfterMove(row, newStep);
    return true;
}

// Here end is the last step covered, inclusive: start 2 and end 4 give length 3. Notes starting
// inside the new span are removed, and end may not lie before start, so the length is at least 1.
bool ZerodRoll::SetNoteEnd(int row, int start, int end)
{
    if (row < 0 || start < 0 || row >= static_cast<int>(mRows) || start >= static_cast<int>(mSteps) ||
        end >= static_cast<int>(mSteps) || end < start || FindNoteStart(row, start) == -1)
        return false;
    for (int s = start + 1; s <= end; ++s)
    {
        mNotes.At(GridIndex(row), GridIndex(s)) = 0.0f;
        if (IsBound(kParam1State))
            mParam1.At(GridIndex(row), GridIndex(s)) = settings.param1Default;
        if (IsBound(kParam2State))
            mParam2.At(GridIndex(row), GridIndex(s)) = settings.param2Default;
    }
    mNotes.At(GridIndex(row), GridIndex(start)) = static_cast<float>(end - start + 1);
    return true;
}

// As SetNoteEnd, but with a fractional end: start 2 and endPosition 3.5 give length 2.5. The lower
// bound of start - 0.5 keeps the length at half a step or more.
bool ZerodRoll::SetNoteEndFraction(int row, int start, float endPosition)
{
    // Written as a negated "less than" so that a NaN position is rejected too.
    if (row < 0 || start < 0 || row >= static_cast<int>(mRows) || start >= static_cast<int>(mSteps) ||
        !(endPosition < static_cast<float>(mSteps)) || endPosition < static_cast<float>(start) - 0.5f ||
        FindNoteStart(row, start) == -1)
        return false;
    // The note ends with the row: an end past the last step's start is cut there.
    const float last = static_cast<float>(mSteps - 1);
    endPosition = std::min(endPosition, last);
    // Rounded up so that a step covered only in part is cleared as well: 3.5 clears steps 3 and 4.
    // The cut above keeps this index inside the row.
    const int e = static_cast<int>(std::ceil(endPosition));
    for (int s = start + 1; s <= e; ++s)
    {
        mNotes.At(GridIndex(row), GridIndex(s)) = 0.0f;
        if (IsBound(kParam1State))
            mParam1.At(GridIndex(row), GridIndex(s)) = settings.param1Default;
        if (IsBound(kParam2State))
            mParam2.At(GridIndex(row), GridIndex(s)) = settings.param2Default;
    }
    mNotes.At(GridIndex(row), GridIndex(start)) = endPosition - static_cast<float>(start) + 1.0f;
    return true;
}

// Moves or copies a note to another cell. A length of 0 keeps the stored length; another value
// replaces it. A full target column, a missing note or a note that would not fit changes no note,
// yet returns true.
bool ZerodRoll::MoveNote(int row, int step, int newRow, int newStep, bool copy, float length)
{
    if (row < 0 || newRow < 0 || step < 0 || newStep < 0 || row >= static_cast<int>(mRows) ||
        newRow >= static_cast<int>(mRows) || step >= static_cast<int>(mSteps) ||
        newStep >= static_cast<int>(mSteps) || (row == newRow && step == newStep))
        return false;
    if (settings.maxStepsPerColumn < static_cast<int>(mRows))
    {
        // Within one column the moved note is already in the count and must not block itself.
        const int n = CountNotesInStep(newStep) - (step == newStep ? 1 : 0);
        if (n >= settings.maxStepsPerColumn)
        {
            mStepDelta = 0;
            mEndDelta = 0.0f;
            return true;
        }
    }
    const int start = FindNoteStart(row, step);
    if (start == -1)
        return true;
    const float value = length != 0.0f ? length : mNotes.At(GridIndex(row), GridIndex(start));
    const int e = static_cast<int>(std::ceil(value));
    // The whole note has to fit: with 16 steps, length 2.5 takes three cells, so step 13 is the
    // last possible start.
    if (newStep + e - 1 > static_cast<int>(mSteps) - 1)
        return true;
    const int covering = FindNoteStart(newRow, newStep);
    // A note covering the target is cut to end there; one starting exactly there gets 0 and is
    // then overwritten. The moved note is exempt when it is dragged within its own span, because
    // its length is still to be read.
    if (covering != -1 && (covering != step || newRow != row))
        mNotes.At(GridIndex(newRow), GridIndex(covering)) = static_cast<float>(newStep - covering);
    // Both values are read before anything is written, as the target span may overlap the source
    // cell.
    const float p1 = IsBound(kParam1State) ? mParam1.At(GridIndex(row), GridIndex(step)) : 0.0f;
    const float p2 = IsBound(kParam2State) ? mParam2.At(GridIndex(row), GridIndex(step)) : 0.0f;
    mNotes.At(GridIndex(newRow), GridIndex(newStep)) = length != 0.0f ? length : mNotes.At(GridIndex(row), GridIndex(step));
    if (!copy)
        mNotes.At(GridIndex(row), GridIndex(step)) = 0.0f;
    // Each cell the note covers gets its parameters, not just the start.
    for (int s = newStep; s <= newStep + e - 1; ++s)
    {
        if (IsBound(kParam1State))
            mParam1.At(GridIndex(newRow), GridIndex(s)) = p1;
        if (IsBound(kParam2State))
            mParam2.At(GridIndex(newRow), GridIndex(s)) = p2;
    }
    for (int s = newStep + 1; s <= newStep + e - 1; ++s)
        mNotes.At(GridIndex(newRow), GridIndex(s)) = 0.0f;
    UpdateHoveredAfterMove(newRow, newStep);
    return true;
}

bool ZerodRoll::SetTrackLength(int row, float length)
{
    if (row < 0 || row >= static_cast<int>(mRows) || length > static_cast<float>(mSteps))
        return false;
    // Without polyrhythm the tracks share one length, so the row only has to be valid and does not
    // choose a track.
    if (mPolyrhythm)
        mTrackLengths[GridIndex(row)] = length;
    else
        std::fill(mTrackLengths.begin(), mTrackLengths.end(), length);
    CLog::GetInstance().Log("gui", CLog::kDebug, "[ZerodRoll Row ", row, "]: Moving Track Length to ", length);
    return true;
}

namespace
{
// Sets the note's cells to the drag's base value plus delta, limited to 0..1. The step must be the
// note's start: elsewhere the stored length is 0 and no cell is written.
bool AdjustCells(NoteGrid& grid, const NoteGrid& notes, std::uint32_t steps, int row, int step, float& base,
                 float delta)
{
    // A base of -1 means the drag has just begun. Later deltas count from this captured value, not
    // from the last result: from 0.5, deltas of 0.1 and then 0.2 end at 0.7.
    if (base == -1.0f)
        base = grid.At(GridIndex(row), GridIndex(step));
    const float v = std::min(std::max(base + delta, 0.0f), 1.0f);
    const int n = static_cast<int>(notes.At(GridIndex(row), GridIndex(step)));
    // Only the row's own cells, however long the stored length.
    const int last = std::min(step + n, static_cast<int>(steps));
    for (int s = step; s < last; ++s)
        grid.At(GridIndex(row), GridIndex(s)) = v;
    return true;
}
} // namespace

// Returns false if the first parameter has no grid. The drag base lives in a member, so it lasts
// across calls until it is set back to -1.
bool ZerodRoll::AdjustNoteParam(int row, int step, float delta)
{
    if (row < 0 || step < 0 || row >= static_cast<int>(mRows) || step >= static_cast<int>(mSteps) || mParam1.Empty())
        return false;
    AdjustCells(mParam1, mNotes, mSteps, row, step, mParam1DragBase, delta);
    Repaint();
    return true;
}

// Uses a drag base of its own, so a drag on one parameter does not disturb the other's starting
// value.
bool ZerodRoll::AdjustNoteParam2(int row, int step, float delta)
{
    if (row < 0 || step < 0 || row >= static_cast<int>(mRows) || step >= static_cast<int>(mSteps) || mParam2.Empty())
        return false;
    AdjustCells(mParam2, mNotes, mSteps, row, step, mParam2DragBase, delta);
    Repaint();
    return true;
}

// Replaces the selection with the notes touching the rectangle, including those that start to the
// left of it. A width or height of 0 leaves the selection empty.
void ZerodRoll::SelectNotesInRect(int step, int row, int width, int height)
{
    mLengthAtPress = mCurrentLength;
    mSelection.clear();
    for (int s = step; s < step + width; ++s)
        for (int r = row; r < row + height; ++r)
        {
            const int c = FindNoteStart(r, s);
            if (c == -1)
                continue;
            const Cell note{r, c};
            // A long note is met once per covered cell but must be listed once, by its start.
            if (std::find(mSelection.begin(), mSelection.end(), note) == mSelection.end())
                mSelection.push_back(note);
        }
    Repaint();
}

// A cell belongs to a note if it begins before the note's end: start 2 with length 2.5 covers
// steps 2, 3 and 4, as 4 < 4.5.
bool ZerodRoll::OnSelectedNote(int row, int step) const
{
    for (const Cell& note : mSelection)
        if (note.row == row && note.step <= step &&
            static_cast<float>(step) < static_cast<float>(note.step) + mNotes.At(GridIndex(note.row), GridIndex(note.step)))
            return true;
    return false;
}

} // namespace Corvane::JuceCorvaneLib

// ZerodRoll: the pointer's gesture modes and cursors, the press, drag and
// release of every gesture, and the keys.
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRoll.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Written so that NaN fails the comparison and gives 0 as well; the result lies between 0 and
// high.
float Clamp(float v, float high)
{
    return v >= 0.0f ? std::min(v, high) : 0.0f;
}
} // namespace

// Positions outside the component are pulled to its edge. The far edge itself maps to one past the
// last index: with 32 steps, x equal to the width gives step 32. Callers that index the grid must
// limit the result, as mouseDown and mouseDrag do.
ZerodRoll::Cell ZerodRoll::CellAt(float x, float y) const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return {0, 0};
    x = Clamp(x, w);
    y = Clamp(y, h);
    return {static_cast<int>(y / h * static_cast<float>(mRows)), static_cast<int>(x / w * static_cast<float>(mSteps))};
}

// Same mapping as CellAt, but the step can fall on halves. With 32 steps over 320 pixels, x = 37
// gives 7.4 half steps, cut to 7, so the step is 3.5; without half steps it is 3. The far edge
// again yields the full count.
std::pair<float, float> ZerodRoll::PositionAt(float x, float y) const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return {0.0f, 0.0f};
    x = Clamp(x, w);
    y = Clamp(y, h);
    const float row = static_cast<float>(static_cast<int>(y / h * static_cast<float>(mRows)));
    const float step = settings.halfSteps
                           ? static_cast<float>(static_cast<int>(static_cast<float>(mSteps) * (x / w) * 2.0f)) * 0.5f
                           : static_cast<float>(static_cast<int>(x / w * static_cast<float>(mSteps)));
    return {row, step};
}

// Decides which gesture a press at this point would begin, and leaves it in mMode for mouseDrag
// and mouseUp to act on. The tests run in order of priority: track end, empty cell, parameter
// drags when step editing is off, resize edges, then move or parameter drag.
void ZerodRoll::UpdateHoverMode(float x, float y)
{
    if (mRows == 0 || mSteps == 0)
        return;
    const Cell cell = CellAt(x, y);
    const int r = cell.row;
    int c = FindNoteStart(r, cell.step);
    float s = static_cast<float>(cell.step);
    if (settings.halfSteps)
    {
        const auto position = PositionAt(x, y);
        s = position.second;
        c = FindNoteStartAt(position.first, position.second);
    }
    // Over a note this is the note's start cell, not the cell under the pointer, so moving along
    // one long note doesn't count as a change of hover.
    mHovered = c != -1 ? Cell{r, c} : cell;

    const float w = static_cast<float>(getWidth()) / static_cast<float>(mSteps);
    const float h = static_cast<float>(getHeight()) / static_cast<float>(mRows);
    if (IsBound(mTrackLengthTitle) && r >= 0 && r < static_cast<int>(mRows))
    {
        const float length = mTrackLengths[GridIndex(r)];
        // The handle reaches a third of a step to either side of the track's end: at 30 pixels per
        // step and length 8, from 230 to 250. It is tested before the notes, so it wins where a
        // note lies beneath it.
        if (x > length * w - w / 3.0f && x < (length + 1.0f / 3.0f) * w)
        {
            mMode = EditMode::TrackLength;
            return;
        }
    }
    if (c == -1)
    {
        // A rubber band in progress passes over empty cells and must keep its mode; mouseUp is
        // what ends it.
        if (mMode != EditMode::RubberBand)
            mMode = EditMode::None;
        return;
    }
    const bool shift = juce::ModifierKeys::getCurrentModifiers().isShiftDown();
    // Top quarter of the row, where a drag changes a parameter and doesn't move the note.
    const bool top = y >= static_cast<float>(r) * h && y < static_cast<float>(r) * h + h / 4.0f;
    if (!settings.enableStepEdit)
    {
        // With step editing off, the full height of a note drags a parameter. Shift picks param 2,
        // but falls back to param 1 when param 2 isn't bound.
        if (!settings.dragTopStep)
            mMode = EditMode::None;
        else if (shift && IsBound(kParam2State))
            mMode = EditMode::Param2Drag;
        else if (IsBound(kParam1State))
            mMode = EditMode::Param1Drag;
        else
            mMode = EditMode::None;
        return;
    }
    const float length = mNotes.At(GridIndex(r), GridIndex(c));
    // Position of the note's last full step: a note at step 4 with length 3 ends on step 6. With
    // half steps it may be fractional, so a note at 4 with length 1.5 gives 4.5, and the test
    // below accepts the half positions around it.
    const float last = static_cast<float>(c) + length - 1.0f;
    const bool inLast = settings.halfSteps ? std::fabs(s - last) <= 0.5f : s == std::trunc(last);
    const float left = s * w;
    const bool narrow = settings.halfSteps && length < 1.0f;
    // A third of a step at each end leaves a one-step note its middle third for moving. A
    // half-step note would be used up by two such zones, so it gets sixths, which again leave a
    // third of its width free.
    const float zone = narrow ? w / 6.0f : w / 3.0f;
    const float startZoneEnd = left + zone;
    const float right = settings.halfSteps ? (last + 1.0f) * w : (std::trunc(last) + 1.0f) * w;
    const float endZoneStart = right - zone;
    if (settings.notesResizing)
    {
        if (s == static_cast<float>(c) && x > left && x < startZoneEnd)
        {
            mMode = EditMode::ResizeStart;
            return;
        }
        if (inLast && x > endZoneStart && x < right)
        {
            mMode = EditMode::ResizeEnd;
            return;
        }
    }
    // Only the top quarter can start a parameter drag; everything else on the note that isn't a
    // resize zone moves it.
    if (!settings.dragTopStep || !top)
    {
        mMode = EditMode::Move;
        return;
    }
    // Without any bound parameter the top of the note moves it too. If only param 2 is bound, a
    // drag without shift has nothing to change, hence None.
    if (shift && IsBound(kParam2State))
        mMode = EditMode::Param2Drag;
    else if (IsBound(kParam1State))
        mMode = EditMode::Param1Drag;
    else if (!IsBound(kParam2State))
        mMode = EditMode::Move;
    else
        mMode = EditMode::None;
}

void ZerodRoll::mouseMove(const juce::MouseEvent& e)
{
    SmartComponent::mouseMove(e);
    // Saved before the update so that the info goes out once per newly hovered cell or note, not
    // on every pixel of movement.
    const Cell before = mHovered;
    UpdateHoverMode(e.position.x, e.position.y);
    switch (mMode)
    {
    case EditMode::ResizeStart:
        setMouseCursor(settings.notesResizing ? juce::MouseCursor::LeftEdgeResizeCursor : juce::MouseCursor::NormalCursor);
        break;
    case EditMode::ResizeEnd:
        setMouseCursor(settings.notesResizing ? juce::MouseCursor::RightEdgeResizeCursor
                                              : juce::MouseCursor::NormalCursor);
        break;
    case EditMode::Move:
        setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor);
        break;
    case EditMode::TrackLength:
        setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
        break;
    case EditMode::Param1Drag:
    case EditMode::Param2Drag:
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        break;
    default:
        setMouseCursor(juce::MouseCursor::NormalCursor);
        break;
    }
    if (mMode != EditMode::None && mHovered != before)
        EmitEditedNoteInfo();
}

// Records where the gesture starts; which gesture it is has already been chosen by
// UpdateHoverMode. The old gesture state is cleared first, because the lines after it fill in the
// new one.
void ZerodRoll::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    ClearGestureState();
    // Lets mouseDrag tell how far the component itself has moved on screen since the press.
    mScreenAtPress = getScreenPosition();
    const Cell cell = CellAt(e.position.x, e.position.y);
    // A press away from the selected notes only drops the selection. It returns before a primary
    // note or a length is recorded.
    if (!mSelection.empty() && !OnSelectedNote(cell.row, cell.step))
    {
        mSelection.clear();
        Repaint();
        return;
    }
    const auto position = PositionAt(e.position.x, e.position.y);
    const int row = static_cast<int>(position.first);
    const int start = settings.halfSteps ? FindNoteStartAt(position.first, position.second)
                                         : FindNoteStart(row, static_cast<int>(position.second));
    // On a note the primary cell is the note's start, wherever it was grabbed; on empty ground it
    // is the pressed cell, with a half position such as 3.5 cut to 3.
    mPrimary = {row, start != -1 ? start : static_cast<int>(position.second)};
    // A press on the far edge gives an index one past the grid, so the length is read only inside
    // it and is 0 otherwise.
    const bool inside = mPrimary.row < static_cast<int>(mRows) && mPrimary.step < static_cast<int>(mSteps);
    mLengthAtPress = inside ? mNotes.At(GridIndex(mPrimary.row), GridIndex(mPrimary.step)) : 0.0f;
    mCurrentLength = mLengthAtPress;
    Repaint();
}

// Resizing and moving notes only update deltas and the current length, which Draw shows as a
// preview and mouseUp commits. Track length, parameters, free drawing and right-button removal
// take effect during the drag itself.
void ZerodRoll::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    const juce::Point<int> moved = getScreenPosition() - mScreenAtPress;
    const Cell cell = CellAt(e.position.x - static_cast<float>(moved.x), e.position.y - static_cast<float>(moved.y));
    const int r = cell.row;
    const int s = cell.step;
    const float p = PositionAt(e.position.x, e.position.y).second;

    // Removal comes before the mode switch, so a right drag erases along its path whatever gesture
    // was hovered.
    if (e.mods.isRightButtonDown())
    {
        RemoveNote(r, s, true);
        Repaint();
        return;
    }
    if (mEditSelected != mHovered)
        mEditSelected = {};

    const bool selection = settings.multiSelect && !mSelection.empty();
    switch (mMode)
    {
    case EditMode::ResizeStart:
    {
        if (!settings.notesResizing)
        {
            EmitEditedNoteInfo();
            return;
        }
        // Steps by which the start moves. Positive shortens the note and negative lengthens it,
        // since the end stays put.
        int d = s - mPrimary.step;
        if (selection)
        {
            // One shared delta is tightened note by note, so that no note starts before step 0 or
            // gets shorter than one step. With lengths 4 and 2 and a delta of 3, the first allows
            // it, the second cuts it to 1, and both then move by 1.
            for (const Cell& note : mSelection)
            {
                const float length = mNotes.At(GridIndex(note.row), GridIndex(note.step));
                if (length - static_cast<float>(d) >= 1.0f && note.step + d < 0)
                    d = -note.step;
                if (length - static_cast<float>(d) < 1.0f)
                    d = static_cast<int>(length - 1.0f);
            }
            mStepDelta = d;
            mCurrentLength = mLengthAtPress - static_cast<float>(d);
        }
        else
        {
            const float f = mLengthAtPress;
            float n = f - static_cast<float>(d);
            if (!settings.halfSteps)
            {
                // Dragging past the end leaves one step: length 3 and a delta of 5 give -2, so the
                // delta becomes 2 and the length 1.
                if (n < 1.0f)
                {
                    d = static_cast<int>(f) - 1;
                    n = f - static_cast<float>(d);
                }
                n = std::max(n, 1.0f);
            }
            else
            {
                // The delta stays whole, so the length keeps its fraction. Length 2.5 dragged by 4
                // is limited to a delta of 2 and ends at 0.5, while a whole length of 2 is limited
                // to 1 and ends at 1.
                if (n < 0.5f)
                {
                    d = static_cast<int>(std::ceil(f)) - 1;
                    n = f - static_cast<float>(d);
                }
                n = std::max(n, f == std::trunc(f) ? 1.0f : 0.5f);
            }
            mStepDelta = d;
            mCurrentLength = n;
        }
        EmitEditedNoteInfo();
        Repaint();
        return;
    }
    case EditMode::ResizeEnd:
    {
        if (!settings.notesResizing)
        {
            EmitEditedNoteInfo();
            return;
        }
        const float f = mLengthAtPress;
        float upper = static_cast<float>(mSteps) - static_cast<float>(mPrimary.step) - 1.0f;
        // The most a note can shrink and still keep one step. For a selection the shortest note
        // governs: lengths 2 and 4 allow -1 and -3, so the limit is -1.
        float lower = 1.0f - f;
        if (selection)
            for (const Cell& note : mSelection)
            {
                upper = std::min(upper, static_cast<float>(mSteps) - static_cast<float>(note.step) - 1.0f);
                lower = std::max(lower, 1.0f - mNotes.At(GridIndex(note.row), GridIndex(note.step)));
            }
        if (!settings.halfSteps)
        {
            // Makes the step under the pointer the last one covered. For a note at 4 with length 3
            // and the pointer on step 8, 8 - 3 - 4 + 1 gives 2, and the new length 5 covers steps
            // 4 to 8.
            const int v = s - static_cast<int>(f) - mPrimary.step + 1;
            const int d = v < static_cast<int>(lower) ? static_cast<int>(lower) : std::min(v, static_cast<int>(upper));
            mEndDelta = static_cast<float>(d);
            mCurrentLength = f + static_cast<float>(d);
        }
        else
        {
            // Half steps allow a shortest length of 0.5, half a step below the whole-step limit.
            lower -= 0.5f;
            // Measured from the note's last half step: at 4 with length 2 that is 5.5, so a
            // pointer at 7 adds 1.5 and the length becomes 3.5.
            const float v = p - (static_cast<float>(mPrimary.step) + f - 0.5f);
            const float d = v < lower ? lower : std::min(v, upper);
            // Only the whole part is kept here. The half survives in mCurrentLength, from which
            // mouseUp works out the change.
            mEndDelta = static_cast<float>(static_cast<int>(d));
            mCurrentLength = f + d;
        }
        EmitEditedNoteInfo();
        Repaint();
        return;
    }
    case EditMode::Move:
    {
        // Deltas count from the pressed cell, not from the note's start, so a note grabbed in the
        // middle doesn't jump. Grabbed at step 6 and dragged to 8, a note that starts at 4 moves
        // to 6.
        const juce::Point<int> down = e.getMouseDownPosition().roundToInt();
        const Cell origin = CellAt(static_cast<float>(down.x), static_cast<float>(down.y));
        int stepDelta = s - origin.step;
        int rowDelta = r - origin.row;
        if (selection)
        {
            int lowStep = -mPrimary.step;
            int highStep = static_cast<int>(static_cast<float>(mSteps) - (static_cast<float>(mPrimary.step) + mLengthAtPress));
            int lowRow = -mPrimary.row;
            int highRow = static_cast<int>(mRows) - 1 - mPrimary.row;
            // Narrows the limits to what all selected notes can take, so the group keeps its shape
            // at the borders. Notes at steps 2 and 5 can go left by 2 at most; one at 28 with
            // length 3 in 32 steps lets the group go right by 1.
            for (const Cell& note : mSelection)
            {
                lowStep = std::max(lowStep, -note.step);
                highStep = std::min(highStep, static_cast<int>(static_cast<float>(mSteps) -
                                                               (static_cast<float>(note.step) +
                                                                mNotes.At(GridIndex(note.row), GridIndex(note.step)))));
                lowRow = std::max(lowRow, -note.row);
                highRow = std::min(highRow, static_cast<int>(mRows) - 1 - note.row);
            }
            stepDelta = std::min(std::max(stepDelta, lowStep), highStep);
            rowDelta = std::min(std::max(rowDelta, lowRow), highRow);
        }
        else
        {
            const int highStep =
                static_cast<int>(static_cast<float>(mSteps) - (static_cast<float>(mPrimary.step) + mLengthAtPress));
            // The row delta is left as it is. CellAt can report one row past the bottom, which
            // Draw and mouseUp cap for a single note.
            stepDelta = std::min(std::max(stepDelta, -mPrimary.step), highStep);
        }
        mStepDelta = stepDelta;
        mRowDelta = rowDelta;
        EmitEditedNoteInfo();
        Repaint();
        return;
    }
    case EditMode::TrackLength:
    {
        const float width = static_cast<float>(getWidth());
        const int stepWidth = mSteps == 0 ? 0 : getWidth() / static_cast<int>(mSteps);
        // Half a step is added before the fraction is cut, so the end snaps to the nearest step.
        // With 32 steps over 320 pixels, x = 96 gives 10 and x = 94 gives 9. The cap at the width
        // limits the track to the full step count.
        const float x = std::min(std::max(static_cast<float>(stepWidth) * 0.5f + e.position.x, 0.0f), width);
        const bool changed =
            width > 0.0f && SetTrackLength(mPrimary.row, static_cast<float>(static_cast<int>(x / width * static_cast<float>(mSteps))));
        EmitEditedNoteInfo();
        if (changed)
            Repaint();
        return;
    }
    case EditMode::Param1Drag:
        // The whole distance since the press is passed each time, not the distance since the last
        // event. It is negated because y grows downwards: 10 pixels up at a sensitivity of 0.01 is
        // +0.1.
        AdjustNoteParam(mPrimary.row, mPrimary.step,
                        -std::round(e.position.y - e.mouseDownPosition.y) * settings.param1Sensitivity);
        EmitEditedNoteInfo();
        if (!settings.enableStepEdit)
            Repaint();
        return;
    case EditMode::Param2Drag:
        AdjustNoteParam2(mPrimary.row, mPrimary.step,
                         -std::round(e.position.y - e.mouseDownPosition.y) * settings.param2Sensitivity);
        EmitEditedNoteInfo();
        return;
    default:
        break;
    }
    if (settings.multiSelect && cell != mHovered)
    {
        mMode = EditMode::RubberBand;
        // Limited because the far edge maps to one past the last cell.
        const int r2 = std::min(r, static_cast<int>(mRows) - 1);
        const int s2 = std::min(s, static_cast<int>(mSteps) - 1);
        // The hovered cell is the fixed corner. Taking the smaller index and the absolute distance
        // makes the band work in every direction, and both ends are included: from step 3 to step
        // 6 it is 4 wide.
        mRubberBand.step = std::min(s2, mHovered.step);
        mRubberBand.row = std::min(r2, mHovered.row);
        mRubberBand.width = static_cast<unsigned>(std::abs(mHovered.step - s2) + 1);
        mRubberBand.height = static_cast<unsigned>(std::abs(mHovered.row - r2) + 1);
        SelectNotesInRect(mRubberBand.step, mRubberBand.row, static_cast<int>(mRubberBand.width),
                          static_cast<int>(mRubberBand.height));
        EmitEditedNoteInfo();
        Repaint();
    }
    else if (settings.freeDraw)
    {
        // Being in FreeDraw and not in None also keeps mouseUp from adding another note at
        // release.
        mMode = EditMode::FreeDraw;
        const int r2 = std::min(r, static_cast<int>(mRows) - 1);
        const int s2 = std::min(s, static_cast<int>(mSteps) - 1);
        AddNote(r2, s2);
        // The primary cell follows the pen, so mouseUp works with the last cell drawn.
        mPrimary = {r2, s2};
        WriteParameters();
        EmitEditedNoteInfo();
        Repaint();
    }
    else
    {
        mMode = EditMode::None;
        EmitEditedNoteInfo();
    }
}

// Commits what mouseDrag previewed, then resets the gesture. The edits come first because the
// reset clears the very deltas and primary cell they use, and the parameters are written after all
// of it.
void ZerodRoll::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    // Copied before any edit, since committing one note changes the grid these lengths are read
    // from. Entries match mSelection by index.
    std::vector<float> lengths;
    if (settings.multiSelect)
        for (const Cell& note : mSelection)
            lengths.push_back(mNotes.At(GridIndex(note.row), GridIndex(note.step)));
    const bool selection = settings.multiSelect && !mSelection.empty();
    bool changed = false;

    if (mMode == EditMode::ResizeStart && settings.notesResizing)
    {
        if (selection)
            for (Cell& note : mSelection)
            {
                changed |= MoveNoteStart(note.row, note.step, note.step + mStepDelta);
                // The selection holds start cells, so it has to follow the note to its new start.
                note.step += mStepDelta;
            }
        else
            changed |= MoveNoteStart(mPrimary.row, mPrimary.step, mPrimary.step + mStepDelta);
    }
    else if (mMode == EditMode::ResizeEnd && settings.notesResizing)
    {
        // Taken from the lengths so that half steps are included, and applied alike to every
        // selected note.
        const float delta = mCurrentLength - mLengthAtPress;
        if (selection)
            for (std::size_t i = 0; i < mSelection.size(); ++i)
            {
                const Cell note = mSelection[i];
                if (settings.halfSteps)
                    changed |= SetNoteEndFraction(note.row, note.step,
                                                  static_cast<float>(note.step) + delta + lengths[i] - 1.0f);
                else
                    changed |= SetNoteEnd(note.row, note.step, note.step + static_cast<int>(delta + lengths[i]) - 1);
            }
        else if (settings.halfSteps)
            changed |= SetNoteEndFraction(mPrimary.row, mPrimary.step,
                                          static_cast<float>(mPrimary.step) + mCurrentLength - 1.0f);
        else
            changed |= SetNoteEnd(mPrimary.row, mPrimary.step, mPrimary.step + static_cast<int>(mCurrentLength) - 1);
    }
    else if (mMode == EditMode::Move)
    {
        // Alt counts at the moment of release, so it can be pressed or let go during the drag.
        const bool copy = e.mods.isAltDown();
        if (selection)
            for (std::size_t i = 0; i < mSelection.size(); ++i)
            {
                Cell& note = mSelection[i];
                const Cell target{std::min(note.row + mRowDelta, static_cast<int>(mRows) - 1), note.step + mStepDelta};
                changed |= MoveNote(note.row, note.step, target.row, target.step, copy, lengths[i]);
                note = target;
            }
        else
            changed |= MoveNote(mPrimary.row, mPrimary.step, std::min(mPrimary.row + mRowDelta, static_cast<int>(mRows) - 1),
                                mPrimary.step + mStepDelta, copy, 0.0f);
    }
    else if (mMode == EditMode::RubberBand)
        Repaint();

    if (e.mods.isRightButtonDown())
    {
        if (settings.enableStepEdit)
            changed |= RemoveNote(mPrimary.row, mPrimary.step, true);
    }
    else
    {
        // None is the mode over an empty cell, so a plain click there places a note at the pressed
        // cell.
        if (settings.enableStepEdit && mMode == EditMode::None)
            changed |= AddNote(mPrimary.row, mPrimary.step);
        if (mEdit)
        {
            // Looked up after the edits, so a note that was just added can be found.
            const int start = FindNoteStart(mPrimary.row, mPrimary.step);
            mEditSelected = start != -1 ? Cell{mPrimary.row, start} : Cell{};
        }
    }
    // A current length of 0 is what removes the edit outline in Draw. With showSelectedStep on,
    // the primary cell stays set and the delete key can still act on it.
    if (!settings.showSelectedStep)
    {
        mPrimary = {};
        mStepDelta = 0;
        mRowDelta = 0;
        mEndDelta = 0.0f;
        mCurrentLength = 0.0f;
    }
    if (settings.multiSelect)
    {
        // Default cells name no note and must go before the first entry is used to read the grid.
        mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), Cell{}), mSelection.end());
        if (!mSelection.empty())
        {
            // A surviving selection gets zero deltas and its first note as primary, so its outline
            // rests on the stored notes. This runs after the reset above, which would otherwise
            // wipe the primary cell.
            mStepDelta = 0;
            mEndDelta = 0.0f;
            mRowDelta = 0;
            mPrimary = mSelection.front();
            mLengthAtPress = mNotes.At(GridIndex(mPrimary.row), GridIndex(mPrimary.step));
            mCurrentLength = mLengthAtPress;
        }
    }
    mParam1DragBase = -1.0f;
    mParam2DragBase = -1.0f;
    // Forgetting the hovered cell makes the next mouse move over a note count as a change and send
    // its info again.
    mHovered = {};
    // UpdateHoverMode doesn't end a rubber band over empty cells, so it has to be ended here.
    if (mMode == EditMode::RubberBand)
        mMode = EditMode::None;
    WriteParameters();
    EmitEditedNoteInfo();
    if (changed || !settings.enableStepEdit)
        Repaint();
}

// Returns true only when the delete key was used for a removal. Select-all still returns false, so
// the key press goes on to other handlers.
bool ZerodRoll::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::deleteKey && settings.delKey)
    {
        if (!mSelection.empty())
        {
            for (const Cell& note : mSelection)
                RemoveNote(note.row, note.step, false);
            // Cleared once the loop over it has finished; the gesture state goes too, as it may
            // refer to a removed note.
            mSelection.clear();
            ClearGestureState();
        }
        else if (!mPrimary.IsSet())
            return false;
        else
            RemoveNote(mPrimary.row, mPrimary.step, true);
        WriteParameters();
        return true;
    }
    // Command on macOS, Ctrl elsewhere. Lowering the case accepts the key code as either "A" or
    // "a". The rectangle starts at step 0, row 0 and spans the entire grid.
    if (settings.selectAll && key.getModifiers().isCommandDown() &&
        juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(key.getKeyCode())) == 'a')
        SelectNotesInRect(0, 0, static_cast<int>(mSteps), static_cast<int>(mRows));
    return false;
}

} // namespace Corvane::JuceCorvaneLib

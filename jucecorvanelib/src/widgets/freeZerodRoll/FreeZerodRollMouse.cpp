// FreeZerodRoll: what lies under the mouse (note, edge zone, mode), the
// gestures that edit the working copy and commit on release, and the keys.
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRoll.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Scales a pixel column to beats: on a 32-beat track drawn 640 pixels wide, x = 320 gives 16. A
// width of zero counts as one pixel to avoid dividing by zero. The result is not clamped, so a
// drag beyond the component yields negative beats or beats past the track's end.
template <std::size_t N>
float FreeZerodRoll<N>::BeatsAt(float x) const
{
    const int width = std::max(getWidth(), 1);
    return static_cast<float>(mModel.TrackMaxLength()) * x / static_cast<float>(width);
}

// Rows count upwards from the bottom edge while y grows downwards, hence the subtraction: with 24
// rows over 240 pixels, y = 230 gives 1.0. The fraction is kept for callers that measure
// distances; whoever needs a row index has to round it down.
template <std::size_t N>
float FreeZerodRoll<N>::RowsAt(float y) const
{
    const int height = std::max(getHeight(), 1);
    return static_cast<float>(mRows) * (static_cast<float>(height) - y) / static_cast<float>(height);
}

// Width in pixels of the grab area at each end of a note. Taking at most 30% per end leaves the
// middle 40% of a short note for moving: a 20-pixel note gets 6 at each end and 8 between. Longer
// notes are capped at 15 scaled pixels.
template <std::size_t N>
float FreeZerodRoll<N>::EdgeZone(float lengthBeats) const
{
    return std::min(0.3f * lengthBeats * ColumnWidth(), 15.f * GetScale());
}

// Sets mAnchor to the first note in list order under the pointer, or -1, and derives mMode from
// the modifiers and the distance to the note's ends. It reads the main list, so pending edits in
// the working copy have to be committed before its index is used.
template <std::size_t N>
void FreeZerodRoll<N>::HitTest(const juce::MouseEvent& e)
{
    const auto x = static_cast<float>(e.x);
    const float beats = BeatsAt(x);
    const float rows = RowsAt(static_cast<float>(e.y));
    EmitHoveredNote(mMinMidiNote + static_cast<int>(rows));

    const int row = static_cast<int>(std::floor(rows));
    mAnchor = -1;
    const FreeNoteList& main = mModel.MainList();
    for (std::size_t i = 0; i < main.count; ++i)
    {
        const FreeNote& note = main[i];
        // Both sides are cut to one byte so that negative rows compare as well: pitch 47 above a
        // lowest note of 48 gives 255, and so does row -1. The time test excludes the end, so
        // where two notes touch, the later one is hit.
        if (((note.pitch - mMinMidiNote) & 0xff) == (row & 0xff) && note.start <= beats && beats < note.End())
        {
            mAnchor = static_cast<int>(i);
            break;
        }
    }
    if (mAnchor < 0)
    {
        // A running lasso survives empty space; mouseUp is what ends it.
        if (mMode != EditMode::Lasso)
            mMode = EditMode::Idle;
        return;
    }
    const FreeNote& note = main[static_cast<std::size_t>(mAnchor)];
    if (note.length == 0.f)
        return;
    if (e.mods.isAltDown())
        mMode = EditMode::Velocity;
    else if (e.mods.isShiftDown())
        mMode = EditMode::ToggleSelect;
    else
    {
        const float w = note.length * ColumnWidth();
        const float edge = EdgeZone(note.length);
        const float d = x - note.start * ColumnWidth();
        // For a note 100 pixels wide with an edge of 15, an offset of 10 resizes the start, 50
        // moves and 90 resizes the end.
        mMode = d < edge ? EditMode::ResizeStart : (d < w - edge ? EditMode::Move : EditMode::ResizeEnd);
    }
}

template <std::size_t N>
void FreeZerodRoll<N>::mouseMove(const juce::MouseEvent& e)
{
    SmartComponent::mouseMove(e);
    const int previous = mAnchor;
    HitTest(e);
    switch (mMode)
    {
    case EditMode::ResizeStart:
        setMouseCursor(juce::MouseCursor::LeftEdgeResizeCursor);
        break;
    case EditMode::ResizeEnd:
        setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor);
        break;
    case EditMode::Move:
        setMouseCursor(juce::MouseCursor::DraggingHandCursor);
        break;
    case EditMode::Velocity:
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        break;
    default:
        setMouseCursor(juce::MouseCursor::NormalCursor);
        break;
    }
    if (mAnchor == previous)
        return;
    FreeNoteList& list = mModel.CurrentList();
    // The index dates from an earlier event and the list may have shrunk since, so it is checked
    // against the current count before use.
    if (previous >= 0 && static_cast<std::uint32_t>(previous) < list.count)
        list[static_cast<std::size_t>(previous)].flags &= static_cast<std::uint8_t>(~FreeNote::kHovered);
    if (mAnchor >= 0 && static_cast<std::uint32_t>(mAnchor) < list.count)
        list[static_cast<std::size_t>(mAnchor)].flags |= FreeNote::kHovered;
    mModel.NotifyNotes(list);
}

template <std::size_t N>
void FreeZerodRoll<N>::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    EmitHoveredNote(-1);
}

template <std::size_t N>
void FreeZerodRoll<N>::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    // Has to precede HitTest, which looks up the note in the main list.
    mModel.CommitWorkingCopy();
    HitTest(e);
    mPressBeats = BeatsAt(static_cast<float>(e.x));
    mPressRows = RowsAt(static_cast<float>(e.y));
    mPressY = static_cast<float>(e.y);
    mModel.ClearDragStarted();
    mEdited = false;
    FreeNoteList& main = mModel.MainList();
    // Clears the transient marks only; the selected flag is left for the branches below.
    for (FreeNote& note : main)
        note.flags = static_cast<std::uint8_t>(note.flags & ~(FreeNote::kHighlighted | FreeNote::kHovered));

    // A reference, so the assignments below change the model's own range.
    FreeRange& selection = mModel.SelectionRange();
    const bool shift = e.mods.isShiftDown();
    if (mAnchor < 0)
    {
        const float b = std::round(mPressBeats);
        if (!shift)
            mModel.DeselectAllAt(b);
        else
        {
            // Shift-click on empty space extends the range to the nearest whole beat. A collapsed
            // range grows towards the click. Otherwise the closer end moves: with 4 to 8, a click
            // at 5 moves the start and one at 7 the end; at 6 the tie goes to the end.
            if (selection.start == selection.end)
                (b < selection.start ? selection.start : selection.end) = b;
            else if (std::fabs(b - selection.start) < std::fabs(b - selection.end))
                selection.start = b;
            else
                selection.end = b;
            mModel.UpdateRangeFromSelection(selection, false);
        }
    }
    else
    {
        FreeNote& note = main[static_cast<std::size_t>(mAnchor)];
        // A plain press on an unselected note makes it the sole selection, while shift adds it to
        // the others. A plain press on a note that is already selected changes nothing, so a whole
        // group can be dragged by any of its members.
        if (!note.IsSelected())
        {
            if (!shift)
            {
                mModel.DeselectAllAt(0.f);
                note.SetSelected(true);
                selection = {note.start, note.End()};
            }
            else
            {
                note.SetSelected(true);
                if (selection.start == selection.end)
                    selection = {note.start, note.End()};
            }
            mModel.NotifyRange(selection);
        }
        else if (mMode == EditMode::ToggleSelect)
        {
            note.SetSelected(false);
            mModel.UpdateRangeFromSelection(selection, true);
            mAnchor = -1;
            mModel.UpdateRangeFromSelection(selection, true);
        }
    }
    mModel.SetAnchorNote(mAnchor);
    // The drag range starts from the selection as this press left it; mouseUp reads it back after
    // a move or a lasso. Both this and the working copy must therefore follow the selection
    // changes above.
    mModel.DragRange() = selection;
    mModel.BeginWorkingCopy();
    mShowDrag = mMode == EditMode::Move;
    mModel.NotifyNotes(main);
    Repaint();
}

// Every step restarts the working copy and applies the full distance from the press point, not the
// distance since the previous event. Without the restart, successive steps would add up.
template <std::size_t N>
void FreeZerodRoll<N>::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    const float beats = BeatsAt(static_cast<float>(e.x));
    const float rows = RowsAt(static_cast<float>(e.y));
    mModel.SetFreeMove(e.mods.isAltDown());
    const float delta = beats - mPressBeats;
    mModel.RestartWorkingCopy();

    bool edited = false;
    // With the right button down mEdited stays as it was, which is how mouseUp knows there is
    // nothing to commit.
    if (!e.mods.isRightButtonDown())
    {
        edited = true;
        mEdited = true;
        switch (mMode)
        {
        case EditMode::ResizeStart:
            mModel.ResizeSelectedNotesStart(delta);
            break;
        case EditMode::ResizeEnd:
            mModel.ResizeSelectedNotesEnd(delta, true);
            break;
        case EditMode::Move:
            if (e.mods.isCommandDown())
                mModel.DuplicateSelectionForDrag();
            // The cast truncates towards zero, so the pitch changes only after a full row of
            // travel: from row 5.8 to 4.9 is -0.9 and counts as 0.
            mModel.MoveSelectedNotes(delta, static_cast<int>(rows - mPressRows));
            break;
        case EditMode::Velocity:
            mModel.ChangeSelectedVelocities(static_cast<float>(e.y) - mPressY, getHeight());
            break;
        default:
            // Reached from Idle, ToggleSelect and Lasso itself. The rectangle is normalised, so
            // dragging from beat 10 back to beat 4 gives x = 4 and a width of 6.
            mMode = EditMode::Lasso;
            mShowDrag = true;
            mLasso = {std::min(mPressBeats, beats), std::min(mPressRows, rows), std::fabs(mPressBeats - beats),
                      std::fabs(mPressRows - rows)};
            mModel.LassoSelect(mLasso.x, mLasso.y, mLasso.w, mLasso.h);
            break;
        }
    }
    const FreeNoteList& working = mModel.WorkingCopy();
    mModel.NotifyNotes(working);
    // While a note is held its own pitch is reported, which can differ from the row under the
    // pointer.
    const bool anchored = mAnchor >= 0 && static_cast<std::uint32_t>(mAnchor) < working.count;
    EmitHoveredNote(anchored ? working[static_cast<std::size_t>(mAnchor)].pitch
                             : mMinMidiNote + static_cast<int>(rows));
    if (edited)
        Repaint();
}

template <std::size_t N>
void FreeZerodRoll<N>::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    mModel.ClearDragStarted();
    mModel.SetFreeMove(false);
    // A gesture whose drag steps all edited nothing (the right button) commits nothing.
    const bool inUse = mModel.WorkingCopyInUse() && mEdited;
    mEdited = false;
    // The in-use state is read before this call because dropping ends it. The commits below still
    // read WorkingCopy(), so the drop must leave its notes in place.
    mModel.DropWorkingCopyQuietly();
    mShowDrag = false;
    const float deltaBeats = BeatsAt(static_cast<float>(e.x)) - mPressBeats;
    const float deltaRows = RowsAt(static_cast<float>(e.y)) - mPressRows;
    // The purge sorts, snaps and writes the main list once.
    const auto commit = [&] {
        mModel.MainList() = mModel.WorkingCopy();
        mModel.PurgeRemovedNotes(0);
    };
    bool repaint = true;
    switch (mMode)
    {
    case EditMode::ResizeStart:
    case EditMode::ResizeEnd:
        // A pointer released at its starting beat leaves the main list unwritten.
        if (inUse && deltaBeats != 0.f)
            commit();
        break;
    case EditMode::Move:
        // Rows are truncated just as in mouseDrag, so a vertical wobble of less than one row is
        // not taken for a move.
        if (inUse && (deltaBeats != 0.f || static_cast<int>(deltaRows) != 0))
        {
            commit();
            const FreeRange drag = mModel.DragRange();
            // The drag range may hang over the track's ends; a range from -1 to 3 is stored as 0
            // to 3.
            mModel.SelectionRange() = {std::max(drag.start, 0.f),
                                       std::min(drag.end, static_cast<float>(mModel.TrackMaxLength()))};
            mModel.NotifyRange(mModel.SelectionRange());
        }
        break;
    case EditMode::Lasso:
        if (inUse)
        {
            mModel.SelectionRange() = mModel.DragRange();
            mModel.MainList() = mModel.WorkingCopy();
            mModel.WriteNotes(mModel.MainList());
        }
        // Reset here because HitTest would otherwise keep Lasso for as long as the pointer is over
        // empty space.
        mMode = EditMode::Idle;
        break;
    case EditMode::Velocity:
        if (inUse && deltaRows != 0.f)
        {
            mModel.MainList() = mModel.WorkingCopy();
            mModel.WriteNotes(mModel.MainList());
        }
        break;
    default:
        repaint = false;
        break;
    }
    if (repaint)
        Repaint();
    mModel.ResetNudgeState();
}

template <std::size_t N>
void FreeZerodRoll<N>::mouseDoubleClick(const juce::MouseEvent& e)
{
    SmartComponent::mouseDoubleClick(e);
    HitTest(e);
    // Adding and removing write the notes themselves.
    if (mAnchor < 0)
        mModel.AddNoteAt(BeatsAt(static_cast<float>(e.x)), RowsAt(static_cast<float>(e.y)));
    else
        mModel.RemoveNoteAt(static_cast<std::size_t>(mAnchor));
    // Adding or removing a note can shift the indices, so the old anchor must not be kept.
    mAnchor = -1;
    mModel.SetAnchorNote(-1);
    mModel.ResetNudgeState();
    Repaint();
}

template <std::size_t N>
bool FreeZerodRoll<N>::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    const int code = key.getKeyCode();
    // Lower-casing makes 'A' and 'a' equal. Codes from 256 upwards become 0, which matches no
    // letter.
    const int letter = code < 256 ? static_cast<int>(juce::CharacterFunctions::toLowerCase(
                                        static_cast<juce::juce_wchar>(code)))
                                  : 0;
    bool handled = true;
    if (mods.isCommandDown() && letter == 'a')
        mModel.SelectAll();
    else if (mods.isCommandDown() && letter == 'c')
        mModel.CopySelection();
    else if (mods.isCommandDown() && letter == 'x')
    {
        mModel.Cut();
        mModel.ResetNudgeState();
    }
    else if (mods.isCommandDown() && letter == 'v')
    {
        mModel.PasteClipboard(false);
        mModel.ResetNudgeState();
    }
    else if (mods.isCommandDown() && letter == 'd')
    {
        mModel.CommitWorkingCopy();
        mModel.Duplicate();
        mModel.ResetNudgeState();
    }
    else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        mModel.DeleteSelectedNotes();
        mModel.ResetNudgeState();
    }
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey ||
             code == juce::KeyPress::rightKey)
    {
        const FreeZerodRollModel::NudgeKey nudge =
            code == juce::KeyPress::upKey     ? FreeZerodRollModel::NudgeKey::Up
            : code == juce::KeyPress::downKey ? FreeZerodRollModel::NudgeKey::Down
            : code == juce::KeyPress::leftKey ? FreeZerodRollModel::NudgeKey::Left
                                              : FreeZerodRollModel::NudgeKey::Right;
        // Nudge decides whether the arrow key counts as used; returning false lets JUCE offer the
        // key elsewhere.
        handled = mModel.Nudge(nudge, mods.isShiftDown(), mods.isAltDown());
    }
    else
        handled = false;
    Repaint();
    return handled;
}

// The class itself is instantiated in FreeZerodRoll.cpp; these are its
// members defined here.
using Roll = FreeZerodRoll<FreeNoteList::kCapacity>;
// The template bodies are visible only in this file, so a new member defined here needs its own
// line below, or other files that use it fail to link.
template float Roll::BeatsAt(float) const;
template float Roll::RowsAt(float) const;
template float Roll::EdgeZone(float) const;
template void Roll::HitTest(const juce::MouseEvent&);
template void Roll::mouseMove(const juce::MouseEvent&);
template void Roll::mouseExit(const juce::MouseEvent&);
template void Roll::mouseDown(const juce::MouseEvent&);
template void Roll::mouseDrag(const juce::MouseEvent&);
template void Roll::mouseUp(const juce::MouseEvent&);
template void Roll::mouseDoubleClick(const juce::MouseEvent&);
template bool Roll::keyPressed(const juce::KeyPress&);

} // namespace Corvane::JuceCorvaneLib

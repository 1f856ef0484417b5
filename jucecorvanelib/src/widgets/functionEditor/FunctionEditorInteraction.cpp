// The function editor's gestures: the background mouse, points, tension
// handles and loop pins, the keyboard, the context menus and the draw tools.
#include "jucecorvanelib/src/widgets/functionEditor/FunctionEditor.h"

#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"
#include "jucecorvanelib/src/widgets/MiniFileBrowser.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool CtrlDown(const juce::MouseEvent& e)
{
    return e.mods.isCtrlDown() || e.mods.isCommandDown();
}
} // namespace

// -- Background mouse -----------------------------------------------------------------------

void FunctionEditor::mouseDown(const juce::MouseEvent& e)
{
    // The order of these checks decides what a press means. Ctrl is left for mouseDrag, which
    // draws the selection rectangle; the right button opens the menu; an existing selection is
    // dropped without adding a point; a draw mode stamps a column; what remains adds a point.
    if (mMenuOpen || CtrlDown(e))
        return;
    if (e.mods.isRightButtonDown())
    {
        ShowEditorMenu();
        return;
    }
    if (!mSelectedPoints.empty() || !mSelectedSegments.empty())
    {
        ClearSelection();
        // Without a current point, the rest of this gesture has nothing to drag, and the pending
        // flag keeps DrawInColumn from drawing until mouseUp clears it.
        mCurrentPoint = nullptr;
        mBackgroundPressPending = true;
        return;
    }
    if (mDrawMode != 0)
    {
        DrawInColumn(e);
        return;
    }
    DraggablePoint* point = AddPointAtScreen(e.position.x, e.position.y, false);
    if (point == nullptr)
        return;
    // The new point receives the press as if it had been clicked itself. The checked pointer
    // covers the case that its handler removes it, so the styling below does not touch a deleted
    // component.
    juce::Component::SafePointer<DraggablePoint> safe(point);
    point->mouseDown(e.getEventRelativeTo(point));
    if (safe == nullptr)
        return;
    point->look.filled = true;
    point->look.fillColour = IndexColour(static_cast<std::uint32_t>(point->GetIndex()));
    point->look.circled = selectedPointCircleAround;
    mPoints.MovePoint(*point, e.position.x, e.position.y, CtrlDown(e));
    point->repaint();
}

void FunctionEditor::mouseDrag(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || mMenuOpen)
        return;
    // A plain drag draws or is passed on to the current point, with the event converted to that
    // point's coordinates.
    if (!CtrlDown(e))
    {
        if (mDrawMode != 0)
            DrawInColumn(e);
        else if (mCurrentPoint != nullptr)
            mCurrentPoint->mouseDrag(e.getEventRelativeTo(mCurrentPoint));
        return;
    }
    const auto down = e.getMouseDownPosition();
    const auto now = e.getPosition();
    mSelectionRectangle = juce::Rectangle<int>(down, now);
    // The selection is built afresh on every move, so points that fall outside a shrinking
    // rectangle are deselected again.
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    for (auto& entry : mPoints)
    {
        // The centre decides: a point whose edge alone is covered is not selected.
        const bool inside = mSelectionRectangle.contains(entry.point->getBounds().getCentre());
        if (inside)
            mSelectedPoints.push_back(entry.point.get());
        entry.point->look.circled = inside && selectedPointCircleAround;
        entry.point->repaint();
        const bool handleInside = mSelectionRectangle.contains(entry.segment->getBounds().getCentre());
        if (handleInside)
            mSelectedSegments.push_back(entry.segment.get());
        entry.segment->showOnlyOnHover = !handleInside;
        entry.segment->repaint();
    }
    PublishFrame();
}

void FunctionEditor::mouseUp(const juce::MouseEvent& e)
{
    mBackgroundPressPending = false;
    if (mCurrentPoint != nullptr && !mMenuOpen)
    {
        juce::Component::SafePointer<DraggablePoint> safe(mCurrentPoint);
        mCurrentPoint->mouseUp(e.getEventRelativeTo(mCurrentPoint));
        // The point's own handler may delete it or change mCurrentPoint, so both are checked
        // before it is restyled.
        if (safe != nullptr && mCurrentPoint != nullptr)
        {
            if (!mCurrentPoint->IsPointerOver())
                mCurrentPoint->look.circled = IsSelected(mCurrentPoint) && selectedPointCircleAround;
            mCurrentPoint->look.fillColour = unselectedFillPointColour;
            mCurrentPoint->repaint();
        }
    }
    // The rectangle is emptied before publishing so that the renderer stops drawing it. Forgetting
    // the last column keeps the next stroke from being joined to this one.
    mSelectionRectangle = {};
    mLastDrawnColumnValid = false;
    PublishFrame();
}

bool FunctionEditor::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // With no selected points the key is reported as unused, so it can be handled elsewhere.
    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && !mSelectedPoints.empty())
    {
        DeleteSelectedPoints();
        return true;
    }
    return false;
}

// -- Points ---------------------------------------------------------------------------------

void FunctionEditor::OnPointMouseDown(DraggablePoint& point, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (!mMenuOpen)
            ShowPointMenu(point, static_cast<std::uint32_t>(index));
        return;
    }
    point.look.pointColour = IndexColour(static_cast<std::uint32_t>(index));
    point.look.filled = true;
    point.look.fillColour = selectedFillPointColour;
    // Ctrl toggles this point in the selection. A plain press on an unselected point drops the
    // selection, while one on a selected point keeps it so that the group can be dragged.
    if (CtrlDown(e))
    {
        if (IsSelected(&point))
        {
            Deselect(&point);
            point.look.fillColour = unselectedFillPointColour;
            point.look.circled = false;
        }
        else
        {
            mSelectedPoints.push_back(&point);
            point.look.circled = selectedPointCircleAround;
        }
    }
    else if (!IsSelected(&point))
        ClearSelection();
    // Each selected point notes its origin now, before the first drag event moves the group. A
    // point just deselected above is no longer in the list and keeps its unselected fill.
    for (auto* p : mSelectedPoints)
    {
        p->RecordDragOrigin();
        p->look.filled = true;
        p->look.fillColour = selectedFillPointColour;
        p->repaint();
    }
    point.repaint();
}

void FunctionEditor::OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                                    const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || mMenuOpen)
        return;
    bool snap = HasRole(kSnapToGrid) && Value(kSnapToGrid) >= 0.5f;
    // Shift inverts the setting for this event: with snapping on it moves freely, with snapping
    // off it snaps. OnPointMouseUp puts the stored setting back.
    if (e.mods.isShiftDown())
        snap = !snap;
    mPoints.snap = snap;
    mPoints.MovePoint(point, static_cast<float>(position.x), static_cast<float>(position.y), CtrlDown(e));
    // The pins sit at these two points, so they have to follow when one of them moves.
    if (static_cast<std::uint32_t>(index) == mLoopStartIndex || static_cast<std::uint32_t>(index) == mSustainIndex)
        PlacePins();
    // The point that got the event stores the function once for the whole selection.
    if (mPropagating)
        return;
    // Passing the event to the other selected points can bring control back here for each of them.
    // The flag makes those inner calls stop once their point has moved, which prevents endless
    // forwarding. The list is copied so that the loop does not depend on changes to the selection.
    mPropagating = true;
    const auto others = mSelectedPoints;
    for (auto* p : others)
        if (p != &point)
            p->mouseDrag(e);
    mPropagating = false;
    OnFunctionChanged();
    MarkCurveChanged();
}

void FunctionEditor::OnPointMouseUp(DraggablePoint& point, int, juce::Point<int>, const juce::MouseEvent&)
{
    for (auto* p : mSelectedPoints)
    {
        p->look.filled = true;
        p->look.fillColour = unselectedFillPointColour;
        p->repaint();
    }
    point.look.fillColour = unselectedFillPointColour;
    point.repaint();
    mPoints.snap = HasRole(kSnapToGrid) && Value(kSnapToGrid) >= 0.5f;
}

void FunctionEditor::OnPointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    // Read before the removal, while the point still exists. Removing a selected point leaves the
    // rest of the selection alone; removing an unselected one clears it.
    const bool wasSelected = IsSelected(&point);
    RemovePointAt(static_cast<std::uint32_t>(index));
    if (!wasSelected)
        ClearSelection();
}

void FunctionEditor::OnPointMouseEnter(DraggablePoint& point, int, const juce::MouseEvent&)
{
    point.look.circled = selectedPointCircleAround;
    point.repaint();
}

void FunctionEditor::OnPointMouseExit(DraggablePoint& point, int, const juce::MouseEvent&)
{
    if (!IsSelected(&point))
    {
        point.look.circled = false;
        point.repaint();
    }
}

// -- Tension handles ------------------------------------------------------------------------

int FunctionEditor::GetPointY(int index)
{
    const int n = static_cast<int>(Count());
    if (n == 0)
        return 0;
    // Wraps any index into range. The remainder of a negative number is negative in C++, hence the
    // added n: with 4 points, -1 gives 3 and 4 gives 0.
    return static_cast<int>(mPoints[static_cast<std::size_t>(((index % n) + n) % n)].screenY);
}

void FunctionEditor::OnTensionChanged(int index)
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= Count())
        return;
    // Copies the handle's tension into the point's entry, which is what the curve is built from;
    // the caller still has to call UpdateSegment to place the handle and report the change.
    auto& entry = mPoints[static_cast<std::size_t>(index)];
    mPoints.SetEntryTension(entry, entry.segment->GetTension());
}

void FunctionEditor::UpdateSegment(int index)
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= Count())
        return;
    mPoints.PlaceSegmentHandle(static_cast<std::uint32_t>(index));
    // Inside a batch just the handle is placed; whoever set the flag must report the change once
    // at the end.
    if (!mBatch)
    {
        OnFunctionChanged();
        MarkCurveChanged();
    }
}

void FunctionEditor::OnSegmentMouseDown(BendableSegment& segment, int, juce::Point<int>, const juce::MouseEvent& e)
{
    // Same selection rules as for points: Ctrl toggles, and a plain press on an unselected handle
    // drops the selection. Selected handles stay visible without the pointer over them.
    if (CtrlDown(e))
    {
        if (IsSelected(&segment))
        {
            Deselect(&segment);
            segment.showOnlyOnHover = true;
        }
        else
        {
            mSelectedSegments.push_back(&segment);
            segment.showOnlyOnHover = false;
        }
        segment.repaint();
    }
    else if (!IsSelected(&segment))
        ClearSelection();
    // On a fresh press both positions agree and the distance is 0, so the selected handles start
    // the drag from the same value.
    const float distance = static_cast<float>(juce::roundToInt(e.position.y - e.mouseDownPosition.y));
    for (auto* s : mSelectedSegments)
        s->SetLastDragDistance(distance);
}

void FunctionEditor::OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int>,
                                      const juce::MouseEvent& e)
{
    segment.DragTension(juce::roundToInt(e.position.y - e.mouseDownPosition.y),
                        CtrlDown(e) || e.mods.isRightButtonDown());
    // The outermost call forwards the event to the other selected handles. Inner calls skip this
    // block and, with the batch flag set, place their handle without reporting. The old flag is
    // restored before UpdateSegment below, so that a drag outside any batch reports once.
    if (!mPropagating)
    {
        mPropagating = true;
        const bool wasBatch = mBatch;
        mBatch = true; // one write for the whole selection, below
        const auto others = mSelectedSegments;
        for (auto* s : others)
            if (s != &segment)
                s->mouseDrag(e);
        mBatch = wasBatch;
        mPropagating = false;
    }
    OnTensionChanged(index);
    UpdateSegment(index);
}

// -- Loop pins ------------------------------------------------------------------------------

void FunctionEditor::PinPressed(int index)
{
    // The first pin pressed owns the drag until it is released; a second press in between is
    // ignored.
    if (mPinDragged < 0)
        mPinDragged = index;
}

int FunctionEditor::PinReleased(int index)
{
    // Returns the owner as it was before the release, so the caller can tell whether this pin held
    // the drag: equal to index if it did, -1 if none did.
    const int recorded = mPinDragged;
    if (mPinDragged == index)
        mPinDragged = -1;
    return recorded;
}

void FunctionEditor::PinDragged(int index, juce::Point<int> position)
{
    if (index != mPinDragged || mPoints.empty())
        return;
    const float x = static_cast<float>(position.x);
    // Finds the point nearest to x; the points must be ordered by screenX. The search gives the
    // first point at or right of x, then the left neighbour wins if it is strictly closer. With
    // points at 10, 50 and 90, x = 25 starts at 50 and steps back to 10, while x = 30 is a tie and
    // stays at 50.
    const auto found = std::lower_bound(mPoints.begin(), mPoints.end(), x,
                                        [](const FunctionPoint& p, float v) { return p.screenX < v; });
    std::uint32_t n = found == mPoints.end() ? Count() - 1 : static_cast<std::uint32_t>(found - mPoints.begin());
    if (n > 0 && std::fabs(x - mPoints[n - 1].screenX) < std::fabs(mPoints[n].screenX - x))
        --n;
    if (index == 0)
    {
        if (n == mLoopStartIndex)
            return;
        // The loop start may reach the sustain point if empty loops are allowed, otherwise it
        // stops one before: sustain 3 gives at most 2. The test for 0 keeps the unsigned
        // subtraction from wrapping.
        const std::uint32_t most = supportEmptyLoop ? mSustainIndex : (mSustainIndex == 0 ? 0 : mSustainIndex - 1);
        SetLoopStartIndex(std::min(n, most));
    }
    else
    {
        if (n == mSustainIndex)
            return;
        const std::uint32_t count = Count();
        const std::uint32_t lastAllowed = loopOnLastPoint ? count - 1 : (count >= 2 ? count - 2 : 0);
        const std::uint32_t least = supportEmptyLoop ? mLoopStartIndex : mLoopStartIndex + 1;
        // The upper limit is applied last and so wins over the lower one. With 5 points, no loop
        // on the last point and loop start 1, the range is 2 to 3, and dragging to point 4 gives
        // 3.
        SetSustainIndex(std::min(lastAllowed, std::max(n, least)));
    }
}

// -- Menus ----------------------------------------------------------------------------------

void FunctionEditor::ShowEditorMenu()
{
    juce::PopupMenu menu;
    if (mSelectedPoints.empty())
    {
        menu.addItem(kMenuReset, "Reset");
        menu.addItem(kMenuDuplicate, "Duplicate");
        menu.addItem(kMenuHorizontalFlip, "Horizontal Flip");
        menu.addItem(kMenuVerticalFlip, "Vertical Flip");
        if (mFileBrowser != nullptr)
            menu.addItem(kMenuSaveAs, "Save as...");
        if (mCopyBlock != nullptr)
        {
            juce::PopupMenu copy;
            mCopyBlock->AddCopyMenuItems(copy, kMenuCopyFirst, "");
            menu.addSubMenu("Copy to", copy);
        }
    }
    else
        menu.addItem(kMenuDeleteSelection, "Delete selected points");
    // While this is set the mouse handlers ignore presses and drags. The callback has to clear it
    // before acting, and checks first that the editor still exists when the result arrives.
    mMenuOpen = true;
    juce::Component::SafePointer<FunctionEditor> self(this);
    MenuRunner::Show(menu, *this, [self](int result) {
        if (self == nullptr)
            return;
        self->mMenuOpen = false;
        self->ApplyEditorMenuResult(result);
    });
}

void FunctionEditor::ApplyEditorMenuResult(int result)
{
    switch (result)
    {
    case kMenuReset:
        Reset(true);
        if (mFunctionReset != nullptr)
            (*mFunctionReset)();
        break;
    case kMenuDuplicate:
        DoubleCurve();
        break;
    case kMenuHorizontalFlip:
        MirrorHorizontalAndNotify();
        break;
    case kMenuVerticalFlip:
        MirrorVertical();
        break;
    case kMenuDeleteSelection:
        DeleteSelectedPoints();
        break;
    case kMenuSaveAs:
        if (mFileBrowser != nullptr)
            mFileBrowser->AskSaveAs(".xml");
        break;
    default:
        // Copy entries occupy one id per block from kMenuCopyFirst: with 3 blocks, the ids up to
        // kMenuCopyFirst + 2. A result outside that range does nothing.
        if (mCopyBlock != nullptr && result >= kMenuCopyFirst && result < kMenuCopyFirst + mCopyBlock->GetBlockCount())
            mCopyBlock->PerformCopyFromMenu(result, kMenuCopyFirst);
        break;
    }
}

void FunctionEditor::ShowPointMenu(DraggablePoint& point, std::uint32_t index)
{
    juce::PopupMenu menu;
    if (IsSelected(&point))
        menu.addItem(kPointDeleteSelection, "Delete selected points");
    else
    {
        // Without edge continuity the two end points cannot be deleted: of 5 points, 0 and 4 lack
        // this entry.
        if (edgeContinuity || (index != 0 && index + 1 != Count()))
            menu.addItem(kPointDelete, "Delete point");
        if (mFunctionMode == 1)
            menu.addItem(kPointSustain, "Set sustain");
        if (mFunctionMode == 2)
        {
            // These two tests keep the loop start from being set after the loop end. A point
            // between them, or on either, offers both entries.
            if (index <= mSustainIndex)
                menu.addItem(kPointLoopStart, "Set loop start");
            if (index >= mLoopStartIndex)
                menu.addItem(kPointSustain, "Set loop end");
        }
    }
    mMenuOpen = true;
    juce::Component::SafePointer<FunctionEditor> self(this);
    juce::Component::SafePointer<DraggablePoint> target(&point);
    MenuRunner::Show(menu, *this, [self, target](int result) {
        if (self == nullptr)
            return;
        // Cleared before the point is checked, so that a point deleted meanwhile does not leave
        // the editor ignoring the mouse.
        self->mMenuOpen = false;
        if (target == nullptr)
            return;
        // The point may have moved in the list while the menu was open.
        const auto i = static_cast<std::uint32_t>(target->GetIndex());
        switch (result)
        {
        case kPointSustain:
            self->SetSustainIndex(i);
            break;
        case kPointLoopStart:
            self->SetLoopStartIndex(i);
            break;
        case kPointDelete:
            self->RemovePointAt(i);
            break;
        case kPointDeleteSelection:
            self->DeleteSelectedPoints();
            break;
        default:
            break;
        }
    });
}

// -- Draw tools -----------------------------------------------------------------------------

void FunctionEditor::DrawInColumn(const juce::MouseEvent& e)
{
    // Stamps the chosen shape into the grid column under the pointer, at the pointer's height.
    // Repeated events in one column adjust it; a new column is stamped along with those skipped
    // since the last event. Nothing happens without a grid or during a press that dropped a
    // selection.
    if (mBackgroundPressPending || mGridX == 0)
        return;
    const float m = screenMargin;
    const float dw = GetDrawableWidth();
    const float dh = GetDrawableHeight();
    const float t = dw > 0.0f ? std::clamp((e.position.x - m) / dw, 0.0f, 1.0f) : 0.0f;
    const int grid = static_cast<int>(mGridX);
    // With 8 columns t = 0.4 gives 3. The clamp matters at the right edge, where t = 1 would give
    // 8 and becomes 7.
    const int c = std::clamp(static_cast<int>(std::floor(static_cast<float>(grid) * t)), 0, grid - 1);
    const int shape = std::clamp(mDrawMode - 1, 0, 2);
    // Screen y grows downwards, so the top of the drawable area is level 1 and the bottom 0.
    const float level = dh > 0.0f ? std::clamp(1.0f - (e.position.y - m) / dh, 0.0f, 1.0f) : 0.0f;
    const float g = static_cast<float>(grid);
    // A stamp needs room for four more points. With a limit of 32, 28 points still pass, while 29
    // lead here, where the range's level is set without stamping.
    if ((mLastDrawnColumnValid && c == mLastDrawnColumn) || pointsLimit < Count() + 4)
    {
        mPoints.SetRangeLevel(static_cast<float>(c) / g, static_cast<float>(c + 1) / g, level, shape);
        OnFunctionChanged();
        MarkCurveChanged();
        return;
    }
    {
        const bool wasBatch = mBatch;
        // Keeps UpdateSegment from reporting for each segment; the change is reported once after
        // the loop.
        mBatch = true;
        int from = c;
        int to = c;
        if (mLastDrawnColumnValid)
        {
            // Fills the columns a fast drag jumped over, leaving out the one already drawn: from 2
            // to 5 it stamps 3 to 5, from 5 to 2 it stamps 2 to 4.
            from = c > mLastDrawnColumn ? mLastDrawnColumn + 1 : c;
            to = c > mLastDrawnColumn ? c : mLastDrawnColumn - 1;
        }
        for (int r = from; r <= to; ++r)
        {
            // Stop stamping before a column would pass the points limit.
            if (pointsLimit < Count() + 4)
                break;
            const float x0 = static_cast<float>(r) / g;
            const float x1 = static_cast<float>(r + 1) / g;
            // Has to be read before DrawRange, which changes the count.
            const bool rebuilt = Count() <= 1;
            const auto created = mPoints.DrawRange(x0, x1, level, shape, this, this);
            if (!created.empty())
                mCurrentPoint = created.back().first;
            AdoptCreated(created);
            // A function rebuilt from nothing has no indices to carry along.
            if (!rebuilt && !created.empty())
            {
                std::uint32_t lowest = Count();
                for (const auto& pair : created)
                    lowest = std::min(lowest, static_cast<std::uint32_t>(pair.first->GetIndex()));
                const auto moved = static_cast<std::uint32_t>(created.size());
                // New points push later ones to higher indices, so the loop markers move along:
                // with 4 created from index 2, sustain 5 becomes 9. The old start is saved so that
                // its shift is worked out from the value before either setter runs. Moving the end
                // first keeps the start from passing it on the way.
                const std::uint32_t loopStart = mLoopStartIndex;
                if (lowest <= mSustainIndex)
                    SetSustainIndex(mSustainIndex + moved);
                if (lowest <= loopStart)
                    SetLoopStartIndex(loopStart + moved);
            }
            // Clears the points strictly inside the column, with a small tolerance that spares
            // those on its edges. After a removal i stays put, because the next point has slid
            // into that index.
            for (std::uint32_t i = 0; i < Count();)
            {
                const float x = mPoints[i].x;
                if (x > x0 + 0.000001f && x < x1 - 0.000001f)
                    RemovePointAt(i);
                else
                    ++i;
            }
            // Stamping and removing change which points are neighbours, so the handles are all
            // placed again.
            for (std::uint32_t i = 0; i < Count(); ++i)
                UpdateSegment(static_cast<int>(i));
        }
        mBatch = wasBatch;
    }
    RefreshPointStyles();
    OnFunctionChanged();
    MarkCurveChanged();
    mLastDrawnColumn = c;
    mLastDrawnColumnValid = true;
}

} // namespace Corvane::JuceCorvaneLib

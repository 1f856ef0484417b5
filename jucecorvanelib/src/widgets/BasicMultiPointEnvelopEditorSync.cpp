// BasicMultiPointEnvelopEditor: parameter changes into the drawing, the end
// rules of user edits, the edited point, and the undo grouping of insertions
// and removals.
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ScopedUndoTransaction.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

bool BasicMultiPointEnvelopEditor::IsBusy() const
{
    // The first parameter's controller answers for the whole block; without parameters or a
    // controller the editor counts as not busy.
    return GetParamCount() > 0 && GetParam(0).controller != nullptr && GetParam(0).controller->IsControllerBusy();
}

bool BasicMultiPointEnvelopEditor::IsLoadingPreset() const
{
    return GetParamCount() > 0 && GetParam(0).controller != nullptr && GetParam(0).controller->IsPresetLoading();
}

IUndoSystem* BasicMultiPointEnvelopEditor::FindUndoSystem() const
{
    IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

void BasicMultiPointEnvelopEditor::CommitPoint(int i)
{
    // Only the index is passed, so callers must store the new coordinates in mX and mY first. The
    // parameters are written before the move is announced.
    WritePointParams(i);
    UpdatePointPosition(i);
    EmitPointMoved(i);
}

void BasicMultiPointEnvelopEditor::UpdateViewFromModel(int paramId)
{
    const int position = GetParamIdxFromId(paramId);
    // Unassigned roles and table entries may hold −1, so a negative position must leave here or it
    // would match one of them. Below, the first match handles the change and returns; P is the
    // number of points before the change.
    if (position < 0)
        return;
    const bool busy = IsBusy();
    const bool loading = IsLoadingPreset();
    const int P = mNbPoints;
    const auto is = [&](int role) { return RolePosition(role) == position; };

    if (is(kLastActivePoint))
    {
        SetNbActivePoints(GetNbActivePointsFromParam());
        Repaint();
        return;
    }
    if (is(kEditedPoint))
    {
        if (busy)
            return;
        const int o = DiscreteAt(RolePosition(kEditedPoint));
        if (o >= 0 && o < P)
        {
            // Selects without writing, because the value has just come from that parameter.
            SetEditedPoint(o, false);
            mRestoredPoint = o;
        }
        else
        {
            // With 4 points, a value of 4 falls back to point 3. A value of 7 gives 6, still out
            // of range, so the selection stays as it was. Either way the parameter is then
            // rewritten from the current selection.
            const int fallback = std::max(o - 1, 0);
            if (fallback < P)
            {
                SetEditedPoint(fallback, false);
                mRestoredPoint = fallback;
            }
            WriteEditedPointParam();
        }
        return;
    }
    if (is(kEditedX))
    {
        // An empty envelope must leave before the clamp below, whose upper bound would be −1,
        // under its lower bound.
        if (busy || !isShowing() || P == 0)
            return;
        const int F = std::clamp(mEditedPoint, 0, P - 1);
        const auto at = static_cast<std::size_t>(F);
        float v = ValueAt(RolePosition(kEditedX));
        // The first point is fixed at 0 and a constrained last point at 1, whatever value arrives.
        if (F == 0)
            v = 0.0f;
        else if (mConstrainedLastPoint && F == P - 1)
            v = 1.0f;
        else if (!(mUsingRates && mXRelative))
        {
            // A point may not pass its neighbours: between 0.2 and 0.5, a value of 0.7 ends up as
            // 0.5. F is at least 1 here, so the previous entry exists. Relative rates skip this
            // because their values are distances, not positions.
            const float lo = mX[at - 1];
            const float hi = F == P - 1 ? 1.0f : mX[at + 1];
            if (v < lo || v > hi)
            {
                Write(RolePosition(kEditedX), mX[at]);
                v = std::clamp(v, lo, hi);
            }
        }
        mX[at] = v;
        UpdatePointPosition(F);
        EmitPointMoved(F);
        // With levels the table alternates X and Y, so point 3 has its X at entry 6 and its Y at
        // entry 7; without levels it holds X alone, at entry 3.
        Write(mPointTable[mHasLevel ? 2 * at : at], mX[at]);
        // Later points are placed from their predecessors in this mode, so they have to move too.
        if (mUsingRates && mXRelative)
            UpdatePointPositionsFrom(F);
        return;
    }
    if (is(kEditedY))
    {
        if (busy || !isShowing() || P == 0)
            return;
        const int F = std::clamp(mEditedPoint, 0, P - 1);
        float v = ValueAt(RolePosition(kEditedY));
        // Fixed ends rest on the zero level, which is the middle of the range, 0.5, when bipolar
        // and 0 otherwise.
        if (mZeroFirstLast && (F == 0 || F == P - 1))
            v = mBipolar ? 0.5f : 0.0f;
        mY[static_cast<std::size_t>(F)] = v;
        UpdatePointPosition(F);
        EmitPointMoved(F);
        if (mHasLevel)
            Write(mPointTable[2 * static_cast<std::size_t>(F) + 1], v);
        return;
    }
    if (is(kPhaseSegment) || is(kPhasePosition))
    {
        // The old bounds must be taken before the phase changes, or the previous marker would stay
        // on screen. Both areas are rounded outwards and widened by a pixel to cover soft edges.
        const juce::Rectangle<int> before = GetPhaseMarkerBounds().getSmallestIntegerContainer();
        if (is(kPhaseSegment))
            mPhaseSegment = DiscreteAt(RolePosition(kPhaseSegment));
        else
            mPhasePosition = ValueAt(RolePosition(kPhasePosition));
        const juce::Rectangle<int> after = GetPhaseMarkerBounds().getSmallestIntegerContainer();
        repaint(before.expanded(1));
        repaint(after.expanded(1));
        return;
    }
    if (is(kBipolar))
    {
        SetBipolar(ValueAt(RolePosition(kBipolar)) > 0.0f);
        return;
    }
    if (is(kLink))
    {
        // The comparison acts as an exclusive or: with mInvertLink set, a parameter value above 0
        // means unlinked.
        const bool link = (ValueAt(RolePosition(kLink)) > 0.0f) != mInvertLink;
        // Only switching the link on copies the first point's level and random amount to the last
        // one. The flag is stored after the copy, so a change reported during these writes still
        // sees the ends as unlinked.
        if (link && !mLinkFirstLast && P > 1)
        {
            const auto last = static_cast<std::size_t>(P - 1);
            if (mRY[last] != mRY[0])
            {
                mRY[last] = mRY[0];
                WriteRandomParams(P - 1);
            }
            if (mY[last] != mY[0])
            {
                mY[last] = mY[0];
                CommitPoint(P - 1);
            }
        }
        mLinkFirstLast = link;
        return;
    }
    if (is(kSnap))
    {
        mSnapOn = ValueAt(RolePosition(kSnap)) > 0.0f;
        Repaint();
        return;
    }
    if (is(kScale))
    {
        // Maps 0..1 to −1..1: 0.75 gives a scale of 0.5, 0.5 flattens to 0, and lower values turn
        // the scale negative.
        const float s = 2.0f * ValueAt(RolePosition(kScale)) - 1.0f;
        if (s != mVerticalScale)
        {
            mVerticalScale = s;
            UpdateSegmentsFrom(0);
            UpdateCurve();
        }
        return;
    }

    const auto tension = std::find(mTensionTable.begin(), mTensionTable.end(), position);
    if (tension != mTensionTable.end())
    {
        // The place in the table is the segment number. The table can be longer than the list of
        // segments, and changes beyond that list are ignored.
        const int k = static_cast<int>(tension - mTensionTable.begin());
        if (k >= static_cast<int>(mSegments.size()))
            return;
        const float v = ValueAt(position);
        mTensionValues[static_cast<std::size_t>(k)] = v;
        mT[static_cast<std::size_t>(k)] = v;
        const float T = std::abs(mMaxTension);
        // The tables keep the raw 0..1 value and only the segment gets the mapped one: with a
        // maximum of 10, 0.75 becomes 5 and 0.5 is straight. A negative maximum reverses the bend,
        // hence the absolute value for the clamp bounds.
        GetSegment(k).SetTension(std::clamp(mMaxTension * (2.0f * v - 1.0f), -T, T));
        UpdateSegmentPosition(k);
        UpdateCurve();
        return;
    }

    const auto point = std::find(mPointTable.begin(), mPointTable.end(), position);
    if (point != mPointTable.end())
    {
        const int c = static_cast<int>(point - mPointTable.begin());
        // Undoes the alternating layout: entry 5 with levels is the Y of point 2. Points outside
        // the active range are left alone.
        const int d = mHasLevel ? c / 2 : c;
        if (d >= P)
            return;
        const auto at = static_cast<std::size_t>(d);
        const bool isY = IsYPosition(c);
        mX[at] = GetPointXParamValue(d);
        mY[at] = GetPointYParamValue(d);
        if (!busy)
        {
            // Keeps inner points from falling behind their predecessor: after a point at 0.4, a
            // value of 0.3 is raised to 0.4 and written back. This and the zero level below wait
            // until the block is no longer busy, so that a load is not overwritten by corrections.
            if (!mXRelative && !mUsingRates && mConstrainedLastPoint && d > 0 && d < P - 1 && mX[at - 1] > mX[at])
            {
                mX[at] = mX[at - 1];
                Write(mPointTable[mHasLevel ? 2 * at : at], mX[at]);
            }
            if (mHasLevel && mZeroLastY && d == P - 1 && mY[at] != 0.0f)
            {
                mY[at] = 0.0f;
                Write(mPointTable[2 * at + 1], 0.0f);
            }
        }
        if (mLinkFirstLast && (d == 0 || d == P - 1) && isY && P > 1)
        {
            const int other = d == 0 ? P - 1 : 0;
            // The inequality test ends the exchange between linked ends: once both levels agree, a
            // change reported for the other end writes nothing back.
            if (mY[static_cast<std::size_t>(other)] != mY[at])
            {
                mY[static_cast<std::size_t>(other)] = mY[at];
                CommitPoint(other);
            }
        }
        UpdatePointPosition(d);
        EmitPointMoved(d);
        if (mUsingRates || mXRelative)
            UpdatePointPositionsFrom(d);
        // Keeps the edited X or Y parameter equal to the selected point. Since the edited-value
        // handlers above write the point's parameter in turn, writing only on a difference stops
        // the two from triggering each other endlessly.
        if (!mUpdatingParamBlock && d == mEditedPoint && !busy && !loading)
        {
            const int role = isY ? kEditedY : kEditedX;
            const float value = isY ? mY[at] : mX[at];
            if (HasRole(role) && ValueAt(RolePosition(role)) != value)
                Write(RolePosition(role), value);
        }
        Repaint();
        return;
    }

    for (std::size_t c = 0; c < mRandom.size(); ++c)
    {
        if (mRandom[c] != position)
            continue;
        // Random amounts are laid out like the points: X and Y alternate when there are levels,
        // otherwise there is one entry per point.
        const int i = mHasLevel ? static_cast<int>(c / 2) : static_cast<int>(c);
        if (i >= P)
            return;
        const auto at = static_cast<std::size_t>(i);
        mRX[at] = GetRandomXParamValue(i);
        mRY[at] = GetRandomYParamValue(i);
        if (mHasLevel && c % 2 == 1)
        {
            if (mLinkFirstLast && (i == 0 || i == P - 1) && P > 1)
            {
                const int other = i == 0 ? P - 1 : 0;
                if (mRY[static_cast<std::size_t>(other)] != mRY[at])
                {
                    mRY[static_cast<std::size_t>(other)] = mRY[at];
                    WriteRandomParams(other);
                    UpdatePointPosition(other);
                }
            }
        }
        else if (i == 0 || (mConstrainedLastPoint && i == P - 1))
        {
            // An end that is fixed horizontally must not be randomised in X, so its amount is
            // forced back to 0 and written.
            mRX[at] = 0.0f;
            WriteRandomParams(i);
        }
        UpdatePointPosition(i);
        return;
    }
}

void BasicMultiPointEnvelopEditor::WriteEditedPointParam()
{
    if (!HasRole(kEditedPoint))
        return;
    const int count = GetParam(static_cast<std::size_t>(RolePosition(kEditedPoint))).controller != nullptr
                          ? GetParam(static_cast<std::size_t>(RolePosition(kEditedPoint))).controller->GetNbItems()
                          : 0;
    // Spreads the index over the parameter's items: point 4 of 17 items is written as 4 / 16 =
    // 0.25. A parameter with one item or none gives 0 instead of dividing by zero.
    const float v = count - 1 <= 0 ? 0.0f : static_cast<float>(mEditedPoint) / static_cast<float>(count - 1);
    if (v != ValueAt(RolePosition(kEditedPoint)))
        Write(RolePosition(kEditedPoint), v);
    // Sent even when the parameter already held this value and nothing was written.
    EmitDiscreteValueChanged(mEditedPoint);
}

void BasicMultiPointEnvelopEditor::SetEditedPoint(int index, bool write)
{
    IMultiPointEnvelopeEditor::SetEditedPoint(index, write);
    // Both signals are reset before one is raised, so listeners never keep a stale selection. With
    // a single point, only the first-point signal reports 1.
    mIsFirstPointSelected(0);
    mIsLastPointSelected(0);
    if (index == 0)
        mIsFirstPointSelected(1);
    else if (index == mNbPoints - 1)
        mIsLastPointSelected(1);
    if (write)
        WriteEditedPointParam();
    // The write flag governs the edited-point parameter alone; while the editor is showing, the
    // edited X and Y are refreshed in either case.
    if (isShowing() && mEditedPoint >= 0 && mEditedPoint < mNbPoints)
    {
        const auto at = static_cast<std::size_t>(mEditedPoint);
        Write(RolePosition(kEditedX), mX[at]);
        Write(RolePosition(kEditedY), mY[at]);
    }
}

void BasicMultiPointEnvelopEditor::MovePoint(int x, int y, int index, bool write, bool relative)
{
    const int P = mNbPoints;
    // Must precede the base call, which would otherwise move the point; ends held at zero cannot
    // be dragged sideways either.
    if (mZeroFirstLast && (index == 0 || index == P - 1))
        return;
    IMultiPointEnvelopeEditor::MovePoint(x, y, index, write, relative);
    // The code below addresses Y entries at odd places, which exist only with levels, and needs
    // two distinct ends.
    if (!mHasLevel || P < 2)
        return;
    const auto last = static_cast<std::size_t>(P - 1);
    if (mLinkFirstLast && index == P - 1)
    {
        mY[0] = mY[last];
        Write(mPointTable[1], mY[0]);
        UpdatePointPosition(0);
    }
    else if (mLinkFirstLast && index == 0)
    {
        mY[last] = mY[0];
        Write(mPointTable[2 * last + 1], mY[last]);
        UpdatePointPosition(P - 1);
    }
    if (mZeroLastY && index == P - 1)
    {
        mY[last] = 0.0f;
        Write(mPointTable[2 * last + 1], 0.0f);
        UpdatePointPosition(P - 1);
    }
}

void BasicMultiPointEnvelopEditor::OnPointDoubleClicked(DraggablePoint&, int index, const juce::MouseEvent&)
{
    const int P = mNbPoints;
    if (index < 0 || index >= P)
        return;
    // Resets to the zero level: the middle when bipolar, the bottom otherwise. Without levels the
    // value is 0.5 too. A linked opposite end is set to match below.
    const float level = (mBipolar || !mHasLevel) ? 0.5f : 0.0f;
    mY[static_cast<std::size_t>(index)] = level;
    CommitPoint(index);
    if (mLinkFirstLast && P > 1 && (index == 0 || index == P - 1))
    {
        const int other = index == 0 ? P - 1 : 0;
        mY[static_cast<std::size_t>(other)] = level;
        CommitPoint(other);
    }
}

void BasicMultiPointEnvelopEditor::SetBipolar(bool on)
{
    if (on == mBipolar)
        return;
    IMultiPointEnvelopeEditor::SetBipolar(on);
    // The zero level moves between 0 and 0.5 with the mode, so ends held at zero must be rewritten
    // or they would sit off the zero line.
    if (mZeroFirstLast && mNbPoints > 1)
    {
        const float level = on ? 0.5f : 0.0f;
        for (const int end : {0, mNbPoints - 1})
        {
            mY[static_cast<std::size_t>(end)] = level;
            CommitPoint(end);
        }
    }
}

void BasicMultiPointEnvelopEditor::OnPointAdded(int i)
{
    // The named local lives until the function returns, so all writes made by the base call fall
    // inside the transaction; an unnamed temporary would end before that call.
    const ScopedUndoTransaction transaction(FindUndoSystem(), getName().toStdString() + " : Adding Point");
    IMultiPointEnvelopeEditor::OnPointAdded(i);
}

void BasicMultiPointEnvelopEditor::OnPointRemoved(int i)
{
    // As for adding, the transaction must be opened before the base call and outlive it.
    const ScopedUndoTransaction transaction(FindUndoSystem(), getName().toStdString() + " : Removing Point");
    IMultiPointEnvelopeEditor::OnPointRemoved(i);
}

} // namespace Corvane::JuceCorvaneLib

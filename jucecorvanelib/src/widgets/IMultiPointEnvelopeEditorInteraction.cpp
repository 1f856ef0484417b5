// IMultiPointEnvelopeEditor: the mouse on the background and on the points,
// point moves with their neighbour constraints, and the tension handles.
#include "jucecorvanelib/src/widgets/IMultiPointEnvelopeEditor.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// A left press on the background adds a point there and passes the same press on to it. Nothing is
// added once mNbPoints has reached mMaxPoints or while mInteractive is off.
void IMultiPointEnvelopeEditor::mouseDown(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    // If this component is deleted during the base call, the pointer turns null and no member is
    // touched afterwards. mouseDrag and mouseUp guard themselves in the same way.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(e);
    if (self == nullptr)
        return;
    if (!mInteractive || !e.mods.isLeftButtonDown() || mNbPoints >= mMaxPoints)
        return;
    const int s = GetSegmentIndexAtX(e.x);
    // The new point splits segment s, so the part before it keeps that segment's value and the
    // part after it starts at 0.5. With 3 points only s = 0 and 1 are segments; s = -1 or 2 gives
    // 0.5 on both sides.
    const float before = (s < 0 || s >= mNbPoints - 1) ? 0.5f : mT[static_cast<std::size_t>(s)];
    const int n = AddPoint(e.x, e.y, before, 0.5f, true);
    if (n < 0)
        return;
    // JUCE keeps sending the drag and the release to the component that was pressed, here the
    // editor, so the index is kept for mouseDrag and mouseUp to forward them to the point.
    mDraggedPoint = n;
    SetEditedPoint(n, true);
    // The new point is dragged at once by the same press.
    GetPoint(n).mouseDown(e);
}

void IMultiPointEnvelopeEditor::mouseDrag(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDrag(e);
    if (self != nullptr && mDraggedPoint >= 0 && mDraggedPoint < mNbPoints)
        GetPoint(mDraggedPoint).mouseDrag(e);
}

void IMultiPointEnvelopeEditor::mouseUp(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseUp(e);
    if (self == nullptr || !mInteractive)
        return;
    // The index is cleared before the point gets its release, so the drag is already over for
    // whatever that handler triggers.
    const int dragged = mDraggedPoint;
    mDraggedPoint = -1;
    if (dragged >= 0 && dragged < mNbPoints)
        GetPoint(dragged).mouseUp(e);
}

// Moves the point under the constraints of MovePoint. Shift asks for the relative move, and with
// mSetValueOnMouseUp the point's parameters are written only in OnPointMouseUp.
void IMultiPointEnvelopeEditor::OnPointDragged(DraggablePoint&, int index, juce::Point<int> position,
                                               const juce::MouseEvent& event)
{
    if (index < 0 || index >= mNbPoints)
        return;
    MovePoint(position.x, position.y, index, !mSetValueOnMouseUp, event.mods.isShiftDown());
    // Read back after the move, so the drag state holds the constrained position and not the
    // mouse's.
    SetDragState(XValueToPixel(index), index, event);
    const juce::MouseEvent copy = event;
    NotifyListeners([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentMouseDrag(this, copy); });
}

void IMultiPointEnvelopeEditor::OnPointMouseUp(DraggablePoint&, int index, juce::Point<int>,
                                               const juce::MouseEvent& event)
{
    // Copied before the removal below, so the listeners' event does not depend on the caller's
    // reference.
    const juce::MouseEvent copy = event;
    if (mSetValueOnMouseUp && index >= 0 && index < mNbPoints)
        WritePointParams(index);
    if (mPendingRemoval)
    {
        // Cleared first, so a call back into this method during RemovePoint would not remove a
        // second point.
        mPendingRemoval = false;
        // May delete the last point component, possibly the one calling.
        RemovePoint(index, true);
    }
    NotifyListeners([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentMouseUp(this, copy); });
}

// A right press only marks the removal; OnPointMouseUp carries it out, when the press is over.
// Point 0 cannot be removed. The pressed point also replaces the one remembered by
// OnPointMouseEnter, so it stays the edited point after the mouse leaves.
void IMultiPointEnvelopeEditor::OnPointMouseDown(DraggablePoint&, int index, juce::Point<int>,
                                                 const juce::MouseEvent& event)
{
    mRestoredPoint = index;
    if (event.mods.isRightButtonDown() && index > 0 && index < mNbPoints)
        mPendingRemoval = true;
}

// Resets the level and leaves the horizontal position alone: to the middle, 0.5, when bipolar or
// without a level, otherwise to 0.
void IMultiPointEnvelopeEditor::OnPointDoubleClicked(DraggablePoint&, int index, const juce::MouseEvent&)
{
    if (index < 0 || index >= mNbPoints)
        return;
    mY[static_cast<std::size_t>(index)] = (mBipolar || !mHasLevel) ? 0.5f : 0.0f;
    WritePointParams(index);
    UpdatePointPosition(index);
    EmitPointMoved(index);
}

// Hovering edits the point for as long as the mouse is on it; OnPointMouseExit goes back to the
// point remembered here.
void IMultiPointEnvelopeEditor::OnPointMouseEnter(DraggablePoint&, int index, const juce::MouseEvent&)
{
    mRestoredPoint = mEditedPoint;
    SetEditedPoint(index, true);
}

void IMultiPointEnvelopeEditor::OnPointMouseExit(DraggablePoint&, int, const juce::MouseEvent&)
{
    SetEditedPoint(mRestoredPoint, true);
}

// Constrains the pixel position first, converts it to values, then adjusts the points after i.
// writeNow governs only the write of point i itself: neighbours whose values change are written in
// any case.
void IMultiPointEnvelopeEditor::MovePoint(int x, int y, int i, bool writeNow, bool relative)
{
    const int P = mNbPoints;
    if (i < 0 || i >= P)
        return;
    const auto at = static_cast<std::size_t>(i);
    relative = relative || mForceRelativeMove;
    // True when the later points are to travel along with point i, which gives ConstrainX a
    // different right limit.
    const bool follow = relative && (mXRelative || (!mUsingRates && !mConstrainedLastPoint));
    x = ConstrainX(i, x, follow);
    const float old = mX[at];
    const float v = XPixelToValue(x, i - 1);
    // A whole pixel can convert to slightly less than the previous value, which would break the
    // ascending order. With 0.503 before it, a converted 0.5 is raised to 0.503.
    mX[at] = (!mUsingRates && !mXRelative && i > 0) ? std::max(v, mX[at - 1]) : v;
    const float delta = v - old;
    // The next entry gives up what this one gained, so their sum stays the same: 0.2 and 0.3 with
    // a delta of 0.1 become 0.3 and 0.2.
    if (!relative && mXRelative && i < P - 1)
    {
        mX[at + 1] -= delta;
        WritePointParams(i + 1);
    }
    y = ConstrainY(i, y);
    mY[at] = mHasLevel ? std::clamp(YPixelToValue(y), 0.0f, 1.0f) : 0.5f;
    UpdatePointPosition(i);
    EmitPointMoved(i);

    if (relative)
    {
        if (mXRelative)
        {
            // No later value changes here, only the positions derived from them.
            UpdatePointPositionsFrom(i);
            UpdateSegmentsFrom(i);
            for (int k = i; k < P; ++k)
                EmitPointMoved(k);
        }
        else if (!mUsingRates && !mConstrainedLastPoint && i > 0 && Cx(i - 1) < Cx(i))
        {
            // Skipped when point i lies on its predecessor's pixel. Runs from left to right,
            // because each limit uses the predecessor already moved.
            for (int k = i + 1; k < P; ++k)
            {
                const auto s = static_cast<std::size_t>(k);
                // Shifted by delta but held between the predecessor and 1. Moving 0.4 to 0.6 takes
                // followers at 0.7 and 0.9 to 0.9 and 1.0.
                mX[s] = mX[s] + delta < mX[s - 1] ? mX[s - 1] : std::min(mX[s] + delta, 1.0f);
                WritePointParams(k);
                EmitPointMoved(k);
            }
            UpdatePointPositionsFrom(i);
            UpdateSegmentsFrom(i);
        }
    }
    if (writeNow)
        WritePointParams(i);
}

// The first point is fixed at the left end, and the last one at the right end when
// mConstrainedLastPoint is set.
int IMultiPointEnvelopeEditor::ConstrainX(int i, int x, bool follow)
{
    const int P = mNbPoints;
    const int W = SpanRight();
    if (i < 1)
        return SpanLeft();
    // With follow and mXRelative the limit is the room left to the last point: at 100, with the
    // last at 250 and W = 300, it is 150. With follow alone the limit is W, or the next point once
    // the last has reached W. Without follow it is the next point.
    int upper = 0;
    if (i >= P - 1)
    {
        if (mConstrainedLastPoint)
            return W;
        upper = W;
    }
    else if (follow && mXRelative)
        upper = Cx(i) + W - Cx(P - 1);
    else if (follow)
        upper = Cx(P - 1) == W ? Cx(i + 1) : W;
    else
        upper = Cx(i + 1);
    // The right limit is tested first, so it wins if it ever lies left of the predecessor.
    return x >= upper ? upper : std::max(x, Cx(i - 1));
}

// -- Tension handle ----------------------------------------------------------------------

IMultiPointEnvelopeEditor::BendableSegment::BendableSegment(const std::string& name,
                                                            IMultiPointEnvelopeEditor* editor, int index)
    : JuceCorvaneLib::BendableSegment(name, this, index), mEditor(editor)
{
}

// An index without a point gives 0, so a segment at the end of the list can ask for a neighbour
// that does not exist.
int IMultiPointEnvelopeEditor::BendableSegment::GetPointY(int pointIndex)
{
    return pointIndex >= 0 && pointIndex < mEditor->GetNbPoints() ? mEditor->GetPoint(pointIndex).getY() : 0;
}

// The editor's limit may be negative; only its size counts here.
float IMultiPointEnvelopeEditor::BendableSegment::GetMaxTension() const
{
    return std::abs(mEditor->GetMaxTension());
}

void IMultiPointEnvelopeEditor::BendableSegment::WriteTension(int index)
{
    mEditor->WriteSegmentTensionParam(index);
}

void IMultiPointEnvelopeEditor::BendableSegment::OnTensionChanged(int index)
{
    mEditor->OnSegmentTensionChanged(index);
}

void IMultiPointEnvelopeEditor::BendableSegment::UpdateSegment(int index)
{
    mEditor->UpdateSegmentPosition(index);
}

// Written at once, even when IsSetValueOnMouseUp() delays the write of a drag.
void IMultiPointEnvelopeEditor::BendableSegment::OnTensionReset(int index, bool)
{
    // The double click straightened the segment.
    mEditor->WriteSegmentTensionParam(index);
    mEditor->UpdateCurve();
}

void IMultiPointEnvelopeEditor::BendableSegment::OnSegmentDragged(JuceCorvaneLib::BendableSegment&, int index,
                                                                  juce::Point<int>, const juce::MouseEvent& event)
{
    const bool fine = event.mods.isCommandDown() || event.mods.isRightButtonDown();
    // The whole distance since the press, not the step since the last event: pressed at 40 and now
    // at 52.4 gives 12.
    DragTension(juce::roundToInt(event.position.y - event.mouseDownPosition.y), fine);
    mEditor->OnSegmentTensionChanged(index);
    mEditor->UpdateSegmentPosition(index);
    if (!mEditor->IsSetValueOnMouseUp())
        mEditor->WriteSegmentTensionParam(index);
}

// The one write of a drag whose writes OnSegmentDragged held back.
void IMultiPointEnvelopeEditor::BendableSegment::OnSegmentMouseUp(JuceCorvaneLib::BendableSegment&, int index,
                                                                  juce::Point<int>, const juce::MouseEvent&)
{
    if (mEditor->IsSetValueOnMouseUp())
        mEditor->WriteSegmentTensionParam(index);
}

void IMultiPointEnvelopeEditor::BendableSegment::Draw(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    juce::Colour c = mEditor->GetSegmentColour();
    // The cast selects the 0-255 overload of withAlpha, giving about half opacity when not
    // hovered.
    if (!(isMouseOver() || IsHovered()))
        c = c.withAlpha(static_cast<juce::uint8>(128));
    // Keeps 5/7 of the distance to white: 45 becomes 255 - 210 * 5 / 7 = 105. The result stays
    // within 0-255.
    const auto light = [](juce::uint8 v) {
        return static_cast<juce::uint8>(static_cast<int>(255.0f - (255.0f - static_cast<float>(v)) * 5.0f / 7.0f));
    };
    const juce::Colour fill(light(c.getRed()), light(c.getGreen()), light(c.getBlue()), c.getAlpha());
    // The gap between the arrows follows the width, and they share the remaining height. At 26 by
    // 40 the gap is about 8, so the arrows cover 0 to 16 and 24 to 40.
    const float gap = 0.30769232f * w;
    const float top = (h - gap) / 2.0f;
    juce::Path arrows;
    arrows.addTriangle(w / 2.0f, 0.0f, 0.2f * w, top, 0.8f * w, top);
    arrows.addTriangle(0.2f * w, top + gap, 0.8f * w, top + gap, w / 2.0f, h);
    g.setColour(fill);
    g.fillPath(arrows);
}

} // namespace Corvane::JuceCorvaneLib

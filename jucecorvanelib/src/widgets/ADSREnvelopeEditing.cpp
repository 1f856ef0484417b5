// ADSREnvelope: what pressing and dragging its points and curve handles
// writes to the parameters.
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/mapping/ValueFormatting.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

// Turns mouse gestures on the points and curve handles into parameter writes. A press on a point
// opens the edits and stores where its segment starts, each drag converts the pixel position into
// normalised values, and the release closes the edits. The press must come first because drags
// measure lengths from the origin it stored. Shift-drag moves one point between fixed neighbours
// by writing two times, whereas a handle changes only its tension. Hits are accepted only on a
// point or handle, and only in status 3.
bool ADSREnvelope::hitTest(int x, int y)
{
    // In JUCE, a component that returns false here lets the mouse reach what lies beneath it,
    // which is how an editable envelope under this one stays reachable.
    if (mStatus != 3)
        return false;
    for (const auto& point : mPoints)
        if (point->getBounds().contains(x, y))
            return true;
    if (allowCurveEdition)
        for (const BendableSegment* handle : mHandles)
            if (handle != nullptr && handle->getBounds().contains(x, y))
                return true;
    return false;
}

// The value must already be normalised. Callers turn notify off when they update the cache and the
// point themselves.
void ADSREnvelope::WriteValue(int title, float value, bool notify)
{
    const int id = BoundId(title);
    SetParamNormValue(id, value, notify);
    EmitValueChangedWithParamId(id, value);
}

void ADSREnvelope::OnPointMouseDown(DraggablePoint&, int index, juce::Point<int>, const juce::MouseEvent& event)
{
    if (index == 0 && !mHasStartPoint)
        return;
    // One drag is one edit of each parameter the point moves, so the host
    // records one gesture and the history one step.
    EndPointEdits();
    // Shift counts only when the element enabled it, and the drag applies the same test.
    const bool shift = shiftDrag && event.mods.isShiftDown();
    std::vector<int> moved;
    // These lists mirror what OnPointDragged writes for each point. With shift, the time of the
    // following segment joins in, so a title added to a drag case belongs here too.
    switch (index)
    {
    case 0:
        moved = {kAmplitudeStart};
        break;
    case 1:
        moved = {kDelay, kInitialPeak};
        if (shift)
            moved.push_back(kAttack);
        break;
    case 2:
        moved = {kAttack, kPeak};
        if (shift)
            moved.push_back(kDecay);
        break;
    case 3:
        moved = {kDecay, kSustain};
        if (shift)
            moved.push_back(kRelease);
        break;
    default:
        moved = {kRelease, kReleaseLevel};
        break;
    }
    // Only titles whose BeginEdit succeeded are remembered, so that EndPointEdits ends no edit
    // that was not begun here.
    for (const int title : moved)
        if (IsBound(title) && GetParameterController(BoundId(title)).BeginEdit())
            mEditedTitles.push_back(title);
    if (IsBound(kEditedPoint))
    {
        // Numbering starts at 0 with the first usable point. Without start and delay points, point
        // 4 is number 3 and is written as 3 times 1/3, or 1.
        const int n = mHasStartPoint ? index : index - 1;
        const double step = mHasDelayPoint ? 0.25 : 1.0 / 3.0;
        SetParamNormValue(BoundId(kEditedPoint), n * step, false);
        EmitDiscreteValueChanged(n);
    }
    // Fixed for the whole drag: OnPointDragged measures the segment's length from here.
    if (index > 0)
        mDragOriginX = static_cast<float>(Cx(index - 1));
}

// Limits the dragged x and names the time the point controls and the one that shift changes with
// it; -1 stands for no title.
ADSREnvelope::DragTarget ADSREnvelope::ClampDragX(int index, int x, bool shift) const
{
    DragTarget target;
    if (index <= 0)
        return target;
    const int W = getWidth();
    // With shift the next point stays in place and is the limit. Without it the right edge is.
    const int upper = shift && index < 4 ? Cx(index + 1) : W;
    target.x = x >= upper ? upper : std::max(x, Cx(index - 1));
    static constexpr int kTitles[5][2] = {{-1, -1}, {kDelay, kAttack}, {kAttack, kDecay}, {kDecay, kRelease},
                                          {kRelease, -1}};
    target.mainTitle = kTitles[index][0];
    target.partnerTitle = kTitles[index][1];
    if (!shift)
        return target;
    const float f = mHasDelayPoint ? 4.0f : 3.0f;
    // The largest length of one time: the width without the plateau, shared among three times, or
    // four with a delay point.
    const int g = static_cast<int>((static_cast<float>(W) - mPlateauWidth) / f);
    int lo = 0;
    int hi = W;
    switch (index)
    {
    case 1:
        lo = Cx(2) - g;
        hi = g;
        break;
    case 2:
        // Neither neighbouring segment may exceed g. With g = 100, point 1 at 50 and point 3 at
        // 180, point 2 can move between 80 and 150.
        lo = Cx(3) - g;
        hi = Cx(1) + g;
        break;
    case 3:
        // The release that follows starts after the plateau.
        lo = Cx(4) - (sustainStyle == kSustainLine ? static_cast<int>(mPlateauWidth) : 0) - g;
        hi = Cx(2) + g;
        break;
    default:
        lo = Cx(3);
        hi = Cx(3) + g;
        break;
    }
    lo = std::clamp(lo, 0, W);
    hi = std::clamp(hi, 0, W);
    // The upper limit is tested first and wins if the two limits ever contradict each other.
    target.x = target.x >= hi ? hi : std::max(target.x, lo);
    return target;
}

void ADSREnvelope::OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                                  const juce::MouseEvent& event)
{
    if (index == 0 && !mHasStartPoint)
        return;
    const bool shift = shiftDrag && event.mods.isShiftDown();
    const DragTarget target = ClampDragX(index, position.x, shift);
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const float G = (W - mPlateauWidth) / (mHasDelayPoint ? 4.0f : 3.0f);
    const bool line = sustainStyle == kSustainLine;
    const float d = index == 4 && line ? mPlateauWidth : 0.0f;
    // The release that follows point 3 starts after the plateau too.
    const float dPartner = index == 3 && line ? mPlateauWidth : 0.0f;
    const float xc = static_cast<float>(target.x);
    // Turns a pixel length into a share of the largest one, so 25 of 100 gives 0.25. A width with
    // no room left gives 0 and avoids the division.
    const auto fraction = [G](float length) { return G > 0.0f ? std::clamp(length / G, 0.0f, 1.0f) : 0.0f; };
    const float next = index == 4 ? W : static_cast<float>(Cx(std::min(index + 1, 4)));
    // fp is the length left for the following segment and fm the length of the point's own
    // segment, each without the plateau where one lies in between.
    float fp = fraction(next - xc - dPartner);
    float fm = fraction(xc - mDragOriginX - d);
    const int c = index > 0 ? Cx(index - 1) : 0;
    // This needs fm as a length, so it must run before the inversion for rates.
    SetDragState(static_cast<int>(W * 0.25f * fm + static_cast<float>(c)), index, event);
    if (usingRates)
    {
        // A rate falls as the time grows, so a share of 0.25 is written as 0.75.
        fm = 1.0f - fm;
        fp = 1.0f - fp;
    }
    const float s = static_cast<float>(point.getHeight());
    const float u = bipolar ? s / 2.0f : 0.0f;
    const float t = bipolar ? s : s / 2.0f;
    // The point's size is taken off the travel so that the extremes can be reached. With a height
    // of 200 and a size of 20, y = 10 gives 1 in both modes; 0 is at y = 200, or at y = 190 when
    // bipolar.
    const float L = H - t != 0.0f ? std::clamp((H - static_cast<float>(position.y) - u) / (H - t), 0.0f, 1.0f) : 0.0f;
    const auto timeValue = [this](int title, float fractionOfMax) {
        // Without linear time the share is itself the normalised value. With it, the share is
        // taken of the largest plain value and mapped back, so 0.25 of a maximum of 8 writes the
        // normalised value for 2.
        if (!linearTime)
            return fractionOfMax;
        const WrapperLib::ParamValueMapping& mapping = MappingOf(title);
        return mapping.PlainToNormalized(mapping.NormalizedToPlain(1.0f) * fractionOfMax);
    };

    switch (index)
    {
    case 0:
        WriteValue(kAmplitudeStart, L, true);
        break;
    case 1:
        if (IsBound(kDelay))
        {
            if (shift)
            {
                // The following time takes up what this one gives or gains. With point 2 at x =
                // 150 and G = 100, moving point 1 from 60 to 80 lowers the attack's share from 0.9
                // to 0.7, so point 2 keeps its place.
                WriteValue(kAttack, timeValue(kAttack, fp), false);
                ComputeParamPosition(kAttack);
            }
            WriteValue(kDelay, timeValue(kDelay, fm), !shift);
            if (shift)
            {
                // Notification was off, so the cache is recomputed here first and the point is
                // then placed from it.
                ComputeParamPosition(kDelay);
                GetPoint(1).SetCenterX(static_cast<int>(GetCache(kDelay)));
                if (allowCurveEdition)
                    UpdateSegment(0);
                Refresh();
            }
        }
        if (IsBound(kInitialPeak))
            WriteValue(kInitialPeak, L, true);
        break;
    case 2:
        if (shift)
        {
            WriteValue(kDecay, timeValue(kDecay, fp), false);
            ComputeParamPosition(kDecay);
        }
        WriteValue(kAttack, timeValue(kAttack, fm), !shift);
        if (shift)
        {
            ComputeParamPosition(kAttack);
            // The cache holds the attack's length in pixels, so the preceding point's x has to be
            // added.
            GetPoint(2).SetCenterX(Cx(1) + static_cast<int>(GetCache(kAttack)));
            UpdateSegment(0);
            if (allowCurveEdition)
            {
                UpdateSegment(0);
                UpdateSegment(1);
            }
            Refresh();
        }
        if (IsBound(kPeak))
            WriteValue(kPeak, L, true);
        break;
    case 3:
        if (shift)
        {
            WriteValue(kRelease, timeValue(kRelease, fp), false);
            ComputeParamPosition(kRelease);
        }
        WriteValue(kDecay, timeValue(kDecay, fm), !shift);
        if (shift)
        {
            ComputeParamPosition(kDecay);
            GetPoint(3).SetCenterX(Cx(2) + static_cast<int>(GetCache(kDecay)));
            UpdateSegment(1);
            if (allowCurveEdition)
            {
                UpdateSegment(1);
                UpdateSegment(2);
            }
            Refresh();
        }
        WriteValue(kSustain, L, true);
        break;
    default:
        // Release has no following time, so shift changes only the limits and notification stays
        // on.
        WriteValue(kRelease, timeValue(kRelease, fm), true);
        if (IsBound(kReleaseLevel))
            WriteValue(kReleaseLevel, L, true);
        break;
    }
    // Marks the curve samples used by the OpenGL drawing as stale.
    mNeedsRebuild = true;
    const juce::MouseEvent copy = event;
    NotifyListeners([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentMouseDrag(this, copy); });
}

// Clearing the list makes a second call harmless, so both the next press and the release can call
// it.
void ADSREnvelope::EndPointEdits()
{
    for (const int title : mEditedTitles)
        if (IsBound(title))
            GetParameterController(BoundId(title)).EndEdit();
    mEditedTitles.clear();
}

void ADSREnvelope::OnPointMouseUp(DraggablePoint&, int index, juce::Point<int>, const juce::MouseEvent& event)
{
    // Runs before the index test so that the start point's edit is closed too, although listeners
    // are not told about that point.
    EndPointEdits();
    if (index == 0)
        return;
    const juce::MouseEvent copy = event;
    NotifyListeners([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentMouseUp(this, copy); });
}

juce::Component* ADSREnvelope::GetDraggedComponent(int index)
{
    return index >= 1 && index <= 4 ? &GetPoint(index) : nullptr;
}

// Gives the y of the point after the given index: 0 reads point 1 and 2 reads point 3. Larger
// indices give the bottom edge.
int ADSREnvelope::GetPointY(int pointIndex)
{
    return pointIndex > 2 ? getHeight() : Cy(pointIndex + 1);
}

void ADSREnvelope::WriteTension(int index)
{
    const BendableSegment* handle = mHandles[static_cast<std::size_t>(index)];
    if (handle == nullptr)
        return;
    // Relies on the attack, decay and release curve titles being consecutive in the enum, in the
    // order of the handles.
    const int title = kAttCurve + index;
    SetParamNormValue(BoundId(title), MappingOf(title).PlainToNormalized(handle->GetTension()), true);
}

void ADSREnvelope::UpdateSegment(int index)
{
    if (index < 0 || index >= kHandleCount)
        return;
    BendableSegment* handle = mHandles[static_cast<std::size_t>(index)];
    if (handle == nullptr)
        return;
    // The tension must be set before the position is computed, because the interpolation below
    // reads it back from the handle.
    handle->SetTension(GetCache(kAttCurve + index));
    const int x0 = Cx(index + 1);
    const int x1 = Cx(index + 2);
    // The handle sits on the curve above the middle of its segment. Between x = 100 and x = 151
    // the integer division gives 125.
    const int xm = x0 + (x1 - x0) / 2;
    const float ym =
        WrapperLib::InterpolateCurvedSegment(static_cast<float>(x0), static_cast<float>(Cy(index + 1)),
                                             static_cast<float>(x1), static_cast<float>(Cy(index + 2)),
                                             static_cast<float>(xm), handle->GetTension());
    handle->setCentrePosition(xm, static_cast<int>(ym));
    handle->NotifyParentOfBoundsChange();
}

float ADSREnvelope::GetMaxTension() const
{
    // The first bound curve, in the order attack, decay, release, sets the limit for all handles.
    for (const int title : {kAttCurve, kDecCurve, kRelCurve})
        if (IsBound(title))
            return MappingOf(title).GetMax();
    return 0.95f;
}

void ADSREnvelope::OnSegmentMouseDown(BendableSegment& segment, int, juce::Point<int>, const juce::MouseEvent& event)
{
    // Stores the distance at the press as the starting value, since the drag below passes the
    // total distance from the press and not the step since the last event.
    segment.SetLastDragDistance(static_cast<float>(juce::roundToInt(event.position.y - event.mouseDownPosition.y)));
}

void ADSREnvelope::OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int>,
                                    const juce::MouseEvent& event)
{
    // Command or the right button selects the fine mode.
    const bool fine = event.mods.isCommandDown() || event.mods.isRightButtonDown();
    segment.DragTension(juce::roundToInt(event.position.y - event.mouseDownPosition.y), fine);
    // The handle's tension has already changed at this point. Suppression holds back only the
    // write to the parameter.
    if (!IsTensionWriteSuppressed())
        WriteTension(index);
}

} // namespace Corvane::JuceCorvaneLib

// IMultiPointEnvelopeEditor: the envelope data, its point, handle and marker
// components, the attributes, and adding, removing and rebuilding points.
#include "jucecorvanelib/src/widgets/IMultiPointEnvelopeEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

IMultiPointEnvelopeEditor::IMultiPointEnvelopeEditor(const std::string& name) : SmartComponent(name)
{
    RegisterSignal("PointMoved", &mPointMoved);
    // Gives the arrays a size before any attributes are read; SetEnvelopeEditorAttributes sizes
    // them again once max-points is known.
    ResizeData(mMaxPoints);
}

IMultiPointEnvelopeEditor::~IMultiPointEnvelopeEditor()
{
    // Points and handles call back into this owner: they go first.
    for (auto& point : mPoints)
        removeChildComponent(point.get());
    for (auto& segment : mSegments)
        removeChildComponent(segment.get());
    for (auto& marker : mMarkers)
        removeChildComponent(marker.get());
    mPoints.clear();
    mSegments.clear();
    mMarkers.clear();
}

// Drops all current values. There is one tension fewer than points, since a tension belongs to the
// segment between two of them, and 0.5 is the stored form of a straight zero tension.
void IMultiPointEnvelopeEditor::ResizeData(int n)
{
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    mX.assign(size, 0.0f);
    mY.assign(size, 0.0f);
    mRX.assign(size, 0.0f);
    mRY.assign(size, 0.0f);
    mT.assign(size > 0 ? size - 1 : 0, 0.5f);
}

int IMultiPointEnvelopeEditor::PointSide() const
{
    return static_cast<int>(64.0f * mWidgetsScale * GetScale());
}

int IMultiPointEnvelopeEditor::HandleWidth() const
{
    return static_cast<int>(26.0f * mWidgetsScale * GetScale());
}

int IMultiPointEnvelopeEditor::HandleHeight() const
{
    return static_cast<int>(38.0f * mWidgetsScale * GetScale());
}

// Reads the centre back from the component, so the result is right only after UpdatePointPosition
// has placed the point.
int IMultiPointEnvelopeEditor::Cx(int k) const
{
    const DraggablePoint& p = GetPoint(k);
    return p.getX() + p.getWidth() / 2;
}

int IMultiPointEnvelopeEditor::Cy(int k) const
{
    const DraggablePoint& p = GetPoint(k);
    return p.getY() + p.getWidth() / 2;
}

void IMultiPointEnvelopeEditor::SetEnvelopeEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context)
{
    DraggablePoint::GetDraggablePointAttribute(pointAttributes, node, context);

    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto find = [&](const char* attribute) { return XMLUtils::FindAttribute(attribute, &node, style); };
    // An absent attribute leaves the field as it was, so the members' initial values serve as the
    // defaults.
    const auto flag = [&](const char* attribute, bool& field) {
        if (const XmlAttribute* found = find(attribute))
            field = xml_tools::ReadIntAttribute(found, XMLUtils::NameOf(node), constants) != 0;
    };
    const auto number = [&](const char* attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, &node, style, fallback, constants,
                                             std::numeric_limits<float>::max());
    };

    const XmlAttribute* segment = find("segment-color");
    if (segment == nullptr)
        CORVANE_THROW(XMLUtils::RequiredAttributeMessage("segment-color", {}));
    mSegmentColour = ZColour::GetColourFromAttribute(segment, context);
    mBipolarLineColour = mSegmentColour;
    if (const XmlAttribute* bipolarLine = find("bipolar-line-color"))
        mBipolarLineColour = ZColour::GetColourFromAttribute(bipolarLine, context);
    mSegmentThickness = number("segment-thickness", 3.0f);
    mAlphaMultiplier = number("alpha-multiplier", 1.0f);
    // The factor is folded into the current fill alpha, so calling this method again would
    // multiply it again.
    mFillAlpha *= mAlphaMultiplier;
    mMaxPoints = XMLUtils::GetRequiredAttributeAs<int>("max-points", &node, style, constants, {}, INT_MAX);
    // Must follow the reading of max-points, and wipes the arrays, so attributes have to be read
    // before the points are built.
    ResizeData(mMaxPoints);
    mMinPoints = XMLUtils::GetAttribute<int>("min-points", &node, style, 2, constants, INT_MAX);
    mMaxTension = number("max-tension", 10.0f);
    flag("constrained-last-point", mConstrainedLastPoint);
    flag("draw-alpha", mDrawFill);
    if (mDrawFill)
        flag("pretty-alpha", mPrettyFill);
    flag("draw-glow", mDrawGlow);
    flag("fill-bottom", mFillBottom);
    flag("bipolar", mBipolar);
    // A plain decimal, wholly a number, read the same way whatever the
    // process locale.
    mWidgetsScale = static_cast<float>(XMLUtils::GetPlainNumberAttributeOr(
        "widgets-scale", &node, style, mWidgetsScale, DraggablePoint::kMinWidgetsScale,
        DraggablePoint::kMaxWidgetsScale));
    // Reset first, so that unlike the other flags a missing attribute means off, whatever the
    // earlier value.
    mSetValueOnMouseUp = false;
    flag("set-value-on-mouse-up", mSetValueOnMouseUp);
    // The attribute is the negative of the member: start from the member's opposite so that a
    // missing attribute changes nothing.
    bool withoutLevel = !mHasLevel;
    flag("without-level", withoutLevel);
    mHasLevel = !withoutLevel;
    flag("using-rates", mUsingRates);
    flag("inverted-rates", mInvertedRates);
    flag("x-relative", mXRelative);
    flag("force-relative-move", mForceRelativeMove);
}

// Makes the component and attaches it, but the caller must keep the returned pointer, because a
// JUCE parent does not own its children. addChildComponent leaves visibility alone, so the
// interactive state set above it holds.
std::unique_ptr<DraggablePoint> IMultiPointEnvelopeEditor::MakePoint(int index, int x, int y)
{
    auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(index), this, index, x, y);
    const int side = PointSide();
    point->setSize(side, side);
    point->SetCenterPosition(static_cast<float>(x), static_cast<float>(y));
    point->setEnabled(mInteractive);
    point->setVisible(mInteractive);
    addChildComponent(*point);
    return point;
}

std::unique_ptr<RandomnessMarker> IMultiPointEnvelopeEditor::MakeMarker(int index, int x, int y)
{
    auto marker = std::make_unique<RandomnessMarker>("RandMarker " + std::to_string(index), index, x, y);
    // Sized before it is centred: setCentrePosition works out the top-left corner from the current
    // size.
    marker->setSize(getWidth() / 4, getHeight() / 2);
    marker->setCentrePosition(x, y);
    marker->colour = mSegmentColour;
    marker->pointSize = PointSide();
    marker->setVisible(mInteractive);
    addChildComponent(*marker);
    return marker;
}

std::unique_ptr<IMultiPointEnvelopeEditor::BendableSegment> IMultiPointEnvelopeEditor::CreateSegment(
    const std::string& name, int i)
{
    return std::make_unique<BendableSegment>(name, this, i);
}

void IMultiPointEnvelopeEditor::AddSegmentComponent(int index)
{
    auto segment = CreateSegment("Segment " + std::to_string(index), index);
    segment->setSize(HandleWidth(), HandleHeight());
    segment->SetTension(0.0f);
    segment->setEnabled(mInteractive);
    segment->setVisible(mInteractive);
    addChildComponent(*segment);
    // Points stay above the handles.
    segment->toBack();
    mSegments.push_back(std::move(segment));
}

// Throws away all child components and builds them again from the parameters. All values and
// components are in place before anything is positioned, because positioning notifies listeners
// and updates the curve, which may look at any point. Points are placed before segments, which lie
// between them.
void IMultiPointEnvelopeEditor::RebuildChildren(bool writeLastPoint)
{
    // Keeps the lower bound of the clamp from exceeding the upper one, which std::clamp does not
    // allow. With min 2 and max 16, a stored count of 40 becomes 16 and a count of 1 becomes 2.
    const int lowest = std::min(mMinPoints, mMaxPoints);
    // The arrays hold max-points entries: a larger count from the data is cut.
    mNbPoints = std::clamp(GetNbActivePointsFromParam(), std::max(lowest, 0), mMaxPoints);
    for (auto& point : mPoints)
        removeChildComponent(point.get());
    for (auto& segment : mSegments)
        removeChildComponent(segment.get());
    for (auto& marker : mMarkers)
        removeChildComponent(marker.get());
    mPoints.clear();
    mSegments.clear();
    mMarkers.clear();

    const int P = mNbPoints;
    for (int i = 0; i < P; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        mPoints.push_back(MakePoint(i, 0, 0));
        // The random amounts come with the data too, or a loaded block would
        // show none until its next change.
        mRX[at] = GetRandomXParamValue(i);
        mRY[at] = GetRandomYParamValue(i);
        if (mRandomDisplay)
        {
            mMarkers.push_back(MakeMarker(i, 0, 0));
            mMarkers.back()->randomX = mRX[at];
            mMarkers.back()->randomY = mRY[at];
        }
        mY[at] = GetPointYParamValue(i);
        // A constrained last point sits at the right end whatever its parameter says; the
        // parameter is brought into line below only when writeLastPoint is set.
        mX[at] = (mConstrainedLastPoint && i == P - 1) ? 1.0f : GetPointXParamValue(i);
    }
    for (int i = 0; i + 1 < P; ++i)
    {
        AddSegmentComponent(i);
        mT[static_cast<std::size_t>(i)] = GetSegmentTensionParamValue(i);
    }
    if (writeLastPoint && mConstrainedLastPoint && P > 0)
        WritePointParams(P - 1);
    // Needs the new points in place, since it changes the look of both the old and the new edited
    // point.
    SetEditedPoint(0, true);
    for (int i = 0; i < P; ++i)
        UpdatePointPosition(i);
    for (int i = 0; i + 1 < P; ++i)
        UpdateSegmentPosition(i);
}

// Moves the component to match the stored values, then tells the listeners and refreshes the
// curve. The first point is pinned to the left end, and a constrained last point to the right end,
// without consulting their x value. A lone point counts as the first.
void IMultiPointEnvelopeEditor::UpdatePointPosition(int i)
{
    const int P = mNbPoints;
    if (i < 0 || i > P - 1)
        return;
    const int y = YValueToPixel(i);
    int x = 0;
    if (i == 0)
        x = SpanLeft();
    else if (i == P - 1 && mConstrainedLastPoint)
        x = SpanRight();
    else
        x = XValueToPixel(i);
    DraggablePoint& point = GetPoint(i);
    point.SetCenterPosition(static_cast<float>(x), static_cast<float>(y));
    NotifyPointMoved(i);
    if (RandomnessMarker* marker = mRandomDisplay ? GetMarker(i) : nullptr)
    {
        marker->setCentrePosition(x, y);
        marker->randomX = mRX[static_cast<std::size_t>(i)];
        marker->randomY = mRY[static_cast<std::size_t>(i)];
        marker->Repaint();
    }
    UpdateCurve();
}

void IMultiPointEnvelopeEditor::NotifyPointMoved(int i)
{
    mPointMoved(i);
    DraggablePoint& point = GetPoint(i);
    // A copy, so that a listener may add or remove listeners during the call. One removed
    // meanwhile is still called in this round and must stay alive until it ends. Listeners must
    // not rebuild the points either, as the reference above would dangle.
    const std::vector<EnvelopeListener*> listeners = mEnvelopeListeners;
    for (EnvelopeListener* listener : listeners)
        listener->OnEnvelopePointMoved(point, i);
}

void IMultiPointEnvelopeEditor::UpdatePointPositionsFrom(int i)
{
    for (int k = std::max(i, 0); k < mNbPoints; ++k)
        UpdatePointPosition(k);
}

// Gives the index of the last point at or left of x, which is also the segment starting there.
// With centres at 10, 50 and 90, x = 60 gives 1, x = 5 gives -1 and x = 95 gives 2, where no
// segment starts. Expects the centres in ascending order.
int IMultiPointEnvelopeEditor::GetSegmentIndexAtX(int x) const
{
    if (mNbPoints == 0)
        return -1;
    for (int i = 0; i < mNbPoints; ++i)
        if (Cx(i) > x)
            return i - 1;
    return mNbPoints - 1;
}

// Inserts a point after the one left of x and returns its index, or -1 when all max-points entries
// are used. Components are interchangeable, so one is appended at the end and just the values
// move; the position updates then put each component where its values say.
int IMultiPointEnvelopeEditor::AddPoint(int x, int y, float tensionBefore, float tensionAfter, bool notify)
{
    if (mNbPoints >= mMaxPoints)
        return -1;
    // Without levels the height clicked has no meaning, so the point goes to the middle.
    if (!mHasLevel)
        y = getHeight() / 2;
    const int d = GetSegmentIndexAtX(x);
    const int N = mMaxPoints;

    ++mNbPoints;
    const int P = mNbPoints;
    mPoints.push_back(MakePoint(P - 1, x, y));
    if (mRandomDisplay)
        mMarkers.push_back(MakeMarker(P - 1, x, y));
    AddSegmentComponent(P - 2);

    // Runs downwards so that each entry is copied before it is overwritten. Inserting after point
    // 0 among three points copies entry 2 to 3, then 1 to 2, leaving entry 1 for the new point.
    for (int k = P - 1; k >= d + 2; --k)
    {
        const auto at = static_cast<std::size_t>(k);
        mX[at] = mX[at - 1];
        mY[at] = mY[at - 1];
        mRX[at] = mRX[at - 1];
        mRY[at] = mRY[at - 1];
        mT[at - 1] = mHasTension ? mT[at - 2] : 0.5f;
    }
    const auto n = static_cast<std::size_t>(d + 1);
    mX[n] = XPixelToValue(x, d);
    mY[n] = std::clamp(YPixelToValue(y), 0.0f, 1.0f);
    mRX[n] = 0.0f;
    mRY[n] = 0.0f;
    if (RandomnessMarker* marker = mRandomDisplay ? GetMarker(d + 1) : nullptr)
    {
        marker->randomX = 0.0f;
        marker->randomY = 0.0f;
    }
    // A relative x is a distance from the previous point, so the next point gives up what the new
    // one takes, and later points stay put. A distance of 0.5 split at 0.2 leaves 0.3. As rates,
    // one minus the distance, 0.5 split at 0.8 gives 1 - 0.8 + 0.5 = 0.7.
    if (mXRelative && d + 1 < P - 1)
    {
        float& next = mX[n + 1];
        next = mUsingRates ? std::clamp(1.0f - mX[n] + next, 0.0f, 1.0f) : next - mX[n];
    }
    // The split segment takes two tensions: the one ending at the new point and the one leaving
    // it. The bounds reflect that the array has max-points minus one entries.
    if (d >= 0 && d < N - 1)
        mT[static_cast<std::size_t>(d)] = tensionBefore;
    if (d + 1 < N - 1)
        mT[n] = tensionAfter;

    // Goes out before the position updates below, whose OnEnvelopePointMoved calls already use the
    // new numbering.
    const std::vector<EnvelopeListener*> listeners = mEnvelopeListeners;
    for (EnvelopeListener* listener : listeners)
        listener->OnEnvelopePointAdded(d + 1);

    // Starts one point early, because the segment from point d now ends at the new point.
    UpdatePointPositionsFrom(std::max(d, 0));
    UpdateSegmentsFrom(std::max(d, 0));
    if (notify)
        OnPointAdded(d + 1);
    return d + 1;
}

// Checks the limits and asks the listeners before anything changes, so a refusal leaves the
// envelope as it was. No result is returned; a caller that needs to know must compare the point
// count.
void IMultiPointEnvelopeEditor::RemovePoint(int i, bool notify)
{
    const int P = mNbPoints;
    if (P <= mMinPoints || i < 0 || i > P - 1)
        return;
    if (i == P - 1 && (mConstrainedLastPoint || !CanRemoveLastPoint()))
        return;
    bool allowed = true;
    const std::vector<EnvelopeListener*> listeners = mEnvelopeListeners;
    // The call stands left of the &&, so every listener is asked even after one has refused.
    for (EnvelopeListener* listener : listeners)
        allowed = listener->CanRemoveEnvelopePoint(i) && allowed;
    if (!allowed)
        return;

    const auto at = static_cast<std::size_t>(i);
    // The reverse of the step in AddPoint: the next point takes over the removed distance.
    // Distances 0.2 and 0.3 join to 0.5; as rates, 0.7 - (1 - 0.8) gives 0.5. It must run before
    // the values are moved down.
    if (mXRelative && i < P - 1)
    {
        float& next = mX[at + 1];
        next = mUsingRates ? std::clamp(next - (1.0f - mX[at]), 0.0f, 1.0f) : next + mX[at];
    }
    for (int k = i; k <= P - 2; ++k)
    {
        const auto s = static_cast<std::size_t>(k);
        mX[s] = mX[s + 1];
        mY[s] = mY[s + 1];
        mRX[s] = mRX[s + 1];
        mRY[s] = mRY[s + 1];
    }
    // The removed point takes the tension of the segment after it along, and the one before it
    // survives. Removing point 1 of four keeps tension 0 and moves tension 2 into place 1.
    for (int k = i; k <= P - 3; ++k)
        mT[static_cast<std::size_t>(k)] = mT[static_cast<std::size_t>(k) + 1];

    removeChildComponent(mPoints.back().get());
    mPoints.pop_back();
    removeChildComponent(mSegments.back().get());
    mSegments.pop_back();
    if (mRandomDisplay && !mMarkers.empty())
    {
        removeChildComponent(mMarkers.back().get());
        mMarkers.pop_back();
    }
    --mNbPoints;
    // Indices past the new end are dropped or pulled back here, before the updates below can use
    // them.
    if (mDraggedPoint >= mNbPoints)
        mDraggedPoint = -1;
    if (mEditedPoint >= mNbPoints)
        mEditedPoint = mNbPoints - 1;

    UpdatePointPositionsFrom(std::max(i - 1, 0));
    UpdateSegmentsFrom(std::max(i - 1, 0));
    if (i > 0)
        SetEditedPoint(i - 1, true);
    if (notify)
        OnPointRemoved(i);
}

// Follows a count that comes from the parameters. Points are added and removed with notify false,
// so that OnPointAdded and OnPointRemoved do not write back to the parameters being read.
void IMultiPointEnvelopeEditor::SetNbActivePoints(int requested)
{
    const int n = std::clamp(requested, std::max(std::min(mMinPoints, mMaxPoints), 0), mMaxPoints);
    if (n == mNbPoints)
        return;
    const int half = PointSide() / 2;
    if (n > mNbPoints)
    {
        const int first = mNbPoints;
        float before = first > 0 ? GetSegmentTensionParamValue(first - 1) : 0.5f;
        for (int t = first; t < n; ++t)
        {
            // The last possible point has no segment after it, so the neutral 0.5 stands in.
            const float after = t >= mMaxPoints - 1 ? 0.5f : GetSegmentTensionParamValue(t);
            const int x = SpanLeft() + static_cast<int>(GetPointXParamValue(t) *
                                                        static_cast<float>(SpanRight() - SpanLeft()));
            // Half a point is kept free at the top and bottom. With a height of 232, half = 16 and
            // a level of 0.75, y is 0.25 * 200 + 16 = 66.
            const int y = static_cast<int>((1.0f - GetPointYParamValue(t)) * static_cast<float>(getHeight() - 2 * half) +
                                           static_cast<float>(half));
            AddPoint(x, y, before, after, false);
            before = after;
        }
    }
    else
    {
        const int count = mNbPoints - n;
        // Removes the next to last point each time, since RemovePoint refuses a constrained last
        // one. Going from 6 to 4 points removes index 4, then index 3. Which values are dropped
        // does not matter, as all are read again below.
        for (int c = 0; c < count; ++c)
            RemovePoint(mNbPoints - 2, false);
    }

    // Needed even for the points just added: AddPoint works their values out from whole pixels and
    // from where x falls, so the exact values are read again.
    for (int i = 0; i < mNbPoints; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        mX[at] = GetPointXParamValue(i);
        mY[at] = GetPointYParamValue(i);
        mRX[at] = GetRandomXParamValue(i);
        mRY[at] = GetRandomYParamValue(i);
        if (i + 1 < mNbPoints)
            mT[at] = GetSegmentTensionParamValue(i);
        if (RandomnessMarker* marker = mRandomDisplay ? GetMarker(i) : nullptr)
        {
            marker->randomX = mRX[at];
            marker->randomY = mRY[at];
        }
    }
    for (int i = 0; i < mNbPoints; ++i)
        UpdatePointPosition(i);
    for (int i = 0; i + 1 < mNbPoints; ++i)
        UpdateSegmentPosition(i);
}

void IMultiPointEnvelopeEditor::SetEditedPoint(int i, bool)
{
    if (i < 0 || i > mNbPoints - 1)
        return;
    // The old mark is taken off before the new one is set, so choosing the same point again leaves
    // it marked. The range test covers an index left over from a longer envelope.
    if (mEditedPoint >= 0 && mEditedPoint < mNbPoints)
    {
        GetPoint(mEditedPoint).look.circled = false;
        GetPoint(mEditedPoint).Repaint();
        if (RandomnessMarker* marker = GetMarker(mEditedPoint))
        {
            marker->highlighted = false;
            marker->Repaint();
        }
    }
    GetPoint(i).look.circled = true;
    GetPoint(i).Repaint();
    if (RandomnessMarker* marker = GetMarker(i))
    {
        marker->highlighted = true;
        marker->Repaint();
    }
    mEditedPoint = i;
}

void IMultiPointEnvelopeEditor::OnPointAdded(int i)
{
    WriteAddedPointParam(i);
    WriteLastActivePointParam();
    WriteParamsFrom(i);
}

// After the removal, index i holds what used to be the next point, so the values from i onwards
// have all moved and are written again.
void IMultiPointEnvelopeEditor::OnPointRemoved(int i)
{
    WriteRemovedPointParam(i);
    WriteLastActivePointParam();
    WriteParamsFrom(i);
}

void IMultiPointEnvelopeEditor::WriteParamsFrom(int i)
{
    const int P = mNbPoints;
    if (P == 0)
        return;
    // The segment ending at point i changes as well when a point is inserted or removed there.
    // With four points and i = 2, this writes tension 1, then the loop handles point 2 and its
    // tension, and point 3 follows alone, having no segment after it.
    if (i > 0 && i - 1 < P - 1)
        WriteSegmentTensionParam(i - 1);
    for (int a = std::max(i, 0); a <= P - 2; ++a)
    {
        WritePointParams(a);
        WriteSegmentTensionParam(a);
        WriteRandomParams(a);
    }
    WritePointParams(P - 1);
    WriteRandomParams(P - 1);
}

void IMultiPointEnvelopeEditor::SetBipolar(bool on)
{
    if (on == mBipolar)
        return;
    mBipolar = on;
    UpdateCurve();
}

void IMultiPointEnvelopeEditor::OnSegmentTensionChanged(int i)
{
    if (i < 0 || i >= static_cast<int>(mSegments.size()))
        return;
    const float m = mMaxTension;
    // Maps a tension from -m..m to 0..1: with m = 10, a tension of 5 gives 15 / 20 = 0.75. A
    // maximum of zero gives 0 instead of a division by zero. The parameter is not written here.
    mT[static_cast<std::size_t>(i)] = m == 0.0f ? 0.0f : (m + GetSegment(i).GetTension()) / (2.0f * m);
}

// Fires the signal alone, where NotifyPointMoved also calls the envelope listeners.
void IMultiPointEnvelopeEditor::EmitPointMoved(int i)
{
    mPointMoved(i);
}

void IMultiPointEnvelopeEditor::SetChildrenInteractive(bool on)
{
    // Remembered so that points, segments and markers created later start in the same state.
    mInteractive = on;
    for (auto& point : mPoints)
    {
        point->setEnabled(on);
        point->setVisible(on);
    }
    for (auto& segment : mSegments)
    {
        segment->setEnabled(on);
        segment->setVisible(on);
    }
    if (mRandomDisplay)
        for (auto& marker : mMarkers)
        {
            marker->setEnabled(on);
            marker->setVisible(on);
        }
}

void IMultiPointEnvelopeEditor::AddEnvelopeListener(EnvelopeListener* listener)
{
    // Adding a listener twice has no effect, so it is told once and a single removal is enough.
    // The list does not own its entries; a listener must be removed before it is destroyed.
    if (listener != nullptr && std::find(mEnvelopeListeners.begin(), mEnvelopeListeners.end(), listener) ==
                                   mEnvelopeListeners.end())
        mEnvelopeListeners.push_back(listener);
}

void IMultiPointEnvelopeEditor::RemoveEnvelopeListener(EnvelopeListener* listener)
{
    mEnvelopeListeners.erase(std::remove(mEnvelopeListeners.begin(), mEnvelopeListeners.end(), listener),
                             mEnvelopeListeners.end());
}

void IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading()
{
    mHeightAtLoad = getHeight();
    // Passes false so that loading the editor does not write the last point back to its
    // parameters.
    RebuildChildren(false);
}

// Changing a size keeps the top-left corner, which moves the centre, so the points and segments
// have to be positioned again afterwards, as UpdateChildrenBounds does. The marker size must match
// the one in MakeMarker.
void IMultiPointEnvelopeEditor::ApplyChildSizes()
{
    const int side = PointSide();
    for (auto& point : mPoints)
        point->setSize(side, side);
    for (auto& segment : mSegments)
        segment->setSize(HandleWidth(), HandleHeight());
    if (mRandomDisplay)
        for (auto& marker : mMarkers)
        {
            marker->setSize(getWidth() / 4, getHeight() / 2);
            marker->pointSize = side;
        }
}

void IMultiPointEnvelopeEditor::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    ApplyChildSizes();
    for (int i = 0; i < mNbPoints; ++i)
        UpdatePointPosition(i);
    for (int i = 0; i + 1 < mNbPoints; ++i)
        UpdateSegmentPosition(i);
}

void IMultiPointEnvelopeEditor::Draw(juce::Graphics& g)
{
    DrawEnvelope(g);
}

juce::Component* IMultiPointEnvelopeEditor::GetDraggedComponent(int index)
{
    // Index 0 gives null as well as indices out of range: the first point is pinned to the left
    // end.
    return index > 0 && index < static_cast<int>(mPoints.size()) ? mPoints[static_cast<std::size_t>(index)].get()
                                                                   : nullptr;
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Maps every role in the path to a parameter id through one flat table, with -1 for a role that
 * has no parameter. For n points the table holds four blocks of n entries (X, Y, synced rate,
 * unsynced rate) and then the eight Extra entries. Mouse handlers and slots turn pixels or indices
 * into normalised values and pass them to Write. UpdateViewFromModel goes the other way: it looks
 * up the reported id's position in mPositions, and that position decides what is updated. Stored Y
 * values grow upwards while pixels grow downwards, so Y is flipped between the two.
 */
#include "jucecorvanelib/src/widgets/curves/JoystickPath.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::uint32_t kLightGrey = 0xFFD3D3D3u;

/** 0 when missing. */
int IntAttribute(const XmlNode& node, const char* name, const DeclarativeUI::SShared& context,
                 int maximum = INT_MAX)
{
    return XMLUtils::GetAttribute<int>(name, &node, nullptr, 0, context.GetDoubleConstants(), maximum);
}
} // namespace

// With n = 4, a title containing "First Point Y" and id 20 fills entries 4 to 7 with ids 20 to 23,
// so a per-point parameter's ids must be consecutive. Titles and ids are paired by index, and
// surplus entries of the longer list are ignored.
std::vector<int> JoystickPath::BuildParamTable(int n, const std::vector<std::string>& titles,
                                               const std::vector<int>& ids)
{
    // Links a piece of title text to a table position; perPoint rules fill n entries from there,
    // the others a single one.
    struct Rule
    {
        const char* text;
        int position;
        bool perPoint;
    };
    const Rule rules[] = {
        {"First Point X", 0, true},
        {"First Point Y", n, true},
        {"First Point Rate Synced", 2 * n, true},
        {"First Point Rate UnSynced", 3 * n, true},
        {"Last Active Point Index", 4 * n + kLastActive, false},
        {"Edited Point", 4 * n + kEditedPoint, false},
        {"Edited X", 4 * n + kEditedX, false},
        {"Edited Y", 4 * n + kEditedY, false},
        {"Edited Rate Synced", 4 * n + kEditedRateSynced, false},
        {"Edited Rate UnSynced", 4 * n + kEditedRateUnsynced, false},
        {"Feedback Next Point", 4 * n + kFeedbackNext, false},
        {"Feedback Position In Segment", 4 * n + kFeedbackPosition, false},
    };
    std::vector<int> table(static_cast<std::size_t>(4 * n + 8), -1);
    for (std::size_t d = 0; d < titles.size() && d < ids.size(); ++d)
        for (const Rule& rule : rules)
        {
            if (titles[d].find(rule.text) == std::string::npos)
                continue;
            if (rule.perPoint)
                for (int j = 0; j < n; ++j)
                    table[static_cast<std::size_t>(rule.position + j)] = ids[d] + j;
            else
                table[static_cast<std::size_t>(rule.position)] = ids[d];
            // A title is used by the first rule it matches only. If two titles match the same
            // rule, the later one overwrites the earlier.
            break;
        }
    // Only the X and Y blocks and the two feedback entries are mandatory. Rates, the last active
    // index and the "Edited" entries may stay -1, which ValueOfId reads as 0 and Write ignores.
    for (int j = 0; j < 2 * n; ++j)
        if (table[static_cast<std::size_t>(j)] == -1)
            throw std::logic_error("JoystickPath mandatory X or Y param missing");
    if (table[static_cast<std::size_t>(4 * n + kFeedbackNext)] == -1 ||
        table[static_cast<std::size_t>(4 * n + kFeedbackPosition)] == -1)
        throw std::logic_error("JoystickPath mandatory feedback param missing");
    return table;
}

JoystickPath::JoystickPath(const std::string& name, int nbPoints,
                           DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& table)
    : SmartComponent(name), IViewControlled(generator, table, this), mNbPoints(nbPoints), mTable(table),
      mRandom(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()))
{
    // Walks the table backwards so that an id listed at several positions ends up with the lowest
    // one: an id at 1 and 4 maps to 1.
    for (std::size_t p = mTable.size(); p-- > 0;)
        if (mTable[p] != -1)
            mPositions[mTable[p]] = static_cast<int>(p);
    for (int i = 0; i < mNbPoints; ++i)
    {
        auto point = std::make_unique<DraggablePoint>(std::to_string(i), this, i, 0, 0);
        // Points start hidden and are shown once the last active index is reported.
        point->setVisible(false);
        point->setInterceptsMouseClicks(true, true);
        point->setSize(kBasePointSize, kBasePointSize);
        point->look.pointColour = juce::Colour(kLightGrey);
        addChildComponent(*point);
        point->toFront(false);
        mPoints.push_back(std::move(point));
    }
    RegisterSlot<void()>("ResetPath", [this] { ResetPath(); });
    RegisterSlot<void()>("GenerateRandomPath", [this] { GenerateRandomPath(); });
}

// The body runs before mPoints is destroyed, so the points are detached while they and this
// component still exist.
JoystickPath::~JoystickPath()
{
    for (const auto& point : mPoints)
        removeChildComponent(point.get());
}

std::unique_ptr<JoystickPath> JoystickPath::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    // Each point has four parameters of its own, of the instrument the GUI is built for.
    const int n =
        IntAttribute(node, "nb-points", context, DeclarativeUI::ParametersAttributes::MaxParamCount(context) / 4);
    // A missing attribute reads as 0 and fails here too. Two points are the least that Normalised
    // can spread over 0 to 1 and that GenerateRandomPath can draw from.
    if (n < 2)
        throw std::logic_error("JoystickPath nb-points must be at least 2");
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    auto path = std::make_unique<JoystickPath>(name, n, &builder,
                                               BuildParamTable(n, params.entries, params.paramIndices));
    DraggablePoint::GetDraggablePointAttribute(path->pointAttributes, node, context);
    for (const auto& point : path->mPoints)
        point->ApplyPointAttributes(path->pointAttributes);
    // Set again after the attributes have been applied, so that the points are light grey whatever
    // the attributes hold.
    for (const auto& point : path->mPoints)
        point->look.pointColour = juce::Colour(kLightGrey);
    // A missing "min-points" gives 0, replacing the member's default of 1, and 0 turns off removal
    // by right click.
    path->mMinPoints = IntAttribute(node, "min-points", context);
    // The presence test matters because a missing index would read as 0 and select the first
    // point.
    if (XMLUtils::FindAttribute("pt-img-index", &node, nullptr) != nullptr)
        path->ShowPointImage(IntAttribute(node, "pt-img-index", context), path->pointAttributes.imagePath);
    const XmlNode* style = context.GetStyledNode(&node);
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("segment-color", &node, style))
        path->mSegmentColour = ZColour::GetColourFromAttribute(colour, context);
    return path;
}

void JoystickPath::ShowPointImage(int k, const std::string& image)
{
    if (k < 0 || k >= mNbPoints)
        return;
    DraggablePoint& point = GetPoint(k);
    point.look.showImage = true;
    if (!image.empty())
        point.SetImage("bg-image", image, true);
}

// Mouse handlers call this with Y up, UpdateViewFromModel with Y down. An override must therefore
// suit both directions, as this symmetric clamp does.
void JoystickPath::ConstrainPosition(float& x, float& y) const
{
    x = std::clamp(x, 0.0f, 1.0f);
    y = std::clamp(y, 0.0f, 1.0f);
}

int JoystickPath::GetPointSize() const
{
    return static_cast<int>(mPointSizeFactor * static_cast<float>(kBasePointSize));
}

float JoystickPath::ValueOfId(int id) const
{
    return id == -1 ? 0.0f : GetParameterController(id).GetValue();
}

void JoystickPath::Write(int id, float value, bool refresh)
{
    if (id != -1)
        SetParamNormValue(id, value, refresh);
}

// Spreads the indices evenly over 0 to 1: with 5 points, index 2 gives 0.5 and index 4 gives 1.
float JoystickPath::Normalised(int index) const
{
    return mNbPoints > 1 ? static_cast<float>(index) / static_cast<float>(mNbPoints - 1) : 0.0f;
}

void JoystickPath::PlacePoint(int i, float x, float y)
{
    const float s = static_cast<float>(GetPointSize());
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    GetPoint(i).SetCenterPosition(std::trunc((w - s) * x + s / 2.0f), std::trunc((h - s) * y + s / 2.0f));
}

// Inverse of PlacePoint, with Y flipped back up: pixel 240 in width 480 with point size 80 gives
// 200 / 400 = 0.5. The minimum of 1 prevents a division by zero when the pad is no larger than a
// point. Results can lie outside 0 to 1, so callers constrain them.
juce::Point<float> JoystickPath::ToNormalised(juce::Point<int> pixel) const
{
    const float s = static_cast<float>(GetPointSize());
    const float w = std::max(static_cast<float>(getWidth()) - s, 1.0f);
    const float h = std::max(static_cast<float>(getHeight()) - s, 1.0f);
    return {(static_cast<float>(pixel.x) - s / 2.0f) / w, 1.0f - (static_cast<float>(pixel.y) - s / 2.0f) / h};
}

// Callers must first check that mMinPoints is positive and mLastActivePoint is at least
// mMinPoints; this keeps the index from going below 0 and leaves at least mMinPoints points. The
// new last point also becomes the edited one.
void JoystickPath::RemoveLastPoint()
{
    --mLastActivePoint;
    const float v = Normalised(mLastActivePoint);
    Write(ExtraId(kLastActive), v);
    Write(ExtraId(kEditedPoint), v);
}

void JoystickPath::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && mMinPoints > 0 && mLastActivePoint >= mMinPoints)
    {
        RemoveLastPoint();
        return;
    }
    // Stops at n - 1, the highest index the table has entries for.
    if (!e.mods.isLeftButtonDown() || mLastActivePoint >= mNbPoints - 1)
        return;
    const int k = mLastActivePoint + 1;
    const float v = Normalised(k);
    const juce::Point<float> p = ToNormalised(e.getPosition());
    float nx = p.x;
    float ny = p.y;
    ConstrainPosition(nx, ny);
    // Must change before the writes: UpdateViewFromModel pulls an edited index beyond
    // mLastActivePoint back, so a report for k would be undone if the old value still stood.
    mLastActivePoint = k;
    Write(ExtraId(kEditedPoint), v);
    Write(ExtraId(kLastActive), v);
    Write(Id(k), nx);
    Write(Id(mNbPoints + k), ny);
}

void JoystickPath::OnPointMouseDown(DraggablePoint&, int index, juce::Point<int>, const juce::MouseEvent& event)
{
    // A right click on a point removes the end of the path, whichever point was hit.
    if (event.mods.isRightButtonDown() && mMinPoints > 0 && mLastActivePoint >= mMinPoints)
        RemoveLastPoint();
    else if (event.mods.isLeftButtonDown())
        Write(ExtraId(kEditedPoint), Normalised(index));
}

void JoystickPath::OnPointDragged(DraggablePoint&, int index, juce::Point<int> position, const juce::MouseEvent& event)
{
    if (index < 0 || index >= mNbPoints)
        return;
    const juce::Point<float> p = ToNormalised(position);
    float nx = p.x;
    float ny = p.y;
    // Within 0.05 of point 0 on both axes the dragged point takes exactly its position, which lets
    // the path close; Shift disables this. With point 0 at (0.50, 0.50), a drag to (0.53, 0.46)
    // snaps and one to (0.56, 0.50) does not.
    if (index != 0 && !event.mods.isShiftDown() && std::abs(X(0) - nx) < kSnapDistance &&
        std::abs(Y(0) - ny) < kSnapDistance)
    {
        nx = X(0);
        ny = Y(0);
    }
    else
        ConstrainPosition(nx, ny);
    Write(Id(index), nx);
    Write(Id(mNbPoints + index), ny);
}

void JoystickPath::OnPointDoubleClicked(DraggablePoint&, int index, const juce::MouseEvent&)
{
    // Only the first point reacts, and it returns to the middle of the pad.
    if (index != 0)
        return;
    Write(Id(0), 0.5f);
    Write(Id(mNbPoints), 0.5f);
}

// Shortens the path to its minimum and resets the rates, leaving X and Y alone. With 5 points and
// a minimum of 2, it writes 1 / 4 = 0.25, which is index 1.
void JoystickPath::ResetPath()
{
    Write(ExtraId(kLastActive), mNbPoints > 1 ? static_cast<float>(mMinPoints - 1) / (mNbPoints - 1) : 0.0f);
    for (const int kind : {3, 2})
    {
        const int first = Id(kind * mNbPoints);
        if (first == -1)
            continue;
        // The first point's default is used for all points of that rate.
        const float value = GetParameterController(first).GetDefaultValue();
        for (int i = 0; i < mNbPoints; ++i)
            Write(Id(kind * mNbPoints + i), value, false);
    }
}

float JoystickPath::Random01()
{
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(mRandom);
}

void JoystickPath::GenerateRandomPath()
{
    // Picks a last index from 1 to n - 1, so there is at least one segment. Point 0 keeps its
    // place because the loop below starts at 1.
    const int k = 1 + std::uniform_int_distribution<int>(0, mNbPoints - 2)(mRandom);
    Write(ExtraId(kLastActive), Normalised(k));
    for (int i = 1; i <= k; ++i)
    {
        Write(Id(i), Random01());
        Write(Id(mNbPoints + i), Random01());
        // One draw serves both rates, so the synced and unsynced values agree.
        const float q = Random01();
        Write(Id(2 * mNbPoints + i), q);
        Write(Id(3 * mNbPoints + i), q);
    }
}

// Ids outside the table are ignored. Per-point positions give a negative extra, so they match none
// of the Extra cases and fall through to the last two branches.
void JoystickPath::UpdateViewFromModel(int paramId)
{
    const auto found = mPositions.find(paramId);
    if (found == mPositions.end())
        return;
    const int position = found->second;
    const int n = mNbPoints;
    const int extra = position - 4 * n;
    if (extra == kLastActive)
    {
        // Limits the index to mMinPoints - 1 up to n - 1: with 5 points and a minimum of 2, a
        // reported 0 becomes 1.
        mLastActivePoint = std::min(std::max(mMinPoints - 1, GetParameterController(paramId).GetDiscreteIndex()), n - 1);
        for (int i = 0; i < n; ++i)
            GetPoint(i).setVisible(i <= mLastActivePoint);
        if (ExtraId(kEditedPoint) != -1)
        {
            // Point 0 is the edited one only while it is alone; once the path has a second point,
            // the selection moves from 0 to 1.
            if (mLastActivePoint == 0)
                Write(ExtraId(kEditedPoint), 0.0f);
            else if (mEditedPoint == 0)
                Write(ExtraId(kEditedPoint), Normalised(1));
        }
    }
    else if (extra == kEditedPoint)
    {
        const int e = GetParameterController(paramId).GetDiscreteIndex();
        if (mLastActivePoint != 0 && e > mLastActivePoint)
        {
            // Writes the corrected index and leaves the rest to the report of that write. With 5
            // points and last index 2, a selector at 4 is set to 0.5.
            Write(paramId, Normalised(mLastActivePoint));
            return;
        }
        if (mLastActivePoint == 0 && e != 0)
        {
            Write(paramId, 0.0f);
            return;
        }
        if (e != mEditedPoint && e >= 0 && e < n)
        {
            GetPoint(mEditedPoint).look.circled = false;
            GetPoint(mEditedPoint).repaint();
            GetPoint(e).look.circled = true;
            GetPoint(e).repaint();
            // Must come after the old point has lost its circle and before the mirror writes.
            // Reports of the "Edited" parameters are written to point mEditedPoint, so with the
            // old index the new point's values would land on the previous point.
            mEditedPoint = e;
            Write(ExtraId(kEditedX), X(e), false);
            Write(ExtraId(kEditedY), Y(e), false);
            Write(ExtraId(kEditedRateSynced), ValueOfId(Id(2 * n + e)), false);
            Write(ExtraId(kEditedRateUnsynced), ValueOfId(Id(3 * n + e)), false);
        }
    }
    else if (extra >= kEditedX && extra <= kEditedRateUnsynced)
    {
        // Relies on the "Edited" constants having the same order as the table's blocks. With 5
        // points and point 3 edited, the synced rate gives kind 2 and position 13.
        const int kind = extra - kEditedX;  // X, Y, rate synced, rate unsynced
        Write(Id(kind * n + mEditedPoint), GetParameterController(paramId).GetValue());
    }
    else if (extra == kFeedbackNext)
        mFeedbackNextPoint = GetParameterController(paramId).GetDiscreteIndex();
    else if (extra == kFeedbackPosition)
        mFeedbackPosition = GetParameterController(paramId).GetValue();
    else if (position < 2 * n)
    {
        // The remainder gives the point for either block: with 5 points, position 7 is the Y of
        // point 2. Both coordinates are read again, as placing needs the pair.
        const int i = position % n;
        float x = X(i);
        float y = 1.0f - Y(i);
        ConstrainPosition(x, y);
        PlacePoint(i, x, y);
        // Copies the parameter's own value, not the constrained one, and only for the coordinate
        // that was reported.
        if (i == mEditedPoint)
            Write(ExtraId(position < n ? kEditedX : kEditedY), position < n ? X(i) : Y(i), false);
    }
    else if (position < 4 * n)
    {
        const bool synced = position < 3 * n;
        const int edited = ExtraId(synced ? kEditedRateSynced : kEditedRateUnsynced);
        if (edited != -1 && position % n == mEditedPoint)
            Write(edited, GetParameterController(paramId).GetValue(), false);
    }
    Repaint();
}

void JoystickPath::UpdateChildrenBounds()
{
    // Has to precede GetPointSize, which multiplies the base size by this factor.
    mPointSizeFactor = GetScale();
    const int s = GetPointSize();
    for (int i = 0; i < mNbPoints; ++i)
    {
        GetPoint(i).setSize(s, s);
        PlacePoint(i, X(i), 1.0f - Y(i));
    }
    Repaint();
}

// Uses the width for both axes, which holds because points are always given a square size.
juce::Point<float> JoystickPath::CentreOf(int i) const
{
    const DraggablePoint& p = GetPoint(i);
    return {static_cast<float>(p.getX() + p.getWidth() / 2), static_cast<float>(p.getY() + p.getWidth() / 2)};
}

bool JoystickPath::GetFeedbackMarker(juce::Point<float>& centre) const
{
    const int next = mFeedbackNextPoint;
    // The engine may report a next point past the path: nothing to show.
    if (next <= 0 || next >= mNbPoints || (next == 1 && mFeedbackPosition == 0.0f))
        return false;
    // Interpolates along the segment that ends at next: next = 3 with position 0.25 lies a quarter
    // of the way from point 2 to point 3.
    const float t = mFeedbackPosition;
    centre = CentreOf(next - 1) * (1.0f - t) + CentreOf(next) * t;
    return true;
}

void JoystickPath::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const float c = GetScale();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    g.setColour(juce::Colour(kLightGrey).withAlpha(static_cast<juce::uint8>(89)));
    g.drawLine(w / 2.0f, 0.0f, w / 2.0f, h, 4.0f * c);
    g.drawLine(0.0f, h / 2.0f, w, h / 2.0f, 4.0f * c);
    g.setColour(mSegmentColour);
    // A last index of 3 draws segments 0-1, 1-2 and 2-3; an index of 0 draws none.
    for (int i = 0; i < mLastActivePoint && i + 1 < mNbPoints; ++i)
        g.drawLine(juce::Line<float>(CentreOf(i), CentreOf(i + 1)), 4.0f * c);
    juce::Point<float> marker;
    if (GetFeedbackMarker(marker))
    {
        // The marker is filled in the segment colour, which is still the current one.
        const float d = mFeedbackMarkerSize * c;
        g.fillEllipse(marker.x - d / 2.0f, marker.y - d / 2.0f, d, d);
    }
}

} // namespace Corvane::JuceCorvaneLib

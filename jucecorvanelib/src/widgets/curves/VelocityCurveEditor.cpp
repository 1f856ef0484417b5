/*
 * Keeps an editable curve and a list of parameters in step, and shows incoming values as fading
 * bars under the curve. The id list is positional: display values first, then the point count,
 * then x and y pairs. Edits go through the base editor first and are then written out by
 * WritePointsToParameters; changes from the model arrive in UpdateViewFromModel, which picks the
 * role from the id's position. A timer counts the bars down and stops when none is left.
 */
#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::size_t kFirstCoordinate = VelocityCurveEditor::kNbDisplays + 1;

// Runs while the bases are initialised, before the members slice ids by position; a shorter list
// would make those iterators run past its end. What follows the count must form whole x and y
// pairs.
const std::vector<int>& CheckedIds(const std::vector<int>& ids)
{
    if (ids.size() < kFirstCoordinate)
        CORVANE_THROW("velocitycurveeditor: " + std::to_string(kFirstCoordinate) + " parameters expected, " +
                      std::to_string(ids.size()) + " declared");
    if ((ids.size() - kFirstCoordinate) % 2 != 0)
        CORVANE_THROW("Velocity curve editor - Wrong number of curve parameters");
    return ids;
}

// Rounds to steps of 1/127: 0.5 becomes 64/127, about 0.504.
float OnGrid(float v)
{
    return std::round(v * 127.0f) * (1.0f / 127.0f);
}
} // namespace

VelocityCurveEditor::VelocityCurveEditor(const std::string& name, const BasicCurveEditorAttributes& attributes,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const std::vector<int>& ids)
    : BasicCurveEditor(name, attributes), IViewControlled(generator, CheckedIds(ids), this),
      mDisplayIds(ids.begin(), ids.begin() + kNbDisplays), mCountId(ids[kNbDisplays]),
      mCoordinateIds(ids.begin() + static_cast<std::ptrdiff_t>(kFirstCoordinate), ids.end())
{
    mMaxPoints = GetNbPairs();
    // Walking backwards lets the lowest position win when an id is listed twice.
    for (std::size_t i = ids.size(); i-- > 0;)
        mPositions[ids[i]] = i;
}

VelocityCurveEditor::~VelocityCurveEditor()
{
    stopTimer();
}

std::unique_ptr<VelocityCurveEditor> VelocityCurveEditor::Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
{
    const DeclarativeUI::ParametersAttributes params(node, name, builder.GetContext(), "param");
    std::vector<int> ids = params.paramIndices;
    if (ids.empty() && params.paramIndex != -1)
        ids.push_back(params.paramIndex);
    return std::make_unique<VelocityCurveEditor>(name, BasicCurveEditorAttributes::Read(node), &builder, ids);
}

// The id must be one of the declared ones, as at() throws for others.
float VelocityCurveEditor::ValueOf(int paramId) const
{
    return GetParameterControllerAt(mPositions.at(paramId)).GetValue();
}

// Writes the count as a fraction of the available pairs, so 4 points of 16 pairs give 0.25, then
// the coordinates with y turned to grow upwards. Pairs beyond the last point keep their old
// values.
void VelocityCurveEditor::WritePointsToParameters()
{
    const int pairs = GetNbPairs();
    SetParamNormValue(mCountId, pairs == 0 ? 0.0 : static_cast<double>(GetNbPoints()) / pairs, false);
    const float w = static_cast<float>(std::max(getWidth(), 1));
    const float h = static_cast<float>(std::max(getHeight(), 1));
    for (int i = 0; i < GetNbPoints() && i < pairs; ++i)
    {
        const juce::Point<int> c = CentreOf(GetPoint(i));
        SetParamNormValue(mCoordinateIds[2 * static_cast<std::size_t>(i)], OnGrid(static_cast<float>(c.x) / w), false);
        SetParamNormValue(mCoordinateIds[2 * static_cast<std::size_t>(i) + 1],
                          OnGrid(1.0f - static_cast<float>(c.y) / h), false);
    }
}

void VelocityCurveEditor::UpdateAfterChildrenLoading()
{
    BasicCurveEditor::UpdateAfterChildrenLoading();
    // The count comes first, so that the points exist when their coordinates are applied.
    UpdateViewFromModel(mCountId);
    for (int id : mCoordinateIds)
        UpdateViewFromModel(id);
}

// Moves one existing point to its stored pair. The first and last point are held at the left and
// right edge whatever their x parameter says.
void VelocityCurveEditor::PlaceFromPair(int t)
{
    const std::size_t q = 2 * static_cast<std::size_t>(t);
    float vx = ValueOf(mCoordinateIds[q]);
    const float vy = ValueOf(mCoordinateIds[q + 1]);
    if (t == 0)
        vx = 0.0f;
    else if (t == GetNbPoints() - 1)
        vx = 1.0f;
    const int x = static_cast<int>(vx * static_cast<float>(getWidth()));
    const int y = static_cast<int>((1.0f - vy) * static_cast<float>(getHeight()));
    DraggablePoint& point = GetPoint(t);
    // An unchanged centre needs no new paths, for example when a value just written from this
    // point comes back.
    if (CentreOf(point) == juce::Point<int>(x, y))
        return;
    point.SetCenterPosition(static_cast<float>(x), static_cast<float>(y));
    UpdatePaths();
}

void VelocityCurveEditor::RebuildFromCount(int n)
{
    // A count parameter with more values than pairs would read past them.
    n = std::min(n, GetNbPairs());
    // Fewer than two points make no curve segment, so such a count leaves the present curve alone.
    if (n == GetNbPoints() || n < 2)
        return;
    DeleteAllPoints();
    for (int t = 0; t < n; ++t)
    {
        const std::size_t q = 2 * static_cast<std::size_t>(t);
        const int x = static_cast<int>(ValueOf(mCoordinateIds[q]) * static_cast<float>(getWidth()));
        const int y = static_cast<int>((1.0f - ValueOf(mCoordinateIds[q + 1])) * static_cast<float>(getHeight()));
        AddPoint(static_cast<float>(x), static_cast<float>(y));
    }
    ConstrainAllPoints();
}

void VelocityCurveEditor::UpdateViewFromModel(int paramId)
{
    const auto found = mPositions.find(paramId);
    if (found == mPositions.end())
        return;
    const std::size_t position = found->second;
    if (position < kNbDisplays)
    {
        const float v = GetParameterControllerAt(position).GetValue();
        // Zero and values above 1 start no bar and leave a running one untouched.
        if (v <= 0.0f || v > 1.0f)
            return;
        mCounters[position] = kFadeTicks;
        mValues[position] = v;
        startTimer(kTickMs);
        return;
    }
    if (position >= kFirstCoordinate)
    {
        // Two ids share a point: offsets 4 and 5 both give point 2.
        const int t = static_cast<int>((position - kFirstCoordinate) / 2);
        if (t < GetNbPoints())
            PlaceFromPair(t);
        return;
    }
    RebuildFromCount(GetParameterControllerAt(position).GetDiscreteIndex());
}

void VelocityCurveEditor::mouseDown(const juce::MouseEvent& e)
{
    // The base handler may end in this editor being deleted, so the members are touched only if
    // the pointer still holds.
    juce::Component::SafePointer<juce::Component> self(this);
    BasicCurveEditor::mouseDown(e);
    if (self != nullptr && e.mods.isLeftButtonDown())
        WritePointsToParameters();
}

void VelocityCurveEditor::OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                                         const juce::MouseEvent& event)
{
    BasicCurveEditor::OnPointDragged(point, index, position, event);
    WritePointsToParameters();
}

void VelocityCurveEditor::OnPointMouseDown(DraggablePoint& point, int index, juce::Point<int> position,
                                           const juce::MouseEvent& event)
{
    // A left press on a point changes nothing by itself; the drag that may follow does the
    // writing.
    if (!event.mods.isRightButtonDown())
        return;
    BasicCurveEditor::OnPointMouseDown(point, index, position, event);
    WritePointsToParameters();
}

void VelocityCurveEditor::Draw(juce::Graphics& g)
{
    BasicCurveEditor::Draw(g);
    const int count = GetNbPoints();
    if (count < 2)
        return;
    const int a = mReferenceHeight > 0 ? mPointSize * getHeight() / mReferenceHeight : mPointSize;
    for (std::size_t i = 0; i < kNbDisplays; ++i)
    {
        if (mCounters[i] <= 0)
            continue;
        // A counter of 20 or more is opaque; 5 gives 0.25 and an alpha of 64.
        const float alpha = static_cast<float>(mCounters[i]) * 0.05f;
        g.setColour(juce::Colour::fromRGBA(211, 211, 211,
                                           static_cast<juce::uint8>(alpha >= 1.0f ? 255 : juce::roundToInt(alpha * 255.0f))));
        // Keeps the bar half a point size away from both edges: width 210, a = 10 and a value of
        // 0.5 give 105.
        const float x = static_cast<float>(getWidth() - a) * mValues[i] + static_cast<float>(a) / 2.0f;
        const int X = static_cast<int>(x);
        // Takes the first segment whose right end lies beyond X, or the last segment if there is
        // none. Between (100, 80) and (110, 60), X = 105 gives y = 70; a vertical segment uses its
        // first point to avoid dividing by zero.
        int k = count - 2;
        for (int j = 0; j <= count - 2; ++j)
            if (CentreOf(GetPoint(j + 1)).x > X)
            {
                k = j;
                break;
            }
        const juce::Point<float> p0 = CentreOf(GetPoint(k)).toFloat();
        const juce::Point<float> p1 = CentreOf(GetPoint(k + 1)).toFloat();
        const float y = p1.x == p0.x ? p0.y : p0.y + (p1.y - p0.y) * (static_cast<float>(X) - p0.x) / (p1.x - p0.x);
        if (y < static_cast<float>(getHeight()))
            g.fillRect(juce::Rectangle<float>(static_cast<float>(X), y, 1.0f, static_cast<float>(getHeight()) - y));
    }
}

void VelocityCurveEditor::timerCallback()
{
    bool any = false;
    for (int& counter : mCounters)
    {
        if (counter <= kFadeTicks)
            counter = std::max(counter - 1, 0);
        any = any || counter != 0;
    }
    if (!any)
        stopTimer();
    // Repaints after the last step too, so the bar that just reached 0 disappears.
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib

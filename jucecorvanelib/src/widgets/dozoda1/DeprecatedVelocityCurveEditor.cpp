/*
 * Keeps a point curve and a list of parameters in step, and overlays fading vertical lines where
 * display values arrive. A parameter's position in the id list decides its role, and
 * UpdateViewFromModel branches on that position to light a line, move one point or rebuild the set
 * of points. In the other direction, mouse edits change the curve first and then WriteParams sends
 * the resulting count and coordinates out. The timer runs from the arrival of a display value
 * until the last line has faded.
 */
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedVelocityCurveEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::size_t kFirstPointId = DeprecatedVelocityCurveEditor::kNbDisplays + 1;

const std::vector<int>& CheckedIds(const std::vector<int>& ids)
{
    // Valid lists hold 129 + 2P ids: 137 ids give four pairs, while 136 throws. The test runs
    // while the IViewControlled base is initialised, ahead of the members that take iterators at
    // fixed offsets into the list.
    if (ids.size() < kFirstPointId || (ids.size() - kFirstPointId) % 2 != 0)
        CORVANE_THROW("Velocity curve editor - Wrong number of curve parameters");
    return ids;
}

/** The element's own integer attribute; 0 when missing. */
int IntAttribute(const XmlNode& node, const char* name, const XMLUtils::DoubleConstants& constants)
{
    return XMLUtils::GetAttribute<int>(name, &node, nullptr, 0, constants, INT_MAX);
}
} // namespace

DeprecatedVelocityCurveEditor::DeprecatedVelocityCurveEditor(const std::string& name,
                                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                                             const std::vector<int>& ids, bool firstXFixed,
                                                             bool lastXFixed, int gapSize)
    : DeprecatedBasicCurveEditor(name, firstXFixed, lastXFixed, gapSize),
      IViewControlled(generator, CheckedIds(ids), this), mDisplayIds(ids.begin(), ids.begin() + kNbDisplays),
      mCountId(ids[kNbDisplays]), mPointIds(ids.begin() + static_cast<std::ptrdiff_t>(kFirstPointId), ids.end())
{
    // Ties the point limit to the pairs, so that each point has an x and a y parameter to be
    // written to.
    mMaxPoints = GetNbPairs();
    // Walks backwards so that, for an id listed twice, the lowest position is stored last and
    // wins.
    for (std::size_t i = ids.size(); i-- > 0;)
        mPositions[ids[i]] = i;
}

DeprecatedVelocityCurveEditor::~DeprecatedVelocityCurveEditor()
{
    stopTimer();
}

std::unique_ptr<DeprecatedVelocityCurveEditor>
DeprecatedVelocityCurveEditor::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    const DeclarativeUI::ParametersAttributes params(node, name, builder.GetContext(), "param");
    const auto& constants = builder.GetContext().GetDoubleConstants();
    std::vector<int> ids = params.paramIndices;
    if (ids.empty() && params.paramIndex != -1)
        ids.push_back(params.paramIndex);
    return std::make_unique<DeprecatedVelocityCurveEditor>(name, &builder, ids,
                                                           IntAttribute(node, "firstxaxisfixed", constants) == 1,
                                                           IntAttribute(node, "lastxaxisfixed", constants) == 1,
                                                           IntAttribute(node, "gap-size", constants));
}

// Controllers are looked up by list position, not by id; an id outside the list makes at() throw.
float DeprecatedVelocityCurveEditor::ValueOf(int paramId) const
{
    return GetParameterControllerAt(mPositions.at(paramId)).GetValue();
}

std::vector<std::pair<float, float>> DeprecatedVelocityCurveEditor::GetPoints() const
{
    // A point's position is its top-left corner, so its travel is the component size less the
    // point size. The floor of 1 avoids dividing by zero in a component no larger than a point.
    // With 10-pixel points in a 210 by 110 area, a corner at (50, 25) gives (0.25, 0.75).
    const int s = ScaledPointSize();
    const float w = static_cast<float>(std::max(getWidth() - s, 1));
    const float h = static_cast<float>(std::max(getHeight() - s, 1));
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < GetPointCount(); ++i)
        points.emplace_back(static_cast<float>(GetPoint(i).getX()) / w, 1.0f - static_cast<float>(GetPoint(i).getY()) / h);
    return points;
}

void DeprecatedVelocityCurveEditor::WriteParams()
{
    const int pairs = GetNbPairs();
    // The count is normalised by the number of pairs: 4 points with 8 pairs write 0.5. Without
    // pairs it writes 0 rather than divide by zero.
    SetParamNormValue(mCountId, pairs == 0 ? 0.0 : static_cast<double>(GetPointCount()) / pairs, false);
    const std::vector<std::pair<float, float>> points = GetPoints();
    // Pairs beyond the current number of points keep their old values.
    for (std::size_t i = 0; i < points.size() && i < static_cast<std::size_t>(pairs); ++i)
    {
        SetParamNormValue(mPointIds[2 * i], points[i].first, false);
        SetParamNormValue(mPointIds[2 * i + 1], points[i].second, false);
    }
}

void DeprecatedVelocityCurveEditor::UpdateAfterChildrenLoading()
{
    DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading();
    // The count goes first because a pair whose point does not exist yet is ignored.
    UpdateViewFromModel(mCountId);
    for (const int id : mPointIds)
        UpdateViewFromModel(id);
}

void DeprecatedVelocityCurveEditor::UpdateViewFromModel(int paramId)
{
    const auto found = mPositions.find(paramId);
    if (found == mPositions.end())
        return;
    const std::size_t position = found->second;
    if (position < kNbDisplays)
    {
        const float v = ValueOf(paramId);
        // Zero lights no line, and it leaves one that is already fading untouched.
        if (v <= 0.0f || v > 1.0f)
            return;
        mDisplayLevels[position] = kFullLevel;
        mDisplayPositions[position] = v;
        startTimer(kTickMs);
        return;
    }
    if (position >= kFirstPointId)
    {
        // Positions 129 and 130 both belong to point 0, 131 and 132 to point 1. Whichever of the
        // two changed, both coordinates are read again.
        const int l = static_cast<int>((position - kFirstPointId) / 2);
        if (l >= GetPointCount())
            return;
        const int s = ScaledPointSize();
        const float X = ValueOf(mPointIds[2 * static_cast<std::size_t>(l)]);
        const float Y = ValueOf(mPointIds[2 * static_cast<std::size_t>(l) + 1]);
        const juce::Point<int> target(static_cast<int>(X * static_cast<float>(getWidth() - s)),
                                      static_cast<int>((1.0f - Y) * static_cast<float>(getHeight() - s)));
        // Compares whole pixels, so a value change too small to move the point stops here.
        if (GetPoint(l).getPosition() == target)
            return;
        GetPoint(l).setTopLeftPosition(target);
        ConstrainAllPoints();
        return;
    }
    const int n = GetParameterControllerAt(position).GetDiscreteIndex();
    // An unchanged count must not reset the points, as that would discard their positions.
    if (n == GetPointCount() || n < 2)
        return;
    ResetPoints();
    // Starts at 2 because the reset curve already counts as two points; n = 5 adds three.
    for (int k = 2; k < n; ++k)
        AddPoint(1.0f, 1.0f);
    UpdatePath();
}

void DeprecatedVelocityCurveEditor::MovePoint(int index, juce::Point<int> position)
{
    if (index >= 0 && index < GetPointCount())
        DeprecatedBasicCurveEditor::MovePoint(index, position);
    // Runs even for an index out of range, when nothing has moved.
    WriteParams();
}

void DeprecatedVelocityCurveEditor::OnPointPressed(int index, const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        return;
    if (index >= 0 && index < GetPointCount())
    {
        RemovePoint(index);
        UpdatePath();
    }
    WriteParams();
}

void DeprecatedVelocityCurveEditor::mouseDown(const juce::MouseEvent& e)
{
    // The base adds the point; the maximum is the number of pairs.
    DeprecatedBasicCurveEditor::mouseDown(e);
    // Must follow the base call so that a newly added point is included. Right presses on a point
    // are written by OnPointPressed.
    if (e.mods.isLeftButtonDown())
        WriteParams();
}

void DeprecatedVelocityCurveEditor::Draw(juce::Graphics& g)
{
    DeprecatedBasicCurveEditor::Draw(g);
    const int n = GetPointCount();
    if (n < 2)
        return;
    const int s = ScaledPointSize();
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    // Shifts corners to centres, which are the ends of the segments used below.
    const float half = static_cast<float>(s) / 2.0f;
    const auto centreX = [&](int k) { return static_cast<float>(GetPoint(k).getX()) + half; };
    const auto centreY = [&](int k) { return static_cast<float>(GetPoint(k).getY()) + half; };
    for (std::size_t k = 0; k < kNbDisplays; ++k)
    {
        const int level = mDisplayLevels[k];
        if (level <= 0)
            continue;
        const float alpha = static_cast<float>(level) * 0.05f;
        // Level 20 is opaque; level 5 gives 0.25, an alpha byte of 64.
        const auto byte = static_cast<juce::uint8>(alpha >= 1.0f ? 255 : juce::roundToInt(alpha * 255.0f));
        const float x = (W - static_cast<float>(s)) * mDisplayPositions[k] + static_cast<float>(s / 2);
        const int xi = static_cast<int>(x);
        // Falls back to the last segment when no later centre lies to the right of the line.
        int m = n - 2;
        for (int j = 0; j <= n - 2; ++j)
            if (centreX(j + 1) > static_cast<float>(xi))
            {
                m = j;
                break;
            }
        const float x1 = centreX(m), y1 = centreY(m), x2 = centreX(m + 1), y2 = centreY(m + 1);
        // Interpolates the curve's height at the line: between centres (5, 105) and (205, 5), x =
        // 105 gives y = 55. Two centres with the same x would divide by zero, so the first one's y
        // is used.
        const float y = x2 != x1 ? (static_cast<float>(xi) - x1) / (x2 - x1) * (y2 - y1) + y1 : y1;
        // A curve at or below the bottom edge leaves no height to fill.
        if (y < H)
        {
            g.setColour(juce::Colour(juce::uint8(0xD3), juce::uint8(0xD3), juce::uint8(0xD3), byte));
            g.fillRect(juce::Rectangle<float>(static_cast<float>(xi), y, 1.0f, H - y));
        }
    }
}

void DeprecatedVelocityCurveEditor::timerCallback()
{
    bool any = false;
    for (int& level : mDisplayLevels)
    {
        level = std::max(level - 1, 0);
        any = any || level > 0;
    }
    if (!any)
        stopTimer();
    // Also repaints on the tick that stops the timer, which removes the last faint lines.
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib

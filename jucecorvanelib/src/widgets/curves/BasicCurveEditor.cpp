/*
 * Lets the user shape a curve by adding, dragging and removing points, and draws it as a line with
 * a fading fill below. The points are child components kept in order of x, and their index always
 * matches their place in the list. Each edit first constrains the points and then rebuilds the two
 * paths that Draw uses. Points exist only once UpdateAfterChildrenLoading has recorded the
 * reference height, from which later sizes, gaps and strokes are scaled.
 */
#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

BasicCurveEditorAttributes BasicCurveEditorAttributes::Read(const XmlNode& node)
{
    // Only the value 1 sets a flag; any other number leaves it off.
    auto flag = [&node](const char* name) { return XMLUtils::GetAttribute<int>(name, &node, nullptr, 0, INT_MAX) == 1; };
    BasicCurveEditorAttributes a;
    a.seqXAxisConstraint = flag("seqxaxisconstraint");
    a.firstXAxisFixed = flag("firstxaxisfixed");
    a.lastXAxisFixed = flag("lastxaxisfixed");
    a.gapSize = XMLUtils::GetAttribute<int>("gap-size", &node, nullptr, 0, INT_MAX);
    return a;
}

BasicCurveEditor::BasicCurveEditor(const std::string& name, const BasicCurveEditorAttributes& attributes)
    : SmartComponent(name), BasicCurveEditorAttributes(attributes)
{
}

BasicCurveEditor::~BasicCurveEditor()
{
    // The points hold a pointer to this editor, so they are destroyed while it is still whole.
    DeleteAllPoints();
}

std::unique_ptr<BasicCurveEditor> BasicCurveEditor::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder&)
{
    return std::make_unique<BasicCurveEditor>(name, BasicCurveEditorAttributes::Read(node));
}

juce::Point<int> BasicCurveEditor::CentreOf(const DraggablePoint& point)
{
    // Points are square, so the width serves for both axes.
    return {point.getX() + point.getWidth() / 2, point.getY() + point.getWidth() / 2};
}

float BasicCurveEditor::HeightRatio() const
{
    // An editor loaded at height 200 and now 300 high gives 1.5; before loading the ratio is 1.
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

// Points report their index in callbacks, so this must follow every insertion or removal.
void BasicCurveEditor::Renumber()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->SetIndex(static_cast<int>(i));
}

int BasicCurveEditor::AddPoint(float x, float y)
{
    const int count = GetNbPoints();
    auto point = std::make_unique<DraggablePoint>(getName().toStdString() + std::to_string(count), this, count, 0, 0);
    const int size = mReferenceHeight > 0 ? mPointSize * getHeight() / mReferenceHeight : mPointSize;
    point->setSize(size, size);
    point->SetCenterPosition(x, y);
    for (const char* key : {"bg-image", "bg-image-hover"})
    {
        const std::string image = GetImageName(key);
        if (!image.empty())
            point->SetImage(key, image, true);
    }
    addAndMakeVisible(*point);
    point->toFront(false);

    const int limit = static_cast<int>(x);
    // The new point goes before the first one strictly to its right, hence after one with the same
    // x. With centres at 0, 50 and 200, x 50.9 is cut to 50 and gets index 2. The paths are left
    // to the caller.
    const auto at = std::find_if(mPoints.begin(), mPoints.end(),
                                 [limit](const std::unique_ptr<DraggablePoint>& p) { return CentreOf(*p).x > limit; });
    const int index = static_cast<int>(at - mPoints.begin());
    mPoints.insert(at, std::move(point));
    Renumber();
    return index;
}

void BasicCurveEditor::RemovePoint(int index)
{
    // The first and last points cannot be removed, so the curve keeps both ends.
    if (index <= 0 || index >= GetNbPoints() - 1)
        return;
    mPoints.erase(mPoints.begin() + index);
    Renumber();
    UpdatePaths();
}

void BasicCurveEditor::DeleteAllPoints()
{
    mPoints.clear();
    // An index left from a running drag would refer to a point that is gone.
    mDraggedPoint = -1;
}

void BasicCurveEditor::InitPoints()
{
    DeleteAllPoints();
    AddPoint(0.0f, 1.0f);
    AddPoint(1.0f, 0.0f);
    // Moves a last point with fixed x to the right edge and builds the first paths.
    ConstrainAllPoints();
}

// Keeps a point inside the editor and between its neighbours, so dragging can never change the
// order of the list. With neighbours at x 50 and 120, a drag to (140, -8) ends at (120, 0). An end
// point with a fixed x can move only vertically. Callers must rebuild the paths themselves.
void BasicCurveEditor::ConstrainPoint(int index, int x, int y)
{
    const int count = GetNbPoints();
    if (index < 0 || index >= count)
        return;
    int lo = 0;
    int hi = getWidth();
    if (index == 0)
        hi = firstXAxisFixed ? 0 : (count > 1 ? CentreOf(GetPoint(1)).x : getWidth());
    else if (index == count - 1)
        lo = lastXAxisFixed ? getWidth() : CentreOf(GetPoint(index - 1)).x;
    else
    {
        lo = CentreOf(GetPoint(index - 1)).x;
        hi = CentreOf(GetPoint(index + 1)).x;
    }
    GetPoint(index).SetCenterPosition(static_cast<float>(std::min(std::max(x, lo), hi)),
                                      static_cast<float>(std::min(std::max(y, 0), getHeight())));
}

void BasicCurveEditor::ConstrainAllPoints()
{
    for (int i = 0; i < GetNbPoints(); ++i)
    {
        const juce::Point<int> c = CentreOf(GetPoint(i));
        ConstrainPoint(i, c.x, c.y);
    }
    UpdatePaths();
}

void BasicCurveEditor::UpdatePaths()
{
    std::vector<juce::Point<float>> centres;
    for (const auto& point : mPoints)
        centres.push_back(CentreOf(*point).toFloat());
    if (centres.empty())
        return;

    juce::Path curve;
    if (gapSize < 1)
    {
        curve.startNewSubPath(centres.front());
        for (std::size_t i = 1; i < centres.size(); ++i)
            curve.lineTo(centres[i]);
    }
    else
    {
        // The gap grows with the editor: 10 pixels at reference height 200 become 15 at height
        // 300.
        const float g = std::trunc(static_cast<float>(gapSize * getHeight()) /
                                   static_cast<float>(std::max(mReferenceHeight, 1)));
        bool any = false;
        for (std::size_t i = 0; i + 1 < centres.size(); ++i)
        {
            const juce::Point<float> a = centres[i];
            const juce::Point<float> b = centres[i + 1];
            const float length = a.getDistanceFrom(b);
            // Points on the same spot would cause a division by zero below.
            if (length <= 0.0f)
                continue;
            // Each segment is shortened at both ends along its own direction. With a gap of 15,
            // the segment from (0, 0) to (60, 80) has length 100 and is drawn from (9, 12) to (51,
            // 68).
            const float u = g * (b.x - a.x) / length;
            const float w = g * (b.y - a.y) / length;
            curve.startNewSubPath(std::trunc(a.x + u), std::trunc(a.y + w));
            curve.lineTo(std::trunc(b.x - u), std::trunc(b.y - w));
            any = true;
        }
        // With no segment to draw, both paths keep their previous content and no repaint is
        // requested.
        if (!any)
            return;
    }
    mCurvePath = curve;

    const float h = static_cast<float>(getHeight());
    mFillPath.clear();
    // The fill ignores the gaps: it follows the centres, extends level to both sides and closes
    // along the bottom edge.
    mFillPath.startNewSubPath(0.0f, h);
    mFillPath.lineTo(0.0f, centres.front().y);
    for (const juce::Point<float>& c : centres)
        mFillPath.lineTo(c);
    mFillPath.lineTo(static_cast<float>(getWidth()), centres.back().y);
    mFillPath.lineTo(static_cast<float>(getWidth()), h);
    mFillPath.closeSubPath();
    Repaint();
}

juce::Colour BasicCurveEditor::CurveColour() const
{
    return GetForeground().GetInheritedColour();
}

void BasicCurveEditor::Draw(juce::Graphics& g)
{
    const float s = HeightRatio();
    const juce::Colour colour = CurveColour();
    if (auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        lookAndFeel->DrawGlowingStroke(g, mCurvePath, s * 3.0f, s * 30.0f, colour);
    else
    {
        g.setColour(colour);
        g.strokePath(mCurvePath, juce::PathStrokeType(s * 3.0f));
    }
    if (g.getClipBounds().isEmpty() || mFillPath.isEmpty())
        return;
    // The fill starts at half the curve's alpha at the top, 100 for 200, and fades to nothing at
    // the bottom.
    const int alpha = std::min(255, juce::roundToInt(colour.getAlpha() / 2.0f));
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(static_cast<juce::uint8>(alpha)), 0.0f, 0.0f,
                                           colour.withAlpha(static_cast<juce::uint8>(0)), 0.0f,
                                           static_cast<float>(getHeight()), false));
    g.fillPath(mFillPath);
}

void BasicCurveEditor::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The reference height and point size must be set before InitPoints, because AddPoint sizes
    // the points from them.
    mReferenceHeight = getHeight();
    mOldBounds = getBounds();
    int width = 0;
    int height = 0;
    mPointSize = GetImageSize("bg-image", width, height) ? width : kDefaultPointSize;
    InitPoints();
}

void BasicCurveEditor::UpdateChildrenBounds()
{
    if (mPoints.empty())
        return;
    int size = static_cast<int>(HeightRatio() * static_cast<float>(mPointSize));
    // An even size makes the halving in CentreOf exact. Point size 9 at ratio 1.5 gives 13, raised
    // to 14.
    if (size % 2 != 0)
        ++size;
    const float oldWidth = static_cast<float>(std::max(mOldBounds.getWidth(), 1));
    const float oldHeight = static_cast<float>(std::max(mOldBounds.getHeight(), 1));
    for (const auto& point : mPoints)
    {
        // Must be read before setSize, which shifts the centre. A centre at x 50 of an old width
        // of 200 moves to 75 when the width becomes 300.
        const juce::Point<int> old = CentreOf(*point);
        point->setSize(size, size);
        point->SetCenterPosition(static_cast<float>(old.x) / oldWidth * static_cast<float>(getWidth()),
                                 static_cast<float>(old.y) / oldHeight * static_cast<float>(getHeight()));
    }
    // The next resize scales from these bounds, so they must match the positions just set.
    mOldBounds = getBounds();
    ConstrainAllPoints();
}

void BasicCurveEditor::mouseDown(const juce::MouseEvent& e)
{
    // The base handler may lead to this editor being deleted; the pointer then turns null and no
    // member is touched.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(e);
    if (self == nullptr || !e.mods.isLeftButtonDown() || GetNbPoints() >= mMaxPoints)
        return;
    mDraggedPoint = AddPoint(e.position.x, e.position.y);
    DraggablePoint& point = GetPoint(mDraggedPoint);
    // JUCE keeps sending the drag to the component that was pressed, which is the editor. The
    // press is therefore passed on here and the moves in mouseDrag, so a new point can be dragged
    // at once.
    point.mouseDown(e.getEventRelativeTo(&point));
    ConstrainAllPoints();
}

void BasicCurveEditor::mouseDrag(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDrag(e);
    // The range check covers presses that added no point and points removed during the drag.
    if (self == nullptr || mDraggedPoint < 0 || mDraggedPoint >= GetNbPoints())
        return;
    DraggablePoint& point = GetPoint(mDraggedPoint);
    point.mouseDrag(e.getEventRelativeTo(&point));
}

void BasicCurveEditor::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    mDraggedPoint = -1;
}

void BasicCurveEditor::OnPointDragged(DraggablePoint&, int index, juce::Point<int> position, const juce::MouseEvent&)
{
    if (index >= GetNbPoints())
        return;
    ConstrainPoint(index, position.x, position.y);
    UpdatePaths();
}

void BasicCurveEditor::OnPointMouseDown(DraggablePoint&, int index, juce::Point<int>, const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() || index >= GetNbPoints())
        return;
    // This destroys an inner point, so the reference passed in must not be used afterwards. For an
    // end point it does nothing.
    RemovePoint(index);
    UpdatePaths();
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Keeps a row of draggable child components sorted by x and turns their centres into a stroked
 * line and a filled area. Mouse events on a point reach its owner through OnPointPressed and
 * MovePoint, while a press on the background adds a point. Moves and additions pass through
 * ConstrainPoint, which holds points between their neighbours, and then UpdatePath, which rebuilds
 * the two paths that Draw paints. Point positions are stored in pixels, so UpdateChildrenBounds
 * rescales them against the bounds remembered from the last layout. UpdateAfterChildrenLoading
 * sets the reference height and point size on which all scaling rests.
 */
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedBasicCurveEditor.h"

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

DeprecatedBasicCurveEditor::DeprecatedBasicPoint::DeprecatedBasicPoint(const std::string& name,
                                                                       DeprecatedBasicCurveEditor& owner, int index)
    : SmartComponent(name), mOwner(owner), mIndex(index)
{
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDown(const juce::MouseEvent& e)
{
    mPressedAt = getPosition();
    mPressed = true;
    // A right click removes the point: nothing of it is touched after this.
    mOwner.OnPointPressed(mIndex, e);
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    // JUCE gives both positions relative to the point as it lies now, so their difference is the
    // whole drag since the press. Adding it to the position stored at the press keeps rounding
    // errors from piling up.
    const auto offset = [](float now, float down) { return juce::roundToInt(now - down); };
    juce::Point<int> position(mPressedAt.x + offset(e.position.x, e.mouseDownPosition.x),
                              mPressedAt.y + offset(e.position.y, e.mouseDownPosition.y));
    // A coarse limit to the owner's area; MovePoint then applies the neighbour and point size
    // limits.
    position.x = std::clamp(position.x, 0, mOwner.getWidth());
    position.y = std::clamp(position.y, 0, mOwner.getHeight());
    mOwner.MovePoint(mIndex, position);
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    mPressed = false;
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::Draw(juce::Graphics& g)
{
    const juce::Image hover = mPressed ? GetImage("bg-image-hover") : juce::Image();
    if (hover.isValid())
        g.drawImage(hover, getLocalBounds().toFloat());
    else
        SmartComponent::Draw(g);
}

DeprecatedBasicCurveEditor::DeprecatedBasicCurveEditor(const std::string& name, bool firstXFixed, bool lastXFixed,
                                                       int gapSize)
    : SmartComponent(name), mFirstXFixed(firstXFixed), mLastXFixed(lastXFixed), mGapSize(gapSize)
{
}

DeprecatedBasicCurveEditor::~DeprecatedBasicCurveEditor()
{
    // JUCE does not delete child components with their parent, so the points held by raw pointer
    // are freed here.
    for (DeprecatedBasicPoint* point : mPoints)
        delete point;
    mPoints.clear();
}

float DeprecatedBasicCurveEditor::Scale() const
{
    return mLoadHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mLoadHeight) : 1.0f;
}

// Integer arithmetic truncates: a load size of 40 at a load height of 200 gives 31 at a height of
// 156. Before loading, the unscaled size is returned.
int DeprecatedBasicCurveEditor::ScaledPointSize() const
{
    return mLoadHeight > 0 ? mLoadPointSize * getHeight() / mLoadHeight : mLoadPointSize;
}

// A point hands its stored index back to the owner on a press or drag, so each insertion or
// removal has to be followed by this.
void DeprecatedBasicCurveEditor::Renumber()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->SetIndex(static_cast<int>(i));
}

// The index given at construction is provisional until Renumber runs. The line is not rebuilt
// here; callers follow up with ConstrainAllPoints.
void DeprecatedBasicCurveEditor::AddPoint(float x, float y)
{
    const int d = ScaledPointSize();
    auto* point = new DeprecatedBasicPoint(getName().toStdString() + std::to_string(mPoints.size()), *this,
                                           static_cast<int>(mPoints.size()));
    for (const char* key : {"bg-image", "bg-image-hover"})
    {
        const std::string image = GetImageName(key);
        if (!image.empty())
            point->SetImage(key, image, false);
    }
    // The normalised range covers the travel of the top-left corner, so 1 sets the point flush
    // with the far edge. With a width of 240 and a size of 40, x = 0.5 gives a left edge of 100
    // and a centre of 120.
    point->setBounds(static_cast<int>(static_cast<float>(getWidth() - d) * x),
                     static_cast<int>(static_cast<float>(getHeight() - d) * y), d, d);
    addAndMakeVisible(point);
    // Inserting before the first point further right keeps the row sorted; a point with an equal x
    // goes after the existing ones.
    const auto at = std::find_if(mPoints.begin(), mPoints.end(),
                                 [point](const DeprecatedBasicPoint* p) { return p->getX() > point->getX(); });
    mPoints.insert(at, point);
    Renumber();
}

void DeprecatedBasicCurveEditor::RemovePoint(int index)
{
    const int n = GetPointCount();
    // With two points or fewer this refuses every index.
    if (index <= 0 || index >= n - 1)
        return;
    DeprecatedBasicPoint* point = mPoints[static_cast<std::size_t>(index)];
    mPoints.erase(mPoints.begin() + index);
    removeChildComponent(point);
    delete point;
    Renumber();
    UpdatePath();
}

void DeprecatedBasicCurveEditor::RemoveAllPoints()
{
    for (DeprecatedBasicPoint* point : mPoints)
    {
        removeChildComponent(point);
        delete point;
    }
    mPoints.clear();
}

void DeprecatedBasicCurveEditor::ResetPoints()
{
    RemoveAllPoints();
    AddPoint(0.0f, 1.0f);
    AddPoint(1.0f, 0.0f);
    ConstrainAllPoints();
}

void DeprecatedBasicCurveEditor::ConstrainPoint(int index, int x, int y)
{
    const int n = GetPointCount();
    if (index < 0 || index >= n)
        return;
    const int s = ScaledPointSize();
    const int W = getWidth();
    const int H = getHeight();
    const auto xOf = [this](int k) { return mPoints[static_cast<std::size_t>(k)]->getX(); };
    int low = 0;
    int high = W - s;
    // Index 0 is tested first, so a lone point follows the first-point rule and may use the whole
    // width unless its x is fixed.
    if (index == 0)
    {
        high = mFirstXFixed ? 0 : (n > 1 ? xOf(1) : W - s);
    }
    else if (index == n - 1)
    {
        low = mLastXFixed ? W - s : xOf(index - 1);
    }
    else
    {
        low = xOf(index - 1);
        high = xOf(index + 1);
    }
    // std::clamp is undefined when low exceeds high, which can happen while a neighbour is not yet
    // constrained. Here high simply wins.
    x = std::min(std::max(x, low), high);
    y = std::clamp(y, 0, std::max(H - s, 0));
    mPoints[static_cast<std::size_t>(index)]->setTopLeftPosition(x, y);
}

// Runs from left to right, so each point is held against a left neighbour already corrected and a
// right neighbour still to come.
void DeprecatedBasicCurveEditor::ConstrainAllPoints()
{
    for (int i = 0; i < GetPointCount(); ++i)
        ConstrainPoint(i, GetPoint(i).getX(), GetPoint(i).getY());
    UpdatePath();
}

void DeprecatedBasicCurveEditor::MovePoint(int index, juce::Point<int> position)
{
    ConstrainPoint(index, position.x, position.y);
    UpdatePath();
}

void DeprecatedBasicCurveEditor::OnPointPressed(int index, const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && index < GetPointCount())
    {
        RemovePoint(index);
        UpdatePath();
    }
}

void DeprecatedBasicCurveEditor::UpdatePath()
{
    if (mPoints.empty())
        return;
    std::vector<juce::Point<int>> centres;
    for (const DeprecatedBasicPoint* point : mPoints)
        centres.emplace_back(point->getX() + point->getWidth() / 2, point->getY() + point->getHeight() / 2);

    juce::Path line;
    if (mGapSize < 1)
    {
        line.startNewSubPath(centres.front().toFloat());
        for (std::size_t k = 1; k < centres.size(); ++k)
            line.lineTo(centres[k].toFloat());
    }
    else
    {
        // The gap is meant in pixels at the load height: 10 becomes 15 when the height grows from
        // 200 to 300.
        const float g = static_cast<float>(
            mLoadHeight > 0 ? static_cast<int>(static_cast<float>(mGapSize) * static_cast<float>(getHeight()) /
                                               static_cast<float>(mLoadHeight))
                            : mGapSize);
        bool drawn = false;
        for (std::size_t k = 0; k + 1 < centres.size(); ++k)
        {
            const juce::Point<float> a = centres[k].toFloat();
            const juce::Point<float> b = centres[k + 1].toFloat();
            const float length = a.getDistanceFrom(b);
            // Points with the same centre give no direction, and the division below needs a length
            // above zero.
            if (length == 0.0f)
                continue;
            // Each segment loses the gap at both ends: from (0, 0) to (100, 0) with a gap of 10,
            // the line runs from x = 10 to x = 90.
            const juce::Point<float> cut = (b - a) * (g / length);
            const auto truncate = [](juce::Point<float> p) {
                return juce::Point<float>(std::trunc(p.x), std::trunc(p.y));
            };
            line.startNewSubPath(truncate(a + cut));
            line.lineTo(truncate(b - cut));
            drawn = true;
        }
        // With no segment left, the previous line and fill stay and no repaint is requested.
        if (!drawn)
            return;
    }
    mLinePath = line;

    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    // The outline continues flat from the outer centres to both side edges, because the centres
    // themselves stop half a point short of them.
    mFillPath.clear();
    mFillPath.startNewSubPath(0.0f, H);
    mFillPath.lineTo(0.0f, static_cast<float>(centres.front().y));
    for (const juce::Point<int>& c : centres)
        mFillPath.lineTo(c.toFloat());
    mFillPath.lineTo(W, static_cast<float>(centres.back().y));
    mFillPath.lineTo(W, H);
    mFillPath.closeSubPath();
    Repaint();
}

void DeprecatedBasicCurveEditor::Draw(juce::Graphics& g)
{
    const float k = Scale();
    const juce::Colour colour = GetForeground().GetInheritedColour();
    if (auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        lookAndFeel->DrawGlowingStroke(g, mLinePath, 3.0f * k, 30.0f * k, colour);
    else
    {
        g.setColour(colour);
        g.strokePath(mLinePath, juce::PathStrokeType(3.0f * k));
    }
    if (mFillPath.isEmpty() || g.getClipBounds().isEmpty())
        return;
    // The fill has half the line's alpha at the top, 128 for an opaque colour, and fades to
    // nothing at the bottom.
    const auto half = static_cast<juce::uint8>(std::min(juce::roundToInt(colour.getAlpha() / 2.0f), 255));
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(static_cast<juce::uint8>(0)), 0.0f,
                                           static_cast<float>(getHeight()), colour.withAlpha(half), 0.0f, 0.0f,
                                           false));
    g.fillPath(mFillPath);
}

void DeprecatedBasicCurveEditor::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    // The size is taken from point 0 below, so an editor without points must return here.
    if (!e.mods.isLeftButtonDown() || GetPointCount() >= mMaxPoints || mPoints.empty())
        return;
    const int s = GetPoint(0).getWidth();
    // Taking off half a point and dividing by the travel undoes the placement in AddPoint, which
    // centres the new point on the cursor. The spans are at least 1 to avoid a division by zero.
    const float h = static_cast<float>(s) * 0.5f;
    const float spanX = static_cast<float>(std::max(getWidth() - s, 1));
    const float spanY = static_cast<float>(std::max(getHeight() - s, 1));
    AddPoint((e.position.x - h) / spanX, (e.position.y - h) / spanY);
    mModifiedSinceLoad = true;
    ConstrainAllPoints();
}

void DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading()
{
    // These values must be set before ResetPoints, because AddPoint sizes the new points from
    // them.
    mLoadHeight = getHeight();
    mLastBounds = getBounds();
    const juce::Image image = GetImage("bg-image");
    mLoadPointSize = image.isValid() ? image.getWidth() : 40;
    ResetPoints();
}

void DeprecatedBasicCurveEditor::UpdateChildrenBounds()
{
    if (mPoints.empty())
        return;
    const int oldWidth = std::max(mLastBounds.getWidth(), 1);
    const int oldHeight = std::max(mLastBounds.getHeight(), 1);
    const int W = getWidth();
    const int H = getHeight();
    int e = mLoadHeight > 0 ? static_cast<int>(static_cast<float>(H) / static_cast<float>(mLoadHeight) *
                                               static_cast<float>(mLoadPointSize))
                            : mLoadPointSize;
    // An even size lets UpdatePath halve it exactly when it looks for the centre.
    if (e % 2 != 0)
        ++e;
    for (DeprecatedBasicPoint* point : mPoints)
    {
        point->setTopLeftPosition(static_cast<int>(static_cast<float>(point->getX()) / static_cast<float>(oldWidth) *
                                                   static_cast<float>(W)),
                                  static_cast<int>(static_cast<float>(point->getY()) / static_cast<float>(oldHeight) *
                                                   static_cast<float>(H)));
        point->setSize(e, e);
    }
    // Replaced only after the loop, which still needs the old size; the next layout scales from
    // these bounds.
    mLastBounds = getBounds();
    ConstrainAllPoints();
}

} // namespace Corvane::JuceCorvaneLib

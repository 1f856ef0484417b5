/*
 * Turns a list of pixel points into a polygon or polyline that stretches with its component.
 * Create reads the points and options from XML; once the size is known, UpdateAfterChildrenLoading
 * stores the outline as fractions of that size, and UpdateChildrenBounds multiplies it back to
 * pixels. Draw and GetShape read the scaled path, so they depend on both steps having run in that
 * order. The closed flag chooses between a clipped, filled area and a bare stroked line.
 */
#include "jucecorvanelib/src/widgets/CustomShapedComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
// Distance of a cubic corner's control points from the corner point, as a share of the radius:
// with r = 10 they sit 4.5 pixels away.
constexpr float kControlFactor = 0.45f;
constexpr float kThinnestStroke = 0.1f;

// The same curve travelled the other way: the ends swap, and so must the control points, or the
// curve would cross itself.
CustomShapedComponent::CubicCorner Reversed(const CustomShapedComponent::CubicCorner& c)
{
    return {c.end, c.control2, c.control1, c.start};
}
} // namespace

CustomShapedComponent::CustomShapedComponent(const std::string& title, std::vector<juce::Point<float>> points,
                                             bool closed)
    : SmartComponent(title), mPoints(std::move(points)), mClosed(closed)
{
    mUnitPath.setUsingNonZeroWinding(true);
    mScaledPath.setUsingNonZeroWinding(true);
}

CustomShapedComponent::~CustomShapedComponent() = default;

std::unique_ptr<CustomShapedComponent> CustomShapedComponent::Create(XmlNode& node, const std::string& title,
                                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const bool closed = XMLUtils::GetBoolAttributeOr("closed-shape", &node, style, true, context.GetDoubleConstants());
    std::vector<juce::Point<float>> points;
    DeclarativeUI::ExpandChildNodes(
        node, context, "point",
        [&](XmlNode* point) {
            const auto coordinate = [&](std::string_view name) {
                return static_cast<float>(XMLUtils::GetComputedAttribute(name, point, nullptr,
                                                                         context.GetDoubleConstants(), {},
                                                                         std::numeric_limits<double>::max()));
            };
            // x is read in its own statement because C++ leaves the order of argument evaluation
            // open; this way it is evaluated before y.
            const float x = coordinate("x");
            points.emplace_back(x, coordinate("y"));
        },
        DeclarativeUI::ExpandFlags::NumericLoopConstants);
    if (points.size() < (closed ? 3u : 2u))
        throw CException("CustomShapedComponent " + title + " needs at least 2 points to be drawn, 3 points if closed",
                         "jucecorvanelib/src/widgets/CustomShapedComponent", 0);
    auto shape = std::make_unique<CustomShapedComponent>(title, std::move(points), closed);
    // A closed outline has no ends, so the cap is read for open lines only. An empty value keeps
    // the default, butt.
    if (!closed)
        if (const XmlAttribute* cap = XMLUtils::FindAttribute("end-cap-style", &node, style))
        {
            const std::string value = context.ExpandConstants(XMLUtils::ValueOf(*cap));
            if (value == "butt")
                shape->SetEndCapStyle(juce::PathStrokeType::butt);
            else if (value == "square")
                shape->SetEndCapStyle(juce::PathStrokeType::square);
            else if (value == "rounded")
                shape->SetEndCapStyle(juce::PathStrokeType::rounded);
            else if (!value.empty())
                throw CException("CustomShapedComponent " + title + " has invalid end-cap-style : " + value,
                                 "jucecorvanelib/src/widgets/CustomShapedComponent", 0);
        }
    if (XMLUtils::FindAttribute("cubic-rounded-corners", &node, style) != nullptr)
        shape->SetCubicRoundedCorners(XMLUtils::GetBoolAttributeOr("cubic-rounded-corners", &node, style, false,
                                                                   context.GetDoubleConstants()));
    return shape;
}

// Compares p with its neighbours, y growing downwards, to find which way the edges leave it. With
// p = (0, 0), a = (0, 100), b = (100, 0) and r = 10 the first rule fits: the curve runs from (0,
// 10) by (0, 4.5) and (4.5, 0) to (10, 0). The first match wins, so the order of the tests counts
// for slanted edges that satisfy several.
std::optional<CustomShapedComponent::CubicCorner> CustomShapedComponent::ComputeCubicCorner(juce::Point<float> p,
                                                                                           juce::Point<float> a,
                                                                                           juce::Point<float> b,
                                                                                           float r)
{
    const float k = kControlFactor * r;
    const CubicCorner g1{{p.x, p.y + r}, {p.x, p.y + k}, {p.x + k, p.y}, {p.x + r, p.y}};
    const CubicCorner g2{{p.x - r, p.y}, {p.x - k, p.y}, {p.x, p.y + k}, {p.x, p.y + r}};
    const CubicCorner g3{{p.x, p.y - r}, {p.x, p.y - k}, {p.x - k, p.y}, {p.x - r, p.y}};
    const CubicCorner g4{{p.x + r, p.y}, {p.x + k, p.y}, {p.x, p.y - k}, {p.x, p.y - r}};
    if (p.y < a.y && p.x < b.x)
        return g1;
    if (p.y < b.y && p.x < a.x)
        return Reversed(g1);
    if (p.y < b.y && p.x > a.x)
        return g2;
    if (p.y < a.y && p.x > b.x)
        return Reversed(g2);
    if (p.y > a.y && p.x > b.x)
        return g3;
    if (p.y > b.y && p.x > a.x)
        return Reversed(g3);
    if (p.y > b.y && p.x < a.x)
        return g4;
    if (p.y > a.y && p.x < b.x)
        return Reversed(g4);
    // Reached, for example, by a point in the middle of a straight horizontal or vertical run,
    // where the strict comparisons on one axis all fail.
    return std::nullopt;
}

void CustomShapedComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    mUnitPath.clear();
    // A shape without a size at load stays empty: its points are relative to that size.
    if (w > 0.0f && h > 0.0f)
    {
        // Pixels to fractions of the size at load: (50, 20) in a 200 by 100 component becomes
        // (0.25, 0.2), which a later width of 400 turns into x = 100.
        const auto unit = [w, h](juce::Point<float> p) { return juce::Point<float>(p.x / w, p.y / h); };
        const float r = GetInheritedRoundedCornersSize();
        const std::size_t n = mPoints.size();
        // Plain corners are stored here even when a radius is set, because UpdateChildrenBounds
        // rounds them after scaling. Cubic corners go into the unit path instead, so they stretch
        // with the shape.
        if (r <= 0.0f || !mCubicCorners)
        {
            mUnitPath.startNewSubPath(unit(mPoints[0]));
            for (std::size_t i = 1; i < n; ++i)
                mUnitPath.lineTo(unit(mPoints[i]));
        }
        else
        {
            for (std::size_t i = 0; i < n; ++i)
            {
                const juce::Point<float> p = mPoints[i];
                const bool last = i + 1 == n;
                // The ends of an open line have one neighbour each, so there is no corner to round
                // and the line runs exactly through them.
                if (!mClosed && (i == 0 || last))
                {
                    if (i == 0)
                        mUnitPath.startNewSubPath(unit(p));
                    else
                        mUnitPath.lineTo(unit(p));
                    continue;
                }
                // The modulo wraps around a closed shape: with four points, point 0 lies between
                // points 3 and 1.
                const std::optional<CubicCorner> corner =
                    ComputeCubicCorner(p, mPoints[(i + n - 1) % n], mPoints[(i + 1) % n], r);
                // A corner no rule covers: the path passes through the point.
                const juce::Point<float> start = corner ? corner->start : p;
                if (i == 0)
                    mUnitPath.startNewSubPath(unit(start));
                else
                    mUnitPath.lineTo(unit(start));
                if (corner)
                    mUnitPath.cubicTo(unit(corner->control1), unit(corner->control2), unit(corner->end));
            }
        }
        if (mClosed)
            mUnitPath.closeSubPath();
    }
    // The scaled path is derived from the unit path, so it has to be rebuilt now that the latter
    // has changed.
    UpdateChildrenBounds();
}

void CustomShapedComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // Cleared first, so that a component without a size, or without a unit path, ends up with
    // nothing to draw rather than the previous outline.
    mScaledPath.clear();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (w > 0.0f && h > 0.0f && !mUnitPath.isEmpty())
    {
        mScaledPath = mUnitPath;
        mScaledPath.applyTransform(juce::AffineTransform::scale(w, h));
        const float r = GetInheritedRoundedCornersSize();
        // Rounding after the scaling keeps the radius at r pixels whatever the size of the
        // component.
        if (r > 0.0f && !mCubicCorners)
            mScaledPath = mScaledPath.createPathWithRoundedCorners(r);
        // The assignments above replace the whole path object, so the winding rule is set again on
        // the result.
        mScaledPath.setUsingNonZeroWinding(true);
    }
    repaint();
}

// A thickness of 0.05 is raised to 0.1, giving 0.1 for an open line and 0.2 for a closed one. Zero
// is not raised, so it still means no border.
float CustomShapedComponent::GetBorderStrokeWidth() const
{
    float width = 0.0f;
    if (GetInheritedBorderEnabled())
    {
        width = GetBorder().GetInheritedThickness();
        if (width > 0.0f && width < kThinnestStroke)
            width = kThinnestStroke;
    }
    return mClosed ? 2.0f * width : width;
}

juce::PathStrokeType CustomShapedComponent::BorderStroke(float width) const
{
    return juce::PathStrokeType(width, juce::PathStrokeType::mitered, mEndCap);
}

// Paints from back to front: background, border, text, foreground. For a closed shape the clip set
// at the start holds for all of them, which is why plain rectangle fills take the outline's form.
void CustomShapedComponent::Draw(juce::Graphics& g)
{
    const juce::Rectangle<int> all = getLocalBounds();
    if (mClosed)
    {
        g.reduceClipRegion(mScaledPath);
        const juce::Colour background = GetBackground().GetInheritedColour();
        if (!background.isTransparent())
        {
            g.setColour(background);
            g.fillRect(all);
        }
    }
    const juce::Colour border = GetBorder().GetInheritedColour();
    const float width = GetBorderStrokeWidth();
    // The clip can be empty when a closed shape has no scaled path; building the stroke would then
    // be wasted work.
    if (!border.isTransparent() && width > 0.0f && !g.isClipEmpty())
    {
        juce::Path stroke;
        BorderStroke(width).createStrokedPath(stroke, mScaledPath);
        if (!stroke.isEmpty())
        {
            g.setColour(border);
            g.fillPath(stroke);
        }
    }
    DrawText(g);
    if (mClosed)
    {
        const juce::Colour foreground = GetForeground().GetInheritedColour();
        if (!foreground.isTransparent())
        {
            g.setColour(foreground);
            g.fillRect(all);
        }
    }
}

// A closed shape is reported as its filled area, an open one as the area its stroke covers. The
// stroke uses the undoubled thickness with the same minimum as when drawing; without a border an
// open line has no area at all. The rectangle passed in is not used.
DrawableShape CustomShapedComponent::GetShape(std::optional<juce::Rectangle<float>>) const
{
    if (mClosed)
        return DrawableShape::FromPath(mScaledPath, mScaledPath.getBounds());
    const float t = GetBorder().GetInheritedThickness();
    if (!GetInheritedBorderEnabled() || t <= 0.0f)
        return DrawableShape::FromPath(juce::Path(), {});
    juce::Path outline;
    BorderStroke(std::max(t, kThinnestStroke)).createStrokedPath(outline, mScaledPath);
    return DrawableShape::FromPath(outline, outline.getBounds());
}

// Draw paints no background behind an open line, so its background shape is empty.
DrawableShape CustomShapedComponent::GetBackgroundShape() const
{
    return mClosed ? ZDrawable::GetBackgroundShape() : DrawableShape::FromPath(juce::Path(), {});
}

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** A closed polygon or an open polyline through points given in component
    pixels, stretched with the component, drawn with the colours, border and
    text of its drawable. Corners are rounded by the toolkit or, on request,
    by cubic corners of its own. The hit test stays the whole rectangle.
    Message thread only. */
class CustomShapedComponent : public DeclarativeUI::SmartComponent
{
public:
    /** One rounded corner: the curve from start through two control points to end. */
    struct CubicCorner
    {
        juce::Point<float> start, control1, control2, end;
    };

    CustomShapedComponent(const std::string& title, std::vector<juce::Point<float>> points, bool closed);
    ~CustomShapedComponent() override;

    /** Throws CException for too few points or an unknown end cap. */
    static std::unique_ptr<CustomShapedComponent> Create(XmlNode& node, const std::string& title,
                                                         DeclarativeUI::UIBuilder& builder);
    /** The corner at p between its neighbours a (before) and b (after), for
        edges meeting horizontally and vertically; none when no rule fits. */
    static std::optional<CubicCorner> ComputeCubicCorner(juce::Point<float> p, juce::Point<float> a,
                                                         juce::Point<float> b, float r);

    void SetCubicRoundedCorners(bool on) { mCubicCorners = on; }
    void SetEndCapStyle(juce::PathStrokeType::EndCapStyle style) { mEndCap = style; }

    /** Builds the shape from the points, once, when the size is known. */
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;
    DrawableShape GetShape(std::optional<juce::Rectangle<float>> r = std::nullopt) const override;
    DrawableShape GetBackgroundShape() const override;

    const juce::Path& GetScaledPath() const { return mScaledPath; }
    /** The border's stroke width: doubled for a closed shape, whose clip
        hides the outer half. */
    float GetBorderStrokeWidth() const;
    bool IsClosed() const { return mClosed; }
    juce::PathStrokeType::EndCapStyle GetEndCapStyle() const { return mEndCap; }

private:
    juce::PathStrokeType BorderStroke(float width) const;

    std::vector<juce::Point<float>> mPoints;
    juce::Path mUnitPath;
    juce::Path mScaledPath;
    bool mClosed = true;
    bool mCubicCorners = false;
    juce::PathStrokeType::EndCapStyle mEndCap = juce::PathStrokeType::butt;
};

} // namespace Corvane::JuceCorvaneLib

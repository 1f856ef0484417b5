// The curve-shape view.
#include "jucecorvanelib/src/widgets/sliders/views/CurveSlopeSlider.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/sliders/SliderAttributeRegistration.h"

#include <algorithm>
#include <cfloat>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Draws one quadratic curve whose bend follows the main parameter. SetViewAttributes fixes
// direction, margin and line width, GetCurvePath turns them and the current value into a path, and
// DrawView strokes it. The path is computed afresh on each draw, so no geometry has to be kept in
// step with size or value.
const AttributesDescription& CurveSlopeSlider::Description()
{
    static const AttributesDescription description = [] {
        using SliderAttributes::AddViewMember;
        AttributesDescription d = ISlider::SliderAttributesDescription();
        d.name = "curveslopeslider";
        AddViewMember(d, "curve-size", AttributeType::kDouble, &CurveSlopeSlider::mCurveSize, 4.0);
        AddViewMember(d, "margin", AttributeType::kDouble, &CurveSlopeSlider::mMargin, 6.0);
        AddViewMember(d, "rising", AttributeType::kBool, &CurveSlopeSlider::mRising, true);
        return d;
    }();
    return description;
}

void CurveSlopeSlider::SetViewAttributes(XmlNode& element, SShared& context)
{
    const XmlNode* node = &element;
    const XmlNode* style = context.GetStyledNode(node);
    const auto& numbers = context.GetDoubleConstants();
    // These fallbacks repeat the defaults in Description() and the member initialisers; change all
    // three together.
    mRising = XMLUtils::GetXmlBoolAttributeOr("rising", node, style, true);
    mMargin = XMLUtils::GetAttribute<float>("margin", node, style, 6.0f, numbers, FLT_MAX);
    mCurveSize = XMLUtils::GetAttribute<float>("curve-size", node, style, 4.0f, numbers, FLT_MAX);
    // A rising curve is a reversed slider, whatever the settings said.
    mReverse = mRising;
}

void CurveSlopeSlider::UpdateCursor()
{
    setMouseCursor(IsDisabledForMouse() ? juce::MouseCursor::NormalCursor : juce::MouseCursor::UpDownResizeCursor);
}

// Sets the first cursor; enablementChanged refreshes it later.
void CurveSlopeSlider::UpdateAfterChildrenLoading()
{
    UpdateCursor();
}

void CurveSlopeSlider::enablementChanged()
{
    UpdateCursor();
    ISlider::enablementChanged();
    Repaint();
}

juce::Path CurveSlopeSlider::GetCurvePath() const
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    // The margin is taken off both sides of the shorter edge. At 100 x 40, scale 1 and margin 6, s
    // is 28, x0 is 36 and y0 is 6.
    const float s = std::min(W, H) - 2.0f * GetScale() * mMargin;
    const float x0 = (W - s) * 0.5f;
    const float y0 = (H - s) * 0.5f;
    const int main = GetMainParamId();
    const float p = main == -1 ? 0.0f : GetParameterController(main).GetValue();
    // SetViewAttributes leaves the two flags equal, so o is p unless mReverse changes afterwards.
    const float o = mRising == mReverse ? p : 1.0f - p;
    juce::Path path;
    if (mRising)
    {
        // With o = 0 the control point is top-left, with 0.5 it is the centre and the curve is a
        // straight line, with 1 it is bottom-right.
        path.startNewSubPath(x0, y0 + s);
        path.quadraticTo(x0 + s * o, y0 + s * o, x0 + s, y0);
    }
    else
    {
        path.startNewSubPath(x0, y0);
        path.quadraticTo(x0 + s * o, y0 + s * (1.0f - o), x0 + s, y0 + s);
    }
    return path;
}

void CurveSlopeSlider::DrawView(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    juce::Path stroke;
    // Butt ends stop the stroke at the curve's end points instead of extending it past them.
    juce::PathStrokeType(GetScale() * mCurveSize, juce::PathStrokeType::curved, juce::PathStrokeType::butt)
        .createStrokedPath(stroke, GetCurvePath());
    g.setColour(GetTextDrawable().GetInheritedTextColour());
    g.fillPath(stroke);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

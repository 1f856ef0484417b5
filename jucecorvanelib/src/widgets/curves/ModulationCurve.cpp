/*
 * Draws and edits a quadratic Bézier held in four normalised parameters, addressed by positions 0
 * to 3 of the declared id list. A drag writes clamped values through the parameter controllers,
 * then reads the members back from them and repaints; a change in the model ends in the same read
 * and repaint. Draw uses the cached members, not the controllers. From mouse down to mouse up
 * mSelected holds the grabbed point, which decides what is written and which edits are opened and
 * closed. Hit tests and drags work in curve units through ToCurve, drawing in pixels through
 * ToPixel.
 */
#include "jucecorvanelib/src/widgets/curves/ModulationCurve.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The view is a little larger than the unit square, which leaves room around points on its border:
// x runs from -0.055 to 1.045, y from 1.1 at the top to -0.1 at the bottom.
constexpr float kViewX0 = -0.055f;
constexpr float kViewXSpan = 1.1f;
constexpr float kViewYTop = 1.1f;
constexpr float kViewYSpan = 1.2f;
constexpr std::size_t kNbParams = 4;

// Runs inside the initialiser list, so a short list throws before IViewControlled is built with
// it. It returns the caller's own vector, not a copy.
const std::vector<int>& CheckedCurveIds(const std::vector<int>& ids)
{
    if (ids.size() < kNbParams)
        CORVANE_THROW("modulation-curve: " + std::to_string(kNbParams) + " parameters expected, " +
                      std::to_string(ids.size()) + " declared");
    return ids;
}

float Unit(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

ModulationCurve::ModulationCurve(const std::string& name, const Colours& colours,
                                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids)
    : SmartComponent(name), IViewControlled(generator, CheckedCurveIds(ids), this), mColours(colours)
{
    SetClickOnMouseDown(true);
    ReadValues();
    Repaint();
}

ModulationCurve::~ModulationCurve() = default;

std::unique_ptr<ModulationCurve> ModulationCurve::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const XmlNode* style = context.GetStyledNode(&node);
    // A colour that is not found becomes fully transparent, so that part of the drawing simply
    // does not show.
    auto colour = [&](const char* key) {
        const XmlAttribute* attribute = XMLUtils::FindAttribute(key, &node, style);
        return attribute == nullptr ? juce::Colour(0x00000000u) : ZColour::GetColourFromAttribute(attribute, context);
    };
    Colours colours;
    colours.line = colour("line-color");
    colours.background = colour("background-color");
    colours.arrow = colour("arrow-color");
    std::vector<int> ids = params.paramIndices;
    // The single index is a fallback for an empty list. One id is still fewer than four, so the
    // constructor then throws.
    if (ids.empty() && params.paramIndex != -1)
        ids.push_back(params.paramIndex);
    auto curve = std::make_unique<ModulationCurve>(name, colours, &builder, ids);
    curve->InitMidiAssignables(builder.GetMidiConfigManager(), curve.get());
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(curve.get(), *curve, context.paramTooltipManager, params);
    return curve;
}

float ModulationCurve::ReadAt(int position) const
{
    // A negative id means the position has no parameter; it reads as 0, and WriteAt ignores it.
    const int id = GetParamIdFromIdx(position);
    return id < 0 ? 0.0f : GetParameterController(id).GetValue();
}

void ModulationCurve::WriteAt(int position, float value)
{
    const int id = GetParamIdFromIdx(position);
    if (id >= 0)
        SetParamNormValue(id, Unit(value), false);
}

void ModulationCurve::ReadValues()
{
    mStart = ReadAt(0);
    mControlX = ReadAt(1);
    mControlY = ReadAt(2);
    mEnd = ReadAt(3);
}

// The id is ignored: whichever parameter changed, all four values are read again.
void ModulationCurve::UpdateViewFromModel(int)
{
    ReadValues();
    Repaint();
}

// Adding 0.5 before the cast rounds positive coordinates to the nearest pixel. In a height of 121,
// y 0.5 gives 0.6 / 1.2 * 120 + 0.5 = 60.5, hence row 60.
juce::Point<int> ModulationCurve::ToPixel(float x, float y) const
{
    const float w = static_cast<float>(getWidth() - 1);
    const float h = static_cast<float>(getHeight() - 1);
    return {static_cast<int>((x - kViewX0) / kViewXSpan * w + 0.5f),
            static_cast<int>((kViewYTop - y) / kViewYSpan * h + 0.5f)};
}

juce::Point<float> ModulationCurve::ToCurve(juce::Point<float> pixel) const
{
    // At least 1, so a component without a size does not divide by zero.
    const float w = static_cast<float>(std::max(getWidth(), 1));
    const float h = static_cast<float>(std::max(getHeight(), 1));
    return {pixel.x / w * kViewXSpan + kViewX0, kViewYTop - pixel.y / h * kViewYSpan};
}

std::vector<int> ModulationCurve::SelectedPositions() const
{
    switch (mSelected)
    {
    case kStart:
        return {0};
    case kControl:
        return {1, 2};
    case kEnd:
        return {3};
    default:
        return {};
    }
}

// Only the control point uses x; for the two ends it is dropped, which keeps them on x 0 and x 1.
// WriteAt clamps, so callers may pass values outside 0 to 1.
void ModulationCurve::MovePoint(float x, float y)
{
    switch (mSelected)
    {
    case kStart:
        WriteAt(0, y);
        break;
    case kControl:
        WriteAt(1, x);
        WriteAt(2, y);
        break;
    case kEnd:
        WriteAt(3, y);
        break;
    default:
        return;
    }
    // The members take what the controllers now report, not the x and y passed in.
    ReadValues();
    Repaint();
}

void ModulationCurve::mouseDown(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    const juce::Point<float> p = ToCurve(e.position);
    const std::pair<int, juce::Point<float>> candidates[] = {
        {kStart, {0.0f, mStart}}, {kControl, {mControlX, mControlY}}, {kEnd, {1.0f, mEnd}}};
    // Distances are squared and in curve units, so the reach is about 0.14 of the unit range on
    // each axis, whatever the pixel size.
    float best = kHitDistanceSquared;
    mSelected = kNone;
    for (const auto& [point, at] : candidates)
    {
        const float d = (at.x - p.x) * (at.x - p.x) + (at.y - p.y) * (at.y - p.y);
        // The first hit may lie exactly on the limit; later ones must be strictly nearer. When
        // points coincide the earlier candidate wins, so start comes before control, and control
        // before end.
        if (d <= best && (mSelected == kNone || d < best))
        {
            best = d;
            mSelected = point;
        }
    }
    if (mSelected != kNone)
    {
        // Edits open before MovePoint writes, so the first jump to the pointer already belongs to
        // the gesture. The control point opens two, one for each of its parameters.
        for (int position : SelectedPositions())
            if (GetParamIdFromIdx(position) >= 0)
                GetParameterController(GetParamIdFromIdx(position)).BeginEdit();
        mDragStart = {mSelected == kStart ? 0.0f : (mSelected == kEnd ? 1.0f : p.x), p.y};
        mPress = p;
        MovePoint(p.x, p.y);
    }
    SmartComponent::mouseDown(e);
}

void ModulationCurve::mouseDrag(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    if (mSelected != kNone)
    {
        const juce::Point<float> p = ToCurve(e.position);
        // The press moved the point onto the pointer, so drag start plus travel is the pointer
        // position itself. A press at y 0.4 dragged to 0.7 gives 0.4 + 0.7 - 0.4 = 0.7.
        MovePoint(Unit(mDragStart.x + p.x - mPress.x), Unit(mDragStart.y + p.y - mPress.y));
    }
    SmartComponent::mouseDrag(e);
}

void ModulationCurve::mouseUp(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    mPress = {};
    if (mSelected != kNone)
    {
        // Must run before mSelected is reset, because SelectedPositions derives the parameters to
        // close from it.
        for (int position : SelectedPositions())
            if (GetParamIdFromIdx(position) >= 0)
                GetParameterController(GetParamIdFromIdx(position)).EndEdit();
        mSelected = kNone;
    }
    SmartComponent::mouseUp(e);
}

void ModulationCurve::Draw(juce::Graphics& g)
{
    const float h = static_cast<float>(getHeight());
    g.setColour(mColours.background);
    g.fillRect(getLocalBounds());

    g.setColour(mColours.arrow);
    const juce::Point<float> origin = ToPixel(0.0f, 0.0f).toFloat();
    // Strokes, arrow heads and dots scale with the height: at 200 pixels the shaft is 2 thick and
    // the head 8 wide and 16 long.
    g.drawArrow(juce::Line<float>(origin, ToPixel(0.0f, 1.0f).toFloat()), h * 0.01f, h * 0.04f, h * 0.08f);
    g.drawArrow(juce::Line<float>(ToPixel(0.0f, 0.5f).toFloat(), ToPixel(1.0f, 0.5f).toFloat()), h * 0.01f,
                h * 0.04f, h * 0.08f);

    g.setColour(mColours.line);
    const juce::Point<float> start = ToPixel(0.0f, mStart).toFloat();
    const juce::Point<float> control = ToPixel(mControlX, mControlY).toFloat();
    const juce::Point<float> end = ToPixel(1.0f, mEnd).toFloat();
    const float d = h * 0.04f;
    for (const juce::Point<float>& c : {start, end, control})
        g.fillEllipse(c.x - d / 2.0f, c.y - d / 2.0f, d, d);
    juce::Path curve;
    curve.startNewSubPath(start);
    // The control point pulls the curve without lying on it in general; halfway along, the curve
    // is at (start + 2 * control + end) / 4.
    curve.quadraticTo(control, end);
    g.strokePath(curve, juce::PathStrokeType(h * 0.01f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Shows a path of points in a unit square that is turned to stand on its corner, and lets each
 * point be dragged. ReadPoints copies the coordinate parameters into the points, which drawing and
 * hit testing use. ToPixel turns and shrinks the square into the view, ToPlane undoes this for the
 * mouse, so selection and dragging work in parameter coordinates. A press opens an edit on the
 * point's two parameters, drags write them and, if so configured, four weights, and the release
 * closes the edit. Named slots switch the highlighting of the segments between consecutive points.
 */
#include "jucecorvanelib/src/widgets/rack/EnvelopeMixer.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/widgets/rack/ParamIdList.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The view spans −0.08 to 1.08 on both axes, which leaves a margin around the turned square for
// points on its corners.
constexpr float kViewMin = -0.08f;
constexpr float kViewSpan = 1.16f;
// The turn is a hair short of a quarter of pi, as the pictures were drawn.
constexpr float kTurn = -0.785379f;
// Shrinking by one over the square root of 2 fits the turned square into the unit square again.
// The two factors multiply to 1, so ToPlane can reverse ToPixel; change them together.
constexpr float kShrink = 0.70710677f;
constexpr float kGrow = 1.4142135f;
constexpr int kWeightStart = 10;
constexpr const char* kCoordinateNames[10] = {"X0", "Y0", "X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"};

// Rotates and scales about (0.5, 0.5), which stays in place. With the forward turn and shrink, (0,
// 0) lands at about (0, 0.5), (1, 0) at (0.5, 0), (1, 1) at (1, 0.5) and (0, 1) at (0.5, 1).
juce::Point<float> Turn(juce::Point<float> p, float angle, float scale)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {0.5f + scale * (c * (p.x - 0.5f) - s * (p.y - 0.5f)),
            0.5f + scale * (s * (p.x - 0.5f) + c * (p.y - 0.5f))};
}

// Ten coordinates, and four weights at positions 10 to 13 when they are computed.
std::size_t ExpectedCount(bool computeCoefficients) { return computeCoefficients ? 14 : 10; }
} // namespace

EnvelopeMixer::EnvelopeMixer(const std::string& name, const Settings& settings,
                             DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mSettings(settings)
{
    const std::size_t expected = ExpectedCount(settings.computeCoefficients);
    if (paramIds.size() < expected)
        CORVANE_THROW("envelopemixer: " + std::to_string(expected) + " parameters expected, " +
                      std::to_string(paramIds.size()) + " declared");
    // ReadPoints fetches the coordinate controllers without checking ids, so a negative one is
    // refused here. The count was checked first, which keeps this index in range.
    for (std::size_t i = 0; i < 10; ++i)
        if (paramIds[i] < 0)
            CORVANE_THROW(std::string("EnvelopeMixer::Create : unable to find parameter attached to ") +
                          kCoordinateNames[i]);
    SetClickOnMouseDown(true);
    for (int segment = 1; segment <= 4; ++segment)
    {
        const std::string number = std::to_string(segment);
        // The segment is captured by value, so each slot keeps its own number, 1 to 4, after the
        // loop has moved on.
        RegisterSlot<void()>("segment-" + number + "-hl", [this, segment] {
            mHighlights[static_cast<std::size_t>(segment - 1)] = true;
            Repaint();
        });
        RegisterSlot<void()>("segment-" + number + "-no-hl", [this, segment] {
            mHighlights[static_cast<std::size_t>(segment - 1)] = false;
            Repaint();
        });
    }
    ReadPoints();
    Repaint();
}

EnvelopeMixer::~EnvelopeMixer() = default;

std::unique_ptr<EnvelopeMixer> EnvelopeMixer::Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const XmlNode* style = context.GetStyledNode(&node);
    Settings settings;
    if (const XmlAttribute* found = XMLUtils::FindAttribute("img-path", &node, style))
        settings.imagePath = context.ExpandConstants(XMLUtils::ValueOf(*found));
    settings.drag = PointDragSettings::Read(node, style, name, context.GetDoubleConstants());
    settings.computeCoefficients = XMLUtils::GetXmlBoolAttributeOr("compute-coeff", &node, style, false);
    if (const XmlAttribute* found = XMLUtils::FindAttribute("line-color", &node, style))
        settings.lineColour = ZColour::GetColourFromAttribute(found, context);
    if (const XmlAttribute* found = XMLUtils::FindAttribute("hl-line-color", &node, style))
        settings.highlightColour = ZColour::GetColourFromAttribute(found, context);
    auto mixer = std::make_unique<EnvelopeMixer>(name, settings, &builder, ParamIdList(params));
    if (!settings.imagePath.empty())
    {
        // Keys count on across the points: point p stores its "Off" picture under 2p and its "On"
        // picture under 2p + 1, so point 2 uses img-path4 and img-path5. Draw computes the same
        // numbers, so the order of both loops matters.
        int key = 0;
        for (int point = 0; point < kPointCount; ++point)
            for (const char* state : {"Off.png", "On.png"})
            {
                const std::string file = settings.imagePath + std::to_string(point) + state;
                if (!mixer->SetImage("img-path" + std::to_string(key++), file, true))
                    throw CException("Can't find image " + file + " for envelopemixer " + name,
                                     "Corvane::JuceCorvaneLib::EnvelopeMixer::Create", __LINE__);
            }
    }
    mixer->InitMidiAssignables(builder.GetMidiConfigManager(), mixer.get());
    return mixer;
}

void EnvelopeMixer::ReadPoints()
{
    // Point i takes x from position 2i and y from 2i + 1.
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i] = {GetParameterControllerAt(2 * i).GetValue(), GetParameterControllerAt(2 * i + 1).GetValue()};
}

void EnvelopeMixer::UpdateViewFromModel(int)
{
    ReadPoints();
    Repaint();
}

// Keeps the first picture's size as a share of the component's size, so that Draw can scale the
// pictures with it: 20 pixels in a width of 200 give 0.1, and 30 pixels after a resize to 300.
// Without a size or a picture the earlier shares stay, and nothing is divided by zero.
void EnvelopeMixer::UpdateAfterChildrenLoading()
{
    int w = 0;
    int h = 0;
    if (getWidth() > 0 && getHeight() > 0 && GetImageSize("img-path0", w, h))
    {
        mImageWidthFraction = static_cast<float>(w) / static_cast<float>(getWidth());
        mImageHeightFraction = static_cast<float>(h) / static_cast<float>(getHeight());
    }
}

// In a view 233 pixels wide and high, one unit is 200 pixels: the centre (0.5, 0.5) lands on (116,
// 116) and the corner (0, 0) on (16, 116). The added 0.5 rounds to the nearest pixel.
juce::Point<int> EnvelopeMixer::ToPixel(juce::Point<float> plane) const
{
    const juce::Point<float> turned = Turn(plane, kTurn, kShrink);
    return {static_cast<int>((turned.x - kViewMin) / kViewSpan * static_cast<float>(getWidth() - 1) + 0.5f),
            static_cast<int>((turned.y - kViewMin) / kViewSpan * static_cast<float>(getHeight() - 1) + 0.5f)};
}

// Takes the steps of ToPixel in reverse: first pixels to view units, then the opposite turn and
// the growth.
juce::Point<float> EnvelopeMixer::ToPlane(juce::Point<float> pixel) const
{
    const juce::Point<float> view(pixel.x / static_cast<float>(getWidth()) * kViewSpan + kViewMin,
                                  pixel.y / static_cast<float>(getHeight()) * kViewSpan + kViewMin);
    return Turn(view, -kTurn, kGrow);
}

// Several segments can be flagged at once, since each slot changes only its own flag. The lowest
// flagged one wins, and 0 means none.
int EnvelopeMixer::GetHighlightedSegment() const
{
    for (std::size_t i = 0; i < mHighlights.size(); ++i)
        if (mHighlights[i])
            return static_cast<int>(i) + 1;
    return 0;
}

bool EnvelopeMixer::IgnoresInput() const { return IsDisabled() && !GetReactWhenDisabled(); }

void EnvelopeMixer::mouseDown(const juce::MouseEvent& e)
{
    if (IgnoresInput())
        return;
    const juce::Point<float> at = ToPlane(e.position);
    int nearest = -1;
    float best = 0.0f;
    for (int i = 0; i < kPointCount; ++i)
    {
        const float d = at.getDistanceSquaredFrom(mPoints[static_cast<std::size_t>(i)]);
        if (nearest < 0 || d < best)
        {
            nearest = i;
            best = d;
        }
    }
    // The selection counts from 1, with −1 for none, hence the subtraction wherever it serves as
    // an index. At equal distance the lower point is kept.
    mSelected = best > kHitDistanceSquared ? -1 : nearest + 1;
    if (mSelected > 0)
    {
        const std::size_t i = static_cast<std::size_t>(mSelected - 1);
        GetParameterControllerAt(2 * i).BeginEdit();
        GetParameterControllerAt(2 * i + 1).BeginEdit();
        // The point and the pointer at the press are the fixed base for the whole drag.
        mStart = mPoints[i];
        const bool fine = e.mods.isCtrlDown() || e.mods.isRightButtonDown();
        mDragPrecision = fine ? mSettings.drag.fineTunePrecision : mSettings.drag.precision;
        mPress = at;
        Repaint();
    }
    SmartComponent::mouseDown(e);
}

void EnvelopeMixer::mouseDrag(const juce::MouseEvent& e)
{
    if (IgnoresInput())
        return;
    if (mSelected > 0)
    {
        const std::size_t i = static_cast<std::size_t>(mSelected - 1);
        const juce::Point<float> at = ToPlane(e.position);
        const float precision = static_cast<float>(mDragPrecision);
        // The offset is already turned back into the plane, so a pointer move of 0.1 view units to
        // the right changes both x and y. At precision −1 each gains about 0.1, and the clamp
        // keeps the point inside the square.
        const float x = std::clamp(mStart.x - (at.x - mPress.x) / precision, 0.0f, 1.0f);
        const float y = std::clamp(mStart.y - (at.y - mPress.y) / precision, 0.0f, 1.0f);
        SetParamNormValue(GetParamIdFromIdx(static_cast<int>(2 * i)), x, false);
        SetParamNormValue(GetParamIdFromIdx(static_cast<int>(2 * i + 1)), y, false);
        if (mSettings.computeCoefficients)
        {
            // From the point just written: the held point follows the
            // parameters only once they report back.
            const float weights[4] = {(1.0f - x) * (1.0f - y), x * (1.0f - y), x * y, (1.0f - x) * y};
            // The weights are the bilinear shares of the corners (0, 0), (1, 0), (1, 1) and (0, 1)
            // and add up to 1: x = 0.25 and y = 0.5 give 0.375, 0.125, 0.125 and 0.375. Whichever
            // point is dragged writes the same four parameters.
            for (int k = 0; k < 4; ++k)
                SetParamNormValue(GetParamIdFromIdx(kWeightStart + k), weights[k], false);
        }
        ReadPoints();
        Repaint();
    }
    SmartComponent::mouseDrag(e);
}

void EnvelopeMixer::mouseUp(const juce::MouseEvent& e)
{
    if (IgnoresInput())
        return;
    mPress = {};
    if (mSelected > 0)
    {
        const std::size_t i = static_cast<std::size_t>(mSelected - 1);
        // Ends the two edits begun in mouseDown, while the selection still tells which point they
        // belong to.
        GetParameterControllerAt(2 * i).EndEdit();
        GetParameterControllerAt(2 * i + 1).EndEdit();
        mSelected = -1;
        Repaint();
    }
    SmartComponent::mouseUp(e);
}

void EnvelopeMixer::Draw(juce::Graphics& g)
{
    const float H = static_cast<float>(getHeight());
    const int highlighted = GetHighlightedSegment();
    // The lines come first so that the point pictures cover their ends. Segment n joins points n −
    // 1 and n.
    for (int segment = 1; segment <= 4; ++segment)
    {
        g.setColour(segment == highlighted ? mSettings.highlightColour : mSettings.lineColour);
        g.drawLine(juce::Line<float>(ToPixel(mPoints[static_cast<std::size_t>(segment - 1)]).toFloat(),
                                     ToPixel(mPoints[static_cast<std::size_t>(segment)]).toFloat()),
                   H * 0.007f);
    }
    const int w = static_cast<int>(static_cast<float>(getWidth()) * mImageWidthFraction);
    const int h = static_cast<int>(H * mImageHeightFraction);
    for (int i = 0; i < kPointCount; ++i)
    {
        const juce::Image image = GetImage("img-path" + std::to_string(mSelected == i + 1 ? 2 * i : 2 * i + 1));
        // Without an image path no pictures were stored, so the points go undrawn while the lines
        // remain.
        if (!image.isValid())
            continue;
        const juce::Point<int> at = ToPixel(mPoints[static_cast<std::size_t>(i)]);
        // Subtracting half the size centres the picture on its point.
        g.drawImage(image, juce::Rectangle<int>(at.x - w / 2, at.y - h / 2, w, h).toFloat());
    }
}

} // namespace Corvane::JuceCorvaneLib

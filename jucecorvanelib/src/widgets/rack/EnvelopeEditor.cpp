/*
 * Turns eleven parameter values into a drawn envelope and turns drags on its points back into
 * parameter values. ReadPoints is the one place that fills the times, levels and abscissas;
 * drawing and hit testing work from that copy, so it runs before each repaint that follows a
 * parameter or size change. A press picks a point and opens an edit on its parameters, drags write
 * values computed from the state at the press, and the release closes the edit. GetPointPixel maps
 * view units to pixels for drawing, ToView maps the mouse position back.
 */
#include "jucecorvanelib/src/widgets/rack/EnvelopeEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/widgets/rack/ParamIdList.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The view runs from −0.05 to 4.24 in time and from 1.03 down to −0.03 in level. Three segments
// and a release of length 1 plus the sustain width 0.2 make 4.2, so the last point still fits with
// a small margin.
constexpr float kTimeMin = -0.05f;
constexpr float kTimeSpan = 4.29f;
constexpr float kLevelMax = 1.03f;
constexpr float kLevelSpan = 1.06f;
constexpr int kReleaseTime = 7;
constexpr int kEndLevel = 8;
constexpr int kAlternativeReleaseTime = 9;
constexpr int kReleaseSwitch = 10;
/** Point p of the selectable points 1 … 5 (P0, P1, P2, P3, P5). */
constexpr int kPointOfSelection[6] = {-1, 0, 1, 2, 3, 5};
} // namespace

EnvelopeEditor::EnvelopeEditor(const std::string& name, const Settings& settings,
                               DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mSettings(settings)
{
    // ReadPoints addresses positions up to 10, so a short list is refused before the first read.
    // Ids beyond the eleventh are accepted and not read here.
    if (paramIds.size() < kParamCount)
        CORVANE_THROW("envelopeeditor: " + std::to_string(kParamCount) + " parameters expected, " +
                      std::to_string(paramIds.size()) + " declared");
    SetClickOnMouseDown(true);
    ReadPoints();
    Repaint();
}

EnvelopeEditor::~EnvelopeEditor() = default;

std::unique_ptr<EnvelopeEditor> EnvelopeEditor::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const XmlNode* style = context.GetStyledNode(&node);
    Settings settings;
    settings.level5Locked = XMLUtils::GetXmlBoolAttributeOr("y5-locked", &node, style, false);
    if (const XmlAttribute* found = XMLUtils::FindAttribute("line-color", &node, style))
        settings.lineColour = ZColour::GetColourFromAttribute(found, context);
    settings.drag = PointDragSettings::Read(node, style, name, context.GetDoubleConstants());
    auto editor = std::make_unique<EnvelopeEditor>(name, settings, &builder, ParamIdList(params));
    editor->InitMidiAssignables(builder.GetMidiConfigManager(), editor.get());
    // Tooltips and MIDI assignment need the finished component, so both are registered after
    // construction and before ownership passes to the caller.
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(editor.get(), *editor, context.paramTooltipManager,
                                                              params);
    return editor;
}

// A position whose id is negative reads as 0, so an undeclared release switch selects the regular
// release time.
float EnvelopeEditor::ReadParam(int position) const
{
    const int id = GetParamIdFromIdx(position);
    return id < 0 ? 0.0f : GetParameterController(id).GetValue();
}

// Times are segment lengths, abscissas their running sum: times 0.5, 0.25 and 1 put P1, P2 and P3
// at 0.5, 0.75 and 1.75, and the sustain's end at 1.95. Lengthening one segment therefore shifts
// every later point.
void EnvelopeEditor::ReadPoints()
{
    mLevels[0] = ReadParam(0);
    for (int segment = 0; segment < 3; ++segment)
    {
        mTimes[segment] = ReadParam(1 + 2 * segment);
        mLevels[segment + 1] = ReadParam(2 + 2 * segment);
    }
    mReleaseSwitch = static_cast<int>(ReadParam(kReleaseSwitch));
    mTimes[3] = ReadParam(mReleaseSwitch != 0 ? kAlternativeReleaseTime : kReleaseTime);
    mLevels[5] = ReadParam(kEndLevel);
    // The sustain is level, so its end copies P3 and has no parameter of its own.
    mLevels[4] = mLevels[3];
    mAbscissas[0] = 0.0f;
    mAbscissas[1] = mTimes[0];
    mAbscissas[2] = mAbscissas[1] + mTimes[1];
    mAbscissas[3] = mAbscissas[2] + mTimes[2];
    mAbscissas[4] = mAbscissas[3] + kSustainWidth;
    mAbscissas[5] = mAbscissas[4] + mTimes[3];
}

void EnvelopeEditor::UpdateViewFromModel(int)
{
    ReadPoints();
    Repaint();
}

void EnvelopeEditor::UpdateChildrenBounds()
{
    // Handles are 5 % of the height, truncated: a height of 107 gives 5 pixels.
    mHandleSize = static_cast<int>(static_cast<float>(getHeight()) * 0.05f);
    ReadPoints();
    Repaint();
}

juce::Point<float> EnvelopeEditor::GetPoint(int p) const { return {mAbscissas[p], mLevels[p]}; }

// Adding 0.5 before the cast rounds to the nearest pixel. In a view 430 wide and 107 high, one
// time unit is 100 pixels, so P0 lies at x = 5, and level 1 lies at y = 3.
juce::Point<int> EnvelopeEditor::GetPointPixel(int p) const
{
    const float w = static_cast<float>(getWidth() - 1);
    const float h = static_cast<float>(getHeight() - 1);
    return {static_cast<int>((mAbscissas[p] - kTimeMin) / kTimeSpan * w + 0.5f),
            static_cast<int>((kLevelMax - mLevels[p]) / kLevelSpan * h + 0.5f)};
}

juce::Point<float> EnvelopeEditor::ToView(juce::Point<float> pixel) const
{
    return {pixel.x / static_cast<float>(getWidth()) * kTimeSpan + kTimeMin,
            kLevelMax - pixel.y / static_cast<float>(getHeight()) * kLevelSpan};
}

std::array<int, 2> EnvelopeEditor::PositionsOf(int selected) const
{
    switch (selected)
    {
    case 1:
        return {-1, 0};
    case 5:
        // The release shown is the one dragged.
        return {mReleaseSwitch != 0 ? kAlternativeReleaseTime : kReleaseTime, kEndLevel};
    // Points 2, 3 and 4 own the consecutive pairs {1, 2}, {3, 4} and {5, 6}, the layout ReadPoints
    // reads.
    default:
        return {2 * selected - 3, 2 * selected - 2};
    }
}

bool EnvelopeEditor::IgnoresInput() const { return IsDisabled() && !GetReactWhenDisabled(); }

void EnvelopeEditor::mouseDown(const juce::MouseEvent& e)
{
    if (IgnoresInput())
        return;
    const juce::Point<float> at = ToView(e.position);
    int nearest = -1;
    float best = 0.0f;
    // The strict comparison keeps the first of several points at equal distance, so of two
    // coinciding points the earlier one is taken.
    for (int selection = 1; selection <= 5; ++selection)
    {
        const juce::Point<float> p = GetPoint(kPointOfSelection[selection]);
        const float d = (at.x - p.x) * (at.x - p.x) + (at.y - p.y) * (at.y - p.y);
        if (nearest < 0 || d < best)
        {
            nearest = selection;
            best = d;
        }
    }
    // The limit is a squared distance: 0.01 means 0.1 view units. Time and level are scaled
    // differently, so the reach in pixels differs between the two directions.
    mSelected = best > kHitDistanceSquared ? -1 : nearest;
    if (mSelected > 0)
    {
        for (const int position : PositionsOf(mSelected))
            if (position >= 0)
                GetParameterControllerAt(static_cast<std::size_t>(position)).BeginEdit();
        const int p = kPointOfSelection[mSelected];
        // The start holds the segment's length and not the point's abscissa, because the length is
        // what the parameter stores. P5 uses entry 3, the release ReadPoints chose; P0 has no
        // time.
        mStart = {p == 0 ? 0.0f : mTimes[p == 5 ? 3 : p - 1], mLevels[p]};
        const bool fine = e.mods.isCtrlDown() || e.mods.isRightButtonDown();
        mDragPrecision = fine ? mSettings.drag.fineTunePrecision : mSettings.drag.precision;
        mPress = at;
        Repaint();
    }
    SmartComponent::mouseDown(e);
}

void EnvelopeEditor::mouseDrag(const juce::MouseEvent& e)
{
    if (IgnoresInput())
        return;
    if (mSelected > 0)
    {
        const juce::Point<float> at = ToView(e.position);
        const float precision = static_cast<float>(mDragPrecision);
        // Each drag is measured from the press, so rounding and clamping do not build up between
        // events. The offset is divided by the precision and subtracted: from 0.4, a move of 0.2
        // at precision −2 gives 0.5.
        const float time = std::clamp(mStart.x - (at.x - mPress.x) / precision, 0.0f, 1.0f);
        float level = std::clamp(mStart.y - (at.y - mPress.y) / precision, 0.0f, 1.0f);
        // A locked end level is written back with its value from the press, so only the release
        // time changes.
        if (mSelected == 5 && mSettings.level5Locked)
            level = mStart.y;
        const std::array<int, 2> positions = PositionsOf(mSelected);
        if (positions[0] >= 0)
            SetParamNormValue(GetParamIdFromIdx(positions[0]), time, false);
        SetParamNormValue(GetParamIdFromIdx(positions[1]), level, false);
        ReadPoints();
        Repaint();
    }
    SmartComponent::mouseDrag(e);
}

void EnvelopeEditor::mouseUp(const juce::MouseEvent& e)
{
    if (IgnoresInput())
        return;
    mPress = {};
    if (mSelected > 0)
    {
        // Closes the edits opened in mouseDown, which needs the selection; it is cleared only
        // afterwards.
        for (const int position : PositionsOf(mSelected))
            if (position >= 0)
                GetParameterControllerAt(static_cast<std::size_t>(position)).EndEdit();
        mSelected = -1;
    }
    SmartComponent::mouseUp(e);
}

void EnvelopeEditor::Draw(juce::Graphics& g)
{
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const auto pixel = [this](int p) { return GetPointPixel(p).toFloat(); };
    const juce::Point<float> p3 = pixel(3);
    const juce::Point<float> p5 = pixel(5);
    // The control point makes the release fall steeply and then flatten: from (100, 20) to (200,
    // 120) it lies at (130, 112). The curve starts at P3 itself, so the sustain gets no flat
    // stretch.
    const juce::Point<float> control(p3.x + 0.3f * std::abs(p5.x - p3.x), p3.y + 0.92f * (p5.y - p3.y));

    juce::Path line;
    line.startNewSubPath(pixel(0));
    juce::Path fill;
    // The fill extends the outline to both side edges at the heights of P0 and P5, then closes
    // along the bottom.
    fill.startNewSubPath(0.0f, H);
    fill.lineTo(0.0f, pixel(0).y);
    fill.lineTo(pixel(0));
    for (int p = 1; p <= 3; ++p)
    {
        line.lineTo(pixel(p));
        fill.lineTo(pixel(p));
    }
    line.quadraticTo(control, p5);
    fill.quadraticTo(control, p5);
    fill.lineTo(W, p5.y);
    fill.lineTo(W, H);
    fill.closeSubPath();

    const juce::Colour colour = mSettings.lineColour;
    ZLookAndFeel::GetInstance().DrawGlowingStroke(g, line, H * 0.007f, H * 0.03f, colour);
    // The cast selects the overload taking alpha from 0 to 255; the float one expects 0 to 1.
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(static_cast<std::uint8_t>(33)), 0.0f, 0.0f,
                                           colour.withAlpha(static_cast<std::uint8_t>(0)), 0.0f, H, false));
    g.fillPath(fill);

    const int d = mHandleSize;
    for (const int p : {0, 1, 2, 3, 5})
    {
        const juce::Point<int> at = GetPointPixel(p);
        g.setColour(colour);
        g.drawEllipse(juce::Rectangle<int>(at.x - d / 2, at.y - d / 2, d, d).toFloat(), H * 0.005f);
        g.setColour(colour.withAlpha(static_cast<std::uint8_t>(128)));
        g.fillEllipse(juce::Rectangle<int>(at.x - d / 2 + 1, at.y - d / 2 + 1, d - 2, d - 2).toFloat());
    }
}

} // namespace Corvane::JuceCorvaneLib

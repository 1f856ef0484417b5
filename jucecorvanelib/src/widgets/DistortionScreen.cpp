/*
 * Turns one bound parameter into a drawn tanh transfer curve. A model change reads the value again
 * and repaints; Draw then maps the value to a drive through the table, builds a path with one
 * point per pixel column and strokes it over four panels. One margin serves as panel gap, curve
 * inset and stroke width, so these scale together.
 */
#include "jucecorvanelib/src/widgets/DistortionScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"

#include <array>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// One entry per tenth of the range 0 to 1, both ends included. Drive multiplies by 10 and reads
// entry i + 1, so the size and that factor must change together.
constexpr std::array<float, 11> kDriveTable{1.0f, 1.2f, 1.5f, 1.8f, 2.1f, 2.6f, 3.0f, 3.7f, 4.5f, 5.45f, 6.0f};
} // namespace

DistortionScreen::DistortionScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{
    ReadValue();
}

std::unique_ptr<DistortionScreen> DistortionScreen::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    std::vector<int> ids = params.paramIndices;
    // A single index is used only when the node yields no list; with neither, the screen has no
    // bound parameter and its value stays 0.
    if (ids.empty() && params.paramIndex >= 0)
        ids.push_back(params.paramIndex);
    auto screen = std::make_unique<DistortionScreen>(name, &builder, ids);
    screen->SetMargin(kBaseMargin);
    screen->SetRepaintsOnMouseActivity(false);
    screen->ReadValue();
    screen->Repaint();
    return screen;
}

// Interpolates linearly between table entries: 0.25 scales to 2.5, so i is 2, t is 0.5 and the
// drive is halfway between 1.5 and 1.8, which is 1.65.
float DistortionScreen::Drive(float value)
{
    if (value >= 1.0f)
        return kDriveTable.back();
    // The negated test also catches NaN, which must not reach the cast to an index.
    if (!(value >= 0.0f))
        return kDriveTable.front();
    const float scaled = value * 10.0f;
    const int i = static_cast<int>(scaled);
    const float t = scaled - static_cast<float>(i);
    return (1.0f - t) * kDriveTable[static_cast<std::size_t>(i)] + t * kDriveTable[static_cast<std::size_t>(i) + 1];
}

// Column 0 has input +1 and y grows downwards, so the curve starts low and rises to the right.
// With height 103 and margin 3, the middle column gives y = 53.
juce::Path DistortionScreen::BuildCurve(int width, int height, float margin, float drive)
{
    juce::Path path;
    const float curveHeight = static_cast<float>(height) - std::trunc(margin);
    for (int i = 0; i < width; ++i)
    {
        const float x = static_cast<float>(i);
        const float y = (std::tanh((1.0f - 2.0f * x / static_cast<float>(width)) * drive) + 1.0f) * curveHeight * 0.5f
                        + margin;
        if (i == 0)
            path.startNewSubPath(x, y);
        else
            path.lineTo(x, y);
    }
    return path;
}

void DistortionScreen::ReadValue()
{
    if (HasController())
        mValue = GetParameterControllerAt(0).GetValue();
}

void DistortionScreen::UpdateViewFromModel(int)
{
    ReadValue();
    Repaint();
}

void DistortionScreen::UpdateChildrenBounds()
{
    // Without a render state the margin keeps its last value.
    if (const IOpenGLRenderState* state = GetRenderState())
        mMargin = kBaseMargin * state->GetViewScale();
}

void DistortionScreen::Draw(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float m = mMargin;
    // With w = 103 and m = 3, a panel is 50 wide and the right one starts at 53, leaving a 3 pixel
    // gap.
    const float panelW = (w - m) / 2.0f;
    const float panelH = (h - m) / 2.0f;
    g.setColour(GetBackground().GetInheritedColour());
    g.fillRect(0.0f, 0.0f, panelW, panelH);
    g.fillRect(w / 2.0f + m / 2.0f, 0.0f, panelW, panelH);
    g.fillRect(w / 2.0f + m / 2.0f, h / 2.0f + m / 2.0f, panelW, panelH);
    g.fillRect(0.0f, h / 2.0f + m / 2.0f, panelW, panelH);

    const juce::Path curve = BuildCurve(getWidth(), getHeight(), m, Drive(mValue));
    if (curve.isEmpty())
        return;
    g.setColour(GetForeground().GetInheritedColour());
    g.strokePath(curve, juce::PathStrokeType(m, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace Corvane::JuceCorvaneLib

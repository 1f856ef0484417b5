/*
 * Draws a wireframe box whose size and fill opacity follow two parameters. Create reads the ids
 * and the colour from the element, and the constructor takes the first values. After that a
 * parameter change re-reads both values and repaints, and Draw derives the geometry anew from the
 * cached values and the current widget size.
 */
#include "jucecorvanelib/src/widgets/rack/ReverbScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/widgets/rack/ParamIdList.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kExpectedParams = 2;
} // namespace

ReverbScreen::ReverbScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{
    // ReadValues indexes controllers 0 and 1, so the count has to be checked before it runs.
    if (paramIds.size() < kExpectedParams)
        CORVANE_THROW("reverb-screen: " + std::to_string(kExpectedParams) + " parameters expected, " +
                      std::to_string(paramIds.size()) + " declared");
    SetClickOnMouseDown(true);
    ReadValues();
}

ReverbScreen::~ReverbScreen() = default;

std::unique_ptr<ReverbScreen> ReverbScreen::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const std::vector<int> ids = ParamIdList(params);
    juce::Colour colour(kDefaultColour);
    if (const XmlAttribute* found = XMLUtils::FindAttribute("color", &node, context.GetStyledNode(&node)))
        colour = ZColour::GetColourFromAttribute(found, context);
    auto screen = std::make_unique<ReverbScreen>(name, &builder, ids);
    screen->SetColour(colour);
    screen->InitMidiAssignables(builder.GetMidiConfigManager(), screen.get());
    return screen;
}

void ReverbScreen::ReadValues()
{
    mSize = GetParameterControllerAt(0).GetValue();
    mFill = GetParameterControllerAt(1).GetValue();
}

// The id is ignored: reading both values again is cheap and keeps them in step.
void ReverbScreen::UpdateViewFromModel(int)
{
    ReadValues();
    Repaint();
}

// Centres an outer box in the widget, takes a tenth of it as depth, and sets the front face bottom
// left and the smaller back face top right. With 200 x 100 pixels and size 0, s is 0.5 and the
// outer box is 100 x 50 at (50, 25). The front is then 90 x 45 at (50, 30) and the back 81 x 40 at
// (69, 25), both right and top edges of the back lying on the outer box.
ReverbScreen::Faces ReverbScreen::ComputeFaces() const
{
    const int w = getWidth();
    const int h = getHeight();
    const float s = (mSize + 1.0f) * 0.5f;
    const int outerW = static_cast<int>(static_cast<float>(w) * s);
    const int outerH = static_cast<int>(static_cast<float>(h) * s);
    const int left = (w - outerW) / 2;
    const int top = (h - outerH) / 2;
    const int depthW = static_cast<int>(outerW * 0.1);
    const int depthH = static_cast<int>(outerH * 0.1);
    const int frontW = outerW - depthW;
    const int frontH = outerH - depthH;
    const int backW = static_cast<int>(frontW * 0.9);
    const int backH = static_cast<int>(frontH * 0.9);
    const int backX = static_cast<int>(frontW * 0.10000002 + depthW + left);
    return {{left, top + depthH, frontW, frontH}, {backX, top, backW, backH}};
}

juce::Rectangle<int> ReverbScreen::GetFrontFace() const { return ComputeFaces().front; }
juce::Rectangle<int> ReverbScreen::GetBackFace() const { return ComputeFaces().back; }

void ReverbScreen::Draw(juce::Graphics& g)
{
    // Faces and edges go into one path, so overlapping areas are filled once and don't add up to a
    // higher opacity.
    const Faces faces = ComputeFaces();
    const juce::Rectangle<float> front = faces.front.toFloat();
    const juce::Rectangle<float> back = faces.back.toFloat();
    juce::Path box;
    box.addRectangle(front);
    box.addRectangle(back);
    const auto edge = [&box](juce::Point<float> a, juce::Point<float> b) {
        box.addLineSegment(juce::Line<float>(a, b), 0.5f);
    };
    edge(front.getTopLeft(), back.getTopLeft());
    edge(front.getTopRight(), back.getTopRight());
    edge(front.getBottomLeft(), back.getBottomLeft());
    edge(front.getBottomRight(), back.getBottomRight());

    // The fill is at most half opaque, so the outline stays visible: a value of 1 gives 0.5 and an
    // alpha of 128. withAlpha replaces the alpha of the colour, while the outline keeps it.
    const float alpha = mFill * 0.5f;
    const std::uint8_t fillAlpha =
        alpha <= 0.0f ? 0 : (alpha >= 1.0f ? 255 : static_cast<std::uint8_t>(std::lround(alpha * 255.0f)));
    g.setColour(mColour.withAlpha(fillAlpha));
    g.fillPath(box);
    g.setColour(mColour);
    g.strokePath(box, juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace Corvane::JuceCorvaneLib

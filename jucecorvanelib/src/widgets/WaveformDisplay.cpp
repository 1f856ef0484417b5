/*
 * Draws one period of a waveform from two parameters that are told apart by title. Parameter
 * updates store the shape or phase and ask for a repaint; drawing then samples the shape once per
 * pixel column, turns the samples into a path, strokes it and fills the area below. Sampling and
 * path building are static and depend on their arguments alone. Line and glow widths follow the
 * component's height relative to the one recorded after loading.
 */
#include "jucecorvanelib/src/widgets/WaveformDisplay.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <cmath>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

WaveformDisplay::WaveformDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& paramIds, const std::vector<std::string>& titles)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{
    // Ids and titles are paired by position, so unequal lists can't be matched up. A repeated id
    // keeps its last title.
    if (paramIds.size() != titles.size())
        throw std::runtime_error("The lists of param id and param name must have the same size");
    for (std::size_t i = 0; i < paramIds.size(); ++i)
        mTitles[paramIds[i]] = titles[i];
}

std::unique_ptr<WaveformDisplay> WaveformDisplay::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    auto display = std::make_unique<WaveformDisplay>(name, &builder, params.paramIndices, params.entries);
    const XmlAttribute* wave = XMLUtils::FindAttribute("wave-color", &node, nullptr);
    const XmlAttribute* axis = XMLUtils::FindAttribute("axis-color", &node, nullptr);
    display->SetColours(wave != nullptr ? ZColour::GetColourFromAttribute(wave, context) : juce::Colour(0xFF7F0000u),
                        axis != nullptr ? ZColour::GetColourFromAttribute(axis, context) : juce::Colour(0xFF000000u));
    display->SetCentered(XMLUtils::GetXmlBoolAttributeOr("centered", &node, nullptr, true));
    // Loads the current values now, so the first drawing doesn't show the default shape and phase
    // until a parameter changes.
    for (const int id : params.paramIndices)
        display->UpdateViewFromModel(id);
    return display;
}

// Phase is measured in periods: 0.25 shifts the shape by a quarter of the width. Switching centred
// off moves each shape by half a period, which for the sine is the same as negating it.
std::vector<float> WaveformDisplay::Samples(int waveform, int width, float phase, bool centered)
{
    std::vector<float> samples;
    if (waveform < 0 || waveform > 4 || width <= 0)
        return samples;
    samples.reserve(static_cast<std::size_t>(width));
    const float d = 1.0f / static_cast<float>(width);
    // Keeps the fraction for non-negative input, so 1.25 becomes 0.25. A negative input would keep
    // its sign.
    const auto wrap = [](float u) { return std::fmod(u, 1.0f); };
    for (int i = 0; i < width; ++i)
    {
        const float t = static_cast<float>(i) * d + phase;
        float sample = 0.0f;
        switch (waveform)
        {
        case 0:
            sample = std::sin((centered ? 1.0f : -1.0f) * t * 6.2831855f);
            break;
        case 1:
        {
            // Centred, u runs from 0 at the left: 0 gives -1, 0.25 gives 0, 0.5 gives the top
            // value 1, and 0.75 is back at 0.
            const float u = wrap(t + (centered ? 0.0f : 0.5f));
            sample = u >= 0.5f ? 3.0f - 4.0f * u : 4.0f * u - 1.0f;
            break;
        }
        case 2:
            // Centred, the ramp starts at 2 * 0.5 - 1 = 0, climbs towards 1 and jumps to -1 in the
            // middle of the width.
            sample = 2.0f * wrap(t + (centered ? 0.5f : 0.0f)) - 1.0f;
            break;
        case 3:
            sample = 1.0f - 2.0f * wrap(t + (centered ? 0.5f : 0.0f));
            break;
        default:
            sample = wrap(t + (centered ? 0.0f : 0.5f)) >= 0.5f ? -1.0f : 1.0f;
            break;
        }
        samples.push_back(sample);
    }
    return samples;
}

juce::Path WaveformDisplay::BuildPath(const std::vector<float>& samples, int height)
{
    juce::Path path;
    if (samples.empty())
        return path;
    float peak = samples.front();
    for (const float s : samples)
        if (std::abs(s) > std::abs(peak))
            peak = s;
    // Samples within -1..1 keep their size; larger ones are scaled down so that the greatest
    // magnitude becomes 1.
    const float k = 1.0f / std::max(std::abs(peak), 1.0f);
    const float hh = static_cast<float>(height - 10) * 0.5f;
    // Leaves a margin of 5 pixels above and below. At height 110, hh is 50, so -1 lands on y = 5,
    // 0 on 55 and 1 on 105.
    const auto y = [&](float sample) { return std::trunc(k * sample * hh + hh) + 5.0f; };
    // The path begins left of the visible area, so its rising lead-in and the left edge of the
    // fill stay out of sight.
    path.startNewSubPath(-100.0f, static_cast<float>(height));
    path.lineTo(-50.0f, y(samples.front()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        path.lineTo(static_cast<float>(i), y(samples[i]));
    return path;
}

void WaveformDisplay::SetColours(juce::Colour wave, juce::Colour axis)
{
    mWaveColour = wave;
    mAxisColour = axis;
}

float WaveformDisplay::HeightScale() const
{
    // Until a reference height is recorded the scale is 1. Afterwards, doubling the height doubles
    // the line from 6 to 12 and the glow from 32 to 64.
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

void WaveformDisplay::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    UpdateChildrenBounds();
}

void WaveformDisplay::UpdateViewFromModel(int paramId)
{
    // An id the element does not declare has no role here.
    const auto found = mTitles.find(paramId);
    if (found == mTitles.end())
        return;
    const float x = GetParameterController(paramId).GetValue();
    if (found->second == "WaveForm")
        mWaveform = static_cast<int>(x * 4.0f);
    else if (found->second == "Phase")
        mPhase = x;
    Repaint();
}

void WaveformDisplay::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const int w = getWidth();
    const int h = getHeight();
    g.setColour(mAxisColour);
    if (w > 0)
        g.fillRect(0, h / 2, w, 1);
    if (mCentered && h > 0)
        g.fillRect(w / 2, 0, 1, h);

    const std::vector<float> samples = Samples(mWaveform, w, mPhase, mCentered);
    // With no width or an unknown shape, just the background and axes remain.
    if (samples.empty())
        return;
    juce::Path path = BuildPath(samples, h);
    if (auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        lookAndFeel->DrawGlowingStroke(g, path, GetLineThickness(), GetGlowWidth(), mWaveColour);
    else
    {
        g.setColour(mWaveColour);
        g.strokePath(path, juce::PathStrokeType(GetLineThickness()));
    }
    // Added after the stroke so that this closing edge isn't outlined. Filling closes the path
    // from the bottom right corner back to its start along the bottom.
    path.lineTo(static_cast<float>(w), static_cast<float>(h));
    g.setColour(mWaveColour.withAlpha(kFillAlpha));
    g.fillPath(path);
}

} // namespace Corvane::JuceCorvaneLib

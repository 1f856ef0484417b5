#include "jucecorvanelib/src/widgets/WidgetCallbacks.h"

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kDiscSegments = 40;
constexpr float kFullTurn = 6.2831855f;
constexpr float kRimFactor = 0.8f;
constexpr float kCentreFactor = 0.1f;

juce::uint8 AlphaOf(float x)
{
    if (x <= 0.0f)
        return 0;
    if (x >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(std::lround(255.0f * x));
}
} // namespace

void RegisterStreamTracerSlots(DeclarativeUI::Slots& slots, StreamDisplayState& state, std::function<int()> width)
{
    slots.RegisterSlot<void(int, int)>("ShowStream", [&state](int index, int show) {
        if (index < 0 || static_cast<std::size_t>(index) >= state.showFlags.size())
            return;
        state.showFlags[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(show & 0xff);
    });
    slots.RegisterSlot<void()>("ClearDisplayBuffers", [&state, width = std::move(width)] {
        for (std::size_t i = 0; i < state.displayBuffers.size(); ++i)
        {
            std::vector<float>& buffer = state.displayBuffers[i];
            if (!buffer.empty() && i < state.clearValues.size())
                std::fill(buffer.begin(), buffer.end(), state.clearValues[i]);
        }
        state.scrollPosition = width ? width() : 0;
    });
}

void RegisterEnvFollowerThresholdSlot(DeclarativeUI::Slots& slots, std::uint8_t& thresholdShown,
                                      std::function<void()> repaint)
{
    slots.RegisterSlot<void(int)>("DisplayEnvFollowerThreshold",
                                  [&thresholdShown, repaint = std::move(repaint)](int v) {
                                      thresholdShown = v > 0 ? 1 : 0;
                                      if (repaint)
                                          repaint();
                                  });
}

void FillBandDisc(juce::Colour band, float width, float height, float level, const FillBetweenCurves& fill)
{
    const float radius = std::min(width, height) / 2.0f;
    const juce::Colour rim = band.withAlpha(AlphaOf(kRimFactor * level));
    const juce::Colour centre = band.withAlpha(AlphaOf(kCentreFactor * level));
    fill(kDiscSegments, {width / 2.0f, height / 2.0f}, radius, rim, 0.0f, centre, 0.0f, kFullTurn);
}

void FillBandDisc(juce::Colour band, float width, float height, float level)
{
    FillBandDisc(band, width, height, level, &GLFillBetweenCurves);
}

std::pair<std::function<void()>, std::function<void()>> MakeStreamFillCallbacks(IStreamFillDrawer& drawer, int stream,
                                                                                 juce::Colour colour, float stepX,
                                                                                 float stepY)
{
    return {[&drawer, stream, colour, stepX, stepY] { drawer.DrawAudioStreamFill(stream, colour, stepX, stepY); },
            [&drawer, stream, colour, stepX, stepY] { drawer.DrawValueStreamFill(stream, colour, stepX, stepY); }};
}

} // namespace Corvane::JuceCorvaneLib

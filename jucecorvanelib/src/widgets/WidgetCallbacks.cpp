/*
 * Connects widget state to named slots and drawing callbacks. The slots write through references
 * to the owner's fields and then notify it, so the owner must outlive the slot table's use of
 * them. The disc fill turns a level into two alpha values and hands the geometry to a drawing
 * function that the caller can replace. The stream callbacks bind their arguments for a later
 * call.
 */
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

void RegisterStreamTracerSlots(DeclarativeUI::Slots& slots, IStreamDisplay& display)
{
    slots.RegisterSlot<void(int, int)>("ShowStream", [&display](int index, int show) {
        if (index < 0 || static_cast<std::size_t>(index) >= display.GetDisplayStreamCount())
            return;
        // The low byte alone is kept, so 256 hides the stream while 257 shows it.
        display.SetStreamShown(static_cast<std::size_t>(index), static_cast<std::uint8_t>(show & 0xff));
        display.DisplayChanged();
    });
    slots.RegisterSlot<void()>("ClearDisplayBuffers", [&display] {
        for (std::size_t i = 0; i < display.GetDisplayStreamCount(); ++i)
        {
            // The buffer is overwritten in place and keeps its length; an empty one is left as it
            // is.
            std::vector<float>& buffer = display.GetDisplayBuffer(i);
            std::fill(buffer.begin(), buffer.end(), display.GetClearValue(i));
        }
        display.SetScrollPosition(display.GetDisplayWidth());
        display.DisplayChanged();
    });
}

void RegisterEnvFollowerThresholdSlot(DeclarativeUI::Slots& slots, std::uint8_t& thresholdShown,
                                      std::function<void()> repaint)
{
    slots.RegisterSlot<void(int)>("DisplayEnvFollowerThreshold",
                                  [&thresholdShown, repaint = std::move(repaint)](int v) {
                                      thresholdShown = v > 0 ? 1 : 0;
                                      // An empty function is allowed and skipped, since calling it
                                      // would throw. The request is sent even when the flag keeps
                                      // its value.
                                      if (repaint)
                                          repaint();
                                  });
}

void FillBandDisc(juce::Colour band, float width, float height, float level, const FillBetweenCurves& fill)
{
    const float radius = std::min(width, height) / 2.0f;
    const juce::Colour rim = band.withAlpha(AlphaOf(kRimFactor * level));
    const juce::Colour centre = band.withAlpha(AlphaOf(kCentreFactor * level));
    // An inner radius of 0 and a full turn make the ring a whole disc. For 200 by 100 it is
    // centred at (100, 50) with radius 50. The rim reaches full opacity at level 1.25, as 0.8 *
    // 1.25 = 1.
    fill(kDiscSegments, {width / 2.0f, height / 2.0f}, radius, rim, 0.0f, centre, 0.0f, kFullTurn);
}

void FillBandDisc(juce::Colour band, float width, float height, float level)
{
    FillBandDisc(band, width, height, level, &GLFillBetweenCurves);
}

std::pair<std::function<void()>, std::function<void()>> MakeStreamFillCallbacks(const IStreamFillDrawer& drawer,
                                                                                 int stream, juce::Colour colour,
                                                                                 float width, float height)
{
    // Colour and sizes are copied, so a resize needs new callbacks. The drawer is held by
    // reference and must outlive both.
    return {[&drawer, stream, colour, width, height] { drawer.DrawAudioStreamFill(stream, colour, width, height); },
            [&drawer, stream, colour, width, height] { drawer.DrawValueStreamFill(stream, colour, width, height); }};
}

} // namespace Corvane::JuceCorvaneLib

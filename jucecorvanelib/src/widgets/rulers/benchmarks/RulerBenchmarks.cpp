// One paint of a 1000 px clip of a time ruler zoomed 256 times (256,000 px
// wide): the walk covers only the clip, so the cost must not grow with the
// zoom. The clip sits at the start, the middle and the end of the ruler.

#include "jucecorvanelib/src/widgets/rulers/TimeRuler.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

namespace
{
using namespace Corvane::JuceCorvaneLib;

void BM_TimeRulerPaint(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    juce::Component parent;
    parent.setSize(1000, 40);
    TimeRuler ruler("R", 10.0f, 40, 1.0f);
    parent.addAndMakeVisible(ruler);
    ruler.setBounds(0, 0, 1000, 40);
    ruler.UpdateAfterChildrenLoading();
    ruler.GetForeground().SetColour(juce::Colours::white);
    ruler.ZoomBy(256.0f);
    const int width = ruler.getWidth();
    const int clipX = static_cast<int>(state.range(0)) * (width - 1000) / 2;
    juce::Image image(juce::Image::ARGB, 1000, 40, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.setOrigin(-clipX, 0);
        g.reduceClipRegion(clipX, 0, 1000, 40);
        ruler.Draw(g);
        benchmark::ClobberMemory();
    }
    state.counters["width"] = width;
}
BENCHMARK(BM_TimeRulerPaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

// One flex pass over 200 children, and one animated-layout tick with 100
// slides under way.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/actions/AnimatedLayout.h"
#include "jucecorvanelib/src/widgets/Flex.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace
{
using Corvane::JuceCorvaneLib::AnimatedLayout;
using Corvane::JuceCorvaneLib::Flex;
using Corvane::JuceCorvaneLib::LayoutAttributes;
using Corvane::JuceCorvaneLib::LayoutItem;
using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;

// Child widths run from 30 to 36 pixels in turn, so the rows do not all break after the same sum.
void FlexPassOverTwoHundredChildren(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Flex flex("flex");
    flex.setBounds(0, 0, 400, 2000);
    flex.setVisible(true);
    flex.SetWrap(1);
    for (int i = 0; i < 200; ++i)
    {
        auto* child = new SmartComponent("child" + std::to_string(i));
        child->setBounds(0, 0, 30 + i % 7, 20);
        flex.addAndMakeVisible(*child);
        flex.AddNamedChild(child);
    }
    flex.InitAfterAllGUILoaded();
    // Guards against timing an idle pass. The 200 children of at least 30 pixels cannot share one
    // 400-pixel row, so a last child still at the top means that nothing was laid out.
    if (flex.getChildComponent(199)->getY() == 0)
        state.SkipWithError("the pass did not run");
    for (auto _ : state)
    {
        flex.UpdateLayout();
        benchmark::DoNotOptimize(flex.ComputeContentLength());
    }
}

// Of the 102 items the first stays in place and the second is hidden, which leaves 100 to slide.
void AnimatedLayoutTickWithHundredSlides(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    constexpr int kItems = 102;
    SmartComponent container("row");
    container.setBounds(0, 0, kItems * 10, 20);
    LayoutAttributes attributes;
    attributes.container = &container;
    attributes.horizontal = true;
    for (int i = 0; i < kItems; ++i)
    {
        auto* item = new SmartComponent("item" + std::to_string(i));
        item->setBounds(i * 10, 0, 10, 20);
        container.addAndMakeVisible(*item);
        container.AddNamedChild(item);
        LayoutItem entry;
        entry.component = item;
        entry.length = 10.0f;
        attributes.items.push_back(entry);
    }
    AnimatedLayout layout("row-layout", std::move(attributes));
    std::int64_t now = 1000000000;
    // Time comes from now alone, so the progress of the slides depends on the tick count and not
    // on the machine's speed.
    layout.SetClock([&now] { return now; });
    layout.onAllGUILoaded();
    // Hiding the second item slides the hundred after it.
    container.GetNamedChildAt(1)->setVisible(false);
    // The timer callback is called directly, as no message loop runs here to fire it. This tick
    // comes after the hiding and before the timing.
    layout.timerCallback();
    for (auto _ : state)
    {
        now += 100;
        layout.timerCallback();
    }
    // Reports the slides present after the last tick. A number below 100 shows that some timed
    // ticks had less to move.
    state.counters["slides"] = static_cast<double>(layout.GetSlideCount());
}
} // namespace

BENCHMARK(FlexPassOverTwoHundredChildren)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnimatedLayoutTickWithHundredSlides)->Unit(benchmark::kMicrosecond);

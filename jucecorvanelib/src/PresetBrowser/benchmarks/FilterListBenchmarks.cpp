// Filling a flow-laid-out filter list of 1,000 names: the first fill makes
// the item pool, a refill with other names reuses it; both lay out again.

#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::SimpleFilledComponent;
using Corvane::JuceCorvaneLib::SmartFilledAttributes;

std::vector<std::string> Names(const std::string& prefix)
{
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back(prefix + " " + std::to_string(i));
    return names;
}

std::unique_ptr<SimpleFilledComponent> MakeView()
{
    SmartFilledAttributes attributes;
    attributes.itemHeight = 24;
    attributes.padding = 4;
    auto view = std::make_unique<SimpleFilledComponent>("V", attributes);
    view->setSize(900, 24);
    view->SetGuiLoaded(true);
    return view;
}

void BM_FilterListFill(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the view.
    const juce::ScopedJuceInitialiser_GUI gui;
    const std::vector<std::string> first = Names("Bass");
    const std::vector<std::string> second = Names("Lead");
    const bool refill = state.range(0) != 0;
    std::unique_ptr<SimpleFilledComponent> view = MakeView();
    // The pool is made before timing starts, so the timed passes only reuse it.
    if (refill)
        view->Fill(first);
    // Starts false because the refill case already shows the first names: the passes then fill
    // second, first, second, so the new names differ from the shown ones each time.
    bool flip = false;
    for (auto _ : state)
    {
        if (!refill)
        {
            // A new view has no pool yet, and the assignment also destroys the view before it;
            // both costs stay out of the measured time.
            state.PauseTiming();
            view = MakeView();
            state.ResumeTiming();
        }
        view->Fill(flip ? first : second);
        flip = !flip;
        benchmark::DoNotOptimize(view->GetRows());
    }
    state.SetLabel(refill ? "refill of the pool" : "first fill, pool made");
}
// Arg(0) measures the first fill, Arg(1) the refill.
BENCHMARK(BM_FilterListFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

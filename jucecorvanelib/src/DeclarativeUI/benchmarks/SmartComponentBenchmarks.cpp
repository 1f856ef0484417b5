// The layout of a component with 500 named children, and the on-demand
// registration and lookup of 200 distinct attribute slots.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::DeclarativeUI::SignalSlotEntry;
using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;

// Times only the resize and the bounds update; building the children happens once, before the
// loop.
void LayoutOf500Children(benchmark::State& state)
{
    SmartComponent parent("parent");
    parent.setSize(1000, 800);
    for (int i = 0; i < 500; ++i)
    {
        auto* child = new SmartComponent("child" + std::to_string(i));
        // 25 columns and 20 rows of 40 pixel cells fill the 1000 by 800 parent exactly. Child 27
        // goes to column 2, row 1, at (80, 40).
        child->setBounds((i % 25) * 40, (i / 25) * 40, 30, 30);
        // Alternating the modes makes each pass cover both ways of placing a child.
        child->SetPositionMode(i % 2 == 0 ? SmartComponent::kRelative : SmartComponent::kScaled);
        parent.addAndMakeVisible(child);
        parent.AddNamedChild(child);
    }
    int width = 1000;
    for (auto _ : state)
    {
        // A new size each time, so every child really moves.
        width = width == 1000 ? 1200 : 1000;
        parent.setSize(width, 800);
        parent.UpdateChildrenBounds();
        // Reading the last child's width gives the optimiser a result it must keep.
        benchmark::DoNotOptimize(parent.GetNamedChildAt(499)->getWidth());
    }
}

/** "Set" + the CamelCase form of 200 attribute names that map back. */
std::vector<std::string> AttributeSlotNames()
{
    // Stops at 200 names, and returns fewer when the description has fewer that qualify.
    std::vector<std::string> names;
    for (const auto& [attribute, descriptor] : SmartComponent::SmartComponentDescription().attributes)
    {
        std::string slot = "Set";
        bool upper = true;
        for (const char c : attribute)
        {
            if (c == '-')
            {
                upper = true;
                continue;
            }
            // Each dash is dropped and the letter after it raised, so "bg-color" would give
            // "SetBgColor".
            slot.push_back(upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            upper = false;
        }
        // Without the leading "Set" the name must convert back to the same attribute. Names that
        // lose information on the way are left out, as are attributes with the lowest flag bit
        // set.
        if (SmartComponent::AttributeNameFromSlotName(slot.substr(3)) == attribute &&
            (descriptor.flags & 1) == 0)
            names.push_back(slot);
        if (names.size() == 200)
            break;
    }
    return names;
}

void RegisterAndFind200AttributeSlots(benchmark::State& state)
{
    const std::vector<std::string> names = AttributeSlotNames();
    for (auto _ : state)
    {
        // Slots are registered on first lookup, so a component used before would only measure
        // finding them. Each pass gets a fresh one, made and destroyed with the clock stopped.
        state.PauseTiming();
        auto component = std::make_unique<SmartComponent>("c");
        state.ResumeTiming();
        SignalSlotEntry entry;
        for (const std::string& name : names)
            benchmark::DoNotOptimize(component->GetSlot(name, entry));
        state.PauseTiming();
        component.reset();
        state.ResumeTiming();
    }
    // Reports how many names were really used, as the time only means something for that number.
    state.counters["slots"] = static_cast<double>(names.size());
}
} // namespace

BENCHMARK(LayoutOf500Children)->Unit(benchmark::kMicrosecond);
BENCHMARK(RegisterAndFind200AttributeSlots)->Unit(benchmark::kMicrosecond);

// The toolkit lives from before the first benchmark to after the last.
int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

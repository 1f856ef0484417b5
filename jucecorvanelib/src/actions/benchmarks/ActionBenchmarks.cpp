// A row layout of 200 flexible items following one container resize (with
// the notifications it causes), and one value signalled to 100 targets.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/actions/Layout.h"
#include "jucecorvanelib/src/actions/SignalDispatcher.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::Layout;
using Corvane::JuceCorvaneLib::LayoutAttributes;
using Corvane::JuceCorvaneLib::LayoutItem;
using Corvane::JuceCorvaneLib::SignalDispatcher;
using Corvane::JuceCorvaneLib::DeclarativeUI::SignalConnector;
using Corvane::JuceCorvaneLib::DeclarativeUI::SignalSlotEntry;
using Corvane::JuceCorvaneLib::DeclarativeUI::Slots;
using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;

// Times a container resize together with the layout work its notifications set off. The layout is
// never called directly inside the loop.
void LayoutRowResize(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the components that need JUCE's GUI set
    // up.
    juce::ScopedJuceInitialiser_GUI gui;
    constexpr int kItems = 200;
    SmartComponent container("row");
    container.setBounds(0, 0, kItems * 10, 40);
    LayoutAttributes attributes;
    attributes.container = &container;
    attributes.horizontal = true;
    for (int i = 0; i < kItems; ++i)
    {
        auto* item = new SmartComponent("item" + std::to_string(i));
        item->setBounds(i * 10, 0, 10, 40);
        container.addAndMakeVisible(*item);
        container.AddNamedChild(item);
        LayoutItem entry;
        entry.component = item;
        // Matches the item's starting width, so the 200 items exactly fill the initial 2000
        // pixels.
        entry.length = 10.0f;
        attributes.items.push_back(entry);
    }
    Layout layout("row-layout", std::move(attributes));
    // Called by hand, as no GUI file is loaded here.
    layout.onAllGUILoaded();
    bool wide = false;
    for (auto _ : state)
    {
        // Alternates between 2400 and 2000 pixels. Setting an unchanged size would send no resize
        // notification, and the loop would time nothing.
        wide = !wide;
        container.setSize(wide ? kItems * 12 : kItems * 10, 40);
        benchmark::DoNotOptimize(container.getWidth());
    }
}

// Times the dispatcher's fan-out through the slot it offers under its signal name, the same way a
// connected sender would reach it.
void SignalAllIntToHundredTargets(benchmark::State& state)
{
    constexpr int kTargets = 100;
    std::vector<std::unique_ptr<Slots>> targets;
    long received = 0;
    SignalDispatcher dispatcher("dispatcher", "SignalAllInt", 0, {});
    for (int i = 0; i < kTargets; ++i)
    {
        targets.push_back(std::make_unique<Slots>());
        targets.back()->RegisterSlot<void(int)>("Set", [&received](int v) { received += v; });
        dispatcher.AddTarget(targets.back().get(), "target", "Set");
    }
    // The order counts here: targets are added first, then the slots are built, and only then is
    // the entry fetched.
    dispatcher.BuildSlots();
    SignalSlotEntry entry;
    dispatcher.GetSlot("SignalAllInt", entry);
    const auto signalAll = SignalConnector::SlotFunction<void(int)>(entry);
    int value = 0;
    // Sends 1, 0, 1 and so on, so each value differs from the last while the sum grows by at most
    // 100 per call.
    for (auto _ : state)
        signalAll(++value & 1);
    // Using the sum keeps the work of the slots from being optimised away.
    benchmark::DoNotOptimize(received);
}

BENCHMARK(LayoutRowResize)->Unit(benchmark::kMicrosecond);
BENCHMARK(SignalAllIntToHundredTargets)->Unit(benchmark::kMicrosecond);
} // namespace

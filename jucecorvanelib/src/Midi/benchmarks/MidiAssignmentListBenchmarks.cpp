// A rebuild of the assignment list: every row with its four controls and
// the layout, as at each configuration change.
#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/FakeParameterControllers.h"
#include "jucecorvanelib/src/Midi/BasicMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentResultList.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using namespace Corvane::JuceCorvaneLib;

void BM_MidiAssignmentRebuild(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    // No learn and no reserved parameters: the rows alone.
    BasicMidiAssignmentManager manager;
    MidiAssignmentConfig config;
    config.SetNameAndFactory("Big", false);
    // 256 assignments over 16 channels.
    for (int channel = 0; channel < 16; ++channel)
        for (int controller = 0; controller < 16; ++controller)
            config.AssignController(controller, channel, channel * 16 + controller, false, false);
    manager.StoreMIDIConfig(MidiConfigKey{"Big", false}, config, false);
    manager.SetCurrentMidiConfigName(MidiConfigKey{"Big", false});
    DeclarativeUI::Test::FakeGenerator generator;
    DeclarativeUI::SShared context;
    ResultListAttributes attributes;
    attributes.font = "DejaVu Sans";
    attributes.rowHeight = 30.0f;
    attributes.fontSize = 0.02f;
    attributes.paddingX = 0.05f;
    MidiAssignmentResultList list("List", attributes, MidiAssignmentResultList::Settings{}, nullptr, manager,
                                  generator, context);
    list.setSize(500, 300);
    for (auto _ : state)
    {
        list.OnMidiConfigChanged();
        benchmark::DoNotOptimize(list.GetNbRows());
    }
    state.counters["rows"] = static_cast<double>(list.GetNbRows());
}
BENCHMARK(BM_MidiAssignmentRebuild)->Unit(benchmark::kMillisecond);

} // namespace

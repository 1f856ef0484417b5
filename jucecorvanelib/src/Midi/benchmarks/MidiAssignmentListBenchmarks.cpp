// A rebuild of the assignment list: every row with its four controls and
// the layout, as at each configuration change.
#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/FakeParameterControllers.h"
#include "jucecorvanelib/src/Midi/BasicMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentResultList.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using namespace Corvane::JuceCorvaneLib;

/** Controllers with the linear mapping the row sliders format with. */
class MappedGenerator : public DeclarativeUI::Test::FakeGenerator
{
    class Controller : public DeclarativeUI::Test::FakeController
    {
    public:
        Controller() : FakeController({}) {}
        const Corvane::WrapperLib::ParamValueMapping& GetMapping() const override { return mMapping; }

    private:
        Corvane::WrapperLib::ParamValueMapping mMapping;
    };

public:
    std::unique_ptr<IParameterController> CreateParameterController(int, DeclarativeUI::SmartComponent*,
                                                                    DeclarativeUI::IViewControlled*) override
    {
        return std::make_unique<Controller>();
    }
};

void BM_MidiAssignmentRebuild(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    // No learn and no reserved parameters: the rows alone.
    BasicMidiAssignmentManager manager;
    // Two configurations of 256 assignments over 16 channels, on other
    // controllers and parameters, so that each rebuild changes every row.
    for (int k = 0; k < 2; ++k)
    {
        MidiAssignmentConfig config;
        const std::string name = k == 0 ? "A" : "B";
        config.SetNameAndFactory(name, false);
        for (int channel = 0; channel < 16; ++channel)
            for (int controller = 0; controller < 16; ++controller)
                config.AssignController(controller + 16 * k, channel, channel * 16 + controller + 256 * k, false,
                                        false);
        manager.StoreMIDIConfig(MidiConfigKey{name, false}, config, false);
    }
    MappedGenerator generator;
    DeclarativeUI::SShared context;
    ResultListAttributes attributes;
    attributes.font = "DejaVu Sans";
    attributes.rowHeight = 30.0f;
    attributes.fontSize = 0.02f;
    attributes.paddingX = 0.05f;
    MidiAssignmentResultList list("List", attributes, MidiAssignmentResultList::Settings{}, nullptr, manager,
                                  generator, context);
    list.setSize(500, 300);
    bool second = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        manager.SetCurrentMidiConfigName(MidiConfigKey{second ? "B" : "A", false});
        second = !second;
        state.ResumeTiming();
        list.OnMidiConfigChanged();
        benchmark::DoNotOptimize(list.GetNbRows());
    }
    state.counters["rows"] = static_cast<double>(list.GetNbRows());
}
BENCHMARK(BM_MidiAssignmentRebuild)->Unit(benchmark::kMillisecond);

} // namespace

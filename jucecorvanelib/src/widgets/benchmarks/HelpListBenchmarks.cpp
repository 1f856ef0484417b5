// The dynamic list grown from 0 to 200 copies of a 10-widget template wired
// by 2 connections each, and one 50 ms refresh of a parameter help of 8
// records in the message bar.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/DynaList.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace
{
using Corvane::JuceCorvaneLib::Button;
using Corvane::JuceCorvaneLib::DynaList;
using Corvane::JuceCorvaneLib::DynaListAttributes;
using Corvane::JuceCorvaneLib::MessageManager;
using Corvane::JuceCorvaneLib::ParamTooltipManager;
using Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled;
using Corvane::JuceCorvaneLib::DeclarativeUI::ParamInfo;
using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingGenerator;

// Hands the child over to the parent. The unique_ptr gives up ownership in release(), so the
// caller must not delete the child or keep using the pointer it passed in.
void Adopt(SmartComponent& parent, std::unique_ptr<SmartComponent> child, juce::Rectangle<int> bounds)
{
    child->setBounds(bounds);
    parent.addAndMakeVisible(child.get());
    parent.AddNamedChild(child.release());
}

void DynaListResizeTo200(benchmark::State& state)
{
    DynaListAttributes attributes;
    attributes.templateName = "Row";
    attributes.padding = 2;
    // Both connections refer to children by name, so "Btn" and "Label" must match the names given
    // to the row's widgets below.
    attributes.connections = {{"Btn", "ToggleOn", "Label", "OpenOrCloseVoid"},
                              {"Btn", "ToggleOff", "Label", "OpenOrCloseVoid"}};
    DynaList list("L", attributes);
    list.setBounds(0, 0, 400, 100);
    // The name must equal attributes.templateName. The row is filled with its children first, then
    // adopted by the list, and only then is the list told that its children are loaded.
    auto row = std::make_unique<SmartComponent>("Row");
    row->setBounds(0, 0, 400, 30);
    Adopt(*row, std::make_unique<Button>("Btn", true), {0, 0, 30, 30});
    Adopt(*row, std::make_unique<SmartComponent>("Label"), {30, 0, 60, 30});
    // Eight cells follow the button (0 to 30) and the label (30 to 90). The last one starts at 90
    // + 7 * 30 = 300 and ends at 330, within the 400 px row. With the button and label they make
    // the ten widgets.
    for (int i = 0; i < 8; ++i)
        Adopt(*row, std::make_unique<SmartComponent>("Cell" + std::to_string(i)), {90 + i * 30, 0, 30, 30});
    Adopt(list, std::move(row), {0, 0, 400, 30});
    list.UpdateAfterChildrenLoading();
    for (auto _ : state)
    {
        // Only growth is timed. Shrinking back to 0 happens while the timer is paused, so every
        // pass creates 200 rows from an empty list.
        list.Resize(200);
        benchmark::DoNotOptimize(list.getHeight());
        state.PauseTiming();
        list.Resize(0);
        state.ResumeTiming();
    }
}

/** A bound widget with 8 records of help. */
class EightRecords : public SmartComponent, public IViewControlled
{
public:
    explicit EightRecords(RecordingGenerator& generator) : SmartComponent("knob"), IViewControlled(&generator, 0, this)
    {
    }
    void UpdateViewFromModel(int) override {}
    // The two help variants differ only in the suffix of their texts, so record 3 reads "300 Hz"
    // here and "300 alt" in the plain form.
    void AppendParamInfo(std::vector<ParamInfo>& list) const override { Fill(list, " Hz"); }
    void AppendPlainParamInfo(std::vector<ParamInfo>& list) const override { Fill(list, " alt"); }

private:
    // Resizes to exactly 8 whatever the list held before, then overwrites the name and text of
    // each record, so repeated calls do not accumulate entries.
    static void Fill(std::vector<ParamInfo>& list, const char* unit)
    {
        list.resize(8);
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            list[i].name = "Parameter " + std::to_string(i);
            list[i].text = std::to_string(i * 100) + unit;
        }
    }
};

void ParamHelpRefreshOf8Records(benchmark::State& state)
{
    // Declaration order matters for teardown: the manager is destroyed first, then the bar and the
    // widget it was given pointers to, and the generator last.
    RecordingGenerator generator;
    EightRecords widget(generator);
    MessageManager bar("Message Manager");
    bar.GetSettings().showDescription = 2;
    widget.SetParamTooltipPopup(true);
    ParamTooltipManager manager(&bar);
    manager.Register(&widget, &widget);
    // No real pointer moves during the run, so the enter event is made by hand to make the widget
    // the hovered one before the refreshes start.
    manager.onSmartComponentMouseEnter(&widget, juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(),
                                                                 {}, {}, 0, 0, 0, 0, 0, &widget, &widget, {}, {}, {},
                                                                 1, false));
    for (auto _ : state)
    {
        // Called directly instead of waiting for the timer, so the measurement holds the work of a
        // refresh and not the interval between two.
        manager.timerCallback();
        benchmark::DoNotOptimize(bar.GetDescriptionText().size());
    }
    // Ends any timer started by the hover, so that no further tick arrives while the objects are
    // being torn down.
    manager.stopTimer();
}

BENCHMARK(DynaListResizeTo200)->Unit(benchmark::kMillisecond);
BENCHMARK(ParamHelpRefreshOf8Records)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Lives until main returns, which keeps JUCE running for every benchmark, so the functions
    // above need no initialiser of their own.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    // An argument the benchmark library does not know ends the program with code 1 before anything
    // is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

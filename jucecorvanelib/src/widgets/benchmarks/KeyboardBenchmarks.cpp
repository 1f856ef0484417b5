// Building an 88-key soft keyboard from its two template buttons: the work
// of every GUI build that shows one.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "jucecorvanelib/src/widgets/keyboards/SoftKeyboard.h"

#include "basictools/xml/XmlFiles.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <tuple>
#include <vector>

namespace
{
using namespace Corvane::JuceCorvaneLib;

void BuildSoftKeyboard88(benchmark::State& state)
{
    DeclarativeUI::Test::RecordingGenerator generator;
    std::vector<int> ids;
    for (int i = 0; i < 88; ++i)
        ids.push_back(i);
    SoftKeyboard keyboard("K", &generator, ids, 88);
    keyboard.setSize(1200, 120);
    DeclarativeUI::SShared context;
    context.SetSyntaxVersion(2);
    const auto document = Corvane::ParseXmlString(R"(<soft-keyboard first-midi-note="21"/>)");
    keyboard.SetAttributes(document->Root(), nullptr, &context);
    for (const auto& [suffix, width, height] : {std::tuple{" White Key Template", 23, 120},
                                                std::tuple{" Black Key Template", 13, 70}})
    {
        auto* key = new IButton(std::string("K") + suffix);
        key->setBounds(0, 0, width, height);
        keyboard.addAndMakeVisible(key);
        keyboard.AddNamedChild(key);
    }
    for (auto _ : state)
    {
        keyboard.UpdateAfterChildrenLoading();
        benchmark::DoNotOptimize(keyboard.GetKey(87));
    }
}
BENCHMARK(BuildSoftKeyboard88)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

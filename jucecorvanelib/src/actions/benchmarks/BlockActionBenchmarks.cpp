// The parameter-block actions at product sizes: an A/B switch over 3,000
// changed values and 10 data blocks, the A/B set-up over 3,000 plug-in and
// 2,000 internal ids, and a block selection rebinding 64 targets of 8
// parameters.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/actions/ABComparison.h"
#include "jucecorvanelib/src/actions/ParamBlockSelector.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::ABComparison;
using Corvane::JuceCorvaneLib::ParamBlockSelector;
using Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::FakeParam;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingGenerator;

// Internal ids have the top bit set. Starting from the smallest int, adding n counts upwards
// without overflow and stays negative, apart from the plug-in ids.
constexpr int kInternal = static_cast<int>(0x80000000u);

// Drops what the generator logged but keeps its parameters, so the logs do not grow with the
// iteration count. It runs inside the timed loops, so its cost is part of the results.
void Forget(RecordingGenerator& generator)
{
    generator.values.clear();
    generator.edits.clear();
    generator.data.clear();
    generator.moved.clear();
    generator.created.clear();
}

// Ids 0 to 2999 are values and 3000 to 3009 data. Each is changed after loading so that the two
// versions differ everywhere, because a switch writes only the values that differ.
void ABSwitchOverThreeThousandValues(benchmark::State& state)
{
    constexpr int kValues = 3000;
    constexpr int kData = 10;
    RecordingGenerator generator;
    std::vector<int> ids;
    for (int id = 0; id < kValues + kData; ++id)
    {
        FakeParam& param = generator.params[id];
        param.value = 0.25f;
        param.data = id >= kValues;
        param.bytes.assign(param.data ? 256 : 0, 1);
        ids.push_back(id);
    }
    // The view parameter, 3010, goes last in the list, after the compared ids.
    ids.push_back(kValues + kData);
    ABComparison comparison("AB", &generator, ids);
    comparison.onAllGUILoaded();
    for (int id = 0; id < kValues + kData; ++id)
    {
        generator.params[id].value = 0.75f;
        generator.params[id].bytes.assign(generator.params[id].data ? 300 : 0, 2);
        // Changing the generator's parameter alone tells the comparison nothing; this call reports
        // the edit.
        comparison.UpdateViewFromModel(id);
    }
    for (auto _ : state)
    {
        // Each switch undoes the one before, going between 0.25 and 0.75, so every iteration has
        // the full set to write.
        comparison.SwitchStates();
        Forget(generator);
    }
    benchmark::DoNotOptimize(generator.params[0].value);
}

void ABBuildOverFiveThousandIds(benchmark::State& state)
{
    RecordingGenerator generator;
    for (int id = 0; id < 3000; ++id)
        generator.params[id].value = 0.5f;
    for (int n = 0; n < 2000; ++n)
        generator.params[kInternal + n].value = 0.5f;
    for (auto _ : state)
    {
        // Both arguments are last ids and count as included: 0 to 2999 gives 3,000 and the
        // internal range 2,000. The id 5000 added below lies outside both and takes the view's
        // place at the end.
        std::vector<int> ids = ABComparison::ComparedIds(generator, 2999, kInternal + 1999);
        ids.push_back(5000);
        ABComparison comparison("AB", &generator, ids);
        benchmark::DoNotOptimize(comparison.GetParamCount());
        Forget(generator);
    }
}

// Does nothing on an update, so that the time measured is that of rebinding and not of a widget's
// reaction.
class Target : public IViewControlled
{
public:
    Target(RecordingGenerator& generator, const std::vector<int>& ids) : IViewControlled(&generator, ids, nullptr) {}
    void UpdateViewFromModel(int) override {}
};

// Target t starts on the eight ids from 1000 + 8t, so T63 ends at 1511, the last id of the first
// 512-parameter block. Parameters exist for four blocks, matching the four items of the selecting
// parameter 1.
void BlockSelectionOfSixtyFourTargets(benchmark::State& state)
{
    constexpr int kTargets = 64;
    constexpr int kPerTarget = 8;
    constexpr int kFirst = 1000;
    constexpr int kBlockSize = kTargets * kPerTarget;
    RecordingGenerator generator;
    generator.params[1].items = {"1", "2", "3", "4"};
    for (int id = kFirst; id < kFirst + 4 * kBlockSize; ++id)
        generator.params[id].value = 0.5f;
    ParamBlockSelector selector("S", &generator, 1, {{kFirst, kBlockSize}}, false, false);
    std::vector<std::unique_ptr<Target>> targets;
    for (int t = 0; t < kTargets; ++t)
    {
        std::vector<int> ids;
        for (int k = 0; k < kPerTarget; ++k)
            ids.push_back(kFirst + t * kPerTarget + k);
        targets.push_back(std::make_unique<Target>(generator, ids));
        selector.AddTarget("T" + std::to_string(t), *targets.back(), nullptr);
    }
    bool second = false;
    for (auto _ : state)
    {
        second = !second;
        // With four items, 0.1 falls on the first and 0.3 on the second, so every iteration
        // selects a different block.
        generator.params[1].value = second ? 0.3f : 0.1f;
        selector.UpdateViewFromModel(1);
        Forget(generator);
    }
    benchmark::DoNotOptimize(selector.GetCurrentBlock());
}

} // namespace

BENCHMARK(ABSwitchOverThreeThousandValues)->Unit(benchmark::kMicrosecond);
BENCHMARK(ABBuildOverFiveThousandIds)->Unit(benchmark::kMillisecond);
BENCHMARK(BlockSelectionOfSixtyFourTargets)->Unit(benchmark::kMicrosecond);

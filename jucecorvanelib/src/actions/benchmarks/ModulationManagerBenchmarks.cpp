// The modulation manager with 16 sources and 128 destination displays:
// selecting a source rebinds every display, selecting a destination rebinds
// the 16 × 4 per-source widgets.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/actions/ModulationManager.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::Test::FakeParam;
using DeclarativeUI::Test::RecordingGenerator;

// The four id ranges each hold 16 × 128 = 2048 parameters. Their starts lie 4000 apart, so they
// cannot overlap: amounts end at 3047, and the next range begins at 5000.
constexpr int kSources = 16;
constexpr int kDestinations = 128;
constexpr int kFirstAmount = 1000;
constexpr int kFirstActivated = 5000;
constexpr int kFirstSidechain = 9000;
constexpr int kFirstScAmount = 13000;

// A component and its parameter binding in one object, which is why the same pointer can fill both
// roles in the attributes below. Updates do nothing, leaving only the manager's work to time.
class View : public SmartComponent, public IViewControlled
{
public:
    View(const std::string& name, RecordingGenerator& generator, std::vector<int> ids)
        : SmartComponent(name), IViewControlled(&generator, ids, this)
    {
    }
    void UpdateViewFromModel(int) override {}
};

class Display : public View, public DeclarativeUI::ModulationManagerDest
{
public:
    using View::View;
    // These indices are positions in the id list given to the constructor: the amount comes first
    // and the activated parameter second. The -1 means there is no assigned parameter, in line
    // with the manager's own list, which omits "first-dest-assigned".
    int GetAmountParamIndex() const override { return 0; }
    int GetActivatedParamIndex() const override { return 1; }
    int GetAssignedParamIndex() const override { return -1; }
    void SetDestinationIndex(int) override {}
    float GetNeutralAmount() const override { return 0.5f; }
    // Gives the call a visible effect so that it is not optimised away.
    void SetAssignMode(bool on) override { benchmark::DoNotOptimize(on); }
};

// A parameter with items named "0" to count - 1. The selectors get one item more than there are
// sources or destinations; the benchmarks step from 1 upwards and never pick item 0.
FakeParam Discrete(int count)
{
    FakeParam param;
    for (int i = 0; i < count; ++i)
        param.items.push_back(std::to_string(i));
    return param;
}

// Owns the whole set-up in an order that matters. Members are destroyed in reverse, so the manager
// goes before the widgets it was given pointers to, and the generator goes last because all of
// them were built on it.
struct Matrix
{
    Matrix()
    {
        generator.params[1] = Discrete(kSources + 1);
        generator.params[2] = Discrete(kDestinations + 1);
        // Parameters are filled in before the widgets are constructed, since those bind to ids
        // straight away.
        for (int i = 0; i < kSources * kDestinations; ++i)
        {
            generator.params[kFirstAmount + i].value = 0.5f;
            generator.params[kFirstActivated + i].value = 1.0f;
            generator.params[kFirstSidechain + i] = Discrete(kSources + 1);
            generator.params[kFirstScAmount + i].value = 0.5f;
        }
        ModulationManagerAttributes attributes;
        attributes.sourceCount = kSources;
        attributes.destinationCount = kDestinations;
        for (int s = 0; s < kSources; ++s)
        {
            const std::string i = std::to_string(s);
            buttons.push_back(std::make_unique<ButtonControlled>("B" + i, true, &generator, 1));
            ModSourceButton button;
            button.source = static_cast<std::size_t>(s);
            button.button = buttons.back().get();
            button.component = buttons.back().get();
            attributes.sourceButtons.push_back(button);
            // Ownership stays in views while the raw pointer goes into the attributes. The views
            // are held by unique_ptr, so these pointers stay valid when the vector grows. The view
            // of source s starts on first + s, so source 3 has its amount at 1003.
            const auto add = [&](const std::string& name, int first) {
                views.push_back(std::make_unique<View>(name + i, generator, std::vector<int>{first + s}));
                return views.back().get();
            };
            View* amount = add("A", kFirstAmount);
            attributes.amounts.push_back({static_cast<std::size_t>(s), amount, amount});
            View* sidechain = add("SC", kFirstSidechain);
            attributes.sidechains.push_back({static_cast<std::size_t>(s), sidechain, sidechain, 0});
            View* scAmount = add("SA", kFirstScAmount);
            attributes.sidechainAmounts.push_back({static_cast<std::size_t>(s), scAmount, scAmount, 0});
            View* activated = add("AC", kFirstActivated);
            attributes.activated.push_back({static_cast<std::size_t>(s), activated, activated, 0});
        }
        for (int d = 0; d < kDestinations; ++d)
        {
            // All displays start on the same two ids, 1000 and 5000. Only the index d in the
            // attributes tells their destinations apart.
            displays.push_back(std::make_unique<Display>("T" + std::to_string(d), generator,
                                                         std::vector<int>{kFirstAmount, kFirstActivated}));
            Display* display = displays.back().get();
            attributes.destinations[display] = {static_cast<std::size_t>(d), display, display, display, false, {}};
        }
        // Titles and ids are paired by position, so the two lists must keep the same order and
        // length: "current-mod-src" goes with parameter 1 and "current-mod-dest" with 2. The
        // expected names include two that are given no id here.
        const std::vector<std::string> titles = {"first-amount",    "current-mod-src", "current-mod-dest",
                                                 "first-activated", "first-sidechain", "first-sidechain-amount"};
        manager = std::make_unique<ModulationManager>(
            "M", &generator,
            DeclarativeUI::ParamListInfo(titles, {kFirstAmount, 1, 2, kFirstActivated, kFirstSidechain, kFirstScAmount})
                .AddExpectedNames({"first-amount", "current-mod-src", "current-mod-dest", "first-activated",
                                   "first-dest-assigned", "first-sidechain", "first-sidechain-amount",
                                   "first-sidechain-activated"}),
            std::move(attributes));
    }
    // Empties the logs between iterations but leaves the parameters, so the selection made stays
    // in force.
    void Forget()
    {
        generator.moved.clear();
        generator.created.clear();
        generator.values.clear();
        generator.edits.clear();
    }

    RecordingGenerator generator;
    std::vector<std::unique_ptr<ButtonControlled>> buttons;
    std::vector<std::unique_ptr<View>> views;
    std::vector<std::unique_ptr<Display>> displays;
    std::unique_ptr<ModulationManager> manager;
};

// Writes the source parameter, then reports the change by hand, as a change of the model would.
// Only then does the manager see the new value.
void SelectSourceOnHundredTwentyEightDisplays(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Matrix matrix;
    int source = 0;
    for (auto _ : state)
    {
        // Cycles through 1 to 16 and back to 1, so no iteration selects the source already chosen.
        source = source % kSources + 1;
        // Normalised over 17 items, item k sits at k / 16: source 4 gives 0.25 and source 16 gives
        // 1.0.
        matrix.generator.params[1].value = static_cast<float>(source) / kSources;
        matrix.manager->UpdateViewFromModel(1);
        benchmark::DoNotOptimize(matrix.manager->GetCurrentSource());
        matrix.Forget();
    }
}

// The counterpart for parameter 2. The displays keep their destinations, and the widgets of each
// source have to move to the chosen one.
void SelectDestinationOnSixteenSources(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Matrix matrix;
    int destination = 0;
    for (auto _ : state)
    {
        // Steps through 1 to 128. With 129 items, destination 32 is written as 0.25.
        destination = destination % kDestinations + 1;
        matrix.generator.params[2].value = static_cast<float>(destination) / kDestinations;
        matrix.manager->UpdateViewFromModel(2);
        benchmark::DoNotOptimize(matrix.manager->GetCurrentDestination());
        matrix.Forget();
    }
}

} // namespace

BENCHMARK(SelectSourceOnHundredTwentyEightDisplays)->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectDestinationOnSixteenSources)->Unit(benchmark::kMicrosecond);

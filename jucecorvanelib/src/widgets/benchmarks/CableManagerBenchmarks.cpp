// One timer tick of a 1280 × 800 cable manager holding 100 connected
// cables, a full paint of one holding 40 (budget 8 ms), the same paint when
// every cable renders again, and the paint of the area one moving cable
// dirties (budget 2 ms), on a desktop window (cables
// are stepped only while showing). Run it under a virtual X server:
// xvfb-run -a <program>.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableManager.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"
#include "jucecorvanelib/src/widgets/cables/ICablePointer.h"

#include "testsupport/XDisplayForJuce.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::Test::FakeParam;
using DeclarativeUI::Test::RecordingGenerator;

class SteppingClock : public ICablePointer
{
public:
    std::uint32_t GetMilliseconds() const override { return now; }
    juce::Point<float> GetScreenPosition() const override { return {-500.0f, -500.0f}; }
    bool IsButtonDown() const override { return false; }
    std::uint32_t now = 1000;
};

constexpr int kOutputs = 10;

/** A root on a window holding the manager, the inputs along the bottom and
    10 outputs along the top, input k plugged into output k mod 10. */
struct Rack
{
    explicit Rack(int cables) : mCables(cables)
    {
        std::vector<std::string> values{"None"};
        for (int j = 1; j <= kOutputs; ++j)
            values.push_back("Out" + std::to_string(j));
        std::vector<int> ids;
        for (int k = 0; k < mCables; ++k)
        {
            FakeParam param;
            param.name = "In" + std::to_string(k);
            param.items = values;
            param.value = static_cast<float>(1 + k % kOutputs) / static_cast<float>(kOutputs);
            generator.params[1000 + k] = param;
            ids.push_back(1000 + k);
        }
        root = std::make_unique<SmartComponent>("Root");
        root->setBounds(0, 0, 1280, 800);
        manager = new CableManager("CM", &generator, ids, mCables, kOutputs, 0, CableSimulationSettings{});
        manager->SetPointer(clock);
        manager->setBounds(0, 0, 1280, 800);
        root->addAndMakeVisible(manager);
        root->AddNamedChild(manager);
        for (int k = 0; k < mCables; ++k)
        {
            auto* jack = new CableInput("CM In " + std::to_string(k + 1));
            jack->SetParamId(1000 + k);
            jack->setBounds(10 + (k % 50) * 25, 700 + (k / 50) * 40, 21, 21);
            manager->addAndMakeVisible(jack);
            manager->AddNamedChild(jack);
        }
        for (int j = 1; j <= kOutputs; ++j)
        {
            auto* jack = new CableOutput("CM Out " + std::to_string(j), "Out" + std::to_string(j));
            jack->SetCableColour(juce::Colour::fromHSV(static_cast<float>(j) / kOutputs, 0.8f, 0.9f, 1.0f));
            jack->setBounds(60 + (j - 1) * 120, 60, 21, 21);
            manager->addAndMakeVisible(jack);
            manager->AddNamedChild(jack);
        }
        manager->UpdateAfterChildrenLoading();
        root->addToDesktop(0);
        root->setVisible(true);
    }
    ~Rack() { root->removeFromDesktop(); }

    /** Lets the ropes settle. */
    void Settle()
    {
        for (int i = 0; i < 40; ++i)
        {
            clock.now += CableManager::kTimerPeriodMs;
            manager->Tick();
        }
    }

    const int mCables;

    RecordingGenerator generator;
    SteppingClock clock;
    std::unique_ptr<SmartComponent> root;
    CableManager* manager = nullptr;
};

void BM_CableManagerTick(benchmark::State& state)
{
    Rack rack(100);
    if (!rack.manager->isShowing())
    {
        state.SkipWithError("needs a display");
        return;
    }
    for (auto _ : state)
    {
        rack.clock.now += CableManager::kTimerPeriodMs;
        rack.manager->Tick();
        benchmark::DoNotOptimize(rack.manager->GetCable(0)->GetPoints()[20].mPosition);
    }
}

void BM_CableManagerPaint(benchmark::State& state)
{
    Rack rack(40);
    rack.Settle();
    juce::Image image(juce::Image::ARGB, 1280, 800, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        rack.manager->paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(640, 400));
    }
    std::size_t bytes = 0;
    for (int k = 0; k < 40; ++k)
        bytes += rack.manager->GetCable(k)->GetStyle().GetCachedBytes();
    state.counters["cached_kB"] = static_cast<double>(bytes) / 1024.0;
}

/** A full paint of 40 cables that all render again first (a new scale, a
    preset load): what the cache costs when it cannot help. */
void BM_CableManagerPaintAllRedrawn(benchmark::State& state)
{
    Rack rack(40);
    rack.Settle();
    juce::Image image(juce::Image::ARGB, 1280, 800, true);
    for (auto _ : state)
    {
        for (int k = 0; k < 40; ++k)
            rack.manager->GetCable(k)->GetStyle().SetWidth(21 + static_cast<int>(state.iterations() % 2));
        juce::Graphics g(image);
        rack.manager->paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(640, 400));
    }
}

/** One rope pulled sideways and back: its style rebuilds its path and only
    the area it repaints (its old and new segments) is painted. */
void BM_CableManagerOneMovingCable(benchmark::State& state)
{
    Rack rack(40);
    rack.Settle();
    CableRope& rope = *rack.manager->GetCable(0);
    juce::Image image(juce::Image::ARGB, 1280, 800, true);
    double offset = 8.0;
    for (auto _ : state)
    {
        for (std::size_t i = 1; i + 1 < rope.GetPoints().size(); ++i)
            rope.GetPoints()[i].mPosition.x += offset;
        offset = -offset;
        rope.UpdatePathIfMoved();
        const juce::Rectangle<int> dirty = rope.GetStyle().GetDirtyArea() + rope.GetStyle().getPosition();
        juce::Graphics g(image);
        g.reduceClipRegion(dirty);
        rack.manager->paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(640, 400));
    }
}

BENCHMARK(BM_CableManagerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CableManagerPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CableManagerPaintAllRedrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CableManagerOneMovingCable)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    Corvane::Test::PrepareXDisplayForJuce();
    const juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

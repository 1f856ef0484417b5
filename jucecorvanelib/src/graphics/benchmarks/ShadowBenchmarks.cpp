// A 200 × 200 drop shadow of radius 20 blurred at every paint, and the same
// served from the effect's cache.

#include "jucecorvanelib/src/graphics/ComponentDropShadow.h"
#include "jucecorvanelib/src/graphics/IComponentFXOwner.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

namespace
{
using namespace Corvane::JuceCorvaneLib;

class Owner : public juce::Component, public IComponentFXOwner
{
public:
    Owner()
    {
        // Placed so that the whole shadow falls inside the 280 × 280 target: radius 20 and offset
        // (4, 6) give paint bounds from (24, 26) to (264, 266).
        setBounds(40, 40, 200, 200);
        mDrawable.SetBounds(getLocalBounds().toFloat());
    }
    juce::Component& GetComponent() override { return *this; }
    float GetScale() const override { return 1.0f; }
    const ZDrawable& GetCurrentDrawable() const override { return mDrawable; }
    bool IsHovered() const override { return false; }
    // The effect is built straight on the owner and painted by hand, so no stack is needed.
    ComponentFXStack* GetFXStack() override { return nullptr; }
    void SetFXStack(std::unique_ptr<ComponentFXStack>) override {}

private:
    ZDrawable mDrawable;
};

void PaintShadow(benchmark::State& state, bool useCache)
{
    Owner owner;
    ComponentDropShadow shadow(owner);
    shadow.mShadow = {true, juce::Colours::black, 20.0f, {4, 6}, false};
    shadow.mAllowApproximation = false;
    shadow.SetUseCache(useCache);
    juce::Image target(juce::Image::ARGB, 280, 280, true);
    juce::Graphics g(target);
    g.setOrigin(owner.getPosition());
    // GetPaintBounds is in the parent's coordinates, while the origin set above puts the drawing
    // in the component's own: (24, 26) less (40, 40) starts the area at (-16, -14).
    const juce::Rectangle<int> area = shadow.GetPaintBounds() - owner.getPosition();
    // One untimed paint fills the cache first, so the cached run does not count the initial blur.
    shadow.Paint(g, area);
    for (auto _ : state)
    {
        shadow.Paint(g, area);
        benchmark::DoNotOptimize(target.getPixelAt(20, 20));
    }
}

void BlurredEveryPaint(benchmark::State& state)
{
    PaintShadow(state, false);
}
void FromTheCache(benchmark::State& state)
{
    PaintShadow(state, true);
}
} // namespace

BENCHMARK(BlurredEveryPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(FromTheCache)->Unit(benchmark::kMicrosecond);

// The toolkit lives from before the first benchmark to after the last.
int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize(&argc, argv);
    // Initialize has taken the benchmark flags out of argv, so whatever is left is an unknown
    // argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

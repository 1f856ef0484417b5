// The product's editor in software, built from the bundle's files over the
// product controller: opening it to its first paint, a full repaint of the
// Patch page holding 40 cables, and the repaint one moving knob asks for.
// Run it under a virtual X server:
//   scripts/xvfb-test.sh build/wrapperlib/src/GUI/benchmarks/product_editor_benchmarks

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace
{
using Corvane::WrapperLib::Test::ProductGuiRig;

/** One instance of the product for the whole program (the content is read
    once per process), its root on a desktop window so cables step. */
struct Product
{
    Product() : rig(TRELLION_PLUGIN_BUNDLE)
    {
        ready = rig.Open();
        if (ready)
            Show();
    }
    void Show()
    {
        rig.Root()->addToDesktop(0);
        rig.Root()->setVisible(true);
        Pump(100);
    }
    static void Pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

    const juce::ScopedJuceInitialiser_GUI library;
    ProductGuiRig rig;
    bool ready = false;
};

Product& TheProduct()
{
    static Product product;
    return product;
}

/** Building the whole editor and painting it once. */
void BM_EditorOpenToFirstPaint(benchmark::State& state)
{
    Product& product = TheProduct();
    if (!product.ready)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    for (auto _ : state)
    {
        product.rig.Controller().LoadGUI();
        product.rig.SetResolution("100%");
        juce::Image first = product.rig.Paint();
        benchmark::DoNotOptimize(first);
    }
    product.Show();
}
BENCHMARK(BM_EditorOpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

/** The Patch page painted whole, with the default preset's cables (0) or
    40 more patched (40). */
void BM_PatchPageRepaint(benchmark::State& state)
{
    Product& product = TheProduct();
    if (!product.ready)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    int cables = 0;
    if (state.range(0) >= 40)
    {
        for (int i = 1; i <= 9 && cables < 40; ++i)
            for (const char* input : {"_FM1In", "_FM2In", "_PWM1In"})
                if (cables < 40)
                    product.rig.SetNormalised("Osc" + std::to_string(i) + input,
                                              static_cast<float>(1 + (cables++ * 7) % 130) / 159.0f);
        for (int i = 1; i <= 16 && cables < 40; ++i)
            product.rig.SetNormalised("Mix" + std::to_string(i) + "_AudioIn",
                                      static_cast<float>(1 + (cables++ * 11) % 130) / 159.0f);
    }
    Product::Pump(500);
    for (auto _ : state)
    {
        juce::Image page = product.rig.Paint();
        benchmark::DoNotOptimize(page);
    }
    state.counters["added_cables"] = cables;
}
BENCHMARK(BM_PatchPageRepaint)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond);

/** One knob turned: its value set, then the area it repaints painted. */
void BM_KnobMoveRepaint(benchmark::State& state)
{
    Product& product = TheProduct();
    if (!product.ready)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    juce::Rectangle<int> area;
    for (const auto& probed : product.rig.Components())
        if (probed.name == "Filter1_Cutoff")
            area = probed.bounds;
    float value = 0.0f;
    for (auto _ : state)
    {
        value = value > 0.9f ? 0.0f : value + 0.01f;
        product.rig.SetNormalised("Filter1_Cutoff", value);
        juce::Image repainted = product.rig.Root()->createComponentSnapshot(area, false, 1.0f);
        benchmark::DoNotOptimize(repainted);
    }
    state.counters["area_px"] = area.getWidth() * area.getHeight();
}
BENCHMARK(BM_KnobMoveRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

// The focus overlay's geometry after a move or a scroll step: 50 focus
// components and 20 zones clamped, their rounded outlines and bands, and the
// mask less 10 tooltip boxes, on a 2000 x 1000 overlay.

#include "jucecorvanelib/src/Tutorials/TutoFocusGeometry.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
using namespace Corvane::JuceCorvaneLib;

void BM_TutoFocusGeometry(benchmark::State& state)
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> position(0, 1800);
    std::uniform_int_distribution<int> size(20, 300);
    std::vector<juce::Rectangle<int>> areas;
    for (int i = 0; i < 70; ++i)
        areas.emplace_back(position(random), position(random) / 2, size(random), size(random));
    std::vector<juce::Rectangle<int>> tooltips;
    for (int i = 0; i < 10; ++i)
        tooltips.emplace_back(position(random), position(random) / 2, 200, 60);
    for (auto _ : state)
    {
        std::vector<juce::Rectangle<int>> focus;
        for (const auto& area : areas)
            TutoFocusGeometry::ClampFocusRectangle(area, 2000, 1000, focus);
        const PolylineList outlines = TutoFocusGeometry::RoundedOutlinePolylines(focus);
        std::size_t vertices = 0;
        for (const Polyline& outline : outlines)
            vertices += TutoFocusGeometry::BandStrip(outline).size();
        const auto mask = TutoFocusGeometry::MaskRectangles(2000, 1000, focus, tooltips);
        benchmark::DoNotOptimize(vertices);
        benchmark::DoNotOptimize(mask.data());
    }
}
BENCHMARK(BM_TutoFocusGeometry)->Unit(benchmark::kMicrosecond);
} // namespace


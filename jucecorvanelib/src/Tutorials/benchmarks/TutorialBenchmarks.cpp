// The focus overlay's geometry after a move or a scroll step: 50 focus
// components and 20 zones clamped, their rounded outlines and bands, and the
// mask less 10 tooltip boxes, on a 2000 x 1000 overlay.

#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoFocusGeometry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using namespace Corvane::JuceCorvaneLib;

// Times the static geometry functions alone, without a component or a GUI. The rectangles are
// drawn once before the timed loop, and the loop body goes from clamping to outlines, bands and
// mask.
void BM_TutoFocusGeometry(benchmark::State& state)
{
    // A fixed seed, so that repeated runs of one build measure the same rectangles.
    std::mt19937 random(1);
    std::uniform_int_distribution<int> position(0, 1800);
    std::uniform_int_distribution<int> size(20, 300);
    std::vector<juce::Rectangle<int>> areas;
    // x reaches 1800 and a width 300, so a rectangle can end at 2100, beyond the overlay's 2000,
    // and gives the clamping real work.
    for (int i = 0; i < 70; ++i)
        areas.emplace_back(position(random), position(random) / 2, size(random), size(random));
    std::vector<juce::Rectangle<int>> tooltips;
    for (int i = 0; i < 10; ++i)
        tooltips.emplace_back(position(random), position(random) / 2, 200, 60);
    for (auto _ : state)
    {
        // Made anew in each iteration, because the clamped rectangles are collected in it; a list
        // kept across iterations would grow.
        std::vector<juce::Rectangle<int>> focus;
        for (const auto& area : areas)
            TutoFocusGeometry::ClampFocusRectangle(area, 2000, 1000, focus);
        const PolylineList outlines = TutoFocusGeometry::RoundedOutlinePolylines(focus);
        // The sum gives the strips a use, so that the compiler cannot drop their computation as
        // dead code.
        std::size_t vertices = 0;
        for (const Polyline& outline : outlines)
            vertices += TutoFocusGeometry::BandStrip(outline).size();
        const auto mask = TutoFocusGeometry::MaskRectangles(2000, 1000, focus, tooltips);
        benchmark::DoNotOptimize(vertices);
        benchmark::DoNotOptimize(mask.data());
    }
}
BENCHMARK(BM_TutoFocusGeometry)->Unit(benchmark::kMicrosecond);

// The overlay's whole rebuild, as after a move or on a scroll step: 50 focus
// components, 20 zones and 10 tooltips placed and clamped, outlined, masked.
void BM_TutoFocusRebuild(benchmark::State& state)
{
    // Declared first and so destroyed last: JUCE has to be initialised for as long as the
    // components below exist.
    const juce::ScopedJuceInitialiser_GUI juce;
    std::mt19937 random(2);
    std::uniform_int_distribution<int> position(0, 1800);
    std::uniform_int_distribution<int> size(20, 300);
    DeclarativeUI::SmartComponent editor("Editor");
    editor.setBounds(0, 0, 2000, 1000);
    // Owns the widgets; the editor's children and the focus set are plain pointers to them.
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> widgets;
    std::set<DeclarativeUI::SmartComponent*> focus;
    for (int i = 0; i < 50; ++i)
    {
        widgets.push_back(std::make_unique<DeclarativeUI::SmartComponent>("W" + std::to_string(i)));
        widgets.back()->setBounds(position(random), position(random) / 2, size(random), size(random));
        editor.addAndMakeVisible(*widgets.back());
        focus.insert(widgets.back().get());
    }
    TutoFocusComponent overlay("Focus", nullptr);
    overlay.setBounds(editor.getLocalBounds());
    editor.addChildComponent(overlay);
    overlay.setVisible(true);
    std::vector<TutoZone> zones;
    std::unordered_map<std::string, std::vector<TutoTooltip>> tooltips;
    for (int i = 0; i < 20; ++i)
    {
        TutoZone zone;
        zone.id = std::to_string(i + 1);
        zone.rect = {position(random), position(random) / 2, size(random), size(random)};
        zones.push_back(zone);
        // Zones "1" to "10" get a tooltip, filed under the zone's id and placed 40 above its top.
        if (i < 10)
        {
            TutoTooltip tooltip;
            tooltip.id = zone.id;
            tooltip.text = "Turn this";
            tooltip.rect = {zone.rect.getX(), zone.rect.getY() - 40, 200, 1};
            tooltips[zone.id].push_back(tooltip);
        }
    }
    overlay.SetStepZones(zones, tooltips);
    overlay.SetFocusComponents(focus);
    for (auto _ : state)
    {
        // The setup above stays outside the timing; an iteration is one rebuild.
        overlay.Rebuild();
        benchmark::DoNotOptimize(overlay.GetMaskRectangles().data());
    }
    // Reports how many focus rectangles the last rebuild left, next to the time.
    state.counters["focus"] = static_cast<double>(overlay.GetFocusRectangles().size());
}
BENCHMARK(BM_TutoFocusRebuild)->Unit(benchmark::kMicrosecond);
} // namespace


// The hole list of one overlay paint: a 1280 × 800 overlay over 300
// registered tip containers of which 150 carry a tip (budget 1 ms).

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/HighlightContainer.h"
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Corvane::JuceCorvaneLib;

// Packs two floats into 8 bytes in the machine's own byte order, min in bytes 0 to 3 and max in
// bytes 4 to 7. Copying with memcpy avoids writing floats through a byte pointer of unknown
// alignment.
std::vector<std::uint8_t> Region(float min, float max)
{
    std::vector<std::uint8_t> bytes(8);
    std::memcpy(bytes.data(), &min, 4);
    std::memcpy(bytes.data() + 4, &max, 4);
    return bytes;
}

void BM_OverlaySubtract(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    constexpr int kContainers = 300;
    constexpr int kColumns = 20;
    DeclarativeUI::Test::RecordingGenerator generator;
    DeclarativeUI::SmartComponent root("root");
    root.setBounds(0, 0, 1280, 800);
    root.setVisible(true);
    HighlightOverlay overlay("Highlight Overlay", {}, nullptr);
    // The overlay covers the root exactly, so both share one coordinate system and every container
    // lies beneath it.
    overlay.setBounds(root.getLocalBounds());
    root.addAndMakeVisible(overlay);

    std::vector<std::unique_ptr<HighlightContainer>> containers;
    for (int i = 0; i < kContainers; ++i)
    {
        // Ids run from 100 to 399, clear of the ids 1, 2 and 3 that all containers share for their
        // highlight parameters.
        const int regionId = 100 + i;
        generator.params[regionId].data = true;
        generator.params[regionId].dataSize = 8;
        // Even containers get the region 0.2 to 0.6 and odd ones -1 for both ends, which gives the
        // even split of 150 and 150.
        generator.params[regionId].bytes = i % 2 == 0 ? Region(0.2f, 0.6f) : Region(-1.0f, -1.0f);
        DeclarativeUI::ParamListInfo info(
            {"highlight-on", "highlight-edit", "highlight-hover", "highlighted-region"}, {1, 2, 3, regionId});
        auto container = std::make_unique<HighlightContainer>("C" + std::to_string(i), &generator,
                                                              info.AddExpectedNames({}), nullptr);
        // Twenty columns by fifteen rows, with gaps of 7 px across and 8 px down so that
        // neighbours never touch. Container 299 sits in column 19, row 14, at (1205, 736), and
        // ends at (1261, 780), inside the 1280 × 800 root.
        container->setBounds(8 + 63 * (i % kColumns), 8 + 52 * (i / kColumns), 56, 44);
        root.addAndMakeVisible(*container);
        overlay.Register(container.get());
        containers.push_back(std::move(container));
    }
    for (auto _ : state)
    {
        juce::RectangleList<int> holes = overlay.SubtractHighlightedAreas();
        benchmark::DoNotOptimize(holes);
    }
    // Computed once more after the loop, so that counting the rectangles adds nothing to the
    // measured time.
    state.counters["rectangles"] = overlay.SubtractHighlightedAreas().getNumRectangles();
    // The root only refers to the containers, while the vector owns them. They are detached here,
    // before the vector deletes them.
    for (auto& container : containers)
        root.removeChildComponent(container.get());
}
BENCHMARK(BM_OverlaySubtract)->Unit(benchmark::kMicrosecond);
} // namespace

// The mini file browser's press: one folder of 2,000 files listed, sorted
// and made into its menu, as every press does on the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/MiniFileBrowser.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
using Corvane::JuceCorvaneLib::MiniFileBrowser;

void BM_MiniBrowserMenu(benchmark::State& state)
{
    // The process id in the name keeps two runs at the same time from sharing, or deleting, each
    // other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mini_browser_benchmark_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // 7919 shares no factor with 2000, so each number from 0 to 1999 occurs exactly once but out
    // of order: 0, 1919, 1838 and so on. The files are thus not created in sorted order.
    for (int i = 0; i < 2000; ++i)
        std::ofstream(folder / ("Preset " + std::to_string((i * 7919) % 2000) + ".txt")) << "x";
    Corvane::JuceCorvaneLib::DeclarativeUI::SShared shared;
    MiniFileBrowser::MenuEntry entry;
    entry.type = MiniFileBrowser::EntryType::Folder;
    entry.text = folder.generic_string();
    MiniFileBrowser browser("browser", {entry}, {".txt"}, shared);
    for (auto _ : state)
    {
        // A new vector for each pass, so the actions of earlier menus do not pile up. Creating and
        // freeing it is part of the measured time.
        std::vector<std::function<void()>> actions;
        juce::PopupMenu menu = browser.BuildMenu(actions);
        benchmark::DoNotOptimize(menu.getNumItems());
    }
    // Runs after the loop, so deleting the 2,000 files is not timed.
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_MiniBrowserMenu)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    // Unknown arguments stop the program with code 1 before any files are written.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

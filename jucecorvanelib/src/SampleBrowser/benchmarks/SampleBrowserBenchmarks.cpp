// The sample browser's lists at the sizes of a large library: a bank of
// 2,000 samples shown by the sample list (listing, filter, sort, rows and
// layout) in both sample list kinds, and a folder of 1,000 entries opened
// in the folder explorer.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"
#include "jucecorvanelib/src/SampleBrowser/SampleFolderExplorer.h"
#include "jucecorvanelib/src/SampleBrowser/SampleList.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
using namespace Corvane::JuceCorvaneLib;

/** A temporary tree and the two lists built from a GUI file; removed at exit. */
struct ListsFixture
{
    // The order matters: the files exist before the GUI is built, and the lists can be looked up
    // only once the build has succeeded.
    ListsFixture()
    {
        folder = (std::filesystem::temp_directory_path() / "samplelists-bench-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in the string's own buffer, so afterwards
        // folder holds the real path.
        if (mkdtemp(folder.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        std::filesystem::create_directories(folder + "/Bank");
        // Each temporary stream creates an empty file and closes it at once. Every tenth file is a
        // .txt, so 200 of the 2000 are filtered out and 1800 remain.
        for (int i = 0; i < 2000; ++i)
            std::ofstream(folder + "/Bank/Sample " + std::to_string(i) + (i % 10 == 0 ? ".txt" : ".wav"));
        std::filesystem::create_directories(folder + "/Tree/Big");
        for (int i = 0; i < 1000; ++i)
        {
            const std::string entry = folder + "/Tree/Big/Entry " + std::to_string(i);
            // Every fourth entry is a folder, which gives 250 sub-folders and 750 .wav files. All
            // 1000 should appear as rows.
            if (i % 4 == 0)
                std::filesystem::create_directories(entry);
            else
                std::ofstream(entry + ".wav");
        }
        RegisterBrowserViews();
        root.setSize(600, 400);
        const std::string gui =
            "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"600\" h=\"400\">"
            "<zoomablecomponent title=\"ZS\" x=\"0\" y=\"0\" w=\"300\" h=\"400\" attached_comp=\"S\">"
            "<newsamplelist title=\"S\" x=\"0\" y=\"0\" w=\"300\" h=\"400\"/></zoomablecomponent>"
            "<zoomablecomponent title=\"ZB\" x=\"0\" y=\"0\" w=\"300\" h=\"400\" attached_comp=\"B\">"
            "<samplelist title=\"B\" x=\"0\" y=\"0\" w=\"300\" h=\"400\"/></zoomablecomponent>"
            "<zoomablecomponent title=\"ZE\" x=\"300\" y=\"0\" w=\"300\" h=\"400\" attached_comp=\"E\">"
            "<samplefolderexplorer title=\"E\" x=\"0\" y=\"0\" w=\"300\" h=\"400\" item-height=\"20\"/>"
            "</zoomablecomponent>"
            "<message-popup title=\"MessagePopup\" x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
            "<smartcomponent title=\"MessagePopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
            "<smartcomponent title=\"MessagePopup Message\" x=\"0\" y=\"40\" w=\"300\" h=\"100\"/>"
            "</message-popup></components></gui>";
        std::filesystem::create_directories(folder + "/res/gui_xml");
        std::ofstream(folder + "/res/gui_xml/main.xml") << gui;
        builder = std::make_unique<DeclarativeUI::Test::TestBuilder>(&manager, &midi, &root, 0);
        if (!builder->BuildUI(folder + "/res/gui_xml/main.xml"))
            throw std::runtime_error("the lists were not built: " + builder->GetLastError());
        samples = dynamic_cast<NewSampleList*>(builder->FindComponent("S"));
        explorer = dynamic_cast<SampleFolderExplorer*>(builder->FindComponent("E"));
        bankSamples = dynamic_cast<SampleList*>(builder->FindComponent("B"));
    }
    ~ListsFixture()
    {
        // The components are deleted while the builder that made them still exists.
        root.DeleteAllNamedChildren();
        builder.reset();
        // With an error code, a failed clean-up is ignored instead of throwing out of the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string folder;
    DeclarativeUI::Test::TestPresetManager manager;
    DeclarativeUI::Test::FakeMidiConfig midi;
    DeclarativeUI::SmartComponent root{"root"};
    // Declared after the manager, the MIDI configuration and the root whose addresses it receives,
    // so it is also destroyed before them.
    std::unique_ptr<DeclarativeUI::Test::TestBuilder> builder;
    // These three pointers are borrowed from the component tree under root and dangle once its
    // children are deleted.
    NewSampleList* samples = nullptr;
    SampleFolderExplorer* explorer = nullptr;
    SampleList* bankSamples = nullptr;
};

void BM_SampleListFill(benchmark::State& state)
{
    // Declared before the fixture so that JUCE is still running when the fixture's components are
    // destroyed.
    const juce::ScopedJuceInitialiser_GUI gui;
    ListsFixture fixture;
    for (auto _ : state)
    {
        // The folder is the same on every pass, so the measurement depends on the force argument
        // making the list fill again.
        fixture.samples->SetFolder(fixture.folder + "/Bank", true, false, false);
        benchmark::ClobberMemory();
    }
    // Checked once after the timed loop: a wrong filter or an empty list becomes an error instead
    // of a fast result.
    if (fixture.samples->GetItemCount() != 1800)
        state.SkipWithError(("the bank shows " + std::to_string(fixture.samples->GetItemCount()) + " rows").c_str());
}
BENCHMARK(BM_SampleListFill)->Unit(benchmark::kMillisecond);

void BM_BankSampleListFill(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    ListsFixture fixture;
    for (auto _ : state)
    {
        // The last argument asks for the default row, hence 1800 files + 1 = 1801 rows expected
        // below.
        fixture.bankSamples->SetFolder(fixture.folder + "/Bank", true, false, true);
        benchmark::ClobberMemory();
    }
    if (fixture.bankSamples->GetItemCount() != 1801)
        state.SkipWithError(("the bank shows " + std::to_string(fixture.bankSamples->GetItemCount()) + " rows").c_str());
}
BENCHMARK(BM_BankSampleListFill)->Unit(benchmark::kMillisecond);

void BM_ExplorerOpen(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    ListsFixture fixture;
    for (auto _ : state)
    {
        // Refilling and closing are set-up work. Only the opening of the folder is to be timed.
        state.PauseTiming();
        fixture.explorer->SetFolder(fixture.folder + "/Tree", true, false, false);
        // Fetched again on each pass because the refill replaces the rows. "Big" is the only entry
        // of Tree, so it is row 0.
        NewSampleBrowserItem* big = fixture.explorer->GetItem(0);
        // The refill reopens the branch opened last: close it first.
        if (big->expanded)
            fixture.explorer->ChooseItem(big, false);
        state.ResumeTiming();
        // ChooseItem toggles a folder row. The step above left it closed, so this call opens it
        // and inserts its 1000 entries.
        fixture.explorer->ChooseItem(big, false);
        benchmark::ClobberMemory();
    }
    // The row of "Big" itself plus its 1000 entries.
    if (fixture.explorer->GetItemCount() != 1001)
        state.SkipWithError(("the tree shows " + std::to_string(fixture.explorer->GetItemCount()) + " rows").c_str());
}
BENCHMARK(BM_ExplorerOpen)->Unit(benchmark::kMillisecond);

} // namespace

// The browser page over 20,000 presets: the rows rebuilt from the results
// with the loaded preset's row found again (one refresh's view work, the
// query aside), and one search of the search bar's drop-down (four limited
// queries and the items' layout).

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"
#include "jucecorvanelib/src/PresetBrowser/SearchResultDialog.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"

#include "PresetFixture.h"

#include "basictools/resources/Resources.h"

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

constexpr int kPresets = 20000;
// The controller's clock returns this fixed moment, so nothing it derives from that clock depends
// on the day of the run.
constexpr std::int64_t kNow = 1700000000;

// "Bass", "Bass Pad" and "Bassoon" contain the "bas" that BM_SearchResults looks for, while
// "Brass" is a near miss. The fixture picks by i % 9, so the divisor must follow the number of
// entries.
const char* const kTypes[] = {"Bass", "Bass Pad", "Brass", "Keys", "Lead", "Pad", "Pluck", "Bassoon", "Strings"};

/** A data root of 20,000 preset rows, a controller over it owned by the
    manager, and the page built from a GUI file; all removed at exit. */
struct PageFixture
{
    PageFixture()
    {
        // mkdtemp needs the six X at the end and overwrites them in place, so folder holds the
        // real path afterwards.
        folder = (std::filesystem::temp_directory_path() / "browserpage-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        std::filesystem::create_directories(folder + "/res/fonts");
        std::filesystem::copy_file(TRELLION_TEST_FONT, folder + "/res/fonts/" + PresetsResultList::kIconFontFile);
        // The resources object is shared by the whole process, which is why the destructor resets
        // its folder.
        Corvane::Resources::GetInstance().SetResourcesFolder(folder + "/res/");
        // The data root lies below the user's data folder: a temporary one.
        const char* home = std::getenv("XDG_DATA_HOME");
        // getenv may return null, which a std::string must not be built from. Empty therefore
        // stands for "was not set", and the destructor then unsets the variable.
        savedHome = home != nullptr ? home : "";
        // Must be set before the controller is made below, since the data root is derived from it.
        setenv("XDG_DATA_HOME", (folder + "/home").c_str(), 1);

        PresetBrowserServices services;
        services.clock = [] { return kNow; };
        auto owned = std::make_unique<PresetBrowserController>(folder + "/db.db3", &manager,
                                                               std::vector<std::string>{"Trellion 3"},
                                                               std::move(services));
        // Kept as a plain pointer because ownership moves to the manager further down; it is valid
        // until the destructor takes the controller away from the manager.
        browser = owned.get();
        Database& db = browser->Model().GetDatabase();
        Corvane::Test::AddFixtureInstruments(db);
        {
            // One transaction around all the inserts spares a commit per row. The braces end it
            // before the status row is written.
            ScopedTransaction transaction(db);
            for (int i = 0; i < kPresets; ++i)
            {
                const std::string name = "Preset " + std::to_string(i);
                // Spreads the presets evenly: 20,000 over 40 banks gives 500 in each. Preset 85,
                // for example, lands in "Bank 5" with type "Pad" (85 % 9 = 4 would be "Lead", so
                // the type follows its own cycle) and subtype "Warm".
                const std::string pack = "Bank " + std::to_string(i % 40);
                Corvane::Test::FixturePreset row(name, browser->Model().GetDataRoot().generic_string() +
                                                           "/Trellion 3/User/" + pack + "/" + name);
                row.pack = pack;
                row.type = kTypes[i % 9];
                row.subtype = i % 2 == 0 ? "Bass Sub" : "Warm";
                Corvane::Test::AddFixturePreset(db, row);
            }
            transaction.Commit();
        }
        // Stamped with the same moment the controller's clock returns, so the row has an age of
        // zero when it is read against that clock.
        db.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                   {std::string("DBUpdate"), std::string("0"), std::to_string(kNow)});
        browser->Init(true);
        browser->CheckDatabasePopulated();

        manager.SetPresetBrowserController(std::move(owned));

        PresetData loaded;
        // Name and bank must repeat what the loop above gave this row, or it cannot be found
        // again: 20000 - 3 = 19997, and 19997 % 40 = 37, so this is "Preset 19997" in "Bank 37".
        loaded.id.name = "Preset " + std::to_string(kPresets - 3);
        loaded.id.pack = "Bank " + std::to_string((kPresets - 3) % 40);
        loaded.id.instrumentType = 2;
        manager.SetCurrentPreset(loaded);

        RegisterBrowserViews();
        root.setSize(1000, 800);
        std::string zones;
        // Each zone holds a result component whose title starts with the same word, for example
        // "Banks Filter Zone" around "Banks Filter Result".
        for (const char* zone : {"Instrument", "Type", "Subtype", "Style", "Banks", "Designer", "Artist"})
            zones += std::string("<smartcomponent title=\"") + zone +
                     " Filter Zone\" x=\"0\" y=\"0\" w=\"600\" h=\"50\"><smartcomponent title=\"" + zone +
                     " Filter Result\" x=\"0\" y=\"0\" w=\"600\" h=\"50\"/></smartcomponent>";
        // The dialog's title is fixed: the search bar looks for "SearchResultDialog" once the GUI
        // is loaded and throws without it. The lookups after the build use the titles given here
        // too.
        const std::string gui =
            "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"1000\" h=\"800\">"
            "<presetbrowser title=\"Browser\" x=\"0\" y=\"0\" w=\"1000\" h=\"800\">"
            "<presetbrowserresultlist title=\"PRL Body\" check-bounds=\"0\" x=\"0\" y=\"40\" w=\"1000\" h=\"600\" "
            "font=\"DejaVu Sans\" title-color=\"ff000001\" header-color=\"ff000002\" bar-color=\"ff000003\" "
            "fontsize-title=\"14\" fontsize=\"12\" scrollbar-width=\"8\" row-height=\"30\" padding-x=\"0.05\" "
            "bg-hover-color=\"ff00ff00\" bg-active-color=\"ff0000ff\" text-hover-color=\"ffffff00\" "
            "text-active-color=\"ffffffff\" text-color-grey=\"ff808080\" text-color=\"ffeeeeee\"/>"
            "<smartsearchbarpresetbrowser title=\"searchbar\" x=\"0\" y=\"0\" w=\"600\" h=\"40\"/>"
            "<smartfilledcomponent title=\"List Packs Filter\" x=\"0\" y=\"650\" w=\"1000\" h=\"40\" item-h=\"30\"/>"
            "<smartfilledcomponent title=\"List Types Filter\" x=\"0\" y=\"700\" w=\"1000\" h=\"40\" item-h=\"30\"/>"
            "</presetbrowser>"
            "<search-result-dialog title=\"SearchResultDialog\" x=\"0\" y=\"0\" w=\"600\" h=\"350\">" +
            zones + "</search-result-dialog></components></gui>";
        std::filesystem::create_directories(folder + "/res/gui_xml");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before BuildUI reads it.
        std::ofstream(folder + "/res/gui_xml/main.xml") << gui;
        builder = std::make_unique<DeclarativeUI::Test::TestBuilder>(&manager, &midi, &root, 0);
        if (!builder->BuildUI(folder + "/res/gui_xml/main.xml"))
            throw std::runtime_error("the page was not built: " + builder->GetLastError());
        page = dynamic_cast<PresetBrowser*>(builder->FindComponent("Browser"));
        dialog = dynamic_cast<SearchResultDialog*>(builder->FindComponent("SearchResultDialog"));
        // Comes after the build so that the page exists when the results arrive;
        // BM_BrowserShowResults relies on the full list being loaded here.
        browser->RefreshPresetList(true, true);
    }
    ~PageFixture()
    {
        // The order matters: the views borrow the controller, so they go first, then the builder,
        // then the controller, and last the folder that holds its database.
        root.DeleteAllNamedChildren();
        builder.reset();
        manager.SetPresetBrowserController(nullptr);
        Corvane::Resources::GetInstance().SetResourcesFolder("");
        if (savedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
        // The error_code overload reports a failure without throwing, which a destructor must not
        // do.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string folder;
    std::string savedHome;
    // The manager, the MIDI config and the root are declared before the builder that gets pointers
    // to them, so they outlive it.
    DeclarativeUI::Test::TestPresetManager manager;
    DeclarativeUI::Test::FakeMidiConfig midi;
    DeclarativeUI::SmartComponent root{"root"};
    std::unique_ptr<DeclarativeUI::Test::TestBuilder> builder;
    // These three are borrowed: the controller belongs to the manager, the page and the dialog to
    // the component tree.
    PresetBrowserController* browser = nullptr;
    PresetBrowser* page = nullptr;
    SearchResultDialog* dialog = nullptr;
};

void BM_BrowserShowResults(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    PageFixture fixture;
    // A short result list would give a flattering time, so the run is reported as an error before
    // the loop starts.
    if (fixture.browser->Model().results.size() != static_cast<std::size_t>(kPresets))
    {
        state.SkipWithError(("the fixture has " + std::to_string(fixture.browser->Model().results.size()) +
                             " results")
                                .c_str());
        return;
    }
    for (auto _ : state)
    {
        fixture.page->ShowResults();
        fixture.page->ReselectLoadedPreset();
        // Makes the compiler treat memory as read and written here, so the work's stores are not
        // dropped as unused.
        benchmark::ClobberMemory();
    }
    // Confirms that the reselection really found "Preset 19997"; a search that fails would not be
    // the work this is meant to time.
    if (fixture.browser->Model().currentIndex < 0)
        state.SkipWithError("the loaded preset's row was not found");
}
BENCHMARK(BM_BrowserShowResults)->Unit(benchmark::kMillisecond);

void BM_SearchResults(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    PageFixture fixture;
    for (auto _ : state)
    {
        // 0, 40 and 600 match the search bar's left edge, bottom edge and width in the fixture's
        // GUI.
        fixture.dialog->Search("bas", 0, 40, 600);
        benchmark::ClobberMemory();
    }
    if (fixture.dialog->GetResults().empty())
        state.SkipWithError("nothing found");
    // Reports how many items one search yields, as the layout cost depends on it.
    state.counters["items"] = static_cast<double>(fixture.dialog->GetResults().size());
}
BENCHMARK(BM_SearchResults)->Unit(benchmark::kMillisecond);
} // namespace

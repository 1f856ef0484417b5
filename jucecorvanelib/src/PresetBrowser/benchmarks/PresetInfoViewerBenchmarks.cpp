// The information panel's display of 500 selected rows of a 20,000-preset
// database: the rows merged, their characteristics read and the three
// characteristic sets and the combined view filled.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"

#include "PresetFixture.h"

#include "basictools/resources/Resources.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>

namespace
{
using namespace Corvane::JuceCorvaneLib;

// Times PresetInfoViewer::UpdateInfo on a large selection. PanelFixture does the untimed work: it
// fills a temporary database through SQL, lets a PresetBrowserController load it, builds a page
// from generated markup and selects the first 500 rows. The manager owns the controller, while the
// page's components sit under the fixture's root, so set-up creates the controller first and
// teardown removes the components first. After the loop the benchmark checks that the panel really
// merged 500 presets.
constexpr int kPresets = 20000;
constexpr int kSelected = 500;
// The link queries below write this number out as `% 40`, so both must change together. Key 10
// gets Trait 10 and Trait (10 * 7 + 3) % 40 = 33. The two picks never coincide: they differ by 6 *
// key + 3, which is odd and so no multiple of 40.
constexpr int kCharacteristics = 40;
// The controller's clock returns this value, and the DBUpdate row and the presets' save time carry
// it too, so the database looks zero seconds old at any date.
constexpr std::int64_t kNow = 1700000000;

const char* const kTypes[] = {"Bass", "Keys", "Lead", "Pad", "Pluck"};
const char* const kSets[] = {"Styles", "Genres", "Characteristics"};

/** The product's manager leaves the characteristic sets to the panel. */
class SetsManager : public DeclarativeUI::Test::TestPresetManager
{
public:
    bool HandlesCharacteristicSets() const override { return false; }
};

/** The fixture's preset row, without reading its key back (a scan by
    name per row would dominate the set-up). */
void AddPreset(Database& db, const Corvane::Test::FixturePreset& preset)
{
    // The reference rows come first because the preset insert finds their keys by name. OR IGNORE
    // keeps the existing row when a later preset repeats a name.
    db.execute("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)", {preset.pack, preset.factory});
    db.execute("INSERT OR IGNORE INTO Sound_Designers (name) VALUES (?)", {preset.designer});
    db.execute("INSERT OR IGNORE INTO Types_V2 (name) VALUES (?)", {preset.type});
    db.execute("INSERT OR IGNORE INTO Subtypes_V2 (name, type_key) VALUES (?, (SELECT key_id FROM Types_V2 WHERE "
               "name = ?))",
               {preset.subtype, preset.type});
    // Type is bound twice: once for its own key and once to pick the subtype, since "Sub" and
    // "Warm" exist under all five types. The pack likewise needs both name and factory flag. The
    // list of values must follow the order of the question marks.
    db.execute("INSERT INTO Preset_Id (name, type_v2, subtype_v2, instrument_key, sound_designer, pack, comment, "
               "file_path, time_last_save, favorite, mode, hide_in_browser, instrument_version) VALUES (?, (SELECT "
               "key_id FROM Types_V2 WHERE name = ?), (SELECT s.key_id FROM Subtypes_V2 s JOIN Types_V2 t ON "
               "t.key_id = s.type_key WHERE s.name = ? AND t.name = ?), ?, (SELECT key_id FROM Sound_Designers WHERE "
               "name = ?), (SELECT key_id FROM Packs WHERE name = ? AND factory = ?), '', ?, '1700000000', 0, ?, 0, ?)",
               {preset.name, preset.type, preset.subtype, preset.type, preset.instrument, preset.designer, preset.pack,
                preset.factory, preset.filePath, preset.mode, preset.version});
}

/** 20,000 preset rows in 40 banks, each linked to two of 40
    characteristics of the three sets; the browser page and the panel built
    from a GUI file; all removed at exit. */
struct PanelFixture
{
    PanelFixture()
    {
        folder = (std::filesystem::temp_directory_path() / "infopanel-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        std::filesystem::create_directories(folder + "/res/fonts");
        // The copy takes the file name the result list uses for its icon font.
        std::filesystem::copy_file(TRELLION_TEST_FONT, folder + "/res/fonts/" + PresetsResultList::kIconFontFile);
        Corvane::Resources::GetInstance().SetResourcesFolder(folder + "/res/");
        const char* home = std::getenv("XDG_DATA_HOME");
        // An unset variable and an empty one are both kept as an empty string; the destructor
        // unsets the variable in either case.
        savedHome = home != nullptr ? home : "";
        // Set before the controller is created, so a lookup of the data folder from here on leads
        // into the temporary folder and not to the user's own presets.
        setenv("XDG_DATA_HOME", (folder + "/home").c_str(), 1);

        PresetBrowserServices services;
        services.clock = [] { return kNow; };
        auto owned = std::make_unique<PresetBrowserController>(folder + "/db.db3", &manager,
                                                               std::vector<std::string>{"Trellion 3"},
                                                               std::move(services));
        // Keeps a plain pointer, as ownership moves to the manager further down.
        browser = owned.get();
        Database& db = browser->Model().GetDatabase();
        Corvane::Test::AddFixtureInstruments(db);
        {
            // One transaction around the whole filling; without it SQLite would commit each of the
            // many thousand inserts on its own.
            ScopedTransaction transaction(db);
            for (const char* set : kSets)
                db.execute("INSERT OR IGNORE INTO Characteristics_Types (name) VALUES (?)", {std::string(set)});
            // The sets take turns: Trait 0 is a style, 1 a genre, 2 a characteristic, 3 a style
            // again. Styles end up with 14 traits, the other two sets with 13 each.
            for (int c = 0; c < kCharacteristics; ++c)
                db.execute("INSERT OR IGNORE INTO Characteristics (name, type_key) VALUES (?, (SELECT key_id FROM "
                           "Characteristics_Types WHERE name = ?))",
                           {"Trait " + std::to_string(c), std::string(kSets[c % 3])});
            for (int i = 0; i < kPresets; ++i)
            {
                const std::string name = "Preset " + std::to_string(i);
                // As 40 is a multiple of 5 and of 2, the rows of a bank share type and subtype:
                // presets 7, 47 and 87 are all in Bank 7 with Lead and Warm. Each bank gets 500
                // rows.
                const std::string pack = "Bank " + std::to_string(i % 40);
                Corvane::Test::FixturePreset row(name, browser->Model().GetDataRoot().generic_string() +
                                                           "/Trellion 3/User/" + pack + "/" + name);
                row.pack = pack;
                row.type = kTypes[i % 5];
                row.subtype = i % 2 == 0 ? "Sub" : "Warm";
                row.factory = false;
                AddPreset(db, row);
            }
            // Each preset gets two of the characteristics.
            for (const char* pick : {"pi.key_id % 40", "(pi.key_id * 7 + 3) % 40"})
                db.execute(std::string("INSERT OR IGNORE INTO Preset_Characteristics (preset_key, "
                                       "characteristic_key) SELECT pi.key_id, c.key_id FROM Preset_Id pi JOIN "
                                       "Characteristics c ON c.name = 'Trait ' || (") +
                           pick + ")");
            transaction.Commit();
        }
        // Written before Init and CheckDatabasePopulated, so both run with the status row in
        // place.
        db.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                   {std::string("DBUpdate"), std::string("0"), std::to_string(kNow)});
        browser->Init(true);
        browser->CheckDatabasePopulated();
        // `owned` is empty after this; `browser` stays valid until the destructor resets the
        // manager's controller.
        manager.SetPresetBrowserController(std::move(owned));

        // The browser's element types must be registered before BuildUI meets them in the markup.
        RegisterBrowserViews();
        root.setSize(1400, 800);
        const auto box = [](const std::string& title) {
            return "<textbox title=\"" + title + "\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" editable=\"1\"/>";
        };
        // The nested editor and button derive their titles from the outer one, as in "Preset Type
        // Selector text", and split its 200 pixels into 180 and 20.
        const auto combobox = [](const std::string& title, const std::string& type) {
            return "<browsercombobox title=\"" + title + "\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" item-type=\"" + type +
                   "\"><textbox title=\"" + title + " text\" x=\"0\" y=\"0\" w=\"180\" h=\"20\" editable=\"1\"/>"
                   "<button title=\"" + title + " button\" x=\"180\" y=\"0\" w=\"20\" h=\"20\"/></browsercombobox>";
        };
        // The three set views stand outside the preset-viewer element and share one rectangle;
        // they are told apart by title, such as "Characteristics Set Genres".
        std::string sets;
        for (const char* set : kSets)
            sets += std::string("<smartfilledcomponent title=\"Characteristics Set ") + set +
                    "\" x=\"1000\" y=\"400\" w=\"400\" h=\"200\" item-h=\"30\"/>";
        const std::string gui =
            "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"1400\" h=\"800\">"
            "<presetbrowser title=\"Browser\" x=\"0\" y=\"0\" w=\"1000\" h=\"800\">"
            "<presetbrowserresultlist title=\"PRL Body\" check-bounds=\"0\" x=\"0\" y=\"40\" w=\"1000\" h=\"600\" "
            "font=\"DejaVu Sans\" title-color=\"ff000001\" header-color=\"ff000002\" bar-color=\"ff000003\" "
            "fontsize-title=\"14\" fontsize=\"12\" scrollbar-width=\"8\" row-height=\"30\" padding-x=\"0.05\" "
            "bg-hover-color=\"ff00ff00\" bg-active-color=\"ff0000ff\" text-hover-color=\"ffffff00\" "
            "text-active-color=\"ffffffff\" text-color-grey=\"ff808080\" text-color=\"ffeeeeee\"/>"
            "<smartfilledcomponent title=\"List Packs Filter\" x=\"0\" y=\"650\" w=\"1000\" h=\"40\" item-h=\"30\"/>"
            "<smartfilledcomponent title=\"List Types Filter\" x=\"0\" y=\"700\" w=\"1000\" h=\"40\" item-h=\"30\"/>"
            "</presetbrowser>"
            "<preset-viewer title=\"Info\" x=\"1000\" y=\"0\" w=\"400\" h=\"400\">"
            "<smartfilledcomponent title=\"preset_viewer_characteristics\" x=\"0\" y=\"200\" w=\"400\" h=\"200\" "
            "item-h=\"30\"/>" +
            box("Preset Name Editor") + box("Preset Sound Designer Editor") + box("Preset Artist Editor") +
            box("Preset Comments Editor") + combobox("Preset Type Selector", "Types") +
            combobox("Preset Pack Selector", "Packs") + "</preset-viewer>" + sets + "</components></gui>";
        std::filesystem::create_directories(folder + "/res/gui_xml");
        // The temporary stream closes at the end of this statement, so the file is complete when
        // BuildUI reads it.
        std::ofstream(folder + "/res/gui_xml/main.xml") << gui;
        builder = std::make_unique<DeclarativeUI::Test::TestBuilder>(&manager, &midi, &root, 0);
        if (!builder->BuildUI(folder + "/res/gui_xml/main.xml"))
            throw std::runtime_error("the page was not built: " + builder->GetLastError());
        // The cast yields null both for a missing title and for a component of another type; the
        // check below catches either.
        list = dynamic_cast<PresetBrowserResultList*>(builder->FindComponent("PRL Body"));
        panel = dynamic_cast<PresetInfoViewer*>(builder->FindComponent("Info"));
        if (list == nullptr || panel == nullptr)
            throw std::runtime_error("the list or the panel is missing");
        // The list must hold its rows before the selection of indices 0 to 499 is made.
        browser->RefreshPresetList(true, true);
        std::vector<int> rows(kSelected);
        std::iota(rows.begin(), rows.end(), 0);
        list->SetSelection(rows, false);
    }
    ~PanelFixture()
    {
        // Components go before the builder and the controller, so nothing on the page outlives the
        // browser it was built with. The folder goes last, after the database's owner has been
        // released.
        root.DeleteAllNamedChildren();
        builder.reset();
        manager.SetPresetBrowserController(nullptr);
        Corvane::Resources::GetInstance().SetResourcesFolder("");
        if (savedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string folder;
    std::string savedHome;
    // Declared ahead of root and builder, and so destroyed after them.
    SetsManager manager;
    DeclarativeUI::Test::FakeMidiConfig midi;
    DeclarativeUI::SmartComponent root{"root"};
    std::unique_ptr<DeclarativeUI::Test::TestBuilder> builder;
    // These three do not own: the manager holds the controller, and the component tree holds the
    // list and the panel.
    PresetBrowserController* browser = nullptr;
    PresetBrowserResultList* list = nullptr;
    PresetInfoViewer* panel = nullptr;
};

void BM_InfoPanelUpdate(benchmark::State& state)
{
    // Declared before the fixture, so JUCE is still running while the fixture's components are
    // destroyed.
    const juce::ScopedJuceInitialiser_GUI gui;
    PanelFixture fixture;
    for (auto _ : state)
    {
        fixture.panel->UpdateInfo();
        benchmark::ClobberMemory();
    }
    // Without this check a panel that merged too few rows would report a time that looks fast.
    const PresetInfo& info = fixture.panel->GetSelection().GetInfo();
    if (info.keys.size() != static_cast<std::size_t>(kSelected))
        state.SkipWithError(("the panel shows " + std::to_string(info.keys.size()) + " presets").c_str());
    state.counters["shown"] = static_cast<double>(fixture.panel->GetCharacteristicsView()->GetShownCount());
}
BENCHMARK(BM_InfoPanelUpdate)->Unit(benchmark::kMillisecond);
} // namespace

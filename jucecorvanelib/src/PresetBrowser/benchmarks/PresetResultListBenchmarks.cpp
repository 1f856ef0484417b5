// The preset result list: a paint of the 30 rows its viewport shows, with
// like and featured icons, for 2,000 and 20,000 rows (only visible rows are
// drawn), and the loaded preset's row found with marking on among 20,000
// result rows (one query and one pass).

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "PresetFixture.h"

#include "basictools/resources/Resources.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
using namespace Corvane::JuceCorvaneLib;

// Times two operations of the result list: painting its visible part and finding the loaded
// preset's row. The paint benchmark fills PaintFixture's rows directly, without controller or
// database, and draws into an image of the viewport's size. The row search instead uses a real
// controller and database with one stored preset, placed at the end of a generated result list.
// Both set everything up before their loops and take their look from Attributes.
constexpr int kWidth = 1000;
constexpr int kRowHeight = 30;
constexpr int kVisibleRows = 30;

ResultListAttributes Attributes()
{
    ResultListAttributes a;
    a.font = "DejaVu Sans";
    a.fontSize = 13.0f;
    a.rowHeight = static_cast<float>(kRowHeight);
    a.paddingX = 0.05f;
    a.bgHoverColour = juce::Colour(0xFF303030u);
    a.bgActiveColour = juce::Colour(0xFF2050A0u);
    a.textHoverColour = juce::Colours::white;
    a.textActiveColour = juce::Colours::white;
    a.textGreyColour = juce::Colours::grey;
    return a;
}

/** The list inside a zoomable viewport showing 30 rows, scrolled to the middle. */
struct PaintFixture
{
    explicit PaintFixture(int rows)
    {
        zoomable = std::make_unique<ZoomableComponent>("Z", "L", false, false, false, false);
        zoomable->setSize(kWidth, kRowHeight * kVisibleRows);
        // The controller gets neither browser nor model, since the rows are put into the list by
        // hand. The list itself is handed to the zoomable below, and the fixture keeps only a
        // plain pointer.
        auto* owned = new PresetsResultList("L", std::make_unique<PresetsResultListController>(nullptr, nullptr),
                                            Attributes(), PresetsResultList::kThreeColumns, "");
        owned->setSize(kWidth, kRowHeight);
        owned->SetDeclaredBounds({0, 0, kWidth, kRowHeight});
        owned->GetCurrentDrawable().SetBackgroundColour(juce::Colour(0xFF101010u));
        owned->GetCurrentDrawable().SetTextColour(juce::Colours::lightgrey);
        zoomable->AddNamedChild(owned);
        zoomable->UpdateAfterChildrenLoading();
        list = owned;
        list->UpdateAfterChildrenLoading();
        list->InitAfterAllGUILoaded();
        std::vector<SBrowserRow>& records = list->GetRows();
        records.clear();
        // In any 30 consecutive rows, 10 have the fifth field set, 6 the sixth and 2 both, so
        // scrolling does not change how many icons are drawn.
        for (int i = 0; i < rows; ++i)
            records.push_back({"Preset number " + std::to_string(i), "Pad", "Designer " + std::to_string(i % 300),
                               false, i % 3 == 0, i % 5 == 0});
        // The list must learn of its new rows and take its full height before the scroll below,
        // because a JUCE viewport limits the position to its content.
        list->OnRowsChanged();
        list->UpdateChildrenBounds();
        list->SetSelection({rows / 2}, false);
        // With 20,000 rows this is 10,000 * 30 = 300,000 pixels; the selected row then stands at
        // the top of the view and is painted as active.
        zoomable->GetViewport().setViewPosition(0, (rows / 2) * kRowHeight);
    }
    std::unique_ptr<ZoomableComponent> zoomable;
    PresetsResultList* list = nullptr;
};

/** A resources folder whose icon font is the test font, removed at exit. */
struct IconFontFolder
{
    // Must exist before a list is painted and outlive it, so the benchmark declares it ahead of
    // the PaintFixture.
    IconFontFolder()
    {
        folder = (std::filesystem::temp_directory_path() / "presetlist-fonts-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        std::filesystem::create_directories(folder + "/fonts");
        std::filesystem::copy_file(TRELLION_TEST_FONT, folder + "/fonts/" + PresetsResultList::kIconFontFile);
        Corvane::Resources::GetInstance().SetResourcesFolder(folder + "/");
    }
    ~IconFontFolder()
    {
        Corvane::Resources::GetInstance().SetResourcesFolder("");
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::string folder;
};

void BM_PresetListPaint(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const IconFontFolder fonts;
    PaintFixture fixture(static_cast<int>(state.range(0)));
    const juce::Rectangle<int> area = fixture.zoomable->GetViewport().getViewArea();
    juce::Image image(juce::Image::ARGB, kWidth, kRowHeight * kVisibleRows, true);
    for (auto _ : state)
    {
        // A new Graphics per iteration, because origin and clip add up: on a reused one the second
        // setOrigin would shift the drawing out of the image.
        juce::Graphics g(image);
        // Moves the view's top left corner to the image's origin, so a row at y = 300,000 is drawn
        // at 0.
        g.setOrigin(-area.getPosition());
        g.reduceClipRegion(area);
        fixture.list->Draw(g);
        benchmark::ClobberMemory();
    }
    state.counters["visible_rows"] =
        static_cast<double>(fixture.list->GetLastVisibleRow() - fixture.list->GetFirstVisibleRow());
}
BENCHMARK(BM_PresetListPaint)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

/** A manager that marks the loaded preset's row. */
class MarkingManager : public IPresetManager
{
public:
    MarkingManager() : IPresetManager(nullptr) {}
    bool IsCurrentRowMarkingEnabled() const override { return true; }
    std::string GetCurrentPresetPath() const override { return path; }
    // Filled in by the benchmark once the controller exists; GetCurrentPresetPath returns whatever
    // it holds at the call.
    std::string path;
};

void BM_CurrentPresetRow(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    std::string folder = (std::filesystem::temp_directory_path() / "presetlist-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    {
        // The inner block destroys list, browser and manager, in that order, before the folder
        // with the database is removed.
        MarkingManager manager;
        PresetBrowserController browser(folder + "/db.db3", &manager, {"Trellion 3"});
        Corvane::Test::AddFixtureInstruments(browser.Model().GetDatabase());
        // Only a database row is made for this path; no preset file is written.
        manager.path = folder + "/Trellion 3/User/B/Loaded";
        const std::int64_t key =
            Corvane::Test::AddFixturePreset(browser.Model().GetDatabase(), Corvane::Test::FixturePreset("Loaded", manager.path));
        std::vector<PresetListEntry>& results = browser.Model().results;
        results.assign(20000, PresetListEntry());
        // Keys 100,000 to 119,999 stand for other presets, apart from the key of the one stored
        // row.
        for (std::size_t i = 0; i < results.size(); ++i)
            results[i].keyId = static_cast<std::int32_t>(100000 + i);
        // The match sits in the last place, so a search from the front has to pass the other
        // 19,999 entries.
        results.back().keyId = static_cast<std::int32_t>(key);
        PresetBrowserResultList list("L", std::make_unique<PresetsResultListController>(&browser, &browser.Model()),
                                     Attributes(), PresetsResultList::kThreeColumns, "");
        list.SetCurrentRowMarking(true);
        int row = -1;
        for (auto _ : state)
        {
            row = list.GetCurrentPresetRow();
            benchmark::DoNotOptimize(row);
        }
        // Confirms that the timed call found index 19,999; a search that gave up early would
        // otherwise look fast.
        if (row != 19999)
            state.SkipWithError("the loaded row was not found");
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_CurrentPresetRow)->Unit(benchmark::kMicrosecond);
} // namespace

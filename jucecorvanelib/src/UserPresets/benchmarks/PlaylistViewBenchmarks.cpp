// The playlist editor remade from 50 songs of 20 entries (1,050 rows) with
// its layout, and the live panel refreshed over 50 songs of 20 presets.
#include "jucecorvanelib/src/UserPresets/PlaylistComponent.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLivePanel.h"

#include "PresetLibraryFixture.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace Corvane::JuceCorvaneLib;
using Benchmark::Library;

namespace
{
// One row per song and one per preset: 50 + 50 * 20 = 1,050.
constexpr int kSongs = 50;
constexpr int kPresetsPerSong = 20;

/** The rows of a playlist of kSongs songs; the files need not exist. */
void FillRows(IPlaylistController& controller)
{
    // Both lists are emptied first, so a repeated call replaces the rows instead of adding to
    // them.
    controller.songs.clear();
    controller.entries.clear();
    for (int s = 0; s < kSongs; ++s)
    {
        PlaylistSongInfo song;
        song.idx = s;
        song.name = "Song " + std::to_string(s + 1);
        for (int p = 0; p < kPresetsPerSong; ++p)
        {
            PlaylistPresetInfo preset;
            preset.idx = p;
            preset.songIdx = s;
            preset.songName = song.name;
            preset.presetName = "Preset " + std::to_string(p + 1);
            preset.filePath = "/playlists/Live/" + song.name + "/" + preset.presetName + ".trpreset";
            // The dash keeps the ids distinct: song 1, preset 12 gives "1-12" and song 11, preset
            // 2 gives "11-2".
            preset.uuid = std::to_string(s) + "-" + std::to_string(p);
            preset.type = "Pad";
            song.presets.push_back(preset);
        }
        PlaylistEntry songRow;
        songRow.isSong = true;
        // Copied only now, after the loop above, so that the song row carries its presets as well.
        songRow.song = song;
        controller.entries.push_back(songRow);
        // The preset rows follow their song's row directly, which gives the list its order.
        for (const PlaylistPresetInfo& preset : song.presets)
        {
            PlaylistEntry row;
            row.preset = preset;
            controller.entries.push_back(row);
        }
        // Moved last: the row copy and the loop above still read the song.
        controller.songs.push_back(std::move(song));
    }
}

void BM_PlaylistEditorRebuild(benchmark::State& state)
{
    // Static, so the toolkit starts at the first call and stays up when the benchmark library
    // calls the function again.
    static juce::ScopedJuceInitialiser_GUI gui;
    Library& library = Library::Get();
    PlaylistController controller(library.Browser().model, nullptr, library.Browser(), true);
    // The rows are in place before the view is made, and the controller is declared before the
    // view that points to it, so it outlives it.
    FillRows(controller);
    PlaylistComponent view("PC", &controller);
    view.setSize(400, 300);
    for (auto _ : state)
        view.RebuildItems();
    state.counters["rows"] = static_cast<double>(view.GetItemCount());
}
BENCHMARK(BM_PlaylistEditorRebuild)->Unit(benchmark::kMillisecond);

// Builds a small GUI from a file in a temporary folder, with a real playlist controller behind it,
// and times only the panel's refresh. Environment, resources folder and files are put back or
// removed at the end.
void BM_LivePanelRefresh(benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI gui;
    // mkdtemp needs the six trailing X characters and replaces them in place. On failure the
    // function returns before the environment has been changed.
    std::string folder = (std::filesystem::temp_directory_path() / "livepanel-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
    {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const char* home = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may not survive the setenv below. An unset variable
    // is held as an empty string.
    const std::string savedHome = home != nullptr ? home : "";
    // Changed before the browser controller is created, so whatever looks up the data home from
    // then on lands in the temporary folder.
    setenv("XDG_DATA_HOME", (folder + "/home").c_str(), 1);
    Corvane::Resources::GetInstance().SetResourcesFolder(folder + "/res/");
    {
        DeclarativeUI::Test::TestPresetManager manager;
        DeclarativeUI::Test::FakeMidiConfig midi;
        PresetBrowserServices services;
        services.makePlaylistController = [](PresetBrowserController& owner) {
            return std::make_unique<PlaylistController>(owner.Model(), owner.GetPresetManager(), owner, true);
        };
        auto owned = std::make_unique<PresetBrowserController>(folder + "/db.db3", &manager,
                                                               std::vector<std::string>{"Trellion 3"},
                                                               std::move(services));
        // Another instance has just populated: Init fills nothing.
        owned->Model().GetDatabase().execute(
            "INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
            {std::string("DBUpdate"), std::string("0"), std::to_string(std::time(nullptr))});
        owned->Init(true);
        // Taken before the ownership passes to the manager. Moving the unique_ptr doesn't move the
        // controller, so the pointer stays valid while the manager holds it.
        auto* controller = dynamic_cast<IPlaylistController*>(owned->GetPlaylistController());
        manager.SetPresetBrowserController(std::move(owned));
        RegisterBrowserViews();
        std::filesystem::create_directories(folder + "/res/gui_xml");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before BuildUI reads it.
        std::ofstream(folder + "/res/gui_xml/main.xml")
            << "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"400\" h=\"600\">"
               "<zoomablecomponent title=\"Playlist Live Viewport\" x=\"0\" y=\"0\" w=\"200\" h=\"300\" "
               "attached_comp=\"LP\"><liveplaylistpanel title=\"LP\" x=\"0\" y=\"0\" w=\"200\" h=\"100\"/>"
               "</zoomablecomponent><zoomablecomponent title=\"Playlist Content Viewport\" x=\"200\" y=\"0\" "
               "w=\"200\" h=\"300\" attached_comp=\"Live Playlist Component\"><liveplaylistcomponent "
               "title=\"Live Playlist Component\" x=\"0\" y=\"0\" w=\"200\" h=\"100\"/></zoomablecomponent>"
               "<button title=\"Stage Choose Playlist Menu Button\" x=\"0\" y=\"320\" w=\"100\" h=\"30\"/>"
               "</components></gui>";
        DeclarativeUI::SmartComponent root("root");
        root.setSize(400, 600);
        auto builder = std::make_unique<DeclarativeUI::Test::TestBuilder>(&manager, &midi, &root, 0);
        // Null when the build fails, when no component has that name or when it is of another
        // type; all three end in the error below.
        auto* panel = builder->BuildUI(folder + "/res/gui_xml/main.xml")
                          ? dynamic_cast<PlaylistLivePanel*>(builder->FindComponent("LP"))
                          : nullptr;
        if (controller != nullptr && panel != nullptr)
        {
            // Filled after the build, so that the refresh works on these 50 songs whatever the
            // controller held before.
            FillRows(*controller);
            for (auto _ : state)
                panel->Refresh();
            state.counters["songs"] = static_cast<double>(panel->GetSongButtonCount());
        }
        else
            state.SkipWithError(("the panel was not built: " + builder->GetLastError()).c_str());
        // The components go first, while the builder and the manager still exist, then the
        // builder, and last the browser controller the manager owns.
        root.DeleteAllNamedChildren();
        builder.reset();
        manager.SetPresetBrowserController(nullptr);
    }
    Corvane::Resources::GetInstance().SetResourcesFolder("");
    // An empty saved value means the variable is removed rather than set to nothing.
    if (savedHome.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
    // Comes after the inner block, so the objects that use these files are destroyed before the
    // folder is deleted.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LivePanelRefresh)->Unit(benchmark::kMillisecond);

} // namespace

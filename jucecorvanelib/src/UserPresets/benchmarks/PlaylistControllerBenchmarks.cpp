// The playlist controller over the 20,000-preset library: re-reading a
// playlist of 50 songs of 20 entries (every edit does), and creating a
// playlist from 20 browser presets (their copies and rows).
#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "PresetLibraryFixture.h"

#include <benchmark/benchmark.h>

using namespace Corvane::JuceCorvaneLib;
using Benchmark::Library;

namespace
{
constexpr int kSongs = 50;
constexpr int kEntriesPerSong = 20;
constexpr int kBrowserPresets = 20;

void BM_RebuildEntries50x20(benchmark::State& state)
{
    Library& library = Library::Get();
    PlaylistController controller(library.Browser().model, nullptr, library.Browser(), true);
    {
        PlaylistFile playlist("Rebuild", "Trellion 3", library.Browser());
        for (int song = 0; song < kSongs && playlist.data.songs.size() < static_cast<std::size_t>(kSongs); ++song)
        {
            JsonData::Song* added = playlist.AddSong("Song " + std::to_string(song + 1), -1);
            for (int entry = 0; entry < kEntriesPerSong; ++entry)
                playlist.AddPresetToSong(library.Files()[static_cast<std::size_t>(song * kEntriesPerSong + entry)],
                                         *added, -1);
        }
        if (!playlist.Save(true))
            state.SkipWithError("the playlist could not be saved");
    }
    controller.currentPlaylist = "Rebuild";
    for (auto _ : state)
        controller.RebuildEntries();
    state.counters["rows"] = static_cast<double>(controller.entries.size());
}
BENCHMARK(BM_RebuildEntries50x20)->Unit(benchmark::kMillisecond);

void BM_CreatePlaylist20(benchmark::State& state)
{
    Library& library = Library::Get();
    PlaylistController controller(library.Browser().model, nullptr, library.Browser(), true);
    IPlaylistController::BrowserPresetList presets;
    for (int i = 0; i < kBrowserPresets; ++i)
        presets.emplace_back(PresetData(), library.Files()[static_cast<std::size_t>(i * 997)]);
    int created = 0;
    for (auto _ : state)
    {
        std::string name = "Created";
        std::string error;
        if (!controller.CreatePlaylist(name, error, true, presets))
            state.SkipWithError(error.c_str());
        state.PauseTiming();
        controller.DeletePlaylist(name);
        ++created;
        state.ResumeTiming();
    }
    state.counters["created"] = created;
}
BENCHMARK(BM_CreatePlaylist20)->Unit(benchmark::kMillisecond);
} // namespace

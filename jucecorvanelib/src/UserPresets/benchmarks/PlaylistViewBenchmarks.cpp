// The playlist editor remade from 50 songs of 20 entries (1,050 rows) with
// its layout.
#include "jucecorvanelib/src/UserPresets/PlaylistComponent.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "PresetLibraryFixture.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

using namespace Corvane::JuceCorvaneLib;
using Benchmark::Library;

namespace
{
constexpr int kSongs = 50;
constexpr int kPresetsPerSong = 20;

/** The rows of a playlist of kSongs songs; the files need not exist. */
void FillRows(IPlaylistController& controller)
{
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
            preset.uuid = std::to_string(s) + "-" + std::to_string(p);
            preset.type = "Pad";
            song.presets.push_back(preset);
        }
        PlaylistEntry songRow;
        songRow.isSong = true;
        songRow.song = song;
        controller.entries.push_back(songRow);
        for (const PlaylistPresetInfo& preset : song.presets)
        {
            PlaylistEntry row;
            row.preset = preset;
            controller.entries.push_back(row);
        }
        controller.songs.push_back(std::move(song));
    }
}

void BM_PlaylistEditorRebuild(benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI gui;
    Library& library = Library::Get();
    PlaylistController controller(library.Browser().model, nullptr, library.Browser(), true);
    FillRows(controller);
    PlaylistComponent view("PC", &controller);
    view.setSize(400, 300);
    for (auto _ : state)
        view.RebuildItems();
    state.counters["rows"] = static_cast<double>(view.GetItemCount());
}
BENCHMARK(BM_PlaylistEditorRebuild)->Unit(benchmark::kMillisecond);

} // namespace

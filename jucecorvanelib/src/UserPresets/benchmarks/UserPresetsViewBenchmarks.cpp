// The browser's user views over the 20,000-preset library: the playlists
// menu remade from 500 playlists with its layout, and 1,000 presets
// dropped on one tag (its file and its rows).
#include "jucecorvanelib/src/Json/TagFile.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistsMenu.h"

#include "PresetLibraryFixture.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

using namespace Corvane::JuceCorvaneLib;
using Benchmark::Library;

namespace
{
constexpr int kPlaylists = 500;
constexpr int kDroppedPresets = 1000;

void BM_PlaylistsMenuRebuild(benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI gui;
    Library& library = Library::Get();
    PlaylistController controller(library.Browser().model, nullptr, library.Browser(), true);
    controller.ReadPlaylists();
    for (int i = static_cast<int>(controller.playlists.size()); i < kPlaylists; ++i)
    {
        std::string name = "List " + std::to_string(i);
        std::string error;
        if (!controller.CreatePlaylist(name, error, false, {}))
        {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    PlaylistsMenu menu("Playlists", nullptr, &controller);
    menu.setSize(300, 100);
    for (auto _ : state)
        menu.Rebuild(true);
    state.counters["rows"] = static_cast<double>(menu.GetItemCount());
    controller.SetPlaylistsMenu(nullptr);
}
BENCHMARK(BM_PlaylistsMenuRebuild)->Unit(benchmark::kMillisecond);

// What a drop on a tag row does: every preset added to the tag, then the
// rows and the file saved together.
void BM_TagDrop(benchmark::State& state)
{
    Library& library = Library::Get();
    std::filesystem::create_directories(GetTagFolder(library.Browser().model));
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            TagFile cleared("Blue", library.Browser());
            cleared.data.presets.clear();
            cleared.Save(true);
        }
        state.ResumeTiming();
        TagFile tag("Blue", library.Browser());
        for (int i = 0; i < kDroppedPresets; ++i)
            tag.AddPreset(library.Files()[static_cast<std::size_t>(i * 17)]);
        if (!tag.Save(true))
            state.SkipWithError("the tag could not be saved");
    }
}
BENCHMARK(BM_TagDrop)->Unit(benchmark::kMillisecond);

} // namespace

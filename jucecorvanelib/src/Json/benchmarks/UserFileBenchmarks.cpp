// Tag and playlist files over a library of 20,000 real preset files (40
// packs of 500) with their Preset_Id rows, built once per run in a
// temporary folder: the mirror of a 5,000-entry tag, the start-up pass over
// seven tags holding all 20,000 presets, and saving a playlist of 50 songs
// of 20 entries.
#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Json/TagFile.h"

#include "PresetLibraryFixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Corvane::JuceCorvaneLib;
using Benchmark::Library;

namespace
{
constexpr int kTagEntries = 5000;
constexpr int kSongs = 50;
// File index is song * 20 + entry, so 50 songs take files 0 to 999, each once. The product of both
// constants must stay within the library's file count.
constexpr int kEntriesPerSong = 20;

void BM_TagUpdateDatabase5000(benchmark::State& state)
{
    Library& library = Library::Get();
    TagFile red("Red", library.Browser());
    // Drops whatever the constructor put into the tag, so that the timed mirror covers just the
    // entries added below.
    red.data.presets.clear();
    for (int i = 0; i < kTagEntries; ++i)
        red.AddPreset(library.Files()[static_cast<std::size_t>(i)]);
    for (auto _ : state)
    {
        if (!red.UpdateDatabase())
            state.SkipWithError("UpdateDatabase failed");
    }
    // The results of AddPreset are not checked, so the real count is reported: a value below 5,000
    // means less work was timed than the name says.
    state.counters["entries"] = static_cast<double>(red.data.presets.size());
}
BENCHMARK(BM_TagUpdateDatabase5000)->Unit(benchmark::kMillisecond);

void BM_InitTagFiles20000(benchmark::State& state)
{
    Library& library = Library::Get();
    InitTagFiles(library.Browser());
    // The 20,000 presets spread over the seven tags.
    std::vector<std::unique_ptr<TagFile>> tags;
    for (const char* name : {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"})
    {
        tags.push_back(std::make_unique<TagFile>(name, library.Browser()));
        tags.back()->data.presets.clear();
    }
    // Preset i goes to tag i % 7: 0, 7 and 14 land in Red. 20,000 presets give Red 2,858 entries
    // and the other six 2,857 each.
    for (std::size_t i = 0; i < library.Files().size(); ++i)
        tags[i % tags.size()]->AddPreset(library.Files()[i]);
    // Just the files are written here; bringing the rows in line with them is left to the
    // InitTagFiles calls.
    for (auto& tag : tags)
        SerializeJsonFile(tag->path, tag->data);
    for (auto _ : state)
        InitTagFiles(library.Browser());
    state.counters["rows"] = static_cast<double>(
        library.Browser().model.GetDatabase().QueryInt("SELECT count(*) FROM Preset_Tags_V2"));
}
BENCHMARK(BM_InitTagFiles20000)->Unit(benchmark::kMillisecond);

void BM_PlaylistSave50x20(benchmark::State& state)
{
    Library& library = Library::Get();
    PlaylistFile playlist("Benchmark", "Trellion 3", library.Browser());
    // The benchmark library may call this function several times. Songs that are already there are
    // reused, because AddSong returns null for a taken name and added is dereferenced unchecked.
    if (playlist.data.songs.empty())
    {
        for (int song = 0; song < kSongs; ++song)
        {
            JsonData::Song* added = playlist.AddSong("Song " + std::to_string(song + 1), -1);
            for (int entry = 0; entry < kEntriesPerSong; ++entry)
                playlist.AddPresetToSong(library.Files()[static_cast<std::size_t>(song * kEntriesPerSong + entry)],
                                         *added, -1);
        }
    }
    for (auto _ : state)
    {
        if (!playlist.Save(true))
            state.SkipWithError("Save failed");
    }
    // The playlist's key is held as text and bound as a number, hence stoll. A full playlist gives
    // 50 * 20 = 1,000 rows.
    state.counters["rows"] = static_cast<double>(library.Browser().model.GetDatabase().QueryInt(
        "SELECT count(*) FROM Playlist_Presets WHERE playlist_key = ?", {std::stoll(playlist.key)}));
}
BENCHMARK(BM_PlaylistSave50x20)->Unit(benchmark::kMillisecond);
} // namespace

// Tag and playlist files over a library of 20,000 real preset files (40
// packs of 500) with their Preset_Id rows, built once per run in a
// temporary folder: the mirror of a 5,000-entry tag, the start-up pass over
// seven tags holding all 20,000 presets, and saving a playlist of 50 songs
// of 20 entries.
#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Json/TagFile.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{
constexpr int kPresets = 20000;
constexpr int kPacks = 40;
constexpr int kTagEntries = 5000;
constexpr int kSongs = 50;
constexpr int kEntriesPerSong = 20;

/** The browser as the files see it: the model, adding and deleting presets. */
class BenchmarkBrowser : public IPresetBrowserController
{
public:
    explicit BenchmarkBrowser(const std::string& databasePath) : model(databasePath, {"Trellion 3"}) {}
    void Start(bool, bool) override {}
    void SetDatabaseFileExists(bool) override {}
    void EmitControllerActivity() override {}
    void SelectPlaylist(std::int32_t) override {}
    void SelectSong(std::int32_t) override {}
    void SelectPreset(std::int32_t) override {}
    std::int64_t AddOrUpdatePreset(const PresetDataId& identity, const std::string& path, std::uint64_t time,
                                   bool) override
    {
        return model.AddOrUpdatePreset(identity, path, time);
    }
    bool DeletePreset(const std::string& key, const std::string& path) override
    {
        model.DeletePreset(key, true);
        std::error_code error;
        std::filesystem::remove(path, error);
        return !error;
    }
    PresetBrowserModel* GetModel() override { return &model; }

    PresetBrowserModel model;
};

/** The generated library, written once and removed at exit. */
class Library
{
public:
    static Library& Get()
    {
        static Library library;
        return library;
    }
    BenchmarkBrowser& Browser() { return *mBrowser; }
    const std::vector<std::string>& Files() const { return mFiles; }
    std::string Root() const { return mBrowser->model.GetDataRoot().generic_string(); }

    ~Library()
    {
        mBrowser.reset();
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

private:
    Library()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "userfile-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        mFolder = std::filesystem::canonical(pattern).string();
        mBrowser = std::make_unique<BenchmarkBrowser>(mFolder + "/db.db3");
        Database& database = mBrowser->model.GetDatabase();
        ScopedTransaction transaction(database);
        std::vector<SqlValue> rows;
        for (int i = 0; i < kPresets; ++i)
        {
            PresetData record;
            record.id.name = "Preset " + std::to_string(i);
            record.id.pack = "Pack " + std::to_string(i % kPacks);
            record.id.instrumentType = 2;
            record.id.instrumentVersion = "3";
            for (int value = 0; value < 200; ++value)
                record.floatValues["PARAM_" + std::to_string(value)] = static_cast<float>(value) / 200.0f;
            const std::string folder = mFolder + "/Trellion 3/User/" + record.id.pack;
            std::filesystem::create_directories(folder);
            const std::string path = folder + "/" + record.id.name;
            std::ofstream out(path, std::ios::binary);
            WritePresetArchive(out, record);
            mFiles.push_back(path);
            for (SqlValue value : {SqlValue(record.id.name), SqlValue(2), SqlValue(1), SqlValue(1 + i % kPacks),
                                   SqlValue(path), SqlValue("1700000000")})
                rows.push_back(std::move(value));
        }
        database.InsertRows(
            "INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save) VALUES ",
            6, rows);
        if (!transaction.Commit())
            throw std::runtime_error("library rows not committed");
    }

    std::string mFolder;
    std::unique_ptr<BenchmarkBrowser> mBrowser;
    std::vector<std::string> mFiles;
};

void BM_TagUpdateDatabase5000(benchmark::State& state)
{
    Library& library = Library::Get();
    TagFile red("Red", library.Browser());
    red.data.presets.clear();
    for (int i = 0; i < kTagEntries; ++i)
        red.AddPreset(library.Files()[static_cast<std::size_t>(i)]);
    for (auto _ : state)
    {
        if (!red.UpdateDatabase())
            state.SkipWithError("UpdateDatabase failed");
    }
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
    for (std::size_t i = 0; i < library.Files().size(); ++i)
        tags[i % tags.size()]->AddPreset(library.Files()[i]);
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
    state.counters["rows"] = static_cast<double>(library.Browser().model.GetDatabase().QueryInt(
        "SELECT count(*) FROM Playlist_Presets WHERE playlist_key = ?", {std::stoll(playlist.key)}));
}
BENCHMARK(BM_PlaylistSave50x20)->Unit(benchmark::kMillisecond);
} // namespace

/*
 * Builds a preset library on disk with a matching database and offers it to benchmarks through one
 * shared instance. The first call of Library::Get creates the temporary folder, opens the
 * BenchmarkBrowser on a database inside it, writes the preset files and inserts their rows in a
 * single transaction. Later calls return the same library, so changes one benchmark makes are seen
 * by the next. The folder is removed when the static instance is destroyed.
 */
#pragma once

// A library of 20,000 real preset files (40 packs of 500, typed, 200 values
// each) with their Preset_Id rows, built once per benchmark run in a
// temporary folder, and the browser the user files work through.

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Benchmark
{

inline constexpr int kPresets = 20000;
// Divides kPresets evenly, which gives each pack the same number of presets.
inline constexpr int kPacks = 40;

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
    // The row goes first, then the file. Removing a file that is already gone sets no error, so
    // that also returns true.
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
    // The function-local static is built on the first call, which therefore bears the whole cost
    // of generation. Call it before timing starts.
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
        // The browser goes first, so its model is destroyed before the folder holding the database
        // file is deleted.
        mBrowser.reset();
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(mFolder, error);
    }

private:
    Library()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "userfile-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, hence the writable buffer.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        // Resolves links in the temporary path, so the stored file paths are already canonical and
        // LookUpPresetKeys finds them in its first pass.
        mFolder = std::filesystem::canonical(pattern).string();
        mBrowser = std::make_unique<BenchmarkBrowser>(mFolder + "/db.db3");
        Database& database = mBrowser->model.GetDatabase();
        // One transaction covers the whole insert; without the Commit below the rows would not be
        // kept.
        ScopedTransaction transaction(database);
        std::vector<SqlValue> rows;
        for (int i = 0; i < kPresets; ++i)
        {
            PresetData record;
            record.id.name = "Preset " + std::to_string(i);
            record.id.pack = "Pack " + std::to_string(i % kPacks);
            record.id.instrumentType = 2;
            record.id.instrumentVersion = "3";
            // Preset 47 gets Pack 7, Type 17 and Subtype 5. As 6 divides 30, each type goes with
            // exactly one subtype.
            record.id.metadata[PresetDataId::kTypeKey] = "Type " + std::to_string(i % 30);
            record.id.metadata[PresetDataId::kSubtypeKey] = "Subtype " + std::to_string(i % 6);
            for (int value = 0; value < 200; ++value)
                record.floatValues["PARAM_" + std::to_string(value)] = static_cast<float>(value) / 200.0f;
            const std::string folder = mFolder + "/Trellion 3/User/" + record.id.pack;
            std::filesystem::create_directories(folder);
            const std::string path = folder + "/" + record.id.name;
            std::ofstream out(path, std::ios::binary);
            WritePresetArchive(out, record);
            // Position i holds the path of "Preset i", so benchmarks can pick files by number.
            mFiles.push_back(path);
            // Six values in the column order of the INSERT below, with the pack as a number from 1
            // to 40 rather than its name. The loop variable is a copy because elements of an
            // initializer list are const and could not be moved from.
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

} // namespace Corvane::JuceCorvaneLib::Benchmark

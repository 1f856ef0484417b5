#pragma once

#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace Corvane::Test
{

/** One preset row for fixture databases, with its reference rows. */
struct FixturePreset
{
    explicit FixturePreset(std::string presetName, std::string path = "")
        : name(std::move(presetName)), filePath(std::move(path))
    {
    }

    std::string name;
    std::string filePath;
    int instrument = 2;
    int mode = 0;
    std::string comment;
    bool hidden = false;
    bool favorite = false;
    std::string pack = "Bank";
    bool factory = true;
    std::string designer = "Designer";
    std::string type = "Pad";
    std::string subtype = "Warm";
    std::string artist; // "" leaves the artist NULL
    std::string version = "3";
};

/** Instruments 2, 3 and 26 and the default variation row (key 1) that the
    list query joins. */
inline void AddFixtureInstruments(JuceCorvaneLib::Database& database)
{
    database.execute("INSERT OR IGNORE INTO Instruments (key_id, name, display_name, version, category_id) VALUES "
                     "(2, 'Trellion 3', 'Trellion', '3', 1), (3, 'Instrument 3', 'Instrument 3', '1', 1), "
                     "(26, 'Instrument 26', 'Instrument 26', '1', 1)");
    database.execute("INSERT OR IGNORE INTO Variations (key_id, name, display_name, variation_idx, instrument_id) "
                     "VALUES (1, 'Default', 'Default', 0, 2)");
}

/** Where the fixture row says its file is. The browser lists only rows
    inside its library (the database's folder): a fixture path that starts
    with "/presets/" (and the default "/presets/<name>") names a file of it,
    "/presets/" standing for that folder; any other path is stored as it is. */
inline std::string FixtureFilePath(const JuceCorvaneLib::Database& database, const FixturePreset& preset)
{
    constexpr const char* kLibrary = "/presets/";
    const std::string path = preset.filePath.empty() ? kLibrary + preset.name : preset.filePath;
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(database.GetPath(), error);
    if (path.rfind(kLibrary, 0) != 0 || error)
        return path;
    return file.parent_path().generic_string() + path.substr(std::string(kLibrary).size() - 1);
}

/** Inserts the preset and its reference rows. */
inline void InsertFixturePreset(JuceCorvaneLib::Database& database, const FixturePreset& preset)
{
    database.execute("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)", {preset.pack, preset.factory});
    database.execute("INSERT OR IGNORE INTO Sound_Designers (name) VALUES (?)", {preset.designer});
    database.execute("INSERT OR IGNORE INTO Types_V2 (name) VALUES (?)", {preset.type});
    const auto type = database.QueryInt("SELECT key_id FROM Types_V2 WHERE name = ?", {preset.type});
    database.execute("INSERT OR IGNORE INTO Subtypes_V2 (name, type_key) VALUES (?, ?)", {preset.subtype, type});
    JuceCorvaneLib::SqlValue artist;
    if (!preset.artist.empty())
    {
        database.execute("INSERT OR IGNORE INTO Artists (name) VALUES (?)", {preset.artist});
        artist = database.QueryInt("SELECT key_id FROM Artists WHERE name = ?", {preset.artist});
    }
    database.execute(
        "INSERT INTO Preset_Id (name, type_v2, subtype_v2, instrument_key, sound_designer, pack, comment, file_path, "
        "time_last_save, favorite, mode, hide_in_browser, instrument_version, artist) VALUES (?, ?, (SELECT key_id "
        "FROM Subtypes_V2 WHERE name = ? AND type_key = ?), ?, (SELECT key_id FROM Sound_Designers WHERE name = ?), "
        "(SELECT key_id FROM Packs WHERE name = ? AND factory = ?), ?, ?, '1700000000', ?, ?, ?, ?, ?)",
        {preset.name, type, preset.subtype, type, preset.instrument, preset.designer, preset.pack, preset.factory,
         preset.comment, FixtureFilePath(database, preset), preset.favorite,
         preset.mode, preset.hidden, preset.version, artist});
}

/** The same; returns the key of the first preset of that name. The name has
    no index: fixtures of thousands of rows use InsertFixturePreset. */
inline std::int64_t AddFixturePreset(JuceCorvaneLib::Database& database, const FixturePreset& preset)
{
    InsertFixturePreset(database, preset);
    return database.QueryInt("SELECT key_id FROM Preset_Id WHERE name = ?", {preset.name});
}

} // namespace Corvane::Test

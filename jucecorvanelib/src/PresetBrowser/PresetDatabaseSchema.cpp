#include "jucecorvanelib/src/PresetBrowser/PresetDatabaseSchema.h"

#include <strings.h>

namespace Corvane::JuceCorvaneLib::PresetDatabaseSchema
{

namespace
{
bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

std::string Quoted(const std::string& name)
{
    return "`" + name + "`";
}

std::string PrimaryKey(const std::string& columns)
{
    return "PRIMARY KEY(" + columns + ")";
}

std::string ForeignKey(const std::string& column, const std::string& table)
{
    return "FOREIGN KEY(" + Quoted(column) + ") REFERENCES " + Quoted(table) + "(`key_id`)";
}

/** The defaults of the variation keys and of the unused featured index. */
constexpr int kDefaultVariationKey = 1;
constexpr int kDefaultFeaturedIndex = 10000;

std::vector<Table> BuildTables()
{
    const std::string keyId = "`key_id`";
    const std::string named = "TEXT UNIQUE NOT NULL";
    std::vector<Table> tables;
    tables.push_back({"Status",
                      "Status",
                      {{"name", "TEXT NOT NULL"}, {"value", "TEXT NOT NULL"}, {"timestamp", "TEXT NOT NULL"}},
                      {PrimaryKey("`name`")}});
    tables.push_back({"Characteristics_Types", "Characteristics_Types", {{"key_id", "INTEGER"}, {"name", named}},
                      {PrimaryKey(keyId)}});
    tables.push_back({"Characteristics",
                      "Characteristics",
                      {{"key_id", "INTEGER"}, {"name", "TEXT NOT NULL"}, {"type_key", "INTEGER"}},
                      {PrimaryKey(keyId), ForeignKey("type_key", "Characteristics_Types"),
                       "CONSTRAINT `uc_Characteristics` UNIQUE (`name`, `type_key`)"}});
    tables.push_back({"Instruments",
                      "Instruments",
                      {{"key_id", "INTEGER"},
                       {"name", "TEXT NOT NULL"},
                       {"display_name", "TEXT NOT NULL DEFAULT ''"},
                       {"version", "TEXT NOT NULL"},
                       {"category_id", "INTEGER"}},
                      {PrimaryKey(keyId)}});
    tables.push_back({"Types", "Types", {{"key_id", "INTEGER"}, {"name", named}}, {PrimaryKey(keyId)}});
    tables.push_back({"Types_V2", "Types_V2", {{"key_id", "INTEGER"}, {"name", named}}, {PrimaryKey(keyId)}});
    tables.push_back({"Subtypes_V2",
                      "Subtypes_V2",
                      {{"key_id", "INTEGER NOT NULL"},
                       {"name", "TEXT NOT NULL DEFAULT ''"},
                       {"type_key", "INTEGER NOT NULL"}},
                      {PrimaryKey(keyId), ForeignKey("type_key", "Types_V2"),
                       "CONSTRAINT `uc_Subtypes` UNIQUE (`name`, `type_key`)"}});
    tables.push_back({"Packs",
                      "Packs",
                      {{"key_id", "INTEGER"}, {"name", "TEXT NOT NULL"}, {"factory", "INTEGER DEFAULT 0"}},
                      {PrimaryKey(keyId), "CONSTRAINT `uc_Pack` UNIQUE (`name`, `factory`)"}});
    tables.push_back(
        {"Sound_Designers", "Sound_Designers", {{"key_id", "INTEGER"}, {"name", named}}, {PrimaryKey(keyId)}});
    tables.push_back({"Artists", "Artists", {{"key_id", "INTEGER"}, {"name", named}}, {PrimaryKey(keyId)}});
    const std::string variationDefault = "INTEGER DEFAULT " + std::to_string(kDefaultVariationKey);
    tables.push_back({"Preset_Id",
                      "Preset_Id",
                      {{"key_id", "INTEGER"},
                       {"name", "TEXT NOT NULL"},
                       {"type", "INTEGER NOT NULL DEFAULT 0"},
                       {"type_v2", "INTEGER NOT NULL DEFAULT 0"},
                       {"subtype_v2", "INTEGER NOT NULL DEFAULT 0"},
                       {"instrument_key", "INTEGER NOT NULL"},
                       {"sound_designer", "INTEGER NOT NULL"},
                       {"rating", "REAL NOT NULL DEFAULT 0.0"},
                       {"pack", "INTEGER NOT NULL"},
                       {"comment", "TEXT NOT NULL DEFAULT ''"},
                       {"file_path", "TEXT UNIQUE NOT NULL"},
                       {"time_last_save", "TEXT NOT NULL"},
                       {"time_last_open", "TEXT NOT NULL DEFAULT 0"},
                       {"favorite", "INTEGER DEFAULT 0"},
                       {"instrument_variation_key_id", variationDefault},
                       {"featured_idx", "INTEGER DEFAULT " + std::to_string(kDefaultFeaturedIndex)},
                       {"mode", "INTEGER DEFAULT 0"},
                       {"instrument_key_part1", "INTEGER DEFAULT 0"},
                       {"instrument_key_part2", "INTEGER DEFAULT 0"},
                       {"instrument_variation_part1_key_id", variationDefault},
                       {"instrument_variation_part2_key_id", variationDefault},
                       {"instrument_version", "TEXT NOT NULL DEFAULT ''"},
                       {"instrument_version_part1", "TEXT NOT NULL DEFAULT ''"},
                       {"instrument_version_part2", "TEXT NOT NULL DEFAULT ''"},
                       {"hide_in_browser", "INTEGER DEFAULT 0"},
                       {"instrument_renamed", "INTEGER DEFAULT 0"},
                       {"omnirack_factory", "INTEGER DEFAULT 0"},
                       {"sample_duration", "INTEGER DEFAULT 0"},
                       {"artist", "INTEGER DEFAULT 0"}},
                      {PrimaryKey(keyId), ForeignKey("instrument_key", "Instruments"), ForeignKey("pack", "Packs"),
                       ForeignKey("type_v2", "Types_V2"), ForeignKey("subtype_v2", "Subtypes_V2"),
                       ForeignKey("sound_designer", "Sound_Designers"), ForeignKey("artist", "Artists")}});
    tables.push_back({"Preset_Characteristics",
                      "Preset_Characteristics",
                      {{"key_id", "INTEGER NOT NULL"}, {"preset_key", "INTEGER"}, {"characteristic_key", "INTEGER"}},
                      {PrimaryKey(keyId), ForeignKey("preset_key", "Preset_Id"),
                       ForeignKey("characteristic_key", "Characteristics"),
                       "CONSTRAINT `uc_Preset_Char` UNIQUE (`preset_key`, `characteristic_key`)"}});
    tables.push_back({"Variations",
                      "Variations",
                      {{"key_id", "INTEGER"},
                       {"name", "TEXT NOT NULL DEFAULT ''"},
                       {"display_name", "TEXT NOT NULL DEFAULT ''"},
                       {"variation_idx", "INTEGER DEFAULT 0"},
                       {"instrument_id", "INTEGER DEFAULT 0"}},
                      {PrimaryKey(keyId), ForeignKey("instrument_id", "Instruments"),
                       "CONSTRAINT `uc_Variation` UNIQUE (`variation_idx`, `name`, `instrument_id`)"}});
    tables.push_back({"Playlists",
                      "Playlists",
                      {{"key_id", "INTEGER"},
                       {"name", "TEXT NOT NULL DEFAULT ''"},
                       {"idx", "INTEGER DEFAULT 0"},
                       {"instrument_id", "INTEGER DEFAULT 0"},
                       {"factory", "INTEGER DEFAULT 0"},
                       {"notes", "TEXT NOT NULL DEFAULT ''"}},
                      {PrimaryKey(keyId)}});
    tables.push_back({"Preset_Playlists",
                      "Preset_Playlists",
                      {{"key_id", "INTEGER NOT NULL"},
                       {"preset_key", "INTEGER DEFAULT -1"},
                       {"playlist_key", "INTEGER"},
                       {"idx", "INTEGER DEFAULT 0"}},
                      {PrimaryKey(keyId), ForeignKey("preset_key", "Preset_Id"),
                       ForeignKey("playlist_key", "Playlists")}});
    tables.push_back({"Preset_Metadata",
                      "Preset_Metadata",
                      {{"key_id", "INTEGER NOT NULL"},
                       {"preset_key", "INTEGER NOT NULL"},
                       {"name", "TEXT NOT NULL"},
                       {"value", "TEXT NOT NULL"}},
                      {PrimaryKey(keyId), ForeignKey("preset_key", "Preset_Id"),
                       "CONSTRAINT `uc_Metadata` UNIQUE (`preset_key`, `name`)"}});
    tables.push_back({"Tags", "Tags", {{"key_id", "INTEGER"}, {"name", named}}, {PrimaryKey(keyId)}});
    tables.push_back({"Preset_Tags",
                      "Preset_Tags",
                      {{"key_id", "INTEGER NOT NULL"}, {"preset_key", "INTEGER"}, {"tag_key", "INTEGER"}},
                      {PrimaryKey(keyId), ForeignKey("preset_key", "Preset_Id"), ForeignKey("tag_key", "Tags"),
                       "CONSTRAINT `uc_Preset_tags` UNIQUE (`preset_key`, `tag_key`)"},
                      false});
    tables.push_back({"Tags_V2",
                      "Tags_V2",
                      {{"key_id", "INTEGER NOT NULL"},
                       {"idx", "INTEGER NOT NULL DEFAULT 0"},
                       {"name", "TEXT UNIQUE NOT NULL DEFAULT ''"},
                       {"display_name", "TEXT UNIQUE NOT NULL DEFAULT ''"},
                       {"show_in_menu", "INTEGER NOT NULL DEFAULT 1"},
                       {"color", "TEXT NOT NULL DEFAULT 'FFFFFF'"}},
                      {PrimaryKey(keyId)}});
    tables.push_back({"Preset_Tags_V2",
                      "Preset_Tags_V2",
                      {{"preset_key", "INTEGER NOT NULL"},
                       {"tag_key", "INTEGER NOT NULL"},
                       {"date_added", "TEXT NOT NULL"}},
                      {PrimaryKey("`preset_key`, `tag_key`"), ForeignKey("preset_key", "Preset_Id"),
                       ForeignKey("tag_key", "Tags_V2")}});
    tables.push_back({"Playlists_V2",
                      "Playlists_V2",
                      {{"key_id", "INTEGER"},
                       {"name", "TEXT NOT NULL DEFAULT ''"},
                       {"instrument_key", "INTEGER NOT NULL"},
                       {"idx", "INTEGER DEFAULT 0"},
                       {"last_change", "TEXT NOT NULL"}},
                      {PrimaryKey(keyId), ForeignKey("instrument_key", "Instruments"),
                       "UNIQUE (`name`, `instrument_key`)"}});
    tables.push_back({"Playlist_Presets",
                      "Playlist_Presets",
                      {{"preset_key", "INTEGER NOT NULL"},
                       {"playlist_key", "INTEGER NOT NULL"},
                       {"song_key", "INTEGER NOT NULL"},
                       {"idx", "INTEGER DEFAULT 0"},
                       {"uuid", "TEXT NOT NULL"}},
                      {PrimaryKey("`preset_key`"), ForeignKey("preset_key", "Preset_Id"),
                       ForeignKey("playlist_key", "Playlists_V2"), ForeignKey("song_key", "Playlist_Songs")}});
    tables.push_back({"Playlist_Songs",
                      "Songs",
                      {{"key_id", "INTEGER"},
                       {"playlist_key", "INTEGER NOT NULL"},
                       {"name", "TEXT NOT NULL"},
                       {"idx", "INTEGER DEFAULT 0"}},
                      {PrimaryKey(keyId), ForeignKey("playlist_key", "Playlists_V2"),
                       "UNIQUE (`playlist_key`, `name`)"}});
    tables.push_back({"Featured",
                      "Featured",
                      {{"key_id", "INTEGER NOT NULL"},
                       {"featured_idx", "INTEGER NOT NULL"},
                       {"instrument_key", "INTEGER NOT NULL"},
                       {"preset_key", "INTEGER NOT NULL"}},
                      {PrimaryKey(keyId), ForeignKey("instrument_key", "Instruments"),
                       ForeignKey("preset_key", "Preset_Id"),
                       "CONSTRAINT `uc_Featured` UNIQUE (`preset_key`, `instrument_key`, `featured_idx`)"}});
    tables.push_back({"Descriptions",
                      "Descriptions",
                      {{"key_id", "INTEGER NOT NULL"},
                       {"table_display_name", "TEXT NOT NULL"},
                       {"name", "TEXT NOT NULL"},
                       {"description", "TEXT"}},
                      {PrimaryKey(keyId), "CONSTRAINT `uc_Descriptions` UNIQUE (`table_display_name`, `name`)"}});
    tables.push_back({"Preset_Recommendation_Coords",
                      "Preset_Recommendation_Coords",
                      {{"key_id", "INTEGER"},
                       {"note_value", "INTEGER NOT NULL"},
                       {"coordinates", "BLOB NOT NULL"},
                       {"file_path", "TEXT UNIQUE NOT NULL"}},
                      {PrimaryKey(keyId)}});
    tables.push_back({"Preset_Recommendation_Names",
                      "Preset_Recommendation_Names",
                      {{"key_id", "INTEGER"}, {"file_path", "TEXT UNIQUE NOT NULL"}},
                      {PrimaryKey(keyId)}});
    return tables;
}
} // namespace

const std::vector<Table>& Tables()
{
    static const std::vector<Table> tables = BuildTables();
    return tables;
}

const std::vector<Index>& Indexes()
{
    static const std::vector<Index> indexes = {
        {"pid_instkey", "CREATE INDEX pid_instkey ON Preset_Id(instrument_key)"},
        {"pack_name", "CREATE INDEX pack_name ON Packs(name)"},
        {"charac_name", "CREATE INDEX charac_name ON Characteristics(name)"},
        {"pid_instkey1", "CREATE INDEX pid_instkey1 ON Preset_Id(instrument_key_part1)"},
        {"pid_instkey2", "CREATE INDEX pid_instkey2 ON Preset_Id(instrument_key_part2)"},
        {"charac_type_name", "CREATE INDEX charac_type_name ON Characteristics_Types(name)"},
        // Holds every column a count of the visible presets of an instrument
        // reads, so counting never visits the preset rows themselves. The
        // key right after the instrument keeps an instrument's entries in
        // preset order, so the list queries' plans do not change.
        {"pid_visible_instkey",
         "CREATE INDEX pid_visible_instkey ON Preset_Id(instrument_key, key_id, hide_in_browser, type_v2, pack, "
         "instrument_variation_key_id, sound_designer)"},
        // The preset info's lookup of the current preset by name; without it
        // every selection read all preset rows.
        {"pid_name", "CREATE INDEX pid_name ON Preset_Id(name)"},
    };
    return indexes;
}

std::string CreateStatement(const Table& table)
{
    std::string sql = table.createIfNotExists ? "CREATE TABLE IF NOT EXISTS " : "CREATE TABLE ";
    sql += Quoted(table.name) + " (";
    bool first = true;
    for (const auto& [column, definition] : table.columns)
    {
        sql += (first ? "" : ", ") + Quoted(column) + " " + definition;
        first = false;
    }
    for (const std::string& constraint : table.constraints)
        sql += ", " + constraint;
    return sql + ")";
}

const Table* FindTable(const std::string& name)
{
    for (const Table& table : Tables())
    {
        if (EqualNoCase(table.name, name))
            return &table;
    }
    return nullptr;
}

bool HasColumn(const Table& table, const std::string& column)
{
    for (const auto& entry : table.columns)
    {
        if (EqualNoCase(entry.first, column))
            return true;
    }
    return false;
}

} // namespace Corvane::JuceCorvaneLib::PresetDatabaseSchema

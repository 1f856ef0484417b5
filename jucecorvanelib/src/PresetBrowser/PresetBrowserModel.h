#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListEntry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The data side of the preset browser: owns the preset database, creates or
    rebuilds its schema, records the browser's instruments, keeps the list
    query settings and the result list with the current and selected
    entries, the cross-instance update marker and the featured lists.

    Threads: the settings, results, indexes, presetSequence and currentPreset
    belong to the message thread. The operations that touch only the
    database (status rows, DeleteUnreferencedRows, LoadFeaturedPresets) may
    run on a worker that holds its own connection (ScopedThreadConnection).

    Files: PresetBrowserModel.cpp (construction, instruments, current and
    selected entries, labels), PresetBrowserModelSchema.cpp (version check,
    CreateTables), PresetBrowserModelStatus.cpp (status rows, deleting
    unreferenced rows), PresetBrowserModelFeatured.cpp (featured lists). */
class PresetBrowserModel
{
public:
    static constexpr std::size_t kReservedResults = 10000;
    static constexpr const char* kUpdateStatusName = "DBUpdate";

    /** Opens or creates the database file (an empty path: no database, every
        statement answers Database::kNotLoaded), checks its schema version,
        and enters the instruments. Throws DatabaseError when the file cannot
        be opened or created, CException for an instrument without name or
        version. */
    PresetBrowserModel(const std::string& databasePath, const std::vector<std::string>& instrumentNames);

    PresetBrowserModel(const PresetBrowserModel&) = delete;
    PresetBrowserModel& operator=(const PresetBrowserModel&) = delete;

    Database& GetDatabase() { return database; }
    const std::string& GetDatabasePath() const { return databasePath; }
    /** The canonical folder of the database file (the presets root); empty
        without a database. */
    const std::filesystem::path& GetDataRoot() const { return dataRoot; }

    // --- Schema (PresetBrowserModelSchema.cpp) -------------------------------

    /** Creates every table and index and stamps the schema version, in one
        transaction. The version is stamped only when every table and index
        exists afterwards; otherwise the step rolls back. */
    void CreateTables();

    // --- Instruments and entries (PresetBrowserModel.cpp) --------------------

    /** Enters the named instruments (full or base names) in the Instruments
        table and keeps their keys in selectedInstrumentKeys; unknown names
        are logged and skipped. */
    void AddInstruments(const std::vector<std::string>& instrumentNames);

    /** An empty path clears the current preset; an entry without instrument
        changes nothing; otherwise the entry becomes current. */
    void SetCurrentPreset(const PresetListEntry& entry, const std::string& path, std::int32_t index);
    void ClearCurrentPreset();
    /** Makes the selected entry current; returns the current index (-1 for
        a selection outside the list). selectedIndex ends as -1. */
    std::int32_t CommitSelectedIndex();
    /** The file paths of the entries at those indexes; others are skipped. */
    std::vector<std::string> GetPresetPaths(const std::vector<std::int32_t>& indexes) const;
    void ClearResults();

    /** The type column's label of an entry. */
    std::string GetTypeLabel(const PresetListEntry& entry) const;

    // --- Status rows (PresetBrowserModelStatus.cpp) --------------------------

    int SetStatus(const std::string& name, const std::string& value);
    /** An absent row gives "", 0 and code 0. */
    int GetStatus(const std::string& name, std::string& value, std::uint64_t& timestamp);
    /** Test-and-set of the "DBUpdate" row, between two full checkpoints so
        that other plug-in instances see it at once: writes the value and
        hands back the previous one. */
    int ExchangeStatus(std::string& value, std::uint64_t& timestamp);

    /** Deletes the rows of the table whose key column ("key_id" when empty)
        is not among the values of the referencing column of the referencing
        table; extraCondition ("<column> <comparison> <integer>") is ANDed
        when given. Only names of the schema are accepted. */
    void DeleteUnreferencedRows(const std::string& table, const std::string& referencingColumn,
                                const std::string& referencingTable, const std::string& extraCondition = "",
                                const std::string& keyColumn = "");

    // --- Featured lists (PresetBrowserModelFeatured.cpp) ---------------------

    /** Replaces the featured rows of the instrument from
        "<data root>/<instrument full name>/presets.featured.xml"; the first
        item gets the highest index. False when the file cannot be read
        (nothing changes). Throws CException for an item without "path" or
        with a bad "ignore-not-existing", after the old rows went. */
    bool LoadFeaturedPresets(std::uint32_t instrumentKey);

    // --- Settings and results, read and written by the controller ------------

    std::string searchText;
    std::int32_t browseMode = 0;
    bool favouritesFirst = false;
    bool featuredOrder = false;
    std::int32_t primarySort = 1;
    bool primarySortDescending = false;
    std::int32_t secondarySort = 3;
    bool secondarySortDescending = false;
    PresetDataId currentPreset;
    std::int32_t currentIndex = -1;
    std::vector<std::int32_t> selectedIndexes;
    std::int32_t selectedIndex = -1;
    std::vector<PresetListEntry> results;
    std::vector<std::string> selectedInstrumentKeys; // decimal texts
    std::string currentPresetPath;
    std::mt19937 shuffleGenerator;
    std::vector<std::pair<std::string, std::string>> presetSequence; // (name, path)
    std::int32_t currentSequenceIndex = -1;

private:
    void CheckSchemaVersion();
    int ReadSchemaVersion();

    Database database;
    std::string databasePath;
    std::filesystem::path dataRoot;
};

/** The type of the built-in vocabulary whose subtype list holds the subtype
    (the effect vocabulary for effect instruments); none when no type does. */
std::optional<std::string> GetTypeOfSubtype(std::uint32_t instrumentKey, const std::string& subtypeName);

} // namespace Corvane::JuceCorvaneLib

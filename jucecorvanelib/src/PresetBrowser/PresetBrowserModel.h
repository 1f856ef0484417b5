#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/LibraryNotice.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyCaches.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListEntry.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/PresetReferenceTables.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The reference keys of one Preset_Id row; 0 for none. */
struct PresetRowKeys
{
    std::int64_t legacyType = 0; // Types
    std::int64_t type = 0;       // Types_V2
    std::int64_t subtype = 0;    // Subtypes_V2
    std::int64_t soundDesigner = 0;
    std::int64_t artist = 0;
    std::int64_t pack = 0;
    std::int64_t variation = 0; // Variations, of the preset and of its parts
    std::int64_t part1Variation = 0;
    std::int64_t part2Variation = 0;
};

/** The columns PresetBrowserModel::UpdatePreset writes. A value that is
    unset (std::nullopt, "" or nullptr) leaves its column as it is; the
    instrument types, part variations and the hidden flag are always
    written. */
struct PresetRowUpdate
{
    std::uint64_t lastSave = 0; // time_last_save, seconds since 1970-01-01 UTC
    std::optional<std::int64_t> soundDesigner;
    std::optional<std::int64_t> artist;
    std::optional<bool> favourite;
    std::optional<std::string> comment;
    std::optional<std::int64_t> type;
    std::optional<std::int64_t> subtype;
    std::optional<std::int64_t> pack;
    std::optional<std::int64_t> variation;
    std::string name;
    std::string filePath; // written exactly as given
    std::optional<std::int32_t> mode;
    std::uint32_t instrumentType = 0;
    std::uint32_t part1Type = 0;
    std::uint32_t part2Type = 0;
    std::int64_t part1Variation = 0;
    std::int64_t part2Variation = 0;
    bool hidden = false;
    std::string version;
    std::string part1Version;
    std::string part2Version;
    /** The rows of Preset_Metadata are rewritten when set. */
    const std::map<std::string, std::string>* metadata = nullptr;

    /** Every column an identity gives (keys, comment, favourite, mode,
        instrument types, versions, metadata), not the name and the path. */
    static PresetRowUpdate FromIdentity(const PresetDataId& identity, const PresetRowKeys& keys,
                                        std::uint64_t lastSave, bool hidden);
};

/** A row of Tags_V2 as GetTags reads it. */
struct TagRow
{
    std::string name;
    std::string displayName;
    std::string colour;
    bool showInMenu = true;
};

/** The data side of the preset browser: owns the preset database, creates or
    rebuilds its schema, records the browser's instruments, keeps the list
    query settings and the result list with the current and selected
    entries, the cross-instance update marker and the featured lists.

    Threads: the settings, results, indexes, presetSequence and currentPreset
    belong to the message thread. The operations that touch only the
    database (status rows, DeleteUnreferencedRows, LoadFeaturedPresets) may
    run on a worker that holds its own connection (ScopedThreadConnection).

    Every name, path and other text goes to the database as a bound value;
    key texts ("" for no row) must be decimal numbers, anything else is
    refused and logged. Failed statements are logged by Database::execute
    and otherwise answered with 0, "", false or an empty list.

    Files: PresetBrowserModel.cpp (construction, instruments, current and
    selected entries, labels), PresetBrowserModelSchema.cpp (version check,
    CreateTables), PresetBrowserModelStatus.cpp (status rows, deleting
    unreferenced rows), PresetBrowserModelFeatured.cpp (featured lists),
    PresetBrowserModelReferences.cpp (reference rows and key caches),
    PresetBrowserModelIndexing.cpp (preset rows, metadata, characteristics,
    deletes), PresetBrowserModelLookups.cpp (favourites, lookups, renames,
    result-list steps), PresetBrowserModelTags.cpp (tag, playlist and song
    rows), PresetBrowserModelLinks.cpp (folders behind links and the keys
    of the paths through them). */
class PresetBrowserModel
{
public:
    static constexpr std::size_t kReservedResults = 10000;
    static constexpr const char* kUpdateStatusName = "DBUpdate";
    /** The variation index of a part: the identity does not carry it. */
    static constexpr std::int32_t kUnsetPartVariation = -1;

    /** Opens or creates the database file (an empty path: no database, every
        statement answers Database::kNotLoaded), checks its schema version,
        and enters the instruments. A damaged file (its check fails, or the
        tables this version needs are missing) or a file of another schema is
        set aside and a new one created; a file that can only be read is used
        as it is. Both leave a notice. Nothing waits for another connection's
        lock: what meets one is left for FinishDeferredStart, with a notice.
        Throws DatabaseError when the file
        cannot be opened or created, or set aside, CException for an
        instrument without name or version. */
    PresetBrowserModel(const std::string& databasePath, const std::vector<std::string>& instrumentNames);

    PresetBrowserModel(const PresetBrowserModel&) = delete;
    PresetBrowserModel& operator=(const PresetBrowserModel&) = delete;

    Database& GetDatabase() { return database; }
    const Database& GetDatabase() const { return database; }
    const std::string& GetDatabasePath() const { return databasePath; }
    /** The canonical folder of the database file (the presets root); empty
        without a database. */
    const std::filesystem::path& GetDataRoot() const { return dataRoot; }

    // --- Schema (PresetBrowserModelSchema.cpp) -------------------------------

    /** Creates every table and index and stamps the schema version, in one
        transaction. The version is stamped only when every table and index
        exists afterwards; otherwise the step rolls back. */
    void CreateTables();
    /** Sets the damaged file aside and creates a new schema in its place,
        for damage a statement met after the start (no other thread may use
        the database meanwhile). Leaves a notice. Throws DatabaseError. */
    void ReplaceDamagedDatabase();

    // --- Notices for the user (PresetBrowserModelSchema.cpp) ----------------

    /** Any thread. */
    void AddNotice(LibraryNotice notice);
    /** A notice of a file set aside lives in the database (a "Notice <kept
        file>" row of Status) until an editor has shown it, so that the
        instance that shows it need not be the one that met the damage (a
        host's scan instance). Writes this model's unrecorded ones and takes
        up the others' (PresetBrowserModelSchema.cpp). */
    void SyncRecordedNotices();
    /** An editor showed the notice: its row goes. */
    void ForgetRecordedNotice(const LibraryNotice& notice);
    /** The held-elsewhere notice, once until WithdrawHeldNotice. */
    void NoteHeldElsewhere();
    /** Takes back a held-elsewhere notice nobody has read yet (the lock went). */
    void WithdrawHeldNotice();
    /** Another program holds the file: the start waits for it. */
    bool IsHeldElsewhere() const { return heldNoticeGiven; }
    /** The notices not taken yet, oldest first; each is given once. */
    std::vector<LibraryNotice> TakeNotices();
    bool HasNotices() const { return noticesPending.load(); }

    // --- Instruments and entries (PresetBrowserModel.cpp) --------------------

    /** Enters the named instruments (full or base names) in the Instruments
        table and keeps their keys in selectedInstrumentKeys; unknown names
        are logged and skipped. */
    void AddInstruments(const std::vector<std::string>& instrumentNames);

    /** The construction met another connection's lock (it never waits for
        one: the main connection is left not waiting until the start is
        finished): the schema check or the instruments' rows are still to
        be done. */
    bool IsStartPending() const { return schemaPending || instrumentsPending; }
    /** Tries what the construction left, as the main connection's lock wait
        stands; true when nothing is left. */
    bool FinishDeferredStart();

    /** Runs between judging a file damaged or foreign and setting it aside
        (tests stand another instance there). Set before construction. */
    static inline std::function<void()> beforeSetAside;

    /** An empty path clears the current preset; an entry without instrument
        changes nothing; otherwise the entry becomes current. */
    void SetCurrentPreset(const PresetListEntry& entry, const std::string& path, std::int32_t index);
    void ClearCurrentPreset();
    /** Makes the selected entry current; returns the current index (-1 for
        a selection outside the list). selectedIndex ends as -1. Also
        spelled CommitSelection. */
    std::int32_t CommitSelectedIndex();
    /** The file paths of the entries at those indexes; others are skipped. */
    std::vector<std::string> GetPresetPaths(const std::vector<std::int32_t>& indexes) const;
    void ClearResults();

    /** The type column's label of an entry. */
    std::string GetTypeLabel(const PresetListEntry& entry) const;

    // --- Status rows (PresetBrowserModelStatus.cpp) --------------------------

    int SetStatus(const std::string& name, const std::string& value);
    /** The row as if written at that time (seconds). */
    int SetStatus(const std::string& name, const std::string& value, std::uint64_t timestamp);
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
        item gets the highest index. An item whose file has no row yet is
        skipped quietly (only a missing file is an error). False when the
        file cannot be read (nothing changes). Throws CException for an item without "path" or
        with a bad "ignore-not-existing", after the old rows went. */
    bool LoadFeaturedPresets(std::uint32_t instrumentKey);

    // --- Reference rows and key caches (PresetBrowserModelReferences.cpp) ----
    //
    // Single forms insert a row when it is absent and answer its key (0 for
    // an empty name; also spelled GetOrCreatePackKey, GetOrCreateDesignerKey,
    // GetOrCreateArtistKey); batch forms write a whole set in one statement
    // (split only where SQLite's limit of bound values asks; also spelled
    // InsertInstruments, InsertTypes, InsertLegacyTypes, InsertSubtypes,
    // InsertSoundDesigners, InsertArtists, InsertPacks). The population pass
    // calls the batch forms inside its transaction.

    /** The Instruments row of the type (its base name, display name,
        version and category); nothing for type 0. */
    void AddInstrument(std::uint32_t instrumentType);
    /** The Instruments rows of the types (existing rows kept), one
        Variations row per variation of each, then the Variations rows of
        instruments without a row go. Nothing at all for an empty set. */
    void AddInstrumentsWithVariations(const std::set<std::uint32_t>& instrumentTypes);
    /** The Variations key of (variation index, instrument type). An index
        outside the type's variation list answers 1 and touches nothing; a
        type without a list uses index 0. With write, a missing row is
        inserted (answering 0; the next call answers its key) and a row of
        another name is renamed. */
    std::int64_t UpdateVariation(std::int32_t variationIndex, std::uint32_t instrumentType, bool write);

    std::int64_t AddPack(const std::string& name, bool factory);
    std::int64_t AddSoundDesigner(const std::string& name);
    std::int64_t AddArtist(const std::string& name);
    std::int64_t AddTypeV2(const std::string& name);
    /** An empty subtype name is stored like any other. 0, and nothing
        inserted, when the type name is empty or the type has no row. */
    std::int64_t AddSubtype(const std::string& subtypeName, const std::string& typeName);

    void AddPacks(const std::set<std::pair<std::string, bool>>& packs);
    /** An empty name is stored too: every preset's designer has a row. */
    void AddSoundDesigners(const std::set<std::string>& names);
    /** The empty name is left out. */
    void AddArtists(const std::set<std::string>& names);
    void AddTypesV2(const std::set<std::string>& names);
    /** The legacy Types table. */
    void AddTypes(const std::set<std::string>& names);
    /** (subtype name, type name) pairs; pairs whose type has no row are
        left out. */
    void AddSubtypes(const std::set<std::pair<std::string, std::string>>& subtypes);
    /** Characteristic type -> names: every type with names gets its
        Characteristics_Types row when it has none, then all names go in
        one statement. Nothing runs when the map holds no name. (Also
        spelled InsertCharacteristics.) */
    void AddCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics);

    /** Key texts, "" when absent or for an empty name. */
    std::string GetPackKey(const std::string& name, bool factory);
    std::string GetTypeKey(const std::string& name);
    /** "" also when either name is empty or the type has no row. */
    std::string GetSubtypeKey(const std::string& subtypeName, const std::string& typeName);
    /** Also spelled GetCharacteristicsTypeKey. */
    std::string GetCharacteristicTypeKey(const std::string& name);

    /** The seven name-to-key maps, one query each; a map whose query fails
        keeps what it read. (Also spelled LoadLookupKeys.) */
    PresetKeyCaches LoadKeyCaches();
    CharacteristicKeyCache LoadCharacteristicKeys();
    /** The reference keys of an identity from the caches, and its variation
        keys read (not written) with UpdateVariation; part variations are
        unset (-1) since the identity does not carry them. */
    PresetRowKeys LookUpRowKeys(const PresetDataId& identity, const PresetKeyCaches& caches);

    // --- Preset rows (PresetBrowserModelIndexing.cpp) ------------------------

    /** Adds or updates the row of one preset file with its reference rows,
        metadata and characteristic types and names (not the links). The
        path becomes its canonical key first; a stored row keeps its key,
        its links and its hidden flag. Answers the row's key, 0 on failure.
        No transaction of its own. */
    std::int64_t IndexPreset(const PresetDataId& identity, const std::string& path, std::uint64_t lastSave);
    /** IndexPreset, the characteristic links and everything in one
        transaction (joining the calling thread's open one): a locked or
        failing database leaves no row without its links. A time of 0 is
        read from the file (now when it cannot be read). Answers the key,
        0 when nothing was written. (Also reached through the browser
        controller's AddOrUpdatePreset.) */
    std::int64_t AddOrUpdatePreset(const PresetDataId& identity, const std::string& path, std::uint64_t lastSave);
    /** Writes the row of a file path (made its canonical key) with the
        identity's name, comment, favourite, mode, instrument types and
        versions, then its metadata. A stored path keeps its row and key and
        gets the new values. Answers the key, 0 on failure. (Also spelled
        InsertPresetRow.) */
    std::int64_t InsertPreset(const PresetDataId& identity, const PresetRowKeys& keys, const std::string& path,
                              std::uint64_t lastSave, bool hidden);
    /** One UPDATE of the row with that key, then its metadata when given
        (also spelled UpdatePresetRow). False when a statement failed. */
    bool UpdatePreset(const std::string& key, const PresetRowUpdate& update);
    /** Replaces the Preset_Metadata rows of the key. */
    bool SetPresetMetadata(const std::string& key, const std::map<std::string, std::string>& metadata);
    /** Replaces the characteristic links of the key. Every (name, type)
        pair is looked up in the cache first: one missing logs "Some
        characteristics are missing in the database" and changes nothing
        (false). An empty map only removes the links. */
    bool LinkPresetToCharacteristics(const std::string& key,
                                     const std::map<std::string, std::vector<std::string>>& characteristics,
                                     const CharacteristicKeyCache& cache);
    /** Removes the rows of the key from Preset_Characteristics,
        Preset_Metadata, Preset_Tags_V2, Playlist_Presets, Featured and
        Preset_Id, in a transaction of its own when asked (the population
        pass holds one already). False for a key that is not a key text, a
        transaction that cannot begin or a failed statement. */
    bool DeletePreset(const std::string& key, bool ownTransaction);

    // --- Favourites, lookups and renames (PresetBrowserModelLookups.cpp) ----

    void SetPresetFavorite(const std::string& key, bool favourite); // also SetFavoriteInDatabase
    /** One statement for the whole list; texts that are not keys are left out. */
    void SetPresetsFavorite(const std::vector<std::string>& keys, bool favourite);
    /** A visible row of the identity's name, instrument and pack (and
        factory flag when asked) exists; hidden playlist copies never count.
        (Also spelled PresetExistsInBank.) */
    bool PresetExists(const PresetDataId& identity, bool checkFactory);
    /** The file path of that visible row; "" for a playlist preset (without
        a query) and for a stored path outside the presets folder. (Also
        spelled GetPresetPathFromId.) */
    std::string GetPresetFilePath(const PresetDataId& identity, bool checkFactory);
    /** The stored path when it lies inside the presets folder; "" (logged)
        otherwise, so that no caller deletes or overwrites a file elsewhere
        on a row's word. */
    std::string KeepInsidePresetsFolder(const std::string& storedPath) const;
    /** The stored path lies in the library: below the root, or below a
        folder a link of the library leads to (PresetBrowserModelLinks.cpp). */
    bool IsInLibrary(const std::string& storedPath) const;
    /** The condition on "pi" that keeps the rows whose file lies inside the
        presets folder: a database copied with a home that moved still
        names the old folder, which must not list every preset twice (the
        rows go at the next population; a read-only library has none).
        A row stored below a link's target is kept only while no row names
        the same file through the link. Empty without a folder.
        (PresetBrowserModelLinks.cpp) */
    SqlFragment LibraryCondition() const;
    /** The key text of the row with exactly that stored path. */
    std::string GetPresetKeyFromPath(const std::string& path);
    void UpdatePresetFilePath(const std::string& oldPath, const std::string& newPath);
    /** Also spelled RenamePresetRecord. */
    void RenamePreset(const std::string& oldPath, const std::string& newName, const std::string& newPath);
    /** Factory and user packs of that name both take the new name. */
    void RenamePack(const std::string& oldName, const std::string& newName);
    /** The path's key below the presets folder, starting with "/"; "" (and
        "Path outside the preset folder: <path>" logged) for a path outside
        it. */
    std::string GetRelativePathKey(const std::string& path) const;
    /** The subtypes presets use under the type, then the vocabulary's
        others, sorted without regard to case (stable). (Also spelled
        GetSubtypeNamesOfType.) */
    std::vector<std::string> GetSubtypesOfType(const std::string& typeName, std::uint32_t instrumentType);
    /** The entry of results with the identity's pack and name, the hint
        tried first; -1 when none. */
    std::int32_t FindPresetIndex(const PresetDataId& identity, std::int32_t hint) const;
    /** The first entry at or after (at or before) the index with a file
        path becomes current, unless its instrument type is 0; nothing
        changes when there is none. (Also spelled SelectForward and
        SelectBackward.) */
    void SelectPresetAtOrAfter(std::int32_t index);
    void SelectPresetAtOrBefore(std::int32_t index);

    // --- Tags, playlists and songs (PresetBrowserModelTags.cpp) -------------

    std::vector<TagRow> GetTags(bool menuOnly);
    /** The tag list's rows with their show-in-menu flag: every tag, or the
        shown ones, in idx order. */
    std::vector<TagRow> GetTagRows(bool all);
    static std::string TagRowsQuery(bool all);
    /** A name or display name already present inserts nothing. */
    void InsertTag(const std::string& name, const std::string& displayName, std::int32_t idx, bool showInMenu,
                   const std::string& colour);
    void UpdateTag(const std::string& key, const std::string& name, const std::string& displayName, std::int32_t idx,
                   bool showInMenu, const std::string& colour);
    void SetTagShownInMenu(const std::string& key, bool shown); // also SetTagShowInMenu
    /** Every tag row but the seven default colour tags goes (also
        DeleteUnknownTags); no Preset_Tags_V2 row is touched. */
    void DeleteNonDefaultTags();
    std::string GetTagKey(const std::string& name); // also GetTagKeyFromName
    std::string GetTagNameFromDisplayName(const std::string& displayName);
    /** The tags of the preset with that stored path (also GetTagsOfPreset). */
    std::vector<std::string> GetPresetTags(const std::string& path);
    std::set<std::string> GetTagsOfPresets(const std::vector<std::string>& paths);

    std::vector<std::string> GetPlaylistNames(const std::string& instrumentKey);
    /** An existing playlist of that name and instrument keeps its row. */
    void InsertPlaylist(const std::string& name, const std::string& instrumentKey, std::int32_t idx);
    /** The playlists of that name of every instrument get now as last change. */
    void TouchPlaylist(const std::string& name);
    std::string GetPlaylistKey(const std::string& name, const std::string& instrumentKey);
    /** The playlist, its songs and its preset entries, in one transaction;
        false when it did not commit. */
    bool DeletePlaylist(const std::string& key);
    void ClearPlaylistPresets(const std::string& key);
    /** An existing song of that name in the playlist keeps its row. */
    void InsertSong(const std::string& playlistKey, const std::string& name, std::int32_t idx);
    void RenameSong(const std::string& playlistKey, const std::string& oldName, const std::string& newName);
    void SetSongIndex(const std::string& playlistKey, const std::string& name, std::int32_t idx);
    /** "" for an empty name (also GetSongKeyOfPlaylist). */
    std::string GetPlaylistSongKey(const std::string& playlistKey, const std::string& name);
    bool HasPlaylistSong(const std::string& playlistName, const std::string& instrumentKey,
                         const std::string& songName);

    // --- Folders behind links (PresetBrowserModelLinks.cpp) -------------------

    /** A folder the library reaches through a link below its root (a bank,
        the user folder or the instrument folder kept on another disk):
        the link's path below the root and its canonical target. */
    struct LinkedFolder
    {
        std::string link;
        std::string target;
    };
    /** Looks for the links of the layout's folders (instrument, group,
        bank) that lead out of the root; called at the start, by the
        population and after a folder was renamed. Any thread. */
    void FindLinkedFolders();
    std::vector<LinkedFolder> GetLinkedFolders() const;
    /** A resolved path below a link's target named through that link (the
        longest target that holds it), the way the walk reaches it; any
        other path as it is. Text only, nothing is asked of the disk. */
    std::string ThroughLink(const std::string& resolvedPath) const;
    /** The stored form of a preset path: GetCanonicalPathKey's, named
        through the link when it resolves below a link's target, so that a
        file has one key whichever way it is named. */
    std::string GetPathKey(const std::string& path, bool canonical) const;
    /** Rows stored below a link's target take the key through the link;
        where a row of that key exists already, it stays and the other goes
        with its tag and playlist links. Nothing is written in a read-only
        library. False when the transaction could not begin or commit. */
    bool RekeyLinkedRows();

    // --- Tables and clock -----------------------------------------------------

    const PresetReferenceTables& GetReferenceTables() const { return referenceTables; }
    void SetReferenceTables(PresetReferenceTables tables) { referenceTables = std::move(tables); }
    /** Seconds since 1970-01-01 UTC for the times written into rows. */
    using Clock = std::function<std::int64_t()>;
    void SetClock(Clock clock) { nowFunction = std::move(clock); }
    /** The clock's time (the system's when none was set). */
    std::int64_t Now() const;

    // --- Settings and results, read and written by the controller ------------

    std::string searchText;
    /** Written on the message thread; a host saving its state reads it from any thread. */
    std::atomic<std::int32_t> browseMode{0};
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
    /** What the file found at the start is. */
    enum class FileVerdict
    {
        kUsable,
        kUnreadable, // a read failed for another reason (read-only): nothing is rebuilt on a guess
        kLocked,     // another connection's lock kept it from being read
        kDamaged,
        kForeign,
    };

    void CheckSchemaVersion();
    FileVerdict InspectFile();
    bool CurrentSchemaInPlace();
    /** False when another instance set the file aside meanwhile (its new
        file is open instead, nothing was moved). */
    bool SetFileAside(FileVerdict verdict);
    /** Inside the caller's transaction; false when the schema is incomplete. */
    bool CreateTablesInTransaction();
    std::int64_t InsertNamedRow(const char* insertSql, const char* selectSql, const std::string& name);
    void InsertNames(const char* head, const std::set<std::string>& names, bool skipEmpty);
    std::int64_t WritePresetRow(const PresetDataId& identity, const PresetRowKeys& keys, const std::string& pathKey,
                                std::uint64_t lastSave, bool hidden);
    void SelectEntry(std::size_t index);

    Database database;
    std::string databasePath;
    std::filesystem::path dataRoot;
    mutable std::mutex linkMutex; // guards linkedFolders: the population reads them on its worker
    /** The layout's folders, three levels deep; see FindLinkedFolders. */
    std::vector<LinkedFolder> linkedFolders;
    PresetReferenceTables referenceTables = PresetReferenceTables::BuiltIn();
    Clock nowFunction;

    /** Left by a lock another connection held (see IsStartPending). */
    bool schemaPending = false;
    bool instrumentsPending = false;
    std::vector<std::string> pendingInstrumentNames;
    bool heldNoticeGiven = false;
    /** Set-aside notices not yet written as Status rows. */
    std::vector<LibraryNotice> unrecordedNotices;

    std::mutex noticeMutex; // guards notices
    std::vector<LibraryNotice> notices;
    std::atomic<bool> noticesPending{false};
};

/** The type of the built-in vocabulary whose subtype list holds the subtype
    (the effect vocabulary for effect instruments); none when no type does. */
std::optional<std::string> GetTypeOfSubtype(std::uint32_t instrumentKey, const std::string& subtypeName);

/** The file's last write time in whole seconds since 1970-01-01 UTC; none
    when it cannot be read. */
std::optional<std::uint64_t> GetFileModificationSeconds(const std::string& path);

} // namespace Corvane::JuceCorvaneLib

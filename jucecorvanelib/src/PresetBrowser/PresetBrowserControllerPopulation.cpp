// PresetBrowserController: filling the database from the preset folders
// (the walk of each product folder, its lookup values and its row writes),
// the single-preset writes the rest of the plug-in uses, and the update
// counter that tells other instances about changes.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/PresetBrowser/DefaultColourTags.h"
#include "jucecorvanelib/src/PresetBrowser/PopulationWalk.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
// Passed to FillPathsAndStamps in place of an instrument key, this value drops the WHERE clause,
// so the stamps of all instruments are read in one go.
constexpr std::uint32_t kPopulationAllInstruments = 105;

// Run only when there are no population hooks. A tag whose name already has a key is skipped, so
// repeated populations neither duplicate it nor overwrite its stored name, order or colour.
void InsertDefaultColourTagRows(PresetBrowserModel& model)
{
    for (const DefaultColourTag& tag : DefaultColourTags())
        if (model.GetTagKey(tag.name).empty())
            model.InsertTag(tag.name, tag.displayName, tag.idx, tag.showInMenu, tag.colour);
}

/** The entry's path with a link resolved: a folder linked inside the root
    is walked once, under its target; one leading out of it is named
    through the link again for its key (PresetBrowserModel::ThroughLink). */
fs::path ResolvedPath(const fs::directory_entry& entry)
{
    std::error_code error;
    if (entry.is_symlink(error))
    {
        // canonical() with an error code does not throw on a broken link. The function then
        // returns the link's own path, which the callers drop because it is neither a directory
        // nor a regular file.
        fs::path target = fs::canonical(entry.path(), error);
        if (!error)
            return target;
    }
    return entry.path();
}

bool IsDirectory(const fs::path& path)
{
    // The error_code overload answers false on a missing or unreadable path instead of throwing,
    // so one bad entry does not end the walk.
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string NameOf(const fs::path& path)
{
    // A path that ends in a separator has an empty file name: "a/b/" gives "", not "b".
    // processPresetsFiles relies on this to detect a trailing separator.
    return path.filename().u8string();
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: toupper is undefined for negative char values, which the bytes of
    // UTF-8 names can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The whole text has to be a decimal number that fits 64 bits. "1700" gives 1700, while "", "17x",
// "-5" and an overflowing number give no value, which VisitPresetFile takes as an order to leave
// the row alone.
std::optional<std::uint64_t> ParseStamp(const std::string& text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

/** Rows (file_path, stamp, key_id); the first row of a path wins. */
int ReadStampRow(void* data, int columnCount, char** columnTexts, char**)
{
    // A row without a path is skipped. Every exit returns 0, because a non-zero result from an
    // SQLite row callback ends the query and would lose the remaining rows.
    if (columnCount != 3 || columnTexts[0] == nullptr || columnTexts[0][0] == '\0')
        return 0;
    const std::string path = columnTexts[0];
    // Building the strings or the map node can throw, and an exception must not travel through
    // SQLite's C code, so it is caught and logged here and the query goes on.
    try
    {
        static_cast<PresetBrowserController::StampMap*>(data)->emplace(
            path, std::make_pair(std::string(columnTexts[1] != nullptr ? columnTexts[1] : ""),
                                 std::string(columnTexts[2] != nullptr ? columnTexts[2] : "")));
    }
    catch (const std::exception&)
    {
        CLOG(kDatabaseLog, CLog::kError, "[FillPathsAndStamps] Failed to get data for preset with file_path -> ", path);
    }
    return 0;
}
} // namespace

//--- The whole population ------------------------------------------------------------

void PresetBrowserController::populateDatabase()
{
    const CTiming timing("populateDatabase", "timing", CLog::kNotice);
    Database& database = model.GetDatabase();
    // Stays false if an exception ends the steps below. The status written at the end depends on
    // this flag together with abortPopulation: an exception without an abort still ends as "0", an
    // abort during the steps ends as "1".
    bool walkedToTheEnd = false;
    if (!abortPopulation)
    {
        // The folder walks use the throwing form of directory_iterator, so a folder that vanishes
        // or cannot be opened ends up in the handlers below. The remaining steps are then skipped,
        // but the status is still written.
        try
        {
            if (populationHooks != nullptr && !populationHooks->ImportLegacyPlaylists(*this))
                CLOG("init", CLog::kError, "[PresetBrowserController::populateDatabase] Couldn't parse legacy playlists");
            if (populationHooks != nullptr)
                populationHooks->RemoveOrphanPlaylists(*this);
            // Links made or renamed since the start count; rows an earlier
            // version keyed below a link's target take the key through it.
            model.FindLinkedFolders();
            // Has to come before the stamps are read further down: VisitPresetFile looks files up
            // by their path through the link, and a row still keyed by the target path would not
            // be found, so its file would be inserted as new.
            model.RekeyLinkedRows();
            RemoveMissingPresetFiles();

            // With no data root nothing is walked, yet the population still counts as complete
            // unless an abort was asked.
            const fs::path& root = model.GetDataRoot();
            if (!root.empty())
            {
                {
                    // The block ends this transaction before the walk starts, since
                    // processPresetsFiles opens transactions of its own on the same database.
                    ScopedTransaction transaction(database);
                    for (std::uint32_t type = 0; type < kInstrumentTypeCount; ++type)
                    {
                        const std::vector<std::string>* names = model.GetReferenceTables().FindVariations(type);
                        // An instrument without a variation list still gets one call, for index 0.
                        // One with three names gets indexes 0, 1 and 2.
                        const std::size_t count = names != nullptr ? names->size() : 1;
                        for (std::size_t index = 0; index < count; ++index)
                            model.UpdateVariation(static_cast<std::int32_t>(index), type, true);
                    }
                    transaction.Commit();
                }

                StampMap stamps;
                // Read once for all folders. Each file met in the walk is compared with this
                // snapshot, so it has to be taken after the rekeying and the removal above.
                FillPathsAndStamps(stamps, kPopulationAllInstruments);

                // The folder of this instance's own product goes first, and the counter is raised
                // straight after it, so its presets are announced without waiting for the other
                // folders.
                const std::string productName = GetInstrumentFullName(instrumentType, true);
                const fs::path productFolder = root / fs::u8path(productName);
                bool productRowsWritten = true;
                if (IsDirectory(productFolder))
                {
                    if (processPresetsFiles(productFolder.generic_u8string(), stamps, "", false))
                    {
                        IncrementUpdateCounter();
                        presetsChanged = true;
                    }
                    // folderRowsWritten is a member that the calls for the other folders
                    // overwrite, so the result for this product is kept here for the decision
                    // about the featured presets.
                    productRowsWritten = folderRowsWritten;
                    // Places the variations of this product's new rows before the longer walk of
                    // the other folders. The call after the walk does the same for the rows those
                    // folders add.
                    UpdateDefaultVariations();
                }

                bool otherFolderChanged = false;
                for (const fs::directory_entry& entry : fs::directory_iterator(root))
                {
                    if (PopulationShouldStop())
                        break;
                    // The name is taken from the entry itself, not from a link's target, so the
                    // product folder is recognised and skipped here even when it is a link.
                    const std::string name = NameOf(entry.path());
                    if (name == productName || name == "FactoryEdit" || name == "tmp" || name == "Shared")
                        continue;
                    const fs::path folder = ResolvedPath(entry);
                    if (!IsDirectory(folder))
                        continue;
                    if (processPresetsFiles(folder.generic_u8string(), stamps, "", false))
                    {
                        otherFolderChanged = true;
                        // With two changed folders, the counter goes up twice here when updates
                        // are not deferred. When they are deferred, it goes up once, after the
                        // loop.
                        if (!deferCounterUpdate)
                        {
                            presetsChanged = true;
                            IncrementUpdateCounter();
                        }
                    }
                }
                if (otherFolderChanged || presetsChanged)
                {
                    // Reached also when only the product folder changed. Its counter step was
                    // already made above, so the deferred one below depends on the other folders
                    // alone.
                    presetsChanged = true;
                    if (otherFolderChanged && deferCounterUpdate)
                        IncrementUpdateCounter();
                }
                else
                    presetsChanged = false;

                // A stop (the instance goes, the module is unloaded) skips
                // the passes that follow: the tag files are not written then.
                if (!PopulationShouldStop())
                {
                    // The repairs need the rows of the walk in place: they mark renamed
                    // instruments and read again the presets stored without type or subtype.
                    FixUpPresetRows();
                    // The featured order names the factory presets: read only
                    // once they are all in, else at the next population.
                    if (productRowsWritten)
                        model.LoadFeaturedPresets(instrumentType);
                    else
                        CLOG(kDatabaseLog, CLog::kWarning,
                             "The featured presets are read at the next start: the factory presets are not all indexed");
                    UpdateDefaultVariations();
                    // A required attribute missing from the descriptions file throws out of this
                    // call, and the handler below then ends the population before the tag step.
                    ImportDescriptions();
                    // Without the tag files (no hooks) the colour tags exist as rows only.
                    if (populationHooks != nullptr)
                        populationHooks->InitTagFiles(*this);
                    else
                        InsertDefaultColourTagRows(model);
                    // Runs after the walk, so that rows which presets read just now have added
                    // under the old name are renamed as well.
                    database.execute("UPDATE Types_V2 SET name = 'Lead' WHERE name = 'Synth Lead'");
                }
            }
            // A stop asked meanwhile may have cut any of the steps above short.
            walkedToTheEnd = !abortPopulation;
        }
        catch (const std::exception& e)
        {
            CLOG(kDatabaseLog, CLog::kError, "Exception caught in PresetBrowserController::populateDatabase: ", e.what());
        }
        catch (...)
        {
            CLOG(kDatabaseLog, CLog::kError, "Unknown Exception caught in PresetBrowserController::populateDatabase");
        }
    }
    // Marked done also after a failure or without a data root: an instance
    // waiting for this one must never wait for ever. A population stopped
    // part-way (its instance went, as after a host's scan) is marked
    // abandoned instead: the next instance to start, or one waiting, fills
    // the library again rather than trusting what it holds. The counter
    // keeps growing; resetting it would hide the next change from an
    // instance that last saw the value it is reset to.
    if (walkedToTheEnd || !abortPopulation)
        model.SetStatus(kUpdateStatus, "0");
    else
        model.SetStatus(kUpdateStatus, "1", 0);
    // A passive checkpoint moves what it can from the write-ahead log into the database file
    // without waiting for other readers or writers.
    if (database.IsAvailable())
        database.PassiveCheckpoint();
    // Cleared last, once the status is stored, and on every way through the method, since the
    // handlers above catch whatever the steps throw.
    awaitingDatabaseUpdate = false;
}

bool PresetBrowserController::PopulationShouldStop()
{
    // Two conditions stop the work: an abort request and a full disk. The second does not set
    // abortPopulation, so populateDatabase still ends such a run with status "0" and not as
    // abandoned.
    if (abortPopulation)
        return true;
    if (!model.GetDatabase().DiskFullSeen())
        return false;
    // This method is asked again for every file and row. exchange returns the previous value, so
    // only the first call that sees the full disk writes the log line.
    if (!populationStoppedForDisk.exchange(true))
        CLOG(kDatabaseLog, CLog::kError, "The disk is full: the database population stops");
    return true;
}

//--- One product folder ----------------------------------------------------------------

bool PresetBrowserController::processPresetsFiles(const std::string& folderText, const StampMap& stamps,
                                                  const std::string& bankFilter, bool forceHidden)
{
    // Works in three phases. The walk gathers new and changed presets in memory, then their lookup
    // values are committed, and last the preset rows are written with the keys of those values. No
    // transaction is open while files are read, so a slow disk does not keep the database locked.
    fs::path folder = fs::u8path(folderText);
    if (!IsDirectory(folder))
    {
        CLOG_LOCATED("preset", CLog::kError, "[DIR NOT FOUND] Cannot process presets ", folderText);
        return false;
    }
    if (abortPopulation)
        return false;
    // "x/Name/" has an empty file name, and its parent_path() is "x/Name", from which the
    // instrument name can be read.
    if (NameOf(folder).empty())
        folder = folder.parent_path(); // a trailing separator
    // Taken before the link is followed, so a linked folder passes its own name, not its target's,
    // to the playlist files.
    const std::string instrument = NameOf(folder);
    std::error_code error;
    if (fs::is_symlink(folder, error))
        folder = fs::canonical(folder, error);

    PopulationWalk walk;
    // Filled during the walk but saved only at the very end, so a run that is stopped early leaves
    // the playlist files as they were.
    std::vector<std::unique_ptr<ILegacyPlaylistFile>> playlists;
    // A stop asked during the walk drops what it collected: nothing of it is written.
    const auto stopped = [this] {
        // Clearing folderRowsWritten tells populateDatabase that the folder is incomplete, which
        // puts off reading the featured presets.
        if (!PopulationShouldStop())
            return false;
        folderRowsWritten = false;
        return true;
    };
    // The expected layout is folder / group / bank / file. Files lying directly in the folder or
    // in a group are ignored because they are not directories.
    for (const fs::directory_entry& groupEntry : fs::directory_iterator(folder))
    {
        if (stopped())
            return false;
        const fs::path group = ResolvedPath(groupEntry);
        if (!IsDirectory(group))
            continue;
        // Playlists are nested deeper than banks and have a walk of their own. It runs whatever
        // the bank filter says.
        if (NameOf(groupEntry.path()) == kPlaylistsFolder)
        {
            WalkLegacyPlaylists(group.generic_u8string(), instrument, stamps, walk, playlists);
            continue;
        }
        for (const fs::directory_entry& bankEntry : fs::directory_iterator(group))
        {
            const fs::path bank = ResolvedPath(bankEntry);
            if (!IsDirectory(bank))
                continue;
            // An empty filter lets every bank through. Otherwise the entry's own name is compared
            // without regard to case, so a linked bank is matched by the name of the link.
            if (!bankFilter.empty() && !EqualsIgnoringCase(NameOf(bankEntry.path()), bankFilter))
                continue;
            for (const fs::directory_entry& file : fs::directory_iterator(bank))
            {
                if (populationHooks != nullptr)
                    populationHooks->OnPopulationStep();
                if (stopped())
                    return false;
                // The path is rewritten through the link first, because that form is the key in
                // the stamp map and in the file_path column.
                VisitPresetFile(model.ThroughLink(ResolvedPath(file).generic_u8string()), stamps, false, walk);
            }
        }
    }
    // WalkLegacyPlaylists simply returns on an abort, and a folder without bank files never
    // reaches the check in the loop. This one catches both before anything is written.
    if (stopped())
        return false;

    Database& database = model.GetDatabase();
    // The worker may wait longer than a statement's busy timeout: on a
    // loaded disk another connection's commit can take that long.
    const auto waitOutBusy = [this](ScopedTransaction& transaction) {
        // The constructor made the first attempt, hence the count from 1. The mask strips SQLite's
        // extended code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY. Errors of
        // another kind are not retried, and an abort ends the waiting.
        for (int attempt = 1; attempt < kRowsBeginAttempts && transaction.Failed() && !abortPopulation &&
                              (transaction.BeginResult() & 0xFF) == SQLITE_BUSY;
             ++attempt)
            transaction.BeginAgain();
        return !transaction.Failed();
    };
    {
        ScopedTransaction transaction(database);
        if (!waitOutBusy(transaction))
        {
            // Rows without their lookup values would not be listed.
            CLOG(kDatabaseLog, CLog::kError, "Preset rows not written, the database stays locked: ", folderText);
            folderRowsWritten = false;
            return false;
        }
        // Committed on its own before the key caches are loaded, so that the caches contain the
        // keys of values this walk met for the first time.
        InsertLookupValues(walk);
        transaction.Commit();
    }
    // Loaded between the two transactions: earlier, new banks, types or designers would have no
    // key yet. Every row below is resolved from this one copy.
    const PresetKeyCaches caches = model.LoadKeyCaches();
    {
        ScopedTransaction transaction(database);
        // First records only whether the transaction could begin. If it did, the result of the
        // final commit replaces this value.
        folderRowsWritten = waitOutBusy(transaction);
        if (transaction.Failed())
            CLOG(kDatabaseLog, CLog::kError, "Preset rows not written, the database stays locked: ", folderText);
        else
        {
            // Counts the writes since the last commit. If kRowsPerCommit were 3, the first two
            // writes would raise it to 2, and the third would commit and set it back to 0.
            int written = 0;
            const auto countWrite = [&] {
                // Short transactions: other instances and the message thread get their turn.
                if (written == kRowsPerCommit - 1)
                {
                    transaction.CommitAndBegin();
                    written = 0;
                }
                else
                    ++written;
            };
            // Rows written before a stop are whole: they are committed.
            for (const PopulationWalk::PendingRow& row : walk.updates)
            {
                if (populationHooks != nullptr)
                    populationHooks->OnPopulationStep();
                // A stop leaves this loop, and the insertion loop then breaks at its own first
                // check, so control goes straight to the final commit.
                if (PopulationShouldStop())
                    break;
                // For an update keyOrPath holds the row's key_id, for an insertion the file path.
                // Playlist presets are always written as hidden.
                updatePresetFromFile(row.identity, row.keyOrPath, caches, row.stamp, forceHidden || row.playlist);
                countWrite();
            }
            for (const PopulationWalk::PendingRow& row : walk.insertions)
            {
                if (populationHooks != nullptr)
                    populationHooks->OnPopulationStep();
                if (PopulationShouldStop())
                    break;
                // The false stands for ownTransaction: the transaction opened above is already
                // running on this connection.
                AddPresetToDatabase(row.identity, row.keyOrPath, caches, row.stamp, false,
                                    forceHidden || row.playlist);
                countWrite();
            }
            // Both parts are needed: the commit can fail, and after a stop a successful commit
            // covers only some of the rows.
            folderRowsWritten = transaction.Commit() && !PopulationShouldStop();
        }
    }
    // A folder whose files all match their stored stamps leaves both lists empty, so the caller
    // does not raise the update counter for it.
    const bool changed = !walk.updates.empty() || !walk.insertions.empty();
    if (!abortPopulation)
    {
        // The playlist files are written after the rows they refer to and outside any transaction.
        for (const std::unique_ptr<ILegacyPlaylistFile>& playlist : playlists)
            playlist->Save();
    }
    return changed;
}

void PresetBrowserController::WalkLegacyPlaylists(const std::string& folderText, const std::string& instrument,
                                                  const StampMap& stamps, PopulationWalk& walk,
                                                  std::vector<std::unique_ptr<ILegacyPlaylistFile>>& playlists)
{
    // The levels here are playlist / song / preset folder / file, one deeper than for banks. An
    // abort returns with whatever was collected, and the caller discards it at its next stop
    // check.
    for (const fs::directory_entry& playlistEntry : fs::directory_iterator(fs::u8path(folderText)))
    {
        if (abortPopulation)
            return;
        const fs::path playlistFolder = ResolvedPath(playlistEntry);
        if (!IsDirectory(playlistFolder))
            continue;
        // Without hooks, or when the hook returns no playlist, the whole playlist folder is passed
        // over and its presets are not indexed either.
        std::unique_ptr<ILegacyPlaylistFile> playlist =
            populationHooks != nullptr ? populationHooks->OpenPlaylistFile(*this, NameOf(playlistEntry.path()), instrument)
                                       : nullptr;
        if (playlist == nullptr)
            continue;
        for (const fs::directory_entry& songEntry : fs::directory_iterator(playlistFolder))
        {
            const fs::path songFolder = ResolvedPath(songEntry);
            if (!IsDirectory(songFolder))
                continue;
            // Holds the pairs of preset folder name and file path for one song, in the order the
            // directory iterator delivers them, which the standard leaves unspecified.
            std::vector<std::pair<std::string, std::string>> presets;
            for (const fs::directory_entry& presetEntry : fs::directory_iterator(songFolder))
            {
                const fs::path presetFolder = ResolvedPath(presetEntry);
                if (!IsDirectory(presetFolder))
                    continue;
                for (const fs::directory_entry& file : fs::directory_iterator(presetFolder))
                {
                    const std::string path = model.ThroughLink(ResolvedPath(file).generic_u8string());
                    // VisitPresetFile also returns true for an unchanged file, so the song gets
                    // its full list even when nothing has to be written.
                    if (VisitPresetFile(path, stamps, true, walk))
                    {
                        presets.emplace_back(NameOf(presetEntry.path()), path);
                        // One preset folder contributes one preset: the first file that is
                        // accepted. Later files in it are not looked at.
                        break;
                    }
                }
            }
            const std::string song = NameOf(songEntry.path());
            // A song folder without a usable preset is still added as a song, with an empty list.
            if (!playlist->HasSong(song))
                playlist->AddSong(song);
            playlist->AddPresetsToSong(song, presets);
        }
        playlists.push_back(std::move(playlist));
    }
}

bool PresetBrowserController::VisitPresetFile(const std::string& path, const StampMap& stamps, bool playlist,
                                              PopulationWalk& walk)
{
    // True means the file is a preset that is in the database already or is now queued in the
    // walk. False means it was passed over. Nothing is written here.
    const fs::path file = fs::u8path(path);
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return false;
    const std::string fileName = NameOf(file);
    // Skips hidden files, whose names start with a dot.
    if (fileName.size() >= 2 && fileName.front() == '.')
        return false;
    // A file whose time cannot be read is skipped, since there would be nothing to compare at the
    // next population.
    const std::optional<std::uint64_t> stamp = GetFileModificationSeconds(path);
    if (!stamp)
        return false;

    // Presets in playlist folders are read without the file system check that ordinary bank
    // presets get.
    const int flags = PresetData::kReadApplyUpdates | (playlist ? 0 : PresetData::kReadCheckFileSystem);
    PresetDataId identity;
    const auto known = stamps.find(path);
    if (known != stamps.end())
    {
        const std::optional<std::uint64_t> stored = ParseStamp(known->second.first);
        if (!stored)
            return false; // a stamp that is no number: the row is left alone
        // The fast path for most runs: an equal stamp avoids opening the file. The test is for
        // equality, not for newer, so with 1700 stored a file restored with time 1600 is read
        // again too.
        if (*stored == *stamp)
            return true;
        if (!PresetData::ReadPresetId(path, identity, flags))
            return false; // tried again at the next population
        // Has to precede the push_back, which moves the identity away and leaves nothing reliable
        // to collect from.
        CollectLookupValues(identity, walk, true);
        walk.updates.push_back({std::move(identity), known->second.second, *stamp, playlist});
        return true;
    }
    if (!PresetData::ReadPresetId(path, identity, flags))
        return false;
    // The fallback is set before the lookup values are collected, so the designer table receives
    // the same name that the row will look up.
    if (identity.soundDesigner.empty())
        identity.soundDesigner = fileName;
    CollectLookupValues(identity, walk, true);
    walk.insertions.push_back({std::move(identity), path, *stamp, playlist});
    return true;
}

void PresetBrowserController::CollectLookupValues(const PresetDataId& identity, PopulationWalk& walk,
                                                  bool withParts)
{
    // Type 0 adds no instrument. The same goes for a part below whose key is 0.
    if (identity.instrumentType != 0)
        walk.instruments.insert(identity.instrumentType);
    // Preset player presets refer to the instruments of parts 1 and 2, which need lookup rows as
    // well. The repair pass turns this off with withParts.
    if (withParts && IsPresetPlayerType(identity.instrumentType))
    {
        for (const int part : {1, 2})
        {
            if (const std::uint32_t key = identity.GetPartInstrument(part))
                walk.instruments.insert(key);
        }
    }
    walk.banks.emplace(identity.pack, identity.factory);
    walk.types.insert(identity.GetType());
    walk.legacyTypes.insert(identity.GetLegacyType());
    walk.designers.insert(identity.soundDesigner);
    for (const auto& [type, names] : identity.characteristics)
        walk.characteristics[type].insert(names.begin(), names.end());
    // An empty artist is left out, so presets without one do not create a blank artist.
    if (!identity.artist.empty())
        walk.artists.insert(identity.artist);
    // The subtype is stored together with its type, and InsertLookupValues adds the types first.
    walk.subtypes.emplace(identity.GetSubtype(), identity.GetType());
}

void PresetBrowserController::InsertLookupValues(const PopulationWalk& walk)
{
    // Opens no transaction itself. Both callers hold one around it and commit before they load the
    // key caches.
    model.AddInstrumentsWithVariations(walk.instruments);
    model.AddTypesV2(walk.types);
    model.AddTypes(walk.legacyTypes);
    model.AddSubtypes(walk.subtypes);
    model.AddSoundDesigners(walk.designers);
    model.AddArtists(walk.artists);
    model.AddPacks(walk.banks);
    // AddCharacteristics takes vectors, so the names gathered per type are copied over.
    std::map<std::string, std::vector<std::string>> characteristics;
    for (const auto& [type, names] : walk.characteristics)
        characteristics[type].assign(names.begin(), names.end());
    model.AddCharacteristics(characteristics);
}

void PresetBrowserController::FillPathsAndStamps(StampMap& stamps, std::uint32_t instrumentKey)
{
    // COALESCE turns a NULL stamp into "". ParseStamp finds no number in that, and VisitPresetFile
    // then leaves the row untouched. Only a number is ever appended to the statement, so nothing
    // needs binding.
    std::string sql = "SELECT file_path, COALESCE(time_last_save, ''), key_id FROM Preset_Id";
    if (instrumentKey != kPopulationAllInstruments)
        sql += " WHERE instrument_key = " + std::to_string(instrumentKey);
    model.GetDatabase().execute(sql, ReadStampRow, &stamps);
}

//--- Single presets ------------------------------------------------------------------

std::int64_t PresetBrowserController::AddPresetToDatabase(const PresetDataId& identity, const std::string& path,
                                                          const PresetKeyCaches& caches, std::uint64_t stamp,
                                                          bool ownTransaction, bool hidden)
{
    // Stays empty when the caller holds a transaction or a population is running. Otherwise the
    // row and its characteristic links are committed together.
    std::optional<ScopedTransaction> transaction;
    if (ownTransaction && !populating)
        transaction.emplace(model.GetDatabase());
    // A stamp of 0 means not known yet. If the file's time cannot be read either, 0 is stored,
    // which differs from any real file time, so the next population reads the file again.
    if (stamp == 0)
        stamp = GetFileModificationSeconds(path).value_or(0);
    const PresetRowKeys keys = model.LookUpRowKeys(identity, caches);
    const std::int64_t key = model.InsertPreset(identity, keys, path, stamp, hidden);
    // The links refer to the row's key, so they are made only after an insertion that returned a
    // positive one.
    if (key > 0)
        model.LinkPresetToCharacteristics(std::to_string(key), identity.characteristics, caches.characteristics);
    if (transaction)
        transaction->Commit();
    return key;
}

void PresetBrowserController::updatePresetFromFile(const PresetDataId& identity, const std::string& key,
                                                   const PresetKeyCaches& caches, std::uint64_t stamp, bool hidden)
{
    // Catches everything so that one bad preset does not stop the batch of the calling loop. The
    // caller is not told; the log line is the only trace.
    try
    {
        const PresetRowKeys keys = model.LookUpRowKeys(identity, caches);
        model.UpdatePreset(key, PresetRowUpdate::FromIdentity(identity, keys, stamp, hidden));
        model.LinkPresetToCharacteristics(key, identity.characteristics, caches.characteristics);
    }
    catch (...)
    {
        CLOG(kDatabaseLog, CLog::kError, "Error on updatePresetFromFile ", identity.ToString());
    }
}

std::int64_t PresetBrowserController::UpdatePresetInDatabase(const PresetDataId& identity, const std::string& path,
                                                             std::uint64_t stamp, bool)
{
    // Returns 0 instead of a row key when no database is loaded.
    if (!model.GetDatabase().IsLoaded())
        return 0;
    // Unlike AddPresetToDatabase, an unreadable file time falls back to the current time here and
    // not to 0.
    if (stamp == 0)
        stamp = GetFileModificationSeconds(path).value_or(static_cast<std::uint64_t>(Now()));
    // The model writes the row, its references and its links in one
    // transaction, or inside the one this thread already holds.
    return model.AddOrUpdatePreset(identity, path, stamp);
}

bool PresetBrowserController::IncrementUpdateCounter()
{
    // Other instances notice a change by the counter's new value. If it cannot be read, nothing is
    // written and the result is false.
    std::string value;
    std::uint64_t timestamp = 0;
    Database& database = model.GetDatabase();
    bool written = false;
    if (model.GetStatus(kCounterStatus, value, timestamp) == SQLITE_OK)
    {
        // The default when no usable number is stored. "41" becomes "42", "12abc" becomes "13"
        // because only the leading digits count, and "" or "abc" becomes "0".
        std::string next = "0";
        std::size_t digits = 0;
        while (digits < value.size() && std::isdigit(static_cast<unsigned char>(value[digits])) != 0)
            ++digits;
        std::uint64_t number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + digits, number);
        // Values up to 4294967295 are accepted. At exactly that value the cast wraps the sum,
        // 4294967296, to 0; anything larger also starts again at "0".
        if (digits > 0 && error == std::errc() && end == value.data() + digits && number <= 0xFFFFFFFFull)
            next = std::to_string(static_cast<std::uint32_t>(number + 1));
        written = model.SetStatus(kCounterStatus, next) == SQLITE_OK;
    }
    if (database.IsAvailable())
        database.PassiveCheckpoint();
    return written;
}

} // namespace Corvane::JuceCorvaneLib

// PresetBrowserModel: the database side of the tag and playlist files:
// tag rows and the tags of presets, playlist rows, song rows and the
// removal of a playlist's preset entries.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/DefaultColourTags.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/stl/CLocaleNumbers.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Runs the SQL for tags, playlists and songs, one short statement per method in nearly every case.
// Rows are addressed by key_id, passed around as text: the Get...Key methods look it up, and the
// methods that change or list rows parse it again, doing nothing when it does not parse. Results
// are collected by callbacks that fill a string, list or set owned by the calling method, so an
// empty result stands for no match as well as for a failed query. DeletePlaylist is the one method
// here that needs a transaction, as it spans three tables.
constexpr std::size_t kReservedTags = 7;
/** Bound values per statement of an IN list (far below any SQLite limit). */
constexpr std::size_t kValuesPerList = 500;

// Columns are taken by position, so a query using this callback must select name, display name and
// colour in that order, optionally followed by the menu flag. Rows of any other width are skipped.
int ReadTagRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount != 3 && columnCount != 4)
        return 0;
    // A std::string must not be built from a null pointer, so an SQL NULL becomes empty text. In
    // the flag column, text that does not read as a number counts as 0, which means not shown.
    const auto text = [&](int column) { return std::string(columnTexts[column] != nullptr ? columnTexts[column] : ""); };
    // Without the column the rows come from a query of shown tags only.
    const bool shown =
        columnCount == 3 || ReadIntegerText(std::string_view(text(3)), LLONG_MIN, LLONG_MAX).value_or(0) != 0;
    static_cast<std::vector<TagRow>*>(data)->push_back({text(0), text(1), text(2), shown});
    return 0;
}

// Inserting into a set drops names already found by an earlier statement; DISTINCT can only do
// that within a single one.
int ReadNameIntoSet(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount == 1 && columnTexts[0] != nullptr)
        static_cast<std::set<std::string>*>(data)->insert(columnTexts[0]);
    return 0;
}
} // namespace

// Whole seconds since the system clock's epoch, unless nowFunction is set, which then supplies the
// time instead. Status timestamps and the last_change of playlists both come from here, so they
// share one clock.
std::int64_t PresetBrowserModel::Now() const
{
    if (nowFunction)
        return nowFunction();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::vector<TagRow> PresetBrowserModel::GetTags(bool menuOnly)
{
    std::vector<TagRow> tags;
    // Only a capacity hint: the vector grows when there are more tags.
    tags.reserve(kReservedTags);
    database.execute(std::string("SELECT name, display_name, color FROM Tags_V2 ") +
                         (menuOnly ? "WHERE show_in_menu = 1 " : "") + "ORDER BY idx",
                     ReadTagRow, &tags);
    return tags;
}

// Selects the menu flag as a fourth column, so ReadTagRow reports the stored flag for each tag
// even when all is true. DISTINCT compares the selected columns only: two rows that differ in
// nothing but key_id or idx come out as one.
std::string PresetBrowserModel::TagRowsQuery(bool all)
{
    return std::string("SELECT DISTINCT t.name, t.display_name, t.color, t.show_in_menu FROM Tags_V2 t ") +
           (all ? "" : "WHERE t.show_in_menu = 1 ") + "ORDER BY t.idx";
}

std::vector<TagRow> PresetBrowserModel::GetTagRows(bool all)
{
    std::vector<TagRow> tags;
    tags.reserve(kReservedTags);
    database.execute(TagRowsQuery(all), ReadTagRow, &tags);
    return tags;
}

void PresetBrowserModel::InsertTag(const std::string& name, const std::string& displayName, std::int32_t idx,
                                   bool showInMenu, const std::string& colour)
{
    database.execute("INSERT INTO Tags_V2 (name, display_name, idx, show_in_menu, color) VALUES (?, ?, ?, ?, ?)",
                     {name, displayName, idx, showInMenu, colour});
}

// Overwrites all five columns, so the caller must pass the current value of whatever should stay.
// The key_id is kept, and since Preset_Tags_V2 refers to tags by that key, presets keep a tag that
// is renamed.
void PresetBrowserModel::UpdateTag(const std::string& key, const std::string& name, const std::string& displayName,
                                   std::int32_t idx, bool showInMenu, const std::string& colour)
{
    if (const std::optional<std::int64_t> keyValue = ParseKeyTextOrLog(key))
        database.execute("UPDATE Tags_V2 SET name = ?, display_name = ?, idx = ?, show_in_menu = ?, color = ? "
                         "WHERE key_id = ?",
                         {name, displayName, idx, showInMenu, colour, *keyValue});
}

// Changes the flag alone. After shown = false the row still exists and GetTagRows(true) still
// lists it, while GetTagRows(false) leaves it out.
void PresetBrowserModel::SetTagShownInMenu(const std::string& key, bool shown)
{
    if (const std::optional<std::int64_t> keyValue = ParseKeyTextOrLog(key))
        database.execute("UPDATE Tags_V2 SET show_in_menu = ? WHERE key_id = ?", {shown, *keyValue});
}

void PresetBrowserModel::DeleteNonDefaultTags()
{
    std::vector<SqlValue> names;
    for (const DefaultColourTag& tag : DefaultColourTags())
        names.emplace_back(tag.name);
    // The placeholder count must equal the number of bound names, so both come from the same
    // vector.
    database.execute("DELETE FROM Tags_V2 WHERE name NOT IN (" + SqlPlaceholders(names.size()) + ")", names);
}

// Returns the key as text, ready for UpdateTag or SetTagShownInMenu. Empty means there is no such
// tag; an empty name gives that without a query.
std::string PresetBrowserModel::GetTagKey(const std::string& name)
{
    std::string key;
    if (!name.empty())
        database.execute("SELECT key_id FROM Tags_V2 WHERE name = ?", {name}, ReadSingleStringCallback, &key);
    return key;
}

std::string PresetBrowserModel::GetTagNameFromDisplayName(const std::string& displayName)
{
    std::string name;
    if (!displayName.empty())
        database.execute("SELECT name FROM Tags_V2 WHERE display_name = ?", {displayName}, ReadSingleStringCallback,
                         &name);
    return name;
}

// Goes from the path to the preset's key in Preset_Id, then through Preset_Tags_V2 to the tag
// names. The inner joins drop links whose tag row is gone. An unknown path and a preset without
// tags both give an empty list, and the order of the names is not fixed.
std::vector<std::string> PresetBrowserModel::GetPresetTags(const std::string& path)
{
    StringListTarget tags;
    database.execute("SELECT t.name FROM Tags_V2 t INNER JOIN Preset_Tags_V2 pt ON pt.tag_key = t.key_id "
                     "INNER JOIN Preset_Id pi ON pi.key_id = pt.preset_key WHERE pi.file_path = ?",
                     {path}, ReadStringListCallback, &tags);
    return tags.texts;
}

std::set<std::string> PresetBrowserModel::GetTagsOfPresets(const std::vector<std::string>& paths)
{
    std::set<std::string> tags;
    // Each round handles at most 500 paths, because SQLite limits the bound values of one
    // statement: 1200 paths make three queries of 500, 500 and 200. No paths means no query, so an
    // empty IN list is never built.
    for (std::size_t first = 0; first < paths.size(); first += kValuesPerList)
    {
        const std::size_t count = std::min(kValuesPerList, paths.size() - first);
        const std::vector<SqlValue> values(paths.begin() + static_cast<std::ptrdiff_t>(first),
                                           paths.begin() + static_cast<std::ptrdiff_t>(first + count));
        database.execute("SELECT DISTINCT t.name FROM Tags_V2 t INNER JOIN Preset_Tags_V2 pt ON pt.tag_key = "
                         "t.key_id INNER JOIN Preset_Id pi ON pi.key_id = pt.preset_key WHERE pi.file_path IN (" +
                             SqlPlaceholders(count) + ")",
                         values, ReadNameIntoSet, &tags);
    }
    return tags;
}

std::vector<std::string> PresetBrowserModel::GetPlaylistNames(const std::string& instrumentKey)
{
    StringListTarget names;
    if (const std::optional<std::int64_t> instrument = ParseKeyTextOrLog(instrumentKey))
        database.execute("SELECT name FROM Playlists_V2 WHERE instrument_key = ? ORDER BY idx", {*instrument},
                         ReadStringListCallback, &names);
    return names.texts;
}

// With OR IGNORE, a row that would break a uniqueness rule of the table is dropped silently, and
// the existing one keeps its idx and last_change.
void PresetBrowserModel::InsertPlaylist(const std::string& name, const std::string& instrumentKey, std::int32_t idx)
{
    if (const std::optional<std::int64_t> instrument = ParseKeyTextOrLog(instrumentKey))
        database.execute("INSERT OR IGNORE INTO Playlists_V2 (name, instrument_key, idx, last_change) "
                         "VALUES (?, ?, ?, ?)",
                         {name, *instrument, idx, std::to_string(Now())});
}

void PresetBrowserModel::TouchPlaylist(const std::string& name)
{
    database.execute("UPDATE Playlists_V2 SET last_change = ? WHERE name = ?", {std::to_string(Now()), name});
}

// A name is looked up together with its instrument, so equal names under different instruments
// stay apart. The returned text is what DeletePlaylist, ClearPlaylistPresets and the song methods
// take as playlist key.
std::string PresetBrowserModel::GetPlaylistKey(const std::string& name, const std::string& instrumentKey)
{
    std::string key;
    if (const std::optional<std::int64_t> instrument = ParseKeyTextOrLog(instrumentKey))
        database.execute("SELECT key_id FROM Playlists_V2 WHERE name = ? AND instrument_key = ?", {name, *instrument},
                         ReadSingleStringCallback, &key);
    return key;
}

bool PresetBrowserModel::DeletePlaylist(const std::string& key)
{
    const std::optional<std::int64_t> keyValue = ParseKeyTextOrLog(key);
    if (!keyValue)
        return false;
    // All three or none: a playlist row never goes while its songs or
    // entries stay behind.
    ScopedTransaction transaction(database);
    if (transaction.Failed())
        return false;
    // The chain stops at the first failing delete and returns without a commit, so the deletes
    // before it are not committed by this method either.
    if (database.execute("DELETE FROM Playlists_V2 WHERE key_id = ?", {*keyValue}) != SQLITE_OK ||
        database.execute("DELETE FROM Playlist_Songs WHERE playlist_key = ?", {*keyValue}) != SQLITE_OK ||
        database.execute("DELETE FROM Playlist_Presets WHERE playlist_key = ?", {*keyValue}) != SQLITE_OK)
        return false;
    // When this object did not begin a transaction itself, there is nothing for it to commit and
    // the three deletes count as success. A key that matches no row also gives true, since
    // deleting nothing is no error in SQLite.
    return !transaction.Begun() || transaction.Commit();
}

// Empties the preset entries only; the playlist row and its songs stay, unlike in DeletePlaylist.
void PresetBrowserModel::ClearPlaylistPresets(const std::string& key)
{
    if (const std::optional<std::int64_t> keyValue = ParseKeyTextOrLog(key))
        database.execute("DELETE FROM Playlist_Presets WHERE playlist_key = ?", {*keyValue});
}

void PresetBrowserModel::InsertSong(const std::string& playlistKey, const std::string& name, std::int32_t idx)
{
    if (const std::optional<std::int64_t> playlist = ParseKeyTextOrLog(playlistKey))
        database.execute("INSERT OR IGNORE INTO Playlist_Songs (playlist_key, name, idx) VALUES (?, ?, ?)",
                         {*playlist, name, idx});
}

// The row keeps its key_id, so a key fetched earlier with GetPlaylistSongKey stays valid after the
// rename.
void PresetBrowserModel::RenameSong(const std::string& playlistKey, const std::string& oldName,
                                    const std::string& newName)
{
    if (const std::optional<std::int64_t> playlist = ParseKeyTextOrLog(playlistKey))
        database.execute("UPDATE Playlist_Songs SET name = ? WHERE name = ? AND playlist_key = ?",
                         {newName, oldName, *playlist});
}

// Sets the position of this song alone. The others are not shifted, so a caller that moves a song
// must set the idx of each one affected.
void PresetBrowserModel::SetSongIndex(const std::string& playlistKey, const std::string& name, std::int32_t idx)
{
    if (const std::optional<std::int64_t> playlist = ParseKeyTextOrLog(playlistKey))
        database.execute("UPDATE Playlist_Songs SET idx = ? WHERE playlist_key = ? AND name = ?",
                         {idx, *playlist, name});
}

std::string PresetBrowserModel::GetPlaylistSongKey(const std::string& playlistKey, const std::string& name)
{
    std::string key;
    // Returns before the playlist key is parsed, so an empty name causes neither a query nor a log
    // entry about the key.
    if (name.empty())
        return key;
    if (const std::optional<std::int64_t> playlist = ParseKeyTextOrLog(playlistKey))
        database.execute("SELECT key_id FROM Playlist_Songs WHERE playlist_key = ? AND name = ?", {*playlist, name},
                         ReadSingleStringCallback, &key);
    return key;
}

// Finds the playlist by name and instrument inside the join, so the caller needs no playlist key.
// Any key_id found gives non-empty text, which is why a non-empty string means the song exists.
bool PresetBrowserModel::HasPlaylistSong(const std::string& playlistName, const std::string& instrumentKey,
                                         const std::string& songName)
{
    std::string key;
    if (const std::optional<std::int64_t> instrument = ParseKeyTextOrLog(instrumentKey))
        database.execute("SELECT ps.key_id FROM Playlist_Songs ps INNER JOIN Playlists_V2 p ON p.key_id = "
                         "ps.playlist_key WHERE p.name = ? AND p.instrument_key = ? AND ps.name = ?",
                         {playlistName, *instrument, songName}, ReadSingleStringCallback, &key);
    return !key.empty();
}

} // namespace Corvane::JuceCorvaneLib

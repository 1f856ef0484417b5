// The playlist controller's reading of playlists, songs and presets from the
// database, the flattened entry list, its views and the current playlist.

#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"

#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistsMenu.h"
#include "jucecorvanelib/src/UserPresets/PlaylistRowReaders.h"

#include "basictools/log/CLog.h"

#include <juce_events/juce_events.h>

#include <charconv>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A null column pointer becomes an empty text, because building a std::string from null is
// undefined behaviour.
std::string TextOf(char** columns, int column)
{
    return columns[column] != nullptr ? std::string(columns[column]) : std::string();
}

std::int32_t IntegerOf(char** columns, int column)
{
    return static_cast<std::int32_t>(ParseLeadingInteger(columns[column]));
}

int ReadPresetInfoRow(void* data, int columnCount, char** columns, char**)
{
    // The column numbers below follow the SELECT list in ReadSongPresets, so the two change
    // together. A shorter row is skipped rather than read past its end.
    if (columnCount < 14)
        return 0;
    PlaylistPresetInfo info;
    info.idx = IntegerOf(columns, 0);
    info.presetName = TextOf(columns, 1);
    info.filePath = TextOf(columns, 2);
    info.type = TextOf(columns, 3);
    info.subtype = TextOf(columns, 4);
    info.instrumentKey = IntegerOf(columns, 5);
    info.songIdx = IntegerOf(columns, 6);
    info.songName = TextOf(columns, 7);
    info.uuid = TextOf(columns, 8);
    info.instrumentKeyPart1 = IntegerOf(columns, 9);
    info.instrumentKeyPart2 = IntegerOf(columns, 10);
    info.instrumentVersion = TextOf(columns, 11);
    info.instrumentVersionPart1 = TextOf(columns, 12);
    info.instrumentVersionPart2 = TextOf(columns, 13);
    static_cast<std::vector<PlaylistPresetInfo>*>(data)->push_back(std::move(info));
    return 0;
}

using SongRow = std::tuple<std::int32_t, std::string, std::int32_t>; // idx, name, key

// Expects idx, name and key in the order ReadSongs selects them; data must point to a vector of
// SongRow.
int ReadSongRow(void* data, int columnCount, char** columns, char**)
{
    if (columnCount > 2)
        static_cast<std::vector<SongRow>*>(data)->emplace_back(IntegerOf(columns, 0), TextOf(columns, 1),
                                                               IntegerOf(columns, 2));
    return 0;
}

/** Whole seconds as an unsigned decimal text; none for anything else. */
std::optional<std::uint64_t> ParseSeconds(const std::string& text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end must also be reached:
    // "12a" parses 12, stops at the a and gives none. An overflowing number sets the error
    // instead.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Throws std::runtime_error when a conversion fails; GetCurrentPlaylistInfo catches it and leaves
// the date out.
std::string FormatLocalTime(std::uint64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    // localtime_r fills this local struct, whereas localtime would return a buffer shared by the
    // whole process.
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        throw std::runtime_error("the time cannot be converted to local time");
    char text[64];
    if (std::strftime(text, sizeof(text), "%d/%m/%Y - %H:%M", &local) == 0)
        throw std::runtime_error("the time cannot be formatted");
    return text;
}
} // namespace

// Keeps plain pointers and takes no ownership, so the model and the browser must outlive the
// controller. Nothing is read here: the playlists stay empty until ReadPlaylists runs. The
// instrument key is kept as text for the model's lookups and parsed back to a number for the
// queries.
IPlaylistController::IPlaylistController(PresetBrowserModel& browserModel, IPresetManager* manager,
                                         IPresetBrowserController& browser, bool keepsCopies)
    : model(&browserModel),
      presetManager(manager),
      browserController(&browser),
      instrumentKeyText(std::to_string(kProductInstrumentType)),
      instrumentName(GetInstrumentFullName(kProductInstrumentType, true)),
      keepsPresetCopies(keepsCopies)
{
}

// The destruction of lifetimeToken turns work still queued by Post into a no-op.
IPlaylistController::~IPlaylistController() = default;

std::string IPlaylistController::GetPlaylistTerm(bool plural) const
{
    return plural ? "Playlists" : "Playlist";
}

// Also used for the names made by NextFreeSongName and the count in GetCurrentPlaylistInfo, so an
// override changes both.
std::string IPlaylistController::GetSongTerm(bool plural) const
{
    return plural ? "Songs" : "Song";
}

std::string IPlaylistController::GetPresetTerm(bool plural) const
{
    return plural ? "Presets" : "Preset";
}

std::string IPlaylistController::GetArchiveExtension() const
{
    return ".zplst";
}

//--- Reading ---------------------------------------------------------------------

void IPlaylistController::ReadPlaylists()
{
    // The old list goes before the query runs, so a read that fails does not leave the former
    // playlists in place.
    playlists.clear();
    const int result = model->GetDatabase().execute(
        "SELECT p.name, p.idx FROM Playlists_V2 p WHERE instrument_key = ? ORDER BY p.idx",
        {ParseLeadingInteger(instrumentKeyText.c_str())}, ReadPlaylistNameRow, this);
    // Reads only ever raise this flag; ReadAgainAfterLock lowers it.
    readMetLock = readMetLock || Database::IsBusy(result);
}

void IPlaylistController::ReadAgainAfterLock()
{
    // The flag is cleared before the reads, not after them, so that a read which meets the lock
    // again raises it for the next call.
    if (!std::exchange(readMetLock, false))
        return;
    RefreshPlaylists();
    if (!currentPlaylist.empty())
        RebuildEntries();
}

// Appends to songList without clearing it, which BuildEntries does beforehand. One query lists the
// songs, then each song gets its own preset query. The result speaks for the song query alone; a
// lock met while reading presets shows only in readMetLock.
bool IPlaylistController::ReadSongs(const std::string& playlist, std::vector<PlaylistSongInfo>& songList)
{
    if (playlist.empty())
        return false;
    // The rows are collected first so that the preset queries run after this statement has ended,
    // not inside its callback.
    std::vector<SongRow> rows;
    const int result = model->GetDatabase().execute(
        "SELECT ps.idx, ps.name, ps.key_id FROM Playlist_Songs ps INNER JOIN Playlists_V2 p ON p.key_id = "
        "ps.playlist_key WHERE p.name = ? AND p.instrument_key = ? ORDER BY ps.idx ASC",
        {playlist, ParseLeadingInteger(instrumentKeyText.c_str())}, ReadSongRow, &rows);
    readMetLock = readMetLock || Database::IsBusy(result);
    for (const auto& [idx, name, key] : rows)
    {
        PlaylistSongInfo song;
        song.idx = idx;
        song.key = key;
        song.name = name;
        ReadSongPresets(song.presets, playlist, key);
        songList.push_back(std::move(song));
    }
    return result == 0;
}

// Replaces the content of presets, where ReadSongs appends. The song is matched by its key_id, not
// by its idx, which only gives the order.
bool IPlaylistController::ReadSongPresets(std::vector<PlaylistPresetInfo>& presets, const std::string& playlist,
                                          std::int32_t songKey)
{
    // Inner joins: a preset whose type or subtype row is missing is not listed.
    presets = QueryPresetInfos(
        "SELECT pp.idx, pi.name, pi.file_path, t.name, st.name, pi.instrument_key, ps.idx, ps.name, pp.uuid, "
        "pi.instrument_key_part1, pi.instrument_key_part2, pi.instrument_version, pi.instrument_version_part1, "
        "pi.instrument_version_part2 FROM Preset_Id pi INNER JOIN Playlist_Presets pp ON pp.preset_key = pi.key_id "
        "INNER JOIN Playlists_V2 p ON p.key_id = pp.playlist_key INNER JOIN Playlist_Songs ps ON ps.key_id = "
        "pp.song_key INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 INNER JOIN Subtypes_V2 st ON st.key_id = "
        "pi.subtype_v2 WHERE p.name = ? AND p.instrument_key = ? AND ps.key_id = ? ORDER BY pp.idx",
        {playlist, ParseLeadingInteger(instrumentKeyText.c_str()), static_cast<std::int64_t>(songKey)});
    return true;
}

// Returns whatever rows arrived, even when the statement failed; only a lock is remembered,
// through readMetLock. The SQL must select the 14 columns ReadPresetInfoRow expects, as rows with
// fewer are dropped.
std::vector<PlaylistPresetInfo> IPlaylistController::QueryPresetInfos(const std::string& sql,
                                                                      const std::vector<SqlValue>& values)
{
    std::vector<PlaylistPresetInfo> presets;
    const int result = model->GetDatabase().execute(sql, values, ReadPresetInfoRow, &presets);
    readMetLock = readMetLock || Database::IsBusy(result);
    return presets;
}

PlaylistSummary IPlaylistController::GetPlaylist(std::int32_t index) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < playlists.size())
        return playlists[static_cast<std::size_t>(index)];
    CLOG("playlists", CLog::kError, "[PlaylistController] Error : GetPlaylist() called with argument ", index,
         " when there is only ", playlists.size(), " playlists.");
    return {};
}

// The model gives the key as text, and an empty one counts as no such playlist for this
// instrument.
bool IPlaylistController::PlaylistExists(const std::string& name) const
{
    return !model->GetPlaylistKey(name, instrumentKeyText).empty();
}

// A song row in the set adds a default preset, since BuildEntries fills only the song of such a
// row.
std::vector<PlaylistPresetInfo> IPlaylistController::GetSelectedPresets(const std::set<std::int32_t>& rows) const
{
    std::vector<PlaylistPresetInfo> presets;
    for (const std::int32_t row : rows)
        if (IsRow(row))
            presets.push_back(entries[static_cast<std::size_t>(row)].preset);
    return presets;
}

// A preset row in the set adds a default song, as its entry does not carry the song it belongs to.
std::vector<PlaylistSongInfo> IPlaylistController::GetSelectedSongs(const std::set<std::int32_t>& rows) const
{
    std::vector<PlaylistSongInfo> selected;
    for (const std::int32_t row : rows)
        if (IsRow(row))
            selected.push_back(entries[static_cast<std::size_t>(row)].song);
    return selected;
}

PlaylistSongInfo IPlaylistController::GetSongOfEntry(std::int32_t row) const
{
    if (!IsRow(row))
        return {};
    // Walks upwards because a song row precedes its presets: with rows song, preset, preset, song,
    // row 2 passes row 1 and finds the song in row 0.
    for (std::int32_t i = row; i >= 0; --i)
        if (entries[static_cast<std::size_t>(i)].isSong)
            return entries[static_cast<std::size_t>(i)].song;
    return {};
}

std::string IPlaylistController::NextFreeSongName(const std::string& playlist) const
{
    // Gaps are filled first: a playlist holding "Song 1" and "Song 3" gets "Song 2".
    for (int n = 1;; ++n)
    {
        const std::string name = GetSongTerm(false) + " " + std::to_string(n);
        if (!model->HasPlaylistSong(playlist, instrumentKeyText, name))
            return name;
    }
}

// Flattens songs into rows: a song with two presets followed by one with a single preset gives
// five rows, with the songs at 0 and 3. Both output lists are replaced, and a failed read leaves
// them with what was read.
void IPlaylistController::BuildEntries(const std::string& playlist, std::vector<PlaylistSongInfo>& songList,
                                       std::vector<PlaylistEntry>& entryList)
{
    songList.clear();
    entryList.clear();
    ReadSongs(playlist, songList);
    for (const PlaylistSongInfo& song : songList)
    {
        PlaylistEntry songRow;
        songRow.isSong = true;
        songRow.song = song;
        entryList.push_back(std::move(songRow));
        for (const PlaylistPresetInfo& preset : song.presets)
        {
            PlaylistEntry presetRow;
            presetRow.preset = preset;
            entryList.push_back(std::move(presetRow));
        }
    }
}

void IPlaylistController::RebuildEntries()
{
    // Declared first so that the selection is published last, after the rows and the current index
    // have settled, and also on the early return.
    const ScopedPublish publish(*this);
    if (busy)
        return;
    BuildEntries(currentPlaylist, songs, entries);
    // Views are told while the vector is being iterated, so a view must not add or remove views
    // from this call.
    for (IView* view : views)
        view->OnEntriesChanged();
    // Comes after the views have heard of the new rows, so that the selection refers to rows they
    // already know.
    if (!uuidToSelect.empty())
        SelectEntryByUuid(uuidToSelect);
}

std::string IPlaylistController::GetCurrentPlaylistInfo()
{
    if (currentPlaylist.empty())
        return {};
    const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(currentPlaylist);
    if (file == nullptr)
        return {};
    const std::size_t count = file->data.songs.size();
    // Only a count of one takes the singular: "0 Songs", "1 Song", "2 Songs".
    std::string info = std::to_string(count) + " " + GetSongTerm(count != 1);
    std::string lastChange;
    if (!file->key.empty())
        model->GetDatabase().execute("SELECT last_change FROM Playlists_V2 WHERE key_id = ?",
                                     {ParseLeadingInteger(file->key.c_str())}, ReadSingleStringCallback, &lastChange);
    const std::optional<std::uint64_t> seconds = ParseSeconds(lastChange);
    // Without a key the query is skipped and lastChange stays empty, which ends here as well as an
    // unreadable value does.
    if (!seconds)
        return info;
    try
    {
        const std::string when = FormatLocalTime(*seconds);
        info += " - Last updated on " + when;
    }
    catch (const std::exception& e)
    {
        CLOG("playlists", CLog::kError,
             "[PlaylistController] Error : GetCurrentPlaylistInfo() could not get the right time ", e.what());
    }
    return info;
}

//--- Views, menu, current playlist ------------------------------------------------

void IPlaylistController::AddView(IView* view)
{
    // The loops over views call each pointer unchecked, so null is kept out, and a second entry
    // would tell the view twice. Views are not owned and must be removed before they die.
    if (view != nullptr && std::find(views.begin(), views.end(), view) == views.end())
        views.push_back(view);
}

void IPlaylistController::RemoveView(IView* view)
{
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

bool IPlaylistController::Post(std::function<void()> work)
{
    // The lambda holds a weak pointer because a shared one would keep the token alive and defeat
    // the check. Destruction and posted work share the message thread, so the controller cannot
    // vanish between the check and the start of the work.
    std::weak_ptr<bool> alive = lifetimeToken;
    return juce::MessageManager::callAsync([alive, work = std::move(work)] {
        if (!alive.expired())
            work();
    });
}

void IPlaylistController::PostMenuRebuild(bool refreshed)
{
    Post([this, refreshed] {
        // Tested when the message runs, since the menu may have unregistered after the posting.
        if (playlistsMenu != nullptr)
            playlistsMenu->Rebuild(refreshed);
    });
}

bool IPlaylistController::SetCurrentPlaylist(const std::string& name)
{
    const ScopedPublish publish(*this);
    // The name alone is not enough: until a posted message has shown the playlist in the menu, a
    // repeated call goes on and posts again.
    if (menuSynchronised && name == currentPlaylist)
        return false;
    if (name != currentPlaylist)
    {
        // The old rows and index go at once because RebuildEntries returns early while busy, which
        // would otherwise leave the former playlist's rows under the new name.
        currentPlaylist = name;
        currentIndex = -1;
        songs.clear();
        entries.clear();
    }
    if (!currentPlaylist.empty())
        RebuildEntries();
    // Reads the state when it runs, not when posted.
    return Post([this] {
        // With no current playlist the menu is only rebuilt, and menuSynchronised keeps its value.
        if (!currentPlaylist.empty() && playlistsMenu != nullptr)
        {
            playlistsMenu->ShowCurrent();
            menuSynchronised = true;
        }
        if (playlistsMenu != nullptr)
            playlistsMenu->Rebuild(false);
    });
}

void IPlaylistController::RefreshPlaylists()
{
    ReadPlaylists();
    PostMenuRebuild(true);
}

void IPlaylistController::OnPlaylistSaved(const std::string& name)
{
    // The change time is stored for any playlist, current or not; only the rows depend on the
    // current one.
    model->TouchPlaylist(name);
    if (name == currentPlaylist)
        RebuildEntries();
}

void IPlaylistController::RefreshCurrentPlaylist()
{
    if (currentPlaylist.empty())
        return;
    // Only a name still in the list is marked as changed, so a current playlist that has left the
    // list is not touched.
    for (const PlaylistSummary& playlist : playlists)
        if (playlist.name == currentPlaylist)
        {
            OnPlaylistSaved(currentPlaylist);
            return;
        }
}

PlaylistSelection IPlaylistController::GetSelection() const
{
    PlaylistSelection selection;
    selection.playlist = currentPlaylist;
    // An index of -1, one past the rows or one on a song row leaves entryUuid at its default.
    if (IsPresetRow(currentIndex))
        selection.entryUuid = entries[static_cast<std::size_t>(currentIndex)].preset.uuid;
    return selection;
}

void IPlaylistController::PublishSelection()
{
    // ScopedPublish calls this from its destructor, where an escaping exception would end the
    // program, so failures are logged here.
    try
    {
        PlaylistSelection selection = GetSelection();
        // An unchanged selection is not published again, which makes nested ScopedPublish scopes
        // such as SetCurrentPlaylist around RebuildEntries harmless.
        if (selection != *publishedSelection.Read())
            publishedSelection.Publish(std::move(selection));
    }
    catch (const std::exception& e)
    {
        LogFailure("PublishSelection", e.what());
    }
}

//--- Rows --------------------------------------------------------------------------

bool IPlaylistController::IsRow(std::int32_t index) const
{
    // The sign is tested before the cast, so a negative index is never converted to an unsigned
    // size.
    return index >= 0 && static_cast<std::size_t>(index) < entries.size();
}

bool IPlaylistController::IsPresetRow(std::int32_t index) const
{
    return IsRow(index) && !entries[static_cast<std::size_t>(index)].isSong;
}

// Takes the song's idx, not a row: if songs with idx 0 and 1 have two presets each, idx 1 is found
// in row 3.
std::int32_t IPlaylistController::FindSongRow(std::int32_t songIdx) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].isSong && entries[i].song.idx == songIdx)
            return static_cast<std::int32_t>(i);
    return -1;
}

} // namespace Corvane::JuceCorvaneLib

// The playlist controller's loading of entries through the browser, its
// number-addressed loads and its additions of preset files.

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistHardware.h"

namespace Corvane::JuceCorvaneLib
{

PlaylistController::PlaylistController(PresetBrowserModel& browserModel, IPresetManager* manager,
                                       IPresetBrowserController& browser, bool keepsCopies)
    : IPlaylistController(browserModel, manager, browser, keepsCopies)
{
}

// The mode is read before and after the base class switches, so the browser hears of it only when
// playlist mode goes on or off, not on a change from one playlist to another. The usage event is
// recorded first, whatever the result.
bool PlaylistController::SetCurrentPlaylist(const std::string& name)
{
    if (presetManager != nullptr)
        presetManager->RecordUsageEvent("Playlist", "Set", nlohmann::json(name), 1);
    const bool wasPlaylistMode = IsPlaylistMode();
    const bool result = IPlaylistController::SetCurrentPlaylist(name);
    if (IsPlaylistMode() != wasPlaylistMode)
        browserController->OnPlaylistModeChanged();
    return result;
}

void PlaylistController::RefreshPlaylists()
{
    IPlaylistController::RefreshPlaylists();
    if (!playlists.empty())
        browserController->RefillPlaylistCategory();
}

void PlaylistController::RefreshHardwareBrowser()
{
    browserController->RefreshHardwareBrowser();
}

// Makes an entry current, loading its preset unless selectOnly is set. -1 clears the current entry
// and succeeds. It returns false for an index out of range, during another load, or when the
// preset fails to load.
bool PlaylistController::LoadEntry(std::int32_t index, bool selectOnly)
{
    // Declared before busyScope and so destroyed after it: busy is already false again when
    // publish ends.
    const ScopedPublish publish(*this);
    if (index < -1 || (index != -1 && !IsRow(index)) || busy)
        return false;
    // Loading can lead back into LoadEntry, which busy turns away. The destructor clears the flag
    // on each way out, the failed load included. It is built only after the test above, so a
    // refused inner call does not clear the outer call's flag.
    struct BusyScope
    {
        bool& flag;
        explicit BusyScope(bool& f) : flag(f) { flag = true; }
        ~BusyScope() { flag = false; }
    } busyScope(busy);

    if (index == -1)
    {
        currentIndex = -1;
        uuidToSelect.clear();
    }
    else if (const PlaylistEntry& row = entries[static_cast<std::size_t>(index)]; !row.isSong)
    {
        if (selectOnly)
        {
            currentIndex = index;
            uuidToSelect = row.preset.uuid;
        }
        else
        {
            // A preset that came from elsewhere is current: nothing to select again.
            if (presetManager != nullptr && presetManager->GetCurrentPresetId().GetPlaylistPreset() == 0)
                uuidToSelect.clear();
            // The undo step has to be recorded before LoadPresetFromPath replaces the current
            // preset.
            if (presetManager != nullptr)
                presetManager->RecordUndoBeforeLoad(0);
            // Index and uuid are set before the load, so that code running during it already sees
            // the new entry. They are put back on failure: a failed load of row 7 from row 4
            // leaves row 4 current.
            const std::int32_t previousIndex = currentIndex;
            const std::string previousUuid = uuidToSelect;
            currentIndex = index;
            uuidToSelect = row.preset.uuid;
            // row refers into entries, which the load might rebuild, so the path is copied out
            // first.
            const std::string path = row.preset.filePath;
            if (!browserController->LoadPresetFromPath(true, 0, path, 2, false))
            {
                currentIndex = previousIndex;
                uuidToSelect = previousUuid;
                return false;
            }
        }
    }

    // Nothing is announced after -1. A song row leaves currentIndex as it was, so the steps below
    // run again for the entry that is already current.
    if (currentIndex != -1)
    {
        NotifyIndex(currentIndex);
        HighlightIndex(currentIndex, false);
        // Shows the highlighted entry, which HighlightIndex has just been asked to update. If that
        // is a song row, the label is empty and only the song's name is passed.
        if (highlightIndex != -1 && hardware != nullptr && hardware->CanShowPresetInfo())
        {
            const std::string label = IsPresetRow(highlightIndex)
                                          ? GetPresetEntryLabel(entries[static_cast<std::size_t>(highlightIndex)].preset,
                                                                true)
                                          : std::string();
            hardware->ShowPresetInfo(label, IPlaylistController::GetHighlightedSongName(), "", false);
        }
        for (IView* view : views)
            view->OnCurrentEntryChanged(currentIndex);
        if (presetManager != nullptr)
            presetManager->SetPlaylistPosition(static_cast<float>(currentIndex));
    }
    return true;
}

// Numbers count presets from 0, beginning at the base song and running on into the songs after it.
// With songs at rows 0 and 3 and base song 0, number 0 loads row 1 and number 2 loads row 4; with
// base song 1, number 0 loads row 4.
bool PlaylistController::LoadPresetByNumber(std::int32_t number)
{
    if (number < 0 || baseSongIndex >= static_cast<std::int32_t>(songs.size()))
        return false;
    // No base song chosen means the first one, and this stays set for later calls.
    if (baseSongIndex == -1)
        baseSongIndex = 0;
    const std::int32_t baseRow = FindSongRow(baseSongIndex);
    const std::int32_t first = number + baseRow;
    // Song rows from the base song's on are not counted: each one passed
    // moves the target a row further.
    std::int32_t passed = 0;
    std::int32_t target = first;
    // The target moves while the loop runs, so a song row reached only through an earlier step is
    // counted too. For number 2 in the example above, row 0 moves the target from 2 to 3, then row
    // 3 moves it to 4. This needs the rows in ascending order.
    for (std::size_t row = 0; row < entries.size(); ++row)
    {
        const auto f = static_cast<std::int32_t>(row);
        if (entries[row].isSong && f >= baseRow && f <= target)
        {
            ++passed;
            ++target;
        }
    }
    if (!IsRow(first + passed))
        return false;
    if (baseRow == -1)
        return true;
    // The result is not passed on: true means that the number led to a row, not that its preset
    // was loaded.
    LoadEntry(first + passed, false);
    return true;
}

void PlaylistController::LoadHighlightedPreset()
{
    if (IsPresetRow(highlightIndex))
        LoadEntry(highlightIndex, false);
}

void PlaylistController::AddPresetFilesToPlaylist(const std::vector<std::string>& paths, const std::string& playlist)
{
    // The lambda holds copies of the paths and the name, so it does not depend on the caller's
    // objects.
    RunEdit("the playlist " + playlist, [this, paths, playlist](bool) {
        Guarded("AddPresetFilesToPlaylist", false, [&] {
            const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist);
            if (file == nullptr)
                return false;
            for (const std::string& path : paths)
            {
                // Files go to the last song. In a playlist without songs, the first file creates
                // one, and the later files find it as the last song and join it.
                JsonData::Song* song = file->data.songs.empty() ? file->AddSong(NextFreeSongName(playlist), -1)
                                                                : &file->data.songs.back();
                // If no song can be created, adding stops, but the playlist still goes on to
                // SyncAndSave.
                if (song == nullptr)
                    break;
                file->AddPresetToSong(path, *song, -1);
            }
            return SyncAndSave(*file);
        });
        OnPlaylistSaved(playlist);
    });
}

void PlaylistController::AddPresetFileToSong(const std::string& path, const std::string& playlist,
                                             const std::string& song)
{
    AddPresetFilesAtPositions({{path, -1}}, playlist, song);
}

void PlaylistController::AddPresetFilesAtPositions(const std::vector<std::pair<std::string, std::int32_t>>& files,
                                                   const std::string& playlist, const std::string& song)
{
    RunEdit("the playlist " + playlist, [this, files, playlist, song](bool) {
        Guarded("AddPresetFilesAtPositions", false, [&] {
            const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist);
            if (file == nullptr)
                return false;
            // Files are added in the order given, each to the song as the earlier ones left it, so
            // the order of the pairs matters.
            for (const auto& [path, position] : files)
                file->AddPresetToNamedSong(path, song, position);
            return SyncAndSave(*file);
        });
        OnPlaylistSaved(playlist);
    });
}

void PlaylistController::RemovePresetEntries(const std::string& playlist,
                                             const std::vector<PlaylistPresetInfo>& presets)
{
    RemovePresetsFromPlaylist(playlist, presets);
}

} // namespace Corvane::JuceCorvaneLib

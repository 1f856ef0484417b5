// The playlist controller's stepping through the rows of the current
// playlist, the highlight, and the labels of the current and highlighted rows.

#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"

#include "jucecorvanelib/src/UserPresets/IPlaylistHardware.h"

namespace Corvane::JuceCorvaneLib
{

// Steps through the current playlist's rows, where each song row is followed by the rows of its
// presets. Two positions are kept apart: currentIndex is the loaded row, changed by the Load
// methods, and highlightIndex is the row merely pointed at, which is passed on to the views by
// TellViewsHighlight. Both can be -1 for none, so they are checked before they index the entries.
// Stepping by preset stops at the ends, while loading a neighbouring song wraps round.
bool IPlaylistController::SelectEntryByUuid(const std::string& uuid)
{
    if (uuid.empty())
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].isSong && entries[i].preset.uuid == uuid)
        {
            LoadEntry(static_cast<std::int32_t>(i), true);
            return true;
        }
    return false;
}

// With rows song, preset, song, preset and row 1 current, row 2 is a song and becomes current,
// then row 3 is loaded. An empty list returns at once, as last is then -1.
void IPlaylistController::LoadNextPreset()
{
    // Song rows passed become current on the way.
    const ScopedPublish publish(*this);
    const auto last = static_cast<std::int32_t>(entries.size()) - 1;
    std::int32_t i = currentIndex;
    if (i >= last || i < -1)
        return;
    // Song rows passed on the way become current; a song at the end stops
    // the step there.
    while (entries[static_cast<std::size_t>(i + 1)].isSong)
    {
        currentIndex = i + 1;
        if (i + 1 == last)
            return;
        ++i;
    }
    LoadEntry(i + 1, false);
}

// An index equal to the number of rows is still accepted, since only the row before it is read. If
// no preset lies further up, the song rows passed still become current and nothing is loaded.
void IPlaylistController::LoadPreviousPreset()
{
    const ScopedPublish publish(*this);
    std::int32_t i = currentIndex;
    if (i > static_cast<std::int32_t>(entries.size()))
        return;
    while (i > 0)
    {
        if (!entries[static_cast<std::size_t>(i - 1)].isSong)
        {
            LoadEntry(i - 1, false);
            return;
        }
        currentIndex = i - 1;
        --i;
    }
}

bool IPlaylistController::LoadPresetOfSong(std::int32_t songIdx, std::int32_t position, bool selectOnly)
{
    if (songIdx < 0 || static_cast<std::size_t>(songIdx) >= songs.size())
        return false;
    const std::int32_t row = FindSongRow(songIdx);
    const auto presetCount = static_cast<std::int32_t>(songs[static_cast<std::size_t>(songIdx)].presets.size());
    if (row == -1 || position < 0 || position >= presetCount)
        return false;
    // A song's presets directly follow its row, hence the extra 1: for a song at row 4, position 0
    // is row 5.
    return LoadEntry(row + position + 1, selectOnly);
}

void IPlaylistController::LoadNeighbourSong(bool forward)
{
    const auto count = static_cast<std::int32_t>(songs.size());
    if (count <= 1)
        return;
    const std::int32_t current = GetSongOfEntry(currentIndex).idx;
    // Wraps at both ends: with three songs, forward from 2 gives 0 and backward from 0 gives 2.
    const auto step = [&](std::int32_t song) {
        song += forward ? 1 : -1;
        if (song >= count)
            return 0;
        return song < 0 ? count - 1 : song;
    };
    std::int32_t target = step(current);
    // At most one round: songs without presets are passed over.
    for (std::int32_t tries = 0; tries < count && target != current; ++tries)
    {
        if (!songs[static_cast<std::size_t>(target)].presets.empty())
        {
            LoadPresetOfSong(target, 0, false);
            return;
        }
        target = step(target);
    }
}

void IPlaylistController::TellViewsHighlight()
{
    for (IView* view : views)
        view->OnHighlightChanged(highlightIndex);
    // A cleared highlight must not be passed on, because NotifyIndex reads -1 as the current row
    // and would show that one instead.
    if (highlightIndex >= 0)
        NotifyIndex(highlightIndex);
}

// An index past the end is ignored, while -1 is accepted and clears the highlight. With
// skipSongRow a song row gives way to the row after it, by one step only, and stays highlighted if
// it is the last row.
void IPlaylistController::HighlightIndex(std::int32_t index, bool skipSongRow)
{
    if (index >= static_cast<std::int32_t>(entries.size()))
        return;
    highlightIndex = index;
    if (skipSongRow && index >= 0 && index + 1 < static_cast<std::int32_t>(entries.size()) &&
        entries[static_cast<std::size_t>(index)].isSong)
        highlightIndex = index + 1;
    TellViewsHighlight();
}

// Asks the views to show a row without changing the highlight; -1 stands for the current row.
void IPlaylistController::NotifyIndex(std::int32_t index)
{
    const std::int32_t row = index == -1 ? currentIndex : index;
    if (!IsRow(row))
        return;
    for (IView* view : views)
        view->OnShowEntry(row);
}

// If only song rows or nothing follow, the highlight stays where it is and the views are not told.
void IPlaylistController::HighlightNextPreset()
{
    std::int32_t i = highlightIndex + 1;
    while (IsRow(i) && entries[static_cast<std::size_t>(i)].isSong)
        ++i;
    if (!IsRow(i))
        return;
    highlightIndex = i;
    TellViewsHighlight();
}

void IPlaylistController::HighlightPreviousPreset()
{
    // The highlight may lie beyond the list after it has shrunk. With 5 rows left and a highlight
    // of 9, the search starts at row 4.
    std::int32_t i = std::min(highlightIndex, static_cast<std::int32_t>(entries.size())) - 1;
    while (i >= 0 && entries[static_cast<std::size_t>(i)].isSong)
        --i;
    if (i < 0)
        return;
    highlightIndex = i;
    TellViewsHighlight();
}

void IPlaylistController::HighlightNextSong()
{
    if (entries.empty())
        return;
    const std::int32_t lastSongRow = FindSongRow(static_cast<std::int32_t>(songs.size()) - 1);
    // From the last song's row onwards there is no song to go to.
    if (highlightIndex >= lastSongRow)
        return;
    const std::string name = GetSongOfEntry(highlightIndex).name;
    for (auto row = static_cast<std::size_t>(highlightIndex + 1); row < entries.size(); ++row)
    {
        const PlaylistEntry& entry = entries[row];
        // Songs are told apart by name, and those without presets are passed over. With song A at
        // row 0, its presets at 1 and 2, song B at 3 and its preset at 4, a highlight on 1 goes to
        // 4.
        if (entry.isSong && entry.song.name != name && !entry.song.presets.empty())
        {
            if (IsPresetRow(static_cast<std::int32_t>(row + 1)))
                HighlightIndex(static_cast<std::int32_t>(row + 1), false);
            return;
        }
    }
}

void IPlaylistController::HighlightPreviousSong()
{
    // Rows 0 and 1 have no earlier song with presets in front of them.
    if (highlightIndex < 2)
        return;
    const std::string name = GetSongOfEntry(highlightIndex).name;
    std::int32_t highlight = -1;
    for (std::int32_t row = std::min(highlightIndex, static_cast<std::int32_t>(entries.size())) - 1; row >= 0; --row)
    {
        const PlaylistEntry& entry = entries[static_cast<std::size_t>(row)];
        // Going up meets the highlighted preset's own song first, which the name test skips. With
        // A at row 0, presets at 1 and 2, B at 3 and its preset at 4, a highlight on 4 passes B
        // and lands on 1.
        if (entry.isSong && entry.song.name != name && !entry.song.presets.empty())
        {
            highlight = IsPresetRow(row + 1) ? row + 1 : row;
            break;
        }
    }
    highlightIndex = highlight;
    TellViewsHighlight();
}

// Decides by the current row, not the highlight: if that is a preset with a valid index nothing
// changes, otherwise the highlight goes to the top, past a leading song row.
void IPlaylistController::EnsureHighlightOnPreset()
{
    if (IsPresetRow(currentIndex) && entries[static_cast<std::size_t>(currentIndex)].preset.idx != -1)
        return;
    HighlightIndex(0, true);
}

// Both names are empty without a current row or a known song. On a song row the second one is "No
// preset".
std::pair<std::string, std::string> IPlaylistController::GetCurrentSongAndPresetName() const
{
    if (currentIndex == -1)
        return {};
    const std::int32_t song = GetSongOfEntry(currentIndex).idx;
    if (song < 0 || static_cast<std::size_t>(song) >= songs.size())
        return {};
    const PlaylistSongInfo& info = songs[static_cast<std::size_t>(song)];
    if (!IsPresetRow(currentIndex) || entries[static_cast<std::size_t>(currentIndex)].preset.idx < 0)
        return {info.name, "No preset"};
    // The entry's idx is the preset's position within its song, so the name is looked up in the
    // song's own list, with a bounds check in case the two differ in length.
    const auto position = static_cast<std::size_t>(entries[static_cast<std::size_t>(currentIndex)].preset.idx);
    return {info.name, position < info.presets.size() ? info.presets[position].presetName : std::string()};
}

std::string IPlaylistController::GetHighlightedSongName() const
{
    if (highlightIndex == -1)
        return {};
    const std::int32_t song = GetSongOfEntry(highlightIndex).idx;
    if (song < 0 || static_cast<std::size_t>(song) >= songs.size())
        return {};
    return songs[static_cast<std::size_t>(song)].name;
}

std::string IPlaylistController::GetPresetEntryLabel(const PlaylistPresetInfo& preset, bool withNumber) const
{
    // The label concerns the highlighted row; it is "loaded" when it is also
    // the current one. Each keyboard marks the loaded preset its own way.
    const bool loaded = highlightIndex == currentIndex;
    // Without hardware both flags are false, so the label takes the general form.
    const bool essential = hardware != nullptr && hardware->IsTSE3Controller();
    const bool small = hardware != nullptr && hardware->IsPocketa3Controller();
    std::string label;
    if (loaded && small)
        label += "*";
    if (withNumber)
    {
        // The stored index starts at 0 and the shown number at 1. For idx 2 named "Pad", a loaded
        // preset reads "*3 Pad" on the small keyboard, "3 Pad" on the essential one and "3 *Pad"
        // otherwise. Without the number, only the small keyboard shows a star.
        label += std::to_string(preset.idx + 1) + " ";
        if (loaded && !essential && !small)
            label += "*";
    }
    return label + preset.presetName;
}

std::string IPlaylistController::GetHighlightedPresetLabel(bool withNumber) const
{
    if (!IsPresetRow(highlightIndex))
        return {};
    return GetPresetEntryLabel(entries[static_cast<std::size_t>(highlightIndex)].preset, withNumber);
}

} // namespace Corvane::JuceCorvaneLib

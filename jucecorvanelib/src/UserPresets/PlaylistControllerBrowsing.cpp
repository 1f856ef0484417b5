// The playlist controller as the preset browser sees it.

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

namespace Corvane::JuceCorvaneLib
{

// Answers the preset browser's questions about the playlists and the open playlist's rows from the
// inherited lists, and applies the selection changes it asks for. An index that fits no row or
// playlist yields an empty value, not an error.
std::string PlaylistController::GetPlaylistName(std::size_t index) const
{
    return index < playlists.size() ? playlists[index].name : std::string();
}

void PlaylistController::OpenPlaylist(const std::string& name, std::int32_t /*index*/)
{
    SetCurrentPlaylist(name);
}

void PlaylistController::SetCurrentEntry(std::int32_t index)
{
    // The browser steps back from a song row it made current.
    if (index == -1 || IsRow(index))
        currentIndex = index;
    // Published even when an out-of-range index left currentIndex as it was.
    PublishSelection();
}

PresetDataId PlaylistController::GetEntryIdentity(std::int32_t index) const
{
    PresetDataId identity;
    if (!IsPresetRow(index))
        return identity;
    const PlaylistPresetInfo& preset = entries[static_cast<std::size_t>(index)].preset;
    identity.name = preset.presetName;
    // A negative key is raised to 0 first; cast directly, -1 would become 4294967295.
    identity.instrumentType = static_cast<std::uint32_t>(std::max(preset.instrumentKey, 0));
    identity.instrumentVersion = preset.instrumentVersion;
    identity.metadata[PresetDataId::kTypeKey] = preset.type;
    identity.metadata[PresetDataId::kSubtypeKey] = preset.subtype;
    // A part key of 0 adds no metadata entry, so a reader finds the key missing instead of "0".
    if (preset.instrumentKeyPart1 != 0)
        identity.metadata[std::string(PresetDataId::kPartInstrumentKeyPrefix) + "1"] =
            std::to_string(preset.instrumentKeyPart1);
    if (preset.instrumentKeyPart2 != 0)
        identity.metadata[std::string(PresetDataId::kPartInstrumentKeyPrefix) + "2"] =
            std::to_string(preset.instrumentKeyPart2);
    return identity;
}

std::string PlaylistController::GetEntryPath(std::int32_t index) const
{
    return IsPresetRow(index) ? entries[static_cast<std::size_t>(index)].preset.filePath : std::string();
}

} // namespace Corvane::JuceCorvaneLib

// PlaylistFile: turning a preset file into a playlist copy, and
// duplicating a playlist with copies of its own.
#include "jucecorvanelib/src/Json/PlaylistFile.h"

#include "jucecorvanelib/src/Json/MirrorTransaction.h"
#include "jucecorvanelib/src/Json/UserFileHelpers.h"
#include "jucecorvanelib/src/Preset/CompatibilityUpdates.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Turns a preset file into a playlist copy by reading it into a record, rewriting the record's
// identity and, where the preset player is on one side only, its structure, then writing it to the
// destination. Duplicate runs this conversion for the entries it takes over and fills a second
// PlaylistFile with them, so the new playlist refers to files of its own. The conversion touches
// only the record and the destination file; registering the result and listing it in a song is
// left to the caller.
constexpr const char* kConversionCategory = "internal";

/** The identity of a playlist copy: a user preset marked as such. */
void MarkAsPlaylistCopy(PresetDataId& identity)
{
    identity.factory = false;
    identity.pack = "User";
    identity.SetPlaylistPreset(1);
}
} // namespace

bool PlaylistFile::ConvertPresetToPlaylistPreset(PresetData& record, const std::string& source,
                                                 const std::string& destination)
{
    if (!PresetData::ReadPresetFile(source, record,
                                    PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates))
    {
        CLOG(kConversionCategory, CLog::kError, "Preset ", source, " could not be read");
        return false;
    }
    // The target type comes from the playlist, not from the preset. Comparing the two below picks
    // the structural conversion; two different types that are both not the preset player get none.
    const std::uint32_t playlistType = GetInstrumentTypeFromFullName(data.instrument);
    PresetDataId& identity = record.id;
    StampPresetPlayerVersion(playlistType, identity, true);
    // Has to run before MarkAsPlaylistCopy, which clears the factory flag and overwrites the pack:
    // a factory preset "B" of pack "A" keeps A and B as its original, while a user preset gets
    // none recorded here.
    if (identity.factory)
        identity.SetOriginal(true, identity.pack, identity.name);
    MarkAsPlaylistCopy(identity);
    identity.factoryModified = false;

    if (identity.instrumentType == kPresetPlayerInstrumentType)
    {
        // The children carry identities of their own; marking just the top one would leave them
        // with their old pack and factory flag.
        for (PresetDataId& part : record.children)
            MarkAsPlaylistCopy(part);
        if (playlistType != kPresetPlayerInstrumentType)
        {
            CLOG_LOCATED("playlists", CLog::kWarning, "[Playlist] Convert preset ", identity.name,
                         " from a (by mistake) Omnirack preset to a ", data.instrument, " preset.");
            record.ConvertOmnirackSlotToPluginSingle(1, PresetDataId::kModeSingle);
        }
    }
    else if (playlistType == kPresetPlayerInstrumentType)
    {
        record.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti);
        record.SetFxSelectorsFromFirstChild();
    }

    // Source and destination may be one path, as in AddMissingPresets, and this write then
    // replaces the file that was read. Until here the changes are in the record only, so a failed
    // read leaves the file as it was.
    if (!PresetData::WritePresetFile(destination, record))
    {
        CLOG(kConversionCategory, CLog::kError, "Preset ", destination, " could not be written");
        return false;
    }
    return true;
}

std::unique_ptr<PlaylistFile> PlaylistFile::Duplicate(const std::string& newName)
{
    if (!AcceptName("Duplicate", "Playlist", newName))
        return nullptr;
    // Onto itself, every entry would be listed twice.
    if (newName == name)
    {
        CLOG("playlists", CLog::kError, "[PlaylistFile::Duplicate] A playlist cannot be duplicated onto itself: ", name);
        return nullptr;
    }
    // The copy belongs to this playlist's instrument.
    auto copy = std::make_unique<PlaylistFile>(newName, data.instrument, *controller, *model);
    // The new playlist's own row was registered by the constructor, before the transaction opens;
    // the song and preset rows added below are committed together.
    MirrorTransaction transaction(model->GetDatabase());
    if (transaction.Failed())
        return nullptr;
    for (const JsonData::Song& song : data.songs)
    {
        JsonData::Song* target = copy->AddSong(song.name, song.idx);
        // AddSong also gives nullptr when the new playlist already has this song, for instance
        // from a file the constructor read. The entries are then appended to that song.
        if (target == nullptr)
            target = copy->FindSong(song.name);
        if (target == nullptr)
            continue;
        for (const JsonData::SongPreset& entry : song.presets)
        {
            // The path comes from the record and is joined to the data folder for reading below,
            // so an entry outside this playlist's layout is left out.
            if (!HasCopyLayout(entry))
                continue;
            const std::string uuid = MakeRandomHexId(kUuidPattern);
            const std::string destination = copy->CopyPath(song.name, uuid, entry.name);
            PresetData record;
            if (!copy->ConvertPresetToPlaylistPreset(record, JoinDataPath(dataFolderText, entry.path), destination))
                continue; // left out of the copy
            controller->AddOrUpdatePreset(record.id, destination, 0, false);
            JsonData::SongPreset added;
            added.name = entry.name;
            added.uuid = uuid;
            added.path = model->GetRelativePathKey(destination);
            added.idx = entry.idx;
            target->presets.push_back(std::move(added));
        }
    }
    if (!transaction.Commit())
    {
        CLOG("playlists", CLog::kError, "[PlaylistFile::Duplicate] The copies of ", name, " could not be registered");
        return nullptr;
    }
    return copy;
}

} // namespace Corvane::JuceCorvaneLib

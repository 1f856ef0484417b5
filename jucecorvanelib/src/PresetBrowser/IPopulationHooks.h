#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;

/** A playlist file being filled from a legacy "Playlists" folder of a
    product folder during the population. */
class ILegacyPlaylistFile
{
public:
    virtual ~ILegacyPlaylistFile() = default;
    virtual bool HasSong(const std::string& name) const = 0;
    /** Appends a song of that name. */
    virtual void AddSong(const std::string& name) = 0;
    /** (preset name, file path) pairs appended to the song. */
    virtual void AddPresetsToSong(const std::string& song,
                                  const std::vector<std::pair<std::string, std::string>>& presets) = 0;
    /** Writes the file with its database rows. */
    virtual void Save() = 0;
};

/** The work of the database population that belongs to the playlist and
    tag files: importing legacy playlist projects, removing the rows of
    playlists whose files are gone, the default tag files with their rows,
    and the playlist files of legacy "Playlists" folders. Called on the
    population's thread, which holds its own database connection. */
class IPopulationHooks
{
public:
    virtual ~IPopulationHooks() = default;

    /** Parses the legacy playlist projects and turns them into playlist
        files; false when they could not be parsed. */
    virtual bool ImportLegacyPlaylists(PresetBrowserController& browser) = 0;
    /** Deletes the rows of playlists whose files no longer exist. */
    virtual void RemoveOrphanPlaylists(PresetBrowserController& browser) = 0;
    /** Creates the shared tag folder and the default tag files when missing
        and brings their database rows into step. */
    virtual void InitTagFiles(PresetBrowserController& browser) = 0;
    /** Before each preset file the walk reads and each preset row it
        writes: where a stop asked meanwhile takes effect. */
    virtual void OnPopulationStep() {}
    /** The playlist file of that name for the instrument (product folder name). */
    virtual std::unique_ptr<ILegacyPlaylistFile> OpenPlaylistFile(PresetBrowserController& browser,
                                                                  const std::string& name,
                                                                  const std::string& instrument) = 0;
};

} // namespace Corvane::JuceCorvaneLib

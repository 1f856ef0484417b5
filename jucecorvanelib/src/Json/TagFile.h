#pragma once

#include "jucecorvanelib/src/Json/JsonData.h"
#include "jucecorvanelib/src/Json/JsonFile.h"

#include <map>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** One of the seven colour tags: its file "<presets folder>/Shared/Tags/
    <name>.json", repaired against the built-in defaults, and its mirror,
    one Tags_V2 row and one Preset_Tags_V2 row per tagged preset that the
    database knows.

    Constructing reads the file and brings the Tags_V2 row up to date (it
    writes no file). A file that cannot be read, names another tag or has an
    empty display name or colour is copied aside as
    "<name>.json.damaged-<stamp>" and the record is restored from the
    database's copy (the tag's row and its tagged presets), or is the
    default tag when the database has none. The colour is always the
    built-in one.

    Entry paths read from the file are used only when they are relative keys
    inside the presets folder; other entries are dropped without touching
    anything they name. */
class TagFile : public JsonFile<JsonData::Tag>
{
public:
    /** Throws CException "Tag <name> not defined." (after logging) for a
        name outside the seven, and GetModelOf's exception without a
        database. */
    TagFile(const std::string& tagName, IPresetBrowserController& owner);

    bool Save(bool withDatabase) override;
    /** CheckPresets, then the tag's Preset_Tags_V2 rows rewritten in one
        transaction; false (old rows and entries kept) when the lookup failed
        or the rows could not be written. */
    bool UpdateDatabase() override;

    /** Tags a preset file (full path) with the current time; a file already
        tagged keeps its entry. The first preset of a hidden tag shows the
        tag in the menus (record and row). Does not save. */
    void AddPreset(const std::string& presetPath);
    /** Untags a preset file (full path). Does not save. */
    void RemovePreset(const std::string& presetPath);
    /** A tagged preset file moved (full paths); the preset stays listed
        once. Does not save. */
    void ReplacePresetPath(const std::string& oldPath, const std::string& newPath);
    /** Writes the display name into Tags_V2 at once and into the record;
        not into the file. */
    void SetDisplayName(const std::string& displayName);
    /** Drops entries whose file is gone (a row the database keeps for such
        a file is deleted through the controller) or whose path leaves the
        presets folder; maps each kept entry's path to its preset key ("" when
        the database does not know the file). None, with nothing changed,
        when the lookup failed. */
    std::optional<std::map<std::string, std::string>> CheckPresets();

    /** The tag's key_id in Tags_V2, "" when it has no row. */
    std::string key;

private:
    void Init(const JsonData::Tag& defaults);
    /** The file is not replaced; the user is told why. */
    void LeaveFileAsItIs(const std::string& reason);
    /** The record from the tag's row and its Preset_Tags_V2 rows; false when
        the database has no row of the tag. */
    bool RestoreFromDatabase(const JsonData::Tag& defaults);
    bool WriteRows(const std::map<std::string, std::string>& presetKeys);

    std::string dataFolderText;
};

/** The folder of the tag files: "<presets folder>/Shared/Tags". */
std::string GetTagFolder(const PresetBrowserModel& model);

/** The database population's pass over the tags: creates the tag folder,
    opens, mirrors and writes each of the seven tags, and deletes every
    Tags_V2 row of another name. Runs on the population worker, which holds
    its own database connection. */
void InitTagFiles(IPresetBrowserController& controller);

} // namespace Corvane::JuceCorvaneLib

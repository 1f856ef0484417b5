#pragma once

#include "jucecorvanelib/src/Json/JsonData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPresetBrowserController;
class PresetBrowserModel;

/** The largest tag or playlist file read (32 MiB, some hundred thousand
    entries); a larger one is refused unread. */
constexpr std::uint64_t kMaxJsonFileBytes = 32ull * 1024 * 1024;

/** Fills `document` and `data` from the file at `path`. A missing file
    changes nothing and logs nothing. A file that cannot be read or parsed,
    or whose record is incomplete, logs "[INVALID JSON] The json file is not
    valid <path>" (category "preset") and leaves `data` as it was; `document`
    then holds the parsed value when parsing got that far, else null. A file
    larger than kMaxJsonFileBytes is not read: it logs "File too large:
    <path>" before that line. True when `data` was read from the file. */
bool ParseJsonFile(const std::string& path, nlohmann::json& document, JsonData::Tag& data);
bool ParseJsonFile(const std::string& path, nlohmann::json& document, JsonData::Playlist& data);

/** Writes the record as the file at `path` in its compact form, creating the
    missing folders. The text is complete before the file is touched, and the
    file is replaced as a whole (a sibling file renamed over it), so a failure
    leaves the previous file as it was. On failure logs "[INVALID JSON] The
    json data is not valid <path>" followed by the reason (category "preset")
    and returns false. */
bool SerializeJsonFile(const std::string& path, const JsonData::Tag& data);
bool SerializeJsonFile(const std::string& path, const JsonData::Playlist& data);

/** The controller's database model, which every tag and playlist file
    needs. Throws CException "The preset database is not available" when
    the controller has none or it has no folder. */
PresetBrowserModel& GetModelOf(IPresetBrowserController& controller);

/** One JSON file of the user data in memory (a tag or a playlist) and its
    mirror in the preset database.

    An object lives for one change: the subclass constructor reads the file
    and brings its database rows up to date, the caller changes `data`, then
    saves: Save(true) rewrites the mirror rows in one transaction, writes the
    file and commits only once the file is written, so rows and file change
    together or not at all; Save(false) writes the file only. Nothing is
    cached between two objects.

    Threads: one thread at a time. Database statements run on the calling
    thread's connection (a worker opens its own first). */
template <typename Record>
class JsonFile
{
public:
    virtual ~JsonFile() = default;

    /** With the database: false, and nothing written, when the mirror rows
        could not be written or the file could not; without: the file only. */
    virtual bool Save(bool withDatabase) = 0;
    /** Rewrites the record's mirror rows in one transaction; true when
        committed. */
    virtual bool UpdateDatabase() = 0;

    /** Owns the file's users; not owned here. */
    IPresetBrowserController* controller = nullptr;
    /** The controller's preset database model; not owned here. */
    PresetBrowserModel* model = nullptr;
    /** The file's name without ".json". */
    std::string name;
    /** The file's full path, weakly canonical, "/" separators. */
    std::string path;
    /** The file is there but could not be read, or was damaged and no copy
        of it could be kept: it is never written over (Save answers false),
        and the user was told. */
    bool leftAsItIs = false;
    /** The JSON value last read from the file; null when none was read. */
    nlohmann::json document;
    Record data;

protected:
    JsonFile(IPresetBrowserController& owner, PresetBrowserModel& database) : controller(&owner), model(&database)
    {
    }
    JsonFile(const JsonFile&) = default;
    JsonFile& operator=(const JsonFile&) = default;
};

} // namespace Corvane::JuceCorvaneLib

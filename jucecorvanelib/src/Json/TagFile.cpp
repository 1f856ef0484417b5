/*
 * Keeps a tag in step in three places: its JSON file, the record in memory, and its rows in
 * Tags_V2 and Preset_Tags_V2. Construction reads the file, repairs the record from the database or
 * the defaults when the file is unusable, and brings the Tags_V2 row up to date. Later edits work
 * on the record; the file and the Preset_Tags_V2 rows follow at Save or UpdateDatabase, which
 * first let CheckPresets drop stale entries and fetch the preset keys that WriteRows needs. The
 * flag leftAsItIs carries the decision that a file must not be replaced from Init to Save and
 * InitTagFiles.
 */
#include "jucecorvanelib/src/Json/TagFile.h"

#include "jucecorvanelib/src/Json/DefaultTags.h"
#include "jucecorvanelib/src/Json/MirrorTransaction.h"
#include "jucecorvanelib/src/Json/UserFileHelpers.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;

std::string FileNameOf(const std::string& path)
{
    return fs::u8path(path).filename().u8string();
}
} // namespace

// JoinDataPath strips slashes at the end of the root, so a root of "/data/" still gives
// "/data/Shared/Tags".
std::string GetTagFolder(const PresetBrowserModel& model)
{
    return JoinDataPath(model.GetDataRoot().generic_string(), "/Shared/Tags");
}

TagFile::TagFile(const std::string& tagName, IPresetBrowserController& owner) : JsonFile(owner, GetModelOf(owner))
{
    // Checked before the name becomes part of a path.
    const JsonData::Tag* defaults = FindDefaultTag(tagName);
    if (defaults == nullptr)
    {
        CLOG("init", CLog::kError, " [TagFile::Init] Failed to init tag ", tagName);
        CORVANE_THROW("Tag " + tagName + " not defined.");
    }
    // The same root text is used for each path CheckPresets builds, so the strings it looks up and
    // the strings it later searches for are equal.
    dataFolderText = model->GetDataRoot().generic_string();
    name = tagName;
    path = GetCanonicalPathKey(GetTagFolder(*model) + "/" + name + ".json", false);
    // Fills both members that Init judges: the parsed document, null when there was nothing
    // usable, and the typed record.
    ParseJsonFile(path, document, data);
    Init(*defaults);
}

// Decides which record the tag starts with, then mirrors it into Tags_V2. The order matters: the
// row is written from data, so the repair has to be finished first.
void TagFile::Init(const JsonData::Tag& defaults)
{
    // The file's record is kept only if it parsed, carries this tag's own name and has a display
    // name and a colour. A file copied over from another tag fails on the name.
    const bool keep = !document.is_null() && data.name == name && !data.display_name.empty() && !data.color.empty();
    if (!keep)
    {
        // A file that is there keeps its presets in the database: the tag
        // comes back from there rather than empty. One that cannot be read
        // is not damaged; neither is replaced unless a copy was kept.
        const bool present = GetPathStatus(path) != PathStatus::kMissing;
        // The two cases differ in what happens to the file: an unreadable one is never copied, a
        // readable but damaged one is copied first and stays replaceable only if that copy
        // succeeded.
        if (present)
        {
            const std::string unreadable = WhyUnreadable(path);
            if (!unreadable.empty())
                LeaveFileAsItIs("cannot be read (" + unreadable + ")");
            else if (KeepDamagedCopy(path, "[TagFile::Init] Damaged tag file").empty())
                LeaveFileAsItIs("is damaged and no copy of it could be kept");
        }
        // A missing file takes the defaults without asking the database, because the first test
        // short-circuits. Only a file that is there but unusable is restored from the rows, and it
        // too falls back to the defaults when that fails.
        if (!present || !RestoreFromDatabase(defaults))
            data = defaults;
    }
    data.version = 1;
    data.color = defaults.color; // a tag's colour is always its own

    // An empty key means the tag has no row yet. It is then inserted and the key read a second
    // time, since WriteRows and SetDisplayName address the row by it.
    key = model->GetTagKey(name);
    if (!key.empty())
    {
        model->UpdateTag(key, data.name, data.display_name, data.idx, data.show_in_menu, data.color);
        return;
    }
    model->InsertTag(data.name, data.display_name, data.idx, data.show_in_menu, data.color);
    key = model->GetTagKey(name);
}

// Sets the flag that makes Save refuse and InitTagFiles skip the tag. The record itself is still
// completed by Init, so the tag stays usable in memory.
void TagFile::LeaveFileAsItIs(const std::string& reason)
{
    leftAsItIs = true;
    CLOG("init", CLog::kError, "[TagFile::Init] The tag file ", path, " ", reason, ": left as it is");
    LibraryNotice notice;
    notice.kind = LibraryNotice::Kind::kFileLeftAsItIs;
    notice.file = path;
    notice.reason = reason;
    model->AddNotice(std::move(notice));
}

// Works on a copy of the defaults and moves it into data only after both queries succeeded, so a
// false result leaves the record untouched. Fields the database is not asked for, such as the
// name, keep their default values.
bool TagFile::RestoreFromDatabase(const JsonData::Tag& defaults)
{
    // The row callbacks capture nothing, so everything they read or fill travels through this
    // struct behind the void pointer.
    struct Restored
    {
        JsonData::Tag tag;
        bool found = false;
        const PresetBrowserModel* model = nullptr;
    } restored{defaults, false, model};
    Database& database = model->GetDatabase();
    if (database.execute("SELECT display_name, idx, show_in_menu FROM Tags_V2 WHERE name = ?", {name},
                         [](void* target, int count, char** texts, char**) {
                             auto& r = *static_cast<Restored*>(target);
                             // A row with an empty display name counts as no row, matching the
                             // test Init applies to the file. Returning 0 is how a SQLite callback
                             // lets the query go on.
                             if (count != 3 || texts[0] == nullptr || texts[0][0] == '\0')
                                 return 0;
                             r.tag.display_name = texts[0];
                             r.tag.idx = static_cast<std::int32_t>(ParseLeadingInteger(texts[1] != nullptr ? texts[1] : ""));
                             // NULL and "0" hide the tag; any other text shows it.
                             r.tag.show_in_menu = texts[2] != nullptr && std::string(texts[2]) != "0";
                             r.found = true;
                             return 0;
                         },
                         &restored) != 0 ||
        !restored.found)
        return false;
    // Presets of the default tag must not mix with the ones read from the rows.
    restored.tag.presets.clear();
    // The join reaches only presets with a Preset_Id row. An entry whose file the database never
    // knew had no row written by WriteRows, so it cannot come back here. Sorting by date_added
    // restores the tagging order, with the path deciding ties.
    const int result = database.execute(
        "SELECT pi.file_path, pt.date_added FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON pi.key_id = pt.preset_key "
        "JOIN Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = ? ORDER BY pt.date_added, pi.file_path",
        {name},
        [](void* target, int count, char** texts, char**) {
            auto& r = *static_cast<Restored*>(target);
            if (count != 2 || texts[0] == nullptr)
                return 0;
            const std::string file = texts[0];
            const std::string relative = r.model->GetRelativePathKey(file);
            if (relative.empty())
                return 0; // outside the presets folder, logged by the model
            r.tag.presets.push_back({FileNameOf(file), relative,
                                     static_cast<std::uint64_t>(ParseLeadingInteger(texts[1] != nullptr ? texts[1] : ""))});
            return 0;
        },
        &restored);
    if (result != 0)
        return false;
    data = std::move(restored.tag);
    CLOG("init", CLog::kWarning, "[TagFile::Init] Tag ", name, " restored from the database with ", data.presets.size(),
         " presets");
    return true;
}

// Entries are compared by relative key, not by full path or name, so two presets of the same name
// in different folders can both be tagged.
void TagFile::AddPreset(const std::string& presetPath)
{
    const std::string relative = model->GetRelativePathKey(presetPath);
    if (relative.empty())
        return; // outside the presets folder, logged by the model
    const auto& presets = data.presets;
    if (std::any_of(presets.begin(), presets.end(), [&](const JsonData::TagPreset& p) { return p.path == relative; }))
        return;
    // Must be read before the push_back: presets refers to data.presets and would no longer be
    // empty afterwards.
    const bool wasEmpty = presets.empty();
    data.presets.push_back({FileNameOf(presetPath), relative, CurrentUnixSeconds()});
    // Only the step from no presets to one shows the tag. A tag hidden while it holds three
    // presets stays hidden when a fourth is added. The row is changed at once, whereas the new
    // entry waits for a save.
    if (wasEmpty && !data.show_in_menu)
    {
        data.show_in_menu = true;
        model->SetTagShownInMenu(key, true);
    }
}

// Taking out the last preset leaves show_in_menu as it was; an untagged path changes nothing.
void TagFile::RemovePreset(const std::string& presetPath)
{
    const std::string relative = model->GetRelativePathKey(presetPath);
    if (relative.empty())
        return;
    auto& presets = data.presets;
    presets.erase(std::remove_if(presets.begin(), presets.end(),
                                 [&](const JsonData::TagPreset& p) { return p.path == relative; }),
                  presets.end());
}

void TagFile::ReplacePresetPath(const std::string& oldPath, const std::string& newPath)
{
    const std::string oldKey = model->GetRelativePathKey(oldPath);
    const std::string newKey = model->GetRelativePathKey(newPath);
    // If either path has no relative key, the entry is neither moved nor dropped.
    if (oldKey.empty() || newKey.empty())
        return;
    auto& presets = data.presets;
    if (std::any_of(presets.begin(), presets.end(), [&](const JsonData::TagPreset& p) { return p.path == newKey; }))
    {
        RemovePreset(oldPath); // listed once, under the entry it already had
        return;
    }
    for (JsonData::TagPreset& preset : presets)
    {
        // Rewritten in place, so the entry keeps its position and its date_added.
        if (preset.path == oldKey)
            preset.path = newKey;
    }
}

// The display name must not be empty, because Init takes a file without one for damaged. When the
// key is not a number there is no row to address, and only the record changes.
void TagFile::SetDisplayName(const std::string& displayName)
{
    // Only the display name: other changes of the record reach the row
    // through their own operations.
    if (const std::optional<std::int64_t> tagKey = ParseKeyTextOrLog(key))
        model->GetDatabase().execute("UPDATE Tags_V2 SET display_name = ? WHERE key_id = ?", {displayName, *tagKey});
    data.display_name = displayName;
}

// Works in two passes: all safe paths are looked up together, then each entry is judged. With
// "/User/A" on disk and known as 17, "/User/B" on disk but unknown, "/User/C" known but gone and
// "/../D", the result maps A to "17" and B to "", C is dropped and its preset deleted, and D is
// dropped without a lookup or a delete.
std::optional<std::map<std::string, std::string>> TagFile::CheckPresets()
{
    std::vector<std::string> files;
    files.reserve(data.presets.size());
    for (const JsonData::TagPreset& preset : data.presets)
    {
        if (IsSafeRelativeKey(preset.path))
            files.push_back(JoinDataPath(dataFolderText, preset.path));
    }
    const std::optional<std::map<std::string, std::string>> presetKeys =
        LookUpPresetKeys(model->GetDatabase(), files);
    if (!presetKeys)
    {
        CLOG("GUI", CLog::kError, "[TagFile::CheckPresets] The presets of tag ", name,
             " could not be looked up: the tag is left as it is");
        return std::nullopt;
    }

    std::map<std::string, std::string> result;
    std::vector<JsonData::TagPreset> kept;
    kept.reserve(data.presets.size());
    for (JsonData::TagPreset& preset : data.presets)
    {
        // A path that leaves the presets folder names nothing of ours:
        // dropped, and nothing it names is touched.
        const bool safe = IsSafeRelativeKey(preset.path);
        const std::string file = safe ? JoinDataPath(dataFolderText, preset.path) : std::string();
        const auto found = safe ? presetKeys->find(file) : presetKeys->end();
        const std::string presetKey = found != presetKeys->end() ? found->second : std::string();
        // Only a definite kMissing drops an entry. Any other status keeps it, so a file that
        // merely cannot be reached does not lose its tag.
        if (safe && GetPathStatus(file) != PathStatus::kMissing)
        {
            // Has to come before the move, which may empty preset.path.
            result[preset.path] = presetKey;
            kept.push_back(std::move(preset));
            continue;
        }
        CLOG("GUI", CLog::kError, "[TagFile::CheckPresets] Couldn't find preset key or file : ", preset.path);
        // An unsafe path has an empty key here, so it cannot reach the delete.
        if (!presetKey.empty())
            controller->DeletePreset(presetKey, file);
    }
    data.presets = std::move(kept);
    return result;
}

// Replaces the tag's rows as a whole: delete, then insert what the record lists. It is meant to
// run inside WriteMirrored, which gets its result, so that a false leaves the old rows standing.
bool TagFile::WriteRows(const std::map<std::string, std::string>& presetKeys)
{
    Database& database = model->GetDatabase();
    const std::optional<std::int64_t> tagKey = ParseKeyText(key);
    if (tagKey)
        database.execute("DELETE FROM Preset_Tags_V2 WHERE tag_key = ?", {*tagKey});
    // A flat list with three values per row, in the column order of the INSERT. Four entries of
    // which one has the key "" give nine values and three rows.
    std::vector<SqlValue> values;
    values.reserve(data.presets.size() * 3);
    for (const JsonData::TagPreset& preset : data.presets)
    {
        const auto found = presetKeys.find(preset.path);
        const std::optional<std::int64_t> presetKey =
            found != presetKeys.end() ? ParseKeyText(found->second) : std::nullopt;
        if (!presetKey)
            continue; // a file the database does not know gets no row
        values.emplace_back(*presetKey);
        values.emplace_back(tagKey ? SqlValue(*tagKey) : SqlValue());
        values.emplace_back(std::to_string(preset.date_added));
    }
    // With nothing to insert, the delete was the whole job, and an INSERT without values would not
    // be valid SQL.
    if (values.empty())
        return true;
    return tagKey && database.InsertRows("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES ", 3,
                                         values) == 0;
}

bool TagFile::UpdateDatabase()
{
    const std::optional<std::map<std::string, std::string>> presetKeys = CheckPresets();
    return presetKeys && WriteMirrored(model->GetDatabase(), [&] { return WriteRows(*presetKeys); });
}

// Without the database the record is written exactly as it is, with no entry checked or dropped.
// With it, the rows and the file go through one WriteMirrored call, after CheckPresets has pruned
// the list both are written from.
bool TagFile::Save(bool withDatabase)
{
    if (leftAsItIs)
    {
        CLOG("preset", CLog::kError, "[TagFile::Save] ", path, " is left as it is: not written");
        return false;
    }
    if (!withDatabase)
        return SerializeJsonFile(path, data);
    const std::optional<std::map<std::string, std::string>> presetKeys = CheckPresets();
    return presetKeys && WriteMirrored(
                             model->GetDatabase(), [&] { return WriteRows(*presetKeys); },
                             [&] { return SerializeJsonFile(path, data); });
}

void InitTagFiles(IPresetBrowserController& controller)
{
    PresetBrowserModel* model = controller.GetModel();
    if (model == nullptr || model->GetDataRoot().empty())
    {
        CLOG("init", CLog::kError, "[InitTagFiles] No preset database: the tags are not initialised");
        return;
    }
    // The error_code overload does not throw on a filesystem failure. It is only logged, since the
    // rows can be mirrored without the folder.
    std::error_code error;
    fs::create_directories(fs::u8path(GetTagFolder(*model)), error);
    if (error)
        CLOG("init", CLog::kError, "[InitTagFiles] Couldn't create the tag folder ", GetTagFolder(*model), " : ",
             error.message());
    for (const JsonData::Tag& defaults : DefaultTags())
    {
        TagFile tag(defaults.name, controller);
        if (tag.leftAsItIs)
            continue; // its rows stay as the database knew them
        // The rows follow the record even when the file cannot be
        // rewritten; the next population reads the file again.
        if (tag.UpdateDatabase())
            SerializeJsonFile(tag.path, tag.data);
    }
    // Placed after the loop, when the constructor has already handled the row of each default tag.
    model->DeleteNonDefaultTags();
}

} // namespace Corvane::JuceCorvaneLib

// PresetBrowserModel: favourite flags, the lookups of indexed presets by
// name or path, the updates after moves and renames, relative path keys,
// the subtype list of a type, and the steps over the result list.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/FolderPrefix.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <algorithm>
#include <cctype>

namespace Corvane::JuceCorvaneLib
{

namespace
{

/** Character by character after upper-casing; a prefix comes first. */
bool LessWithoutCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

} // namespace

void PresetBrowserModel::SetPresetFavorite(const std::string& key, bool favourite)
{
    if (const std::optional<std::int64_t> keyValue = ParseKeyTextOrLog(key))
        database.execute("UPDATE Preset_Id SET favorite = ? WHERE key_id = ?", {favourite, *keyValue});
}

void PresetBrowserModel::SetPresetsFavorite(const std::vector<std::string>& keys, bool favourite)
{
    // Only digits reach the statement, so any number of keys fits in one.
    const std::string list = JoinKeyTexts(keys);
    if (!list.empty())
        database.execute("UPDATE Preset_Id SET favorite = ? WHERE key_id IN ( " + list + " )", {favourite});
}

bool PresetBrowserModel::PresetExists(const PresetDataId& identity, bool checkFactory)
{
    std::string sql = "SELECT count(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                      "WHERE pi.name = ? AND pi.instrument_key = ? AND pi.hide_in_browser = 0 AND p.name = ?";
    std::vector<SqlValue> values{identity.name, identity.instrumentType, identity.pack};
    if (checkFactory)
    {
        sql += " AND p.factory = ?";
        values.emplace_back(identity.factory);
    }
    std::uint64_t count = 0;
    return database.execute(sql, values, ReadSingleUIntCallback, &count) == 0 && count != 0;
}

std::string PresetBrowserModel::GetPresetFilePath(const PresetDataId& identity, bool checkFactory)
{
    if (identity.GetPlaylistPreset() != 0)
        return {};
    std::string sql = "SELECT file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                      "WHERE pi.name = ? AND pi.instrument_key = ? AND p.name = ? AND pi.hide_in_browser = 0";
    std::vector<SqlValue> values{identity.name, identity.instrumentType, identity.pack};
    if (checkFactory)
    {
        sql += " AND p.factory = ?";
        values.emplace_back(identity.factory);
    }
    std::string path;
    database.execute(sql, values, ReadSingleStringCallback, &path);
    return path.empty() ? path : KeepInsidePresetsFolder(path);
}

std::string PresetBrowserModel::KeepInsidePresetsFolder(const std::string& storedPath) const
{
    // Callers delete and overwrite what this names: a row never sends them
    // outside the presets folder.
    if (!IsInLibrary(storedPath))
    {
        CLOG(kDatabaseLog, CLog::kError, "Stored preset path outside the preset folder, ignored: ", storedPath);
        return {};
    }
    return storedPath;
}

std::string PresetBrowserModel::GetPresetKeyFromPath(const std::string& path)
{
    std::string key;
    database.execute("SELECT key_id FROM Preset_Id WHERE file_path = ?", {path}, ReadSingleStringCallback, &key);
    return key;
}

void PresetBrowserModel::UpdatePresetFilePath(const std::string& oldPath, const std::string& newPath)
{
    database.execute("UPDATE Preset_Id SET file_path = ? WHERE file_path = ?", {newPath, oldPath});
}

void PresetBrowserModel::RenamePreset(const std::string& oldPath, const std::string& newName,
                                      const std::string& newPath)
{
    database.execute("UPDATE Preset_Id SET name = ?, file_path = ? WHERE file_path = ?", {newName, newPath, oldPath});
}

void PresetBrowserModel::RenamePack(const std::string& oldName, const std::string& newName)
{
    database.execute("UPDATE Packs SET name = ? WHERE name = ?", {newName, oldName});
}

std::string PresetBrowserModel::GetRelativePathKey(const std::string& path) const
{
    // Below a folder a link leads to: keyed through the link, as the walk reaches it.
    const std::string key = GetPathKey(path, false);
    const std::string prefix = FolderPrefix(dataRoot);
    if (dataRoot.empty() || !LiesBelow(key, prefix))
    {
        CLOG(kDatabaseLog, CLog::kError, "Path outside the preset folder: ", path);
        return {};
    }
    return key.substr(prefix.size() - 1); // from the separator on
}

std::vector<std::string> PresetBrowserModel::GetSubtypesOfType(const std::string& typeName,
                                                               std::uint32_t instrumentType)
{
    const bool effects = instrumentType < kInstrumentTypeCount && UsesEffectVocabularies(instrumentType);
    const auto& vocabulary = effects ? referenceTables.effectSubtypes : referenceTables.instrumentSubtypes;
    StringListTarget used;
    const std::string typeKey = GetTypeKey(typeName);
    if (!typeKey.empty())
        database.execute("SELECT DISTINCT(st.name) FROM Subtypes_V2 st INNER JOIN Preset_Id pi ON pi.subtype_v2 = "
                         "st.key_id INNER JOIN Types_V2 t ON t.key_id = st.type_key WHERE t.key_id = ? AND "
                         "st.name != ''",
                         {ParseLeadingInteger(typeKey.c_str())}, ReadStringListCallback, &used);
    std::vector<std::string> subtypes = std::move(used.texts);
    if (const auto found = vocabulary.find(typeName); found != vocabulary.end())
    {
        for (const std::string& subtype : found->second)
        {
            if (std::find(subtypes.begin(), subtypes.end(), subtype) == subtypes.end())
                subtypes.push_back(subtype);
        }
    }
    std::stable_sort(subtypes.begin(), subtypes.end(), LessWithoutCase);
    return subtypes;
}

std::int32_t PresetBrowserModel::FindPresetIndex(const PresetDataId& identity, std::int32_t hint) const
{
    const auto matches = [&](const PresetListEntry& entry) {
        return entry.id.pack == identity.pack && entry.id.name == identity.name;
    };
    if (hint >= 0 && static_cast<std::size_t>(hint) < results.size() && matches(results[static_cast<std::size_t>(hint)]))
        return hint;
    const auto found = std::find_if(results.begin(), results.end(), matches);
    return found == results.end() ? -1 : static_cast<std::int32_t>(found - results.begin());
}

void PresetBrowserModel::SelectEntry(std::size_t index)
{
    const PresetListEntry& entry = results[index];
    if (entry.id.instrumentType == 0)
        return;
    currentPreset = entry.id;
    currentPresetPath = entry.filePath;
    currentIndex = static_cast<std::int32_t>(index);
    selectedIndex = -1;
}

void PresetBrowserModel::SelectPresetAtOrAfter(std::int32_t index)
{
    if (index < 0)
        return;
    for (auto i = static_cast<std::size_t>(index); i < results.size(); ++i)
    {
        if (!results[i].filePath.empty())
        {
            SelectEntry(i);
            return;
        }
    }
}

void PresetBrowserModel::SelectPresetAtOrBefore(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= results.size())
        return;
    for (auto i = static_cast<std::size_t>(index) + 1; i-- > 0;)
    {
        if (!results[i].filePath.empty())
        {
            SelectEntry(i);
            return;
        }
    }
}

} // namespace Corvane::JuceCorvaneLib

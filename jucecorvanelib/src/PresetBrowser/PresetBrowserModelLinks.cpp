// PresetBrowserModel: the folders of the library kept behind links (a bank,
// the user folder or the instrument folder moved to another disk and linked
// back), and the one key of a preset file whichever way its path is named.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/FolderPrefix.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <algorithm>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;
} // namespace

void PresetBrowserModel::FindLinkedFolders()
{
    if (dataRoot.empty())
        return;
    // The folders of the layout (instrument, group, bank): a link at any of
    // them may lead out of the root; the walk follows it, so the files below
    // its target are the library's, named through the link.
    constexpr int kLayoutDepth = 3;
    const std::string rootPrefix = FolderPrefix(dataRoot);
    std::vector<LinkedFolder> found;
    std::vector<std::pair<fs::path, int>> folders{{dataRoot, 0}};
    while (!folders.empty())
    {
        const auto [folder, depth] = folders.back();
        folders.pop_back();
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        {
            std::error_code status;
            if (!it->is_directory(status))
                continue;
            if (it->is_symlink(status))
            {
                const fs::path target = fs::canonical(it->path(), status);
                const std::string targetText = target.generic_string();
                if (!status && !LiesBelow(targetText, rootPrefix))
                    found.push_back({it->path().lexically_normal().generic_string(), targetText});
            }
            if (depth + 1 < kLayoutDepth)
                folders.emplace_back(it->path(), depth + 1);
        }
    }
    const std::lock_guard<std::mutex> lock(linkMutex);
    linkedFolders = std::move(found);
}

std::vector<PresetBrowserModel::LinkedFolder> PresetBrowserModel::GetLinkedFolders() const
{
    const std::lock_guard<std::mutex> lock(linkMutex);
    return linkedFolders;
}

std::string PresetBrowserModel::ThroughLink(const std::string& resolvedPath) const
{
    if (dataRoot.empty() || LiesBelow(resolvedPath, FolderPrefix(dataRoot)))
        return resolvedPath;
    const std::lock_guard<std::mutex> lock(linkMutex);
    const LinkedFolder* through = nullptr;
    for (const LinkedFolder& folder : linkedFolders)
        if (LiesBelow(resolvedPath, folder.target + "/") &&
            (through == nullptr || folder.target.size() > through->target.size()))
            through = &folder;
    return through == nullptr ? resolvedPath : through->link + resolvedPath.substr(through->target.size());
}

std::string PresetBrowserModel::GetPathKey(const std::string& path, bool canonical) const
{
    return ThroughLink(GetCanonicalPathKey(path, canonical));
}

bool PresetBrowserModel::IsInLibrary(const std::string& storedPath) const
{
    if (dataRoot.empty())
        return false;
    const std::string normal = fs::path(storedPath).lexically_normal().generic_string();
    if (LiesBelow(normal, FolderPrefix(dataRoot)))
        return true;
    const std::lock_guard<std::mutex> lock(linkMutex);
    return std::any_of(linkedFolders.begin(), linkedFolders.end(),
                       [&](const LinkedFolder& folder) { return LiesBelow(normal, folder.target + "/"); });
}

SqlFragment PresetBrowserModel::LibraryCondition() const
{
    if (dataRoot.empty())
        return {};
    SqlFragment condition = BuildInsideFolderCondition(FolderPrefix(dataRoot));
    const std::vector<LinkedFolder> folders = GetLinkedFolders();
    if (folders.empty() || condition.text.empty())
        return condition;
    // A row an earlier version stored below a link's target (the population
    // gives it the key through the link) is the library's too, unless a row
    // names the same file through the link: one row per file.
    condition.text = "(" + condition.text;
    for (const LinkedFolder& folder : folders)
    {
        const SqlFragment linked = BuildInsideFolderCondition(folder.target + "/");
        if (linked.text.empty())
            continue;
        condition.text += " OR (" + linked.text +
                          " AND NOT EXISTS (SELECT 1 FROM Preset_Id twin WHERE twin.file_path = ? || "
                          "substr(pi.file_path, length(?) + 1)))";
        condition.values.insert(condition.values.end(), linked.values.begin(), linked.values.end());
        condition.values.emplace_back(folder.link);
        condition.values.emplace_back(folder.target);
    }
    condition.text += ")";
    return condition;
}

bool PresetBrowserModel::RekeyLinkedRows()
{
    const std::vector<LinkedFolder> folders = GetLinkedFolders();
    if (folders.empty() || !database.IsLoaded() || database.IsReadOnly())
        return true; // a read-only library lists them once all the same (LibraryCondition)
    StringListTarget found; // key, path, key, path...
    for (const LinkedFolder& folder : folders)
    {
        const SqlFragment below = BuildInsideFolderCondition(folder.target + "/");
        if (!below.text.empty())
            database.execute("SELECT pi.key_id, pi.file_path FROM Preset_Id pi WHERE " + below.text, below.values,
                             ReadStringListCallback, &found);
    }
    std::vector<std::pair<std::int64_t, std::string>> rows;
    std::set<std::int64_t> seen; // a target inside another's is read twice
    for (std::size_t i = 0; i + 1 < found.texts.size(); i += 2)
        if (const std::optional<std::int64_t> key = ParseKeyText(found.texts[i]); key && seen.insert(*key).second)
            rows.emplace_back(*key, found.texts[i + 1]);
    if (rows.empty())
        return true;

    ScopedTransaction transaction(database);
    if (transaction.Failed())
        return false;
    for (const auto& [key, path] : rows)
    {
        const std::string through = ThroughLink(path);
        if (through == path)
            continue;
        std::string twinText;
        database.execute("SELECT key_id FROM Preset_Id WHERE file_path = ?", {through}, ReadSingleStringCallback,
                         &twinText);
        const std::optional<std::int64_t> twin = ParseKeyText(twinText);
        if (!twin)
        {
            database.execute("UPDATE Preset_Id SET file_path = ? WHERE key_id = ?", {through, key});
            continue;
        }
        // The row through the link stays: the one the user's rows were made
        // for before the move. Tags, likes and playlist entries live in
        // their files and come back to it from there.
        database.execute("DELETE FROM Playlist_Presets WHERE preset_key = ?", {key});
        database.execute("DELETE FROM Preset_Tags_V2 WHERE preset_key = ?", {key});
        database.execute("DELETE FROM Preset_Id WHERE key_id = ?", {key});
    }
    if (!transaction.Commit())
    {
        CLOG(kDatabaseLog, CLog::kError, "The rows below linked folders keep their keys: the commit failed");
        return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib

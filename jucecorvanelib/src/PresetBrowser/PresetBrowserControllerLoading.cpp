// Loading presets chosen in the browser and keeping the browser's current
// preset in step with what the preset manager loaded: loads by path, the
// notification after a load, next/previous, the variation, identities read
// back from the database, filter tests, last-open stamps, announcements.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/timing/CTiming.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <mutex>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
// Compares path elements only and never touches the disk, so it also answers for files that do not
// exist. With root "/lib/Presets/", the path "/lib/Presets/Bass/a" gives the relative path
// "Bass/a" and passes, while "/lib/other/a" gives "../other/a" and fails. An empty relative path
// means the two have no common base, which also counts as outside.
bool IsInside(const fs::path& root, const fs::path& path)
{
    fs::path normalRoot = root.lexically_normal();
    // A trailing separator leaves an empty last element in the normalised root. Taking the parent
    // drops it, so "/lib/Presets/" and "/lib/Presets" compare alike.
    if (!normalRoot.has_filename())
        normalRoot = normalRoot.parent_path();
    const fs::path relative = path.lexically_normal().lexically_relative(normalRoot);
    return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute();
}
} // namespace

// Yields the folder that relative preset paths are appended to, ending in "/" unless it is empty.
// The database's own directory wins over the manager's preset folder. Without a preset manager the
// result is empty even when a database path is set, and callers have to handle that.
std::string PresetBrowserController::GetPresetDataFolderPrefix() const
{
    if (presetManager != nullptr && !model.GetDatabasePath().empty())
    {
        const std::string directory = GetDirectoryOfPath(model.GetDatabasePath());
        if (!directory.empty())
            return directory + "/";
    }
    const std::string folder = presetManager != nullptr ? presetManager->GetPresetFolder() : std::string();
    // The empty test has to come first, because back() on an empty string is undefined.
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

bool PresetBrowserController::LoadPresetFromPath(bool asynchronous, std::int32_t marker, const std::string& path,
                                                 std::int32_t readFlags, bool unused)
{
    return LoadPresetFromPathThen(asynchronous, marker, path, readFlags, unused, {});
}

// True means only that a request was submitted, not that the preset loaded. On each false return
// nothing is submitted, so done is not passed on. A non-zero marker with an empty path is
// accepted: path handling is then skipped and the request carries the slot alone.
bool PresetBrowserController::LoadPresetFromPathThen(bool asynchronous, std::int32_t marker, const std::string& path,
                                                     std::int32_t readFlags, bool, const PresetLoadDone& done)
{
    if (marker == 0 && path.empty())
        return false;
    const CTiming timing("Corvane::JuceCorvaneLib::PresetBrowserController::LoadPresetFromPath", "timing",
                         CLog::kInfo);
    // Loading would replace the current preset, so it is refused while that preset has edits made
    // in the info panel.
    if (presetManager != nullptr && presetManager->IsCurrentPresetInfoEdited())
    {
        CLOG("preset", CLog::kWarning, "Do not load the preset when we changed its info through the info panel");
        return false;
    }
    std::string requested = path;
    std::error_code error;
    // The error_code overload makes a failing file system query return false instead of throwing.
    // A path that exists as given is used unchanged; one that does not is tried below the presets
    // folder.
    if (!path.empty() && !fs::exists(fs::u8path(path), error))
    {
        // A relative path names a file below the presets folder; it must stay there.
        const std::string prefix = GetPresetDataFolderPrefix();
        // The strings are concatenated on purpose: the path operator "/" would let an absolute
        // right-hand side replace the prefix. Normalising first resolves any "..", so with prefix
        // "/lib/" the path "a/../../x" becomes "/x" and is refused below.
        const fs::path joined = fs::u8path(prefix + path).lexically_normal();
        if (prefix.empty() || !IsInside(fs::u8path(prefix), joined))
        {
            CLOG("preset", CLog::kError, "Refused preset path outside the presets folder: ", path);
            return false;
        }
        requested = joined.generic_u8string();
    }
    PresetLoadRequest request;
    request.path = requested;
    request.slot = marker;
    request.instrumentType = instrumentType;
    // Clears the bit of value 2 and keeps the others, so 3 becomes 1 and 4 stays 4.
    request.readFlags = readFlags & ~2;
    request.async = asynchronous ? 1 : 0;
    request.done = done;
    SubmitLoadRequest(request);
    return true;
}

void PresetBrowserController::OnPresetLoaded(bool intoPart)
{
    // Part 0 stands for a load of the whole preset, so a load into a part is raised to at least 1
    // even if the manager reports a lower number.
    NotifyPresetLoaded(intoPart && presetManager != nullptr ? std::max(1, presetManager->GetCurrentPart()) : 0);
}

// Brings the browser in line with the manager after a load. Only a whole-preset load (part 0)
// changes the browser's current preset; the toolbar is refreshed for part loads as well.
void PresetBrowserController::NotifyPresetLoaded(std::int32_t part)
{
    const CTiming timing("Corvane::JuceCorvaneLib::PresetBrowserController::NotifyPresetLoaded", "timing",
                         CLog::kInfo);
    if (presetManager == nullptr)
        return;
    const PresetDataId loaded = presetManager->GetCurrentPresetId();
    if (part == 0)
    {
        std::string normalised;
        const std::int32_t row = FindLoadedPresetRow(normalised);
        // A hidden preset, or one that is not in the current result list, cannot be shown as a
        // row, so the selection is cleared. When a row is found but the instrument type is 0, the
        // previous current preset is left as it was.
        if (loaded.hidden || row < 0)
            ClearCurrentPresetSelection();
        else if (normalised.empty())
            model.ClearCurrentPreset();
        else if (loaded.instrumentType != 0)
        {
            PresetListEntry current;
            current.id = loaded;
            model.SetCurrentPreset(current, normalised, row);
            model.selectedIndex = -1;
        }
    }
    if (toolbar != nullptr)
    {
        toolbar->SetLiked(loaded.liked);
        RefreshHardwarePreset(false);
    }
}

// Returns the row of the loaded preset in the current results, or -1. The path is an output too:
// it is filled with the key that was searched for even when no row matches, and stays empty when
// there is no manager.
std::int32_t PresetBrowserController::FindLoadedPresetRow(std::string& path) const
{
    path.clear();
    if (presetManager == nullptr)
        return -1;
    // A preset loaded without a file of its own (the start-up preset) is
    // found where the library keeps it.
    const std::string current = presetManager->GetCurrentPresetPath();
    path = current.empty() ? GetExpectedPresetPath(presetManager->GetCurrentPresetId())
                           : model.GetPathKey(current, false);
    // This is an exact string comparison, so the path must already be in the same form as the
    // filePath of the results. If several rows share it, the first one wins.
    const auto entry = std::find_if(model.results.begin(), model.results.end(),
                                    [&](const PresetListEntry& e) { return e.filePath == path; });
    return entry == model.results.end() ? -1 : static_cast<std::int32_t>(entry - model.results.begin());
}

// Fills in the current preset only when the browser has none yet. Unlike NotifyPresetLoaded, it
// never clears anything: if the loaded preset is hidden, has no instrument type or is not listed,
// the state stays untouched.
void PresetBrowserController::AdoptLoadedPreset()
{
    if (presetManager == nullptr || !model.currentPresetPath.empty())
        return;
    const PresetDataId loaded = presetManager->GetCurrentPresetId();
    std::string path;
    const std::int32_t row = FindLoadedPresetRow(path);
    if (loaded.hidden || loaded.instrumentType == 0 || row < 0 || path.empty())
        return;
    PresetListEntry current;
    current.id = loaded;
    model.SetCurrentPreset(current, path, row);
}

// Returns the resulting row in the results, or -1 when no row was selected here. An active
// playlist handles the step itself and also gives -1, since its entries are not rows of the result
// list.
std::int32_t PresetBrowserController::SelectNextPreset(bool wrap)
{
    if (IsPlaylistActive())
    {
        playlistController->LoadNextPreset();
        return -1;
    }
    const auto count = static_cast<std::int32_t>(model.results.size());
    const auto selectFirst = [this] {
        model.SelectPresetAtOrAfter(0);
        if (browserComponent != nullptr)
            browserComponent->SelectResult(0, ScrollOnResultSelection());
        return 0;
    };
    if (model.currentPreset.name.empty() && count > 0)
        return selectFirst();
    const std::int32_t found = model.FindPresetIndex(model.currentPreset, model.currentIndex);
    // The current preset can be missing from the list, for example after a filter change. Stepping
    // then restarts at the top, and an empty list gives -1.
    if (found < 0)
        return count > 0 ? selectFirst() : -1;
    std::int32_t next = found + 1;
    // With 10 results and the current one at row 9, next is 10: wrapping goes to row 0, otherwise
    // -1 is returned and the selection stays.
    if (next == count)
    {
        if (!wrap)
            return -1;
        next = 0;
    }
    model.SelectPresetAtOrAfter(next);
    if (browserComponent != nullptr)
        browserComponent->SelectResult(model.currentIndex, ScrollOnResultSelection());
    return model.currentIndex;
}

std::int32_t PresetBrowserController::SelectPreviousPreset(bool wrap)
{
    if (IsPlaylistActive())
    {
        const std::int32_t current = playlistController->GetCurrentEntryIndex();
        // At the first entry, or with no current entry, there is nothing before it and the call
        // does nothing; the playlist does not wrap here.
        if (current > 0)
        {
            if (playlistController->IsSongRow(current - 1))
                playlistController->LoadPreviousPreset();
            else
                SelectPlaylistEntry(current - 1);
        }
        return -1;
    }
    const auto count = static_cast<std::int32_t>(model.results.size());
    if (model.currentPreset.name.empty() && count > 0)
    {
        model.SelectPresetAtOrBefore(0);
        return 0;
    }
    const std::int32_t found = model.FindPresetIndex(model.currentPreset, model.currentIndex);
    if (found < 0)
    {
        if (count == 0)
            return -1;
        model.SelectPresetAtOrAfter(0);
        if (browserComponent != nullptr)
            browserComponent->SelectResult(0, ScrollOnResultSelection());
        return 0;
    }
    std::int32_t previous = found - 1;
    // With 10 results and the current one at row 0, previous is -1 and wrapping turns it into 9.
    if (previous < 0 && wrap)
        previous = count - 1;
    // At the top without wrapping, the model keeps its current preset and only the view is told to
    // select no row.
    if (previous < 0)
    {
        if (browserComponent != nullptr)
            browserComponent->SelectResult(-1, false);
        return model.currentIndex;
    }
    model.SelectPresetAtOrBefore(previous);
    if (browserComponent != nullptr)
        browserComponent->SelectResult(previous, ScrollOnResultSelection());
    return model.currentIndex;
}

// Stores the variation and looks up its database key. The lookup runs even for an unchanged name,
// but the costlier refresh of filters and list runs only when the name differs. An empty name
// leaves the variation inactive.
void PresetBrowserController::SelectVariation(const std::string& name)
{
    bool changed = false;
    {
        // The name changes before its key is known, so active is switched off in the same locked
        // step. Otherwise a reader taking the lock in between could pair the new name with the old
        // key. The lock ends before the query, so it is not held during database work.
        const std::lock_guard<std::mutex> lock(lookupStateMutex);
        changed = name != selectedVariation.name;
        selectedVariation.name = name;
        selectedVariation.active = false;
    }
    if (!name.empty())
    {
        std::string key;
        model.GetDatabase().execute("SELECT key_id FROM Variations WHERE name = ? AND instrument_id = ?",
                                    {name, static_cast<std::int64_t>(instrumentType)}, ReadSingleStringCallback,
                                    &key);
        if (key.empty())
            CLOG("preset", CLog::kError, __FILE__, ":", __LINE__, " [", "SelectVariation", "] ",
                 "Could not find variation ", name, " in database !");
        else
        {
            // Key and active are set together under the lock. If the name was not found, this is
            // skipped and the variation stays inactive, whatever key it still holds.
            const std::lock_guard<std::mutex> lock(lookupStateMutex);
            selectedVariation.key = static_cast<std::int32_t>(ParseLeadingInteger(key.c_str()));
            selectedVariation.active = true;
        }
    }
    // This runs after both locks are released. std::mutex is not recursive, so a refresh that took
    // it again on this thread must not be called while it is held.
    if (changed)
    {
        UpdateSmartFilledControllers(true);
        RefreshPresetList(true, true);
    }
}

// Builds an identity in steps: the main row, the variation, the characteristics, then the
// metadata. The condition is pasted into the SQL text, so it must be fixed text with "?"
// placeholders, and variable data belongs in values. If several rows match, the callback runs for
// each and the key of the last one is used.
PresetDataId PresetBrowserController::ReadPresetInfo(const std::string& condition, const std::vector<SqlValue>& values)
{
    PresetDataId identity;
    struct Target
    {
        PresetDataId* identity;
        std::string key;
    } target{&identity, {}};
    Database& database = model.GetDatabase();
    database.execute(
        PresetIdSelect + (condition.empty() ? std::string() : " WHERE " + condition), values,
        [](void* data, int columnCount, char** texts, char**) {
            auto& t = *static_cast<Target*>(data);
            ReadPresetIdRow(*t.identity, columnCount, texts);
            t.key = columnCount > 0 && texts[0] != nullptr ? texts[0] : "";
            return 0;
        },
        &target);
    // Up to here variationIndex holds the key of a Variations row, and this replaces it with that
    // row's variation_idx. If the key is 7 and row 7 has index 2, the field ends up as 2. It must
    // therefore run exactly once, after the main row is read.
    identity.variationIndex = static_cast<std::int32_t>(
        database.QueryInt("SELECT variation_idx FROM Variations WHERE key_id = ?", {identity.variationIndex}));
    // No key means no row matched, so there is nothing to look up in the linked tables. Callers
    // get the identity without characteristics or metadata from them.
    if (target.key.empty())
        return identity;
    const std::int64_t key = ParseLeadingInteger(target.key.c_str());
    database.execute(
        "SELECT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = c.type_key "
        " WHERE c.key_id IN (SELECT Characteristic_key FROM Preset_Characteristics WHERE preset_key IN (?) )",
        {key},
        [](void* data, int columnCount, char** texts, char**) {
            // Names are grouped by type, so two characteristics of one type end up in the same
            // list. Rows with a null in either column are skipped.
            if (columnCount >= 2 && texts[0] != nullptr && texts[1] != nullptr)
                static_cast<PresetDataId*>(data)->characteristics[texts[1]].push_back(texts[0]);
            return 0;
        },
        &identity);
    identity.metadata.clear();
    database.execute(
        "SELECT name,value FROM Preset_Metadata WHERE preset_key = ?", {key},
        [](void* data, int columnCount, char** texts, char**) {
            // A null value is kept as an empty string, because building a std::string from a null
            // pointer is undefined. A row without a name is dropped.
            if (columnCount == 2 && texts[0] != nullptr)
                static_cast<PresetDataId*>(data)->metadata.emplace(texts[0], texts[1] != nullptr ? texts[1] : "");
            return 0;
        },
        &identity);
    return identity;
}

PresetDataId PresetBrowserController::GetPresetInfoByKey(std::int64_t key)
{
    return ReadPresetInfo("pi.key_id=?", {key});
}

PresetDataId PresetBrowserController::GetPresetInfoByPath(const std::string& path)
{
    // The path is turned into its key form first, the same conversion UpdateTimeLastOpen uses
    // before comparing with file_path.
    return ReadPresetInfo("pi.file_path = ?", {model.GetPathKey(path, false)});
}

std::string PresetBrowserController::GetPresetPathFromId(const PresetDataId& identity, bool checkFactory)
{
    return model.GetPresetFilePath(identity, checkFactory);
}

bool PresetBrowserController::PresetExists(const PresetDataId& identity, bool checkFactory)
{
    return model.PresetExists(identity, checkFactory);
}

bool PresetBrowserController::PresetNameExists(const std::string& name)
{
    return model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Id WHERE name = ?", {name}) > 0;
}

bool PresetBrowserController::PackExists(const std::string& bank)
{
    return model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Packs WHERE name = ?", {bank}) > 0;
}

std::uint64_t PresetBrowserController::CountAllPresets()
{
    // The clamp to zero comes before the cast, since -1 as an unsigned 64-bit number would read as
    // 18446744073709551615 presets.
    return static_cast<std::uint64_t>(std::max(0LL, model.GetDatabase().QueryInt("SELECT COUNT(key_id) FROM Preset_Id")));
}

// Counts only presets that meet the instrument condition and whose pack exists in Packs, because
// the inner join drops the rest. The result can therefore be lower than that of CountAllPresets.
std::uint64_t PresetBrowserController::CountVisiblePresets()
{
    const InstrumentFilter filter = BuildInstrumentCondition(TakeLookupState().instrumentKeys, true);
    // The with clause has to stand before the SELECT. No values are bound, so the condition must
    // be complete SQL text.
    return static_cast<std::uint64_t>(std::max(
        0LL, model.GetDatabase().QueryInt(filter.withClause +
                                          "SELECT COUNT(pi.key_id) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = "
                                          "pi.pack WHERE " +
                                          filter.condition)));
}

// Only composes the path and does not check that the file exists. With an empty prefix the result
// is relative.
std::string PresetBrowserController::GetDefaultPresetPath() const
{
    fs::path root = fs::u8path(GetPresetDataFolderPrefix());
    return (root / GetInstrumentFullName(2, true) / "Factory" / "Factory" / GetDefaultPresetName()).generic_u8string();
}

// True if one of these six filters has a selection or there is search text. The types filter is
// left out so that HasActiveFilters can apply its own threshold to it.
bool PresetBrowserController::HasActiveFiltersExceptTypes() const
{
    for (const SmartFilledController* controller :
         std::initializer_list<const SmartFilledController*>{&artistsController, &designersController,
                                                             &variationsController, &characteristicsController,
                                                             &packsController, &subtypesController})
        if (!controller->GetSelected().empty())
            return true;
    return !model.searchText.empty();
}

bool PresetBrowserController::HasActiveFilters() const
{
    // One selected type does not count as a filter by itself, but two do.
    return typesController.GetSelected().size() > 1 || HasActiveFiltersExceptTypes();
}

// May be called from any thread. Off the message thread it only posts itself there and returns, so
// the write happens later; with no message manager it goes on directly on the calling thread.
void PresetBrowserController::UpdateTimeLastOpen(const std::string& path)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr && !messageManager->isThisTheMessageThread())
    {
        // The loader's worker: the message thread's connection writes it.
        std::weak_ptr<bool> alive = lifetimeToken;
        // The path is captured by value because the caller's reference may be gone when this runs.
        // The same goes for this object, so the token is checked before any member is used.
        juce::MessageManager::callAsync([this, alive, path] {
            if (!alive.expired())
                UpdateTimeLastOpen(path);
        });
        return;
    }
    // Under another program's lock the time is written once it lets go;
    // the load itself goes on at once.
    RunLibraryEdit("", [this, path, opened = std::to_string(model.Now())] {
        const long long key = model.GetDatabase().QueryInt("SELECT key_id FROM Preset_Id WHERE file_path = ?",
                                                           {model.GetPathKey(path, false)});
        // A path that is not in the library gives no positive key, and nothing is written.
        if (key > 0)
            model.GetDatabase().execute("UPDATE Preset_Id SET time_last_open = ? WHERE key_id = ?",
                                        {opened, static_cast<std::int64_t>(key)});
    });
}

// Lowers only the ASCII letters A to Z, so the bytes of multi-byte UTF-8 characters pass through
// unchanged. "Pad" becomes "%pad%", and empty text becomes "%%".
std::string MakeSearchPattern(const std::string& text)
{
    std::string lowered = text;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return "%" + lowered + "%";
}

void PresetBrowserController::Announce(const std::string& text)
{
    // Both callbacks are optional, and calling an empty std::function throws, so each is tested
    // before use.
    if (accessibilityEnabled && accessibilityEnabled() && announcer)
        announcer(text);
}

void PresetBrowserController::AnnounceBrowsing(const NavigationEntry& item)
{
    std::string prefix = "Browsing " + item.categoryName + ", ";
    // The number of results is spoken only for these kinds of node. As it is part of the prefix, a
    // changed count also causes the prefix to be spoken again.
    if (currentNavigationNode != nullptr &&
        (currentNavigationNode->kind == NavigationNode::kItemList ||
         currentNavigationNode->kind == NavigationNode::kLikedSounds ||
         currentNavigationNode->kind == NavigationNode::kUserTag))
        prefix += std::to_string(model.results.size()) + "presets, ";
    std::string text = item.text;
    // The prefix is spoken only when it differs from the last one, so moving through items of one
    // category announces just the item text.
    if (prefix != lastAnnouncementPrefix)
    {
        lastAnnouncementPrefix = prefix;
        text = prefix + text;
    }
    Announce(text);
}

std::string PresetBrowserController::GetCurrentEntryText() const
{
    // The negative test must come first: cast to size_t, -1 would become a huge number. No current
    // row, or one beyond a list that has since shrunk, gives an empty string.
    if (model.currentIndex < 0 || static_cast<std::size_t>(model.currentIndex) >= model.results.size())
        return {};
    return model.results[static_cast<std::size_t>(model.currentIndex)].id.ToString();
}

// Finds the preset by its text form, the same form GetCurrentEntryText returns. If several rows
// have the same text the first is selected, and without a match the selection stays.
void PresetBrowserController::SelectPresetByReference(const std::string& reference, std::int32_t, bool)
{
    for (std::size_t i = 0; i < model.results.size(); ++i)
        if (model.results[i].id.ToString() == reference)
        {
            SelectCurrentPreset(model.results[i].id, model.results[i].filePath);
            return;
        }
}

} // namespace Corvane::JuceCorvaneLib

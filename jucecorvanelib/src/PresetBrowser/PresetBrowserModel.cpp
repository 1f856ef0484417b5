// PresetBrowserModel: construction, the browser's instruments, the current
// and selected entries, and the type labels.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <sqlite3.h>

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Builds the model around its open database and keeps the instrument keys, the current and
// selected entries and the type labels. The start runs in order, schema check and then instrument
// rows; a lock held by another connection can leave either step pending, and FinishDeferredStart
// later repeats what is left. selectedIndex is a choice not yet committed and currentIndex the
// entry in use, with -1 for none in both.
constexpr std::size_t kReservedSequence = 3;

/** The instrument-type key of a full or base name; 0 when unknown. */
std::uint32_t InstrumentKeyOf(const std::string& name)
{
    const std::uint32_t key = GetInstrumentTypeFromFullName(name);
    return key != 0 ? key : GetInstrumentTypeFromName(name);
}
} // namespace

PresetBrowserModel::PresetBrowserModel(const std::string& path, const std::vector<std::string>& instrumentNames)
    : database(path, Database::JournalSwitch::kByOwner, Database::LockWait::kDontWait), databasePath(path)
{
    // The database file exists once it is open; its folder is the root that
    // the featured lists and relative preset paths hang from.
    if (database.IsLoaded())
    {
        // Set before the link search, which looks below this root. canonical throws for a path
        // that does not exist, hence the guard.
        dataRoot = std::filesystem::canonical(path).parent_path();
        FindLinkedFolders();
    }
    shuffleGenerator.seed(std::random_device{}());
    CheckSchemaVersion();
    if (schemaPending)
    {
        // The instruments' keys are known without the file; their rows wait.
        pendingInstrumentNames = instrumentNames;
        // With no names there is nothing to enter later, so only the schema keeps the start
        // pending.
        instrumentsPending = !instrumentNames.empty();
        for (const std::string& name : instrumentNames)
            if (const std::uint32_t key = InstrumentKeyOf(name))
                selectedInstrumentKeys.push_back(std::to_string(key));
    }
    else
        AddInstruments(instrumentNames);
    // Asked only now because AddInstruments can meet a lock too, even when the schema check went
    // through.
    if (IsStartPending())
        NoteHeldElsewhere();
    else
        SyncRecordedNotices();
    if (results.capacity() < kReservedResults)
        results.reserve(kReservedResults);
    if (presetSequence.capacity() < kReservedSequence)
        presetSequence.reserve(kReservedSequence);
}

bool PresetBrowserModel::FinishDeferredStart()
{
    if (schemaPending)
    {
        // Cleared first, because CheckSchemaVersion raises it again if the lock is still there.
        schemaPending = false;
        CheckSchemaVersion();
        if (schemaPending)
            return false;
    }
    // The argument is the member itself, so AddInstruments must not clear or change
    // pendingInstrumentNames while it reads the names. Its own assignment under a lock is then a
    // harmless self-assignment.
    if (instrumentsPending)
        AddInstruments(pendingInstrumentNames);
    if (IsStartPending())
        return false;
    pendingInstrumentNames.clear();
    SyncRecordedNotices();
    return true;
}

void PresetBrowserModel::AddInstruments(const std::vector<std::string>& instrumentNames)
{
    instrumentsPending = false;
    // A repeated call replaces the keys the constructor or an earlier try stored, instead of
    // doubling them.
    selectedInstrumentKeys.clear();
    if (instrumentNames.empty())
        return;
    CLOG(kDatabaseLog, CLog::kNotice, "Adding Instruments : ");

    struct InstrumentRow
    {
        std::uint32_t key;
        std::string name;
        std::string displayName;
        std::uint32_t version;
        std::int32_t category;
    };
    // Collected before the database is touched: an exception for a bad table entry leaves the
    // Instruments table as it was, though the selected keys are already empty.
    std::vector<InstrumentRow> rows;
    for (const std::string& name : instrumentNames)
    {
        const std::uint32_t key = InstrumentKeyOf(name);
        if (key == 0)
        {
            CLOG(kDatabaseLog, CLog::kNotice, "No valid instrument id found for instrument: ", name);
            continue;
        }
        const InstrumentTypeEntry& entry = GetInstrumentTypeEntry(key);
        const std::string displayName = GetInstrumentTypeName(key);
        if (displayName.empty())
            CORVANE_THROW("ERROR: Instrument name is not defined");
        if (entry.majorVersion == 0)
            CORVANE_THROW("ERROR: Instrument major version will never be 0");
        rows.push_back({key, name, displayName, entry.majorVersion, entry.category});
    }
    // Kept ahead of the transaction, so the instruments are selected even when a lock delays their
    // rows.
    for (const InstrumentRow& row : rows)
        selectedInstrumentKeys.push_back(std::to_string(row.key));
    if (rows.empty())
        return;

    // One transaction: under another writer's lock either every row goes in
    // or the table stays as it was.
    ScopedTransaction transaction(database);
    // SQLite's extended codes carry the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) &
    // 0xFF gives 5, SQLITE_BUSY. Any other failure is not marked for another try.
    if (transaction.Failed())
    {
        // Another program's lock: tried again once it goes.
        if ((transaction.BeginResult() & 0xFF) == SQLITE_BUSY)
        {
            instrumentsPending = true;
            pendingInstrumentNames = instrumentNames;
        }
        return;
    }
    for (const InstrumentRow& row : rows)
        database.execute("INSERT OR REPLACE INTO Instruments (key_id, name, display_name, version, category_id) "
                         "VALUES (?, ?, ?, ?, ?)",
                         {row.key, row.name, row.displayName, std::to_string(row.version), row.category});
    if (transaction.Commit())
        CLOG(kDatabaseLog, CLog::kNotice, "-> success");
}

void PresetBrowserModel::SetCurrentPreset(const PresetListEntry& entry, const std::string& path, std::int32_t index)
{
    // Tested before the instrument, so an empty path clears the current preset whatever the entry
    // holds.
    if (path.empty())
    {
        ClearCurrentPreset();
        return;
    }
    if (entry.id.instrumentType == 0)
        return;
    currentPreset = entry.id;
    currentPresetPath = path;
    currentIndex = index;
    selectedIndex = -1;
}

// Leaves selectedIndex alone, so a pending selection survives.
void PresetBrowserModel::ClearCurrentPreset()
{
    currentPreset = PresetDataId();
    currentPresetPath.clear();
    currentIndex = -1;
}

// With 10 results, a selection of 4 becomes current and answers 4, while 12 answers -1 and leaves
// the current preset unchanged.
std::int32_t PresetBrowserModel::CommitSelectedIndex()
{
    std::int32_t result = -1;
    if (selectedIndex == -1)
        result = currentIndex;
    else if (selectedIndex >= 0 && static_cast<std::size_t>(selectedIndex) < results.size())
    {
        result = selectedIndex;
        const PresetListEntry& entry = results[static_cast<std::size_t>(result)];
        SetCurrentPreset(entry, entry.filePath, result);
    }
    // Needed here as well, since SetCurrentPreset returns early for an entry without instrument,
    // and an index outside the list never reaches it.
    selectedIndex = -1;
    return result;
}

// Paths follow the order of the indexes, and a repeated index repeats its path.
std::vector<std::string> PresetBrowserModel::GetPresetPaths(const std::vector<std::int32_t>& indexes) const
{
    std::vector<std::string> paths;
    for (const std::int32_t index : indexes)
    {
        if (index >= 0 && static_cast<std::size_t>(index) < results.size())
            paths.push_back(results[static_cast<std::size_t>(index)].filePath);
    }
    return paths;
}

// currentIndex is kept and may then lie beyond the list, so check it against the size before using
// it on results.
void PresetBrowserModel::ClearResults()
{
    results.clear();
    selectedIndex = -1;
}

std::string PresetBrowserModel::GetTypeLabel(const PresetListEntry& entry) const
{
    const std::string type = entry.id.GetType();
    const std::string subtype = entry.id.GetSubtype();
    std::string label = subtype.empty() ? type : subtype;
    // For type "Bass" and subtype "Other" the label is "Other Bass", but "Bass > Other" when
    // primarySort is 2, because the later test overrides the earlier one. Effects keep the plain
    // subtype, or the type when there is none.
    if (GetProductKind() != kEffectCategory)
    {
        if (subtype == "Other")
            label = "Other " + type;
        if (primarySort == 2)
            label = type + " > " + subtype;
    }
    return label;
}

std::optional<std::string> GetTypeOfSubtype(std::uint32_t instrumentKey, const std::string& subtypeName)
{
    // The range test must come first, so that UsesEffectVocabularies is asked only about keys
    // below the count; a larger key uses the non-effect vocabulary.
    const bool effects = instrumentKey < kInstrumentTypeCount && UsesEffectVocabularies(instrumentKey);
    for (const auto& [type, subtypes] : BuiltInTypes(effects))
    {
        // The match is exact, and the first type listing the subtype wins when several do.
        if (std::find(subtypes.begin(), subtypes.end(), subtypeName) != subtypes.end())
            return type;
    }
    return std::nullopt;
}

} // namespace Corvane::JuceCorvaneLib

// PresetBrowserController: the repair and import passes of the population:
// variations read back from preset files, presets of renamed instruments,
// rows without type or subtype, and the filter descriptions.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PopulationWalk.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/resources/Resources.h"
#include "basictools/xml/XMLReader.h"
#include "basictools/xml/XmlAttributes.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
/** The product whose presets keep the variation in their values. */
constexpr std::uint32_t kModeFromVariationInstrument = 7;

// A stored row that lacks type or subtype. It keeps the hidden state, so that rewriting the row
// does not make a hidden preset visible.
struct RowWithoutType
{
    std::string key;
    std::string path;
    bool hidden = false;
};

/** Rows (key_id, file_path, hide_in_browser) without a NULL among them. */
int ReadRowWithoutType(void* data, int columnCount, char** columnTexts, char**)
{
    // A row with a NULL column is passed over, and 0 is returned so that the query continues.
    if (columnCount < 3 || columnTexts[0] == nullptr || columnTexts[1] == nullptr || columnTexts[2] == nullptr)
        return 0;
    static_cast<std::vector<RowWithoutType>*>(data)->push_back(
        {columnTexts[0], columnTexts[1], std::string(columnTexts[2]) == "1"});
    return 0;
}
} // namespace

void PresetBrowserController::UpdateDefaultVariations()
{
    for (const auto& entry : model.GetReferenceTables().variationNames)
    {
        // The paths are collected in full before any row is updated, so the table does not change
        // under the running query.
        StringListTarget paths;
        paths.columnCount = 1;
        // Key 1: the variation that could not be placed when the row was written.
        model.GetDatabase().execute(
            "SELECT file_path FROM Preset_Id WHERE instrument_key = ? AND instrument_variation_key_id = 1",
            {entry.first}, ReadStringListCallback, &paths);
        for (const std::string& path : paths.texts)
            UpdateVariationFromPresetFile(path);
    }
}

bool PresetBrowserController::UpdateVariationFromPresetFile(const std::string& path)
{
    PresetData record;
    // An unreadable preset keeps variation key 1, so the next call of UpdateDefaultVariations
    // selects it again.
    if (!PresetData::ReadPresetFile(path, record, PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates))
        return false;
    // Sets the variation index that the next line turns into a row key, so the two cannot be
    // swapped.
    record.ComputeVariationIndex();
    const std::int64_t key = model.UpdateVariation(record.id.variationIndex, record.id.instrumentType, false);
    Database& database = model.GetDatabase();
    database.execute("UPDATE Preset_Id SET instrument_variation_key_id = ? WHERE file_path = ?", {key, path});
    // For this instrument the mode column is rewritten too, reduced to a flag: mode 0 gives "0",
    // any other value "1".
    if (record.id.instrumentType == kModeFromVariationInstrument)
        database.execute("UPDATE Preset_Id SET mode = ? WHERE file_path = ?",
                         {record.id.mode != 0 ? "1" : "0", path});
    return true;
}

void PresetBrowserController::FixUpPresetRows()
{
    // populateDatabase calls this after all folders are walked, so rows added in the same run are
    // repaired as well.
    RepairFormerInstrumentNames();
    RepairRowsWithoutType();
}

void PresetBrowserController::RepairFormerInstrumentNames()
{
    const PresetReferenceTables& tables = model.GetReferenceTables();
    // Grows by one bracketed condition for each former name, joined with OR, so that a single
    // UPDATE handles them all.
    std::string terms;
    std::vector<SqlValue> values;
    for (const auto& [former, current] : tables.formerInstrumentNames)
    {
        std::uint32_t type = 0;
        // Searches for the instrument whose full name now equals the current one; its index is the
        // instrument_key stored in the rows.
        for (std::uint32_t candidate = 0; candidate < kInstrumentTypeCount; ++candidate)
        {
            if (GetInstrumentFullName(candidate, true) == current)
            {
                type = candidate;
                break;
            }
        }
        const std::vector<std::string>& banks = tables.GetFactoryBanks(type);
        // Bank names and the path pattern are bound: a name is only ever a name.
        terms += std::string(terms.empty() ? "" : " OR ") + "(instrument_key=" + std::to_string(type) +
                 " AND pack IN(SELECT key_id FROM Packs p WHERE p.name IN (" + SqlPlaceholders(banks.size()) +
                 ")) AND file_path LIKE ?) ";
        // The values have to follow the order of the placeholders: the bank names first, then the
        // path pattern. Two banks give three bound values for this term.
        values.insert(values.end(), banks.begin(), banks.end());
        // A former name "Old" gives "%preset/Old/Factory/%", which matches files below its factory
        // folder under any root.
        values.emplace_back("%preset/" + former + "/Factory/%");
    }
    // Without former names the WHERE clause would be empty and the statement invalid, so nothing
    // is executed.
    if (!terms.empty())
        model.GetDatabase().execute("UPDATE Preset_Id SET instrument_renamed = 1 WHERE " + terms, values);
}

void PresetBrowserController::RepairRowsWithoutType()
{
    // Must not change after the query, because readRows below keeps pointers to its elements.
    std::vector<RowWithoutType> rows;
    Database& database = model.GetDatabase();
    database.execute("SELECT pi.key_id, pi.file_path, pi.hide_in_browser FROM Preset_Id pi  WHERE (pi.type_v2 = 0 "
                     "OR pi.subtype_v2 = 0)",
                     ReadRowWithoutType, &rows);
    if (rows.empty())
        return;

    PopulationWalk walk;
    std::vector<std::pair<const RowWithoutType*, PresetDataId>> readRows;
    for (const RowWithoutType& row : rows)
    {
        // An abort during reading returns before anything has been written.
        if (abortPopulation)
            return;
        PresetDataId identity;
        if (!PresetData::ReadPresetId(row.path, identity,
                                      PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates))
            continue; // left as it is
        // Collected before the identity is moved on the next line. The false leaves out the
        // instruments of a preset player's parts.
        CollectLookupValues(identity, walk, false);
        readRows.emplace_back(&row, std::move(identity));
    }
    {
        // The lookup values are committed first, as in processPresetsFiles, so that the caches
        // loaded next contain their keys.
        ScopedTransaction transaction(database);
        InsertLookupValues(walk);
        transaction.Commit();
    }
    const PresetKeyCaches caches = model.LoadKeyCaches();
    ScopedTransaction transaction(database);
    // If no transaction can be started, the rows keep their 0 and are selected again by the next
    // repair.
    if (transaction.Failed())
        return;
    int written = 0;
    for (const auto& [row, identity] : readRows)
    {
        if (abortPopulation)
            break;
        // The stored stamp is refreshed from the file, so the next walk does not take the repaired
        // row for a changed one. A file whose time cannot be read gets 0.
        updatePresetFromFile(identity, row->key, caches, GetFileModificationSeconds(row->path).value_or(0),
                             row->hidden);
        // Commits in batches so that other connections can write in between.
        if (++written == kRepairRowsPerCommit)
        {
            transaction.CommitAndBegin();
            written = 0;
        }
    }
    // Also reached after an abort: the rows rewritten up to then are complete and are kept.
    transaction.Commit();
}

bool PresetBrowserController::ImportDescriptions()
{
    const std::string resources = Resources::GetInstance().GetResourcesFolder();
    if (resources.empty())
        return false;
    std::error_code error;
    // canonical() needs an existing path, so a missing resources folder ends the import here
    // without an exception.
    const fs::path folder = fs::canonical(fs::u8path(resources), error);
    if (error)
        return false;
    const std::string file = (folder / "descriptions.xml").generic_u8string();
    if (!fs::exists(fs::u8path(file), error))
        return false;
    const XMLReader reader(file);
    if (!reader.IsValid())
        return false;

    Database& database = model.GetDatabase();
    ScopedTransaction transaction(database);
    // A flat list with three values for each new row. Two new items make six values, which
    // InsertRows splits by its column count of 3.
    std::vector<SqlValue> pending;
    for (const XmlNode* item = FindXmlChild(reader.GetRootNode(), "item"); item != nullptr;
         item = item->next_sibling("item"))
    {
        // A missing attribute throws: the whole import rolls back.
        const std::string table = GetRequiredXmlAttribute(item, "table_display_name");
        const std::string name = GetRequiredXmlAttribute(item, "name");
        const std::string description = GetRequiredXmlAttribute(item, "description");
        // Remains empty when no row matches, and that decides between updating now and inserting
        // later.
        std::string key;
        database.execute("SELECT key_id FROM Descriptions WHERE table_display_name = ? AND name = ?", {table, name},
                         ReadSingleStringCallback, &key);
        if (!key.empty())
            database.execute("UPDATE Descriptions SET description = ? WHERE table_display_name = ? AND name = ?",
                             {description, table, name});
        else
            pending.insert(pending.end(), {table, name, description});
    }
    // OR IGNORE skips a row that would violate a uniqueness constraint instead of failing the
    // whole insert.
    if (!pending.empty())
        database.InsertRows("INSERT OR IGNORE INTO Descriptions (table_display_name, name, description) VALUES ", 3,
                            pending);
    transaction.Commit();
    // True means the file was read and processed, even if it contained no items.
    return true;
}

} // namespace Corvane::JuceCorvaneLib

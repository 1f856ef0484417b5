/*
 * Writes the presets selected in the browser's result list side by side as CSV, one column per
 * preset, optionally reduced to the rows that differ. ExportPresetComparison copies out the
 * selected paths, reads each file and lets ColumnFiller spread it over up to three tables: one for
 * a multi preset as a whole and one for each of its two parts. A single preset goes into the part
 * 1 table, beside the first part of any multi. The tables share their column numbers, so they are
 * padded to one width before filtering. The output file is opened only after every preset has been
 * read.
 */
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/sounddesigner/ComparisonTable.h"
#include "jucecorvanelib/src/sounddesigner/ParameterDescriptions.h"

#include "basictools/stl/StlUtils.h"
#include "basictools/version/VersionTriple.h"

#include <boost/algorithm/string/predicate.hpp>

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
constexpr const char* kSeparatorLine = "\n----------------\n";

// Presets of these two types are spread over the multi and part tables; others fill one column of
// the part 1 table.
bool IsMultiPartType(std::uint32_t type)
{
    return type == kPresetPlayerInstrumentType || type == 1;
}

/** The column of one preset (or one part of it) in a table. */
class ColumnFiller
{
public:
    // Keeps a reference and a pointer, not copies, so both objects must outlive the filler.
    // Parameters loaded into the descriptions after construction are therefore seen by Fill.
    ColumnFiller(const ParameterDescriptions& descriptions, const IPresetManager* manager)
        : descriptions(descriptions), manager(manager)
    {
    }

    // Name and info come from identity, values from preset: for a part, identity is the child's,
    // but its values still lie in the parent's maps under the slot prefix.
    void Fill(ComparisonTable& table, std::size_t column, const PresetData& preset, const PresetDataId& identity,
              int part, bool presetIsMulti) const
    {
        table.SetName(column, identity.name);
        FillInfo(table, column, identity);
        FillMetadata(table, column, identity);

        const VersionTriple version = CompareVersions(identity.version);
        const std::string part1 = GetSlotPrefix(1);
        const std::string part2 = GetSlotPrefix(2);
        const std::string prefix = part > 0 ? GetSlotPrefix(part) : std::string();
        // The name this column shows for a stored one; "" when it is not in this table.
        auto select = [&](const std::string& name) -> std::optional<std::string> {
            // Part 0 of a multi leaves the slot values to the part tables, or they would show up
            // twice. A single preset keeps every name as stored.
            if (part == 0)
            {
                if (presetIsMulti &&
                    (boost::algorithm::starts_with(name, part1) || boost::algorithm::starts_with(name, part2)))
                    return std::nullopt;
                return name;
            }
            if (!boost::algorithm::starts_with(name, prefix))
                return std::nullopt;
            // Without its prefix a part's parameter lands in the row a single preset uses for it.
            // If the prefix were "S1_", the stored "S1_Cutoff" would be shown as "Cutoff".
            return name.substr(prefix.size());
        };
        for (const auto& [name, value] : preset.floatValues)
        {
            const std::optional<std::string> shown = select(name);
            if (!shown)
                continue;
            auto [displayName, displayValue] =
                descriptions.GetParamDisplayNameAndValue(identity.instrumentType, *shown, value, version);
            // The stored name is in the key beside the display name, so two parameters with the
            // same label keep separate rows.
            ComparisonTable::SetCell(table.parameters[{displayName, *shown}], column, std::move(displayValue));
        }
        for (const auto& [name, bytes] : preset.stringValues)
        {
            const std::optional<std::string> shown = select(name);
            if (!shown)
                continue;
            const std::string displayName = descriptions.GetParamDisplayName(identity.instrumentType, *shown);
            ComparisonTable::SetCell(table.dataParameters[{displayName, *shown}], column,
                                     FormatDataParameterValue(manager, *shown, bytes));
        }
    }

private:
    static void FillInfo(ComparisonTable& table, std::size_t column, const PresetDataId& identity)
    {
        auto set = [&](const char* key, std::string text) {
            ComparisonTable::SetCell(table.info[key], column, std::move(text));
        };
        set("Bank", identity.pack);
        set("Comment", identity.comment);
        set("Factory", identity.factory ? "Yes" : "No");
        set("Favorite", identity.liked ? "Yes" : "No");
        // The alias map wins over the instrument table. The table is indexed only below
        // kInstrumentTypeCount, and a type found in neither leaves the cell empty.
        const auto& aliases = InstrumentAliasMap();
        const auto alias = aliases.find(identity.instrumentType);
        std::string instrument;
        if (alias != aliases.end())
            instrument = alias->second;
        else if (identity.instrumentType < kInstrumentTypeCount)
            instrument = GetInstrumentTypeEntry(identity.instrumentType).baseName;
        set("Instrument", instrument);
        set("Mode", identity.IsMulti() ? "Multi" : "Single");
        set("Sound Designer", identity.soundDesigner);
        set("Timestamp", std::to_string(identity.timestamp));
        std::string variation;
        if (const InstrumentVariations* variations = FindInstrumentVariations(identity.instrumentType))
        {
            // A negative index or one past the names leaves the cell empty, as does an instrument
            // without variations.
            if (identity.variationIndex >= 0 &&
                static_cast<std::size_t>(identity.variationIndex) < variations->names.size())
                variation = variations->names[static_cast<std::size_t>(identity.variationIndex)];
        }
        set("Variation", variation);
        set("Version", identity.version);
    }

    static void FillMetadata(ComparisonTable& table, std::size_t column, const PresetDataId& identity)
    {
        for (const auto& [key, value] : identity.metadata)
        {
            if (key != "Characteristics")
            {
                ComparisonTable::SetCell(table.metadata[key], column, value);
                continue;
            }
            // This entry packs a list into one string, which becomes one row per item.
            // "Mood,Dark,Warm;Bright" gives the row "Mood" with "Dark,Warm", as only the first
            // comma splits, and the row "Bright" with an empty cell.
            for (const std::string& item : stlutils::Split(value, ";"))
            {
                if (item.empty())
                    continue;
                const std::size_t comma = item.find(',');
                if (comma == std::string::npos)
                    ComparisonTable::SetCell(table.metadata[item], column, "");
                else
                    ComparisonTable::SetCell(table.metadata[item.substr(0, comma)], column, item.substr(comma + 1));
            }
        }
    }

    const ParameterDescriptions& descriptions;
    const IPresetManager* manager;
};
} // namespace

void SoundDesignerModeController::ExportPresetComparison(const std::string& outputPath, bool diff)
{
    SetMessage("Exporting to CSV...", kImport);
    IPresetBrowserController& browser = RequireBrowser();
    std::vector<std::string> paths;
    bool unavailable = false;
    // Model and view are read inside the helper and the paths are copied out, so the file reading
    // below needs neither. A false result ends the export without a further message, while
    // unavailable records that there was no list to read from.
    if (!WithMessageThreadState([&] {
            PresetBrowserModel* model = browser.GetModel();
            const IPresetBrowserView* view = browser.GetBrowserView();
            if (view == nullptr || !view->HasResultList() || model == nullptr)
                unavailable = true;
            else
                paths = model->GetPresetPaths(model->selectedIndexes);
        }))
        return;
    if (unavailable)
    {
        SetMessage("Unable to get presets from the result list selection", kError);
        return;
    }
    if (diff && paths.size() < 2)
    {
        SetMessage("Need to select at least 2 presets in the result list.", kError);
        return;
    }
    if (paths.empty())
    {
        SetMessage("Need to select at least 1 preset in the result list.", kError);
        return;
    }

    const ColumnFiller filler(*descriptions, presetManager);
    ComparisonTable multiTable;
    ComparisonTable part1Table;
    ComparisonTable part2Table;
    std::vector<std::string> allNames;
    std::vector<std::string> failed;
    bool multiRun = false;
    std::size_t column = 0;
    for (const std::string& path : paths)
    {
        PresetData preset;
        if (!PresetData::ReadPresetFile(path, preset, PresetData::kReadApplyUpdates))
        {
            // Reading goes on after a failure so that the message can name every unreadable file
            // at once.
            failed.push_back(std::filesystem::u8path(path).filename().u8string());
            ++column;
            continue;
        }
        allNames.push_back(preset.id.name);
        if (IsMultiPartType(preset.id.instrumentType))
        {
            multiRun = true;
            // The part columns are described under the child's instrument type, so its parameters
            // are loaded before Fill asks for them. A child of type 0 is neither loaded here nor
            // given a part column below.
            for (const PresetDataId& child : preset.children)
            {
                if (child.instrumentType != 0)
                    descriptions->LoadInstrumentParameters(child.instrumentType);
            }
            filler.Fill(multiTable, column, preset, preset.id, 0, true);
            if (!preset.children.empty() && preset.children[0].instrumentType != 0)
                filler.Fill(part1Table, column, preset, preset.children[0], 1, true);
            if (preset.children.size() > 1 && preset.children[1].instrumentType != 0)
                filler.Fill(part2Table, column, preset, preset.children[1], 2, true);
        }
        else
        {
            // With a multi followed by a single preset, column 0 of the part 1 table holds the
            // multi's first part and column 1 the single preset, while column 1 of the other two
            // tables stays blank.
            filler.Fill(part1Table, column, preset, preset.id, 0, false);
        }
        ++column;
    }
    // A failed file advanced the column without adding a name, so allNames matches the columns
    // only because the export ends here after any failure.
    if (!failed.empty())
    {
        std::string names;
        for (const std::string& name : failed)
            names += (names.empty() ? "" : ", ") + name;
        SetMessage("Failed to read " + names, kError);
        return;
    }

    const std::size_t count = allNames.size();
    const bool twoPresetDiff = diff && count == 2;
    // Every table names every column, so that names and cells line up.
    for (ComparisonTable* table : {&multiTable, &part1Table, &part2Table})
        table->names.resize(count);
    // Without a multi the other two tables hold no cells and are not written, so filtering part 1
    // is enough.
    if (diff)
    {
        if (multiRun)
        {
            multiTable.KeepDifferences(count, twoPresetDiff);
            part2Table.KeepDifferences(count, twoPresetDiff);
        }
        part1Table.KeepDifferences(count, twoPresetDiff);
    }

    // An existing file is replaced. Opening it after all the checks means that a refused export
    // leaves the old file as it was.
    std::ofstream out(std::filesystem::u8path(outputPath), std::ios::binary | std::ios::trunc);
    if (!out.is_open())
    {
        SetMessage("Error when trying to open file", kError);
        return;
    }
    // A multi run writes several blocks, so a line with all preset names comes first. A part block
    // is left out when no preset filled that part.
    if (multiRun)
    {
        out << "Preset";
        for (const std::string& name : allNames)
            out << ',' << QuoteCsvCell(name);
        out << '\n' << kSeparatorLine;
        multiTable.Write(out, "Omnirack Preset", twoPresetDiff);
        if (part1Table.HasNames())
        {
            out << kSeparatorLine;
            part1Table.Write(out, "Part 1 Preset", twoPresetDiff);
        }
        if (part2Table.HasNames())
        {
            out << kSeparatorLine;
            part2Table.Write(out, "Part 2 Preset", twoPresetDiff);
        }
    }
    else
    {
        part1Table.Write(out, "Preset", twoPresetDiff);
    }
    // Buffered data may reach the disk only at close, so a full disk can show up as late as this.
    // The stream is therefore tested after closing and before success is reported.
    out.close();
    if (out.fail())
    {
        SetMessage("Error when trying to open file", kError);
        return;
    }
    SetMessage("Export done", kSuccess);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

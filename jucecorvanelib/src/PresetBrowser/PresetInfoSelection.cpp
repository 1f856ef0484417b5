/*
 * Finds the database key of the preset on display and moves characteristics between the panel and
 * the database. The key list in the record must be filled first, by FindPresetKey or through
 * GetInfo, because reading and applying characteristics both start from it. A save adds the new
 * names, loads the key cache and then links each preset; with several presets it first reads what
 * each one has and merges the edits into that.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetInfoSelection.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include <algorithm>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Rows (characteristic name, type name). */
int ReadCharacteristicRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount == 2 && columnTexts[0] != nullptr && columnTexts[1] != nullptr)
        (*static_cast<PresetInfoSelection::Characteristics*>(data))[columnTexts[1]].push_back(columnTexts[0]);
    return 0;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

PresetInfoSelection::PresetInfoSelection(IPresetBrowserController& browserController, IPresetManager* presetManager)
    : controller(browserController), manager(presetManager)
{
}

bool PresetInfoSelection::FindPresetKey(const PresetInfo& source)
{
    info = source;
    PresetBrowserModel* model = controller.GetModel();
    if (model == nullptr)
        return true;
    std::string key;
    // A stored path with the name is tried when there is one; otherwise the pack, instrument, name
    // and flags have to identify the preset. The instrument may match the preset itself or either
    // of its two parts, hence the same key bound three times.
    if (!info.filePath.empty())
        model->GetDatabase().execute("SELECT pi.key_id FROM Preset_Id pi WHERE pi.file_path = ? AND pi.name = ?",
                                     {info.filePath, info.name}, ReadSingleStringCallback, &key);
    else
        model->GetDatabase().execute(
            "SELECT pi.key_id FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN Instruments i "
            "ON i.key_id = pi.instrument_key WHERE p.name = ? AND (i.key_id = ? OR pi.instrument_key_part1 = ? OR "
            "pi.instrument_key_part2 = ?) AND pi.name = ? AND p.factory = ? AND pi.hide_in_browser = ?",
            {info.packName, info.instrumentKey, info.instrumentKey, info.instrumentKey, info.name, info.factory,
             info.hidden},
            ReadSingleStringCallback, &key);
    // When nothing matches, the key list stays as it came in the source, which is how a preset
    // outside the database ends up with no key.
    if (!key.empty())
        info.keys.push_back(key);
    return true;
}

void PresetInfoSelection::GetCharacteristics(Characteristics& characteristics, int index)
{
    characteristics.clear();
    PresetBrowserModel* model = controller.GetModel();
    if (model == nullptr)
        return;
    // The sign is tested before the cast, since -1 cast to an unsigned size would become a huge
    // index.
    const bool one = index >= 0 && static_cast<std::size_t>(index) < info.keys.size();
    const std::string list =
        JoinKeyTexts(one ? std::vector<std::string>{info.keys[static_cast<std::size_t>(index)]} : info.keys);
    if (list.empty())
        return;
    // DISTINCT folds a characteristic shared by several presets into one row. The rows arrive
    // sorted by name, so appending them leaves each type's list sorted too.
    model->GetDatabase().execute(
        "SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = "
        "c.type_key INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id WHERE pc.preset_key IN "
        "(" + list + ") ORDER BY c.name ASC",
        ReadCharacteristicRow, &characteristics);
}

bool PresetInfoSelection::ApplyCharacteristics(const Characteristics& newCharacteristics,
                                               const CharacteristicEdits& edits)
{
    PresetBrowserModel* model = controller.GetModel();
    if (model == nullptr)
        return false;
    model->AddCharacteristics(newCharacteristics);
    // Loaded after AddCharacteristics, so that names added just now can be found when the presets
    // are linked.
    const CharacteristicKeyCache cache = model->LoadCharacteristicKeys();

    bool written = true;
    const auto link = [&](const std::string& key, const Characteristics& characteristics) {
        // The population pass holds its own transaction on its thread.
        std::optional<ScopedTransaction> transaction;
        if (!controller.IsPopulating())
        {
            transaction.emplace(model->GetDatabase());
            // A preset whose transaction cannot start is skipped and turns the result false, but
            // the loop below still goes on to the others.
            if (transaction->Failed())
            {
                written = false;
                return;
            }
        }
        model->LinkPresetToCharacteristics(key, characteristics, cache);
        if (transaction && transaction->Begun() && !transaction->Commit())
            written = false;
    };

    if (info.keys.size() == 1)
    {
        link(info.keys.front(), newCharacteristics);
        return written;
    }
    // For example, a preset with Styles {A, B} and the edits A unticked and C ticked ends with {B,
    // C}. Names without an edit keep whatever state each preset had, so presets that differed go
    // on differing there.
    for (std::size_t i = 0; i < info.keys.size(); ++i)
    {
        Characteristics current;
        GetCharacteristics(current, static_cast<int>(i));
        Characteristics result;
        for (const auto& [type, names] : current)
        {
            const auto typeEdits = edits.find(type);
            for (const std::string& name : names)
            {
                const bool unticked =
                    typeEdits != edits.end() &&
                    std::any_of(typeEdits->second.begin(), typeEdits->second.end(),
                                [&](const auto& edit) { return edit.first == name && !edit.second; });
                if (!unticked)
                    result[type].push_back(name);
            }
        }
        for (const auto& [type, typeEdits] : edits)
        {
            std::vector<std::string>& names = result[type];
            for (const auto& [name, ticked] : typeEdits)
            {
                // A name ticked for the whole selection may already belong to this preset; the
                // test keeps it from being listed twice.
                if (ticked && !Contains(names, name))
                    names.push_back(name);
            }
        }
        link(info.keys[i], result);
    }
    return written;
}

} // namespace Corvane::JuceCorvaneLib
